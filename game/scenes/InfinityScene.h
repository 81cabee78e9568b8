#pragma once

#include "game/scenes/PlayLayer.h"
#include "game/ui/GBUIHelper.h"

#include "engine/base/RefPtr.h"

#include <array>
#include <vector>

namespace engine
{
class DrawNode;
class Label;
class Menu;
class MenuItem;
class Scene;
class Sprite;
} // namespace engine

class GameManager;
class InfinityHelper;
class MagicCircle;
class MonsterSpawner;

// The endless mode: one arena room where squads of monsters keep arriving through
// summoning circles, a wave every 8 seconds, each costlier than the last as the
// budget grows by one every 20 seconds, until the hero dies.
class InfinityScene : public PlayLayer
{
public:
    static constexpr int kCircleCount = 64;
    static constexpr float kWaveInterval = 8.0f;
    static constexpr float kGrowthInterval = 20.0f;
    // The first wave comes this long before a full interval would end (about 1 s in).
    static constexpr float kFirstWaveTimer = 7.0f;
    // Past this the budget no longer grows but wanders within 50 .. 74.
    static constexpr float kBudgetCap = 50.0f;
    static constexpr int kBudgetSpread = 25;
    static constexpr unsigned kTutorialBit = 32;
    static constexpr const char* kArenaFile = "data/infinite.json";

    // The endless layer, then (once they exist) the in-game interface and the
    // second-chance screen.
    static engine::Scene* scene(GameManager& game);
    static InfinityScene* create(GameManager& game);
    bool init(GameManager& game);
    ~InfinityScene() override;

    void update(float dt) override;
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // One squad of the current cost, each monster through its own circle.
    void SpawnWaveNew();
    // A monster of `monsterType` in a random enemy area, brought in by a free circle.
    void SpawnAMonster(int monsterType);
    // The first summoning circle not in use, or null.
    MagicCircle* GetMagicCricle();
    void CloseTutorial(engine::Ref* sender = nullptr);

    MonsterSpawner* getMonsterSpawner() const { return mMonsterSpawner.get(); }
    void setMonsterSpawner(MonsterSpawner* spawner);
    InfinityHelper* GetInfinityHelper() const { return mHelper.get(); }
    const std::array<engine::RefPtr<MagicCircle>, kCircleCount>& GetCircles() const { return mCircles; }
    float GetGrowthTimer() const { return growthTimer; }
    float GetWaveTimer() const { return waveTimer; }
    float GetBudget() const { return budget; }
    // Waves spawned so far, the first one about a second in; the interface shows it.
    int GetWaveNumber() const { return waveNumber; }
    void SetBudget(float value) { budget = value; }
    bool IsShowingTutorial() const { return mShowingTutorial; }
    bool GetIsExiting() const { return isExiting; }
    const std::string& GetArenaFile() const { return mArena; }
    engine::Sprite* GetTutorialPicture() const { return mTutorialPicture.get(); }
    engine::Menu* GetCloseMenu() const { return mCloseMenu.get(); }
    // The growth step of the per-frame step: one more every 20 s, within 50 .. 74 past 50.
    void GrowBudget(float dt);
    // Circles busy summoning right now.
    int CountBusyCircles() const;

protected:
    InfinityScene();
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    // Fills the monster pool for the squad table (see the source).
    void ReserveMonsters();
    void ShowTutorial();
    void CreateCloseButton();
    void PlaceCloseButton();
    void PlaceTutorial();
    // The arena drawn from "data/infinite.json" ("" when the file lists none).
    static std::string PickArena();
    // Lifted fingers reach the hero even under the tutorial (see GameScene).
    bool forwardsTouch(TouchPhase phase) const override
    {
        return !mShowingTutorial || phase == TouchPhase::Ended;
    }
    bool stepsWhileLeaving() const override { return true; }

    engine::RefPtr<MonsterSpawner> mMonsterSpawner;
    engine::RefPtr<InfinityHelper> mHelper;
    std::array<engine::RefPtr<MagicCircle>, kCircleCount> mCircles;
    float growthTimer = 0;
    float waveTimer = kFirstWaveTimer;
    float budget = 1.0f;
    int waveNumber = 0;
    bool mShowingTutorial = false;
    engine::RefPtr<engine::Sprite> mTutorialPicture;
    engine::RefPtr<engine::Label> mTutorialLabel;
    GBUIHelper::CaptionFit mTutorialFit;
    engine::RefPtr<engine::Sprite> mOverlay;
    engine::RefPtr<engine::Menu> mCloseMenu;
    engine::RefPtr<engine::MenuItem> mCloseButton;
    bool isExiting = false;
    std::string mArena;
    // Scratch for the candidate spawn points, kept so a wave allocates no list.
    std::vector<engine::Vec2> mCandidates;
};
