#pragma once

#include "core/Canvas.h"
#include "core/Image.h"

#include <functional>
#include <string>

namespace assetgen
{

// A named picture with a pivot: the point (pixels from the top-left) the picture
// was drawn around, which becomes its anchor when a bone shows it.
struct Picture
{
    std::string name;
    Image image;
    double pivotX = 0, pivotY = 0;

    int width() const { return image.width(); }
    int height() const { return image.height(); }
    double anchorX() const { return width() > 0 ? pivotX / width() : 0.5; }
    double anchorY() const { return height() > 0 ? 1.0 - pivotY / height() : 0.5; }
};

using DrawFn = std::function<void(Canvas&)>;

// Draws around the origin on a scratch canvas reaching `extent` pixels in every
// direction, then crops to the drawn pixels (plus a one-pixel margin); the pivot is
// where the origin landed.
Picture drawPicture(const std::string& name, int extent, const DrawFn& draw);
// Draws on a canvas of exactly w x h with the origin at the top-left; pivot at the centre.
Picture drawFixed(const std::string& name, int w, int h, const DrawFn& draw);

} // namespace assetgen
