#pragma once

#include "game/ui/OnScreenLayer.h"

#include "engine/base/Value.h"
#include "engine/scene/Layer.h"

#include <string>
#include <vector>

namespace engine
{
class Label;
class Menu;
class MenuItem;
class MenuItemSprite;
class MenuItemToggle;
class Sprite;
} // namespace engine

class ControlsLayer;
class LanguageSwitch;
class VolumeSlider;

// The hub's row of settings along the bottom of the screen: music and effects
// switches, hold or tap to walk, the games-service sign-in (with its leaderboards and
// achievements buttons while signed in), the social page and the credits.
class OptionsLayer : public engine::Layer, public OnScreenLayer
{
public:
    static constexpr const char* kSelectorGroup = "GoogleServiceSelector";
    static constexpr float kSpacing = 10;

    static OptionsLayer* create();
    bool init() override;
    ~OptionsLayer() override;

    void onMusic(engine::Ref* sender);
    void onSound(engine::Ref* sender);
    void onGooglePlay(engine::Ref* sender);
    void onFacebook(engine::Ref* sender);
    void onMovement(engine::Ref* sender);
    void onCredits(engine::Ref* sender);
    void onLeaderboards(engine::Ref* sender);
    void onAchievements(engine::Ref* sender);
    // The page of controls, over the options.
    void onControls(engine::Ref* sender);

    // The platform's sign-in answer {"isConnected": "1"}.
    void UpdateGooglePlayBtn(const engine::ValueMap& params);
    // "isConnected" arrives as text: a whole decimal number, anything else reads as 0.
    static int ParseConnected(const engine::Value& value);

    engine::MenuItemToggle* getMusicButton() const { return mMusic; }
    engine::MenuItemToggle* getSoundButton() const { return mSound; }
    engine::MenuItemToggle* getMovementButton() const { return mMovement; }
    engine::MenuItemSprite* getGooglePlayButton() const { return mGooglePlay; }
    engine::MenuItemSprite* getLeaderboardsButton() const { return mLeaderboards; }
    engine::MenuItemSprite* getAchievementsButton() const { return mAchievements; }
    engine::MenuItemSprite* getCreditsButton() const { return mCredits; }
    engine::MenuItemSprite* getFacebookButton() const { return mFacebook; }
    LanguageSwitch* getLanguageSwitch() const { return mLanguages; }
    VolumeSlider* getMusicVolume() const { return mMusicVolume; }
    VolumeSlider* getEffectsVolume() const { return mEffectsVolume; }
    engine::MenuItem* getControlsButton() const { return mControls; }
    // The page of controls while it is open over the options.
    ControlsLayer* getControlsPage() const;
    // The picture the games-service button shows now.
    const std::string& getGooglePlayPicture() const { return mGooglePlayPicture; }

    // "options": {"music", "sound", "movement" ("hold"|"tap"), "signedIn"}.
    void describeState(engine::ValueMap& ui) const override;

protected:
    OptionsLayer() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    void layOut();
    void fitCaptions();
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void setGooglePlayPicture(const char* frame);
    static void buttonPressed();

    engine::Menu* mMenu = nullptr; // children, all of them
    engine::MenuItemToggle* mMusic = nullptr;
    engine::MenuItemToggle* mSound = nullptr;
    engine::MenuItemToggle* mMovement = nullptr;
    engine::MenuItemSprite* mGooglePlay = nullptr;
    engine::MenuItemSprite* mFacebook = nullptr;
    engine::MenuItemSprite* mCredits = nullptr;
    engine::MenuItemSprite* mLeaderboards = nullptr;
    engine::MenuItemSprite* mAchievements = nullptr;
    LanguageSwitch* mLanguages = nullptr;   // a child
    VolumeSlider* mMusicVolume = nullptr;   // a child
    VolumeSlider* mEffectsVolume = nullptr; // a child
    engine::MenuItem* mControls = nullptr;  // in the menu
    void addButtonLabels();
    struct Caption
    {
        engine::Label* label; // a child of its button
        std::string fitted;   // the words it was fitted to
    };
    std::vector<Caption> mCaptions;
    float mButtonScale = 1;
    bool mServicesInRow = false; // a flat window: the service buttons end the bottom row
    bool mServicesShown = false;
    float mControlsWidth = 0;
    std::string mGooglePlayPicture;
    bool mSignedIn = false;

    // The layer whose handler the group holds now: a layer that goes later than its
    // successor must not take the successor's registration with it.
    static OptionsLayer* sSelectorOwner;
};
