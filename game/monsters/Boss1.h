#pragma once

#include "game/monsters/Monster.h"

#include <array>
#include <string>

// The ghost boss: chases the hero with bursts of speed, wears three layers of armour
// that it sheds as its health falls, and summons ghosts from its second stage on.
class Boss1 : public Monster
{
public:
    static Boss1* create(const std::string& costumePrefix);
    bool init(const std::string& costumePrefix);

    // 1 to 3; grows by one each time a layer of armour falls.
    int GetCurrentStage() const { return currentStage; }
    // Sheds a layer of armour in a cloud of smoke.
    void PlayDropArmor();
    void ResetSummonCount() { summonCount = 0; }
    int GetSummonCount() const { return summonCount; }
    // One ghost of `type` at the boss's feet, while fewer than `count` have come since
    // the last layer fell. The radius is not used.
    void SummonGhosts(const std::string& type, int count, float radius);

    bool IsBuffed() const { return buffed; }
    bool IsBuffable() const { return buffable; }
    void BecomeBuffable() { buffable = true; }
    void GainSpeedBuff();
    void LoseSpeedBuff();

    // Costume: the armour layers still worn show their front or back pictures.
    void SetCostume(const std::string& prefix);
    void FaceFront();
    void FaceBack();
    void RefreshCostume();
    bool GetIsMirrored() const { return isMirrored; }
    bool GetIsFacingFront() const { return isFacingFront; }

    // The walk animation of the stage: 0 to 2, or 3 to 5 when mirrored.
    void PlayWalk();
    void ResetAnimation() override;
    void ResetMoveAnimation(const engine::Vec2& direction) override;
    void update(float dt) override;

    // The armour bones, outermost first.
    static constexpr std::array<const char*, 3> kArmourBones{"BOSS1_S1_Front", "BOSS1_S2_Front",
                                                             "BOSS1_S3_Front"};
    static constexpr int kSmokeCount = 10;

protected:
    Boss1() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    bool buffable = false;
    bool buffed = false;
    int summonCount = 0;
    // Move-speed modifiers of the ghost boss's monster data: with and without the buff.
    float buffedSpeed = 1.0f;
    float normalSpeed = 1.0f;
    // S1, S2, S3 front; S1, S2, S3 back; shadow.
    std::array<std::string, 7> displayNames;
    int currentStage = 1;
};
