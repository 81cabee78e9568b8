/*
 * Dresses and turns the wisp by swapping the pictures on its body and glow bones. The prefixed
 * picture names are worked out once in init; from then on two flags hold the facing, and the face
 * methods bring the body in line with them. Turning leaves the glow alone, as it has a single
 * picture.
 */
#include "game/monsters/Wisp.h"

#include "engine/armature/ArmatureAnimation.h"

using engine::Vec2;

namespace
{
void show(engine::Armature* armature, const char* bone, const std::string& name)
{
    // An armature without the bone is left as it is.
    if (engine::Bone* b = armature->getBone(bone)) b->changeDisplayWithName(name);
}
} // namespace

Wisp* Wisp::create(const std::string& prefix)
{
    return engine::createAutoreleased<Wisp>(prefix);
}

bool Wisp::init(const std::string& prefix)
{
    if (!Monster::init("wisp")) return false;
    costumePrefix = prefix;
    frontName = prefix + "wisp_body";
    backName = prefix + "wisp_body_back";
    glowName = prefix + "wisp_glow";
    RefreshCostume();
    if (getAnimation()) getAnimation()->playWithIndex(0);
    SetObjOffset(Vec2(getContentSize().width * 0.5f + 20, 20));
    collisionOffsets = {Vec2(-10, 25), Vec2(60, -10), Vec2(130, 25), Vec2(60, 60)};
    return true;
}

void Wisp::Revive()
{
    Monster::Revive();
    alternate = false;
    front = true;
    // The flags must be reset before this call, which picks the body from the front flag.
    RefreshCostume();
    if (getAnimation()) getAnimation()->playWithIndex(0);
}

void Wisp::SetOrientation(bool alt, bool isFront)
{
    alternate = alt;
    front = isFront;
    if (front)
        FaceFront();
    else
        FaceBack();
    // The flags are independent: two bodies times two animations give the four diagonals.
    if (getAnimation()) getAnimation()->playWithIndex(alternate ? 1 : 0);
}

void Wisp::FaceFront()
{
    front = true;
    isFacingFront = true;
    show(this, "body", frontName);
}

void Wisp::FaceBack()
{
    front = false;
    isFacingFront = false;
    show(this, "body", backName);
}

void Wisp::RefreshCostume()
{
    if (front)
        FaceFront();
    else
        FaceBack();
    show(this, "glow", glowName);
}
