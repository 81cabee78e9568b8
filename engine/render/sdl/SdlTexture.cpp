/*
 * Ties an SDL texture handle to an engine Texture and destroys it only while the shared life
 * record still names a renderer.
 */
#include "engine/render/sdl/SdlTexture.h"

#include <SDL.h>

namespace engine
{

SdlTexture* SdlTexture::create(SDL_Texture* texture, int width, int height, const std::string& name,
                               std::shared_ptr<SdlRendererLife> life)
{
    // No object is made for a null handle here, whereas createPage starts without one on purpose.
    if (!texture) return nullptr;
    auto* t = new SdlTexture(texture, width, height, name, std::move(life));
    t->autorelease();
    return t;
}

SdlTexture* SdlTexture::createPage(int width, int height, const std::string& name,
                                   std::shared_ptr<SdlRendererLife> life)
{
    auto* t = new SdlTexture(nullptr, width, height, name, std::move(life));
    t->autorelease();
    return t;
}

void SdlTexture::setPixels(SDL_Texture* texture)
{
    // The old handle must be freed before mHandle is overwritten, or it would be lost. Passing
    // null leaves the page empty.
    if (mHandle && mLife && mLife->renderer) SDL_DestroyTexture(getSdlTexture());
    mHandle = texture;
}

SdlTexture::SdlTexture(SDL_Texture* texture, int width, int height, const std::string& name,
                       std::shared_ptr<SdlRendererLife> life)
    : Texture(width, height, name, texture), mLife(std::move(life))
{
}

SdlTexture::~SdlTexture()
{
    if (mHandle && mLife && mLife->renderer) SDL_DestroyTexture(getSdlTexture());
}

} // namespace engine
