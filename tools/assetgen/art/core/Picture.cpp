/*
 * Runs a drawing callback on a new Image and returns it with a pivot, either trimmed around a
 * centred origin or at a fixed size.
 */
#include "core/Picture.h"

#include <algorithm>

namespace assetgen
{

Picture drawPicture(const std::string& name, int extent, const DrawFn& draw)
{
    Image scratch(extent * 2, extent * 2);
    {
        Canvas canvas(scratch);
        canvas.translate(extent, extent);
        draw(canvas);
    }
    Picture picture;
    picture.name = name;
    int x0, y0, x1, y1;
    if (!scratch.opaqueBounds(x0, y0, x1, y1))
    {
        // Nothing was drawn: a single pixel at the origin stands in, so the crop never gets an
        // empty box.
        x0 = extent, y0 = extent, x1 = extent + 1, y1 = extent + 1;
    }
    x0 = std::max(0, x0 - 1);
    y0 = std::max(0, y0 - 1);
    x1 = std::min(extent * 2, x1 + 1);
    y1 = std::min(extent * 2, y1 + 1);
    picture.image = scratch.crop(x0, y0, x1 - x0, y1 - y0);
    // The pivot moves with the crop: with extent 100 and the leftmost drawn pixel at 90, x0 is 89
    // and pivotX 11.
    picture.pivotX = extent - x0;
    picture.pivotY = extent - y0;
    return picture;
}

Picture drawFixed(const std::string& name, int w, int h, const DrawFn& draw)
{
    Picture picture;
    picture.name = name;
    picture.image = Image(w, h);
    {
        Canvas canvas(picture.image);
        draw(canvas);
    }
    picture.pivotX = w / 2.0;
    picture.pivotY = h / 2.0;
    return picture;
}

} // namespace assetgen
