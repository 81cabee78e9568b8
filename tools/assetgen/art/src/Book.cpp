/*
 * Collects generated pictures into atlases and remembers which atlas holds which frame name, so
 * that armature code can ask for a picture by name alone. Pictures enter through add(), which
 * keeps names unique over all atlases, or through addLoose(), which checks one atlas and leaves
 * the index untouched. find(), get() and display() read that index, so a frame has to be added
 * before a display is built from it.
 */
#include "Book.h"

#include <cmath>
#include <stdexcept>

using namespace assetgen;

Atlas& Book::atlas(const std::string& plist)
{
    for (auto& a : mAtlases)
        if (a->plistPath() == plist) return *a;
    // Held by unique_ptr because mIndex keeps raw pointers to the atlases, which must survive the
    // vector growing.
    mAtlases.push_back(std::make_unique<Atlas>(plist));
    return *mAtlases.back();
}

const Picture& Book::add(const std::string& plist, Picture picture)
{
    if (mIndex.count(picture.name)) throw std::runtime_error("picture " + picture.name + " is drawn twice");
    Atlas& a = atlas(plist);
    // Copied first, because picture is moved from on the next line.
    std::string name = picture.name;
    a.add(std::move(picture));
    mIndex[name] = {&a, name};
    return *a.find(name);
}

const Picture& Book::addLoose(const std::string& plist, Picture picture)
{
    Atlas& a = atlas(plist);
    std::string name = picture.name;
    if (a.find(name)) throw std::runtime_error("picture " + name + " is drawn twice in " + plist);
    a.add(std::move(picture));
    return *a.find(name);
}

void Book::alias(const std::string& aliasName, const std::string& existing)
{
    if (mIndex.count(aliasName)) throw std::runtime_error("frame " + aliasName + " is named twice");
    // at() throws if existing is unknown. The copied pair carries the real picture's name, so an
    // alias of an alias still leads to it.
    auto target = mIndex.at(existing);
    target.first->alias(aliasName, existing);
    mIndex[aliasName] = target;
}

const Picture* Book::find(const std::string& frame) const
{
    auto it = mIndex.find(frame);
    return it == mIndex.end() ? nullptr : it->second.first->find(it->second.second);
}

const Picture& Book::get(const std::string& frame) const
{
    const Picture* p = find(frame);
    if (!p) throw std::runtime_error("no picture " + frame);
    return *p;
}

std::vector<ArmArmature>& Book::armatureFile(const std::string& file)
{
    return mArmatures[file];
}

ArmDisplay Book::display(const std::string& frame, double x, double y) const
{
    const Picture& p = get(frame);
    ArmDisplay d;
    d.frame = frame;
    d.x = x;
    d.y = y;
    d.anchorX = p.anchorX();
    d.anchorY = p.anchorY();
    return d;
}

ArmBone Book::boundsBone(const std::string& plist, const std::string& frame, double x0, double x1, double y0,
                         double y1)
{
    Picture p;
    p.name = frame;
    p.image = Image(static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0)));
    add(plist, std::move(p));
    ArmBone b;
    b.name = "bounds";
    b.z = -100;
    ArmDisplay d;
    d.frame = frame;
    d.x = x0;
    d.y = y0;
    d.anchorX = 0;
    d.anchorY = 0;
    b.displays.push_back(d);
    return b;
}
