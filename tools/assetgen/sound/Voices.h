#pragma once

#include "Dsp.h"

namespace snd
{

// Instrument voices. Each renders one note of `seconds` held length (plus its own
// release tail) at `hz`, scaled by `velocity`, into a fresh buffer.
Mono celesta(float hz, float seconds, float velocity);
Mono organ(float hz, float seconds, float velocity);
Mono pizzicato(float hz, float seconds, float velocity);
Mono bass(float hz, float seconds, float velocity);
Mono pad(float hz, float seconds, float velocity);
Mono theremin(float hz, float seconds, float velocity);
Mono boneXylophone(float hz, float seconds, float velocity);
Mono brass(float hz, float seconds, float velocity);

// Drums (pitch is built in); `seed` varies the noise between hits.
Mono kick(float velocity);
Mono snare(float velocity, unsigned seed);
Mono hat(float velocity, bool open, unsigned seed);
Mono tom(float hz, float velocity);

} // namespace snd
