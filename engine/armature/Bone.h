#pragma once

#include "engine/armature/ArmatureData.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/RefPtr.h"

#include <string>
#include <vector>

namespace engine
{

// One bone of a live armature: its display list (sprite frames) and which one shows.
class Bone
{
public:
    Bone(const BoneData& data, int index);

    const std::string& getName() const { return mData->name; }
    int getIndex() const { return mIndex; }
    // Shows the display with that sprite-frame name, adding it to the list when new.
    // `force` is accepted for callers that pass it; the change always applies.
    void changeDisplayWithName(const std::string& frameName, bool force = true);
    // -1 hides the bone.
    void changeDisplayWithIndex(int index, bool force = true);
    int getDisplayIndex() const { return mDisplayIndex; }
    const std::string& getDisplayFrameName() const;
    size_t getDisplayCount() const { return mDisplays.size(); }
    void setVisible(bool visible) { mVisible = visible; }
    bool isVisible() const { return mVisible; }

private:
    friend class Armature;
    struct Display
    {
        DisplayData data;
        RefPtr<SpriteFrame> frame; // null when the frame is missing
    };
    void resolveFrame(Display& display);

    const BoneData* mData;
    int mIndex;
    std::vector<Display> mDisplays;
    int mDisplayIndex = 0;
    bool mVisible = true;
};

} // namespace engine
