#pragma once

#include "core/Canvas.h"

#include <functional>
#include <string>
#include <vector>

// The 27 costume sets in set-ID order. Each draws its head and clothes (front and
// back view) and its weapon with the hero's pivots (see HeroKit.h).
struct Costume
{
    std::string prefix;
    std::function<void(assetgen::Canvas&, bool back)> head;
    std::function<void(assetgen::Canvas&, bool back)> clothes;
    std::function<void(assetgen::Canvas&)> weapon;
};

const std::vector<Costume>& costumes();
