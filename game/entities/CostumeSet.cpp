/*
 * Turns a costume prefix into display names and puts those on an armature's bones. The setters
 * only fill the name table, so a change shows after ApplyFacing() and ApplyFixed() are called, and
 * a turn of the character needs ApplyFacing() again. The constant tables are indexed by place, so
 * their order must match the enum.
 */
#include "game/entities/CostumeSet.h"

#include "engine/armature/Armature.h"
#include "engine/assets/SpriteFrameCache.h"

namespace
{
// The display each place shows with no costume: the name formats with an empty prefix.
constexpr const char* kDefaults[CostumeSet::kPlaces] = {
    "head", "head_back", "clothes", "clothes_back", "weapon", "body_1", "body_2", "body_3", "shadow"};
constexpr const char* kSuffixes[CostumeSet::kPlaces] = {
    "head", "head_back", "clothes", "clothes_back", "weapon", "body_1", "body_2", "body_3", "shadow"};
// Front and back share a bone, so showing one replaces the other. Bone names have a space where
// the display names have an underscore.
constexpr const char* kBones[CostumeSet::kPlaces] = {"head",   "head",   "clothes", "clothes", "weapon",
                                                     "body 1", "body 2", "body 3",  "shadow"};

void show(engine::Armature* armature, int place, const std::string& name)
{
    if (!armature) return;
    engine::Bone* bone = armature->getBone(kBones[place]);
    if (!bone) return;
    if (name.empty())
        bone->changeDisplayWithName(kDefaults[place]);
    else
        bone->changeDisplayWithName(name);
}
} // namespace

void CostumeSet::SetCostume(const std::string& prefix)
{
    for (std::string& name : names)
        name.clear();
    if (prefix.empty()) return;
    // The prefix must bring its own underscore: "red_" gives "red_head" and "red_head_back". Body
    // and shadow stay empty and so show their defaults.
    for (int place : {HEAD, HEAD_BACK, CLOTHES, CLOTHES_BACK, WEAPON})
        names[place] = prefix + kSuffixes[place];
}

// The other parts keep their names, so pieces of several costumes can be mixed. An empty prefix
// leaves the bare suffix, such as "head", which is also the default display.
void CostumeSet::SetCostume(const std::string& prefix, int part)
{
    switch (part)
    {
    case PART_HEAD:
        names[HEAD] = prefix + kSuffixes[HEAD];
        names[HEAD_BACK] = prefix + kSuffixes[HEAD_BACK];
        break;
    case PART_CLOTHES:
        names[CLOTHES] = prefix + kSuffixes[CLOTHES];
        names[CLOTHES_BACK] = prefix + kSuffixes[CLOTHES_BACK];
        break;
    case PART_WEAPON:
        names[WEAPON] = prefix + kSuffixes[WEAPON];
        break;
    case PART_SHADOW:
        names[SHADOW] = kSuffixes[SHADOW];
        break;
    case PART_BODY:
        names[BODY_1] = kSuffixes[BODY_1];
        names[BODY_2] = kSuffixes[BODY_2];
        names[BODY_3] = kSuffixes[BODY_3];
        break;
    default:
        break;
    }
}

std::string CostumeSet::GetCostume(int part) const
{
    int place = -1;
    switch (part)
    {
    case PART_HEAD:
        place = HEAD;
        break;
    case PART_CLOTHES:
        place = CLOTHES;
        break;
    case PART_WEAPON:
        place = WEAPON;
        break;
    case PART_SHADOW:
        place = SHADOW;
        break;
    case PART_BODY:
        place = BODY_1;
        break; // the body names start at place 5, not 10
    default:
        return {};
    }
    const std::string& name = names[static_cast<size_t>(place)];
    // "red_knight_clothes" gives "red_knight_", while "shadow" or an empty name gives "". Only
    // front names are looked up, because "red_head_back" would be cut to "red_head_".
    const size_t last = name.rfind('_');
    return last == std::string::npos ? std::string() : name.substr(0, last + 1);
}

void CostumeSet::ApplyFacing(engine::Armature* armature, bool front) const
{
    show(armature, front ? HEAD : HEAD_BACK, names[front ? HEAD : HEAD_BACK]);
    show(armature, front ? CLOTHES : CLOTHES_BACK, names[front ? CLOTHES : CLOTHES_BACK]);
}

void CostumeSet::ApplyFixed(engine::Armature* armature) const
{
    // These places have no back version, so they need no new call when the character turns.
    for (int place : {WEAPON, BODY_1, BODY_2, BODY_3, SHADOW})
        show(armature, place, names[place]);
}
