#include "AutoPlayerScreens.h"

#include "game/ui/GBUIHelper.h"
#include "game/ui/OnScreenLayer.h"

#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"

#include <cstring>

using engine::Vec2;

namespace
{
constexpr unsigned kReadingPause = 30; // frames a screen stays up before the bot answers
constexpr unsigned kRetry = 40;        // frames before pressing again when a screen stays
constexpr int kNudges = 20;            // steps towards the middle when clearing a button

const engine::Menu* menuUnder(const engine::Node* node, const Vec2& at)
{
    if (!node->isVisible()) return nullptr;
    if (auto* menu = dynamic_cast<const engine::Menu*>(node))
        if (menu->isRunning() && menu->isEnabled() && menu->getItemAt(at)) return menu;
    for (const engine::Node* child : node->getChildren())
        if (const engine::Menu* menu = menuUnder(child, at)) return menu;
    return nullptr;
}
} // namespace

// Which screen is answered by which function. Screens that need no answer (the HUD,
// the in-game interface) are not listed.
const AutoPlayerScreens::Entry AutoPlayerScreens::kAnswers[] = {
    {"ConfirmationLayer", &AutoPlayerScreens::answerConfirmation},
    {"PromptLayer", &AutoPlayerScreens::answerPrompt},
};

AutoPlayerScreens::AutoPlayerScreens(std::function<void(const Vec2&)> tap, std::function<void()> pressBack)
    : mTap(std::move(tap)), mPressBack(std::move(pressBack))
{
    mLayers.reserve(16);
}

bool AutoPlayerScreens::answer(unsigned frame)
{
    mFrame = frame;
    mLayers.clear();
    UIState::collect(engine::Director::get().getRunningScene(), mLayers);
    for (auto it = mLayers.rbegin(); it != mLayers.rend(); ++it)
    {
        const std::string& name = UIState::className(*it->layer);
        for (const Entry& entry : kAnswers)
            if (name == entry.layer) return (this->*entry.answer)(it->node);
    }
    mReading = nullptr;
    return false;
}

bool AutoPlayerScreens::hasRead(engine::Node* layer)
{
    if (layer != mReading)
    {
        mReading = layer;
        mReadingSince = mFrame;
    }
    return mFrame - mReadingSince >= kReadingPause && mFrame - mLastPress >= kRetry;
}

void AutoPlayerScreens::press(const engine::MenuItem* button)
{
    mLastPress = mFrame;
    ++mAnswered;
    const engine::Size size = button ? button->getContentSize() : engine::Size();
    if (button && button->isRunning() && size.width > 0 && size.height > 0)
        mTap(button->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f)));
    else if (mPressBack)
        mPressBack(); // a button without a picture cannot be hit; back answers as "no" does
}

bool AutoPlayerScreens::coversPoint(const Vec2& screenPoint)
{
    mLayers.clear();
    UIState::collect(engine::Director::get().getRunningScene(), mLayers);
    for (const UIState::Entry& entry : mLayers)
        if (menuUnder(entry.node, screenPoint)) return true;
    return false;
}

Vec2 AutoPlayerScreens::clearOfButtons(const Vec2& screenPoint)
{
    if (!coversPoint(screenPoint)) return screenPoint;
    const engine::Director& director = engine::Director::get();
    const Vec2 middle = director.getVisibleOrigin() + Vec2(director.getVisibleSize().width * 0.5f,
                                                           director.getVisibleSize().height * 0.5f);
    for (int i = 1; i <= kNudges; ++i)
    {
        const Vec2 at = screenPoint + (middle - screenPoint) * (static_cast<float>(i) / kNudges);
        if (!coversPoint(at)) return at;
    }
    return middle;
}

// ---------------------------------------------------------------- the screens

// A keen player stays in the run: every question (leaving, spending) is declined.
bool AutoPlayerScreens::answerConfirmation(engine::Node* layer)
{
    if (hasRead(layer)) press(GBUIHelper::getConfirmationButton(layer, GBUIHelper::kNoTag));
    return true;
}

bool AutoPlayerScreens::answerPrompt(engine::Node* layer)
{
    if (hasRead(layer)) press(GBUIHelper::getPromptButton(layer));
    return true;
}
