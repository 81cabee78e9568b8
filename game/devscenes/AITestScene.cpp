/*
 * Builds a playable debug arena with a spawn menu beside it. scene() makes the arena layer, then a
 * separate menu layer whose items call back into it; init() opens the room, places the hero and
 * wires the spawner and the AI director. After that update() drives the game manager, while
 * visit() redraws the debug shapes just before the layer is rendered. Monsters reach the arena
 * from a single menu item, which creates one and registers an agent for it, or from the director,
 * which is told to spawn its own set.
 */
#include "game/devscenes/AITestScene.h"

#include "game/ai/AIAgent.h"
#include "game/ai/AIBehavior.h"
#include "game/ai/AIDirector.h"
#include "game/ai/BTNode.h"
#include "game/ai/UpdateContext.h"
#include "game/entities/MagicCircle.h"
#include "game/entities/Player.h"
#include "game/monsters/Monster.h"
#include "game/monsters/MonsterSpawner.h"
#include "game/run/GameManager.h"
#include "game/ui/SecondChanceLayer.h"
#include "game/world/IsoHelper.h"
#include "game/world/TileMapManager.h"

#include "engine/actions/Follow.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/Scene.h"

#include <string>

const std::array<const char*, 10> AITestScene::monsterNames{
    "Ghost1", "Ghost1.1", "Ghost2", "Ghost2.2", "Wisp1", "Wisp2", "Pumpkin", "Skullcopter", "Boss1", "Boss2"};

namespace
{
constexpr float kMenuFont = 48;
constexpr float kMenuGap = 24;
// Menu monsters are added at minus their y, so this keeps the circle beneath them.
constexpr int kMagicCircleZ = -999998;
const engine::Color4F kHeroShape{0.2f, 1, 0.3f, 1};
const engine::Color4F kMonsterShape{1, 0.3f, 0.3f, 1};
const engine::Color4F kMonsterBox{1, 1, 1, 0.8f};
const engine::Color4F kHeroDot{1, 1, 0, 1};

void outline(engine::DrawNode* canvas, const Helper::Diamond& shape, const engine::Color4F& color)
{
    // The fill is fully transparent, so just the border shows.
    canvas->drawPolygon(shape.data(), shape.size(), engine::Color4F{0, 0, 0, 0}, 2, color);
}
} // namespace

engine::Scene* AITestScene::scene(GameManager& game)
{
    // Set inside the factory below, because makeScene returns the scene while the menu callbacks
    // need the layer. They keep it as a bare pointer, so the menu must not outlive the arena.
    AITestScene* arena = nullptr;
    engine::Scene* scene = makeScene(
        game, [&] { return arena = create(game); }, false);
    if (!scene) return nullptr;

    auto* menuLayer = engine::Layer::create();
    std::vector<engine::MenuItem*> items;
    for (size_t i = 0; i < monsterNames.size(); ++i)
    {
        auto* item =
            engine::MenuItemLabel::create(engine::Label::createWithTTF(monsterNames[i], "Arial", kMenuFont),
                                          [arena](engine::Ref* sender) { arena->onMonsterSelect(sender); });
        // onMonsterSelect passes this tag to the spawner as the monster type, so the order of
        // monsterNames decides what an item creates.
        item->setTag(static_cast<int>(i));
        items.push_back(item);
    }
    items.push_back(
        engine::MenuItemLabel::create(engine::Label::createWithTTF("SpawnAll!", "Arial", kMenuFont),
                                      [arena](engine::Ref* sender) { arena->onSpawnAllSelect(sender); }));
    engine::Menu* menu = engine::Menu::createWithArray(items);
    // Eleven items of this size fit the design height only a little closer together.
    menu->alignItemsVertically(kMenuGap);
    const engine::Size design = engine::Director::get().getDesignResolutionSize();
    menu->setPosition(engine::Vec2(design.width * 0.8f, design.height * 0.5f));
    menuLayer->addChild(menu);
    scene->addChild(menuLayer);
    // A death here goes through the real second-chance screen.
    SecondChanceLayer::AddTo(scene, game);
    return scene;
}

AITestScene* AITestScene::create(GameManager& game)
{
    return engine::createAutoreleased<AITestScene>(game);
}

bool AITestScene::init(GameManager& game)
{
    if (!Layer::init()) return false;
    const engine::Director& director = engine::Director::get();
    const engine::Size visible = director.getVisibleSize();
    const engine::Vec2 origin = director.getVisibleOrigin();

    // A story-mode floor: after an endless run a death here must still offer a continue.
    initPlay(game);
    game.SetGameMode(0);

    auto* hello = engine::Label::createWithTTF("Hello World", "Arial", 24);
    hello->setPosition(origin +
                       engine::Vec2(visible.width / 2, visible.height - hello->getContentSize().height / 2));
    addChild(hello, 1);

    // The room comes first because the hero's spawn point is read from it.
    TileMapManager* rooms = openRoom(kRoom, false);
    if (!addHero(rooms->GetSpawnPoint(), true)) return false;

    // The view follows the hero inside bounds that begin one visible size to the left of and below
    // the origin.
    runAction(engine::Follow::create(
        mPlayer, engine::Rect(origin.x - visible.width, origin.y - visible.height,
                              origin.x + 5 * visible.width, origin.y + 5 * visible.height)));

    // Until this is set, onMonsterSelect returns without spawning.
    setMonsterSpawner(MonsterSpawner::create());

    if (AIDirector* ai = wireDirector(false)) ai->GetUpdateContext()->setDebug(true);

    mMagicCircle = MagicCircle::createWithSpriteFrameName("portal_enemy.png");
    // The circle is optional: without it the arena still runs, and update() tests for it again.
    if (mMagicCircle)
    {
        mMagicCircle->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        mMagicCircle->setPosition(mPlayer->GetGamePos());
        addChild(mMagicCircle.get(), kMagicCircleZ);
    }

    mDebugLabel = engine::Label::createWithTTF("", "Arial", 24);
    mDebugLabel->setAnchorPoint(engine::Vec2(0, 0));
    addChild(mDebugLabel.get(), 1);
    // drawDebug() uses the canvas and the label without a null check, so both must exist before
    // the first visit.
    mCanvas = engine::DrawNode::create();
    addChild(mCanvas.get(), 2);

    scheduleUpdate();
    return true;
}

void AITestScene::update(float dt)
{
    // The circle is advanced here by hand; the rest of the play is driven by the manager.
    if (mMagicCircle) mMagicCircle->Update(dt);
    mGame->update(dt);
}

void AITestScene::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform)
{
    // Drawn before the children are visited, so the shapes match the positions rendered in this
    // same frame.
    drawDebug();
    Layer::visit(renderer, parentTransform);
}

void AITestScene::drawDebug()
{
    // The canvas keeps what was drawn on it, so old outlines would pile up. Clearing before the
    // player test also empties it when there is no hero.
    mCanvas->clear();
    if (!mPlayer) return;
    outline(mCanvas.get(), mPlayer->GetCollisionData(), kHeroShape);

    const engine::Vec2 at = mPlayer->getPosition();
    const engine::Size size = mPlayer->getContentSize();
    char text[256];
    // Bounded by the buffer's size, so an overlong text is cut instead of overrunning it.
    std::snprintf(text, sizeof text,
                  "x = %.1f, y = %.1f\nwidth = %.1f ,height = %.1f\nMAX STAMINA = %d Current Stamina = %d",
                  at.x, at.y, size.width, size.height, mPlayer->GetMaxStamina(), mPlayer->GetCurrStamina());
    mDebugLabel->setString(text);
    const engine::Rect box = mPlayer->getBoundingBox();
    // The label's anchor is its lower left corner, so the text starts at the top right of the
    // hero's box and stays clear of the hero.
    mDebugLabel->setPosition(engine::Vec2(box.getMaxX(), box.getMaxY()));

    mCanvas->drawCircle(mPlayer->GetGamePos(), 5, 16, kHeroDot);
    mGame->draw(mCanvas.get());
    // Repeated after the game's own drawing, which may have covered the first dot.
    mCanvas->drawCircle(mPlayer->GetGamePos(), 5, 16, kHeroDot);

    if (AIDirector* ai = mGame->GetAIDirector())
        for (const auto& agent : ai->GetAgents())
        {
            Monster* monster = agent->GetMonster();
            // An agent may have no monster, and then there is nothing to outline.
            if (!monster) continue;
            outline(mCanvas.get(), monster->GetCollisionData(), kMonsterShape);
            const engine::Rect mbox = monster->getBoundingBox();
            mCanvas->drawRect(engine::Vec2(mbox.getMinX(), mbox.getMinY()),
                              engine::Vec2(mbox.getMaxX(), mbox.getMaxY()), kMonsterBox);
        }
}

void AITestScene::setMonsterSpawner(MonsterSpawner* spawner)
{
    mSpawner = spawner; // retains the new one, releases the old; the same one stays
}

engine::Vec2 AITestScene::spawnPosition() const
{
    TileMapManager* rooms = mRooms;
    engine::Vec2 position = mPlayer ? mPlayer->GetGamePos() : engine::Vec2::ZERO;
    // Each map object overwrites the position, so the last one wins: with three of them, two
    // random points are drawn and dropped. Entries of another type leave the position alone.
    for (const engine::Value& object : rooms->GetEnemyObjects())
        if (object.getType() == engine::Value::Type::Map)
            position = Helper::GetRandomPositionInMapObject(object.asValueMap(), rooms->getCurrentTileMap());
    return position;
}

void AITestScene::onMonsterSelect(engine::Ref* sender)
{
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item || !mSpawner) return;
    mSpawner->setIsDebug(true);
    Monster* monster = mSpawner->CreateMonster(item->getTag());
    if (!monster) return;
    // Must come before addChild below, which derives the drawing order from the position.
    monster->SetGamePos(spawnPosition());
    BTNode* tree = AIBehavior::createBehavior(monster->getBehavior());
    // Without a director the monster still appears, but no agent is made to drive it.
    if (AIDirector* ai = mGame->GetAIDirector()) ai->AddAgent(AIAgent::create(monster, tree));
    if (tree) tree->PrintTree(0);
    // Lower on screen means nearer to the viewer: a monster at y 300 gets -300 and is drawn behind
    // one at y 120 with -120.
    addChild(monster, -static_cast<int>(monster->getPositionY()));
}

void AITestScene::onSpawnAllSelect(engine::Ref*)
{
    if (AIDirector* ai = mGame->GetAIDirector())
    {
        // Agents of earlier clicks go first, so repeated use does not add one set on top of
        // another.
        ai->RemoveAllAgents();
        ai->SpawnMonsters();
    }
}
