#pragma once

#include "engine/widgets/Widget.h"

namespace engine
{

// A sized container; with clipping on, children draw only inside its box.
class Layout : public Widget
{
public:
    static Layout* create();
    static Layout* create(const Size& size);
    bool init() override;

    void setClippingEnabled(bool enabled) { mClipping = enabled; }
    bool isClippingEnabled() const { return mClipping; }
    // A solid background colour (alpha 0: none).
    void setBackgroundColor(const Color4B& color) { mBackground = color; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    bool mClipping = false;
    Color4B mBackground{0, 0, 0, 0};
};

} // namespace engine
