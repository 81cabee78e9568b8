#pragma once

#include "engine/scene/LayerColor.h"

namespace engine
{
class Scene;
class Sprite;
} // namespace engine

class GameManager;

// The first screen: the studio's logo on grey for two seconds, then the publisher's
// on black for two more, while the game manager builds itself; then the intro.
class SplashScene : public engine::LayerColor
{
public:
    static constexpr float kShowTime = 4.0f;

    static engine::Scene* scene(GameManager& game);
    static SplashScene* create(GameManager& game);
    bool init(GameManager& game);

    void update(float dt) override;
    void onExit() override;

    float GetTimer() const { return timer; }
    bool IsLeaving() const { return leaving; }
    engine::Sprite* GetStudioLogo() const { return studioLogo; }
    engine::Sprite* GetPublisherLogo() const { return publisherLogo; }

protected:
    SplashScene() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    GameManager* game = nullptr;
    engine::Sprite* studioLogo = nullptr;    // child
    engine::Sprite* publisherLogo = nullptr; // child
    float timer = 0;
    bool leaving = false;
};
