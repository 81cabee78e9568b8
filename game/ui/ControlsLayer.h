#pragma once

#include "engine/scene/LayerColor.h"

#include <string>
#include <vector>

namespace engine
{
class Label;
class Menu;
class MenuItem;
class MenuItemLabel;
class Node;
} // namespace engine

// The options' page of controls: what the mouse (or a finger), the keyboard and a
// game controller do, over a dark cover that takes every touch. The keyboard's own
// keys are buttons: pressed, the next key the player presses takes the action (the
// desktop host reads the request from the settings key kCaptureKey and writes the key
// into the action's setting). Back, or its button, closes the page.
class ControlsLayer : public engine::LayerColor
{
public:
    static constexpr const char* kCaptureKey = "_capture_key"; // never written to the file
    static constexpr int kPriority = -131;                     // over the options and their dialogs

    static ControlsLayer* create();
    bool init() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch) override;

    // Starts waiting for the key of `settingKey` ("key_up"...).
    void rebind(const std::string& settingKey);
    void close(engine::Ref* sender = nullptr);
    engine::MenuItem* getBackButton() const { return mBack; }

protected:
    ControlsLayer() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    struct Binding
    {
        const char* textId;
        const char* settingKey;
        engine::MenuItemLabel* item;
        engine::Label* label;
    };
    void refresh();
    engine::Label* addText(const std::string& textId, const engine::Vec2& at, float size, float width);

    engine::Node* mPage = nullptr;     // a child: everything but the back button
    engine::Menu* mMenu = nullptr;     // in the page
    engine::MenuItem* mBack = nullptr; // in the menu
    std::vector<Binding> mBindings;
    float mSinceRefresh = 0;
    bool mClosing = false;
};
