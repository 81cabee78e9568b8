#pragma once

#include "core/ArmatureModel.h"
#include "core/Atlas.h"
#include "core/Font.h"
#include "core/Picture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Everything the art generator makes, collected before it is written: atlases by
// plist name, armature files by resource name, and the fonts pictures may use.
class Book
{
public:
    assetgen::Atlas& atlas(const std::string& plist);
    // Adds a picture to an atlas and returns it (for building displays from its pivot).
    const assetgen::Picture& add(const std::string& plist, assetgen::Picture picture);
    // Adds a picture without indexing its name: the language atlases repeat one set of
    // frame names (the English one is added with add() so armatures can be checked).
    const assetgen::Picture& addLoose(const std::string& plist, assetgen::Picture picture);
    // A second frame name for a picture, in the picture's own atlas.
    void alias(const std::string& alias, const std::string& existing);
    const assetgen::Picture* find(const std::string& frame) const;
    const assetgen::Picture& get(const std::string& frame) const; // must exist

    std::vector<assetgen::ArmArmature>& armatureFile(const std::string& file);
    const std::map<std::string, std::vector<assetgen::ArmArmature>>& armatureFiles() const
    {
        return mArmatures;
    }
    std::vector<std::unique_ptr<assetgen::Atlas>>& atlases() { return mAtlases; }

    // A bone showing a fully transparent rectangle [x0, x1] x [y0, y1] (armature space), so the
    // rest box (from which the game derives fixed offsets) has the size the game expects.
    assetgen::ArmBone boundsBone(const std::string& plist, const std::string& frame, double x0, double x1,
                                 double y0, double y1);

    // A display of a picture at (x, y) from its bone, anchored at the picture's pivot.
    assetgen::ArmDisplay display(const std::string& frame, double x = 0, double y = 0) const;

    // Looks of an armature worth a row of the strips: a label and bone -> frame choices.
    struct Variant
    {
        std::string label;
        std::vector<std::pair<std::string, std::string>> displays;
    };
    void addVariant(const std::string& armature, Variant variant)
    {
        mVariants[armature].push_back(std::move(variant));
    }
    const std::vector<Variant>* variants(const std::string& armature) const
    {
        auto it = mVariants.find(armature);
        return it == mVariants.end() ? nullptr : &it->second;
    }

    assetgen::Font& titleFont() { return mTitle; }
    assetgen::Font& boldFont() { return mBold; }
    assetgen::Font& labelFont() { return mLabel; }

private:
    std::vector<std::unique_ptr<assetgen::Atlas>> mAtlases;
    std::map<std::string, std::vector<assetgen::ArmArmature>> mArmatures;
    std::map<std::string, std::pair<assetgen::Atlas*, std::string>> mIndex; // frame -> atlas, picture
    std::map<std::string, std::vector<Variant>> mVariants;
    assetgen::Font mTitle, mBold, mLabel;
};
