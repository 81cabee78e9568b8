/*
 * Builds one row of title, minus button, bar, plus button and percentage, and ties it to a float
 * setting. init reads the setting, places the children from left to right and prepares a touch
 * listener, which onEnter and onExit add to and remove from the dispatcher. Button presses and bar
 * touches all end in setValue, which stores the level, updates the audio, publishes an event and
 * redraws.
 */
#include "game/ui/VolumeSlider.h"

#include "game/core/TextBinding.h"
#include "game/core/UIEvent.h"
#include "game/run/GameManager.h"
#include "game/services/AudioManager.h"

#include "engine/base/Settings.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr const char* kFont = "ChelaOne-Regular.ttf";
constexpr float kFontSize = 52;
constexpr float kGap = 20;
constexpr float kTitleWidth = 240;
const engine::Color4F kTrack{0.1f, 0.03f, 0.16f, 1};
const engine::Color4F kFill{1.0f, 0.55f, 0.1f, 1};
const engine::Color4F kKnob{0.96f, 0.93f, 0.85f, 1};

engine::MenuItemLabel* stepButton(const char* text, engine::MenuItem::Callback callback)
{
    return engine::MenuItemLabel::create(engine::Label::createWithTTF(text, kFont, kFontSize * 1.4f),
                                         std::move(callback));
}
} // namespace

VolumeSlider* VolumeSlider::create(const std::string& titleId, const std::string& settingKey)
{
    return engine::createAutoreleased<VolumeSlider>(titleId, settingKey);
}

bool VolumeSlider::init(const std::string& titleId, const std::string& settingKey)
{
    if (!Node::init()) return false;
    mKey = settingKey;
    mValue = engine::settings().getFloat(mKey, 1, 0, 1);

    engine::Label* title = engine::Label::createWithTTF("", kFont, kFontSize, engine::Size(kTitleWidth, 0),
                                                        engine::TextHAlignment::RIGHT);
    TextBinding::Bind(title, titleId);
    // Anchored by its right edge, so the title ends at x 240, next to the minus button.
    title->setAnchorPoint(engine::Vec2(1, 0.5f));
    title->setPosition(engine::Vec2(kTitleWidth, 0));
    addChild(title);

    // Width reserved for each button, 52 * 1.4 = 72.8. It puts the minus button's centre at x
    // 296.4, the bar from 352.8 to 672.8, the plus button's centre at 729.2 and the percentage at
    // 785.6.
    const float step = kFontSize * 1.4f;
    engine::MenuItemLabel* less = stepButton("-", [this](engine::Ref*) { setValue(mValue - kStep); });
    engine::MenuItemLabel* more = stepButton("+", [this](engine::Ref*) { setValue(mValue + kStep); });
    less->setPosition(engine::Vec2(kTitleWidth + kGap + step * 0.5f, 0));
    // Half the bar height below zero, so the bar is centred on the line the labels and buttons
    // share.
    mBarOrigin = engine::Vec2(kTitleWidth + 2 * kGap + step, -kBarHeight * 0.5f);
    more->setPosition(engine::Vec2(mBarOrigin.x + kBarWidth + kGap + step * 0.5f, 0));
    mButtons = engine::Menu::create({less, more});
    mButtons->setPosition(engine::Vec2(0, 0));
    addChild(mButtons);

    mBar = engine::DrawNode::create();
    addChild(mBar);
    mPercent = engine::Label::createWithTTF("", kFont, kFontSize);
    mPercent->setAnchorPoint(engine::Vec2(0, 0.5f));
    mPercent->setPosition(engine::Vec2(mBarOrigin.x + kBarWidth + 2 * kGap + step, 0));
    addChild(mPercent);
    setContentSize(engine::Size(mPercent->getPositionX() + 3 * kFontSize, step));

    // Only made here; it gets touches once onEnter has registered it. Its callbacks hold a plain
    // pointer to this node, which the destructor has to clear.
    mListener = engine::TouchListenerOneByOne::create();
    mListener->onTouchBegan = [this](engine::Touch* touch) { return onBarTouch(touch, true); };
    mListener->onTouchMoved = [this](engine::Touch* touch) { onBarTouch(touch, false); };
    // Needs both mBar and mPercent, so it comes after they are created.
    redraw();
    return true;
}

VolumeSlider::~VolumeSlider()
{
    // The listener is reference counted and could outlive this node, so its callbacks are cleared
    // first. It is null if init stopped early.
    if (mListener)
    {
        mListener->onTouchBegan = nullptr;
        mListener->onTouchMoved = nullptr;
        if (mRegistered) engine::Director::get().getTouchDispatcher().removeListener(mListener.get());
    }
}

void VolumeSlider::onEnter()
{
    Node::onEnter();
    // mRegistered keeps the adding and removing in pairs, so the listener is never added twice.
    if (!mRegistered)
        engine::Director::get().getTouchDispatcher().addListener(mListener.get(),
                                                                 engine::Menu::DEFAULT_TOUCH_PRIORITY, this);
    mRegistered = true;
}

void VolumeSlider::onExit()
{
    if (mRegistered) engine::Director::get().getTouchDispatcher().removeListener(mListener.get());
    mRegistered = false;
    Node::onExit();
}

bool VolumeSlider::onBarTouch(engine::Touch* touch, bool began)
{
    const engine::Vec2 at = convertToNodeSpace(touch->getLocation());
    // A little slack around the bar, so a finger need not hit its thin line exactly.
    const engine::Rect bar(mBarOrigin.x - kGap, mBarOrigin.y - kBarHeight, kBarWidth + 2 * kGap,
                           kBarHeight * 3);
    // Only the start of a touch has to hit the area, x 332.8 to 692.8 and y -42 to 42. A drag may
    // then leave it and still set the level.
    if (began && !bar.containsPoint(at)) return false;
    // Turns the distance along the bar into a share: x 512.8 gives 0.5. Left of the bar it is
    // negative and past the right end above 1; setValue clamps both.
    setValue((at.x - mBarOrigin.x) / kBarWidth);
    return true;
}

void VolumeSlider::setValue(float value)
{
    // Steps land on whole tenths, whatever the value was before.
    value = std::clamp(std::round(value * 100) / 100, 0.0f, 1.0f);
    // Stops a drag within the same per cent, or a button pressed at the end of the range, from
    // storing, publishing and redrawing again: at 0.7, a touch worth 0.7049 rounds back to 0.7 and
    // ends here.
    if (std::fabs(value - mValue) < 0.001f) return;
    mValue = value;
    engine::settings().setFloat(mKey, mValue);
    GameManager* game = GameManager::GetInstance();
    // Without an audio manager or event stream that step is skipped, and the level is still stored
    // and drawn.
    if (AudioManager* audio = game->GetAudioManager()) audio->updateAudio();
    if (EventStream* ui = game->getUIEventStream()) ui->Publish(UIEvent::create("onButtonPress"));
    redraw();
}

void VolumeSlider::redraw()
{
    // Drawn afresh each time, back to front: the track reaches 4 points past the fill as a border,
    // and the knob lies on top. At level 0.5 the fill is 160 wide and the knob sits at its end.
    mBar->clear();
    const engine::Vec2 end = mBarOrigin + engine::Vec2(kBarWidth, kBarHeight);
    mBar->drawSolidRect(mBarOrigin - engine::Vec2(4, 4), end + engine::Vec2(4, 4), kTrack);
    mBar->drawSolidRect(mBarOrigin, mBarOrigin + engine::Vec2(kBarWidth * mValue, kBarHeight), kFill);
    mBar->drawSolidCircle(mBarOrigin + engine::Vec2(kBarWidth * mValue, kBarHeight * 0.5f), kBarHeight, 24,
                          kKnob);
    // The longest text, "100%", takes 5 bytes with its terminator.
    char text[8];
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::lround(mValue * 100)));
    mPercent->setString(text);
}
