#pragma once

#include "engine/base/RefPtr.h"

#include <cstdint>

namespace engine
{
class Label;
}

// The desktop game's frame rate: a small overlay in the top left corner (F3 shows and
// hides it, refreshed every second) and, with --fps-log, a log line every 10 s with
// the frames per second, the longest frame and the share of one core the process used.
class FrameRateMeter
{
public:
    explicit FrameRateMeter(bool logEvery10s);
    ~FrameRateMeter();
    FrameRateMeter(const FrameRateMeter&) = delete;
    FrameRateMeter& operator=(const FrameRateMeter&) = delete;

    // After every frame drawn; `now` in seconds from any fixed start.
    void frameDone(double now);
    // Between frames too (a minimised game draws none), so the log keeps its rhythm.
    void tick(double now);
    // Back from the background: the time away was no frame, so the next frame starts afresh.
    void resume() { mLast = -1; }
    void toggleOverlay();
    bool isOverlayShown() const { return mOverlay != nullptr; }

private:
    void refreshOverlay(double fps);

    bool mLog;
    engine::RefPtr<engine::Label> mOverlay;
    double mLast = -1;
    // The overlay's one-second window and the log's ten-second one.
    double mSecondStart = -1, mLogStart = -1;
    unsigned mSecondFrames = 0, mLogFrames = 0;
    double mLongest = 0;
    double mCpuAtLogStart = 0;
};
