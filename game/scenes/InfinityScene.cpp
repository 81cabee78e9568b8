/*
 * Runs an endless fight in one randomly picked arena. Setup opens the room, places the hero,
 * creates the spawner, the summoning circles and the squad table, and stocks the monster pool, in
 * an order where each step finds what it reads. Each frame then steps the camera and the game,
 * and, unless a tutorial or a pause holds it, advances the circles, the budget and the wave timer.
 * When the timer runs over, the budget becomes a squad cost, the squad's names become monster
 * types, and each monster takes a free circle, a pooled agent and a random point. The tutorial
 * flag ties the picture, the close button and the hold on waves together.
 */
#include "game/scenes/InfinityScene.h"

#include "game/ai/AIAgent.h"
#include "game/ai/AIDirector.h"
#include "game/core/Helper.h"
#include "game/core/JsonData.h"
#include "game/core/TextBinding.h"
#include "game/entities/EntityEvents.h"
#include "game/entities/MagicCircle.h"
#include "game/entities/Player.h"
#include "game/monsters/Monster.h"
#include "game/monsters/MonsterNames.h"
#include "game/monsters/MonsterSpawner.h"
#include "game/run/GameManager.h"
#include "game/scenes/InfinityHelper.h"
#include "game/ui/GBUIHelper.h"
#include "game/world/IsoHelper.h"
#include "game/world/TileMapManager.h"

#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <array>
#include <cstdlib>

using engine::Vec2;

namespace
{
// Monsters are layered by minus their y, so a value this low keeps the circles drawn beneath them.
constexpr int kCircleZ = -999998;
constexpr float kTutorialFade = 0.25f;
constexpr float kCaptionGap = 30; // between the tutorial picture's frame and its text
constexpr float kTutorialTextSize = 75;
constexpr float kTextWidth = 0.85f; // of the visible width

} // namespace

engine::Scene* InfinityScene::scene(GameManager& game)
{
    return makeScene(
        game, [&game] { return create(game); }, true);
}

// The constructor and destructor are defined here because the header only forward-declares the
// types its RefPtr members hold.
InfinityScene::InfinityScene() = default;
InfinityScene::~InfinityScene() = default;

void InfinityScene::setMonsterSpawner(MonsterSpawner* spawner)
{
    mMonsterSpawner = spawner;
}

InfinityScene* InfinityScene::create(GameManager& game)
{
    return engine::createAutoreleased<InfinityScene>(game);
}

// Every listed arena is equally likely, bar the negligible bias of the modulo. The result is a
// string of its own, since the parsed document it is read from dies with this call.
std::string InfinityScene::PickArena()
{
    rapidjson::Document data;
    Helper::parseJSON(data, kArenaFile);
    const rapidjson::Value& levels = JsonData::getArray(data, "Level");
    // An empty list has to leave here, as the modulo below would otherwise divide by zero.
    if (levels.Empty())
    {
        engine::log("%s: no \"Level\" arenas listed", kArenaFile);
        return {};
    }
    return JsonData::asString(
        levels[static_cast<rapidjson::SizeType>(static_cast<size_t>(lrand48()) % levels.Size())]);
}

bool InfinityScene::init(GameManager& gameManager)
{
    if (!Layer::init()) return false;
    initPlay(gameManager);
    GameManager* game = mGame;

    // An endless run counts no stages.
    game->SetGameMode(1);
    game->GetStage().Set(0);
    // The in-game exit confirmation stops this layer through the game manager.
    game->setInfinityRef(this);

    mArena = PickArena();
    TileMapManager* rooms = openRoom(mArena, false);
    if (!addHero(rooms->GetSpawnPoint(), true)) return false;

    // The camera step centres the view on the hero every frame (with its offset and
    // shake), which keeps him inside the arena's generous follow bounds.
    addPathCanvas();

    if (!game->GetProfile().TutorialFinish(kTutorialBit)) ShowTutorial();

    // The spawner must exist before its toughness is set and before ReserveMonsters, which does
    // nothing without it.
    setMonsterSpawner(MonsterSpawner::create());
    // The arena's monsters are as tough as the night under way makes them.
    const Nights::Toughness toughness = game->GetNights().GetMonsterToughness();
    if (MonsterSpawner* spawner = getMonsterSpawner())
        spawner->SetToughness(toughness.health, toughness.damage);
    // The waves bring the monsters: the director spawns none of its own.
    wireDirector(false);

    for (auto& circle : mCircles)
    {
        circle = MagicCircle::createWithSpriteFrameName("portal_enemy.png");
        circle->setAnchorPoint(Vec2(0.5f, 0.5f));
        addChild(circle.get(), kCircleZ);
    }
    // Only a starting capacity: an arena with more enemy areas makes the list grow once, and
    // clearing it keeps the memory.
    mCandidates.reserve(16);

    growthTimer = 0;
    waveTimer = kFirstWaveTimer;
    budget = 1.0f;
    mHelper = InfinityHelper::create();
    // Needs the spawner and the squad table, so it comes after both are created.
    ReserveMonsters();
    scheduleUpdate();
    EntityEvents::PublishTransition("onEnterInfinityDungeon");

    CreateCloseButton();
    // A step of zero time brings the view to the hero before the first frame, and the button is
    // then placed from his position.
    stepCamera(0);
    PlaceCloseButton();
    return true;
}

// ---------------------------------------------------------------- tutorial

void InfinityScene::ShowTutorial()
{
    const engine::Size visible = engine::Director::get().getVisibleSize();

    mTutorialPicture = engine::Sprite::createWithSpriteFrameName("UI_tutorial_infinity.png");
    mTutorialPicture->setScale(2);
    mTutorialPicture->setOpacity(0);
    mTutorialPicture->runAction(engine::FadeIn::create(kTutorialFade));
    addChild(mTutorialPicture.get(), kTutorialZ);

    // Wrapped to the screen: the sentence is wider than it at this size in most languages.
    mTutorialLabel = engine::Label::createWithTTF("", "ChelaOne-Regular.ttf", kTutorialTextSize,
                                                  engine::Size(visible.width * kTextWidth, 0),
                                                  engine::TextHAlignment::CENTER);
    TextBinding::Bind(mTutorialLabel.get(), "TUTORIAL_INFINITY");
    mTutorialLabel->setOpacity(0);
    mTutorialLabel->runAction(engine::FadeIn::create(kTutorialFade));
    addChild(mTutorialLabel.get(), kTutorialZ);

    mOverlay = addTutorialDim(true);

    mShowingTutorial = true;
    PlaceTutorial();
    // This entry is taken off again by the popBackQueue in CloseTutorial, so the two calls must
    // stay paired.
    mGame->regBackQueue(this, BackQueue::Bind(this, &InfinityScene::CloseTutorial));
}

// The camera centres on the hero, so placing things at his position puts them mid-screen. It runs
// again on every tutorial frame to follow him.
void InfinityScene::PlaceTutorial()
{
    if (!mTutorialPicture || !mPlayer) return;
    const Vec2 at = mPlayer->GetGamePos();
    mTutorialPicture->setPosition(at);
    // Under the picture, clear of the close button, smaller rather than off the screen.
    const engine::Rect button = mCloseButton ? GBUIHelper::screenRect(mCloseButton.get()) : engine::Rect();
    GBUIHelper::placeCaption(mTutorialLabel.get(), kTutorialTextSize, mTutorialPicture.get(), button,
                             kCaptionGap, mTutorialFit);
    if (mOverlay) mOverlay->setPosition(at);
}

void InfinityScene::CloseTutorial(engine::Ref*)
{
    // The picture is still fading after the first close, so a second call must stop here or it
    // would pop a back-queue entry that is not the tutorial's.
    if (!mShowingTutorial) return;
    GameManager* game = mGame;
    if (mTutorialPicture) mTutorialPicture->runAction(engine::FadeOut::create(kTutorialFade));
    if (mTutorialLabel) mTutorialLabel->runAction(engine::FadeOut::create(kTutorialFade));
    if (mOverlay) mOverlay->setVisible(false);
    // Cleared before the interface is shown again, because update hides that interface on every
    // frame while the flag is set.
    mShowingTutorial = false;
    // Init tests this bit, so saving it keeps the tutorial from coming back in later runs.
    game->GetProfile().SetTutorialBit(kTutorialBit);
    game->Save();
    EntityEvents::PublishUI("showGameUI");
    game->popBackQueue();
    PlaceCloseButton();
}

void InfinityScene::CreateCloseButton()
{
    engine::MenuItemSprite* button = GBUIHelper::createButton(this, &InfinityScene::CloseTutorial);
    GBUIHelper::addIconToButton(button, "UI_Backbutton.png", false);
    mCloseButton = button;
    mCloseMenu = engine::Menu::createWithItem(button);
    mCloseMenu->setVisible(false);
    mCloseMenu->setTouchPriority(GBUIHelper::kLessonPriority);
    addChild(mCloseMenu.get(), kTutorialZ);
}

void InfinityScene::PlaceCloseButton()
{
    if (!mCloseMenu || !mPlayer) return;
    const engine::Size visible = engine::Director::get().getVisibleSize();
    const engine::Size button = mCloseButton->getBoundingBox().size;
    // From the hero at mid-screen to the bottom right corner, half a button inside. With a 1920 by
    // 1080 view and a 100 by 100 button the offset is (910, -490), before getBROffset is added.
    mCloseMenu->setPosition(
        mPlayer->GetGamePos() +
        Vec2(visible.width * 0.5f - button.width * 0.5f, -visible.height * 0.5f + button.height * 0.5f) +
        GBUIHelper::getBROffset());
    mCloseMenu->setVisible(mShowingTutorial);
}

// ---------------------------------------------------------------- the frame

void InfinityScene::update(float dt)
{
    GameManager* game = mGame;
    // Nothing steps until onEnterTransitionDidFinish clears this flag, so the timers do not run
    // during the fade in.
    if (game->getIsTransitioning()) return;
    stepCamera(dt);
    game->update(dt);
    PlaceCloseButton();
    // No waves while the tutorial is up.
    if (mShowingTutorial)
    {
        PlaceTutorial();
        EntityEvents::PublishUI("hideGameUI");
        return;
    }
    // The camera and the game have already been stepped by now; a pause here holds back only the
    // circles, the budget and the waves.
    if (game->getPause()) return;
    for (auto& circle : mCircles)
        circle->Update(dt);
    GrowBudget(dt);
    waveTimer += dt;
    // Starting at 7 with an interval of 8, the first wave comes just over one second after the
    // tutorial is gone. Resetting to 0 drops the overshoot, so later gaps run up to a frame longer
    // than 8 seconds.
    if (waveTimer > kWaveInterval)
    {
        SpawnWaveNew();
        waveTimer = 0;
    }
}

void InfinityScene::GrowBudget(float dt)
{
    growthTimer += dt;
    // The budget climbs 1, 2, 3 and so on, one step per interval. At 50 the next step gives 51,
    // which is over the cap and is replaced by 50 plus 0 to 24; every later step draws afresh the
    // same way.
    if (growthTimer <= kGrowthInterval) return;
    growthTimer = 0;
    budget += 1;
    // From 50 on the budget no longer climbs; it wanders within 50 .. 74.
    if (budget > kBudgetCap) budget = kBudgetCap + static_cast<float>(lrand48() % kBudgetSpread);
}

void InfinityScene::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform)
{
    // The path is refreshed before the layer's children are visited, so this frame already shows
    // it.
    drawPath();
    Layer::visit(renderer, parentTransform);
}

void InfinityScene::onEnterTransitionDidFinish()
{
    Layer::onEnterTransitionDidFinish();
    mGame->setIsTransitioning(false);
}

void InfinityScene::onExit()
{
    // SpawnAMonster reads this and collects no spawn points once it is set, so a late wave adds no
    // monsters to a scene being left.
    isExiting = true;
    // A following endless scene registers itself in init, possibly before this one exits, so only
    // this scene's own registration is cleared.
    if (mGame->getInfinityRef() == this) mGame->setInfinityRef(nullptr);
    PlayLayer::onExit();
}

// ---------------------------------------------------------------- waves

void InfinityScene::SpawnWaveNew()
{
    if (!mHelper) return;
    const int whole = static_cast<int>(budget);
    int cost = whole;
    // The cost never exceeds the dearest squad in the table: with a budget of 60 and a maximum of
    // 40, squads of cost 40 are asked for.
    if (mHelper->GetMaxCost() <= cost) cost = mHelper->GetMaxCost();
    // A budget below 1, which SetBudget allows, truncates to 0: no squad comes and the wave is not
    // counted.
    if (whole == 0) return;
    ++waveNumber;
    // Each name becomes its type number, as the spawner takes them.
    for (const std::string& name : mHelper->GetRandomSquad(cost))
        SpawnAMonster(Helper::ConvertMonsterNameToEnum(name.c_str()));
}

MagicCircle* InfinityScene::GetMagicCricle()
{
    for (auto& circle : mCircles)
        if (circle->IsFree()) return circle.get();
    return nullptr;
}

int InfinityScene::CountBusyCircles() const
{
    int busy = 0;
    for (const auto& circle : mCircles)
        busy += circle->GetInUse() ? 1 : 0;
    return busy;
}

void InfinityScene::ReserveMonsters()
{
    AIDirector* ai = mGame->GetAIDirector();
    if (!ai || !mHelper || !mMonsterSpawner) return;
    // As many of each kind as one squad of the table sends at most: the first waves
    // find them made, and the kills refill the pool from then on.
    std::array<size_t, MonsterPool::kKinds> most{};
    std::array<size_t, MonsterPool::kKinds> inSquad{};
    for (const auto& ofCost : mHelper->GetSquads())
        for (const InfinityHelper::Squad& squad : ofCost)
        {
            // Counts restart for every squad because the reserve is the largest need of one squad,
            // not the sum. Squads A A B and A B B B give two of A and three of B.
            inSquad.fill(0);
            for (const std::string& name : squad)
            {
                const int type = Helper::ConvertMonsterNameToEnum(name.c_str());
                // Names that do not map to a pooled kind are skipped, as they would index outside
                // the arrays.
                if (type < 0 || type >= MonsterPool::kKinds) continue;
                const size_t k = static_cast<size_t>(type);
                most[k] = std::max(most[k], ++inSquad[k]);
            }
        }
    for (int type = 0; type < MonsterPool::kKinds; ++type)
        if (most[static_cast<size_t>(type)] > 0)
            ai->GetMonsterPool().Reserve(*mMonsterSpawner, type, most[static_cast<size_t>(type)]);
}

void InfinityScene::SpawnAMonster(int monsterType)
{
    // Checked before anything is taken from the pool, so when all circles are busy the monster is
    // simply dropped from the wave with nothing to give back.
    MagicCircle* circle = GetMagicCricle();
    if (!circle || !mPlayer || mPlayer->GetDeathFinished() || !mMonsterSpawner) return;
    AIDirector* ai = mGame->GetAIDirector();
    if (!ai) return; // the game manager always has one
    // A kept monster of the kind when there is one (revived as new), else a new one.
    MonsterPool& pool = ai->GetMonsterPool();
    // This reference keeps the agent alive between leaving the pool and being handed to the
    // director or given back.
    engine::RefPtr<AIAgent> agent = pool.Take(*mMonsterSpawner, monsterType);
    Monster* monster = agent ? agent->GetMonster() : nullptr;
    if (!monster) return;
    // One point per enemy area, then one area: each area is equally likely, whatever
    // its size.
    mCandidates.clear();
    TileMapManager* rooms = mGame->GetTileMapManager();
    if (!isExiting && rooms)
        for (const engine::Value& object : rooms->GetEnemyObjects())
            if (object.getType() == engine::Value::Type::Map)
                mCandidates.push_back(
                    Helper::GetRandomPositionInMapObject(object.asValueMap(), rooms->getCurrentTileMap()));
    // With no point to stand on, the agent returns to the pool and the circle has not been
    // touched, so it stays available.
    if (mCandidates.empty())
    {
        pool.Give(agent.get());
        return;
    }
    const Vec2 point = mCandidates[static_cast<size_t>(lrand48()) % mCandidates.size()];
    monster->SetGamePos(point);
    circle->SetMonsterToSpawn(monster);
    circle->Place(point);
    ai->AddAgent(agent.get());
    // The order comes from the position set above, so placing must come first. A monster lower on
    // the screen gets a higher order and is drawn in front.
    addChild(monster, -static_cast<int>(monster->getPositionY()));
}
