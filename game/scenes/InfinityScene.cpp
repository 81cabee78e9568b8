#include "game/scenes/InfinityScene.h"

#include "game/ai/AIAgent.h"
#include "game/ai/AIDirector.h"
#include "game/ai/UpdateContext.h"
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
#include "game/scenes/PlayScreens.h"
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
constexpr int kCircleZ = -999998;
constexpr int kPathZ = 3;            // the drawn path: over the floor objects and the ring
constexpr int kTutorialZ = 99999999; // tutorial picture, text and the close button
constexpr int kOverlayZ = 99999950;  // the dimming behind them
constexpr float kTutorialFade = 0.25f;
constexpr float kCaptionGap = 30; // between the tutorial picture's frame and its text
constexpr float kTutorialTextSize = 75;
constexpr float kTextWidth = 0.85f; // of the visible width

} // namespace

engine::Scene* InfinityScene::scene()
{
    engine::Scene* scene = engine::Scene::create();
    InfinityScene* arena = create();
    if (!arena) return nullptr;
    scene->addChild(arena);
    // Above the arena: the in-game interface and the second-chance screen.
    PlayScreens::AddTo(scene);
    return scene;
}

InfinityScene::InfinityScene() = default;
InfinityScene::~InfinityScene() = default;

void InfinityScene::setMonsterSpawner(MonsterSpawner* spawner)
{
    mMonsterSpawner = spawner;
}

InfinityScene* InfinityScene::create()
{
    return engine::createAutoreleased<InfinityScene>();
}

std::string InfinityScene::PickArena()
{
    rapidjson::Document data;
    Helper::parseJSON(data, kArenaFile);
    const rapidjson::Value& levels = JsonData::getArray(data, "Level");
    if (levels.Empty())
    {
        engine::log("%s: no \"Level\" arenas listed", kArenaFile);
        return {};
    }
    return JsonData::asString(
        levels[static_cast<rapidjson::SizeType>(static_cast<size_t>(lrand48()) % levels.Size())]);
}

bool InfinityScene::init()
{
    if (!Layer::init()) return false;
    GameManager* game = GameManager::GetInstance();

    // 1. Fresh pools; an endless run counts no stages.
    game->CleanUp();
    game->Init(this);
    game->SetGameMode(1);
    game->SetStageCounter(0);
    // The in-game exit confirmation stops this layer through the game manager.
    game->setInfinityRef(this);

    // 2.
    mArena = PickArena();
    TileMapManager* rooms = TileMapManager::GetInstance();
    rooms->InitSingle(this, mArena, false);
    game->SetTileMapManager(rooms);

    // 3.
    mPlayer = Player::create("");
    if (!mPlayer) return false;
    mPlayer->setAnchorPoint(Vec2(0, 0));
    mPlayer->setPosition(mPlayer->ConvertTouchToTargetPos(rooms->GetSpawnPoint()));
    addChild(mPlayer, -static_cast<int>(mPlayer->getPositionY()));
    game->SetPlayer(mPlayer);
    rooms->SetPlayer(mPlayer);

    // 4. The camera step centres the view on the hero every frame (with its offset
    //    and shake), which keeps him inside the arena's generous follow bounds.
    mCanvas = engine::DrawNode::create();
    addChild(mCanvas.get(), kPathZ);

    // 5.
    if (!game->TutorialFinish(kTutorialBit)) ShowTutorial();

    // 6.
    setTouchEnabled(true);
    setTouchMode(engine::Touch::DispatchMode::ALL_AT_ONCE);
    setMonsterSpawner(MonsterSpawner::create());
    // The arena's monsters are as tough as the night under way makes them.
    const Nights::Toughness toughness = game->GetMonsterToughness();
    if (MonsterSpawner* spawner = getMonsterSpawner())
        spawner->SetToughness(toughness.health, toughness.damage);
    if (AIDirector* ai = game->GetAIDirector())
    {
        ai->GetUpdateContext()->SetPlayer(mPlayer);
        ai->setScene(this);
    }

    // 7.
    for (auto& circle : mCircles)
    {
        circle = MagicCircle::createWithSpriteFrameName("portal_enemy.png");
        circle->setAnchorPoint(Vec2(0.5f, 0.5f));
        addChild(circle.get(), kCircleZ);
    }
    mCandidates.reserve(16);

    // 8.
    growthTimer = 0;
    waveTimer = kFirstWaveTimer;
    budget = 1.0f;
    mHelper = InfinityHelper::create();
    ReserveMonsters();
    scheduleUpdate();
    EntityEvents::PublishTransition("onEnterInfinityDungeon");

    // 9.
    CreateCloseButton();
    game->UpdateCamera(this, 0, false, Vec2::ZERO);
    PlaceCloseButton();
    return true;
}

// ---------------------------------------------------------------- tutorial

void InfinityScene::ShowTutorial()
{
    GameManager* game = GameManager::GetInstance();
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

    mOverlay = engine::Sprite::createWithSpriteFrameName("black_overlay.png");
    const engine::Size size = mOverlay->getContentSize();
    if (size.width > 0 && size.height > 0)
        mOverlay->setScale(visible.width / size.width, visible.height / size.height);
    mOverlay->setOpacity(128);
    addChild(mOverlay.get(), kOverlayZ);

    mShowingTutorial = true;
    PlaceTutorial();
    game->regBackQueue(this, &InfinityScene::CloseTutorial);
}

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
    if (!mShowingTutorial) return;
    GameManager* game = GameManager::GetInstance();
    if (mTutorialPicture) mTutorialPicture->runAction(engine::FadeOut::create(kTutorialFade));
    if (mTutorialLabel) mTutorialLabel->runAction(engine::FadeOut::create(kTutorialFade));
    if (mOverlay) mOverlay->setVisible(false);
    mShowingTutorial = false;
    game->SetTutorialFlag(kTutorialBit);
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
    addChild(mCloseMenu.get(), kTutorialZ);
}

void InfinityScene::PlaceCloseButton()
{
    if (!mCloseMenu || !mPlayer) return;
    const engine::Size visible = engine::Director::get().getVisibleSize();
    const engine::Size button = mCloseButton->getBoundingBox().size;
    mCloseMenu->setPosition(
        mPlayer->GetGamePos() +
        Vec2(visible.width * 0.5f - button.width * 0.5f, -visible.height * 0.5f + button.height * 0.5f) +
        GBUIHelper::getBROffset());
    mCloseMenu->setVisible(mShowingTutorial);
}

// ---------------------------------------------------------------- the frame

void InfinityScene::update(float dt)
{
    GameManager* game = GameManager::GetInstance();
    // 1.
    if (game->getIsTransitioning()) return;
    game->UpdateCamera(this, dt, false, Vec2::ZERO);
    game->update(dt);
    // 2.
    PlaceCloseButton();
    // 3. No waves while the tutorial is up.
    if (mShowingTutorial)
    {
        PlaceTutorial();
        EntityEvents::PublishUI("hideGameUI");
        return;
    }
    // 4.
    if (game->getPause()) return;
    // 5.
    for (auto& circle : mCircles)
        circle->Update(dt);
    // 6.
    GrowBudget(dt);
    // 7.
    waveTimer += dt;
    if (waveTimer > kWaveInterval)
    {
        SpawnWaveNew();
        waveTimer = 0;
    }
}

void InfinityScene::GrowBudget(float dt)
{
    growthTimer += dt;
    if (growthTimer <= kGrowthInterval) return;
    growthTimer = 0;
    budget += 1;
    // From 50 on the budget no longer climbs; it wanders within 50 .. 74.
    if (budget > kBudgetCap) budget = kBudgetCap + static_cast<float>(lrand48() % kBudgetSpread);
}

void InfinityScene::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform)
{
    GameManager::GetInstance()->draw(mCanvas.get());
    Layer::visit(renderer, parentTransform);
}

void InfinityScene::onEnterTransitionDidFinish()
{
    Layer::onEnterTransitionDidFinish();
    GameManager::GetInstance()->setIsTransitioning(false);
}

void InfinityScene::onExit()
{
    unscheduleUpdate();
    isExiting = true;
    GameManager* game = GameManager::GetInstance();
    if (game->getInfinityRef() == this) game->setInfinityRef(nullptr);
    Layer::onExit();
}

// ---------------------------------------------------------------- waves

void InfinityScene::SpawnWaveNew()
{
    if (!mHelper) return;
    const int whole = static_cast<int>(budget);
    int cost = whole;
    if (mHelper->GetMaxCost() <= cost) cost = mHelper->GetMaxCost();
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
    AIDirector* ai = GameManager::GetInstance()->GetAIDirector();
    if (!ai || !mHelper || !mMonsterSpawner) return;
    // As many of each kind as one squad of the table sends at most: the first waves
    // find them made, and the kills refill the pool from then on.
    std::array<size_t, MonsterPool::kKinds> most{};
    std::array<size_t, MonsterPool::kKinds> inSquad{};
    for (const auto& ofCost : mHelper->GetSquads())
        for (const InfinityHelper::Squad& squad : ofCost)
        {
            inSquad.fill(0);
            for (const std::string& name : squad)
            {
                const int type = Helper::ConvertMonsterNameToEnum(name.c_str());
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
    // 1.
    MagicCircle* circle = GetMagicCricle();
    if (!circle || !mPlayer || mPlayer->GetDeathFinished() || !mMonsterSpawner) return;
    AIDirector* ai = GameManager::GetInstance()->GetAIDirector();
    if (!ai) return; // the game manager always has one
    // 2. A kept monster of the kind when there is one (revived as new), else a new one.
    MonsterPool& pool = ai->GetMonsterPool();
    engine::RefPtr<AIAgent> agent = pool.Take(*mMonsterSpawner, monsterType);
    Monster* monster = agent ? agent->GetMonster() : nullptr;
    if (!monster) return;
    // 3. One point per enemy area, then one area: each area is equally likely,
    //    whatever its size.
    mCandidates.clear();
    TileMapManager* rooms = GameManager::GetInstance()->GetTileMapManager();
    if (!isExiting && rooms)
        for (const engine::Value& object : rooms->GetEnemyObjects())
            if (object.getType() == engine::Value::Type::Map)
                mCandidates.push_back(
                    Helper::GetRandomPositionInMapObject(object.asValueMap(), rooms->getCurrentTileMap()));
    if (mCandidates.empty())
    {
        pool.Give(agent.get());
        return;
    }
    const Vec2 point = mCandidates[static_cast<size_t>(lrand48()) % mCandidates.size()];
    // 4.
    monster->SetGamePos(point);
    circle->SetMonsterToSpawn(monster);
    circle->Place(point);
    // 5.
    ai->AddAgent(agent.get());
    // 6.
    addChild(monster, -static_cast<int>(monster->getPositionY()));
}

// ---------------------------------------------------------------- touches

void InfinityScene::onTouchesBegan(const std::vector<engine::Touch*>& touches)
{
    if (!mShowingTutorial && mPlayer) mPlayer->TouchesBegan(touches, getPosition());
}

void InfinityScene::onTouchesMoved(const std::vector<engine::Touch*>& touches)
{
    if (!mShowingTutorial && mPlayer) mPlayer->TouchesMoved(touches, getPosition());
}

// Lifted fingers reach the hero even under the tutorial (see GameScene).
void InfinityScene::onTouchesEnded(const std::vector<engine::Touch*>& touches)
{
    if (mPlayer) mPlayer->TouchesEnded(touches, getPosition());
}

void InfinityScene::onTouchesCancelled(const std::vector<engine::Touch*>& touches)
{
    if (mPlayer) mPlayer->TouchesEnded(touches, getPosition());
}
