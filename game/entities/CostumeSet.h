#pragma once

#include <array>
#include <string>

namespace engine
{
class Armature;
}

// The nine display names a costume puts on the bones of "playable_character" (the
// hero and the home-hub characters share the layout). An empty name shows the
// armature's own default display for that place.
class CostumeSet
{
public:
    // Places in `names`, in order.
    enum ePlace
    {
        HEAD,
        HEAD_BACK,
        CLOTHES,
        CLOTHES_BACK,
        WEAPON,
        BODY_1,
        BODY_2,
        BODY_3,
        SHADOW,
        kPlaces
    };
    // Body-part values of the setters (Player::eBodyParts, NPC::eBodyParts).
    enum ePart
    {
        PART_HEAD = 0,
        PART_CLOTHES = 2,
        PART_WEAPON = 4,
        PART_SHADOW = 8,
        PART_BODY = 10
    };

    // Clears all nine; a non-empty prefix fills head, head-back, clothes, clothes-back, weapon.
    void SetCostume(const std::string& prefix);
    // One part: head and clothes fill front and back; shadow and body take their plain
    // names (the prefix is not used for those two).
    void SetCostume(const std::string& prefix, int part);
    // The part's name up to and including its last '_', or "".
    std::string GetCostume(int part) const;
    const std::string& GetName(int place) const { return names[static_cast<size_t>(place)]; }

    // Front or back head and clothes on the "head" and "clothes" bones.
    void ApplyFacing(engine::Armature* armature, bool front) const;
    // Weapon, body and shadow on their bones.
    void ApplyFixed(engine::Armature* armature) const;

private:
    std::array<std::string, kPlaces> names;
};
