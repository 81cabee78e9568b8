#pragma once

#include "game/core/SaveData.h"

#include "engine/base/Value.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <functional>

class EquipmentManager;

// The player's progress: the one owner of the save record and of everything kept in
// it (currencies, one-time flags, tutorial bits, the hero's stats, the owned and worn
// items, the nights). Each change that must survive a quit saves at once; the others
// wait for the next save. The hero reads its stats here and nothing reads them back
// out of a hero.
class Profile
{
public:
    // One-time bits of the flags word.
    enum eFlags : unsigned
    {
        FLAG_FIRST_PLAY_REPORTED = 1,
        FLAG_FLOOR1_CLEARED_REPORTED = 2,
        FLAG_LOGIN_BONUS_CLAIMED = 8,
        FLAG_LOGIN_NOTICE_SHOWN = 16,
    };
    // The hero's stats, in the record's order.
    enum eStat
    {
        STAMINA = 0,
        HEALTH = 1,
        SPEED = 2,
        DAMAGE = 3,
    };
    static constexpr float kSaveRetrySeconds = 5;

    const sSaveData& Record() const { return mRecord; }
    // Reads the file again (a save editor or a test wrote it behind the profile's back).
    void Load();
    // Writes the record with the owned items; false (logged) when the file could not be
    // written, in which case the previous save is still on disk and the write is tried
    // again every few seconds (Update) until it is, the progress staying in memory.
    bool Save();
    void Update(float dt);
    bool IsSavePending() const { return mSavePending; }

    // Whoever shows the player that a save is pending (shown true) or done (false).
    void SetSaveNotice(std::function<void(bool shown)> notice) { mSaveNotice = std::move(notice); }
    // Run by each save before it writes: the run's own part of the record (its depth).
    void SetBeforeSave(std::function<void(sSaveData&)> gather) { mBeforeSave = std::move(gather); }
    // The owned and worn items: restored into it at once, written from it by each save.
    void SetEquipment(EquipmentManager* equipment);
    void RestoreEquipment();

    // --- currencies ---
    // Sweets are not saved here; the count stays in 0..UINT32_MAX. Returns the change
    // actually made (less than asked at either end).
    long long AddSweets(long long n);
    uint32_t GetSweets() const { return mRecord.sweets; }
    // Every change saves; never below 0.
    void AddGems(int n);
    int GetGems() const { return mRecord.gems; }
    // The rewarded-sweets payout time: the wall clock's seconds (low 32 bits); saves.
    void StampAdSweetTime();

    // --- flags word (each change saves) ---
    bool IsFlagSet(unsigned bits) const { return (mRecord.flags & bits) != 0; }
    void SetFlag(unsigned bits);
    void UnsetFlag(unsigned bits);

    // --- tutorial bits (each change saves) ---
    // Each bit set is first told to the hook handed in (the game services report steps).
    void SetTutorialBit(unsigned bit);
    void SetOnTutorialStep(std::function<void(unsigned bit)> report) { mOnTutorialStep = std::move(report); }
    bool TutorialFinish(unsigned bits) const { return (mRecord.tutorialFlags & bits) != 0; }
    // Bits 1, 2, 4, 8 and 32 set, and none above them.
    bool GetTutorialCompleted() const { return (mRecord.tutorialFlags | 16u) == 63u; }

    // --- the hero's stats ---
    int GetStat(int type) const;
    // Health, speed or damage one level up (anything else is ignored); not saved here.
    // Reaching thirty in all three runs the hook handed in.
    void LevelUp(int type);
    // Sweets for the next level of health, speed or damage ("data/stats.json"; the
    // stamina stat does not count towards the price).
    void LoadPrices();
    int LevelUpPrice() const;
    void SetOnNaturalTalent(std::function<void()> report) { mOnNaturalTalent = std::move(report); }

    // --- the rest of the record ---
    void ToggleSoundBit(uint32_t bit); // saves
    void ToggleMovementMode();         // not saved here
    void SetHighscore(unsigned score); // saves
    void RaiseDeepestStage(int stage);
    // A death at `stage` (the deepest stage follows); saves.
    void RecordDeath(int stage);
    // The last room has been left: true the first time this night; saves.
    bool RecordCompletion();
    // The next night begins; saves. False past the last night.
    bool BeginHarderNight();

    // The record's fields by name (the headless state dump).
    static engine::ValueMap ToValueMap(const sSaveData& record);

private:
    bool write();

    sSaveData mRecord;
    rapidjson::Document mPrices;
    EquipmentManager* mEquipment = nullptr; // not owned
    std::function<void(bool)> mSaveNotice;
    std::function<void(sSaveData&)> mBeforeSave;
    std::function<void()> mOnNaturalTalent;
    std::function<void(unsigned)> mOnTutorialStep;
    bool mSavePending = false;
    float mSaveRetryIn = 0;
};
