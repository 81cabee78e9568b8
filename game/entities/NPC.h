#pragma once

#include "game/entities/CostumeSet.h"
#include "game/world/GameObject.h"
#include "game/world/IsoHelper.h"

#include "engine/base/RefPtr.h"

namespace engine
{
class MenuItem;
}

// A home-hub character in costume; its talk button shows while the hero stands
// within 300 units.
class NPC : public GameObject
{
public:
    enum eBodyParts
    {
        HEAD = 0,
        CLOTHES = 2,
        WEAPON = 4,
        SHADOW = 8,
        BODY = 10
    };

    static NPC* create(const std::string& costumePrefix);
    bool initNPC(const std::string& costumePrefix);

    void SetCostume(const std::string& prefix);
    void SetCostume(const std::string& prefix, int part);
    std::string GetCostume(int part) const { return costume.GetCostume(part); }
    void RefreshCostume();
    void FaceFront();
    void FaceBack();
    void SetOrientation(bool mirrored, bool front);
    void ResetAnimation() override;

    // Keeps the button hidden at the character's node position + offset.
    void SetNPCBtn(engine::MenuItem* button, const engine::Vec2& offset);
    void ToggleNPCBtn();
    engine::MenuItem* GetNPCBtn() const { return talkButton.get(); }
    // Where the bubble stands when nothing pushes it (the screen's edge may).
    engine::Vec2 GetNPCBtnHome() const { return getPosition() + talkButtonOffset; }
    bool GetIsNear() const { return isNear; }

    void update(float dt) override;

protected:
    // Creation goes through create(), which pairs construction with initNPC and autorelease.
    NPC() = default;

private:
    CostumeSet costume;
    Helper::Diamond secondCollisionOffsets{engine::Vec2(46.5f, 30), engine::Vec2(126.5f, -10),
                                           engine::Vec2(206.5f, 30), engine::Vec2(126.5f, 70)};
    engine::RefPtr<engine::MenuItem> talkButton;
    engine::Vec2 talkButtonOffset; // from the character to its bubble
    float talkRadiusSq = 90000;
    bool isNear = false;
};
