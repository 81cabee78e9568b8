#pragma once

#include "Dsp.h"

#include <string>
#include <vector>

namespace snd
{

struct Effect
{
    std::string name; // file name under sounds/, without ".wav"
    Mono (*render)();
    bool loop; // loops must join end to start without a seam
};

// Every sound effect of the game.
const std::vector<Effect>& soundEffects();

} // namespace snd
