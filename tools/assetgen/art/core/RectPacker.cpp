#include "core/RectPacker.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <numeric>

namespace assetgen
{

bool RectPacker::tryPage(const std::vector<std::pair<int, int>>& sizes, const std::vector<int>& order,
                         int padding, int pageW, int pageH)
{
    struct Segment
    {
        int x, w, y;
    };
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
            if (x + w - padding > pageW) break;
            int y = 0, waste = 0, remaining = w;
            size_t k = s;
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
            if (y < bestY || (y == bestY && waste < bestWaste))
            {
                bestY = y, bestX = x, bestSeg = static_cast<int>(s), bestWaste = waste;
            }
        }
        if (bestSeg < 0) return false;
        places[index] = {bestX, bestY};
        // Raise the skyline under the new rectangle.
        Segment raised{bestX, std::min(w, pageW - bestX), bestY + h};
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
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b)
                     {
                         if (sizes[a].second != sizes[b].second) return sizes[a].second > sizes[b].second;
                         return sizes[a].first > sizes[b].first;
                     });
    long area = 0;
    for (const auto& s : sizes)
    {
        if (s.first > maxSize || s.second > maxSize) return false;
        area += static_cast<long>(s.first + padding) * (s.second + padding);
    }
    std::vector<std::pair<int, int>> pages;
    for (int w = 64; w <= maxSize; w *= 2)
        for (int h = 64; h <= maxSize; h *= 2)
            pages.push_back({w, h});
    std::stable_sort(pages.begin(), pages.end(),
                     [](const auto& a, const auto& b)
                     {
                         long aa = static_cast<long>(a.first) * a.second,
                              bb = static_cast<long>(b.first) * b.second;
                         if (aa != bb) return aa < bb;
                         int da = std::abs(a.first - a.second), db = std::abs(b.first - b.second);
                         if (da != db) return da < db;
                         return a.first > b.first;
                     });
    for (const auto& page : pages)
    {
        if (static_cast<long>(page.first) * page.second < area) continue;
        if (tryPage(sizes, order, padding, page.first, page.second)) return true;
    }
    return false;
}

} // namespace assetgen
