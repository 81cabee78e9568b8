#pragma once

#include "engine/base/Types.h"

#include <cstdint>
#include <vector>

namespace engine
{

// A convex polygon around every texel of a picture that is not fully transparent,
// widened by one texel so that linear filtering reaches nothing outside it. Points
// are texture coordinates (0..1, v down) in order around the polygon.
// Empty when the polygon would not save much over the whole rectangle (or the
// picture has nothing transparent). `alpha` points at the first texel's alpha byte;
// texels are `texelBytes` apart and rows `pitch` bytes apart.
std::vector<Vec2> coverPolygon(const uint8_t* alpha, int width, int height, int texelBytes, int pitch);

} // namespace engine
