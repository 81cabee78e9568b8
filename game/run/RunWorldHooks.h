/*
 * Declares the host that room code calls through WorldHooks; it holds a reference to the game
 * manager and no state of its own.
 */
#pragma once

#include "game/world/WorldHooks.h"

class GameManager;

// The run's answers to the rooms and portals, installed by the game manager.
class RunWorldHooks final : public WorldHooks::Host
{
public:
    // Binds the reference and calls nothing on it. The manager must outlive this object, since
    // each later hook call may go through it.
    explicit RunWorldHooks(GameManager& game) : mGame(game) {}

    void PublishTransition(const std::string& name) override;
    void PublishUI(const std::string& name) override;
    void Save() override;
    int GetStageCounter() override;
    void IncrementStage() override;
    void ResetFloor() override;
    void Complete() override;
    void GoToBoss() override;
    void ReportLevelOneCleared() override;
    void SetHeroInputLocked(GameObject* hero, bool locked) override;
    void HeroEntersPortal(GameObject* hero) override;
    void HeroArrivedInPortal(GameObject* hero) override;
    bool PlaceSweet(const engine::ValueMap& area, const engine::TMXTiledMap* map) override;
    bool PlaceHealth(const engine::Vec2& point) override;
    bool PlaceChest(const engine::Vec2& point, unsigned tier) override;

private:
    // Not owned; RunContext passes in the same manager it holds itself.
    GameManager& mGame;
};
