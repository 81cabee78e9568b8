// An atlas property list: frames read beside a real page, then looked up.
#include "FuzzSupport.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::quietLog();
    // The static initialiser runs once per process, so the pictures are copied for the first input
    // only.
    static const bool ready = []
    {
        std::error_code ec;
        // With an error_code the copy reports failure without throwing. The picture is stored as
        // page.png and also as fuzz.png, which shares its stem with the fuzz.plist written below.
        std::filesystem::copy_file(std::filesystem::path(TARVOLIN_FUZZ_FIXTURES) / "engine" / "atlas" /
                                       "page.png",
                                   fuzz::scratch() / "page.png", ec);
        std::filesystem::copy_file(std::filesystem::path(TARVOLIN_FUZZ_FIXTURES) / "engine" / "atlas" /
                                       "page.png",
                                   fuzz::scratch() / "fuzz.png", ec);
        return true;
    }();
    (void)ready;
    engine::SpriteFrameCache& frames = engine::Director::get().getSpriteFrameCache();
    const std::string path = fuzz::writeScratch("fuzz.plist", data, size);
    frames.addSpriteFramesWithFile(path);
    (void)frames.getSpriteFrameByName("frame.png");
    // Both caches outlive this call and the next input reuses the same path, so they are emptied
    // to have it read afresh.
    frames.removeSpriteFrames();
    engine::Director::get().getTextureCache().removeAllTextures();
    engine::AutoreleasePool::get().clear();
    return 0;
}
