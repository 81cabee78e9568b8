/*
 * Turns a type number or a named entry into a finished monster in two steps: buildKind picks the
 * class and costume, then Prepare writes the statistics from the data onto it. A name is first
 * resolved to a type number, so both CreateMonster overloads end in the same path, and the named
 * one replaces the behaviour last. Prepare is separate from building so that an existing monster
 * can be given its statistics again. The toughness factors are read at that moment, so changing
 * them does not touch monsters already prepared.
 */
#include "game/monsters/MonsterSpawner.h"

#include "game/core/Helper.h"
#include "game/core/JsonData.h"
#include "game/core/Nights.h"
#include "game/monsters/Boss1.h"
#include "game/monsters/Boss2.h"
#include "game/monsters/Ghost.h"
#include "game/monsters/Monster.h"
#include "game/monsters/MonsterData.h"
#include "game/monsters/MonsterNames.h"
#include "game/monsters/Pumpkin.h"
#include "game/monsters/Skullcopter.h"
#include "game/monsters/Wisp.h"

#include "engine/scene/Label.h"

#include "engine/base/Log.h"

#include <array>
#include <cstdint>

namespace
{
constexpr const char* kMonsterDataFile = MonsterData::kMonsterDataFile;
constexpr const char* kMonstersFile = MonsterData::kMonstersFile;
// Must agree with the cases in buildKind and the length of the name table; a higher number is
// refused by CheckedType even if the data has an entry for it.
constexpr int kTypeCount = 17;
constexpr int kMaxHp = 1000000; // hit points and damage

// The kind of each type number, with its costume prefix.
Monster* buildKind(int type)
{
    // The case numbers follow the order of the name table, so a new kind needs the same number in
    // both places.
    switch (type)
    {
    case 0:
        return Ghost::create("");
    case 1:
        return Ghost::create("type_2_");
    case 2:
        return Ghost::create("type_3_");
    case 3:
        return Ghost::createlvl2("lvl2_");
    case 4:
        return Ghost::createlvl2("type_2_lvl2_");
    case 5:
        return Ghost::createlvl2("type_3_lvl2_");
    case 6:
        return Wisp::create("");
    case 7:
        return Wisp::create("lvl2_");
    case 8:
        return Wisp::create("lvl3_");
    case 9:
        return Pumpkin::create("");
    case 10:
        return Pumpkin::create("type2_");
    case 11:
        return Skullcopter::create("");
    case 12:
        return Boss1::create("");
    case 13:
        return Boss2::create("");
    case 14:
        return Ghost::createTombStone("");
    case 15:
        return Ghost::createTombStone("type2_");
    case 16:
        return Ghost::createPresentEnemy();
    default:
        return Ghost::create("");
    }
}
} // namespace

MonsterSpawner* MonsterSpawner::create()
{
    return engine::createAutoreleased<MonsterSpawner>();
}

bool MonsterSpawner::init()
{
    Helper::parseJSON(monsterData, kMonsterDataFile);
    Helper::parseJSON(monsters, kMonstersFile);
    return true;
}

int MonsterSpawner::TypeOfName(const std::string& name)
{
    return Helper::ConvertMonsterNameToEnum(name.c_str());
}

std::string MonsterSpawner::NameOfType(int type)
{
    return Helper::ConvertMonsterEnumToName(type);
}

const rapidjson::Value& MonsterSpawner::DataOf(int type) const
{
    // A negative number becomes the largest possible index, so it cannot land on a real entry.
    // CheckedType and the getters then deal with the result like any other missing entry.
    return JsonData::at(monsterData, type < 0 ? SIZE_MAX : static_cast<size_t>(type));
}

int MonsterSpawner::CheckedType(int type)
{
    if (type >= 0 && type < kTypeCount && DataOf(type).IsObject()) return type;
    // Unknown types become the plain ghost rather than reading outside the data.
    if (reportedTypes.insert(type).second)
        engine::log("%s: no monster type %d; building the plain ghost", kMonsterDataFile, type);
    // Not even the ghost's entry: a ghost with the base monster's defaults.
    return type != 0 ? CheckedType(0) : 0;
}

const char* MonsterSpawner::BehaviorOf(int type) const
{
    return BehaviorIn(DataOf(type));
}

const char* MonsterSpawner::BehaviorIn(const rapidjson::Value& entry)
{
    const rapidjson::Value& behavior = JsonData::get(entry, "behavior");
    return behavior.IsString() ? behavior.GetString() : "";
}

Monster* MonsterSpawner::CreateMonster(int type)
{
    // From here on the checked number is used for both the class and the statistics, so a monster
    // built as the fallback ghost also carries type 0 and its name.
    type = CheckedType(type);
    Monster* monster = buildKind(type);
    if (!monster) return nullptr;
    Prepare(monster, type);
    return monster;
}

void MonsterSpawner::Prepare(Monster* monster, int type)
{
    // Expects a number that went through CheckedType and a monster of that kind, because nothing
    // here compares the two.
    const rapidjson::Value& data = DataOf(type);
    monster->setAnchorPoint(engine::Vec2(0, 0));
    const rapidjson::Value& stats = JsonData::getObject(data, "stats");
    // Each drop is a loop turn at the monster's death: a hundred at most.
    constexpr int kMaxSweets = 100;
    const int hp =
        Nights::Scaled(JsonData::getIntIn(stats, "hp", 1, kMaxHp, 1, kMonsterDataFile), healthFactor);
    // Current and maximum health start equal, both after the night's factor, so health fractions
    // begin at 1.
    monster->setHP(hp);
    monster->setMaxHP(hp);
    monster->setDMG(
        Nights::Scaled(JsonData::getIntIn(stats, "dmg", 0, kMaxHp, 1, kMonsterDataFile), damageFactor));
    monster->setMSModifier(JsonData::getFloatIn(stats, "speed", 0, 100, 1.0f, kMonsterDataFile));
    monster->setSweetCount(JsonData::getIntIn(stats, "sweets", 0, kMaxSweets, 0, kMonsterDataFile));
    // Without the key the monster keeps the cooldown it already has, and the same goes for the
    // projectile speed below.
    if (JsonData::has(stats, "cooldown"))
        monster->setCooldown(JsonData::getFloatIn(stats, "cooldown", 0, 3600, 1.0f, kMonsterDataFile));
    if (JsonData::has(stats, "projectilespeed"))
        monster->setProjectileSpeed(
            JsonData::getFloatIn(stats, "projectilespeed", 0, 100000, 1.0f, kMonsterDataFile));
    monster->setBehavior(JsonData::getString(data, "behavior"));
    // Has to be set before the IsBoss test below, which reads this number. For a monster that is
    // not a boss, a content width of 120 then gives an object offset of (80, 20).
    monster->setMonsterType(type);
    monster->setMonsterTypeName(NameOfType(type));
    // The bosses keep the object offsets their own create gives them.
    if (!monster->IsBoss())
        monster->SetObjOffset(engine::Vec2(monster->getContentSize().width * 0.5f + 20, 20));
    // The tag lookup keeps a monster that is prepared more than once from collecting a second
    // label.
    if (isDebug && !monster->getChildByTag(Monster::kDebugLabelTag))
    {
        engine::Label* label = engine::Label::create("", "Arial", 48);
        monster->addChild(label, 0, Monster::kDebugLabelTag);
    }
}

const rapidjson::Value& MonsterSpawner::EntryOf(const std::string& name) const
{
    return JsonData::getObject(monsters, name);
}

Monster* MonsterSpawner::CreateMonster(const std::string& name)
{
    const rapidjson::Value& entry = EntryOf(name);
    // A missing entry and an entry with an unknown type name both end as -1 here, so one branch
    // handles the two cases.
    const int type = TypeOfName(JsonData::getString(entry, "type"));
    if (type < 0)
    {
        if (reportedNames.insert(name).second)
            engine::log("%s: no monster named \"%s\"; building the plain ghost", kMonstersFile, name.c_str());
        return CreateMonster(0);
    }
    Monster* monster = CreateMonster(type);
    // Overrides the behaviour of the type, which Prepare has just set; the statistics stay those
    // of the type.
    if (monster) monster->setBehavior(JsonData::getString(entry, "behavior"));
    return monster;
}
