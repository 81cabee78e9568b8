/*
 * Parses armature XML into bones and animations linked by index, and supplies the easing curves
 * for blending between keys. Each armature's bones are read before its animations, because tracks
 * turn bone names into indices as they are read. The first error stops the parse with a message,
 * so data that gets through has known parents, known track bones, known easings and keys in time
 * order.
 */
#include "engine/armature/ArmatureData.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

namespace engine
{

// Returns the first match, so with duplicate names the later bone cannot be reached by name.
// During parsing it sees only the bones read so far.
int ArmatureData::boneIndex(const std::string& boneName) const
{
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return static_cast<int>(i);
    return -1;
}

int ArmatureData::animationIndex(const std::string& animationName) const
{
    for (size_t i = 0; i < animations.size(); ++i)
        if (animations[i].name == animationName) return static_cast<int>(i);
    return -1;
}

// Maps progress between two keys to eased progress; 0 stays 0 and 1 stays 1. At t = 0.25, In gives
// 0.0625, Out 0.4375 and InOut 0.125. The two halves of InOut meet at t = 0.5, where both formulas
// give 0.5.
float applyArmatureEasing(ArmatureEasing easing, float t)
{
    t = std::clamp(t, 0.f, 1.f);
    switch (easing)
    {
    case ArmatureEasing::In:
        return t * t;
    case ArmatureEasing::Out:
        return 1 - (1 - t) * (1 - t);
    case ArmatureEasing::InOut:
        return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case ArmatureEasing::Linear:
        break;
    }
    return t;
}

namespace
{

// A null or empty text means linear, so the attribute may be left out. On an unknown word `out`
// keeps its value and the caller reports the error.
bool parseEasing(const char* text, ArmatureEasing& out)
{
    std::string s = text ? text : "";
    if (s.empty() || s == "linear")
        out = ArmatureEasing::Linear;
    else if (s == "in")
        out = ArmatureEasing::In;
    else if (s == "out")
        out = ArmatureEasing::Out;
    else if (s == "inout")
        out = ArmatureEasing::InOut;
    else
        return false;
    return true;
}

} // namespace

// Armatures are appended to `out` as they are finished, so after a failure it can still hold the
// ones before the bad one; callers should use it only when the result is true.
bool parseArmatureFile(const std::string& xml, std::vector<ArmatureData>& out, std::string& error)
{
    pugi::xml_document doc;
    auto parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed)
    {
        error = std::string("malformed XML (") + parsed.description() + ")";
        return false;
    }
    pugi::xml_node root = doc.child("armatures");
    if (!root)
    {
        error = "no <armatures> element";
        return false;
    }
    for (auto a : root.children("armature"))
    {
        ArmatureData data;
        data.name = a.attribute("name").as_string();
        if (data.name.empty())
        {
            error = "an armature has no name";
            return false;
        }
        for (auto b : a.children("bone"))
        {
            BoneData bone;
            bone.name = b.attribute("name").as_string();
            std::string parent = b.attribute("parent").as_string();
            if (!parent.empty())
            {
                // The bone itself is not in the list yet, so it can name neither itself nor a
                // later bone. A parent's index is therefore always lower than its child's, which
                // rules out cycles and lets one forward pass combine transforms.
                bone.parent = data.boneIndex(parent);
                if (bone.parent < 0)
                {
                    error = "armature \"" + data.name + "\": bone \"" + bone.name +
                            "\" names unknown parent \"" + parent + "\" (parents must come first)";
                    return false;
                }
            }
            bone.position = Vec2(b.attribute("x").as_float(), b.attribute("y").as_float());
            bone.rotation = b.attribute("rotation").as_float();
            bone.scaleX = b.attribute("scaleX").as_float(1);
            bone.scaleY = b.attribute("scaleY").as_float(1);
            // Without a z the bone takes its position in the file: the third bone gets 2.
            bone.z = b.attribute("z").as_int(static_cast<int>(data.bones.size()));
            // The index is not checked against the display list here; the Bone constructor handles
            // one that is too high.
            bone.display = b.attribute("display").as_int(0);
            for (auto d : b.children("display"))
            {
                DisplayData disp;
                disp.frame = d.attribute("frame").as_string();
                disp.offset = Vec2(d.attribute("x").as_float(), d.attribute("y").as_float());
                disp.anchor =
                    Vec2(d.attribute("anchorX").as_float(0.5f), d.attribute("anchorY").as_float(0.5f));
                disp.rotation = d.attribute("rotation").as_float();
                disp.scaleX = d.attribute("scaleX").as_float(1);
                disp.scaleY = d.attribute("scaleY").as_float(1);
                bone.displays.push_back(std::move(disp));
            }
            data.bones.push_back(std::move(bone));
        }
        for (auto an : a.children("animation"))
        {
            AnimationData anim;
            anim.name = an.attribute("name").as_string();
            // A negative duration becomes 0, so code using it has to cope with a zero length.
            anim.duration = std::max(0.f, an.attribute("duration").as_float());
            anim.loop = an.attribute("loop").as_bool(false);
            if (!parseEasing(an.attribute("easing").as_string(nullptr), anim.easing))
            {
                error =
                    "armature \"" + data.name + "\": animation \"" + anim.name + "\" has an unknown easing";
                return false;
            }
            for (auto tr : an.children("track"))
            {
                TrackData track;
                std::string boneName = tr.attribute("bone").as_string();
                // All bones are known by now, wherever the bone elements stand among the
                // armature's children.
                track.bone = data.boneIndex(boneName);
                if (track.bone < 0)
                {
                    error = "armature \"" + data.name + "\": animation \"" + anim.name +
                            "\" animates unknown bone \"" + boneName + "\"";
                    return false;
                }
                for (auto k : tr.children("key"))
                {
                    KeyFrame key;
                    key.time = k.attribute("t").as_float();
                    // The flag records that the attribute is present, not its value: x="0" sets x
                    // to 0, while a missing x leaves the rest pose in charge.
                    if (auto x = k.attribute("x")) key.hasX = true, key.x = x.as_float();
                    if (auto y = k.attribute("y")) key.hasY = true, key.y = y.as_float();
                    if (auto r = k.attribute("rotation")) key.hasRotation = true, key.rotation = r.as_float();
                    if (auto sx = k.attribute("scaleX")) key.hasScaleX = true, key.scaleX = sx.as_float(1);
                    if (auto sy = k.attribute("scaleY")) key.hasScaleY = true, key.scaleY = sy.as_float(1);
                    if (auto o = k.attribute("opacity")) key.hasOpacity = true, key.opacity = o.as_float(255);
                    if (auto d = k.attribute("display")) key.hasDisplay = true, key.display = d.as_int();
                    if (auto e = k.attribute("easing"))
                    {
                        key.hasEasing = true;
                        if (!parseEasing(e.as_string(), key.easing))
                        {
                            error = "armature \"" + data.name + "\": a key has an unknown easing";
                            return false;
                        }
                    }
                    track.keys.push_back(key);
                }
                // Keys may be written in any order. The stable sort keeps file order for keys with
                // equal times, so their relative order is predictable.
                std::stable_sort(track.keys.begin(), track.keys.end(),
                                 [](const KeyFrame& l, const KeyFrame& r) { return l.time < r.time; });
                // A track without keys is dropped, so every stored track has at least a first and
                // a last key to read.
                if (!track.keys.empty()) anim.tracks.push_back(std::move(track));
            }
            data.animations.push_back(std::move(anim));
        }
        out.push_back(std::move(data));
    }
    return true;
}

} // namespace engine
