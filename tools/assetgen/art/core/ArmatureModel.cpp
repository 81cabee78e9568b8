/*
 * Looks up bones and tracks by name, derives mirrored animations, evaluates easing curves and
 * turns armatures into XML text. Lookups are linear scans in which the first match wins, so names
 * act as keys although nothing here enforces that they are unique. The writer walks armature,
 * bone, display, then animation, track, key, and builds the whole document in one string without
 * changing the model. The sampler uses the same easing function and bone lookup.
 */
#include "core/ArmatureModel.h"

#include "core/PlistWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace assetgen
{

// The reference points into the tracks vector, so adding another track may invalidate it. Finish
// with one track before asking for the next new one.
ArmTrack& ArmAnimation::track(const std::string& bone)
{
    for (auto& t : tracks)
        if (t.bone == bone) return t;
    tracks.push_back({bone, {}});
    return tracks.back();
}

ArmBone& ArmArmature::bone(const std::string& boneName)
{
    for (auto& b : bones)
        if (b.name == boneName) return b;
    // A missing bone is an error here, while findBone returns null and boneIndex returns -1 for
    // callers that can carry on without it.
    throw std::runtime_error("armature " + name + " has no bone " + boneName);
}

const ArmBone* ArmArmature::findBone(const std::string& boneName) const
{
    for (const auto& b : bones)
        if (b.name == boneName) return &b;
    return nullptr;
}

int ArmArmature::boneIndex(const std::string& boneName) const
{
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return static_cast<int>(i);
    return -1;
}

ArmAnimation mirroredAnimation(const ArmAnimation& source, const std::string& name,
                               const std::string& rootBone)
{
    // Work on a full copy, so the other tracks, the duration and the loop flag carry over and the
    // source stays untouched.
    ArmAnimation out = source;
    out.name = name;
    ArmTrack& root = out.track(rootBone);
    if (root.keys.empty())
    {
        // A root without keys still has to flip, so it gets one key at time 0. The sampler holds a
        // lone key for the whole animation, and the loop below turns its missing scaleX into -1.
        ArmKey key;
        key.t = 0;
        root.keys.push_back(key);
    }
    // Mirroring the root about its own vertical axis: x, rotation and scaleX change sign.
    for (auto& key : root.keys)
    {
        // A key without scaleX means 1, so it must become an explicit -1. Absent x and rotation
        // can stay absent because their default is 0, which negation does not change.
        key.scaleX = -(key.scaleX ? *key.scaleX : 1.0);
        if (key.x) key.x = -*key.x;
        if (key.rotation) key.rotation = -*key.rotation;
    }
    return out;
}

// Maps progress to eased progress. Input outside 0..1 is clamped first, and each curve runs from 0
// to 1.
double applyEasing(Easing easing, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    switch (easing)
    {
    case Easing::In:
        return t * t;
    case Easing::Out:
        return 1 - (1 - t) * (1 - t);
    case Easing::InOut:
        // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Easing::Linear:
        break;
    }
    return t;
}

namespace
{

// Formats with at most three decimals and no trailing zeros: 1.5 goes "1.500" to "1.5", and 2 goes
// "2.000" to "2." to "2".
std::string num(double v)
{
    // Values that would round to zero become a plain 0, so -0.0002 is not written with a minus
    // sign.
    if (std::fabs(v) < 0.0005) v = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    // The decimal point stops this loop, so the zeros of 100 survive.
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

const char* easingName(Easing e)
{
    switch (e)
    {
    case Easing::In:
        return "in";
    case Easing::Out:
        return "out";
    case Easing::InOut:
        return "inout";
    case Easing::Linear:
        break;
    }
    return "linear";
}

std::string attr(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + xmlEscape(value) + "\"";
}

} // namespace

std::string writeArmatureXml(const std::vector<ArmArmature>& armatures)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<armatures version=\"1\">\n";
    for (const auto& a : armatures)
    {
        out += "  <armature" + attr("name", a.name) + ">\n";
        for (const auto& b : a.bones)
        {
            out += "    <bone" + attr("name", b.name) + attr("parent", b.parent) + attr("x", num(b.x)) +
                   attr("y", num(b.y)) + attr("rotation", num(b.rotation)) + attr("scaleX", num(b.scaleX)) +
                   attr("scaleY", num(b.scaleY)) + attr("z", std::to_string(b.z)) +
                   attr("display", std::to_string(b.display));
            if (b.displays.empty())
            {
                out += "/>\n";
                continue;
            }
            out += ">\n";
            for (const auto& d : b.displays)
            {
                out += "      <display" + attr("frame", d.frame) + attr("x", num(d.x)) + attr("y", num(d.y)) +
                       attr("anchorX", num(d.anchorX)) + attr("anchorY", num(d.anchorY));
                // Rotation and scale are written only when they differ from the ArmDisplay
                // defaults.
                if (d.rotation != 0) out += attr("rotation", num(d.rotation));
                if (d.scaleX != 1) out += attr("scaleX", num(d.scaleX));
                if (d.scaleY != 1) out += attr("scaleY", num(d.scaleY));
                out += "/>\n";
            }
            out += "    </bone>\n";
        }
        for (const auto& an : a.animations)
        {
            out += "    <animation" + attr("name", an.name) + attr("duration", num(an.duration)) +
                   attr("loop", an.loop ? "true" : "false") + attr("easing", easingName(an.easing)) + ">\n";
            for (const auto& tr : an.tracks)
            {
                // A track without keys animates nothing, and the sampler skips it too.
                if (tr.keys.empty()) continue;
                out += "      <track" + attr("bone", tr.bone) + ">\n";
                // Keys may be added in any order, so a copy is sorted by time. The stable sort
                // keeps keys of equal time in insertion order, which matters for sudden jumps.
                std::vector<ArmKey> keys = tr.keys;
                std::stable_sort(keys.begin(), keys.end(),
                                 [](const ArmKey& l, const ArmKey& r) { return l.t < r.t; });
                for (const auto& k : keys)
                {
                    out += "        <key" + attr("t", num(k.t));
                    // An unset value is left out instead of being written as its default.
                    if (k.x) out += attr("x", num(*k.x));
                    if (k.y) out += attr("y", num(*k.y));
                    if (k.rotation) out += attr("rotation", num(*k.rotation));
                    if (k.scaleX) out += attr("scaleX", num(*k.scaleX));
                    if (k.scaleY) out += attr("scaleY", num(*k.scaleY));
                    if (k.opacity) out += attr("opacity", num(*k.opacity));
                    if (k.display) out += attr("display", std::to_string(*k.display));
                    if (k.easing) out += attr("easing", easingName(*k.easing));
                    out += "/>\n";
                }
                out += "      </track>\n";
            }
            out += "    </animation>\n";
        }
        out += "  </armature>\n";
    }
    out += "</armatures>\n";
    return out;
}

} // namespace assetgen
