#pragma once

#include "game/monsters/CostumedMonster.h"

// A hopping pumpkin ("pumpkin_enemy") that takes bursts of speed while it chases.
class Pumpkin : public CostumedMonster
{
public:
    static Pumpkin* create(const std::string& prefix);
    bool init(const std::string& prefix);

protected:
    Pumpkin() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);
};
