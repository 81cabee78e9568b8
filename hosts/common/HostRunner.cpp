#include "HostRunner.h"

#include "game/app/AppDelegate.h"
#include "game/core/EventStream.h"
#include "game/run/GameManager.h"
#include "game/ui/UIState.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/bridge/Bridge.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

#include <cstdlib>
#include <ctime>
#include <cxxabi.h>
#include <filesystem>
#include <typeinfo>

namespace
{
// The C++ runtime hands out type names in mangled form. If demangling fails, the raw name is
// returned, so the result still identifies the class.
std::string demangled(const std::type_info& type)
{
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Copied before the free below: __cxa_demangle allocates its result with malloc and leaves it
    // to the caller. On failure the pointer is null, which free accepts.
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    return out;
}
} // namespace

HostRunner::HostRunner(const HostOptions& options) : mOptions(options) {}

HostRunner::~HostRunner()
{
    shutDown();
    releaseSaveDirectory(); // a run that never started
}

bool HostRunner::setUp()
{
    engine::FileUtils& files = engine::FileUtils::get();
    if (!mOptions.assetsDir.empty() && !std::filesystem::is_directory(mOptions.assetsDir))
    {
        engine::log("host: the resource directory %s does not exist", mOptions.assetsDir.c_str());
        return false;
    }
    files.setResourceRoot(mOptions.assetsDir.empty() ? engine::FileUtils::defaultResourceRoot()
                                                     : mOptions.assetsDir);
    if (!mOptions.saveDir.empty()) files.setWritablePath(mOptions.saveDir);
    if (!takeSaveDirectory()) return false;

    const long long seed = mOptions.hasSeed ? mOptions.seed : static_cast<long long>(std::time(nullptr));
    srand48(static_cast<long>(seed));
    mSeed = seed;
    engine::log("host: seed %lld, resources %s, writable %s", seed, files.getResourceRoot().c_str(),
                files.getWritablePath().c_str());

    if (!mOptions.recordFile.empty())
    {
        const bool window = mOptions.hasWindow;
        if (!mRecorder.open(mOptions.recordFile, seed, mOptions.start, window ? mOptions.windowWidth : 1280,
                            window ? mOptions.windowHeight : 720))
            return false;
    }
    if (!mOptions.traceFile.empty())
    {
        if (!mTrace.open(mOptions.traceFile)) return false;
        EventStream::setPublishObserver([this](const char* stream, const std::string& name)
                                        { mTrace.event(stream ? stream : "", name); });
    }

    mServices = std::make_unique<DesktopServices>(mOptions);
    engine::Bridge& bridge = engine::Bridge::get();
    bridge.setServices(mServices.get());
    bridge.onSend = [this](const std::string& name, const engine::ValueMap& params)
    { mTrace.send(name, params); };
    bridge.onSelector = [this](const std::string& name, const engine::ValueMap& params)
    { mTrace.selector(name, params); };

    engine::Director& director = engine::Director::get();
    director.setSceneChangeObserver([this](engine::Scene* scene) { sceneChanged(scene); });
    // Services first, so an answer that falls due this frame is delivered this frame.
    director.setBetweenFramesHook(
        [this]
        {
            mServices->update(mFrameTime);
            engine::Bridge::get().deliverQueued();
        });
    return true;
}

// One game per save directory (see SaveDirectoryLock). A second one either stops or
// plays from a scratch copy of the progress, so the first game's saves stay whole.
bool HostRunner::takeSaveDirectory()
{
    engine::FileUtils& files = engine::FileUtils::get();
    const std::string dir = files.getWritablePath();
    if (mSaveLock.acquire(dir) != SaveDirectoryLock::Result::Busy) return true;
    if (mOptions.exitWhenSaveInUse)
    {
        engine::log("Tarvolin is already running with this save (%s)", dir.c_str());
        return false;
    }
    namespace fs = std::filesystem;
    std::string scratch = (fs::temp_directory_path() / "tarvolin-unsaved-XXXXXX").string();
    if (!::mkdtemp(scratch.data()))
    {
        engine::log("Tarvolin is already running with this save (%s), and no scratch directory can be made",
                    dir.c_str());
        return false;
    }
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().filename() != SaveDirectoryLock::kFileName)
            fs::copy_file(it->path(), fs::path(scratch) / it->path().filename(), ec);
    mScratchSaveDir = scratch + "/";
    files.setWritablePath(mScratchSaveDir);
    engine::log(
        "host: another game is using the save directory %s; this one plays without saving (from a copy "
        "in %s, removed at exit)",
        dir.c_str(), mScratchSaveDir.c_str());
    return true;
}

void HostRunner::launch()
{
    mApp = std::make_unique<AppDelegate>();
    AppStartOptions start;
    start.start = mOptions.start;
    start.autoplay = mOptions.autoplay;
    start.showCollision = mOptions.showCollision;
    mApp->applicationDidFinishLaunching(start);
    // The stand-in overlays speak the game's language.
    mServices->setTextSource([](const char* id) { return GameManager::GetInstance()->getText(id); });
    mLaunched = true;
    if (mOptions.autoplay)
        mAutoPlayer = std::make_unique<AutoPlayer>(
            static_cast<uint64_t>(mSeed), [this] { backPressed(); },
            mOptions.autoplayBeginner ? AutoPlayer::Profile::Beginner()
            : mOptions.autoplayNovice ? AutoPlayer::Profile::Novice()
                                      : AutoPlayer::Profile::Skilled());
}

void HostRunner::step(float dt)
{
    engine::Director& director = engine::Director::get();
    ++mSteps; // counted like the headless host's frames, stepped or not
    // Every ten minutes of game time the bot's hits so far: a long run shows it kept playing.
    constexpr unsigned kProgressEvery = 36000;
    if (mAutoPlayer && mSteps % kProgressEvery == 0)
        engine::log("autoplay-progress: frame %u hits %u", mSteps, mAutoPlayer->counters().slashesThatHit);
    if (!director.isAnimating()) return;
    mFrameTime = dt;
    if (mAutoPlayer && !mInBackground) mAutoPlayer->step();
    director.mainLoop(dt);
}

bool HostRunner::shutDown()
{
    if (!mLaunched && !mServices) return true;
    engine::Director& director = engine::Director::get();
    if (mAutoPlayer)
    {
        mAutoPlayer->releaseAll();
        const AutoPlayer::Counters& c = mAutoPlayer->counters();
        engine::log("autoplay: %u dashes (%u hit, %u dodges), %u walks, %u tutorials closed, %u back presses",
                    c.slashes, c.slashesThatHit, c.dodges, c.walks, c.tutorialsClosed, c.backPresses);
    }
    mAutoPlayer.reset();
    bool written = mRecorder.finish(mSteps);
    director.setSceneChangeObserver(nullptr);
    director.setBetweenFramesHook(nullptr);
    // A run that ends mid-fade still holds the incoming scene: it goes with the others,
    // while the game it belongs to still exists (its layers ask for the game manager).
    mFadingTo = nullptr;
    director.reset();
    director.setRenderer(nullptr); // the backend's textures and device go before the process does
    mApp.reset();                  // ends the audio engine
    engine::Bridge::get().reset();
    EventStream::setPublishObserver(nullptr);
    mServices.reset();
    written = mTrace.close() && written;
    mLaunched = false;
    releaseSaveDirectory();
    return written;
}

void HostRunner::releaseSaveDirectory()
{
    if (!mScratchSaveDir.empty())
    {
        std::error_code ec;
        std::filesystem::remove_all(mScratchSaveDir, ec);
        mScratchSaveDir.clear();
    }
    mSaveLock.release();
}

void HostRunner::apply(const InputEvent& event)
{
    switch (event.kind)
    {
    case InputEvent::Kind::Touch:
        touch(event.phase, event.touchId, event.location);
        break;
    case InputEvent::Kind::Back:
        backPressed();
        break;
    case InputEvent::Kind::Memory:
        memoryWarning();
        break;
    case InputEvent::Kind::Background:
        enterBackground();
        break;
    case InputEvent::Kind::Foreground:
        enterForeground();
        break;
    }
}

void HostRunner::touch(engine::TouchPhase phase, int id, const engine::Vec2& location)
{
    // Dropped before it is recorded, so a recording holds only touches that were passed on to the
    // game.
    if (mInBackground) return;
    mRecorder.touch(mSteps, phase, id, location);
    engine::Director::get().getTouchDispatcher().handleTouch(phase, id, location);
}

// On a phone these two come from the platform side, so they take the same road.
void HostRunner::backPressed()
{
    mRecorder.key(mSteps, "back");
    // On a phone the publisher's window is the platform's own: back closes it, and the
    // game under it never hears the key (it would open its quit question there).
    if (mServices && mServices->isPublisherWindowOpen())
    {
        mServices->closePublisherWindow(true);
        return;
    }
    engine::Bridge::get().postSelector("onBackPressed");
}

void HostRunner::memoryWarning()
{
    mRecorder.key(mSteps, "memory");
    engine::Bridge::get().postSelector("onMemoryWarningReceived");
}

void HostRunner::enterBackground()
{
    // Repeated calls and calls before launch() do nothing, so the recording gets one line for each
    // real switch.
    if (mInBackground || !mApp) return;
    mRecorder.event(mSteps, "background");
    mInBackground = true;
    // Goes straight to the dispatcher, so these cancellations are not recorded. A replay makes
    // them again when it reaches the background line.
    engine::Director::get().getTouchDispatcher().cancelAll();
    mApp->applicationDidEnterBackground();
}

void HostRunner::enterForeground()
{
    if (!mInBackground || !mApp) return;
    mRecorder.event(mSteps, "foreground");
    mInBackground = false;
    mApp->applicationWillEnterForeground();
}

// A fade is recorded once, as it starts, under the scene it leads to; the moment
// the fade hands that scene over is not a second change.
void HostRunner::sceneChanged(engine::Scene* scene)
{
    // Taken out on each call, so the held scene is compared with the very next change only. The
    // local reference keeps it alive until the comparison is done.
    engine::RefPtr<engine::Scene> fadingTo = std::move(mFadingTo);
    if (auto* fade = dynamic_cast<engine::TransitionFade*>(scene))
    {
        mFadingTo = fade->getInScene();
        mTrace.scene(sceneClassName(fade));
        return;
    }
    // For a fade to A the first call traces A, and the second, with A itself, matches and writes
    // nothing. Had another scene B come instead, B would be traced.
    if (scene != fadingTo.get()) mTrace.scene(sceneClassName(scene));
}

// A fade is named after the scene it leads to, and a null scene gives an empty name. Dereferencing
// inside typeid yields the object's real class, not the declared base.
std::string HostRunner::sceneClassName(const engine::Scene* scene)
{
    if (auto* fade = dynamic_cast<const engine::TransitionFade*>(scene)) scene = fade->getInScene();
    if (!scene) return "";
    const auto& children = scene->getChildren();
    if (!children.empty()) return demangled(typeid(*children.front()));
    return demangled(typeid(*scene));
}

std::string HostRunner::stateJson() const
{
    engine::Director& director = engine::Director::get();
    engine::ValueMap state{
        {"frame", engine::Value(director.getTotalFrames())},
        {"scene", engine::Value(sceneClassName(director.getRunningScene()))},
    };
    AppDelegate::fillState(state);
    // Set after the game has filled in its fields, so this value wins if the game also wrote a
    // "ui" entry.
    state["ui"] = UIState::dump(director.getRunningScene());
    return engine::Value(state).toJson();
}

bool HostRunner::writeState(const std::string& path) const
{
    const std::string text = stateJson() + "\n";
    if (engine::FileUtils::writeOutputFile(path, text.data(), text.size())) return true;
    engine::log("host: cannot write the state to %s", path.c_str());
    return false;
}
