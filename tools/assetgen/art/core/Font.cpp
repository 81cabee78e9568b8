/*
 * Loads a font file through FreeType and wraps it as a Cairo font face; built without FreeType,
 * load() fails with an error and the font stays unloaded.
 */
#include "core/Font.h"

#ifdef ASSETGEN_HAVE_FREETYPE
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

namespace assetgen
{

Font::~Font()
{
#ifdef ASSETGEN_HAVE_FREETYPE
    // Released in reverse order of creation, as the Cairo face uses the FreeType face, which
    // belongs to the library.
    if (mFace) cairo_font_face_destroy(mFace);
    if (mFtFace) FT_Done_Face(static_cast<FT_Face>(mFtFace));
    if (mLibrary) FT_Done_FreeType(static_cast<FT_Library>(mLibrary));
#endif
}

bool Font::load(const std::string& path, std::string& error)
{
#ifdef ASSETGEN_HAVE_FREETYPE
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        error = "FreeType cannot start";
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
    {
        FT_Done_FreeType(library);
        error = path + ": not a readable font";
        return false;
    }
    // Members are set only once both FreeType steps have succeeded.
    mLibrary = library;
    mFtFace = face;
    mFace = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
    return true;
#else
    error = path + ": built without FreeType";
    return false;
#endif
}

} // namespace assetgen
