#pragma once

#include "engine/assets/SpriteFrameCache.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Stand-in pictures for interface tests (the real atlases are not loaded there): each
// name becomes a plain frame of the given size, so buttons have an area to touch.
inline void addUIFrames(std::initializer_list<std::pair<const char*, engine::Size>> frames)
{
    engine::Director& director = engine::Director::get();
    std::vector<uint8_t> pixels(16 * 16 * 4, 255);
    engine::Texture* page =
        director.getRenderer().createTextureFromRGBA(pixels.data(), 16, 16, "ui_test_page");
    for (const auto& [name, size] : frames)
        director.getSpriteFrameCache().addSpriteFrame(
            engine::SpriteFrame::create(page, engine::Rect(0, 0, size.width, size.height), false,
                                        engine::Vec2::ZERO, size),
            name);
}

// The pictures every dialog and standard button is made of.
inline void addDialogFrames()
{
    addUIFrames({{"UI_statbutton.png", {200, 100}},
                 {"UI_button_press.png", {200, 100}},
                 {"UI_ad_button.png", {400, 100}},
                 {"UI_ad_button_press.png", {400, 100}},
                 {"UI_dialogbox.png", {600, 300}},
                 {"UI_Backbutton.png", {80, 80}},
                 {"UI_roadmap.png", {400, 40}},
                 {"UI_checkpoint.png", {100, 100}},
                 {"UI_player_arrow.png", {30, 30}}});
}
