#pragma once

#include "engine/render/Texture.h"

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine
{

// Shared between a renderer and its textures: SDL frees every texture with its
// renderer, so a texture outliving the renderer must not free its handle again.
struct SdlRendererLife
{
    SDL_Renderer* renderer = nullptr;
};

// A Texture whose handle is an SDL_Texture it owns.
class SdlTexture : public Texture
{
public:
    // Takes ownership of `texture`; autoreleased.
    static SdlTexture* create(SDL_Texture* texture, int width, int height, const std::string& name,
                              std::shared_ptr<SdlRendererLife> life);
    ~SdlTexture() override;

    // An atlas page of this size with no pixels yet; autoreleased.
    static SdlTexture* createPage(int width, int height, const std::string& name,
                                  std::shared_ptr<SdlRendererLife> life);
    // A page's pixels arriving (taking ownership) or going (freed).
    void setPixels(SDL_Texture* texture);

    SDL_Texture* getSdlTexture() const { return static_cast<SDL_Texture*>(mHandle); }
    bool belongsTo(const SdlRendererLife* life) const { return mLife.get() == life; }

private:
    SdlTexture(SDL_Texture* texture, int width, int height, const std::string& name,
               std::shared_ptr<SdlRendererLife> life);
    std::shared_ptr<SdlRendererLife> mLife;
};

} // namespace engine
