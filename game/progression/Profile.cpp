/*
 * Keeps the player's progress in one save record, mRecord, which the setters here change in place.
 * Changes that must last go through Save, which first lets the mBeforeSave hook and the equipment
 * manager fill in their parts and then calls write. A failed write leaves mSavePending set, and
 * Update repeats write until it succeeds. Items travel the other way, from the record into the
 * manager, through RestoreEquipment.
 */
#include "game/progression/Profile.h"

#include "game/core/FileOperation.h"
#include "game/core/Helper.h"
#include "game/core/JsonData.h"
#include "game/core/Nights.h"
#include "game/progression/Equipment.h"
#include "game/progression/EquipmentManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

#include <algorithm>

// Replaces only the record; a manager already handed in keeps its items until RestoreEquipment
// runs, and a Save before that writes those items over the loaded ones.
void Profile::Load()
{
    FileOperation::Load(mRecord);
}

bool Profile::Save()
{
    if (mBeforeSave) mBeforeSave(mRecord);
    if (mEquipment)
    {
        // Owned items, their levels and the worn slots; entries past the count keep
        // whatever they held.
        const auto& store = mEquipment->GetStore();
        const size_t owned = std::min(store.size(), sSaveData::kMaxItems);
        mRecord.inventoryCount = static_cast<int32_t>(owned);
        for (size_t i = 0; i < owned; ++i)
        {
            mRecord.itemIds[i] = store[i]->getEqID();
            mRecord.itemLevels[i] = store[i]->getItemLevel();
        }
        mRecord.equippedCount = mEquipment->GetEquippedCount();
        const auto slots = mEquipment->GetSlots();
        for (size_t i = 0; i < sSaveData::kSlotCount; ++i)
            mRecord.equippedSlots[i] = slots[i];
    }
    return write();
}

bool Profile::write()
{
    const bool written = FileOperation::Save(mRecord) != 0; // a failure is logged with its reason
    // Logged on a change of state only: mSavePending still holds the previous result here, so a
    // run of failures gives one line and the success after it one more.
    if (written && mSavePending) engine::log("save: written after all");
    if (!written && !mSavePending)
        engine::log("save: kept in memory; trying again every %.0f s",
                    static_cast<double>(kSaveRetrySeconds));
    mSavePending = !written;
    mSaveRetryIn = kSaveRetrySeconds;
    if (mSaveNotice) mSaveNotice(!written);
    return written;
}

void Profile::Update(float dt)
{
    // The countdown runs only while a save is pending. The repeat goes to write rather than Save,
    // so it writes the record as it stands in memory without gathering the items again.
    if (mSavePending && (mSaveRetryIn -= dt) <= 0) write();
}

void Profile::SetEquipment(EquipmentManager* equipment)
{
    mEquipment = equipment;
    RestoreEquipment();
}

void Profile::RestoreEquipment()
{
    if (!mEquipment) return;
    const int owned = std::clamp<int>(mRecord.inventoryCount, 0, static_cast<int>(sSaveData::kMaxItems));
    // Items first: the worn slots are indices into the list loaded here.
    mEquipment->LoadInventory(mRecord.itemIds.data(), mRecord.itemLevels.data(), owned);
    mEquipment->LoadEquippedItems(mRecord.equippedSlots.data(), static_cast<int>(sSaveData::kSlotCount));
}

// ---------------------------------------------------------------- currencies

long long Profile::AddSweets(long long n)
{
    const long long before = mRecord.sweets;
    // Clamped before adding, so even an absurd n cannot overflow the sum.
    const long long change = std::clamp<long long>(n, -before, static_cast<long long>(UINT32_MAX) - before);
    // With 10 sweets and n = -25 the change is -10, which leaves 0 and is returned.
    mRecord.sweets = static_cast<uint32_t>(before + change);
    return change;
}

void Profile::AddGems(int n)
{
    // Summed in 64 bits, as gems + n may pass the int32_t range; 5 gems and n = -8 give -3, stored
    // as 0.
    const long long gems = static_cast<long long>(mRecord.gems) + n;
    mRecord.gems = static_cast<int32_t>(std::clamp<long long>(gems, 0, INT32_MAX));
    Save();
}

void Profile::StampAdSweetTime()
{
    mRecord.adSweetTime = static_cast<int32_t>(static_cast<uint32_t>(engine::clock().seconds()));
    Save();
}

// ---------------------------------------------------------------- flags and tutorials

void Profile::SetFlag(unsigned bits)
{
    mRecord.flags |= bits;
    Save();
}

void Profile::UnsetFlag(unsigned bits)
{
    if ((mRecord.flags & bits) == 0) return;
    mRecord.flags &= ~bits;
    Save();
}

void Profile::SetTutorialBit(unsigned bit)
{
    // The hook runs before the bit is set, so inside it TutorialFinish still gives the earlier
    // state; it runs again for a bit that is already set.
    if (mOnTutorialStep) mOnTutorialStep(bit);
    mRecord.tutorialFlags |= bit;
    Save();
}

// ---------------------------------------------------------------- the hero's stats

int Profile::GetStat(int type) const
{
    switch (type)
    {
    case STAMINA:
        return mRecord.staminaStat;
    case HEALTH:
        return mRecord.hpStat;
    case SPEED:
        return mRecord.speedStat;
    case DAMAGE:
        return mRecord.attackStat;
    default:
        return 0;
    }
}

void Profile::LevelUp(int type)
{
    if (type < HEALTH || type > DAMAGE) return;
    auto complete = [this]
    { return mRecord.hpStat >= 30 && mRecord.speedStat >= 30 && mRecord.attackStat >= 30; };
    // Compared before and after the increase, so the hook runs on the crossing alone: 30, 30 and
    // 29 raised to 30 runs it, a later 31 does not.
    const bool before = complete();
    int32_t& stat = type == HEALTH ? mRecord.hpStat : type == SPEED ? mRecord.speedStat : mRecord.attackStat;
    ++stat;
    if (!before && complete() && mOnNaturalTalent) mOnNaturalTalent();
}

void Profile::LoadPrices()
{
    Helper::parseJSON(mPrices, "data/stats.json");
}

int Profile::LevelUpPrice() const
{
    const int base = JsonData::getInt(mPrices, "baseSweetRequiredToSkillup");
    const int stack = JsonData::getInt(mPrices, "stackSweetRequiredToSkillup");
    // With a base of 100, a stack of 10 and stats of 3, 2 and 1 the price is 100 + 6 x 10 = 160.
    return base + (mRecord.attackStat + mRecord.hpStat + mRecord.speedStat) * stack;
}

// ---------------------------------------------------------------- the rest

void Profile::ToggleSoundBit(uint32_t bit)
{
    mRecord.soundSettings ^= bit;
    Save();
}

void Profile::ToggleMovementMode()
{
    mRecord.movementMode = mRecord.movementMode == 0 ? 1 : 0;
}

void Profile::SetHighscore(unsigned score)
{
    mRecord.highscore = score;
    Save();
}

void Profile::RaiseDeepestStage(int stage)
{
    // A negative stage counts as 0, which no unsigned value is below, so the cast in the next line
    // sees positive stages only.
    if (mRecord.deepestStage < static_cast<uint32_t>(std::max(stage, 0)))
        mRecord.deepestStage = static_cast<uint32_t>(stage);
}

void Profile::RecordDeath(int stage)
{
    RaiseDeepestStage(stage);
    ++mRecord.deaths;
    Save();
}

bool Profile::RecordCompletion()
{
    const bool first = Nights::RecordCompletion(mRecord);
    Save();
    return first;
}

bool Profile::BeginHarderNight()
{
    if (!Nights::BeginHarderNight(mRecord)) return false;
    Save();
    return true;
}

engine::ValueMap Profile::ToValueMap(const sSaveData& r)
{
    // Copies whole arrays, so itemIds and itemLevels include the entries past inventoryCount.
    auto list = [](const auto& values)
    {
        engine::ValueVector out;
        out.reserve(values.size());
        for (int32_t v : values)
            out.emplace_back(v);
        return engine::Value(std::move(out));
    };
    return engine::ValueMap{
        {"version", r.version},
        {"level", r.level},
        {"sweets", r.sweets},
        {"staminaStat", r.staminaStat},
        {"hpStat", r.hpStat},
        {"speedStat", r.speedStat},
        {"attackStat", r.attackStat},
        {"equippedSlots", list(r.equippedSlots)},
        {"equippedCount", r.equippedCount},
        {"itemIds", list(r.itemIds)},
        {"itemLevels", list(r.itemLevels)},
        {"inventoryCount", r.inventoryCount},
        {"deaths", r.deaths},
        {"tutorialFlags", r.tutorialFlags},
        {"deepestStage", r.deepestStage},
        {"soundSettings", r.soundSettings},
        {"movementMode", r.movementMode},
        {"highscore", r.highscore},
        {"gems", r.gems},
        {"flags", r.flags},
        {"adSweetTime", r.adSweetTime},
    };
}
