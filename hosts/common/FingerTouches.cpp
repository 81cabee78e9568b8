/*
 * Turns SDL's finger and left-button events into the game's touches, each running from Began
 * through Moved to Ended under one id. What a press stores decides whether later motion and
 * release count.
 */
#include "FingerTouches.h"

#include "HostRunner.h"

#include <algorithm>

void FingerTouches::handle(HostRunner& runner, const SDL_TouchFingerEvent& finger, const engine::Vec2& at)
{
    const auto key = std::make_pair(finger.touchId, finger.fingerId);
    if (finger.type == SDL_FINGERDOWN)
    {
        // Searches upwards from 1: with 1 and 3 in use, a new finger gets 2.
        int id = 1;
        while (std::any_of(mIds.begin(), mIds.end(), [id](const auto& f) { return f.second == id; }))
            ++id;
        mIds[key] = id;
        runner.touch(engine::TouchPhase::Began, id, at);
        return;
    }
    auto it = mIds.find(key);
    // A finger forgotten by clear() may still move or lift; it is ignored until it goes down
    // again.
    if (it == mIds.end()) return;
    if (finger.type == SDL_FINGERMOTION)
    {
        runner.touch(engine::TouchPhase::Moved, it->second, at);
        return;
    }
    runner.touch(engine::TouchPhase::Ended, it->second, at);
    mIds.erase(it);
}

void MouseTouch::handle(HostRunner& runner, const SDL_Event& event,
                        const std::function<engine::Vec2(int x, int y)>& toDesign)
{
    switch (event.type)
    {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
        {
            mDown = true;
            runner.touch(engine::TouchPhase::Began, 0, toDesign(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (mDown && event.motion.which != SDL_TOUCH_MOUSEID)
            runner.touch(engine::TouchPhase::Moved, 0, toDesign(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        // Tests mDown, so a release after clear() does not end a touch twice.
        if (event.button.button == SDL_BUTTON_LEFT && mDown)
        {
            mDown = false;
            runner.touch(engine::TouchPhase::Ended, 0, toDesign(event.button.x, event.button.y));
        }
        break;
    default:
        break;
    }
}
