/*
 * Subscribes to a stream on construction and stores the name of each GameEvent in order of arrival
 * until the destructor unsubscribes, so the stream must outlive the counter.
 */
#pragma once

#include "game/core/EventStream.h"
#include "game/core/GameEvent.h"

#include "engine/base/RefPtr.h"

#include <string>
#include <vector>

// Counts the named events published on a stream while it lives.
class EventCounter
{
public:
    explicit EventCounter(EventStream* stream) : mStream(stream)
    {
        mSubscription = stream->Subscribe(this,
                                          [this](engine::Ref* event)
                                          {
                                              // Events of other classes give null here and are not
                                              // recorded.
                                              if (auto* e = dynamic_cast<GameEvent*>(event))
                                                  names.push_back(e->getEventName());
                                          });
    }
    ~EventCounter() { mStream->Unsubscribe(mSubscription.get()); }
    size_t count(const std::string& name) const
    {
        size_t n = 0;
        for (const auto& s : names)
            n += s == name;
        return n;
    }
    std::vector<std::string> names;

private:
    // Not owned: a plain pointer, used again in the destructor.
    EventStream* mStream;
    engine::RefPtr<Subscription> mSubscription;
};
