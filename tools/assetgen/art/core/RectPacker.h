#pragma once

#include <vector>

namespace assetgen
{

// Skyline bottom-left packing of rectangles into one page, without rotation.
// Deterministic: the same sizes in the same order give the same places.
class RectPacker
{
public:
    struct Place
    {
        int x = 0, y = 0;
    };

    // Packs sizes (w, h) with `padding` pixels between rectangles into the smallest page
    // (by area; widths tried in steps of kWidthStep) up to maxSize on a side, cut to what
    // it holds plus the padding. Rectangles are placed tallest first. Returns false when
    // they do not fit.
    bool pack(const std::vector<std::pair<int, int>>& sizes, int padding, int maxSize);

    int pageWidth() const { return mPageW; }
    int pageHeight() const { return mPageH; }
    const std::vector<Place>& places() const { return mPlaces; }

    static constexpr int kWidthStep = 8;

private:
    bool tryPage(const std::vector<std::pair<int, int>>& sizes, const std::vector<int>& order, int padding,
                 int w, int h);
    int mPageW = 0, mPageH = 0;
    std::vector<Place> mPlaces;
};

} // namespace assetgen
