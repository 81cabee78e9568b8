#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine
{
class DrawNode;
class Label;
class Menu;
class TouchListenerOneByOne;
class Touch;
} // namespace engine

// One volume of the options screen: its name, a "-" button, the bar (a tap or a drag
// on it sets the level), a "+" button and the level in per cent. The level is the
// player's setting `settingKey` (0 to 1), which scales the designed volume; the
// buttons step it by a tenth, so keys and pads can set it through the menu focus.
class VolumeSlider : public engine::Node
{
public:
    static constexpr float kBarWidth = 320;
    static constexpr float kBarHeight = 28;
    static constexpr float kStep = 0.1f;

    static VolumeSlider* create(const std::string& titleId, const std::string& settingKey);
    bool init(const std::string& titleId, const std::string& settingKey);
    ~VolumeSlider() override;

    float getValue() const { return mValue; }
    // Kept in the settings at once and heard at once.
    void setValue(float value);

    void onEnter() override;
    void onExit() override;

protected:
    VolumeSlider() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    void redraw();
    bool onBarTouch(engine::Touch* touch, bool began);

    std::string mKey;
    float mValue = 1;
    engine::Label* mPercent = nullptr; // a child
    engine::DrawNode* mBar = nullptr;  // a child
    engine::Menu* mButtons = nullptr;  // a child
    engine::Vec2 mBarOrigin;           // the bar's lower left corner in this node's space
    engine::RefPtr<engine::TouchListenerOneByOne> mListener;
    bool mRegistered = false;
};
