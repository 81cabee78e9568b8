#include "engine/bridge/Bridge.h"

#include <algorithm>

namespace engine
{

Bridge& Bridge::get()
{
    static Bridge instance;
    return instance;
}

void Bridge::setServices(Services* services)
{
    mServices = services;
}

void Bridge::sendMessage(const std::string& name, const ValueMap& params)
{
    if (onSend) onSend(name, params);
    if (mServices) mServices->onMessage(name, params);
}

void Bridge::addSelector(const std::string& group, const std::string& name, Selector selector)
{
    // Registering the same group and name again replaces the handler.
    for (Registration& r : mSelectors)
        if (!r.removed && r.group == group && r.name == name) r.removed = true;
    mSelectors.push_back(Registration{group, name, std::move(selector), false});
    if (mDelivering == 0) std::erase_if(mSelectors, [](const Registration& r) { return r.removed; });
}

void Bridge::removeSelectorGroup(const std::string& group)
{
    // While a call is being delivered the registrations stay in place (only marked),
    // so the loop walking them never sees the vector shrink under it.
    for (Registration& r : mSelectors)
        if (r.group == group) r.removed = true;
    if (mDelivering == 0) std::erase_if(mSelectors, [](const Registration& r) { return r.removed; });
}

bool Bridge::hasSelector(const std::string& name) const
{
    return std::any_of(mSelectors.begin(), mSelectors.end(),
                       [&](const Registration& r) { return !r.removed && r.name == name; });
}

void Bridge::postSelector(const std::string& name, const ValueMap& params)
{
    std::lock_guard<std::mutex> lock(mQueueMutex);
    mQueue.emplace_back(name, params);
}

size_t Bridge::queuedCount() const
{
    std::lock_guard<std::mutex> lock(mQueueMutex);
    return mQueue.size();
}

void Bridge::deliverQueued()
{
    // Take only what is queued now: answers posted by the handlers themselves (or
    // by services reacting to messages those handlers send) wait for the next frame.
    std::vector<std::pair<std::string, ValueMap>> calls;
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        if (mQueue.empty()) return;
        calls.swap(mQueue);
    }

    ++mDelivering;
    for (const auto& [name, params] : calls)
    {
        if (onSelector) onSelector(name, params);
        // Every live registration of that name gets the call, in registration order.
        // Handlers added during the call wait for the next one. The handler is copied
        // out because it may remove its own group (and with it the registration).
        const size_t count = mSelectors.size();
        for (size_t i = 0; i < count; ++i)
        {
            if (mSelectors[i].removed || mSelectors[i].name != name) continue;
            Selector handler = mSelectors[i].selector;
            handler(params);
        }
    }
    --mDelivering;
    if (mDelivering == 0) std::erase_if(mSelectors, [](const Registration& r) { return r.removed; });
}

void Bridge::reset()
{
    for (Registration& r : mSelectors)
        r.removed = true;
    if (mDelivering == 0) mSelectors.clear();
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        mQueue.clear();
    }
    mServices = nullptr;
    onSend = nullptr;
    onSelector = nullptr;
}

} // namespace engine
