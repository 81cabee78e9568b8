#include "FingerTouches.h"

#include "HostRunner.h"

#include <algorithm>

void FingerTouches::handle(HostRunner& runner, const SDL_TouchFingerEvent& finger, const engine::Vec2& at)
{
    const auto key = std::make_pair(finger.touchId, finger.fingerId);
    if (finger.type == SDL_FINGERDOWN)
    {
        int id = 1;
        while (std::any_of(mIds.begin(), mIds.end(), [id](const auto& f) { return f.second == id; }))
            ++id;
        mIds[key] = id;
        runner.touch(engine::TouchPhase::Began, id, at);
        return;
    }
    auto it = mIds.find(key);
    if (it == mIds.end()) return;
    if (finger.type == SDL_FINGERMOTION)
    {
        runner.touch(engine::TouchPhase::Moved, it->second, at);
        return;
    }
    runner.touch(engine::TouchPhase::Ended, it->second, at);
    mIds.erase(it);
}
