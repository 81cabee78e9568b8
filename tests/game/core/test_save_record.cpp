/*
 * Checks how the save record is turned into bytes, written to disk and read back. Most tests build
 * a known record, put its bytes or a damaged form of them in a throw-away directory, call Load,
 * and compare the result with what was written, with the defaults or with the allowed ranges. The
 * later tests turn to Save: it has to clear up after interrupted writes, leave the old file whole
 * when it fails, and stay away from a file of a newer version. The file tests share one
 * process-wide writable path, which the fixture sets before each of them.
 */
#include "game/core/FileOperation.h"
#include "game/support/LogCapture.h"
#include "game/support/TempDir.h"

#include "engine/assets/FileUtils.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
// Every field different, so a field written to the wrong place shows.
sSaveData distinctRecord()
{
    sSaveData r;
    r.version = 4;
    r.level = 11;
    // Four different bytes with the top bit set, so a wrong byte order or a signed read would
    // show.
    r.sweets = 0xA1B2C3D4u;
    r.staminaStat = 13;
    r.hpStat = 14;
    r.speedStat = 15;
    r.attackStat = 16;
    // Slots, counts and stats have to be values that Load accepts. Slots 2 and 5 lie below the
    // inventoryCount of 6 and two slots are filled, matching equippedCount, so a round trip
    // changes nothing.
    r.equippedSlots = {2, -1, 5};
    r.equippedCount = 2;
    // The two ranges, 1000 to 1127 and 2000 to 2127, do not overlap, so arrays that were swapped
    // or interleaved cannot compare equal.
    for (int i = 0; i < 128; ++i)
    {
        r.itemIds[i] = 1000 + i;
        r.itemLevels[i] = 2000 + i;
    }
    r.inventoryCount = 6;
    r.deaths = 21;
    r.tutorialFlags = 0x22;
    r.deepestStage = 23;
    r.soundSettings = 2;
    r.movementMode = 1;
    r.highscore = 26;
    r.gems = -27;
    r.flags = 0x1C;
    r.adSweetTime = 1700000000;
    return r;
}

// A fixture that cannot be opened gives an empty string, not an error. Binary mode keeps each byte
// as it is on disk.
std::string readFixture(const std::string& name)
{
    std::ifstream in(std::string(TARVOLIN_TEST_FIXTURES) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Puts a word together lowest byte first, whatever the byte order of the machine. The caller must
// leave four bytes from offset on, as nothing is checked here. The top byte is made unsigned
// before its shift, because 0x80 or more shifted by 24 does not fit a signed int.
uint32_t wordAt(const FileOperation::Bytes& b, size_t offset)
{
    return b[offset] | b[offset + 1] << 8 | b[offset + 2] << 16 | static_cast<uint32_t>(b[offset + 3]) << 24;
}

// Passes the size along, so the many zero bytes of a record do not end the string early.
std::string asString(const FileOperation::Bytes& b)
{
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// Gives each test its own directory as the writable path, so no save of one test is seen by the
// next. Tests that call Load or Save need this fixture; those that only convert bytes in memory do
// not.
class SaveFileTest : public ::testing::Test
{
protected:
    void SetUp() override { engine::FileUtils::get().setWritablePath(dir.path()); }
    std::string savePath() const { return dir.file("Tarvolin.save"); }
    void writeSave(const std::string& bytes) const { dir.write("Tarvolin.save", bytes); }

    TempDir dir;
};
} // namespace

TEST(SaveRecord, SerialisesToTheExactBytesAtTheExactOffsets)
{
    const sSaveData r = distinctRecord();
    const FileOperation::Bytes b = FileOperation::toBytes(r);
    ASSERT_EQ(b.size(), 1108u);

    // The arrays are pinned by their first and last entries: itemIds run from 44 to 44 + 4 x 127 =
    // 552, and itemLevels start right after at 556 and end at 1064. Negative values appear in
    // two's complement, so gems of -27 read as 0xFFFFFFE5.
    const std::pair<size_t, uint32_t> expected[] = {
        {0, 4},
        {4, 11},
        {8, 0xA1B2C3D4u},
        {12, 13},
        {16, 14},
        {20, 15},
        {24, 16},
        {28, 2},
        {32, 0xFFFFFFFFu},
        {36, 5},
        {40, 2},
        {44, 1000},
        {48, 1001},
        {552, 1127},
        {556, 2000},
        {1064, 2127},
        {1068, 6},
        {1072, 21},
        {1076, 0x22},
        {1080, 23},
        {1084, 2},
        {1088, 1},
        {1092, 26},
        {1096, 0xFFFFFFE5u},
        {1100, 0x1C},
        {1104, 1700000000},
    };
    for (const auto& [offset, value] : expected)
        EXPECT_EQ(wordAt(b, offset), value) << "offset " << offset;
    // Little-endian, byte by byte.
    EXPECT_EQ(b[8], 0xD4);
    EXPECT_EQ(b[9], 0xC3);
    EXPECT_EQ(b[10], 0xB2);
    EXPECT_EQ(b[11], 0xA1);

    sSaveData back;
    // 1108 bytes at 4 bytes a field make 277 fields.
    EXPECT_EQ(FileOperation::fromBytes(b.data(), b.size(), back), 277u);
    EXPECT_EQ(back, r);
}

TEST_F(SaveFileTest, FirstStartHoldsTheDefaultsAndWritesNothing)
{
    // Starts out filled with other values, so the checks below prove that Load puts the defaults
    // in and does not just leave the record alone.
    sSaveData r = distinctRecord();
    LogCapture log;
    EXPECT_EQ(FileOperation::Load(r), 0);
    EXPECT_EQ(r.version, 4);
    EXPECT_EQ(r.level, 1);
    EXPECT_EQ(r.gems, 2);
    EXPECT_EQ(r.soundSettings, 3u);
    EXPECT_EQ(r.flags, 0u);
    EXPECT_EQ(r.sweets, 0u);
    EXPECT_EQ(r.inventoryCount, 0);
    for (int32_t slot : r.equippedSlots)
        EXPECT_EQ(slot, -1);
    for (size_t i = 0; i < 128; ++i)
    {
        EXPECT_EQ(r.itemIds[i], -1);
        EXPECT_EQ(r.itemLevels[i], -1);
    }
    EXPECT_FALSE(std::filesystem::exists(savePath()));
    // A missing save is the normal first start and is not logged, unlike the empty file tested
    // further down.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SaveFileTest, SaveThenLoadRoundTripsAndResetWritesDefaults)
{
    const sSaveData r = distinctRecord();
    ASSERT_EQ(FileOperation::Save(r), 1);
    EXPECT_EQ(dir.read("Tarvolin.save"), asString(FileOperation::toBytes(r)));
    EXPECT_EQ(FileOperation::getFilePath(), dir.path() + "Tarvolin.save");

    sSaveData loaded;
    EXPECT_NE(FileOperation::Load(loaded), 0);
    EXPECT_EQ(loaded, r); // stale entries past inventoryCount come back untouched too

    // Reset writes a real file, so the Load after it reports success, where a first start with the
    // same defaults returns 0.
    EXPECT_EQ(FileOperation::Reset(), 1);
    EXPECT_NE(FileOperation::Load(loaded), 0);
    EXPECT_EQ(loaded, sSaveData{});
}

TEST_F(SaveFileTest, OlderVersionsAreUpgradedOnLoad)
{
    struct Row
    {
        int32_t version;
        bool highscoreAndGemsCleared, flagsCleared, stampCleared;
        int32_t versionAfter;
    };
    // The upgrades add up: version 1 goes through every step and loses highscore, gems, flags and
    // stamp, version 2 loses flags and stamp, version 3 the stamp alone. Versions 0 and -1 are
    // below the first known one and keep both their number and their fields. Version 99 is played
    // as version 4 with nothing cleared.
    const Row rows[] = {
        {1, true, true, true, 4},      {2, false, true, true, 4},
        {3, false, false, true, 4},    {4, false, false, false, 4},
        {0, false, false, false, 0},   {99, false, false, false, 4}, // kept beside
        {-1, false, false, false, -1},
    };
    for (const Row& row : rows)
    {
        sSaveData written = distinctRecord();
        written.version = row.version;
        // 40 differs from the 0 that an upgrade sets and from the default of 2, so the three
        // outcomes can be told apart.
        written.gems = 40;
        writeSave(asString(FileOperation::toBytes(written)));

        sSaveData r;
        EXPECT_NE(FileOperation::Load(r), 0);
        SCOPED_TRACE("version " + std::to_string(row.version));
        EXPECT_EQ(r.version, row.versionAfter);
        EXPECT_EQ(r.highscore, row.highscoreAndGemsCleared ? 0u : written.highscore);
        EXPECT_EQ(r.gems, row.highscoreAndGemsCleared ? 0 : 40);
        EXPECT_EQ(r.flags, row.flagsCleared ? 0u : written.flags);
        EXPECT_EQ(r.adSweetTime, row.stampCleared ? 0 : written.adSweetTime);
        EXPECT_EQ(r.sweets, written.sweets); // everything else as read
        EXPECT_EQ(r.deepestStage, written.deepestStage);

        // The upgraded record reaches the file with the next save.
        ASSERT_EQ(FileOperation::Save(r), 1);
        EXPECT_EQ(wordAt(FileOperation::toBytes(r), 0), static_cast<uint32_t>(row.versionAfter));
    }
}

TEST_F(SaveFileTest, ShortFilesKeepDefaultsForMissingFields)
{
    const FileOperation::Bytes full = FileOperation::toBytes(distinctRecord());
    const sSaveData source = distinctRecord();

    {
        LogCapture log;
        writeSave("");
        sSaveData r = distinctRecord();
        EXPECT_EQ(FileOperation::Load(r), 0); // nothing usable in it
        EXPECT_EQ(r, sSaveData{});
        // An empty file returns 0 just as a missing one does, but it is reported, with its path.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(savePath()), std::string::npos) << log.lines[0];
    }
    {
        // Three whole fields and a torn fourth.
        writeSave(asString(full).substr(0, 14));
        LogCapture log;
        sSaveData r;
        EXPECT_NE(FileOperation::Load(r), 0);
        EXPECT_EQ(r.version, 4);
        EXPECT_EQ(r.level, source.level);
        EXPECT_EQ(r.sweets, source.sweets);
        // Only bytes 12 and 13 of this field are in the file. Filling up the rest with zeros would
        // give 13, so the 0 shows that a torn field is dropped as a whole.
        EXPECT_EQ(r.staminaStat, 0);
        EXPECT_EQ(r.gems, 2);
        EXPECT_EQ(r.soundSettings, 3u);
        EXPECT_EQ(log.lines.size(), 1u);
    }
    {
        // Everything up to flags: the stamp takes its default.
        writeSave(asString(full).substr(0, 1104));
        // 1104 is where adSweetTime starts, so the cut falls between two fields.
        sSaveData r;
        LogCapture log;
        EXPECT_NE(FileOperation::Load(r), 0);
        sSaveData expected = source;
        expected.adSweetTime = 0;
        EXPECT_EQ(r, expected);
    }
}

TEST_F(SaveFileTest, BytesPastTheRecordAreIgnored)
{
    const sSaveData source = distinctRecord();
    writeSave(asString(FileOperation::toBytes(source)) + std::string(500, '\x7f'));
    LogCapture log;
    sSaveData r;
    EXPECT_NE(FileOperation::Load(r), 0);
    EXPECT_EQ(r, source);
    ASSERT_EQ(log.lines.size(), 1u);
    // The size named is that of the whole file: 1108 + 500.
    EXPECT_NE(log.lines[0].find("1608 bytes"), std::string::npos) << log.lines[0];
}

TEST_F(SaveFileTest, HostileCountsAndSlotsAreBroughtIntoRange)
{
    struct Case
    {
        int32_t inventoryCount;
        std::array<int32_t, 3> slots;
        int32_t equippedCount;
        int32_t expectedInventory;
        std::array<int32_t, 3> expectedSlots;
        int32_t expectedEquipped;
    };
    // The inventory count comes first, since slots are judged against it. In the first row 100000
    // becomes 128, slot 128 is one past the last index and is emptied, and equippedCount drops
    // from 3 to the 2 slots still filled. In the second no items are left, so slots 0 and 1 go
    // too. A negative equippedCount becomes 0 even with two slots filled, as the fourth row shows:
    // it is limited, not counted anew.
    const Case cases[] = {
        {100000, {0, 127, 128}, 3, 128, {0, 127, -1}, 2},
        {-5, {0, 1, -1}, 2, 0, {-1, -1, -1}, 0},
        {2, {-7, 1, 2}, 99, 2, {-1, 1, -1}, 1},
        {2, {1, 0, -1}, -4, 2, {1, 0, -1}, 0},
        {10, {9, 3, 4}, 3, 10, {9, 3, 4}, 3}, // a sound record: untouched
    };
    for (const Case& c : cases)
    {
        sSaveData w = distinctRecord();
        w.inventoryCount = c.inventoryCount;
        w.equippedSlots = c.slots;
        w.equippedCount = c.equippedCount;
        writeSave(asString(FileOperation::toBytes(w)));
        LogCapture log;
        sSaveData r;
        FileOperation::Load(r);
        SCOPED_TRACE("inventoryCount " + std::to_string(c.inventoryCount));
        EXPECT_EQ(r.inventoryCount, c.expectedInventory);
        EXPECT_EQ(r.equippedSlots, c.expectedSlots);
        EXPECT_EQ(r.equippedCount, c.expectedEquipped);
        // However many values a load corrects, it writes no more than one line; the sound record
        // may write none.
        EXPECT_LE(log.lines.size(), 1u);
    }
}

TEST_F(SaveFileTest, HugeAndNegativeStatsAreClampedWithOneLine)
{
    // Stats of INT_MAX, INT_MIN, 2e9 and -5, and an owned item at level INT_MAX: the
    // hero's sums of them overflowed.
    dir.write("Tarvolin.save", readFixture("broken/saves/huge_stats.save"));
    LogCapture log;
    sSaveData r;
    ASSERT_EQ(FileOperation::Load(r), 1);
    // Stats are held at both ends: too large a value becomes kMaxStat and a negative one 0. Owned
    // items share the upper end.
    EXPECT_EQ(r.staminaStat, sSaveData::kMaxStat);
    EXPECT_EQ(r.hpStat, 0);
    EXPECT_EQ(r.speedStat, sSaveData::kMaxStat);
    EXPECT_EQ(r.attackStat, 0);
    EXPECT_EQ(r.itemLevels[0], sSaveData::kMaxStat);
    EXPECT_EQ(r.itemLevels[1], -1); // not owned: left alone
    ASSERT_EQ(log.lines.size(), 1u);
    for (const char* name : {"staminaStat", "hpStat", "speedStat", "attackStat", "item level"})
        EXPECT_NE(log.lines[0].find(name), std::string::npos) << log.lines[0];
}

TEST_F(SaveFileTest, TemporariesOfKilledWritesAreRemovedAtTheNextSave)
{
    // What a write killed before its rename leaves behind, under mkstemp names.
    const std::string half = readFixture("broken/saves/half_written.tmp");
    for (const char* name : {"Tarvolin.save.tmp.a1B2c3", "Tarvolin.save.tmp.ZZZZZZ",
                             "Tarvolin.save.tmp.long-name", "Other.save.tmp.a1B2c3", "Tarvolin.save"})
        dir.write(name, half);
    LogCapture log;
    ASSERT_EQ(FileOperation::Save(distinctRecord()), 1);
    std::set<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"Tarvolin.save", "Tarvolin.save.tmp.long-name",
                                           "Other.save.tmp.a1B2c3"}));
    EXPECT_EQ(log.countContaining("interrupted write"), 2u);
    sSaveData r;
    ASSERT_EQ(FileOperation::Load(r), 1);
    EXPECT_EQ(r, distinctRecord());
}

TEST_F(SaveFileTest, RandomFilesNeverYieldAnOutOfRangeRecord)
{
    // The fixed seed gives the same 300 files on each run, so a failure can be repeated.
    std::mt19937 rng(12345);
    LogCapture log; // the log lines themselves are checked elsewhere
    for (int round = 0; round < 300; ++round)
    {
        // Lengths from 0 to 2399 fall on both sides of the 1108 bytes of a record, so short and
        // overlong files both occur.
        std::string bytes(rng() % 2400, '\0');
        for (char& ch : bytes)
            ch = static_cast<char>(rng());
        // Rounds 0, 3, 6 and 9 get versions 1, 4, 3 and 2, so each known version has its turn. The
        // braces build the string from single characters, which keeps the three zero bytes.
        if (round % 3 == 0 && bytes.size() >= 4) // an old version, so the upgrades run too
            bytes.replace(0, 4, std::string{static_cast<char>(1 + round % 4), 0, 0, 0});
        writeSave(bytes);
        sSaveData r;
        // The result is not checked, because a file may be too short to use; the ranges below have
        // to hold in either case.
        FileOperation::Load(r);
        ASSERT_GE(r.inventoryCount, 0);
        ASSERT_LE(r.inventoryCount, 128);
        ASSERT_GE(r.equippedCount, 0);
        ASSERT_LE(r.equippedCount, 3);
        for (int32_t slot : r.equippedSlots)
            ASSERT_TRUE(slot == -1 || (slot >= 0 && slot < r.inventoryCount));
        for (int32_t stat : {r.staminaStat, r.hpStat, r.speedStat, r.attackStat})
            ASSERT_TRUE(stat >= 0 && stat <= sSaveData::kMaxStat) << stat;
        // Only owned entries are checked, since Load leaves the ones past inventoryCount as they
        // were read.
        for (int32_t i = 0; i < r.inventoryCount; ++i)
            ASSERT_TRUE(r.itemLevels[i] >= 1 && r.itemLevels[i] <= sSaveData::kMaxStat);
    }
}

TEST_F(SaveFileTest, FailedSaveReportsFailureAndKeepsTheOldFile)
{
    const sSaveData old = distinctRecord();
    ASSERT_EQ(FileOperation::Save(old), 1);
    const std::string before = dir.read("Tarvolin.save");
    sSaveData changed = old;
    // One changed field is enough to make the bytes differ if a failed save still reached the
    // file.
    changed.sweets = 5;

    {
        // A write that dies half-way: the file-size limit stops it after 512 bytes
        // (this works even for root, who ignores directory permissions).
        LogCapture log;
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Going over the limit raises SIGXFSZ, which by default ends the process. Once it is
        // ignored, the write fails with an error that Save can report, so this has to come before
        // the limit is set.
        auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit is lowered; the hard one stays, so the old value can be put back
        // without special rights. 512 is less than the 1108 bytes of a record, so the write cannot
        // finish.
        small.rlim_cur = 512;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const int result = FileOperation::Save(changed);
        // Put back before anything is checked, since the limit applies to each file the process
        // writes. The signal handler follows last, while the limit can no longer be hit.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);

        EXPECT_EQ(result, 0);
        EXPECT_EQ(dir.read("Tarvolin.save"), before);
        EXPECT_GE(log.countContaining(savePath()), 1u);
        // No temporary left behind.
        size_t files = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
            ++files;
        EXPECT_EQ(files, 1u);
    }
    if (geteuid() != 0)
    {
        // An unwritable directory (root would write regardless).
        LogCapture log;
        // Without write permission no new file can be created in the directory. Execute permission
        // stays, as the files inside could not be reached without it.
        std::filesystem::permissions(dir.path(),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_EQ(FileOperation::Save(changed), 0);
        // Needed before the next block, which creates a file of its own here.
        std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
        EXPECT_EQ(dir.read("Tarvolin.save"), before);
    }
    {
        // A writable "directory" that is a file.
        const std::string notADir = dir.write("plain-file", "x");
        LogCapture log;
        engine::FileUtils::get().setWritablePath(notADir);
        EXPECT_EQ(FileOperation::Save(changed), 0);
        EXPECT_GE(log.lines.size(), 1u);
        engine::FileUtils::get().setWritablePath(dir.path());
        EXPECT_EQ(dir.read("Tarvolin.save"), before);
    }
}

// A save written by a newer version (version 5, 92 bytes more than this version knows)
// is never written over: the game plays from the fields it knows, says so, and saves
// beside it; the next start plays on from there and the newer file stays byte for byte.
TEST_F(SaveFileTest, ASaveFromANewerVersionIsKeptByteForByte)
{
    const std::string newer = readFixture("broken/saves/newer_version.save");
    ASSERT_EQ(newer.size(), 1200u);
    writeSave(newer);
    LogCapture log;
    sSaveData r;
    ASSERT_EQ(FileOperation::Load(r), 1);
    EXPECT_EQ(r.sweets, 1234u);
    EXPECT_EQ(r.deepestStage, 23u);
    EXPECT_EQ(r.highscore, 660u);
    // The record in memory counts as version 4 from here on, so what Save writes beside the newer
    // file is a plain version 4 record.
    EXPECT_EQ(r.version, sSaveData::kCurrentVersion);
    ASSERT_EQ(log.countContaining("newer version (5"), 1u);
    EXPECT_EQ(log.countContaining("Tarvolin-v4.save"), 1u);

    r.sweets += 10;
    ASSERT_EQ(FileOperation::Save(r), 1);
    EXPECT_EQ(dir.read("Tarvolin.save"), newer);
    EXPECT_EQ(dir.read("Tarvolin-v4.save"), asString(FileOperation::toBytes(r)));

    sSaveData again;
    // Both files exist now, and Load has to prefer the one beside, or the ten sweets added above
    // would be lost.
    ASSERT_EQ(FileOperation::Load(again), 1);
    EXPECT_EQ(again, r) << "the progress made since goes on";
    // Reset follows the same rule as Save and leaves the newer file alone.
    ASSERT_EQ(FileOperation::Reset(), 1);
    EXPECT_EQ(dir.read("Tarvolin.save"), newer);
}
