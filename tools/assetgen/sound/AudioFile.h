#pragma once

#include "Dsp.h"

#include <string>

namespace snd
{

// 16-bit PCM WAV at 44.1 kHz, mono. Samples are clamped to [-1, 1].
bool writeWav(const std::string& path, const Mono& samples);

// OGG Vorbis, stereo, variable bit rate at `quality` (-0.1 .. 1). The stream serial
// number is fixed so the bytes come out the same every run.
bool writeOgg(const std::string& path, const Stereo& samples, float quality, const std::string& title);

} // namespace snd
