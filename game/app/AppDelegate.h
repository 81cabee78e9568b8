#pragma once

#include "game/app/AppStartOptions.h"
#include "game/app/ScenePages.h"

#include "engine/base/Value.h"

#include <functional>

// The application object: the host calls it when the program has launched, when it
// goes to the background and when it comes back.
class AppDelegate
{
public:
    AppDelegate() = default;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;
    ~AppDelegate();

    bool applicationDidFinishLaunching(const AppStartOptions& options);
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // The options of this launch (the game's scenes read --autoplay and friends here).
    static const AppStartOptions& getStartOptions();

    // The headless host's state dump starts with the frame and the scene; the game
    // adds its own fields through this hook.
    using StateFiller = std::function<void(engine::ValueMap&)>;
    static void setStateFiller(StateFiller filler);
    static void fillState(engine::ValueMap& state);

private:
    ScenePages mScenePages;
};
