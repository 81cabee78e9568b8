/*
 * Builds a costumed character that stands idle and brightens its talk button when the hero is
 * near. A costume change goes through RefreshCostume, which dresses the parts for the current view
 * and restarts the standing animation. The per-frame update sets only the button's opacity;
 * showing it is left to ToggleNPCBtn.
 */
#include "game/entities/NPC.h"

#include "game/entities/PlayContext.h"
#include "game/entities/Player.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/MenuItem.h"

namespace
{
constexpr uint8_t kFarBubbleOpacity = 170;
} // namespace

NPC* NPC::create(const std::string& costumePrefix)
{
    NPC* npc = new NPC();
    if (npc->initNPC(costumePrefix))
    {
        npc->autorelease();
        return npc;
    }
    delete npc;
    return nullptr;
}

bool NPC::initNPC(const std::string& costumePrefix)
{
    if (!GameObject::init("playable_character")) return false;
    SetCostume(costumePrefix);
    setAnchorPoint(engine::Vec2(0, 0));
    getAnimation()->playWithIndex(1);
    SetObjOffset(engine::Vec2(getContentSize().width / 2 + 20, 20));
    return true;
}

void NPC::SetCostume(const std::string& prefix)
{
    costume.SetCostume(prefix);
    RefreshCostume();
}

void NPC::SetCostume(const std::string& prefix, int part)
{
    costume.SetCostume(prefix, part);
    RefreshCostume();
}

void NPC::RefreshCostume()
{
    if (isFacingFront)
        FaceFront();
    else
        FaceBack();
    costume.ApplyFixed(this);
    ResetAnimation();
}

void NPC::FaceFront()
{
    isFacingFront = true;
    costume.ApplyFacing(this, true);
}

void NPC::FaceBack()
{
    isFacingFront = false;
    costume.ApplyFacing(this, false);
}

void NPC::SetOrientation(bool mirrored, bool front)
{
    isMirrored = mirrored;
    isFacingFront = front;
    if (front)
        FaceFront();
    else
        FaceBack();
    ResetAnimation();
}

void NPC::ResetAnimation()
{
    // Mirrored clips sit five places after their plain twins, as in Player, so standing, index 1,
    // becomes 6.
    getAnimation()->playWithIndex(isMirrored ? 6 : 1);
}

void NPC::SetNPCBtn(engine::MenuItem* button, const engine::Vec2& offset)
{
    talkButton = button;
    talkButtonOffset = offset;
    if (!button) return;
    button->setVisible(false);
    // Placed once, from where the character stands now; after a move, GetNPCBtnHome gives the new
    // spot but nothing here applies it.
    button->setPosition(getPosition() + offset);
}

void NPC::ToggleNPCBtn()
{
    if (talkButton) talkButton->setVisible(true);
}

void NPC::update(float dt)
{
    GameObject::update(dt);
    Player* hero = PlayContext::Get()->GetPlayer();
    // With no hero, isNear and the opacity keep their last values.
    if (!hero) return;
    // Compared squared to spare a root: the radius of 300 is held as 90000, and a hero exactly 300
    // away counts as near.
    const float distanceSq = hero->GetGamePos().distanceSquared(GetGamePos());
    // The bubble is seen from afar (its scene shows it), so a new player knows who can
    // be talked to; up close it is at its brightest.
    isNear = distanceSq <= talkRadiusSq;
    if (talkButton) talkButton->setOpacity(isNear ? 255 : kFarBubbleOpacity);
}
