#pragma once

#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine
{
class Label;
class Menu;
class MenuItemLabel;
} // namespace engine

class LocalisationManager;

// The row of the six languages, each by its own name, on the options screen. A tap
// on one shows the whole game in it at once and keeps the choice (the texts' owner
// does both); the language shown now is picked out in the pumpkin colour.
class LanguageSwitch : public engine::Node
{
public:
    static LanguageSwitch* create(LocalisationManager* texts);
    bool init(LocalisationManager* texts);

    // Picks `code` as the player would; false for a code the game does not have.
    bool choose(const std::string& code);
    // The code picked out now ("en" before the platform has told the language).
    std::string shownLanguage() const;
    engine::MenuItemLabel* getItem(const std::string& code) const;
    void update(float dt) override;

protected:
    LanguageSwitch() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    void markShown();

    LocalisationManager* mTexts = nullptr; // not owned: the game manager's
    std::string mMarked;
    engine::Menu* mMenu = nullptr;
    std::vector<std::pair<std::string, engine::MenuItemLabel*>> mItems; // code, its item
};
