/*
 * Counts drawn frames and turns them into an overlay text and a log line. frameDone() records a
 * frame and hands over to tick(), which closes the one-second and the ten-second window once each
 * has run its time. Both take their times from the same clock, and a negative stored time means
 * that none has been taken yet.
 */
#include "FrameRateMeter.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace
{
constexpr double kLogInterval = 10;

// Seconds of processor time the whole process has used (all threads).
double processorSeconds()
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}
} // namespace

FrameRateMeter::FrameRateMeter(bool logEvery10s) : mLog(logEvery10s) {}

FrameRateMeter::~FrameRateMeter()
{
    // Clears the director's overlay only while it is still this label, so one set by other code
    // stays.
    if (mOverlay && engine::Director::get().getHostOverlay() == mOverlay.get())
        engine::Director::get().setHostOverlay(nullptr);
}

void FrameRateMeter::frameDone(double now)
{
    if (mLast >= 0) mLongest = std::max(mLongest, now - mLast);
    mLast = now;
    ++mSecondFrames;
    ++mLogFrames;
    tick(now);
}

void FrameRateMeter::tick(double now)
{
    // The first call only fixes where both windows begin.
    if (mSecondStart < 0)
    {
        mSecondStart = mLogStart = now;
        mCpuAtLogStart = processorSeconds();
        return;
    }
    if (now - mSecondStart >= 1)
    {
        // Divides by the time really passed, as a window can close late: 90 frames in 1.5 s show
        // as 60 fps.
        if (mOverlay) refreshOverlay(mSecondFrames / (now - mSecondStart));
        mSecondStart = now;
        mSecondFrames = 0;
    }
    if (now - mLogStart >= kLogInterval)
    {
        const double span = now - mLogStart;
        // Time on all threads adds up, so the share can pass 100%: 15 s used within a 10 s span
        // logs 150%.
        const double cpu = processorSeconds();
        if (mLog)
            engine::log("desktop: %.1f fps over %.1f s, longest frame %.1f ms, %.0f%% of one core",
                        mLogFrames / span, span, mLongest * 1000, (cpu - mCpuAtLogStart) / span * 100);
        mLogStart = now;
        mLogFrames = 0;
        mLongest = 0;
        mCpuAtLogStart = cpu;
    }
}

void FrameRateMeter::toggleOverlay()
{
    engine::Director& director = engine::Director::get();
    if (mOverlay)
    {
        if (director.getHostOverlay() == mOverlay.get()) director.setHostOverlay(nullptr);
        mOverlay = nullptr;
        return;
    }
    mOverlay = engine::Label::createWithTTF("-- fps", "Arial", 32);
    // With no label the overlay counts as hidden, and the next toggle tries again.
    if (!mOverlay) return;
    mOverlay->setAnchorPoint({0, 1});
    mOverlay->setColor({255, 255, 120});
    const engine::Vec2 origin = director.getVisibleOrigin();
    mOverlay->setPosition(origin + engine::Vec2(16, director.getVisibleSize().height - 12));
    director.setHostOverlay(mOverlay.get());
}

void FrameRateMeter::refreshOverlay(double fps)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f fps", fps);
    mOverlay->setString(text);
    // The visible area follows the window's shape.
    engine::Director& director = engine::Director::get();
    mOverlay->setPosition(director.getVisibleOrigin() +
                          engine::Vec2(16, director.getVisibleSize().height - 12));
}
