#pragma once

#include "engine/base/Types.h"

#include <string>
#include <vector>

namespace engine
{

// Parsed armature definitions (format in docs/assets.md).
enum class ArmatureEasing
{
    Linear,
    In,
    Out,
    InOut
};

struct DisplayData
{
    std::string frame;
    Vec2 offset;
    Vec2 anchor{0.5f, 0.5f};
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
};

struct BoneData
{
    std::string name;
    int parent = -1; // index into the armature's bones
    Vec2 position;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    int z = 0;
    int display = 0; // -1: nothing shown at rest
    std::vector<DisplayData> displays;
};

struct KeyFrame
{
    float time = 0;
    // Flags say which attributes the key sets; unset ones keep the rest pose.
    bool hasX = false, hasY = false, hasRotation = false, hasScaleX = false, hasScaleY = false;
    bool hasOpacity = false, hasDisplay = false, hasEasing = false;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float opacity = 255;
    int display = 0;
    ArmatureEasing easing = ArmatureEasing::Linear;
};

struct TrackData
{
    int bone = -1;
    std::vector<KeyFrame> keys; // sorted by time
};

struct AnimationData
{
    std::string name;
    float duration = 0;
    bool loop = false;
    ArmatureEasing easing = ArmatureEasing::Linear;
    std::vector<TrackData> tracks;
};

struct ArmatureData
{
    std::string name;
    std::vector<BoneData> bones; // parents before children
    std::vector<AnimationData> animations;

    int boneIndex(const std::string& boneName) const;
    int animationIndex(const std::string& animationName) const;
};

// Parses every <armature> of a file's text. Returns false and sets `error` when
// the text is not a valid armature file.
bool parseArmatureFile(const std::string& xml, std::vector<ArmatureData>& out, std::string& error);

float applyArmatureEasing(ArmatureEasing easing, float t);

} // namespace engine
