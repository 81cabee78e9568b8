#pragma once

#include <cairo.h>

#include <string>

namespace assetgen
{

// A TrueType face loaded from a file for drawing text as outlines. Hinting is off so
// that the outlines depend on the font file only.
class Font
{
public:
    Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    bool load(const std::string& path, std::string& error);
    bool loaded() const { return mFace != nullptr; }
    cairo_font_face_t* face() const { return mFace; }

private:
    void* mLibrary = nullptr; // FT_Library
    void* mFtFace = nullptr;  // FT_Face
    cairo_font_face_t* mFace = nullptr;
};

} // namespace assetgen
