#pragma once

#include "engine/base/Value.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine
{

// What answers the game's messages: on a phone its Java side, here the desktop
// services or the scripted services of the tests.
class Services
{
public:
    virtual ~Services() = default;
    virtual void onMessage(const std::string& name, const ValueMap& params) = 0;
    // Called once per frame on the main thread (simulated videos, timers).
    virtual void update(float /*dt*/) {}
};

// The native message bridge. The game sends a message name with a dictionary;
// services answer by calling selectors, which are queued (from any thread) and
// delivered on the main thread between frames, in the order posted. A call for a
// selector no one registered is dropped. Removing a group while a call is being
// delivered is safe.
class Bridge
{
public:
    using Selector = std::function<void(const ValueMap&)>;
    static Bridge& get();

    void setServices(Services* services); // not owned; null: messages go nowhere
    Services* getServices() const { return mServices; }

    void sendMessage(const std::string& name, const ValueMap& params = {});
    void addSelector(const std::string& group, const std::string& name, Selector selector);
    void removeSelectorGroup(const std::string& group);
    bool hasSelector(const std::string& name) const;

    // Services side: queue a selector call.
    void postSelector(const std::string& name, const ValueMap& params = {});
    // Main thread, between frames: deliver everything queued so far.
    void deliverQueued();
    size_t queuedCount() const;

    // Observers for the headless trace.
    std::function<void(const std::string&, const ValueMap&)> onSend;
    std::function<void(const std::string&, const ValueMap&)> onSelector;

    void reset(); // tests: forget selectors, queue and services

private:
    Bridge() = default;
    struct Registration
    {
        std::string group, name;
        Selector selector;
        bool removed = false;
    };
    std::vector<Registration> mSelectors;
    Services* mServices = nullptr;
    mutable std::mutex mQueueMutex;
    std::vector<std::pair<std::string, ValueMap>> mQueue;
    int mDelivering = 0;
};

} // namespace engine
