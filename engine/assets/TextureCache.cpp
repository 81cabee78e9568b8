/*
 * Keeps textures by resource name in two maps: whole images, and atlas pages whose pixels can be
 * unloaded and loaded again while the texture object stays. Holders register the pages they need,
 * and each page counts its holds, so pages without any can be unloaded. The Renderer does the
 * decoding and loading, while this code decides what to request and when. Names that failed are
 * remembered to avoid repeated file lookups and log lines.
 */
#include "engine/assets/TextureCache.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"

namespace engine
{

// Pages are searched too, so a sprite that names an atlas page shares its texture instead of
// loading the file twice.
Texture* TextureCache::addImage(const std::string& name)
{
    if (name.empty()) return nullptr;
    if (auto it = mTextures.find(name); it != mTextures.end()) return it->second.get();
    if (auto it = mPages.find(name); it != mPages.end()) return it->second.get();
    Texture* texture = loadFromFile(name, false);
    if (texture) mTextures[name] = texture;
    return texture;
}

Texture* TextureCache::addPage(const std::string& name)
{
    if (name.empty()) return nullptr;
    if (auto it = mPages.find(name); it != mPages.end()) return it->second.get();
    // Already loaded whole (a sprite named the file): that one stays, and is shared.
    if (auto it = mTextures.find(name); it != mTextures.end()) return it->second.get();
    Texture* page = loadFromFile(name, true);
    if (page) mPages[name] = page;
    return page;
}

// The result is not stored here: the caller puts it into the map that fits. A failure is
// remembered for both kinds until addTexture() supplies that name or removeUnusedTextures() or
// removeAllTextures() forgets all failures.
Texture* TextureCache::loadFromFile(const std::string& name, bool page)
{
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
    Renderer& renderer = Director::get().getRenderer();
    Texture* texture = page ? renderer.createPageFromFile(path) : renderer.createTextureFromFile(path);
    if (!texture) mFailed.insert(name);
    return texture;
}

// Replaces the holder's whole list. Going from pages A, B to B, C takes B from 1 to 2 and back to
// 1, while A drops to 0. Nothing is unloaded here, so A keeps its pixels until unloadUnheldPages()
// runs. A name given twice is counted twice and later released twice, which keeps the counts
// balanced.
void TextureCache::holdPages(const void* holder, const std::vector<std::string>& names)
{
    std::vector<Texture*> held;
    std::vector<std::string> toDecode;
    for (const std::string& name : names)
    {
        Texture* page = addPage(name);
        if (!page) continue;
        held.push_back(page);
        ++page->mHolds;
        // Only the files of pages without pixels are requested, and they go to the renderer in one
        // batch after the counts are settled.
        if (!page->isLoaded() && !page->hasFailedToLoad()) toDecode.push_back(page->getPath());
    }
    // The old list goes after the new one is counted, so pages on both stay loaded.
    if (auto it = mHolders.find(holder); it != mHolders.end())
    {
        for (Texture* page : it->second)
            --page->mHolds;
        it->second = std::move(held);
    }
    else
        mHolders.emplace(holder, std::move(held));
    if (!toDecode.empty()) Director::get().getRenderer().prefetchFiles(toDecode);
}

// An unknown holder is ignored, so releasing twice does not lower the counts twice. The sweep that
// follows covers all pages, including those dropped by earlier holdPages() calls.
void TextureCache::releasePages(const void* holder)
{
    auto it = mHolders.find(holder);
    if (it == mHolders.end()) return;
    for (Texture* page : it->second)
        --page->mHolds;
    mHolders.erase(it);
    unloadUnheldPages();
}

// Loads at most one page per call, so a caller can spread the work over several frames. False
// means that no held page could be loaded now; some may still be decoding or be over the budget.
bool TextureCache::loadHeldPageAhead(const void* holder)
{
    auto it = mHolders.find(holder);
    if (it == mHolders.end()) return false;
    Renderer& renderer = Director::get().getRenderer();
    const size_t loaded = getLoadedBytes();
    for (Texture* page : it->second)
    {
        if (page->isLoaded() || page->hasFailedToLoad() || !renderer.isPageDecoded(page)) continue;
        // Four bytes per pixel: a 1024x1024 page needs 4 MiB. If only 2 MiB are left it is passed
        // over, and a later 512x512 page of 1 MiB can still be loaded.
        const size_t bytes =
            4u * static_cast<size_t>(page->getPixelsWide()) * static_cast<size_t>(page->getPixelsHigh());
        if (loaded + bytes > mBudgetBytes) continue;
        renderer.loadPage(page);
        return true;
    }
    return false;
}

// Only the pixels go. The entries stay in mPages, so pointers held by sprite frames remain valid.
void TextureCache::unloadUnheldPages()
{
    Renderer& renderer = Director::get().getRenderer();
    for (auto& [name, page] : mPages)
        if (page->getHolds() == 0 && page->isLoaded()) renderer.unloadPage(page.get());
}

// The holder lists contain plain pointers, so they must not outlive the references in mPages.
void TextureCache::removeAllPages()
{
    mPages.clear();
    mHolders.clear();
}

size_t TextureCache::getLoadedPageBytes() const
{
    size_t bytes = 0;
    for (const auto& [name, page] : mPages)
        bytes += page->getLoadedBytes();
    return bytes;
}

// Pages report their own loaded size, which changes as they come and go; whole images are counted
// at four bytes per pixel for as long as they are cached.
size_t TextureCache::getLoadedBytes() const
{
    size_t bytes = getLoadedPageBytes();
    for (const auto& [name, texture] : mTextures)
        bytes += 4u * static_cast<size_t>(texture->getPixelsWide()) *
                 static_cast<size_t>(texture->getPixelsHigh());
    return bytes;
}

std::vector<std::string> TextureCache::getLoadedPageNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, page] : mPages)
        if (page->isLoaded()) names.push_back(name);
    return names;
}

// Drops names that need no decoding. A name without a file is left out silently and not marked as
// failed, so the later real request still logs it.
std::vector<std::string> TextureCache::pathsToDecode(const std::vector<std::string>& names) const
{
    std::vector<std::string> paths;
    for (const std::string& name : names)
    {
        if (name.empty() || mTextures.count(name) || mPages.count(name) || mFailed.count(name)) continue;
        std::string path = FileUtils::get().fullPathForFilename(name);
        if (!path.empty()) paths.push_back(std::move(path));
    }
    return paths;
}

// Neither this nor decodeTogether() adds anything to the cache; textures are created when
// addImage() or addPage() asks for them.
void TextureCache::prefetch(const std::vector<std::string>& names)
{
    const std::vector<std::string> paths = pathsToDecode(names);
    if (!paths.empty()) Director::get().getRenderer().prefetchFiles(paths);
}

void TextureCache::decodeTogether(const std::vector<std::string>& names)
{
    const std::vector<std::string> paths = pathsToDecode(names);
    // One file gains nothing from other threads.
    if (paths.size() > 1) Director::get().getRenderer().decodeFiles(paths);
}

// Looks in both maps without loading, so null only means that the name is not cached.
Texture* TextureCache::getTextureForKey(const std::string& name) const
{
    if (auto it = mTextures.find(name); it != mTextures.end()) return it->second.get();
    auto it = mPages.find(name);
    return it != mPages.end() ? it->second.get() : nullptr;
}

// Replaces an earlier texture of that name in the cache; objects with their own reference to the
// old one keep it.
void TextureCache::addTexture(const std::string& name, Texture* texture)
{
    if (name.empty() || !texture) return;
    mTextures[name] = texture;
    mFailed.erase(name);
}

void TextureCache::removeUnusedTextures()
{
    for (auto it = mTextures.begin(); it != mTextures.end();)
    {
        // A count of 1 is the cache's own reference, so nobody else retains the texture. erase()
        // returns the next entry, which keeps the loop valid.
        if (it->second->getReferenceCount() == 1)
            it = mTextures.erase(it);
        else
            ++it;
    }
    // Missing files get a new chance, and are logged once more if still missing.
    mFailed.clear();
}

// Pages and their holders are left alone; removeAllPages() clears those.
void TextureCache::removeAllTextures()
{
    mTextures.clear();
    mFailed.clear();
}

std::vector<std::string> TextureCache::getCachedNames() const
{
    std::vector<std::string> names;
    names.reserve(mTextures.size());
    for (const auto& [name, texture] : mTextures)
        names.push_back(name);
    return names;
}

void TextureCache::dumpCachedTextureInfo() const
{
    for (const auto& [name, texture] : mTextures)
        log("texture: %s %dx%d refs %u", name.c_str(), texture->getPixelsWide(), texture->getPixelsHigh(),
            texture->getReferenceCount());
    for (const auto& [name, page] : mPages)
        log("texture: page %s %dx%d %s", name.c_str(), page->getPixelsWide(), page->getPixelsHigh(),
            page->isLoaded() ? "loaded" : "not loaded");
    log("texture: %zu cached and %zu pages, %.1f MiB loaded", mTextures.size(), mPages.size(),
        static_cast<double>(getLoadedBytes()) / (1024.0 * 1024.0));
}

} // namespace engine
