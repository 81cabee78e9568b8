#pragma once

#include "engine/render/Renderer.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine
{

class SdlTextRasterizer;
struct SdlPrefetch;
struct SdlRendererLife;

// The SDL2 backend. Batches arrive in pixels and go to SDL_RenderGeometry as they
// are. A window renderer draws each frame straight into the window's back buffer
// (a frame-sized target in between would cost a whole extra copy every frame), so a
// screenshot of a window is read from the back buffer before it is presented. An
// offscreen renderer draws into a software surface and needs no display at all.
class SdlRenderer : public Renderer
{
public:
    // Hardware accelerated when available, otherwise software. Null (logged) on failure.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, bool vsync);
    // Software renderer on an RGBA surface of the given size. Null (logged) on failure.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    ~SdlRenderer() override;

    Texture* createTextureFromFile(const std::string& fullPath) override;
    // Starts decoding on worker threads and returns (decoding to surfaces is
    // thread-safe in SDL_image); the textures are still made on the thread that owns
    // the renderer, each as soon as its own file is ready.
    void prefetchFiles(const std::vector<std::string>& fullPaths) override;
    // Decodes on worker threads and on this one, and returns when this one runs out of
    // files to start (the last few may still be finishing on the workers).
    void decodeFiles(const std::vector<std::string>& fullPaths) override;
    // Every image file made into a texture so far, in order (start-up measurements).
    const std::vector<std::string>& getDecodedFiles() const { return mDecodedFiles; }
    Texture* createTextureFromRGBA(const uint8_t* pixels, int width, int height,
                                   const std::string& name) override;
    Texture* createPageFromFile(const std::string& fullPath) override;
    bool loadPage(Texture* page) override;
    bool isPageDecoded(const Texture* page) const override;
    void unloadPage(Texture* page) override;
    Texture* renderText(const TextRequest& request, Size& outSize, Size* outTextSize = nullptr) override;
    bool measureText(const TextRequest& request, Size& outSize, Size* outTextSize = nullptr) override;

    void beginFrame(const Color4B& clearColor) override;
    void endFrame() override;
    // Offscreen, or inside a frame: written at once. A window between frames: the next
    // frame is captured as it ends (and logged), since a presented one cannot be read.
    bool saveScreenshot(const std::string& path) override;
    // Writes the frame being drawn to `path` just before it is presented.
    void captureNextFrame(const std::string& path);

    SDL_Renderer* getSdlRenderer() const { return mRenderer; }
    bool isSoftware() const { return mSoftware; }
    // Output size in pixels (the window's drawable size, or the offscreen surface's).
    void getOutputSize(int& width, int& height) const;

protected:
    void submit(const Texture* texture, const Vertex* vertices, size_t vertexCount, const int* indices,
                size_t indexCount, const BlendFunc& blend) override;
    void applyClip(const Rect* pixelRect) override;

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, bool software);
    bool init();
    Texture* wrapTexture(SDL_Texture* texture, int width, int height, const std::string& name);
    bool writeScreenshot(const std::string& path);
    // The decoded file when it is being prefetched (waits for it); null otherwise.
    SDL_Surface* takePrefetched(const std::string& fullPath);
    void startBatch(const std::vector<std::string>& fullPaths, bool helpHere);
    SDL_Texture* uploadFile(const std::string& fullPath, int& width, int& height, std::vector<Vec2>& cover);
    int blendModeFor(const BlendFunc& blend);
    void clipToRect(const Vertex* vertices, size_t vertexCount, const int* indices, size_t indexCount);

    SDL_Renderer* mRenderer = nullptr;
    SDL_Surface* mSurface = nullptr; // offscreen only, owned
    bool mSoftware = false;
    std::vector<std::string> mPendingCaptures; // window captures for the next frame's end
    // Batches of files decoding ahead; a batch goes when all its files are taken, or
    // when a newer batch wants none of those it still holds.
    std::vector<std::unique_ptr<SdlPrefetch>> mPrefetches;
    std::vector<std::string> mDecodedFiles;
    bool mInFrame = false;
    bool mForeignReported = false;
    bool mClipEmpty = false; // an empty clip draws nothing (SDL would read it as "no clip")
    // SDL's software renderer drops textured triangles under a clip rectangle once
    // the clipped part of their texture rounds to nothing (a 1 x 1 texture clipped by
    // half, say), so in software we clip the triangles ourselves.
    bool mClipActive = false;
    float mClipX0 = 0, mClipY0 = 0, mClipX1 = 0, mClipY1 = 0;
    std::vector<Vertex> mClippedVertices;
    std::vector<int> mClippedIndices;
    std::vector<int> mRemap;
    RefPtr<Texture> mWhite; // stands in for "no texture" so untextured shapes batch too
    std::shared_ptr<SdlRendererLife> mLife;
    std::unique_ptr<SdlTextRasterizer> mText;
    std::vector<uint8_t> mTextPixels;
    // SDL blend mode per (src, dst) pair that has no built-in mode; -1 until composed.
    std::array<int, 100> mCustomModes;
};

} // namespace engine
