#pragma once

#include "engine/bridge/Bridge.h"

#include <string>
#include <vector>

namespace engine
{

// Services for tests: remembers every message the game sends and answers selectors
// on cue, through Bridge::postSelector like a real platform would (so the answers
// arrive between frames, never inside the send).
class ScriptedServices : public Services
{
public:
    struct SentMessage
    {
        std::string name;
        ValueMap params;
        unsigned frame = 0; // Director::getTotalFrames() when it was sent
    };

    void onMessage(const std::string& name, const ValueMap& params) override;
    // Posts every answerAt whose frame has come.
    void update(float dt) override;

    // Answers once, as soon as the director's frame count reaches `frame`.
    void answerAt(unsigned frame, const std::string& selector, const ValueMap& params = {});
    // Answers every time `messageName` is sent.
    void answerOn(const std::string& messageName, const std::string& selector, const ValueMap& params = {});
    void clearAnswers();

    const std::vector<SentMessage>& sent() const { return mSent; }
    size_t countSent(const std::string& name) const;
    // The last message of that name, or null.
    const SentMessage* lastSent(const std::string& name) const;
    void clearSent() { mSent.clear(); }

private:
    struct TimedAnswer
    {
        unsigned frame;
        std::string selector;
        ValueMap params;
    };
    struct MessageAnswer
    {
        std::string message, selector;
        ValueMap params;
    };
    void postDue();

    std::vector<SentMessage> mSent;
    std::vector<TimedAnswer> mTimed;
    std::vector<MessageAnswer> mOnMessage;
};

} // namespace engine
