#pragma once

#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/Bone.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{

struct ArmatureData;

// A skeletal animation node built from a definition in the ArmatureCache.
// The content box is the rest pose's bounding box; the node's (0, 0) is that box's
// bottom-left corner. The armature steps its own animation every frame once it is
// running (scheduled update); subclasses that override update() call
// Armature::update() to advance it.
class Armature : public Node
{
public:
    // An unknown name logs one line and gives an empty armature (draws nothing).
    static Armature* create(const std::string& name);
    bool init(const std::string& name);
    ~Armature() override;

    const std::string& getArmatureName() const { return mName; }
    ArmatureAnimation* getAnimation() { return mAnimation.get(); }
    const ArmatureAnimation* getAnimation() const { return mAnimation.get(); }
    Bone* getBone(const std::string& name) const;
    const std::vector<std::unique_ptr<Bone>>& getBones() const { return mBones; }

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    // A cleanup drops the per-frame update; entering again schedules it anew.
    void cleanup() override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    // Box of the current pose's visible displays in the parent's space.
    Rect getBoundingBox() const override;

private:
    friend class ArmatureAnimation;
    struct Pose
    {
        AffineTransform world; // armature space (before the content offset)
        float opacity = 255;
        int display = 0;
    };
    void computePose() const;
    bool displayQuad(const Bone& bone, const Pose& pose, Vertex out[4], const AffineTransform& toWorld,
                     const Color4B& color) const;

    std::string mName;
    const ArmatureData* mData = nullptr;
    std::unique_ptr<ArmatureAnimation> mAnimation;
    std::vector<std::unique_ptr<Bone>> mBones;
    std::vector<int> mDrawOrder;
    mutable std::vector<Pose> mPose;
    mutable bool mPoseDirty = true;
    Vec2 mContentOffset; // armature space -> node space
    std::vector<Vertex> mScratch;
    bool mScheduled = false;
};

} // namespace engine
