/*
 * Holds the process-wide audio engine in one slot, fills it on first use with a silent engine that
 * does not record, and ends the old engine before another takes its place.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/silent/SilentAudioEngine.h"

namespace engine
{

namespace
{
std::unique_ptr<AudioEngine>& current()
{
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}
} // namespace

AudioEngine& audio()
{
    auto& engine = current();
    if (!engine)
    {
        auto silent = std::make_unique<SilentAudioEngine>();
        silent->setRecording(false);
        engine = std::move(silent);
    }
    return *engine;
}

// Passing null empties the slot, so the next audio() call builds a new silent engine.
void setAudioEngine(std::unique_ptr<AudioEngine> engine)
{
    auto& slot = current();
    if (slot) slot->end();
    slot = std::move(engine);
}

} // namespace engine
