#pragma once

#include "game/ui/OnScreenLayer.h"

#include "engine/scene/Layer.h"

#include <string>

namespace engine
{
class Armature;
}

class GameManager;

// A full-screen armature animation that leads to the home hub when it ends or on the
// first tap, whichever comes first (the intro and the closing cut-scene).
class CutSceneLayer : public engine::Layer, public OnScreenLayer
{
public:
    void update(float dt) override;
    void onExit() override;
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;

    engine::Armature* GetAnimation() const { return animation; }
    bool IsLeaving() const { return leaving; }

protected:
    CutSceneLayer() = default;
    // `transitionEvent` is published once the animation plays.
    bool initCutScene(GameManager& game, const std::string& armatureName, const engine::Vec2& anchor,
                      const char* transitionEvent);

private:
    void leave();
    void buildAnimation();

    GameManager* game = nullptr;
    engine::Armature* animation = nullptr; // child; none when the armature is missing
    bool leaving = false;
    std::string armatureName;
    engine::Vec2 armatureAnchor;
    // Built before the language's caption atlas was there: built again once it is.
    bool waitingForCaptions = false;
};
