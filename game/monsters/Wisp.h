#pragma once

// The wisp: a monster that never walks and faces one of the four diagonals, shooting
// along it. Only SetOrientation turns it; walking directions are ignored.

#include "game/monsters/Monster.h"

class Wisp : public Monster
{
public:
    static Wisp* create(const std::string& prefix);
    bool init(const std::string& prefix);

    // Shows the front or back body; `alternate` plays the second animation.
    void SetOrientation(bool alternate, bool front);
    bool GetAlternate() const { return alternate; }
    bool GetFront() const { return front; }

    void FaceFront();
    void FaceBack();
    // The body for the recorded facing, and the glow.
    void RefreshCostume();
    const std::string& GetFrontName() const { return frontName; }
    const std::string& GetBackName() const { return backName; }
    const std::string& GetGlowName() const { return glowName; }

    // Facing front on animation 0, as built.
    void Revive() override;
    void ResetMoveAnimation(const engine::Vec2&) override {}
    engine::Vec2 GetEmitterPos() override { return GetGamePos() + engine::Vec2(0, 70); }

protected:
    Wisp() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    std::string costumePrefix;
    bool alternate = false;
    bool front = true;
    std::string frontName;
    std::string backName;
    std::string glowName;
};
