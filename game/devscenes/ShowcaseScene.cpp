#include "game/devscenes/ShowcaseScene.h"
#include "game/world/IsoHelper.h"

#include "game/entities/AnimatedItem.h"
#include "game/entities/Chest.h"
#include "game/entities/Item.h"
#include "game/entities/Player.h"
#include "game/entities/VFXProjectile.h"
#include "game/monsters/Monster.h"
#include "game/monsters/MonsterSpawner.h"
#include "game/run/FloorPools.h"
#include "game/run/GameManager.h"
#include "game/world/TileMapManager.h"

#include "engine/armature/ArmatureAnimation.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

#include <array>
#include <cstdio>

using engine::Vec2;

namespace
{
constexpr const char* kRoom = "room/test_room.tmx";
constexpr const char* kCostume = "dino_";
// Zoomed out so every kind and both bosses fit one screen around the hero.
constexpr float kViewScale = 0.75f;
// The hero stands on the middle cell of the test room.
const Vec2 kHeroCell(8, 8);

// A monster kind, where it stands relative to the hero (room points) and the way it
// looks: towards the hero by default, so the rows above show front views and mirrored
// walks; a few look away to show their backs.
struct Placement
{
    int type;
    Vec2 offset;
    Vec2 facing; // zero: towards the hero
};

const std::array<Placement, 17> kMonsters{{
    // Ghosts and their level-2 cousins along the back (the middle pillar between them).
    {0, {-750, 400}, {}},
    {1, {-450, 400}, {}},
    {2, {-150, 400}, {1, 1}},
    {3, {150, 400}, {}},
    {4, {450, 400}, {}},
    {5, {750, 400}, {-1, 1}},
    // Shooters on either side of the hero.
    {6, {-1000, 170}, {}},
    {7, {-700, 170}, {}},
    {8, {-400, 170}, {}},
    {9, {400, 170}, {}},
    {10, {700, 170}, {1, -1}},
    {11, {1000, 170}, {}},
    // Tombstones and the present in front, on the left, below the room's spike field
    // so their own spikes are not lost in it.
    {14, {-1020, -240}, {}},
    {15, {-740, -240}, {}},
    {16, {-450, -190}, {}},
    // The bosses along the front, either side of the front pillar, clear of the rows.
    {12, {-800, -660}, {1, -1}},
    {13, {450, -660}, {-1, -1}},
}};
} // namespace

engine::Scene* ShowcaseScene::scene(GameManager& game, bool labels)
{
    engine::Scene* scene = engine::Scene::create();
    ShowcaseScene* layer = create(game, labels);
    if (!layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

ShowcaseScene* ShowcaseScene::create(GameManager& game, bool labels)
{
    return engine::createAutoreleased<ShowcaseScene>(game, labels);
}

bool ShowcaseScene::init(GameManager& gameManager, bool labels)
{
    if (!Layer::init()) return false;
    mGame = &gameManager;
    GameManager* game = mGame;
    game->CleanUp();
    game->Init(this);
    game->SetGameMode(0);

    TileMapManager* rooms = TileMapManager::GetInstance();
    rooms->InitSingle(this, kRoom, true);
    game->SetTileMapManager(rooms);
    // The room's own pickups land at random; this scene places its own.
    game->GetPools().ResetFloor();

    const engine::TMXTiledMap* map = rooms->getCurrentTileMap();
    if (!map) engine::log("showcase: %s did not load; the pieces stand on the dark", kRoom);
    mHeroPos = map ? Helper::GridIndexToPos(kHeroCell, map) : Vec2(2304, 1152);

    mPlayer = Player::create("");
    if (!mPlayer) return false;
    mPlayer->SetCostume(kCostume);
    mPlayer->setPosition(mPlayer->ConvertTouchToTargetPos(mHeroPos));
    addChild(mPlayer, -static_cast<int>(mPlayer->getPositionY()));
    game->SetPlayer(mPlayer);
    rooms->SetPlayer(mPlayer);

    mSpawner = MonsterSpawner::create();
    placeMonsters(labels);
    placeProps();
    fireProjectiles();

    // The monsters are not handed to the AI director: nothing walks or shoots, so a
    // screenshot shows the same picture on every run.
    scheduleUpdateWithPriority(1);
    frameView();
    return true;
}

void ShowcaseScene::placeMonsters(bool labels)
{
    for (const Placement& spot : kMonsters)
    {
        Monster* monster = mSpawner->CreateMonster(spot.type);
        if (!monster) continue;
        const Vec2 at = mHeroPos + spot.offset;
        monster->SetGamePos(at);
        const Vec2 facing = spot.facing == Vec2::ZERO ? -spot.offset : spot.facing;
        monster->LookAt(facing);
        // The bosses have no turning of their own yet: show their first walk.
        if (engine::ArmatureAnimation* animation = monster->getAnimation())
            if (!animation->isPlaying()) animation->playWithIndex(0);
        addChild(monster, -static_cast<int>(monster->getPositionY()));
        if (!labels) continue;
        char text[64];
        std::snprintf(text, sizeof text, "%d %s", spot.type, monster->getMonsterTypeName().c_str());
        if (engine::Label* label = engine::Label::createWithTTF(text, "ChelaOne-Regular.ttf", 40))
        {
            label->setPosition(at - Vec2(0, 40));
            addChild(label, 1000);
        }
    }
}

void ShowcaseScene::placeProps()
{
    GameManager* game = mGame;
    // The portal on plain floor, below the slow (clock) tiles on the right of the room.
    if (Chest* chest = game->GetChest()) chest->Place(mHeroPos + Vec2(700, -110));
    if (Portal* portal = TileMapManager::GetInstance()->GetPortal(0))
        portal->PlacePortal(mHeroPos + Vec2(1000, -360));
    if (AnimatedItem* health = game->GetHealth()) health->place(mHeroPos + Vec2(860, -580));

    // One of each sweet, in a loose ring out of the hero's pull (250 points).
    const std::array<Vec2, 6> sweets{
        {{-390, -330}, {-300, -300}, {-210, -330}, {-360, -410}, {-270, -400}, {-180, -420}}};
    for (size_t i = 0; i < sweets.size(); ++i)
    {
        Item* sweet = game->GetSweet();
        if (!sweet) break;
        char name[32];
        std::snprintf(name, sizeof name, "sweet_%zu.png", i + 1);
        sweet->setSpriteFrame(name);
        sweet->Place(mHeroPos + sweets[i]);
    }
}

void ShowcaseScene::fireProjectiles()
{
    GameManager* game = mGame;
    // Each kind of fireball part-way from its shooter towards the hero, drifting slowly
    // so it is still in flight when the screenshot is taken.
    struct Shot
    {
        int type;
        Vec2 from;
    };
    const std::array<Shot, 5> shots{{
        {0, {-820, 150}},
        {1, {-520, 140}},
        {2, {-250, 110}},
        {3, {780, 160}},
        {4, {150, -170}},
    }};
    for (const Shot& shot : shots)
    {
        VFXProjectile* fireball = game->GetProjectile(shot.type);
        if (!fireball) continue;
        const Vec2 start = mHeroPos + shot.from;
        fireball->Fire(start, (mHeroPos - start).getNormalized() * 30.0f, 0);
    }
}

// The hero in the middle of the screen, the room zoomed out around him.
void ShowcaseScene::frameView()
{
    engine::Director& director = engine::Director::get();
    const engine::Size visible = director.getVisibleSize();
    setScale(kViewScale);
    setPosition(director.getVisibleOrigin() + Vec2(visible.width / 2, visible.height / 2) -
                mHeroPos * kViewScale);
}

void ShowcaseScene::update(float dt)
{
    GameManager* game = mGame;
    if (game->getPause()) return;
    game->update(dt);
}
