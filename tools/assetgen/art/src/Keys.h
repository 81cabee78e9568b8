/*
 * Gives the art code a short way to write armature data by hand. A key is filled by chained
 * setters, each returning the same object, and turns into an ArmKey when it is pushed onto a
 * track; fields nobody sets keep ArmKey's own defaults. The anim and bone helpers fill in the
 * matching structs, while track appends its keys to the bone's track in the order written, without
 * sorting them or clearing what is already there.
 */
#pragma once

#include "core/ArmatureModel.h"

#include <initializer_list>
#include <string>

// Terse key building for animations: key(0.2).y(4).rot(-3).
struct key
{
    assetgen::ArmKey k;
    explicit key(double t) { k.t = t; }
    key& x(double v)
    {
        k.x = v;
        return *this;
    }
    key& y(double v)
    {
        k.y = v;
        return *this;
    }
    key& rot(double v)
    {
        k.rotation = v;
        return *this;
    }
    key& sx(double v)
    {
        k.scaleX = v;
        return *this;
    }
    key& sy(double v)
    {
        k.scaleY = v;
        return *this;
    }
    // Writes both axes, so in a chain it has to come before an sx or sy that should differ.
    key& s(double v)
    {
        k.scaleX = v;
        k.scaleY = v;
        return *this;
    }
    key& op(double v)
    {
        k.opacity = v;
        return *this;
    }
    key& show(int d)
    {
        k.display = d;
        return *this;
    }
    key& ease(assetgen::Easing e)
    {
        k.easing = e;
        return *this;
    }
    key& inout() { return ease(assetgen::Easing::InOut); }
    operator assetgen::ArmKey() const { return k; }
};

inline void track(assetgen::ArmAnimation& a, const std::string& bone, std::initializer_list<key> keys)
{
    auto& t = a.track(bone);
    for (const auto& k : keys)
        t.keys.push_back(k);
}

inline assetgen::ArmAnimation anim(const std::string& name, double duration, bool loop,
                                   assetgen::Easing easing = assetgen::Easing::InOut)
{
    assetgen::ArmAnimation a;
    a.name = name;
    a.duration = duration;
    a.loop = loop;
    a.easing = easing;
    return a;
}

inline assetgen::ArmBone bone(const std::string& name, const std::string& parent, double x, double y, int z,
                              int display = 0)
{
    assetgen::ArmBone b;
    b.name = name;
    b.parent = parent;
    b.x = x;
    b.y = y;
    b.z = z;
    b.display = display;
    return b;
}
