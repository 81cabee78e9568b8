#pragma once

#include <string>

// The wording of every text picture, by language code and frame name. French keeps a
// no-break space before ! and ?, so a line never starts with the mark.
namespace texts
{
constexpr int kCaptions = 4; // captions per cut-scene
// The text of a frame in a language; throws for a frame or language the table lacks.
const std::string& word(const std::string& lang, const std::string& frame);
} // namespace texts
