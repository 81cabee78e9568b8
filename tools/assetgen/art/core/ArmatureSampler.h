#pragma once

#include "core/ArmatureModel.h"
#include "core/Color.h"
#include "core/Picture.h"

#include <cairo.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace assetgen
{

// 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine
{
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // The bone/display transform of the format: T(position) * R(-rotation) * S(scale).
    static Affine local(double x, double y, double rotationDeg, double sx, double sy);
    Affine concat(const Affine& o) const; // this * o
    Pt apply(const Pt& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
};

using FrameLookup = std::function<const Picture*(const std::string&)>;

// Samples poses of the armature the way the engine plays them (rules in docs/assets.md)
// and draws them with the generated pictures.
class ArmatureSampler
{
public:
    struct BonePose
    {
        Affine world; // armature space, y up
        double opacity = 255;
        int display = 0;
    };

    ArmatureSampler(const ArmArmature& armature, FrameLookup lookup);

    // Shows a display by frame name on a bone (as the game's display changes do).
    void setDisplay(const std::string& bone, const std::string& frame);
    // animation -1: the rest pose.
    std::vector<BonePose> pose(int animation, double time) const;
    // Box of the visible displays of a pose, armature space (x0, y0, x1, y1).
    bool bounds(const std::vector<BonePose>& pose, double& x0, double& y0, double& x1, double& y1) const;
    // Draws with the armature origin at canvas point (ox, oy) (canvas y down).
    void draw(cairo_t* cr, const std::vector<BonePose>& pose, double ox, double oy, double alpha = 1) const;

    const ArmArmature& armature() const { return mArmature; }

private:
    bool quad(size_t bone, const BonePose& pose, Pt out[4], const Picture** picture, Affine* m) const;
    const ArmArmature& mArmature;
    FrameLookup mLookup;
    std::vector<std::vector<ArmDisplay>> mDisplays; // per bone, grows with setDisplay
    std::vector<int> mCurrent;
    std::vector<size_t> mDrawOrder;
};

} // namespace assetgen
