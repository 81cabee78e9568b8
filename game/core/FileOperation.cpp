/*
 * Converts the save record to and from a fixed image of 32-bit little-endian words and decides
 * which file it lives in. toBytes and fromBytes both walk the fields through forEachWord, so the
 * two directions share one layout. Load chooses a path by the version word on disk, decodes the
 * bytes, upgrades old records and then brings the values into range. Save looks at the version on
 * disk again before writing, so a newer save is left alone and the file beside it is written.
 */
#include "game/core/FileOperation.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace
{
constexpr const char* kFileName = "Tarvolin.save";

// Every field in file order; `visit` is called with a reference to each 32-bit word.
template <typename Record, typename Visit> void forEachWord(Record& r, Visit visit)
{
    // The version has to stay the first word, because versionOnDisk and Load read it from the
    // first four bytes without decoding the rest.
    visit(r.version);
    visit(r.level);
    visit(r.sweets);
    visit(r.staminaStat);
    visit(r.hpStat);
    visit(r.speedStat);
    visit(r.attackStat);
    // Arrays are visited in full, used or not, so that the offsets of the fields after them never
    // depend on the contents.
    for (auto& slot : r.equippedSlots)
        visit(slot);
    visit(r.equippedCount);
    for (auto& id : r.itemIds)
        visit(id);
    for (auto& level : r.itemLevels)
        visit(level);
    visit(r.inventoryCount);
    visit(r.deaths);
    visit(r.tutorialFlags);
    visit(r.deepestStage);
    visit(r.soundSettings);
    visit(r.movementMode);
    visit(r.highscore);
    visit(r.gems);
    visit(r.flags);
    // New fields belong at the end: an older, shorter file then still has its words at the same
    // offsets, and only the tail is absent.
    visit(r.adSweetTime);
}

void putWord(uint8_t* out, uint32_t v)
{
    // Lowest byte first, whatever the host's byte order: 0x01020304 is stored as 04 03 02 01.
    out[0] = static_cast<uint8_t>(v);
    out[1] = static_cast<uint8_t>(v >> 8);
    out[2] = static_cast<uint8_t>(v >> 16);
    out[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t getWord(const uint8_t* in)
{
    // Each byte is widened to unsigned before the shift; as a plain int, a top byte of 128 or more
    // would be shifted into the sign bit.
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
           static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24;
}

void append(std::string& text, const std::string& part)
{
    if (!text.empty()) text += "; ";
    text += part;
}

// A newer version's save is never written over (its fields past ours would be lost,
// and it would claim a version whose layout it no longer has): this version keeps its
// own progress beside it, in "Tarvolin-v4.save".
std::string besidePath()
{
    return engine::FileUtils::get().getWritablePath() + "Tarvolin-v" +
           std::to_string(sSaveData::kCurrentVersion) + ".save";
}

// The version word of the file at `path`, or 0 when it has none.
int32_t versionOnDisk(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return 0;
    uint8_t word[4];
    // A file shorter than four bytes counts as having no version, and 0 is never newer.
    const bool read = std::fread(word, 1, sizeof word, file) == sizeof word;
    std::fclose(file);
    return read ? static_cast<int32_t>(getWord(word)) : 0;
}

bool isNewer(int32_t version)
{
    return version > sSaveData::kCurrentVersion;
}

// Where this version reads and writes: the save file, or the one beside a newer one.
std::string ownPath()
{
    const std::string path = FileOperation::getFilePath();
    // Checked on every call and not remembered, so a newer save that appears after loading is
    // still respected by the next Save.
    return isNewer(versionOnDisk(path)) ? besidePath() : path;
}
} // namespace

std::string FileOperation::getFilePath()
{
    return engine::FileUtils::get().getWritablePath() + kFileName;
}

void FileOperation::InitSaveData(sSaveData& record)
{
    record = sSaveData{};
}

void FileOperation::PatchSaveFile(sSaveData& record)
{
    // Each older version lacks the fields that came after it; they start at zero.
    switch (record.version)
    {
    // The cases fall through on purpose: version 1 resets all four later fields, version 2 resets
    // flags and adSweetTime, and version 3 only adSweetTime. This also clears whatever a
    // full-length file with an old version number held in those words. A new version needs its own
    // case at the end, with the version stamp moved into it.
    case 1:
        record.highscore = 0;
        record.gems = 0;
        [[fallthrough]];
    case 2:
        record.flags = 0;
        [[fallthrough]];
    case 3:
        record.adSweetTime = 0;
        record.version = sSaveData::kCurrentVersion;
        break;
    default:
        break; // current, or unknown: used as read
    }
}

int FileOperation::Load(sSaveData& record)
{
    const std::string mainPath = getFilePath();
    // Defaults go in before anything can fail, so every early return leaves a complete record.
    InitSaveData(record);

    std::error_code ec;
    std::string path = mainPath;
    if (const int32_t version = versionOnDisk(mainPath); isNewer(version))
    {
        const std::string beside = besidePath();
        // With an error code passed in, a failed check reads as false and does not throw.
        const bool playedOn = std::filesystem::exists(beside, ec);
        const char* how = playedOn ? "playing on from this version's own save"
                                   : "playing from the fields this "
                                     "version knows, saving to";
        engine::log("save: %s is from a newer version (%d; this game writes %d) and is kept as it is; %s %s",
                    mainPath.c_str(), version, sSaveData::kCurrentVersion, how, beside.c_str());
        // Without a save of our own, the path stays on the newer file and its known fields are
        // read; the next Save then creates the file beside it.
        if (playedOn) path = beside;
    }
    if (!std::filesystem::exists(path, ec)) return 0; // first start: nothing to report

    bool ok = false;
    const std::vector<uint8_t> data = engine::FileUtils::get().getDataFromFile(path, &ok);
    if (!ok)
    {
        engine::log("save: cannot read %s; starting from the defaults", path.c_str());
        return 0;
    }

    std::string problems;
    // Decided again from the bytes just read, because the path may now be the file beside the
    // newer one, which is an ordinary save of this version. The size test comes first since
    // getWord reads four bytes.
    const bool newer = data.size() >= 4 && isNewer(static_cast<int32_t>(getWord(data.data())));
    if (data.size() < sSaveData::kFileSize)
        append(problems, std::to_string(data.size()) + " bytes, expected " +
                             std::to_string(sSaveData::kFileSize) + "; missing fields take their defaults");
    else if (data.size() > sSaveData::kFileSize && !newer) // a newer file's extra bytes are said above
        append(problems, std::to_string(data.size()) + " bytes; the bytes past " +
                             std::to_string(sSaveData::kFileSize) + " are ignored");

    const size_t fields = fromBytes(data.data(), data.size(), record);
    // Must come before PatchSaveFile and Save: the record now holds this version's layout, and
    // keeping the higher number would make the file written from it look newer than it is.
    if (newer) record.version = sSaveData::kCurrentVersion; // the fields it knows, in its own layout
    PatchSaveFile(record);
    append(problems, Sanitise(record));
    if (!problems.empty()) engine::log("save: %s: %s", path.c_str(), problems.c_str());
    // A file too short for even one whole word counts as not loaded, although the record holds
    // valid defaults.
    return fields > 0 ? 1 : 0;
}

int FileOperation::Save(const sSaveData& record)
{
    const Bytes bytes = toBytes(record);
    // The engine logs the failing step with the file name.
    return engine::FileUtils::writeFileAtomically(ownPath(), bytes.data(), bytes.size()) ? 1 : 0;
}

int FileOperation::Reset()
{
    // Goes through Save, so beside a newer save only this version's own file is reset.
    return Save(sSaveData{});
}

FileOperation::Bytes FileOperation::toBytes(const sSaveData& record)
{
    // The array must have room for four bytes per visited word. putWord checks no bounds, so
    // kFileSize has to grow with each field added to forEachWord.
    Bytes bytes{};
    size_t offset = 0;
    forEachWord(record,
                [&](const auto& word)
                {
                    putWord(bytes.data() + offset, static_cast<uint32_t>(word));
                    offset += 4;
                });
    return bytes;
}

size_t FileOperation::fromBytes(const uint8_t* data, size_t size, sSaveData& record)
{
    InitSaveData(record);
    size_t offset = 0, fields = 0;
    forEachWord(record,
                [&](auto& word)
                {
                    // Only whole words are taken: with 10 bytes, the words at offsets 0 and 4 are
                    // read, and the one at 8 would need 12 bytes and keeps its default. The offset
                    // advances either way, and null data reads nothing.
                    if (data && offset + 4 <= size)
                    {
                        // The cast keeps the bit pattern, so a slot stored as 0xFFFFFFFF comes
                        // back as -1, the empty slot.
                        word = static_cast<std::remove_reference_t<decltype(word)>>(getWord(data + offset));
                        ++fields;
                    }
                    offset += 4;
                });
    return fields;
}

std::string FileOperation::Sanitise(sSaveData& record)
{
    std::string changes;
    const int32_t maxItems = static_cast<int32_t>(sSaveData::kMaxItems);
    const int32_t maxSlots = static_cast<int32_t>(sSaveData::kSlotCount);

    // Comes first because the level loop and the slot check below use this count as their limit; a
    // larger value would run past the item arrays.
    if (record.inventoryCount < 0 || record.inventoryCount > maxItems)
    {
        const int32_t clamped = std::clamp(record.inventoryCount, 0, maxItems);
        append(changes, "inventoryCount " + std::to_string(record.inventoryCount) + " clamped to " +
                            std::to_string(clamped));
        record.inventoryCount = clamped;
    }

    // The pairs hold pointers into the record, so the loop changes the fields themselves while the
    // names serve the report.
    const std::pair<const char*, int32_t*> stats[] = {{"staminaStat", &record.staminaStat},
                                                      {"hpStat", &record.hpStat},
                                                      {"speedStat", &record.speedStat},
                                                      {"attackStat", &record.attackStat}};
    for (const auto& [name, stat] : stats)
    {
        const int32_t clamped = std::clamp(*stat, 0, sSaveData::kMaxStat);
        if (clamped == *stat) continue;
        append(changes,
               std::string(name) + " " + std::to_string(*stat) + " clamped to " + std::to_string(clamped));
        *stat = clamped;
    }
    int levels = 0;
    for (int32_t i = 0; i < record.inventoryCount; ++i)
    {
        // Only owned items are touched; entries past the inventory count keep whatever they held.
        int32_t& level = record.itemLevels[static_cast<size_t>(i)];
        const int32_t clamped = std::clamp(level, 1, sSaveData::kMaxStat);
        if (clamped != level) ++levels;
        level = clamped;
    }
    if (levels > 0)
        append(changes, std::to_string(levels) + " item level(s) clamped to 1.." +
                            std::to_string(sSaveData::kMaxStat));

    int cleared = 0, worn = 0;
    for (int32_t& slot : record.equippedSlots)
    {
        if (slot == -1) continue;
        // Valid indices end one below the count: with 5 items, slot value 4 is worn and 5 is
        // emptied. An empty slot (-1) was skipped above and counts as neither worn nor cleared.
        if (slot < 0 || slot >= record.inventoryCount)
        {
            slot = -1;
            ++cleared;
        }
        else
        {
            ++worn;
        }
    }
    if (cleared > 0)
        append(changes, std::to_string(cleared) + " equipped slot(s) outside the inventory treated as empty");

    // The count never claims more slots than are actually worn.
    const int32_t count = std::clamp(record.equippedCount, 0, std::min(maxSlots, worn));
    // With two slots worn, a stored count of 3 becomes 2 and a stored 1 stays 1. A negative count
    // becomes 0.
    if (count != record.equippedCount)
    {
        append(changes, "equippedCount " + std::to_string(record.equippedCount) + " clamped to " +
                            std::to_string(count));
        record.equippedCount = count;
    }
    return changes;
}
