#pragma once

#include "engine/base/Types.h"

#include <vector>

class VFXNumber;

// A floating damage number: a row of pooled digits that rises, holds and fades.
// A plain object, owned by the game manager.
class VFXNumberMgr
{
public:
    VFXNumberMgr();

    // Takes a digit per decimal place, least significant first. False when no digit
    // could be taken (0 takes none); when digits run out only the low ones show.
    bool FormNum(unsigned value);
    // Lays the digits out centred on p and starts the rise.
    void Play(const engine::Vec2& p);
    void Update(float dt);
    // Frees the digits.
    void Reset();

    bool IsActive() const { return isActive; }
    int GetPhase() const { return phase; }
    float GetTotalWidth() const { return totalWidth; }
    const std::vector<VFXNumber*>& GetDigits() const { return digits; }

private:
    void animateDigits();

    bool isActive = false;
    float timer = 0;
    int phase = 0;
    float totalWidth = 0;
    std::vector<VFXNumber*> digits; // pooled nodes, owned by the floor layer

    // The rise is animated here rather than with engine actions, so playing a number
    // allocates nothing.
    float elapsed = 0;    // since Play
    float fadeOutAt = -1; // elapsed time when the fade-out began
    engine::Vec2 origin;  // p of Play
};
