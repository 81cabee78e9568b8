/*
 * Turns a digit into a picture by swapping the sprite to the frame named after it. The sprite
 * starts transparent, so whoever takes it must raise its opacity.
 */
#include "game/entities/VFXNumber.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"

#include <cstdio>

VFXNumber* VFXNumber::createWithSpriteFrameName(const std::string& name)
{
    return engine::createAutoreleased<VFXNumber>(name);
}

bool VFXNumber::init(const std::string& frameName)
{
    initWithSpriteFrameName(frameName);
    setOpacity(0);
    return true;
}

void VFXNumber::SetNumber(unsigned value)
{
    // The digit stays taken until SetInUse(false).
    inUse = true;
    if (value > 9) engine::log("trying to set to %u", value);
    // Short names stay inside std::string's own buffer: no allocation per digit.
    char name[16];
    std::snprintf(name, sizeof name, "%u.png", value);
    setSpriteFrame(std::string(name));
}
