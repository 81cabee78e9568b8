/*
 * Wraps a Label child and keeps the widget's content size equal to the label's. Setters that
 * change the text, font or area forward to the label and then call syncSize(); visit() catches
 * size changes that happened without them.
 */
#include "engine/widgets/Text.h"

#include "engine/scene/Label.h"

namespace engine
{

Text* Text::create()
{
    return createAutoreleased<Text>();
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize)
{
    Text* widget = create();
    if (!widget) return nullptr;
    // These go straight to the label because setString() below syncs the size once for all three.
    widget->mLabel->setFontName(fontName);
    widget->mLabel->setFontSize(fontSize);
    widget->setString(text);
    return widget;
}

bool Text::init()
{
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    mLabel = Label::create("", "ChelaOne-Regular.ttf", 24);
    // The other methods use mLabel without checking it, so a widget without a label must not be
    // created.
    if (!mLabel) return false;
    // The label's lower left corner sits on the widget's origin, so equal sizes make the two boxes
    // coincide.
    mLabel->setAnchorPoint(Vec2::ZERO);
    addChild(mLabel);
    return true;
}

void Text::syncSize()
{
    setContentSize(mLabel->getContentSize());
}

void Text::setString(const std::string& text)
{
    mLabel->setString(text);
    syncSize();
}

const std::string& Text::getString() const
{
    return mLabel->getString();
}

void Text::setFontSize(float size)
{
    mLabel->setFontSize(size);
    syncSize();
}

void Text::setFontName(const std::string& name)
{
    mLabel->setFontName(name);
    syncSize();
}

void Text::setTextColor(const Color4B& color)
{
    mLabel->setTextColor(color);
}

void Text::setTextAreaSize(const Size& size)
{
    // The widget takes whatever size the label reports afterwards, not the requested one directly.
    mLabel->setDimensions(size);
    syncSize();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment)
{
    mLabel->setHorizontalAlignment(alignment);
}

void Text::setTextVerticalAlignment(TextVAlignment alignment)
{
    mLabel->setVerticalAlignment(alignment);
}

void Text::visit(Renderer& renderer, const AffineTransform& parentTransform)
{
    // The label measures itself lazily; keep the widget's box in step before drawing.
    if (getContentSize() != mLabel->getContentSize()) syncSize();
    Widget::visit(renderer, parentTransform);
}

} // namespace engine
