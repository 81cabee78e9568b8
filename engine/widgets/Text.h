/*
 * Declares a text widget that owns no text itself: strings, fonts and colours all live in its
 * child label.
 */
#pragma once

#include "engine/render/Renderer.h"
#include "engine/widgets/Widget.h"

#include <string>

namespace engine
{

class Label;

// A label as a widget; its size follows the text.
class Text : public Widget
{
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    // Reads the label's own string by reference.
    const std::string& getString() const;
    void setFontSize(float size);
    void setFontName(const std::string& name);
    void setTextColor(const Color4B& color);
    void setTextAreaSize(const Size& size);
    void setTextHorizontalAlignment(TextHAlignment alignment);
    void setTextVerticalAlignment(TextVAlignment alignment);
    // Changes made directly on the label skip syncSize(), so the widget's size can lag until the
    // next visit().
    Label* getLabel() const { return mLabel; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

private:
    // Copies the label's size to the widget; needs mLabel set by init().
    void syncSize();
    Label* mLabel = nullptr; // child
};

} // namespace engine
