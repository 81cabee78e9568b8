// The generated art against the names the game uses: every picture is in an atlas,
// every armature has the animations (by index), bones and displays the game plays and
// shows, and the tilesets and the test room carry the layers and groups rooms need.
#include "engine/armature/ArmatureData.h"
#include "engine/tilemap/TMXMapInfo.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Ends in a slash because the rest of the code joins paths by plain concatenation.
// TARVOLIN_SOURCE_ASSETS must be defined by the build as a string.
const std::string kAssets = std::string(TARVOLIN_SOURCE_ASSETS) + "/";

// Paths are relative to kAssets. The order decides which atlas keeps a name that turns up twice:
// the first one listed wins and the later one is reported as a duplicate. A new atlas has to be
// added here, or the pictures in it count as missing.
const std::vector<std::string> kAtlases = {
    "player/player_1.android.plist",
    "player/player_2.android.plist",
    "player/player_3.android.plist",
    "enemies/enemies_1.android.plist",
    "enemies/enemies_2.android.plist",
    "enemies/enemies_3.android.plist",
    "misc/misc_1.android.plist",
    "misc/misc_2.android.plist",
    "UI/UI_1.android.plist",
    "UI/UI_2.android.plist",
    "UI/BG.android.plist",
    "UI/title.plist",
    "cutscene/intro.plist",
    "cutscene/cutscene1.plist",
    // The English text pictures stand for every language (checked against it below).
    "UI_texts/ui_texts.en.plist",
    "cutscene_texts/intro_texts.en.plist",
    "cutscene_texts/cutscene1_texts.en.plist",
};

// English is in the list too, so its own text pictures go through the same size checks as the
// translations.
const std::vector<std::string> kLanguages = {"en", "de", "es", "fr", "it", "pt"};
// Each pattern holds one "%s" for the language. Its English form must also stand in kAtlases,
// since the set of names to compare against is collected from there.
const std::vector<std::string> kTextAtlases = {"UI_texts/ui_texts.%s.plist",
                                               "cutscene_texts/intro_texts.%s.plist",
                                               "cutscene_texts/cutscene1_texts.%s.plist"};

// Turns "UI_texts/ui_texts.%s.plist" and "de" into "UI_texts/ui_texts.de.plist". The pattern must
// contain "%s": without it find returns npos and replace throws std::out_of_range.
std::string inLanguage(const std::string& pattern, const std::string& lang)
{
    std::string s = pattern;
    return s.replace(s.find("%s"), 2, lang);
}

// Buttons that take "UI_button_press.png" as their pressed picture: the same size, or the
// pressed state would jump.
const std::vector<std::string> kPressedShare = {
    "UI_statbutton.png",
    "UI_Backbutton.png",
    "UI_exit.png",
    "UI_Invbutton.png",
    "UI_morvanta.png",
    "UI_music_on.png",
    "UI_music_off.png",
    "UI_sfx_on.png",
    "UI_sfx_off.png",
    "UI_googleplay.png",
    "UI_googleplay_logout.png",
    "UI_facebook.png",
    "UI_credits.png",
    "UI_leaderboards.png",
    "UI_trophy.png",
};

// Interface pictures the screens name.
const std::vector<std::string> kInterfacePictures = {
    "UI_statbutton.png",
    "UI_button_press.png",
    "UI_ad_button.png",
    "UI_ad_button_press.png",
    "UI_Backbutton.png",
    "UI_exit.png",
    "UI_Invbutton.png",
    "UI_dialogbox.png",
    "UI_sweeticon.png",
    "UI_iconGem.png",
    "UI_iconGem_plus.png",
    "UI_ad_icon.png",
    "UI_iconHealth.png",
    "UI_iconAttack.png",
    "UI_iconSpeed.png",
    "UI_iconhealthattack.png",
    "UI_cap.png",
    "UI_emptybar.png",
    "UI_healthbar.png",
    "UI_staminabar.png",
    "UI_objectives.png",
    "UI_checkpoint.png",
    "UI_roadmap.png",
    "UI_player_arrow.png",
    "UI_inventory.png",
    "UI_block1.png",
    "UI_block2.png",
    "UI_block3.png",
    "UI_equipped_head.png",
    "UI_equipped.png",
    "UI_equipped_weapon.png",
    "UI_pageon.png",
    "UI_pageoff.png",
    "UI_costumecounter.png",
    "UI_shop_sweets.png",
    "UI_shop_present.png",
    "UI_music_on.png",
    "UI_music_off.png",
    "UI_sfx_on.png",
    "UI_sfx_off.png",
    "UI_controls_hold.png",
    "UI_controls_tap.png",
    "UI_googleplay.png",
    "UI_googleplay_logout.png",
    "UI_facebook.png",
    "UI_credits.png",
    "UI_leaderboards.png",
    "UI_trophy.png",
    "UI_morvanta.png",
    "UI_speech.png",
    "UI_statbox.png",
    "UI_sweetnumber.png",
    "UI_tutorial_walking.png",
    "UI_tutorial_levelup.png",
    "fennick.png",
    "morvanta.png",
    "MainMenuBG.png",
    "UI_title.png",
    // text pictures (English here; every language below)
    "UI_tap.png",
    "UI_revive.png",
    "UI_revived.png",
    "UI_score.png",
    "UI_highscore.png",
    "UI_levelup.png",
    "c_combo.png",
};

// Prefixes, each with its trailing underscore, used in two places. "dino_" asks for the pictures
// dino_head.png, dino_clothes.png and dino_weapon.png, and for the hero's bone displays dino_head,
// dino_head_back, dino_clothes, dino_clothes_back and dino_weapon, which carry no extension.
const std::vector<std::string> kSets = {
    "dino_",    "ninja_",        "alien_",     "wizard_",    "red_",     "ghost_",    "mummy_",
    "barber_",  "franken_",      "detective_", "bear_",      "boss1_",   "boss1s2_",  "boss2_",
    "giraffe_", "nightdrooler_", "cyborg_",    "dragon_",    "longcat_", "mechanic_", "pew_",
    "robot_",   "werewolf_",     "bucket_",    "rabbitman_", "snowman_", "vedar_",
};

// Builds the full list of picture names to look up, extension included. Numbered series are
// generated, so a longer series needs its loop bound raised here.
std::vector<std::string> namedPictures()
{
    std::vector<std::string> names = {
        "slash.png",
        "wisp_fireball.png",
        "lvl2_wisp_fireball.png",
        "lvl3_wisp_fireball.png",
        "skullcopter_fireball.png",
        "boss2_fireball.png",
        "portal_enemy.png",
        "tombstone.png",
        "ring.png",
        "ring_tip.png",
        "UI_touch.png",
        "red_overlay.png",
        "black_overlay.png",
        "environment_overlay.png",
        "UI_gameover_bg.png",
        "UI_gameover.png",
        "UI_tutorial_slashing.png",
        "UI_tutorial_costume.png",
        "UI_tutorial_infinity.png",
    };
    for (int i = 1; i <= 6; ++i)
        names.push_back("sweet_" + std::to_string(i) + ".png");
    // Two separate digit series are needed: plain ones such as 7.png here, and the combo counter's
    // c_7.png further down.
    for (int i = 0; i <= 9; ++i)
        names.push_back(std::to_string(i) + ".png");
    for (int i = 1; i <= 4; ++i)
        names.push_back("environment_fire_" + std::to_string(i) + ".png");
    for (int i = 0; i <= 9; ++i)
        names.push_back("c_" + std::to_string(i) + ".png");
    names.insert(names.end(), kInterfacePictures.begin(), kInterfacePictures.end());
    // 27 sets with three parts each add 81 names.
    for (const auto& set : kSets)
        for (const char* part : {"head", "clothes", "weapon"})
            names.push_back(set + part + ".png");
    return names;
}

// One picture's rectangle on its page, in pixels. The atlas field holds the plist path exactly as
// it was passed in, because the language test compares it with a path built by inLanguage.
struct Frame
{
    std::string atlas;
    int x = 0, y = 0, w = 0, h = 0;
};

// What one plist says of its page. Faults are gathered as text instead of asserted, because the
// reading happens in a constructor shared by several tests; the tests turn each entry into a
// failure under their own trace.
struct Page
{
    std::string plist, texture;
    int width = 0, height = 0;
    int format = 0;
    std::vector<std::string> problems;
};

// True only when both numbers were read, so "{2048,1024}" passes and "{2048}" does not. On failure
// the first output may already have been written.
bool parsePair(const std::string& text, int& a, int& b)
{
    return std::sscanf(text.c_str(), "{%d,%d}", &a, &b) == 2;
}

// "{{2,4},{100,50}}" gives x 2, y 4, w 100 and h 50. As with parsePair, a partial match returns
// false but may leave the leading outputs set.
bool parseRect(const std::string& text, int& x, int& y, int& w, int& h)
{
    return std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h) == 4;
}

// Value element following a <key> in a plist <dict>.
pugi::xml_node valueOf(const pugi::xml_node& dict, const std::string& key)
{
    // A plist dict is a flat run of key and value siblings, so the value is whatever element
    // follows the matching key.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (key == k.text().as_string()) return k.next_sibling();
    // An empty node is fine for the callers: pugixml answers on it with empty text, 0 and an empty
    // name, so chained lookups through a missing dict end in a default value and not in a crash.
    return {};
}

// Reads every atlas once: frames by name (across all atlases) and each page's facts.
struct Atlases
{
    // The first atlas to name a frame owns the entry here; later uses of the name only go to
    // duplicates.
    std::map<std::string, Frame> frames;
    std::vector<Page> pages;
    std::vector<std::string> duplicates;

    // Reads the given plists in order and never stops at a bad one. Every plist yields exactly one
    // page, readable or not, which lets callers match pages to their input.
    explicit Atlases(const std::vector<std::string>& plists)
    {
        for (const auto& plist : plists)
        {
            Page page;
            page.plist = plist;
            pugi::xml_document doc;
            if (!doc.load_file((kAssets + plist).c_str()))
            {
                page.problems.push_back("cannot be read");
                // The unreadable page is kept so that its problem gets reported; its size and
                // format stay 0.
                pages.push_back(page);
                continue;
            }
            pugi::xml_node root = doc.child("plist").child("dict");
            pugi::xml_node meta = valueOf(root, "metadata");
            page.format = valueOf(meta, "format").text().as_int();
            page.texture = valueOf(meta, "textureFileName").text().as_string();
            // After a failure here the page size stays incomplete, so the frames of this page are
            // likely to be reported as outside it as well. Look at this problem first.
            if (!parsePair(valueOf(meta, "size").text().as_string(), page.width, page.height))
                page.problems.push_back("no page size");
            pugi::xml_node list = valueOf(root, "frames");
            // Keys are the picture names, each followed by a dict with its details.
            for (pugi::xml_node k = list.child("key"); k; k = k.next_sibling("key"))
            {
                std::string name = k.text().as_string();
                pugi::xml_node f = k.next_sibling("dict");
                Frame frame;
                frame.atlas = plist;
                if (!parseRect(valueOf(f, "frame").text().as_string(), frame.x, frame.y, frame.w, frame.h))
                    page.problems.push_back(name + ": no frame rectangle");
                // Plist booleans are empty elements, so the answer is the element's name and not
                // its text. A frame with no "rotated" entry has an empty name here and is reported
                // too.
                if (std::string(valueOf(f, "rotated").name()) != "false")
                    page.problems.push_back(name + ": rotated");
                // Touching the edge is allowed: on a page 2048 wide, a frame at x 1948 may be 100
                // wide but not 101.
                if (frame.x < 0 || frame.y < 0 || frame.x + frame.w > page.width ||
                    frame.y + frame.h > page.height)
                    page.problems.push_back(name + ": outside the page");
                // emplace leaves an existing entry alone and reports false, which is how a
                // repeated name is noticed without losing the first frame.
                if (!frames.emplace(name, frame).second) duplicates.push_back(name);
            }
            pages.push_back(page);
        }
    }
};

const Atlases& atlases()
{
    // Built on the first call and shared by all tests after that, so the plists are parsed once
    // per run. Callers get a const reference and may keep references into it.
    static const Atlases a(kAtlases);
    return a;
}

// A file that cannot be opened comes back as an empty string with no error, so the caller has to
// judge the content. Binary mode keeps line ends as they are on disk.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// What the game needs of one armature: its animations in index order, and for some
// bones the displays it switches to by name.
struct ExpectedArmature
{
    // The file is relative to kAssets, and the name picks one armature among those the file holds.
    std::string file, name;
    std::vector<std::string> animations;
    // Runs parallel to animations: the test reads loops[i] for each animation i, so both lists
    // must have the same length.
    std::vector<bool> loops;
    // Bone name to the displays it must have. Extra displays are allowed, and an empty map skips
    // this check only: the pictures of all bones are still looked up in the atlases.
    std::map<std::string, std::vector<std::string>> displays;
};

// Pairs each prefixed name with its "_back" view: {"", "type2_"} and "pumpkin" give pumpkin,
// pumpkin_back, type2_pumpkin and type2_pumpkin_back.
std::vector<std::string> withBack(const std::vector<std::string>& prefixes, const std::string& stem)
{
    std::vector<std::string> out;
    for (const auto& p : prefixes)
    {
        out.push_back(p + stem);
        out.push_back(p + stem + "_back");
    }
    return out;
}

// The order of animations in each entry is part of the expectation, since they are compared index
// by index. Reordering an armature's animations means changing its entry here as well.
std::vector<ExpectedArmature> expectedArmatures()
{
    // Each list starts with the plain look and grows by one costume set at a time. Weapons have no
    // back view, so 27 sets lead to 56 heads and 56 clothes but 28 weapons.
    std::vector<std::string> heads = {"head", "head_back"}, clothes = {"clothes", "clothes_back"},
                             weapons = {"weapon"};
    for (const auto& set : kSets)
    {
        heads.push_back(set + "head");
        heads.push_back(set + "head_back");
        clothes.push_back(set + "clothes");
        clothes.push_back(set + "clothes_back");
        weapons.push_back(set + "weapon");
    }
    // This one bone shows several kinds of enemy: six ghost pictures, four spike tombs and the
    // present, which has no back view, make 11 displays.
    std::vector<std::string> lvl2 = withBack({"lvl2_", "type_2_lvl2_", "type_3_lvl2_"}, "ghost");
    for (const auto& f : withBack({"", "type2_"}, "spike_tomb"))
        lvl2.push_back(f);
    lvl2.push_back("enemy_present");
    // Five flags for the plain animations, then the same five for their mirrored twins: walk and
    // idle repeat, while slash_end, hit and death play once.
    const std::vector<bool> heroLoops = {true, true, false, false, false, true, true, false, false, false};
    return {
        {"shared/armatures/player.xml",
         "playable_character",
         {"walk", "idle", "slash_end", "hit", "death", "walk_mirrored", "idle_mirrored", "slash_end_mirrored",
          "hit_mirrored", "death_mirrored"},
         heroLoops,
         {{"head", heads},
          {"clothes", clothes},
          {"weapon", weapons},
          {"body 1", {"body_1"}},
          {"body 2", {"body_2"}},
          {"body 3", {"body_3"}},
          {"shadow", {"shadow"}}}},
        {"shared/armatures/ghost.xml",
         "ghost_enemy",
         {"float", "float_mirrored"},
         {true, true},
         {{"ghost", withBack({"", "type_2_", "type_3_"}, "ghost")}, {"shadow", {"shadow"}}}},
        {"shared/armatures/lvl2_ghost.xml",
         "lvl2_ghost_enemy",
         {"float", "float_mirrored"},
         {true, true},
         {{"ghost", lvl2}, {"shadow", {"shadow"}}}},
        {"shared/armatures/wisp.xml",
         "wisp",
         {"float", "float_alternate"},
         {true, true},
         {{"body", withBack({"", "lvl2_", "lvl3_"}, "wisp_body")},
          {"glow", {"wisp_glow", "lvl2_wisp_glow", "lvl3_wisp_glow"}}}},
        {"shared/armatures/pumpkin.xml",
         "pumpkin_enemy",
         {"hop", "hop_mirrored"},
         {true, true},
         {{"pumpkin", withBack({"", "type2_"}, "pumpkin")}, {"shadow", {"shadow"}}}},
        {"shared/armatures/skullcopter.xml",
         "skull_enemy",
         {"fly"},
         {true},
         {{"skull", {"skull", "skull_back"}},
          {"fan", {"skull_fan_1", "skull_fan_2"}},
          {"shadow", {"shadow"}}}},
        {"shared/armatures/Boss1.xml",
         "Boss1",
         {"walk_stage1", "walk_stage2", "walk_stage3", "walk_stage1_mirrored", "walk_stage2_mirrored",
          "walk_stage3_mirrored"},
         {true, true, true, true, true, true},
         {{"BOSS1_S1_Front", {"BOSS1_S1_Front", "BOSS1_S1_Back"}},
          {"BOSS1_S2_Front", {"BOSS1_S2_Front", "BOSS1_S2_Back"}},
          {"BOSS1_S3_Front", {"BOSS1_S3_Front", "BOSS1_S3_Back"}},
          {"shadow", {"BOSS1_Shadow"}}}},
        {"shared/armatures/Boss2.xml",
         "Boss2",
         {"stand", "windup", "fire"},
         {true, false, false},
         {{"Teeth", {"boss2_Teeth"}},
          {"Head", {"Boss2_Head"}},
          {"Lower Jaw", {"boss2_lowerjaw"}},
          {"Stand", {"boss2_stand"}}}},
        {"shared/armatures/smoke_v2.xml", "smoke_v2", {"puff", "puff_alt"}, {false, false}, {}},
        {"shared/armatures/smoke_v3.xml", "smoke_v3", {"burst", "burst_alt"}, {false, false}, {}},
        {"shared/armatures/chest.xml", "treasure_chest", {"closed", "opening"}, {true, false}, {}},
        {"shared/armatures/health_pickup.xml", "Health_pickup", {"float"}, {true}, {}},
        {"UI/title.xml", "title", {"alive"}, {true}, {}},
        {"cutscene/intro.xml", "intro_cutscene", {"story"}, {false}, {}},
        {"cutscene/cutscene1.xml", "cutscene_1", {"story"}, {false}, {}},
        {"shared/armatures/portal.xml",
         "portal",
         {"glow"},
         {true},
         {{"portal", {"portal_blue", "portal_yellow", "portal_green"}},
          {"portal_glow", {"portal_blue", "portal_yellow", "portal_green"}}}},
    };
}

TEST(ArtCatalogue, AtlasPagesAreWellFormed)
{
    for (const Page& page : atlases().pages)
    {
        SCOPED_TRACE(page.plist);
        for (const auto& problem : page.problems)
            ADD_FAILURE() << problem;
        // A page whose metadata lacks the format reads as 0 and fails here.
        EXPECT_EQ(page.format, 2);
        EXPECT_GT(page.width, 0);
        EXPECT_LE(page.width, 2048);
        EXPECT_LE(page.height, 2048);
        // The page sits beside its plist under the name the metadata gives.
        fs::path png = fs::path(kAssets + page.plist).parent_path() / page.texture;
        EXPECT_TRUE(fs::exists(png)) << png;
    }
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(atlases().duplicates.empty())
        << "frame named in two atlases: " << atlases().duplicates.front();
}

TEST(ArtCatalogue, EveryPictureTheGameNamesIsInAnAtlas)
{
    const auto& frames = atlases().frames;
    // Names are matched exactly, extension and letter case included.
    for (const auto& name : namedPictures())
        EXPECT_TRUE(frames.count(name)) << name;
}

TEST(ArtCatalogue, ArmaturesHaveTheNamedAnimationsBonesAndDisplays)
{
    const auto& frames = atlases().frames;
    // The ASSERT checks end the whole test at the first armature that fails one, leaving the later
    // ones unchecked; the EXPECT checks carry on. Fix the first reported armature before trusting
    // the rest of the list.
    for (const auto& expected : expectedArmatures())
    {
        SCOPED_TRACE(expected.file + " " + expected.name);
        std::vector<engine::ArmatureData> parsed;
        std::string error;
        ASSERT_TRUE(engine::parseArmatureFile(readText(kAssets + expected.file), parsed, error)) << error;
        // Points into parsed, which lives for this pass of the loop only.
        const engine::ArmatureData* a = nullptr;
        for (const auto& candidate : parsed)
            if (candidate.name == expected.name) a = &candidate;
        ASSERT_NE(a, nullptr);
        // Has to be an ASSERT, because the loop below indexes both lists by the same i. It also
        // makes an extra animation in the file a failure, not just a missing one.
        ASSERT_EQ(a->animations.size(), expected.animations.size());
        for (size_t i = 0; i < expected.animations.size(); ++i)
        {
            EXPECT_EQ(a->animations[i].name, expected.animations[i]) << "index " << i;
            EXPECT_EQ(a->animations[i].loop, expected.loops[i]) << expected.animations[i];
            EXPECT_GT(a->animations[i].duration, 0) << expected.animations[i];
        }
        for (const auto& [boneName, wanted] : expected.displays)
        {
            // A negative index means the bone does not exist; the ASSERT after it keeps that value
            // from being used as a subscript.
            int b = a->boneIndex(boneName);
            ASSERT_GE(b, 0) << "no bone " << boneName;
            // Collected into a set because only presence counts here, not the order of a bone's
            // displays.
            std::set<std::string> shown;
            for (const auto& d : a->bones[b].displays)
                shown.insert(d.frame);
            for (const auto& w : wanted)
                EXPECT_TRUE(shown.count(w)) << boneName << " lacks " << w;
        }
        // Whatever a bone can show must be a picture of the atlases.
        for (const auto& bone : a->bones)
            for (const auto& d : bone.displays)
                EXPECT_TRUE(frames.count(d.frame)) << bone.name << ": " << d.frame;
    }
}

TEST(ArtCatalogue, MirroredTwinsFlipTheRoot)
{
    std::vector<engine::ArmatureData> parsed;
    std::string error;
    ASSERT_TRUE(engine::parseArmatureFile(readText(kAssets + "shared/armatures/player.xml"), parsed, error))
        << error;
    ASSERT_EQ(parsed.size(), 1u);
    const engine::ArmatureData& hero = parsed[0];
    int root = hero.boneIndex("root");
    ASSERT_GE(root, 0);
    // Indices 5 to 9 are the mirrored half of the hero's ten animations, as listed in
    // expectedArmatures; a change to that order must be carried over to these bounds.
    for (size_t i = 5; i < 10; ++i)
    {
        SCOPED_TRACE(hero.animations[i].name);
        // An animation holds tracks for several bones, so the root's is found by its bone index.
        // Having none is a failure: the flip would have nowhere to be stored.
        const engine::TrackData* track = nullptr;
        for (const auto& t : hero.animations[i].tracks)
            if (t.bone == root) track = &t;
        ASSERT_NE(track, nullptr);
        for (const auto& key : track->keys)
        {
            // Each key must state the scale itself. The flag is checked apart from the value, so a
            // key that leaves scaleX out fails even if the value happens to match.
            EXPECT_TRUE(key.hasScaleX);
            EXPECT_FLOAT_EQ(key.scaleX, -1);
        }
    }
}

TEST(ArtCatalogue, TestRoomHasEveryLayerAndObjectGroup)
{
    engine::TMXMapInfo map;
    ASSERT_TRUE(map.load(kAssets + "room/test_room.tmx")) << map.getError();
    EXPECT_EQ(map.getOrientation(), "isometric");
    EXPECT_EQ(map.getWidth(), map.getHeight()) << "object positions assume square rooms";
    EXPECT_EQ(map.getTileSize().width, 256);
    EXPECT_EQ(map.getTileSize().height, 128);

    // Indexed by name so that the checks do not depend on the order of layers in the file.
    std::map<std::string, const engine::TMXLayerInfo*> layers;
    for (const auto& l : map.getLayers())
        layers[l.name] = &l;
    // Must come before the lookups below: operator[] on a missing name would insert a null
    // pointer, which the next checks would dereference.
    for (const char* name : {"floor", "time", "spike", "decor", "walls", "collision"})
        ASSERT_TRUE(layers.count(name)) << name;
    EXPECT_FALSE(layers["collision"]->visible);
    // Counts the filled cells. In a TMX layer gid 0 marks an empty cell, and the comparison adds 1
    // for any other value.
    auto count = [](const engine::TMXLayerInfo* l)
    {
        int n = 0;
        for (uint32_t gid : l->gids)
            n += gid != 0;
        return n;
    };
    EXPECT_GT(count(layers["time"]), 0);
    EXPECT_GT(count(layers["spike"]), 0);
    EXPECT_GT(count(layers["collision"]), 0);
    // Every wall the player sees blocks.
    for (size_t i = 0; i < layers["walls"]->gids.size(); ++i)
    {
        // The same index means the same cell in both layers, as TMX stores cells row by row. The
        // check runs one way only: a cell may block without showing a wall.
        if (layers["walls"]->gids[i])
        {
            EXPECT_NE(layers["collision"]->gids[i], 0u) << "cell " << i;
        }
    }

    std::map<std::string, const engine::TMXObjectGroupInfo*> groups;
    for (const auto& g : map.getObjectGroups())
        groups[g.name] = &g;
    // Uses at() on both levels, so a wrong group or index throws and fails the test, where
    // operator[] would quietly add an empty group.
    auto object = [&](const std::string& group, size_t i) -> const engine::ValueMap&
    { return groups.at(group)->objects.at(i).asValueMap(); };
    auto text = [](const engine::ValueMap& o, const std::string& key)
    {
        auto it = o.find(key);
        // The marker keeps a missing property apart from an empty one and shows up readably in the
        // failure output.
        return it == o.end() ? std::string("<missing>") : it->second.asString();
    };
    for (const char* name :
         {"Teleporter", "Level info", "Exit", "StartPoint", "Sweets", "Health", "Chest", "Enemy"})
    {
        // Guards the lookups by name in the rest of the test, just as with the layers.
        ASSERT_TRUE(groups.count(name)) << name;
        EXPECT_FALSE(groups[name]->objects.empty()) << name;
    }
    EXPECT_GE(groups["Teleporter"]->objects.size(), 2u) << "one for the hero, one for the portal";
    // From here on the first object of each group is compared with fixed values, all as text, so
    // editing the test room can mean updating these lines.
    EXPECT_EQ(text(object("Level info", 0), "Objective"), "escape");
    EXPECT_EQ(text(object("Exit", 0), "name"), "portal");
    EXPECT_EQ(text(object("StartPoint", 0), "name"), "SpawnPt");
    EXPECT_EQ(text(object("Sweets", 0), "count"), "12");
    EXPECT_EQ(text(object("Health", 0), "rate"), "100");
    EXPECT_EQ(text(object("Chest", 0), "type"), "0");
    const auto& enemy = object("Enemy", 0);
    EXPECT_EQ(text(enemy, "types"), "2");
    EXPECT_EQ(text(enemy, "type1"), "ghost1");
    EXPECT_EQ(text(enemy, "count1"), "2");
    // Only presence is required of the enemy area's position and size; the values may change
    // freely.
    for (const char* key : {"x", "y", "width", "height"})
        EXPECT_NE(text(enemy, key), "<missing>") << key;
}

TEST(ArtCatalogue, TilesetsNameTheirPictures)
{
    for (const char* palette : {"crypt", "moss", "bone", "ember"})
    {
        SCOPED_TRACE(palette);
        std::string tsx = kAssets + "room/tiles/dungeon_" + palette + ".tsx";
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(tsx.c_str()));
        pugi::xml_node ts = doc.child("tileset");
        int tiles = 0;
        for (auto tile : ts.children("tile"))
        {
            ++tiles;
            pugi::xml_node image = tile.child("image");
            // The picture's path is relative to the tileset file, not to the assets folder.
            fs::path png = fs::path(tsx).parent_path() / image.attribute("source").as_string();
            EXPECT_TRUE(fs::exists(png)) << png;
            EXPECT_EQ(image.attribute("width").as_int(), 256);
            EXPECT_GE(image.attribute("height").as_int(), 128) << "pictures rise from the 256 x 128 cell";
        }
        // The count announced in the header must match the tile elements found.
        EXPECT_EQ(tiles, ts.attribute("tilecount").as_int());
        // Without this, a tileset with no tiles and no tilecount would pass the comparison above
        // as 0 against 0.
        EXPECT_GT(tiles, 0);
    }
}

TEST(ArtCatalogue, TextPicturesExistInEveryLanguage)
{
    for (const auto& pattern : kTextAtlases)
    {
        // The names are taken from the shared atlases by the plist that owns them, and serve as
        // the reference for every language.
        std::set<std::string> english;
        for (const auto& [name, frame] : atlases().frames)
            if (frame.atlas == inLanguage(pattern, "en")) english.insert(name);
        ASSERT_FALSE(english.empty()) << pattern;
        for (const auto& lang : kLanguages)
        {
            SCOPED_TRACE(inLanguage(pattern, lang));
            // Read on its own and not through atlases(), because the languages use the same
            // picture names and would count as duplicates of the English ones.
            const Atlases local({inLanguage(pattern, lang)});
            ASSERT_EQ(local.pages.size(), 1u);
            for (const auto& problem : local.pages[0].problems)
                ADD_FAILURE() << problem;
            EXPECT_TRUE(fs::exists(fs::path(kAssets + inLanguage(pattern, lang)).parent_path() /
                                   local.pages[0].texture));
            std::set<std::string> names;
            for (const auto& [name, frame] : local.frames)
            {
                names.insert(name);
                // Words stay within what the screens leave them (captions span at most the screen),
                // and something was drawn at all.
                EXPECT_LE(frame.w, name.find("caption") != std::string::npos ? 1860 : 900) << name;
                EXPECT_GE(frame.w, 60) << name;
                EXPECT_GE(frame.h, 40) << name;
            }
            // Comparing whole sets catches both a picture missing from a language and one that
            // English does not have.
            EXPECT_EQ(names, english);
        }
    }
}

TEST(ArtCatalogue, InterfacePicturesFitHowTheScreensUseThem)
{
    const auto& frames = atlases().frames;
    // A missing picture gives (-1,-1), which no real picture can have. Whether the pictures exist
    // at all is the business of EveryPictureTheGameNamesIsInAnAtlas.
    auto size = [&](const std::string& name)
    {
        auto it = frames.find(name);
        return it == frames.end() ? std::pair<int, int>(-1, -1)
                                  : std::pair<int, int>(it->second.w, it->second.h);
    };
    const auto pressed = size("UI_button_press.png");
    for (const auto& button : kPressedShare)
        EXPECT_EQ(size(button), pressed) << button;
    EXPECT_EQ(size("UI_ad_button.png"), size("UI_ad_button_press.png"));
    // The heads-up display sizes the bars to a height of 44: drawn at it, they never stretch upright.
    for (const char* bar : {"UI_emptybar.png", "UI_healthbar.png", "UI_staminabar.png"})
    {
        EXPECT_EQ(size(bar).second, 44) << bar;
        // The empty bar is the reference for the other two, so width has to agree as well as
        // height.
        EXPECT_EQ(size(bar), size("UI_emptybar.png")) << bar;
    }
    // The combo counter steps its digits by a digit's width.
    for (int d = 1; d <= 9; ++d)
        EXPECT_EQ(size("c_" + std::to_string(d) + ".png"), size("c_0.png")) << d;
    // Cells of the inventory grid are 192 points; an icon is the highlight's size.
    for (const char* cell : {"UI_block1.png", "UI_block2.png", "UI_block3.png", "UI_equipped_head.png",
                             "UI_equipped.png", "UI_equipped_weapon.png"})
        EXPECT_EQ(size(cell), std::make_pair(192, 192)) << cell;
}

TEST(ArtCatalogue, CutScenesTellTheirStoryOnceWithCaptions)
{
    for (const auto& [file, name] : std::vector<std::pair<std::string, std::string>>{
             {"cutscene/intro.xml", "intro_cutscene"}, {"cutscene/cutscene1.xml", "cutscene_1"}})
    {
        SCOPED_TRACE(name);
        std::vector<engine::ArmatureData> parsed;
        std::string error;
        ASSERT_TRUE(engine::parseArmatureFile(readText(kAssets + file), parsed, error)) << error;
        // Each cut-scene file holds exactly one armature, which is why parsed[0] can be used
        // without a search by name.
        ASSERT_EQ(parsed.size(), 1u);
        const engine::ArmatureData& a = parsed[0];
        ASSERT_FALSE(a.animations.empty());
        // The scene leaves when its first animation ends: it must end, and take its time.
        EXPECT_FALSE(a.animations[0].loop);
        EXPECT_GE(a.animations[0].duration, 15);
        EXPECT_LE(a.animations[0].duration, 30);
        // A set, so a caption shown by several bones counts once: three different caption pictures
        // are needed, not three displays.
        std::set<std::string> captions;
        for (const auto& bone : a.bones)
            for (const auto& d : bone.displays)
                if (d.frame.find("caption") != std::string::npos) captions.insert(d.frame);
        EXPECT_GE(captions.size(), 3u);
    }
}

} // namespace
