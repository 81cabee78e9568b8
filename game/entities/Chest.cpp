/*
 * A placed chest waits closed until the hero is within its radius, then plays its opening
 * animation and spills one random loot entry through items taken from the play context. Its
 * update() drives those stages and ends with a fade. The chest counts as free from the moment the
 * fade starts, so it can be placed again while still visible. The tier is read only at opening, so
 * it must be set before the hero gets near.
 */
#include "game/entities/Chest.h"
#include "game/core/Helper.h"

#include "game/core/JsonData.h"
#include "game/entities/AnimatedItem.h"
#include "game/entities/Item.h"
#include "game/entities/PlayContext.h"
#include "game/entities/Player.h"
#include "game/progression/EquipmentManager.h"
#include "game/progression/LootTable.h"

#include "engine/actions/ActionInterval.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"

#include <cstdlib>

const rapidjson::Document& Chest::GetLootTable()
{
    return LootTable::Get();
}

void Chest::ReloadLootTable(const std::string& path)
{
    LootTable::Reload(path);
}

Chest* Chest::create()
{
    Chest* chest = new Chest();
    if (chest->initChest())
    {
        chest->autorelease();
        return chest;
    }
    delete chest;
    return nullptr;
}

bool Chest::initChest()
{
    if (!GameObject::init("treasure_chest")) return false;
    setAnchorPoint(engine::Vec2(0, 0));
    getAnimation()->playWithIndex(0);
    SetObjOffset(engine::Vec2(150, 100));
    setVisible(false);
    return true;
}

void Chest::Place(const engine::Vec2& gamePoint)
{
    stopAllActions(); // a chest handed out again while it still fades from its last room
    SetGamePos(gamePoint);
    // Depth follows y: a chest at y 100 gets order -100 and draws over one at y 300 with -300.
    // Only a parent can re-sort its children, so a chest without one just stores the order.
    if (getParent())
        getParent()->reorderChild(this, -static_cast<int>(gamePoint.y));
    else
        setLocalZOrder(-static_cast<int>(gamePoint.y));
    getAnimation()->playWithIndex(0);
    inUse = true;
    isOpening = false;
    setVisible(true);
    setOpacity(255);
}

void Chest::Reset()
{
    setVisible(false);
    inUse = false;
}

void Chest::update(float dt)
{
    if (!inUse) return;
    GameObject::update(dt);
    if (isOpening)
    {
        // OpenChest() started this animation. When it ends, clearing inUse makes update() return
        // early from then on, so the fade is started once and runs on as an action.
        if (!getAnimation()->isPlaying())
        {
            runAction(engine::FadeOut::create(0.5f));
            inUse = false;
        }
        return;
    }
    Player* hero = PlayContext::Get()->GetPlayer();
    if (hero && hero->GetGamePos().distanceSquared(GetGamePos()) <= openRadiusSq)
    {
        // Later updates take the branch above, so the chest opens once even if OpenChest() finds
        // no loot.
        isOpening = true;
        OpenChest();
    }
}

void Chest::OpenChest()
{
    getAnimation()->playWithIndex(1);
    const rapidjson::Value& tiers = JsonData::getArray(GetLootTable(), "Chest");
    // Tiers count from 0: in a table of three, tier 2 is the last one and tier 3 ends here.
    if (tier >= tiers.Size())
    {
        // A room naming a tier the table lacks gets an empty chest, and the designer a log line.
        engine::log("data/chest.json: no loot tier %u (the table has %u); the chest is empty", tier,
                    tiers.Size());
        return;
    }
    const rapidjson::Value& loot = JsonData::asArray(tiers[tier]);
    if (loot.Empty())
    {
        engine::log("data/chest.json: loot tier %u is empty", tier);
        return;
    }
    // The empty check above keeps the modulus from being zero. With 4 entries a draw of 10 picks
    // entry 2, and an entry listed twice is twice as likely.
    const rapidjson::Value& entry = loot[static_cast<rapidjson::SizeType>(lrand48() % loot.Size())];
    const std::string type = JsonData::getString(entry, "Type");
    PlayContext* game = PlayContext::Get();
    const engine::Vec2 at = GetGamePos();
    if (type == "equipment")
    {
        Item* item = game->GetItem();
        if (!item) return;
        const std::string set = JsonData::getString(entry, "Set");
        const std::string part = JsonData::getString(entry, "Part");
        item->SetItemType(Item::EQUIPMENT);
        item->SetEquipmentID(EquipmentManager::convertLootToEqID(set, part));
        // The frame must be set before Place(), which reads the sprite's size for its position and
        // collision offsets.
        item->setSpriteFrame(set + part + ".png");
        item->Place(at);
    }
    else if (type == "sweet")
    {
        const int count = JsonData::getInt(entry, "Count");
        for (int i = 0; i < count; ++i)
        {
            // Each sweet is placed, and so marked in use, before the next is requested. If none is
            // left, the chest spills fewer than Count.
            Item* sweet = game->GetSweet();
            if (!sweet) break;
            sweet->Place(at);
        }
    }
    else if (type == "health")
    {
        if (AnimatedItem* health = game->GetHealth()) health->place(at);
    }
    else
    {
        engine::log("data/chest.json: loot tier %u has an entry of unknown type \"%s\"", tier, type.c_str());
    }
}
