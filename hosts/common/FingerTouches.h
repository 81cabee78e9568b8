#pragma once

#include "engine/base/Types.h"

#include <SDL.h>

#include <functional>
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

// The left mouse button as touch 0, as the pointer of a desktop or a browser; the
// mouse events SDL makes up for a touch screen are left to the fingers.
class MouseTouch
{
public:
    // Passes a mouse event on to `runner`; `toDesign` maps its pixels to design points.
    void handle(HostRunner& runner, const SDL_Event& event,
                const std::function<engine::Vec2(int x, int y)>& toDesign);
    // The button taken as up without a word (the dispatcher cancels the touch itself).
    void clear() { mDown = false; }

private:
    bool mDown = false;
};
