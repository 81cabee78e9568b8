#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace engine
{

class Texture;

// A line or box of text in a TTF face. The font name is what the game asks for
// ("ChelaOne-Regular.ttf", "Arial"); the font table maps it to a shipped face.
//
// The text is rasterised (white on transparent) by the renderer into a cached
// texture, again only when the text, face, size, box or alignment changes; colour
// and opacity are applied when drawing. The content size is the measured text, or
// the box when dimensions are given (a zero box height follows the text). Anchor
// (0.5, 0.5); opacity cascades.
class Label : public Node
{
public:
    static Label* create();
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions = Size::ZERO, TextHAlignment hAlign = TextHAlignment::LEFT,
                         TextVAlignment vAlign = TextVAlignment::TOP);
    static Label* createWithTTF(const std::string& text, const std::string& fontName, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);

    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
              TextHAlignment hAlign, TextVAlignment vAlign);

    void setString(const std::string& text);
    const std::string& getString() const { return mText; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return mFontName; }
    void setFontSize(float size);
    float getFontSize() const { return mRequest.fontSize; }
    void setDimensions(float width, float height) { setDimensions(Size(width, height)); }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return mRequest.dimensions; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return mRequest.hAlign; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return mRequest.vAlign; }
    void setAlignment(TextHAlignment hAlign) { setHorizontalAlignment(hAlign); }
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);

    // Multiplied with the node's displayed colour and opacity.
    void setTextColor(const Color4B& color) { mTextColor = color; }
    const Color4B& getTextColor() const { return mTextColor; }

    // The laid-out lines' own extent (points): within the box, or past it when the text
    // does not fit (the picture is cut at the box).
    const Size& getTextSize() const { return mTextSize; }

    // Makes the content size current: renders now if something changed since the last
    // rendering and the renderer could not measure without rasterising.
    void updateContent();
    // Rasterises labels in `scene` that were measured but not drawn yet, while
    // `timeLeft` says so (a fade prepares its hidden incoming scene). Returns how many.
    static size_t rasterisePending(const Node* scene, const std::function<bool()>& timeLeft);
    Texture* getTexture() const { return mTexture.get(); }
    // How many times the text has been rasterised (tests and benchmarks).
    unsigned getRenderCount() const { return mRenderCount; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;
    const Vertex* getQuad() const { return mQuad; }

protected:
    Label() = default;
    ~Label() override;
    void changed();
    void render(Renderer& renderer);
    void setMeasured(const Size& measured);
    void setPending(bool pending);

    std::string mText;
    std::string mFontName;
    TextRequest mRequest; // fontPath/fallbackPath resolved from mFontName
    Color4B mTextColor = Color4B::WHITE;
    RefPtr<Texture> mTexture;
    Size mTextureSize; // the size the renderer reported, points
    Size mTextSize;
    const Renderer* mRenderedBy = nullptr;
    bool mDirty = true;
    bool mInitialised = false;
    unsigned mRenderCount = 0;
    static constexpr size_t kNotPending = static_cast<size_t>(-1);
    size_t mPendingAt = kNotPending; // where in the pending list, while measured only
    Vertex mQuad[4];
};

} // namespace engine
