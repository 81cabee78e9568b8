#pragma once

#include "game/ui/OnScreenLayer.h"
#include "game/ui/ScoreScreen.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <string>

namespace engine
{
class Label;
class Menu;
class MenuItemSprite;
class Sprite;
} // namespace engine

class GameManager;

// The end of an endless run: the score, the best score, a message chosen by the
// score, and the sweets it pays. Filled in once, when the game-over sequence asks for
// it; reports the score to the game service and leads back to the home hub.
class ScoreLayer : public engine::Layer, public OnScreenLayer, public ScoreScreen
{
public:
    static ScoreLayer* create(GameManager& game);
    bool init(GameManager& game);

    // Fills in, pays out and fades in; once per run.
    void FadeIn() override;
    void onExitScoreScreen(engine::Ref* sender);
    void onLeaderboardsButton(engine::Ref* sender);
    void onFacebookButton(engine::Ref* sender);

    // The text id of the last "ScoreTexts" entry whose threshold the score reaches
    // (in list order), or empty.
    static std::string PickMessage(const rapidjson::Value& scoreScreen, unsigned score);
    // score × multiplier, worked out in 64 bits and never negative.
    static long long Reward(unsigned score, int multiplier);

    void describeState(engine::ValueMap& ui) const override;

    bool IsFilledIn() const { return mFilledIn; }
    bool IsNewBest() const { return mNewBest; }
    engine::Label* GetScoreLabel() const { return mScoreLabel.get(); }
    engine::Label* GetBestLabel() const { return mBestLabel.get(); }
    engine::Label* GetMessageLabel() const { return mMessageLabel.get(); }
    engine::Label* GetRewardLabel() const { return mRewardLabel.get(); }
    engine::Sprite* GetNewBestBadge() const { return mNewBestBadge.get(); }
    engine::MenuItemSprite* GetExitButton() const { return mExitButton.get(); }
    engine::MenuItemSprite* GetLeaderboardsButton() const { return mLeaderboardsButton.get(); }
    engine::MenuItemSprite* GetFacebookButton() const { return mFacebookButton.get(); }
    long long GetCredited() const { return mCredited; }

protected:
    ScoreLayer() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    GameManager* mGame = nullptr; // handed in at create
    void publish(const char* name);
    void fitMessage();

    rapidjson::Document mData;
    engine::RefPtr<engine::Sprite> mBox;
    engine::RefPtr<engine::Sprite> mTitle;
    engine::RefPtr<engine::Sprite> mNewBestBadge;
    engine::RefPtr<engine::Label> mScoreLabel;
    engine::RefPtr<engine::Label> mBestLabel;
    engine::RefPtr<engine::Label> mMessageLabel;
    engine::RefPtr<engine::Label> mRewardLabel;
    engine::RefPtr<engine::Menu> mSocialMenu;
    engine::RefPtr<engine::MenuItemSprite> mLeaderboardsButton;
    engine::RefPtr<engine::MenuItemSprite> mFacebookButton;
    engine::RefPtr<engine::Menu> mExitMenu;
    engine::RefPtr<engine::MenuItemSprite> mExitButton;

    bool mFilledIn = false;
    bool mNewBest = false;
    bool mLeaving = false;
    unsigned mScore = 0;
    long long mCredited = 0;
};
