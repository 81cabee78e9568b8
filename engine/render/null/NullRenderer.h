#pragma once

#include "engine/render/Renderer.h"

#include <span>
#include <string>
#include <vector>

namespace engine
{

// A renderer that draws nothing and remembers what it was asked to draw, so tests
// can check the order, transforms, opacity and tint the node tree produces.
// Textures from files take their size from the PNG header; text gets an
// approximate size (0.55 x font size per character, 1.2 x font size per line).
class NullRenderer : public Renderer
{
public:
    struct Submission
    {
        DrawCommand command;
        std::vector<Vertex> vertices;      // design points, as the nodes produced them
        std::vector<Vertex> pixelVertices; // as handed to the backend
        std::vector<int> indices;
        bool clipped = false;
        Rect clip; // pixels, when clipped
    };

    NullRenderer();

    Texture* createTextureFromFile(const std::string& fullPath) override;
    Texture* createTextureFromRGBA(const uint8_t* pixels, int width, int height,
                                   const std::string& name) override;
    // Pages load and unload as flags only; a file that is not a PNG fails as a page would.
    Texture* createPageFromFile(const std::string& fullPath) override;
    bool loadPage(Texture* page) override;
    void unloadPage(Texture* page) override;
    Texture* renderText(const TextRequest& request, Size& outSize, Size* outTextSize = nullptr) override;
    bool saveScreenshot(const std::string&) override { return false; }

    // Starts a new record (the previous frame's submissions are dropped).
    void beginFrame(const Color4B& clearColor) override;
    void endFrame() override;

    // Submissions since the last beginFrame or clearRecords, in order.
    std::span<const Submission> getSubmissions() const { return {mSubmissions.data(), mSubmissionCount}; }
    std::vector<DrawCommand> getCommands() const;
    void clearRecords() { mSubmissionCount = 0; }
    // Off: submissions are counted but not recorded, nor are text requests (benchmarks,
    // the headless host: a run of hours would keep every label it ever drew).
    void setRecording(bool recording) { mRecording = recording; }

    const Color4B& getClearColor() const { return mClearColor; }
    unsigned getFramesEnded() const { return mFramesEnded; }
    // Every text request made while recording (label tests check fonts and boxes).
    const std::vector<TextRequest>& getTextRequests() const { return mTextRequests; }

protected:
    void submit(const Texture* texture, const Vertex* vertices, size_t vertexCount, const int* indices,
                size_t indexCount, const BlendFunc& blend) override;
    void applyClip(const Rect* pixelRect) override;

private:
    Vec2 toDesign(const Vec2& pixel) const;

    // Kept across frames with their capacity, so recording a steady frame reuses memory.
    std::vector<Submission> mSubmissions;
    size_t mSubmissionCount = 0;
    bool mRecording = true;
    bool mClipped = false;
    Rect mClip;
    Color4B mClearColor;
    unsigned mFramesEnded = 0;
    std::vector<TextRequest> mTextRequests;
};

} // namespace engine
