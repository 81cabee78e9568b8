/*
 * Adds a background fill and optional clipping to a widget. visit() brackets the normal traversal
 * with a clip rectangle, while draw() emits the background as a single quad.
 */
#include "engine/widgets/Layout.h"

#include "engine/render/Renderer.h"

namespace engine
{

Layout* Layout::create()
{
    return createAutoreleased<Layout>();
}

Layout* Layout::create(const Size& size)
{
    Layout* layout = create();
    if (layout) layout->setContentSize(size);
    return layout;
}

bool Layout::init()
{
    return Widget::init();
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentTransform)
{
    if (!isVisible()) return;
    if (!mClipping)
    {
        Widget::visit(renderer, parentTransform);
        return;
    }
    // The clip rectangle is needed in world space, but Widget::visit() below still takes the
    // parent's transform.
    AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    renderer.pushClip(world.applyToRect(Rect(Vec2::ZERO, getContentSize())));
    Widget::visit(renderer, parentTransform);
    // Every push needs its pop, or the clip would stay on for nodes drawn later.
    renderer.popClip();
}

void Layout::draw(Renderer& renderer, const AffineTransform& transform)
{
    if (mBackground.a == 0) return;
    const Size& s = getContentSize();
    Color4B c = mBackground;
    // The fill fades with the widget: alpha 200 at displayed opacity 128 becomes 100.
    c.a = static_cast<uint8_t>(c.a * getDisplayedOpacity() / 255);
    // Corners are transformed one by one, so a rotated layout gets a rotated fill. With no
    // texture, the texture coordinates stay zero.
    Vertex q[4] = {{transform.apply({0, 0}), c, {0, 0}},
                   {transform.apply({s.width, 0}), c, {0, 0}},
                   {transform.apply({0, s.height}), c, {0, 0}},
                   {transform.apply({s.width, s.height}), c, {0, 0}}};
    renderer.drawQuads(nullptr, q, 1, getBlendFunc());
}

} // namespace engine
