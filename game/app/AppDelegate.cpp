#include "game/app/AppDelegate.h"

#include "game/app/SceneRegistry.h"

#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace
{
AppStartOptions& startOptions()
{
    static AppStartOptions options;
    return options;
}

AppDelegate::StateFiller& stateFiller()
{
    static AppDelegate::StateFiller filler;
    return filler;
}

constexpr float kLineWidth = 10;
} // namespace

AppDelegate::~AppDelegate()
{
    engine::audio().end();
}

// The host has already seeded the random source (from --seed, or the time), so a
// run can be replayed.
bool AppDelegate::applicationDidFinishLaunching(const AppStartOptions& options)
{
    startOptions() = options;
    engine::Director& director = engine::Director::get();
    director.setDesignResolutionSize(1920, 1080, engine::ResolutionPolicy::FIXED_WIDTH);
    director.setLineWidth(kLineWidth);
    director.setAnimationInterval(1.0 / 60);

    engine::FileUtils::get().addSearchPath("scripts");
    engine::FileUtils::get().addSearchPath("sounds");

    SceneRegistry& scenes = SceneRegistry::get();
    scenes.registerGameScenes();
    director.runWithScene(scenes.create(options.start));
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    engine::Director& director = engine::Director::get();
    director.stopAnimation();
    director.pause();
    engine::audio().pauseBackgroundMusic();
    engine::audio().pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground()
{
    engine::Director& director = engine::Director::get();
    director.stopAnimation();
    director.resume();
    director.startAnimation();
    engine::audio().resumeBackgroundMusic();
    engine::audio().resumeAllEffects();
    director.setLineWidth(kLineWidth);
}

const AppStartOptions& AppDelegate::getStartOptions()
{
    return startOptions();
}

void AppDelegate::setStateFiller(StateFiller filler)
{
    stateFiller() = std::move(filler);
}

void AppDelegate::fillState(engine::ValueMap& state)
{
    if (stateFiller()) stateFiller()(state);
}
