#pragma once

#include "engine/base/Ref.h"

#include <string>

// A named event of the game streams. Names are compared exactly by the handlers.
class GameEvent : public engine::Ref
{
public:
    static GameEvent* create(const std::string& name);
    virtual bool init(const std::string& name);

    virtual const std::string& getEventName() const { return mEventName; }
    virtual void setEventName(const std::string& name) { mEventName = name; }

protected:
    GameEvent() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    std::string mEventName;
};
