/*
 * Logs each message with the frame it was sent on and posts scripted replies to the bridge's
 * queue. Replies tied to a message go out on every send of it, while timed ones wait for update()
 * and are used once.
 */
#include "engine/bridge/ScriptedServices.h"

#include "engine/scene/Director.h"

#include <algorithm>

namespace engine
{

void ScriptedServices::onMessage(const std::string& name, const ValueMap& params)
{
    mSent.push_back(SentMessage{name, params, Director::get().getTotalFrames()});
    for (const MessageAnswer& answer : mOnMessage)
        if (answer.message == name) Bridge::get().postSelector(answer.selector, answer.params);
}

void ScriptedServices::update(float /*dt*/)
{
    postDue();
}

void ScriptedServices::answerAt(unsigned frame, const std::string& selector, const ValueMap& params)
{
    mTimed.push_back(TimedAnswer{frame, selector, params});
}

void ScriptedServices::answerOn(const std::string& messageName, const std::string& selector,
                                const ValueMap& params)
{
    mOnMessage.push_back(MessageAnswer{messageName, selector, params});
}

void ScriptedServices::clearAnswers()
{
    mTimed.clear();
    mOnMessage.clear();
}

size_t ScriptedServices::countSent(const std::string& name) const
{
    return static_cast<size_t>(
        std::count_if(mSent.begin(), mSent.end(), [&](const SentMessage& m) { return m.name == name; }));
}

const ScriptedServices::SentMessage* ScriptedServices::lastSent(const std::string& name) const
{
    // Searches from the newest backwards. The pointer refers into the log, so recording another
    // message or clearing the log can invalidate it.
    for (auto it = mSent.rbegin(); it != mSent.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

void ScriptedServices::postDue()
{
    // In the order they were scripted, so two answers for one frame keep their order.
    const unsigned now = Director::get().getTotalFrames();
    // Frames already past also match, so an answer scripted late goes out at the next update.
    for (const TimedAnswer& answer : mTimed)
        if (answer.frame <= now) Bridge::get().postSelector(answer.selector, answer.params);
    // Uses the same frame number as the loop, so exactly the posted answers are dropped.
    std::erase_if(mTimed, [now](const TimedAnswer& answer) { return answer.frame <= now; });
}

} // namespace engine
