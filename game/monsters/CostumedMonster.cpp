/*
 * Dresses a monster in front, back and shadow pictures and keeps them matched to where it walks.
 * initKind stores the picture stems and builds the full names; SetCostume rebuilds a name from its
 * stem, and RefreshCostume puts the names on the bones. ResetMoveAnimation picks the side from the
 * direction and records the walk animation that ResetAnimation later returns to.
 */
#include "game/monsters/CostumedMonster.h"
#include "game/world/IsoHelper.h"

#include "engine/armature/ArmatureAnimation.h"

namespace
{
void show(engine::Armature* armature, const std::string& bone, const std::string& name)
{
    // An empty name, or a bone the armature lacks, leaves the picture now showing.
    if (name.empty()) return;
    if (engine::Bone* b = armature->getBone(bone)) b->changeDisplayWithName(name);
}
} // namespace

bool CostumedMonster::initKind(const std::string& armatureName, const std::string& bone,
                               const std::string& prefix, const std::string& front, const std::string& back,
                               bool usesPrefix, const Helper::Diamond& shape)
{
    if (!Monster::init(armatureName)) return false;
    bodyBone = bone;
    frontStem = front;
    backStem = back;
    prefixed = usesPrefix;
    frontName = (usesPrefix ? prefix : std::string()) + front;
    backName = (usesPrefix ? prefix : std::string()) + back;
    RefreshCostume();
    if (getAnimation()) getAnimation()->playWithIndex(0);
    currentAnimation = 0;
    SetObjOffset(engine::Vec2(getContentSize().width * 0.5f + 20, 20));
    collisionOffsets = shape;
    return true;
}

void CostumedMonster::Revive()
{
    // The base sets isFacingFront back to true, so it has to run before RefreshCostume, or the
    // monster would return showing its old side.
    Monster::Revive();
    RefreshCostume();
    if (getAnimation()) getAnimation()->playWithIndex(0);
    currentAnimation = 0;
}

void CostumedMonster::SetCostume(const std::string& prefix, int part)
{
    // The conditional yields a temporary string, which this reference keeps alive to the end of
    // the method.
    const std::string& usedPrefix = prefixed ? prefix : std::string();
    switch (part)
    {
    case 0:
        frontName = usedPrefix + frontStem;
        break;
    case 1:
        backName = usedPrefix + backStem;
        break;
    case 2:
        shadowName = prefix + "shadow";
        break;
    default:
        break;
    }
    RefreshCostume();
}

void CostumedMonster::FaceFront()
{
    isFacingFront = true;
    show(this, bodyBone, frontName);
}

void CostumedMonster::FaceBack()
{
    isFacingFront = false;
    show(this, bodyBone, backName);
}

void CostumedMonster::RefreshCostume()
{
    // The recorded facing stays: a monster walking away keeps showing its back.
    if (isFacingFront)
        FaceFront();
    else
        FaceBack();
    show(this, "shadow", shadowName);
}

void CostumedMonster::ResetAnimation()
{
    engine::ArmatureAnimation* animation = getAnimation();
    if (!animation) return;
    // Starting only a stopped or different animation keeps repeated calls from jumping back to the
    // first frame.
    if (animation->getCurrentIndex() != currentAnimation || !animation->isPlaying())
        animation->playWithIndex(currentAnimation);
}

void CostumedMonster::ResetMoveAnimation(const engine::Vec2& direction)
{
    int wanted = 0;
    bool front = true;
    // A y of 0 or more shows the back, a negative y the front: (3, 2) gives animation 1 and the
    // back, (3, -2) animation 0 and the front. A zero direction falls into this first case.
    if (direction.x >= 0 && direction.y >= 0)
        wanted = 1, front = false;
    else if (direction.x <= 0 && direction.y >= 0)
        wanted = 0, front = false;
    else if (direction.x <= 0 && direction.y < 0)
        wanted = 1, front = true;
    else
        wanted = 0, front = true;
    if (!HasTurnAnimation()) wanted = 0;

    // While isMoving is still false a walk is just starting, so the animation plays from its
    // beginning even if the index is unchanged.
    if ((!isMoving || wanted != currentAnimation) && getAnimation()) getAnimation()->playWithIndex(wanted);
    currentAnimation = wanted;
    if (front)
        FaceFront();
    else
        FaceBack();
}
