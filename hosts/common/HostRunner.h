#pragma once

#include "AutoPlayer.h"
#include "DesktopServices.h"
#include "HostOptions.h"
#include "InputRecorder.h"
#include "InputScript.h"
#include "SaveDirectoryLock.h"
#include "Trace.h"

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"

#include <memory>
#include <string>

class AppDelegate;
namespace engine
{
class Scene;
}

// The set-up both executables share: paths, the random seed, the services and the
// bridge, the trace, and the game's application object.
class HostRunner
{
public:
    explicit HostRunner(const HostOptions& options);
    ~HostRunner();
    HostRunner(const HostRunner&) = delete;
    HostRunner& operator=(const HostRunner&) = delete;

    // Everything the game needs before it starts. False (logged) when the run cannot
    // start, e.g. the trace file cannot be created.
    bool setUp();
    // Hands over to the game's application object; call after the renderer and the
    // frame size are in place.
    void launch();
    // One frame of `dt` seconds; nothing happens while the game has stopped its loop.
    void step(float dt);
    // False (logged) when an output file (trace, recording) could not be written.
    bool shutDown();

    // Host input (design points for touches).
    void apply(const InputEvent& event);
    void touch(engine::TouchPhase phase, int id, const engine::Vec2& location);
    void backPressed();
    void memoryWarning();
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return mInBackground; }
    // Frames stepped so far: the frame the next input is stamped with.
    unsigned framesStepped() const { return mSteps; }
    // --record: the game's wall clock at frame 0 (the host keeps it in step).
    void recordClock(long long seconds, long long micros) { mRecorder.clock(seconds, micros); }

    // {"frame", "scene", ...the game's fields}; false (logged) when it cannot be written.
    bool writeState(const std::string& path) const;
    // The same dump as one line of JSON.
    std::string stateJson() const;
    // Class name of the running scene's main layer (its first child), or of the scene.
    static std::string sceneClassName(const engine::Scene* scene);

    const HostOptions& options() const { return mOptions; }
    DesktopServices& services() { return *mServices; }
    Trace& trace() { return mTrace; }

private:
    void sceneChanged(engine::Scene* scene);
    bool takeSaveDirectory();
    void releaseSaveDirectory();

    HostOptions mOptions;
    SaveDirectoryLock mSaveLock;
    std::string mScratchSaveDir; // the copy played from when another game holds the save directory
    Trace mTrace;
    std::unique_ptr<DesktopServices> mServices;
    std::unique_ptr<AppDelegate> mApp;
    std::unique_ptr<AutoPlayer> mAutoPlayer; // --autoplay: plays before every frame
    InputRecorder mRecorder;                 // --record
    unsigned mSteps = 0;
    long long mSeed = 0;
    float mFrameTime = 1.0f / 60;
    bool mInBackground = false;
    bool mLaunched = false;
    engine::RefPtr<engine::Scene> mFadingTo; // the scene a running fade leads to
};
