#pragma once

#include <string>

namespace engine
{

// Width and height from a PNG file's IHDR chunk, without decoding it. False when the
// file is missing or does not start like a PNG file.
bool readPngSize(const std::string& path, int& width, int& height);

} // namespace engine
