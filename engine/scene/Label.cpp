#include "engine/scene/Label.h"

#include "engine/assets/FontTable.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"

namespace engine
{

Label* Label::create()
{
    auto* label = new Label();
    label->init();
    label->autorelease();
    return label;
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize,
                     const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign)
{
    auto* label = new Label();
    label->init(text, fontName, fontSize, dimensions, hAlign, vAlign);
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign)
{
    return create(text, fontName, fontSize, dimensions, hAlign, vAlign);
}

bool Label::init()
{
    return init("", "", 24, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP);
}

bool Label::init(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                 TextHAlignment hAlign, TextVAlignment vAlign)
{
    Node::init();
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    mText = text;
    mFontName = fontName;
    // Resolves the face into mRequest, so it has to run whenever mFontName changes; setFontName
    // does the same.
    FontTable::get().fill(fontName, mRequest);
    mRequest.fontSize = fontSize;
    mRequest.dimensions = dimensions;
    mRequest.hAlign = hAlign;
    mRequest.vAlign = vAlign;
    // Must come before changed(), which otherwise only marks the label dirty and leaves the
    // content size unmeasured.
    mInitialised = true;
    changed();
    return true;
}

void Label::setString(const std::string& text)
{
    // Setting the same text again costs no rasterising, so callers may do it every frame. The
    // other setters have the same guard.
    if (text == mText) return;
    mText = text;
    changed();
}

void Label::setFontName(const std::string& fontName)
{
    if (fontName == mFontName) return;
    mFontName = fontName;
    FontTable::get().fill(fontName, mRequest);
    changed();
}

void Label::setFontSize(float size)
{
    if (size == mRequest.fontSize) return;
    mRequest.fontSize = size;
    changed();
}

void Label::setDimensions(const Size& dimensions)
{
    if (dimensions == mRequest.dimensions) return;
    mRequest.dimensions = dimensions;
    changed();
}

void Label::setHorizontalAlignment(TextHAlignment alignment)
{
    if (alignment == mRequest.hAlign) return;
    mRequest.hAlign = alignment;
    changed();
}

void Label::setVerticalAlignment(TextVAlignment alignment)
{
    if (alignment == mRequest.vAlign) return;
    mRequest.vAlign = alignment;
    changed();
}

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign)
{
    // Each setter renders for itself, so changing both alignments rasterises the text twice.
    setHorizontalAlignment(hAlign);
    setVerticalAlignment(vAlign);
}

namespace
{
// Labels measured but not rasterised yet, each knowing its place here (swap-removed,
// so a label changing its text every frame allocates nothing once this has grown).
// Never destroyed: a label released during static destruction still finds it.
std::vector<Label*>& pendingLabels()
{
    static auto* pending = new std::vector<Label*>();
    return *pending;
}

const Node* rootOf(const Node* node)
{
    while (node->getParent())
        node = node->getParent();
    return node;
}
} // namespace

Label::~Label()
{
    setPending(false);
}

void Label::setPending(bool pending)
{
    std::vector<Label*>& list = pendingLabels();
    if (pending == (mPendingAt != kNotPending)) return;
    if (pending)
    {
        mPendingAt = list.size();
        list.push_back(this);
        return;
    }
    list[mPendingAt] = list.back();
    list[mPendingAt]->mPendingAt = mPendingAt;
    list.pop_back();
    mPendingAt = kNotPending;
}

// Layout code reads the content size right after changing a label, so the new text is
// measured at once. Its pixels wait for the first draw where the renderer can measure
// without rasterising: a screen built with many labels pays only for those it shows,
// and a fade rasterises the incoming scene's ahead (rasterisePending).
void Label::changed()
{
    mDirty = true;
    if (!mInitialised) return;
    Renderer& renderer = Director::get().getRenderer();
    Size measured;
    mRequest.text = mText;
    mTextSize = Size::ZERO;
    const bool deferred = !mText.empty() && renderer.measureText(mRequest, measured, &mTextSize);
    mRequest.text.clear();
    if (!deferred)
    {
        render(renderer);
        return;
    }
    mTexture = nullptr;
    mRenderedBy = &renderer;
    setMeasured(measured);
    setPending(true);
}

void Label::setMeasured(const Size& measured)
{
    mTextureSize = measured;
    const Size& box = mRequest.dimensions;
    setContentSize(
        {box.width > 0 ? box.width : measured.width, box.height > 0 ? box.height : measured.height});
}

void Label::updateContent()
{
    // A measured label's size is current already; its pixels wait for the first draw.
    if (mDirty && mPendingAt == kNotPending) render(Director::get().getRenderer());
}

void Label::render(Renderer& renderer)
{
    mRequest.text = mText;
    Size measured;
    mTextSize = Size::ZERO;
    mTexture = mText.empty() ? nullptr : renderer.renderText(mRequest, measured, &mTextSize);
    if (mText.empty()) measured = mRequest.dimensions;
    mRequest.text.clear();
    ++mRenderCount;
    mRenderedBy = &renderer;
    mDirty = false;
    setPending(false);
    setMeasured(measured);
}

size_t Label::rasterisePending(const Node* scene, const std::function<bool()>& timeLeft)
{
    Renderer& renderer = Director::get().getRenderer();
    std::vector<Label*>& list = pendingLabels();
    size_t done = 0;
    // From the back, so the swap-removal of a rasterised label moves only labels seen.
    for (size_t i = list.size(); i-- > 0 && timeLeft();)
    {
        if (i >= list.size()) continue;
        Label* label = list[i];
        if (rootOf(label) != scene) continue;
        label->render(renderer);
        ++done;
    }
    return done;
}

void Label::draw(Renderer& renderer, const AffineTransform& transform)
{
    // A label made before the host installed its renderer holds the other one's texture.
    if (mDirty || mRenderedBy != &renderer) render(renderer);
    if (!mTexture) return;

    // The texture covers the whole laid-out box; in a box it is drawn from the top.
    const float w = mTextureSize.width, h = mTextureSize.height;
    const float y0 = mContentSize.height - h;
    mQuad[0].position = transform.apply({0, y0});
    mQuad[1].position = transform.apply({w, y0});
    mQuad[2].position = transform.apply({0, y0 + h});
    mQuad[3].position = transform.apply({w, y0 + h});
    mQuad[0].texCoord = {0, 1};
    mQuad[1].texCoord = {1, 1};
    mQuad[2].texCoord = {0, 0};
    mQuad[3].texCoord = {1, 0};
    auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
    const Color4B color(mul(mTextColor.r, mDisplayedColor.r), mul(mTextColor.g, mDisplayedColor.g),
                        mul(mTextColor.b, mDisplayedColor.b), mul(mTextColor.a, mDisplayedOpacity));
    for (auto& v : mQuad)
        v.color = color;
    renderer.drawQuads(mTexture.get(), mQuad, 1, mBlendFunc);
}

} // namespace engine
