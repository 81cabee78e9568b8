/*
 * Poses a skeleton from cached data and draws one textured quad for each bone that has something
 * to show. init() builds the bones, draw order and first pose, and update() advances the animation
 * clock. computePose() turns that clock into a transform, opacity and display index per bone, and
 * displayQuad() turns those into vertices for both drawing and bounds. The pose is computed
 * lazily: draw() and getBoundingBox() refresh it only when mPoseDirty is set.
 */
#include "engine/armature/Armature.h"

#include "engine/armature/ArmatureCache.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <set>

namespace engine
{

namespace
{

// Scales, then rotates, then translates. The angle is negated because rotations are
// clockwise-positive while the matrix turns counter-clockwise with y up: 90 degrees sends the x
// axis to (0, -1).
AffineTransform localTransform(const Vec2& position, float rotationDegrees, float sx, float sy)
{
    float radians = -degreesToRadians(rotationDegrees);
    float c = std::cos(radians), s = std::sin(radians);
    return {c * sx, s * sx, -s * sy, c * sy, position.x, position.y};
}

// t is not clamped, so a factor outside 0..1 extrapolates.
float lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

} // namespace

Armature* Armature::create(const std::string& name)
{
    return createAutoreleased<Armature>(name);
}

Armature::~Armature() = default;

bool Armature::init(const std::string& name)
{
    if (!Node::init()) return false;
    mName = name;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    mAnimation.reset(new ArmatureAnimation(this));
    mData = ArmatureCache::get().find(name);
    // An unknown name still gives a valid, empty node: init() succeeds, and the pose, draw and
    // bounds methods each test mData before using it.
    if (!mData)
    {
        static std::set<std::string> reported;
        if (reported.insert(name).second) log("armature \"%s\" is not loaded; showing nothing", name.c_str());
        return true;
    }
    mAnimation->mData = mData;
    // A bone's index is shared by mBones, mData->bones and mPose, so these must keep the same
    // order; only mDrawOrder is sorted.
    for (size_t i = 0; i < mData->bones.size(); ++i)
        mBones.push_back(std::make_unique<Bone>(mData->bones[i], static_cast<int>(i)));
    mDrawOrder.resize(mBones.size());
    for (size_t i = 0; i < mDrawOrder.size(); ++i)
        mDrawOrder[i] = static_cast<int>(i);
    // The stable sort keeps data order among equal z values: z of 2, 0, 0 draws bones 1, 2, 0.
    std::stable_sort(mDrawOrder.begin(), mDrawOrder.end(),
                     [this](int a, int b) { return mData->bones[a].z < mData->bones[b].z; });
    mPose.resize(mBones.size());
    mScratch.resize(4);

    // The content box is the rest pose's box; its bottom-left becomes the node origin.
    computePose();
    bool any = false;
    Rect box;
    for (const auto& bone : mBones)
    {
        Vertex q[4];
        if (!displayQuad(*bone, mPose[bone->getIndex()], q, AffineTransform::IDENTITY, Color4B::WHITE))
            continue;
        for (const Vertex& v : q)
        {
            Rect p(v.position, Size());
            // The first corner seeds the box; a union with the default box could wrongly pull in
            // the origin.
            box = any ? box.unionWithRect(p) : p;
            any = true;
        }
    }
    // A box from (-30, -10) to (50, 90) gives an offset of (30, 10) and a content size of 80 x
    // 100.
    mContentOffset = any ? Vec2(-box.getMinX(), -box.getMinY()) : Vec2::ZERO;
    setContentSize(any ? box.size : Size::ZERO);
    return true;
}

Bone* Armature::getBone(const std::string& name) const
{
    for (const auto& bone : mBones)
        if (bone->getName() == name) return bone.get();
    return nullptr;
}

void Armature::onEnter()
{
    Node::onEnter();
    // The flag survives onExit() and is cleared in cleanup(), so leaving and re-entering without a
    // cleanup does not schedule the update twice.
    if (!mScheduled)
    {
        scheduleUpdate();
        mScheduled = true;
    }
}

void Armature::onExit()
{
    Node::onExit();
}

void Armature::cleanup()
{
    Node::cleanup();
    mScheduled = false;
}

void Armature::update(float dt)
{
    mAnimation->advance(dt);
}

// Rebuilds the pose of each bone at the current animation time. Without a current animation the
// bones take their rest transforms, full opacity and their own display index.
void Armature::computePose() const
{
    if (!mData) return;
    const AnimationData* anim = mAnimation->current();
    float t = mAnimation->getCurrentTime();
    for (size_t i = 0; i < mBones.size(); ++i)
    {
        const BoneData& rest = mData->bones[i];
        Vec2 delta;
        float rotation = 0, sx = 1, sy = 1, opacity = 255;
        int display = mBones[i]->mDisplayIndex;
        if (anim)
        {
            for (const TrackData& track : anim->tracks)
            {
                if (track.bone != static_cast<int>(i)) continue;
                const auto& keys = track.keys;
                // k1 becomes the first key later than t, which relies on keys sorted by time. With
                // keys at 0, 0.5 and 1 and t = 0.75, k1 is 2, a and b are the keys at 0.5 and 1,
                // and f is 0.5. Before the first key or after the last, a and b are the same key
                // and its values are held.
                size_t k1 = 0;
                while (k1 < keys.size() && keys[k1].time <= t)
                    ++k1;
                const KeyFrame& a = keys[k1 == 0 ? 0 : k1 - 1];
                const KeyFrame& b = keys[k1 < keys.size() ? k1 : keys.size() - 1];
                float span = b.time - a.time;
                float f = (k1 == 0 || k1 >= keys.size() || span <= 0) ? 0 : (t - a.time) / span;
                if (k1 == 0) f = 0;
                f = applyArmatureEasing(a.hasEasing ? a.easing : anim->easing, f);
                const KeyFrame& first = (k1 == 0) ? b : a;
                const KeyFrame& second = (k1 == 0 || k1 >= keys.size()) ? first : b;
                // A channel missing from a key counts as its neutral value (0 for offset and
                // rotation, 1 for scale, 255 for opacity), not as the value of a neighbouring key.
                delta = Vec2(lerp(first.hasX ? first.x : 0, second.hasX ? second.x : 0, f),
                             lerp(first.hasY ? first.y : 0, second.hasY ? second.y : 0, f));
                rotation =
                    lerp(first.hasRotation ? first.rotation : 0, second.hasRotation ? second.rotation : 0, f);
                sx = lerp(first.hasScaleX ? first.scaleX : 1, second.hasScaleX ? second.scaleX : 1, f);
                sy = lerp(first.hasScaleY ? first.scaleY : 1, second.hasScaleY ? second.scaleY : 1, f);
                opacity =
                    lerp(first.hasOpacity ? first.opacity : 255, second.hasOpacity ? second.opacity : 255, f);
                // The latest display switch at or before t wins.
                for (const KeyFrame& key : keys)
                {
                    if (key.time > t) break;
                    // Displays switch without blending; until a key sets one, the bone's own
                    // display index stands.
                    if (key.hasDisplay) display = key.display;
                }
                break;
            }
        }
        // Keys are relative to the rest pose: offsets and rotation add to it, scales multiply it.
        AffineTransform local = localTransform(rest.position + delta, rest.rotation + rotation,
                                               rest.scaleX * sx, rest.scaleY * sy);
        Pose& pose = mPose[i];
        // The parent's pose must already be computed in this pass, so parents have to come before
        // their children in the data. Only the transform is inherited; opacity stays per bone.
        pose.world = rest.parent >= 0 ? mPose[rest.parent].world.concat(local) : local;
        pose.opacity = opacity;
        pose.display = display;
    }
    mPoseDirty = false;
}

// Fills `out` as bottom-left, bottom-right, top-left, top-right. Returns false, leaving `out`
// untouched, if the bone is hidden, its display index is out of range (a negative one shows
// nothing), or the frame or its texture is missing.
bool Armature::displayQuad(const Bone& bone, const Pose& pose, Vertex out[4], const AffineTransform& toWorld,
                           const Color4B& color) const
{
    if (!bone.mVisible || pose.display < 0 || pose.display >= static_cast<int>(bone.mDisplays.size()))
        return false;
    const Bone::Display& display = bone.mDisplays[pose.display];
    const SpriteFrame* frame = display.frame.get();
    if (!frame || !frame->getTexture()) return false;
    const Rect& r = frame->getRect();
    float w = r.size.width, h = r.size.height;
    const DisplayData& d = display.data;
    // The rightmost transform acts first: shift by the anchor, place the display on the bone,
    // apply the bone's pose, then go to the caller's space.
    AffineTransform m = toWorld.concat(pose.world)
                            .concat(localTransform(d.offset, d.rotation, d.scaleX, d.scaleY))
                            .concat(AffineTransform::translation(-d.anchor.x * w, -d.anchor.y * h));
    const Texture* tex = frame->getTexture();
    float tw = static_cast<float>(tex->getPixelsWide()), th = static_cast<float>(tex->getPixelsHigh());
    Vec2 uvBL, uvBR, uvTL, uvTR;
    // A rotated frame lies turned clockwise in the texture, so width and height swap there: a 40 x
    // 100 frame covers 100 x 40 texels, and its bottom-left corner samples the top-left of that
    // area.
    if (frame->isRotated())
    {
        float left = texelCoord(r.getMinX(), tw), right = texelCoord(r.getMinX() + h, tw);
        float top = texelCoord(r.getMinY(), th), bottom = texelCoord(r.getMinY() + w, th);
        uvBL = {left, top};
        uvBR = {left, bottom};
        uvTL = {right, top};
        uvTR = {right, bottom};
    }
    else
    {
        float left = texelCoord(r.getMinX(), tw), right = texelCoord(r.getMaxX(), tw);
        float top = texelCoord(r.getMinY(), th), bottom = texelCoord(r.getMaxY(), th);
        uvBL = {left, bottom};
        uvBR = {right, bottom};
        uvTL = {left, top};
        uvTR = {right, top};
    }
    Color4B c = color;
    // Clamping keeps the cast in range if easing pushes opacity beyond 0..255. A colour alpha of
    // 200 with pose opacity 128 gives 100 after truncation.
    c.a = static_cast<uint8_t>(std::clamp(color.a * pose.opacity / 255.f, 0.f, 255.f));
    out[0] = {m.apply({0, 0}), c, uvBL};
    out[1] = {m.apply({w, 0}), c, uvBR};
    out[2] = {m.apply({0, h}), c, uvTL};
    out[3] = {m.apply({w, h}), c, uvTR};
    return true;
}

void Armature::draw(Renderer& renderer, const AffineTransform& transform)
{
    if (!mData) return;
    if (mPoseDirty) computePose();
    // The same offset is used in getBoundingBox(); the two must agree or the bounds drift from the
    // picture.
    AffineTransform toWorld =
        transform.concat(AffineTransform::translation(mContentOffset.x, mContentOffset.y));
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    // Ascending z, so later bones cover earlier ones.
    for (int index : mDrawOrder)
    {
        const Bone& bone = *mBones[index];
        Vertex* q = mScratch.data();
        if (!displayQuad(bone, mPose[index], q, toWorld, color)) continue;
        renderer.drawQuads(bone.mDisplays[mPose[index].display].frame->getTexture(), q, 1, getBlendFunc());
    }
}

// Measures the displayed quads in parent space at the current pose, so the box follows the
// animation while the content size keeps the value set in init(). Falls back to the node's own box
// when no bone shows anything.
Rect Armature::getBoundingBox() const
{
    if (!mData) return Node::getBoundingBox();
    if (mPoseDirty) computePose();
    AffineTransform toParent =
        getNodeToParentTransform().concat(AffineTransform::translation(mContentOffset.x, mContentOffset.y));
    bool any = false;
    Rect box;
    for (const auto& bone : mBones)
    {
        Vertex q[4];
        if (!displayQuad(*bone, mPose[bone->getIndex()], q, toParent, Color4B::WHITE)) continue;
        for (const Vertex& v : q)
        {
            Rect p(v.position, Size());
            box = any ? box.unionWithRect(p) : p;
            any = true;
        }
    }
    return any ? box : Node::getBoundingBox();
}

} // namespace engine
