/*
 * Computes where each bone of an armature stands at a given time and paints the result with Cairo.
 * A pose starts from the rest values, applies the interpolated keys of the chosen animation and
 * chains each bone to its parent. Measuring and drawing then both go through one helper that turns
 * a bone's current display into a placed picture. Display choices made by name persist in the
 * sampler, outside the armature, and affect later poses.
 */
#include "core/ArmatureSampler.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace assetgen
{

// The angle is negated because positive degrees turn clockwise while y points up: at 90 degrees
// the point (1, 0) lands on (0, -1).
Affine Affine::local(double x, double y, double rotationDeg, double sx, double sy)
{
    double r = -rotationDeg * 3.14159265358979323846 / 180;
    double c = std::cos(r), s = std::sin(r);
    return {c * sx, s * sx, -s * sy, c * sy, x, y};
}

// The argument acts first, then this map: translation(10, 0).concat(scaling(2, 2)) sends (1, 0) to
// (12, 0).
Affine Affine::concat(const Affine& o) const
{
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

// The armature is held by reference and must outlive the sampler. The per-bone lists are sized
// here, so its bones must not be added, removed or reordered afterwards.
ArmatureSampler::ArmatureSampler(const ArmArmature& armature, FrameLookup lookup)
    : mArmature(armature), mLookup(std::move(lookup))
{
    for (const auto& b : armature.bones)
    {
        mDisplays.push_back(b.displays);
        mCurrent.push_back(b.display);
    }
    mDrawOrder.resize(armature.bones.size());
    std::iota(mDrawOrder.begin(), mDrawOrder.end(), 0);
    // Lower z is painted first and so ends up behind. The stable sort leaves bones of equal z in
    // armature order.
    std::stable_sort(mDrawOrder.begin(), mDrawOrder.end(),
                     [&](size_t l, size_t r) { return armature.bones[l].z < armature.bones[r].z; });
}

// Unknown bones are ignored. A frame the bone does not list yet is appended to the sampler's own
// copy, leaving the armature unchanged.
void ArmatureSampler::setDisplay(const std::string& bone, const std::string& frame)
{
    int i = mArmature.boneIndex(bone);
    if (i < 0) return;
    auto& list = mDisplays[i];
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k].frame == frame)
        {
            mCurrent[i] = static_cast<int>(k);
            return;
        }
    // A new frame takes over the offset, anchor, rotation and scale of the bone's first display,
    // or the defaults if it has none.
    ArmDisplay d = list.empty() ? ArmDisplay{} : list.front();
    d.frame = frame;
    list.push_back(d);
    mCurrent[i] = static_cast<int>(list.size() - 1);
}

// An index outside the animation list gives the rest pose. Time is used as passed, without
// wrapping by duration or loop, so a caller that wants looping must wrap it.
std::vector<ArmatureSampler::BonePose> ArmatureSampler::pose(int animation, double t) const
{
    const ArmAnimation* anim = animation >= 0 && animation < static_cast<int>(mArmature.animations.size())
                                   ? &mArmature.animations[animation]
                                   : nullptr;
    std::vector<BonePose> out(mArmature.bones.size());
    for (size_t i = 0; i < mArmature.bones.size(); ++i)
    {
        const ArmBone& rest = mArmature.bones[i];
        double dx = 0, dy = 0, rot = 0, sx = 1, sy = 1, opacity = 255;
        // The display chosen by setDisplay is the starting value, and a display key that has been
        // reached overrides it.
        int display = mCurrent[i];
        const ArmTrack* track = nullptr;
        if (anim)
            for (const auto& tr : anim->tracks)
                if (tr.bone == rest.name && !tr.keys.empty()) track = &tr;
        if (track)
        {
            std::vector<ArmKey> keys = track->keys;
            std::stable_sort(keys.begin(), keys.end(),
                             [](const ArmKey& l, const ArmKey& r) { return l.t < r.t; });
            size_t k1 = 0;
            // Finds the first key later than t. Of several keys at the same time the last one
            // takes over once t reaches it, which makes a jump.
            while (k1 < keys.size() && keys[k1].t <= t)
                ++k1;
            const ArmKey& first = k1 == 0 ? keys[0] : keys[k1 - 1];
            // Before the first key and after the last one both ends are the same key, so its
            // values are held and f stays 0.
            const ArmKey& second = (k1 == 0 || k1 >= keys.size()) ? first : keys[k1];
            double f = 0;
            // The earlier key's easing governs the segment, falling back to the animation's. With
            // keys at 0 and 1 and t = 0.5, In gives f = 0.25, so x from 0 to 8 yields 2.
            if (&first != &second && second.t > first.t)
                f = applyEasing(first.easing ? *first.easing : anim->easing,
                                (t - first.t) / (second.t - first.t));
            auto lerp = [f](const std::optional<double>& a, const std::optional<double>& b, double def)
            {
                // A value missing from a key counts as its default, not as the neighbouring key's
                // value: x = 10 followed by a key without x gives 5 at f = 0.5.
                double va = a ? *a : def, vb = b ? *b : def;
                return va + (vb - va) * f;
            };
            dx = lerp(first.x, second.x, 0);
            dy = lerp(first.y, second.y, 0);
            rot = lerp(first.rotation, second.rotation, 0);
            sx = lerp(first.scaleX, second.scaleX, 1);
            sy = lerp(first.scaleY, second.scaleY, 1);
            opacity = lerp(first.opacity, second.opacity, 255);
            for (const auto& k : keys)
            {
                // Displays switch in steps: the last display key at or before t wins.
                if (k.t > t) break;
                if (k.display) display = *k.display;
            }
        }
        // Keys are relative to rest: position and rotation add, scale multiplies.
        Affine local =
            Affine::local(rest.x + dx, rest.y + dy, rest.rotation + rot, rest.scaleX * sx, rest.scaleY * sy);
        int parent = rest.parent.empty() ? -1 : mArmature.boneIndex(rest.parent);
        // The parent's world is read in the same pass, so a parent must come before its children
        // in the bone list.
        out[i].world = parent >= 0 ? out[parent].world.concat(local) : local;
        out[i].opacity = opacity;
        out[i].display = display;
    }
    return out;
}

// Returns false when the display index is negative or out of range, or when the lookup has no
// picture.
bool ArmatureSampler::quad(size_t bone, const BonePose& pose, Pt out[4], const Picture** picture,
                           Affine* m) const
{
    const auto& list = mDisplays[bone];
    if (pose.display < 0 || pose.display >= static_cast<int>(list.size())) return false;
    const ArmDisplay& d = list[pose.display];
    const Picture* pic = mLookup(d.frame);
    if (!pic) return false;
    double w = pic->width(), h = pic->height();
    // Shifting by the anchor first puts that point on the display's position: a picture 40 wide
    // with anchorX 0.5 moves left by 20.
    Affine local = pose.world.concat(Affine::local(d.x, d.y, d.rotation, d.scaleX, d.scaleY))
                       .concat(Affine::translation(-d.anchorX * w, -d.anchorY * h));
    out[0] = local.apply({0, 0});
    out[1] = local.apply({w, 0});
    out[2] = local.apply({0, h});
    out[3] = local.apply({w, h});
    if (picture) *picture = pic;
    if (m) *m = local;
    return true;
}

// If nothing is visible this returns false and leaves the four outputs untouched, so check the
// result before using them.
bool ArmatureSampler::bounds(const std::vector<BonePose>& pose, double& x0, double& y0, double& x1,
                             double& y1) const
{
    bool any = false;
    for (size_t i = 0; i < pose.size(); ++i)
    {
        Pt q[4];
        if (pose[i].opacity <= 0 || !quad(i, pose[i], q, nullptr, nullptr)) continue;
        for (const Pt& p : q)
        {
            if (!any)
            {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    }
    return any;
}

// The pose must cover the same bones as this sampler, since the draw order indexes into it.
void ArmatureSampler::draw(cairo_t* cr, const std::vector<BonePose>& pose, double ox, double oy,
                           double alpha) const
{
    // Canvas space (y down) from armature space (y up).
    Affine toCanvas{1, 0, 0, -1, ox, oy};
    for (size_t i : mDrawOrder)
    {
        Pt q[4];
        const Picture* pic = nullptr;
        Affine m;
        if (pose[i].opacity <= 0 || !quad(i, pose[i], q, &pic, &m)) continue;
        // Picture pixels are y down: (u, v) sits at (u, h - v) of its y-up box.
        Affine full = toCanvas.concat(m).concat(Affine{1, 0, 0, -1, 0, static_cast<double>(pic->height())});
        // A bone scaled to nothing shows nothing (and would put Cairo in an error state).
        if (std::fabs(full.a * full.d - full.b * full.c) < 1e-9) continue;
        cairo_save(cr);
        cairo_matrix_t cm;
        cairo_matrix_init(&cm, full.a, full.b, full.c, full.d, full.tx, full.ty);
        // Multiplies onto the context's current matrix, so a transform set by the caller still
        // applies.
        cairo_transform(cr, &cm);
        cairo_set_source_surface(cr, pic->image.surface(), 0, 0);
        // The filter belongs to the source pattern, so it has to be set after the source is
        // chosen.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_paint_with_alpha(cr, alpha * std::clamp(pose[i].opacity / 255.0, 0.0, 1.0));
        cairo_restore(cr);
    }
}

} // namespace assetgen
