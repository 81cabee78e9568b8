/*
 * Loads textures by resource name and keeps one reference to each, so later requests for a name
 * share the same object. A loaded name lands in the texture map and a failed one in the failed
 * set, and addImage checks both before it resolves a path. Both use the name as given, not the
 * resolved path, so two spellings of one file make two entries. Decoding goes through the
 * director's renderer.
 */
#include "engine/assets/TextureCache.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"

namespace engine
{

Texture* TextureCache::addImage(const std::string& name)
{
    if (name.empty()) return nullptr;
    if (auto it = mTextures.find(name); it != mTextures.end()) return it->second.get();
    // A name that failed once fails quietly afterwards: callers may ask every frame.
    if (mFailed.count(name)) return nullptr;
    const std::string path = FileUtils::get().fullPathForFilename(name);
    if (path.empty())
    {
        log("texture: missing file %s", name.c_str());
        mFailed.insert(name);
        return nullptr;
    }
    // The backend logs a file it cannot decode.
    Texture* texture = Director::get().getRenderer().createTextureFromFile(path);
    if (!texture)
    {
        mFailed.insert(name);
        return nullptr;
    }
    mTextures[name] = texture;
    return texture;
}

void TextureCache::prefetch(const std::vector<std::string>& names)
{
    std::vector<std::string> paths;
    for (const std::string& name : names)
    {
        if (name.empty() || mTextures.count(name) || mFailed.count(name)) continue;
        std::string path = FileUtils::get().fullPathForFilename(name);
        // A name that is not found is left out of mFailed here, so a later addImage still logs it.
        if (!path.empty()) paths.push_back(std::move(path));
    }
    if (!paths.empty()) Director::get().getRenderer().prefetchFiles(paths);
}

Texture* TextureCache::getTextureForKey(const std::string& name) const
{
    auto it = mTextures.find(name);
    return it != mTextures.end() ? it->second.get() : nullptr;
}

void TextureCache::addTexture(const std::string& name, Texture* texture)
{
    if (name.empty() || !texture) return;
    mTextures[name] = texture;
    // Clears an earlier failure, since the name now has a texture supplied by hand.
    mFailed.erase(name);
}

void TextureCache::removeUnusedTextures()
{
    for (auto it = mTextures.begin(); it != mTextures.end();)
    {
        // A count of 1 means the map's own RefPtr is the sole holder. erase returns the next
        // entry, so the iterator is advanced by hand just in the other branch.
        if (it->second->getReferenceCount() == 1)
            it = mTextures.erase(it);
        else
            ++it;
    }
    // Forgetting failures lets a file that has appeared since be tried again; one that still fails
    // is logged again.
    mFailed.clear();
}

void TextureCache::removeAllTextures()
{
    mTextures.clear();
    mFailed.clear();
}

std::vector<std::string> TextureCache::getCachedNames() const
{
    std::vector<std::string> names;
    names.reserve(mTextures.size());
    for (const auto& [name, texture] : mTextures) names.push_back(name);
    return names;
}

void TextureCache::dumpCachedTextureInfo() const
{
    unsigned long long bytes = 0;
    for (const auto& [name, texture] : mTextures)
    {
        const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
        // Counts four bytes per pixel, so a 1024x1024 texture adds 4 MiB. The 4ull makes the
        // product 64-bit.
        bytes += 4ull * static_cast<unsigned>(w) * static_cast<unsigned>(h);
        log("texture: %s %dx%d refs %u", name.c_str(), w, h, texture->getReferenceCount());
    }
    log("texture: %zu cached, %.1f MiB", mTextures.size(), static_cast<double>(bytes) / (1024.0 * 1024.0));
}

} // namespace engine
