#include "game/entities/VFXNumberMgr.h"

#include "engine/assets/SpriteFrameCache.h"

#include "game/entities/PlayContext.h"
#include "game/entities/VFXNumber.h"

#include <algorithm>

namespace
{
constexpr float kFadeIn = 0.2f, kRise = 0.6f, kFadeOut = 0.2f, kRiseHeight = 100.0f;
constexpr size_t kMaxDigits = 10; // an unsigned has at most ten decimal places
} // namespace

VFXNumberMgr::VFXNumberMgr()
{
    digits.reserve(kMaxDigits);
}

bool VFXNumberMgr::FormNum(unsigned value)
{
    // A manager handed out again must not keep digits of a number that never played.
    Reset();
    while (value > 0)
    {
        VFXNumber* digit = PlayContext::Get()->GetNumber();
        if (!digit) break;
        digit->SetNumber(value % 10);
        digits.push_back(digit);
        value /= 10;
    }
    totalWidth =
        digits.empty() ? 0 : static_cast<float>(digits.size()) * digits.back()->getContentSize().width;
    return !digits.empty();
}

void VFXNumberMgr::Play(const engine::Vec2& p)
{
    origin = p;
    elapsed = 0;
    fadeOutAt = -1;
    for (VFXNumber* digit : digits)
        digit->setOpacity(0);
    animateDigits();
    timer = 0;
    phase = 0;
    isActive = true;
}

// Digit k starts at (p.x + W/2 - k w, p.y) and travels to one place further left,
// 100 points up, over 0.6 s, fading in over the first 0.2 s.
void VFXNumberMgr::animateDigits()
{
    const float t = std::min(1.0f, elapsed / kRise);
    const float fadeIn = std::min(1.0f, elapsed / kFadeIn);
    float fade = fadeIn;
    if (fadeOutAt >= 0) fade = std::min(fade, std::max(0.0f, 1.0f - (elapsed - fadeOutAt) / kFadeOut));
    for (size_t k = 0; k < digits.size(); ++k)
    {
        VFXNumber* digit = digits[k];
        const float w = digit->getContentSize().width;
        const engine::Vec2 from(origin.x + totalWidth / 2 - static_cast<float>(k) * w, origin.y);
        const engine::Vec2 to(origin.x + totalWidth / 2 - static_cast<float>(k + 1) * w,
                              origin.y + kRiseHeight);
        digit->setPosition(engine::Vec2::lerp(from, to, t));
        digit->setOpacity(static_cast<uint8_t>(fade * 255.0f));
    }
}

void VFXNumberMgr::Update(float dt)
{
    if (!isActive) return;
    timer += dt;
    elapsed += dt;
    switch (phase)
    {
    case 0: // rising
        if (timer > 0.2f)
        {
            timer = 0;
            phase = 1;
        }
        break;
    case 1: // holding
        if (timer >= 0.2f)
        {
            timer = 0;
            phase = 2;
            fadeOutAt = elapsed;
        }
        break;
    case 2: // fading
        if (timer > 0.2f)
        {
            phase = 3;
            isActive = false;
            Reset();
            return;
        }
        break;
    default:
        break;
    }
    animateDigits();
}

void VFXNumberMgr::Reset()
{
    for (VFXNumber* digit : digits)
    {
        digit->SetInUse(false);
        digit->setOpacity(0);
    }
    digits.clear();
}
