#pragma once

#include "engine/scene/Sprite.h"

#include <string>

// One pooled digit of a floating damage number.
class VFXNumber : public engine::Sprite
{
public:
    static VFXNumber* createWithSpriteFrameName(const std::string& name);
    bool init(const std::string& frameName);

    // Marks the digit used and shows "%d.png"; a value above 9 is logged and the
    // picture is still asked for.
    void SetNumber(unsigned value);
    bool GetInUse() const { return inUse; }
    void SetInUse(bool used) { inUse = used; }
    bool IsFree() const { return !inUse; }

protected:
    VFXNumber() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    bool inUse = false;
};
