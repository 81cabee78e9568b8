/*
 * Keeps a live bone's list of displays and the index of the one showing. The list starts as a copy
 * of the definition's displays and can grow at run time, leaving the shared definition untouched.
 * Sprite frames are looked up by name when a display is added.
 */
#include "engine/armature/Bone.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

#include <set>

namespace engine
{

Bone::Bone(const BoneData& data, int index) : mData(&data), mIndex(index), mDisplayIndex(data.display)
{
    mDisplays.reserve(data.displays.size() + 2);
    for (const auto& d : data.displays)
    {
        Display display{d, nullptr};
        resolveFrame(display);
        mDisplays.push_back(std::move(display));
    }
    // An index past the end falls back to the first display: 3 with two displays becomes 0. A
    // negative index stays, so the bone starts hidden.
    if (mDisplayIndex >= static_cast<int>(mDisplays.size())) mDisplayIndex = mDisplays.empty() ? -1 : 0;
}

void Bone::resolveFrame(Display& display)
{
    // Shared by all bones, so each missing frame name is logged once per run.
    static std::set<std::string> reported;
    display.frame = Director::get().getSpriteFrameCache().getSpriteFrameByName(display.data.frame);
    if (!display.frame && !display.data.frame.empty() && reported.insert(display.data.frame).second)
        log("armature bone \"%s\": sprite frame %s is missing", mData->name.c_str(),
            display.data.frame.c_str());
}

void Bone::changeDisplayWithName(const std::string& frameName, bool)
{
    for (size_t i = 0; i < mDisplays.size(); ++i)
    {
        if (mDisplays[i].data.frame == frameName)
        {
            mDisplayIndex = static_cast<int>(i);
            // The frame may have been loaded since the last lookup failed, so it is tried again.
            if (!mDisplays[i].frame) resolveFrame(mDisplays[i]);
            return;
        }
    }
    // A new picture takes the placement of the bone's first display.
    Display display{mDisplays.empty() ? DisplayData{} : mDisplays.front().data, nullptr};
    display.data.frame = frameName;
    resolveFrame(display);
    mDisplays.push_back(std::move(display));
    mDisplayIndex = static_cast<int>(mDisplays.size()) - 1;
}

void Bone::changeDisplayWithIndex(int index, bool)
{
    mDisplayIndex = (index >= 0 && index < static_cast<int>(mDisplays.size())) ? index : -1;
}

const std::string& Bone::getDisplayFrameName() const
{
    static const std::string none;
    if (mDisplayIndex < 0 || mDisplayIndex >= static_cast<int>(mDisplays.size())) return none;
    return mDisplays[mDisplayIndex].data.frame;
}

} // namespace engine
