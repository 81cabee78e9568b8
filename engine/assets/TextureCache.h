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
    // Whole pictures about to be asked for one after another (a room's tiles): those not
    // cached decode side by side now, so the addImage calls that follow only upload.
    void decodeTogether(const std::vector<std::string>& names);
    Texture* getTextureForKey(const std::string& name) const;
    void addTexture(const std::string& name, Texture* texture);
    // Drops every texture no one else holds.
    void removeUnusedTextures();
    void removeAllTextures();

    // Atlas pages: made at once at their file's size, with no pixels until they are
    // first drawn or held. They stay in the cache whatever is removed above. Null
    // (logged once) as for addImage.
    Texture* addPage(const std::string& name);
    // The pages a holder (a scene) needs: those not loaded start decoding in the
    // background now, so they are ready when the holder first draws. A holder's earlier
    // list is replaced. Names that are not pages (yet) are made pages.
    void holdPages(const void* holder, const std::vector<std::string>& names);
    // The holder is done: every page no holder needs any more is unloaded, also one
    // that was drawn without being held.
    void releasePages(const void* holder);
    // Loads one page the holder needs that is decoded and fits the budget beside what is
    // loaded (a fade uploads its incoming scene's pages ahead while that scene is hidden,
    // so its first frame does not upload them all). Never waits for a decode. True when
    // a page was loaded.
    bool loadHeldPageAhead(const void* holder);
    // The most texture memory a page loaded ahead may bring the total to.
    void setBudgetBytes(size_t bytes) { mBudgetBytes = bytes; }
    size_t getBudgetBytes() const { return mBudgetBytes; }
    // Forgets every page and hold (the director's reset).
    void removeAllPages();
    // Bytes of all loaded pages, and the pages loaded now.
    size_t getLoadedPageBytes() const;
    // Bytes of every picture in memory: the loaded pages and the whole pictures (4 a pixel).
    size_t getLoadedBytes() const;
    std::vector<std::string> getLoadedPageNames() const;
    std::vector<std::string> getCachedNames() const;
    // One log line per cached texture with its size (the start-up report).
    void dumpCachedTextureInfo() const;

private:
    Texture* loadFromFile(const std::string& name, bool page);
    // The files of those names that are neither cached nor known to fail.
    std::vector<std::string> pathsToDecode(const std::vector<std::string>& names) const;
    void unloadUnheldPages();

    std::map<std::string, RefPtr<Texture>> mTextures;
    std::map<std::string, RefPtr<Texture>> mPages;
    std::map<const void*, std::vector<Texture*>> mHolders; // the pages each holds (kept by mPages)
    std::set<std::string> mFailed;                         // logged once; cleared with the cache
    size_t mBudgetBytes = size_t{48} << 20;
};

} // namespace engine
