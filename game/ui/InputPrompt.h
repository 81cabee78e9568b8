#pragma once

#include "game/services/LocalisationManager.h"

#include "engine/scene/Node.h"

#include <string>

namespace engine
{
class DrawNode;
class Label;
class Sprite;
} // namespace engine

// A "tap!" prompt that names the input the player used last: the language's picture
// for a finger or a mouse, "Press" and a drawn key ("Enter") for the keyboard, or the
// pad's green A button. Centred on its position, so it grows about its middle.
class InputPrompt : public engine::Node
{
public:
    // `texts` outlives the prompt (the game's, for the prompt's scene).
    static InputPrompt* create(LocalisationManager* texts);
    bool init(LocalisationManager* texts);

    // The picture shown for a finger or a mouse (its mouse twin where there is one).
    void showPicture(const std::string& frameName);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // What shows now: "" the picture, else the drawn key's text ("Enter", "A").
    const std::string& glyph() const { return mGlyph; }
    engine::Label* getPressLabel() const { return mPress; }

protected:
    InputPrompt() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    void follow(LocalisationManager::InputKind kind);

    LocalisationManager* mTexts = nullptr;
    engine::Sprite* mPicture = nullptr; // children
    engine::Node* mRow = nullptr;
    engine::Label* mPress = nullptr;
    engine::Label* mShadow = nullptr;
    engine::Label* mKey = nullptr;
    engine::DrawNode* mCap = nullptr;
    LocalisationManager::InputKind mShown = LocalisationManager::InputKind::Pointer;
    std::string mGlyph;
    std::string mPressText; // the word the row was laid out for
};
