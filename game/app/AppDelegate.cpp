#include "game/app/AppDelegate.h"

#include "game/ai/AIAgent.h"
#include "game/ai/AIDirector.h"
#include "game/app/GameScenes.h"
#include "game/core/Helper.h"
#include "game/core/SceneRegistry.h"
#include "game/entities/Player.h"
#include "game/monsters/Monster.h"
#include "game/run/GameManager.h"
#include "game/services/AudioManager.h"
#include "game/services/LocalisationManager.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/StartupMarks.h"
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

// The game's part of the headless state dump.
void fillGameState(engine::ValueMap& state)
{
    GameManager* gm = GameManager::GetInstance();
    state["mode"] = gm->GetGameMode();
    state["stage"] = gm->GetStage().Get();
    state["score"] = gm->GetRunScore().Get();
    state["paused"] = gm->getPause();
    if (const Player* hero = gm->GetPlayer())
    {
        const engine::Vec2 position = hero->GetGamePos();
        state["hero"] = engine::ValueMap{
            {"hp", hero->GetCurrHP()},
            {"maxHp", hero->GetMaxHP()},
            {"stamina", static_cast<double>(hero->GetCurrStaminaRaw())},
            {"x", static_cast<double>(position.x)},
            {"y", static_cast<double>(position.y)},
            {"dead", hero->GetDeathFinished()},
        };
    }
    else
    {
        state["hero"] = engine::Value();
    }
    state["agents"] = gm->GetAIDirector() ? static_cast<int>(gm->GetAIDirector()->GetAgentCount()) : 0;
    // The night under way and what it does to the monsters on the floor.
    state["completed"] = Nights::IsCompleted(gm->GetProfile().Record());
    state["night"] = Nights::Current(gm->GetProfile().Record()) + 1;
    const Nights::Toughness toughness = gm->GetNights().GetMonsterToughness();
    state["toughness"] = engine::ValueMap{{"health", static_cast<double>(toughness.health)},
                                          {"damage", static_cast<double>(toughness.damage)}};
    engine::ValueVector monsters;
    if (const AIDirector* ai = gm->GetAIDirector())
        for (const auto& agent : ai->GetAgents())
            if (const Monster* monster = agent->GetMonster(); monster && !monster->GetIsDead())
                monsters.push_back(
                    engine::Value(engine::ValueMap{{"type", monster->getMonsterTypeName()},
                                                   {"hp", monster->getHP()},
                                                   {"maxHp", monster->getMaxHP()},
                                                   {"damage", monster->getDMG()},
                                                   {"x", static_cast<double>(monster->GetGamePos().x)},
                                                   {"y", static_cast<double>(monster->GetGamePos().y)}}));
    state["monsters"] = std::move(monsters);
    state["save"] = Profile::ToValueMap(gm->GetSaveData());
}
} // namespace

AppDelegate::~AppDelegate()
{
    // The game manager lives as long as the application; a host that launches again
    // in the same process gets a fresh one.
    setStateFiller(nullptr);
    engine::Director::get().setScenePages(nullptr);
    engine::Director::get().setAfterFirstFrame(nullptr);
    GameManager::DestroyInstance();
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

    // The start scene's pages decode on worker threads while the atlases, armatures and
    // data are read below; its language pages wait for the language, the other scenes'
    // pages for their scenes.
    SceneRegistry& scenes = SceneRegistry::get();
    registerGameScenes(scenes);
    mScenePages.Load();
    std::vector<std::string> startPages;
    for (const std::string& page : mScenePages.For(scenes.mainLayerOf(options.start)))
        if (page.find("%s") == std::string::npos) startPages.push_back(page);
    director.getTextureCache().prefetch(startPages);
    engine::StartupMarks::mark("decodes_started");

    // Every atlas and armature is loaded once, here; a start in play has no use for the
    // cut-scene screens before its first frame is on screen, so they are read after it.
    std::string startName, startArgument;
    SceneRegistry::split(options.start, startName, startArgument);
    const bool screensLater = startName == "dungeon" || startName == "boss" || startName == "endless";
    Helper::InitAllArmatures(!screensLater);
    engine::StartupMarks::mark("atlases_armatures");

    engine::FileUtils::get().addSearchPath("scripts");
    engine::FileUtils::get().addSearchPath("sounds");

    // The game manager (save record, data, managers, streams, the platform's
    // selectors) exists from the first frame on.
    GameManager::GetInstance();
    engine::StartupMarks::mark("game_data");
    setStateFiller(fillGameState);

    // Each scene holds the pages its list names; the text pages follow the language.
    director.setScenePages(
        [this](const engine::Scene* scene)
        {
            std::vector<std::string> pages = mScenePages.For(scene);
            const LocalisationManager* texts = GameManager::GetInstance()->GetLocalisationManager();
            for (std::string& page : pages)
                if (texts) page = texts->GetLocalisedFileUrl(page.c_str());
            return pages;
        });

    scenes.setStartName(options.start);
    director.runWithScene(scenes.create(options.start));
    if (screensLater) director.setAfterFirstFrame([] { Helper::InitCutSceneScreens(); });
    engine::StartupMarks::mark("scene_built");
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    engine::Director& director = engine::Director::get();
    director.stopAnimation();
    director.pause();
    if (AudioManager* audio = GameManager::GetInstance()->GetAudioManager()) audio->pauseAudio();
}

void AppDelegate::applicationWillEnterForeground()
{
    engine::Director& director = engine::Director::get();
    director.stopAnimation();
    director.resume();
    director.startAnimation();
    if (AudioManager* audio = GameManager::GetInstance()->GetAudioManager()) audio->resumeAudio();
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
