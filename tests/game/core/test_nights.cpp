// The nights in the save record's flags word, and how much tougher each makes the
// monsters.
#include "game/core/Nights.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

namespace
{
// A RapidJSON document can be moved but not copied, so it is handed out by value. Parse errors are
// not checked, so the literals passed in have to be valid JSON.
rapidjson::Document parse(const char* json)
{
    rapidjson::Document doc;
    doc.Parse(json);
    return doc;
}
} // namespace

// A save from before the ending (every one-time bit it could hold) is the first night,
// never completed, and nothing else of it is touched on the way through a night.
TEST(Nights, AnOlderSaveIsTheFirstNightNeverCompleted)
{
    sSaveData save;
    save.flags = 1 | 2 | 8 | 16;
    save.deepestStage = 30;
    EXPECT_FALSE(Nights::IsCompleted(save));
    EXPECT_FALSE(Nights::OffersHarderNight(save));
    EXPECT_EQ(Nights::Current(save), 0);
    EXPECT_EQ(Nights::Finished(save), 0);
    EXPECT_FALSE(Nights::BeginHarderNight(save)) << "nothing to begin before an end";
    EXPECT_EQ(save.deepestStage, 30u);

    // Copied after the refused BeginHarderNight, so the comparison shows that RecordCompletion
    // changes the two bits and no other field.
    sSaveData expected = save;
    EXPECT_TRUE(Nights::RecordCompletion(save));
    expected.flags |= Nights::kCompletedBit | Nights::kNightDoneBit;
    EXPECT_EQ(save, expected);
}

TEST(Nights, EachNightEndsOnceAndTheNextStartsFromStageOne)
{
    sSaveData save;
    save.deepestStage = 48;
    EXPECT_TRUE(Nights::RecordCompletion(save));
    EXPECT_FALSE(Nights::RecordCompletion(save)) << "the last room left again is no new end";
    EXPECT_TRUE(Nights::IsCompleted(save));
    EXPECT_TRUE(Nights::OffersHarderNight(save));
    EXPECT_EQ(Nights::Finished(save), 1);

    // Beginning the next night raises the counter from 0 to 1, clears the deepest stage from 48 to
    // 0 and withdraws the offer until this night has ended too.
    ASSERT_TRUE(Nights::BeginHarderNight(save));
    EXPECT_EQ(Nights::Current(save), 1);
    EXPECT_EQ(save.deepestStage, 0u) << "its own deepest stage, so its own checkpoints";
    EXPECT_TRUE(Nights::IsCompleted(save)) << "the game stays completed";
    EXPECT_FALSE(Nights::OffersHarderNight(save));
    EXPECT_FALSE(Nights::BeginHarderNight(save)) << "the new night must be finished first";
    EXPECT_EQ(Nights::Finished(save), 1);
    EXPECT_TRUE(Nights::RecordCompletion(save)) << "the second night's first end";
    EXPECT_EQ(Nights::Finished(save), 2);
}

TEST(Nights, TheCounterStopsAtTheLastNightAndKeepsTheOtherBits)
{
    sSaveData save;
    // Bits at the low end and the very top of the word, to show a counter that spills into its
    // neighbours.
    save.flags = 1 | 16 | 0x80000000u;
    for (int night = 0; night < Nights::kLastNight; ++night)
    {
        // Needed in every round, since BeginHarderNight refuses a night that has not ended.
        Nights::RecordCompletion(save);
        ASSERT_TRUE(Nights::BeginHarderNight(save)) << night;
    }
    EXPECT_EQ(Nights::Current(save), Nights::kLastNight);
    Nights::RecordCompletion(save);
    EXPECT_FALSE(Nights::OffersHarderNight(save));
    EXPECT_FALSE(Nights::BeginHarderNight(save));
    EXPECT_EQ(Nights::Current(save), Nights::kLastNight);
    EXPECT_EQ(save.flags & (1 | 16 | 0x80000000u), 1 | 16 | 0x80000000u);
}

TEST(Nights, ToughnessGrowsWithTheNightsFinishedBefore)
{
    const rapidjson::Document data = parse(R"({"healthPerNight": 0.5, "damagePerNight": 0.25})");
    const struct
    {
        // Each factor is 1 plus the night times its share: night 2 gives 1 + 2 * 0.5 = 2 for
        // health and 1 + 2 * 0.25 = 1.5 for damage. A negative night counts as 0, and 99 is held
        // to 15, as 1 + 15 * 0.5 = 8.5.
        int night;
        float health, damage;
    } cases[] = {{0, 1, 1}, {1, 1.5f, 1.25f}, {2, 2, 1.5f}, {-3, 1, 1}, {99, 8.5f, 4.75f}};
    for (const auto& c : cases)
        EXPECT_EQ(Nights::ToughnessOf(data, c.night), (Nights::Toughness{c.health, c.damage})) << c.night;

    // Missing, mistyped or negative shares make no night tougher; absurd ones are capped.
    for (const char* json : {"{}", R"({"healthPerNight": "lots", "damagePerNight": -2})", "[1]"})
        EXPECT_EQ(Nights::ToughnessOf(parse(json), 3), Nights::Toughness{}) << json;
    // The cap is on the share, not on the factor: 5 is 1 + 1 * 4, while the table above allows 8.5
    // at a late night.
    EXPECT_EQ(Nights::ToughnessOf(parse(R"({"healthPerNight": 1e30})"), 1).health, 5.0f);
}

TEST(Nights, AScaledStatisticRoundsUpAndNeverDrops)
{
    const struct
    {
        // 3 * 1.5 = 4.5 rounds up to 5. A result below the original is dropped, so 10 at 0.5 stays
        // 10 and -4 at 2 stays -4 instead of falling to -8.
        int value;
        float factor;
        int scaled;
    } cases[] = {{8, 1, 8},      {8, 1.5f, 12}, {1, 1.5f, 2}, {3, 1.5f, 5},
                 {10, 0.5f, 10}, {0, 2, 0},     {-4, 2, -4}};
    for (const auto& c : cases)
        EXPECT_EQ(Nights::Scaled(c.value, c.factor), c.scaled) << c.value << " " << c.factor;
}
