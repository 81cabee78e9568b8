#pragma once

#include "engine/base/Types.h"

#include <SDL.h>

#include <map>
#include <utility>

class HostRunner;

// SDL's fingers as the game's touches, as on a phone: each finger keeps one id for as
// long as it touches, the lowest free one above the mouse's 0.
class FingerTouches
{
public:
    // Passes one finger event on to `runner`; `at` is where it is, in design points.
    void handle(HostRunner& runner, const SDL_TouchFingerEvent& finger, const engine::Vec2& at);
    // Every finger lifted without a word (the dispatcher cancels their touches itself).
    void clear() { mIds.clear(); }

private:
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> mIds;
};
