/*
 * Packs rectangles by trying a range of page widths and keeping the layout with the smallest used
 * area. pack sorts the rectangles and runs tryPage once per width at the full allowed height, then
 * measures how much of the page was really used. tryPage keeps a skyline, the upper edge of what
 * is placed so far as segments from left to right, and puts each rectangle where it rests lowest.
 * A successful try overwrites the member places, so pack copies the best one aside and restores it
 * at the end.
 */
#include "core/RectPacker.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <numeric>

namespace assetgen
{

// Places are stored under the rectangle's index in sizes, not its position in order. The members
// change only if everything fits.
bool RectPacker::tryPage(const std::vector<std::pair<int, int>>& sizes, const std::vector<int>& order,
                         int padding, int pageW, int pageH)
{
    struct Segment
    {
        int x, w, y;
    };
    // The segments always cover the page width without gaps, sorted by x; the search and the
    // rebuild below both rely on it.
    std::vector<Segment> skyline{{0, pageW, 0}};
    std::vector<Place> places(sizes.size());
    for (int index : order)
    {
        // Every rectangle reserves its padding on the right and top, except at the page edge.
        int w = sizes[index].first + padding, h = sizes[index].second + padding;
        int bestY = INT_MAX, bestX = 0, bestSeg = -1, bestWaste = INT_MAX;
        for (size_t s = 0; s < skyline.size(); ++s)
        {
            int x = skyline[s].x;
            // Later segments start further right, so none of them can fit either.
            if (x + w - padding > pageW) break;
            int y = 0, waste = 0, remaining = w;
            size_t k = s;
            // The rectangle rests on the highest segment it spans. Running out of segments is fine
            // here, because only the padding can then hang over the right edge.
            while (remaining > 0 && k < skyline.size())
            {
                y = std::max(y, skyline[k].y);
                remaining -= skyline[k].w;
                ++k;
            }
            if (remaining > 0 && x + w - padding > pageW) continue;
            if (y + h - padding > pageH) continue;
            for (size_t j = s; j < k; ++j)
                waste += (y - skyline[j].y) * std::min(skyline[j].w, w);
            // The lowest position wins, then the one with less space lost beneath it; a full tie
            // stays with the leftmost.
            if (y < bestY || (y == bestY && waste < bestWaste))
            {
                bestY = y, bestX = x, bestSeg = static_cast<int>(s), bestWaste = waste;
            }
        }
        if (bestSeg < 0) return false;
        places[index] = {bestX, bestY};
        // Raise the skyline under the new rectangle.
        Segment raised{bestX, std::min(w, pageW - bestX), bestY + h};
        // For a page 100 wide and padding 2, a 40 x 30 rectangle at the origin turns the flat
        // skyline into 0 to 42 at height 32 and 42 to 100 at height 0. A 58 x 20 one then fits at
        // x 42, its padding cut off by the page edge.
        std::vector<Segment> next;
        for (const Segment& seg : skyline)
        {
            int segEnd = seg.x + seg.w, newEnd = raised.x + raised.w;
            if (segEnd <= raised.x || seg.x >= newEnd)
            {
                next.push_back(seg);
                continue;
            }
            if (seg.x < raised.x) next.push_back({seg.x, raised.x - seg.x, seg.y});
            // Several old segments may overlap the new one, but it goes in once: afterwards the
            // last end lies beyond raised.x.
            if (next.empty() || next.back().x + next.back().w <= raised.x) next.push_back(raised);
            if (segEnd > newEnd) next.push_back({newEnd, segEnd - newEnd, seg.y});
        }
        // Merge neighbours of equal height.
        skyline.clear();
        for (const Segment& seg : next)
        {
            if (!skyline.empty() && skyline.back().y == seg.y)
                skyline.back().w += seg.w;
            else
                skyline.push_back(seg);
        }
    }
    mPlaces = std::move(places);
    mPageW = pageW;
    mPageH = pageH;
    return true;
}

bool RectPacker::pack(const std::vector<std::pair<int, int>>& sizes, int padding, int maxSize)
{
    std::vector<int> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Equal sizes keep their input order, which makes the result repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b)
                     {
                         if (sizes[a].second != sizes[b].second) return sizes[a].second > sizes[b].second;
                         return sizes[a].first > sizes[b].first;
                     });
    // An oversized rectangle fails at once, leaving the previous result in place.
    for (const auto& s : sizes)
        if (s.first > maxSize || s.second > maxSize) return false;
    // Pages are cut to what they hold (any width and height, plus the padding at the far
    // edges so edge pictures still filter against transparency): a power-of-two page
    // left up to half of itself empty, and textures are paid for in bytes.
    int maxWide = 1;
    for (const auto& s : sizes)
        maxWide = std::max(maxWide, s.first);
    long bestArea = LONG_MAX;
    std::vector<Place> bestPlaces;
    int bestW = 0, bestH = 0;
    // The last step is shortened so that maxSize itself is tried: from 100 with a limit of 110 the
    // widths are 100, 108 and 110.
    for (int w = maxWide; w <= maxSize; w = std::min(maxSize, w + kWidthStep))
    {
        if (tryPage(sizes, order, padding, w, maxSize))
        {
            int usedW = 0, usedH = 0;
            for (size_t i = 0; i < sizes.size(); ++i)
            {
                usedW = std::max(usedW, mPlaces[i].x + sizes[i].first);
                usedH = std::max(usedH, mPlaces[i].y + sizes[i].second);
            }
            usedW = std::min(maxSize, usedW + padding);
            usedH = std::min(maxSize, usedH + padding);
            const long used = static_cast<long>(usedW) * usedH;
            // Among equal areas the narrowest width tried is kept.
            if (used < bestArea)
            {
                bestArea = used;
                bestPlaces = mPlaces;
                bestW = usedW;
                bestH = usedH;
            }
        }
        // Needed to end the loop, as the clamped step would stay at maxSize for ever.
        if (w == maxSize) break;
    }
    // No places means that no width worked, unless there was nothing to pack, which counts as
    // success.
    if (bestPlaces.empty() && !sizes.empty()) return false;
    mPlaces = std::move(bestPlaces);
    // Keeps the page at least 1 x 1, even for an empty input without padding.
    mPageW = std::max(bestW, 1);
    mPageH = std::max(bestH, 1);
    return true;
}

} // namespace assetgen
