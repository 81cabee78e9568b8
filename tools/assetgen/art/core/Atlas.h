#pragma once

#include "core/Picture.h"

#include <map>
#include <string>
#include <vector>

namespace assetgen
{

// One plist atlas with its PNG page: pictures are packed (2 px apart, never
// rotated) and written as texture-packer format 2.
class Atlas
{
public:
    static constexpr int kPadding = 2;
    static constexpr int kMaxPage = 2048;

    // plistPath: resource name such as "player/player_1.android.plist"; the page is the
    // same stem with ".png".
    explicit Atlas(std::string plistPath) : mPlistPath(std::move(plistPath)) {}

    const std::string& plistPath() const { return mPlistPath; }
    std::string pagePath() const;

    void add(Picture picture);
    // A second name for a picture already added (both names point at one region).
    void alias(const std::string& alias, const std::string& existing);
    const Picture* find(const std::string& name) const;
    const std::vector<Picture>& pictures() const { return mPictures; }
    const std::vector<std::pair<std::string, std::string>>& aliases() const { return mAliases; }

    // Packs and writes under root (the assets folder). False with `error` on failure.
    bool write(const std::string& root, std::string& error);
    // The packed page (valid after write()).
    const Image& page() const { return mPage; }
    struct Region
    {
        int x, y, w, h;
    };
    const std::map<std::string, Region>& regions() const { return mRegions; }

private:
    std::string mPlistPath;
    std::vector<Picture> mPictures;
    std::vector<std::pair<std::string, std::string>> mAliases;
    std::map<std::string, Region> mRegions;
    Image mPage;
};

bool writeTextFile(const std::string& path, const std::string& text, std::string& error);
bool makeDirectories(const std::string& path);
std::string parentDirectory(const std::string& path);

} // namespace assetgen
