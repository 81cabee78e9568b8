#pragma once

#include "engine/base/RefPtr.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine
{

class Texture;

// Textures by resource name, loaded through the director's renderer.
class TextureCache
{
public:
    // Null (logged once per name) when the file is missing or cannot be decoded.
    Texture* addImage(const std::string& name);
    // Lets the renderer decode these ahead, all at once (start-up); names already
    // cached or not found are left out. addImage then finds them decoded.
    void prefetch(const std::vector<std::string>& names);
    Texture* getTextureForKey(const std::string& name) const;
    void addTexture(const std::string& name, Texture* texture);
    // Drops every texture no one else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::vector<std::string> getCachedNames() const;
    // One log line per cached texture with its size (the start-up report).
    void dumpCachedTextureInfo() const;

private:
    std::map<std::string, RefPtr<Texture>> mTextures;
    std::set<std::string> mFailed; // logged once; cleared with the cache
};

} // namespace engine
