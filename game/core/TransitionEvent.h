#pragma once

#include "game/core/GameEvent.h"

class EventStream;

// Published on the transition stream; may name the scene being left and the next.
class TransitionEvent : public GameEvent
{
public:
    static TransitionEvent* create(const std::string& name);
    // One named `name` on `stream`; nothing (not even the event) without a stream.
    static void Publish(EventStream* stream, const std::string& name);

    virtual const std::string& getCurrentScene() const { return mCurrentScene; }
    virtual void setCurrentScene(const std::string& scene) { mCurrentScene = scene; }
    virtual const std::string& getNextScene() const { return mNextScene; }
    virtual void setNextScene(const std::string& scene) { mNextScene = scene; }

protected:
    TransitionEvent() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    std::string mCurrentScene;
    std::string mNextScene;
};
