#pragma once

#include <optional>
#include <string>
#include <vector>

namespace assetgen
{

// The armature format of docs/assets.md, as the generator builds it. Positions are
// y-up points; rotations degrees clockwise.
enum class Easing
{
    Linear,
    In,
    Out,
    InOut
};

struct ArmDisplay
{
    std::string frame;
    double x = 0, y = 0;
    double anchorX = 0.5, anchorY = 0.5;
    double rotation = 0, scaleX = 1, scaleY = 1;
};

struct ArmBone
{
    std::string name;
    std::string parent; // empty for a root
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    int z = 0;
    int display = 0; // -1: nothing at rest
    std::vector<ArmDisplay> displays;
};

struct ArmKey
{
    double t = 0;
    std::optional<double> x, y, rotation, scaleX, scaleY, opacity;
    std::optional<int> display;
    std::optional<Easing> easing;
};

struct ArmTrack
{
    std::string bone;
    std::vector<ArmKey> keys;
};

struct ArmAnimation
{
    std::string name;
    double duration = 1;
    bool loop = true;
    Easing easing = Easing::Linear;
    std::vector<ArmTrack> tracks;

    ArmTrack& track(const std::string& bone); // finds or adds
};

struct ArmArmature
{
    std::string name;
    std::vector<ArmBone> bones;
    std::vector<ArmAnimation> animations;

    ArmBone& bone(const std::string& name); // must exist
    const ArmBone* findBone(const std::string& name) const;
    int boneIndex(const std::string& name) const;
};

// The twin of an animation that faces the other way: every key of `rootBone`'s track
// (a root at the floor point, at rest at the origin) gets its scaleX, x and rotation
// negated; a track is added when there is none.
ArmAnimation mirroredAnimation(const ArmAnimation& source, const std::string& name,
                               const std::string& rootBone);

// Serialises armatures in the documented XML format.
std::string writeArmatureXml(const std::vector<ArmArmature>& armatures);

double applyEasing(Easing easing, double t);

} // namespace assetgen
