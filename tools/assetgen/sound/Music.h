#pragma once

#include "Dsp.h"

#include <string>
#include <vector>

namespace snd
{

struct Track
{
    std::string name; // file name under sounds/, without ".ogg"
    Stereo (*render)();
};

// Every looping music track of the game.
const std::vector<Track>& musicTracks();

} // namespace snd
