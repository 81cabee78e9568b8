/*
 * Walks a scene's node tree in drawing order and gathers the labels, word pictures and enabled
 * buttons that can be seen, each with its screen rectangle. collect starts a Walker at the root:
 * walk settles visibility, clipping and layer names, visit turns a node into an item, and add
 * drops what a scrolling view cuts off. Since items arrive bottom first, a covering backdrop only
 * has to empty the list built so far. Item rectangles go through screenRect, so they can be
 * compared with each other and with the visible area.
 */
#include "game/ui/UILayout.h"

#include "game/core/TextBinding.h"
#include "game/ui/OnScreenLayer.h"
#include "game/ui/UIState.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/widgets/Layout.h"

#include <algorithm>

namespace
{
// A backdrop this opaque hides what is under it.
constexpr uint8_t kCoveringOpacity = 128;

engine::Rect contentRect(const engine::Node* node)
{
    const engine::Size size = node->getContentSize();
    return UILayout::screenRect(node, {0, 0, size.width, size.height});
}

bool contains(const engine::Rect& outer, const engine::Vec2& point)
{
    return point.x >= outer.getMinX() && point.x <= outer.getMaxX() && point.y >= outer.getMinY() &&
           point.y <= outer.getMaxY();
}

// Allows one point of slack on each side, so small rounding differences do not count: an outer
// left edge at 0.8 still covers an inner one at 0, while 1.5 does not.
bool covers(const engine::Rect& outer, const engine::Rect& inner)
{
    return outer.getMinX() <= inner.getMinX() + 1 && outer.getMaxX() >= inner.getMaxX() - 1 &&
           outer.getMinY() <= inner.getMinY() + 1 && outer.getMaxY() >= inner.getMaxY() - 1;
}

// Where the lines sit inside the label's box, as the rasteriser places them.
engine::Rect linesRect(const engine::Label* label)
{
    const engine::Size box = label->getContentSize();
    engine::Size text = label->getTextSize();
    // With no usable text size the whole box stands in for the lines, and every alignment then
    // gives offset 0.
    if (text.width <= 0 || text.height <= 0) text = box;
    // y points up, so lines at the top start at the height left over. A 40 x 20 text in a 100 x 60
    // box starts at (0, 40) by default, at (30, 20) when centred both ways and at (60, 0) when
    // right and bottom aligned.
    float x = 0, y = box.height - text.height; // top
    if (label->getHorizontalAlignment() == engine::TextHAlignment::CENTER)
        x = (box.width - text.width) * 0.5f;
    else if (label->getHorizontalAlignment() == engine::TextHAlignment::RIGHT)
        x = box.width - text.width;
    if (label->getVerticalAlignment() == engine::TextVAlignment::CENTER)
        y = (box.height - text.height) * 0.5f;
    else if (label->getVerticalAlignment() == engine::TextVAlignment::BOTTOM)
        y = 0;
    return UILayout::screenRect(label, {x, y, text.width, text.height});
}

bool isPicture(const engine::Node* node)
{
    return dynamic_cast<const engine::Sprite*>(node) || dynamic_cast<const engine::Scale9Sprite*>(node) ||
           dynamic_cast<const engine::MenuItem*>(node);
}

// A label's place: its own box when both sides are fixed, else the nearest picture
// under it that holds its middle (a button's caption, a panel's line).
engine::Rect placeOf(const engine::Label* label, const engine::Rect& lines)
{
    const engine::Size dims = label->getDimensions();
    if (dims.width > 0 && dims.height > 0) return contentRect(label);
    const engine::Vec2 middle(lines.getMidX(), lines.getMidY());
    // The first match going up wins, so a caption on a button on a panel gets the button. A
    // picture that does not hold the middle is passed over and the search goes on above it.
    for (const engine::Node* at = label->getParent(); at; at = at->getParent())
    {
        if (!isPicture(at) || at->getContentSize().width <= 0 || at->getContentSize().height <= 0) continue;
        const engine::Rect picture = contentRect(at);
        if (contains(picture, middle)) return picture;
    }
    // The zero width marks "no place"; describe writes it as a null box.
    return {};
}

// State of one pass over the tree. It appends to the caller's vector, and clip changes during the
// recursion, so each walk call must leave it as it found it.
struct Walker
{
    std::vector<UILayout::Item>& items;
    engine::Rect screen;
    engine::Rect clip; // a scrolling view's window (empty: none)

    void walk(const engine::Node* node, const std::string& layer)
    {
        // Returning here skips the children too, whatever their own visibility says.
        if (!node->isVisible() || node->getDisplayedOpacity() == 0) return;
        // What a scrolling view shows only in part is scrolled out of it, not misplaced.
        const engine::Rect outerClip = clip;
        if (auto* view = dynamic_cast<const engine::Layout*>(node); view && view->isClippingEnabled())
            clip = contentRect(node);
        // Puts the clip back on every way out, including the early return below for a layer that
        // is off screen. Otherwise the siblings walked next would be tested against this view's
        // window.
        struct Restore
        {
            engine::Rect& clip;
            engine::Rect saved;
            ~Restore() { clip = saved; }
        } restore{clip, outerClip};
        std::string here = layer;
        if (auto* screenLayer = dynamic_cast<const OnScreenLayer*>(node))
        {
            if (!screenLayer->isOnScreen()) return;
            // Nested layers override outer ones: an item carries the name of the innermost layer
            // above it.
            here = UIState::className(*screenLayer);
        }
        const auto& children = node->getChildren();
        size_t i = 0;
        // Relies on the children being sorted by z. With z orders -2, -1, 0 and 3 the first two
        // are walked before the node itself and the others after it, which decides what a backdrop
        // wipes out.
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            walk(children[i], here);
        visit(node, here);
        for (; i < children.size(); ++i)
            walk(children[i], here);
    }

    void add(UILayout::Item&& item)
    {
        // An item must lie wholly inside the window, give or take a point: with a window from y
        // 100 to 400, a button from 390 to 430 is dropped.
        if (clip.size.width > 0 && !covers(clip, item.rect)) return;
        items.push_back(std::move(item));
    }

    void visit(const engine::Node* node, const std::string& layer)
    {
        if (auto* label = dynamic_cast<const engine::Label*>(node))
        {
            if (label->getString().empty()) return;
            UILayout::Item item;
            item.node = node;
            item.text = label->getString();
            item.rect = linesRect(label);
            item.box = placeOf(label, item.rect);
            item.layer = layer;
            add(std::move(item));
        }
        else if (auto* binding = dynamic_cast<const TextBinding*>(node->getUserObject());
                 binding && binding->isPicture() && dynamic_cast<const engine::Sprite*>(node))
        {
            // Words drawn as a picture ("Tap!") are read like a text.
            UILayout::Item item;
            item.node = node;
            // The key in brackets stands in for the drawn words. The box stays empty, so describe
            // gives null for it.
            item.text = "[" + binding->getKey() + "]";
            item.rect = contentRect(node);
            item.layer = layer;
            add(std::move(item));
        }
        else if (auto* button = dynamic_cast<const engine::MenuItem*>(node))
        {
            // Only the button item is left out; walk still goes through the children, so a
            // disabled button's caption is listed as text.
            if (!button->isEnabled()) return;
            UILayout::Item item;
            item.kind = UILayout::Item::Kind::Button;
            item.node = node;
            item.rect = contentRect(node);
            item.layer = layer;
            add(std::move(item));
        }
        else if (auto* backdrop = dynamic_cast<const engine::LayerColor*>(node))
        {
            // Drops the items of every layer drawn so far, while anything drawn later is still
            // added. An opacity of 128 is enough, 127 is not.
            if (backdrop->getDisplayedOpacity() >= kCoveringOpacity && covers(contentRect(backdrop), screen))
                items.clear();
        }
    }
};

engine::Value rectValue(const engine::Rect& r)
{
    auto round = [](float v)
    { return engine::Value(static_cast<double>(static_cast<int>(v * 10 + (v < 0 ? -0.5f : 0.5f))) / 10); };
    return engine::ValueVector{round(r.getMinX()), round(r.getMinY()), round(r.size.width),
                               round(r.size.height)};
}
} // namespace

std::vector<UILayout::Item> UILayout::collect(const engine::Scene* scene)
{
    std::vector<Item> items;
    if (auto* fade = dynamic_cast<const engine::TransitionFade*>(scene)) scene = fade->getInScene();
    // Checked after the fade is unwrapped, so it catches both a null argument and a fade without
    // an incoming scene.
    if (!scene) return items;
    Walker walker{items, visibleRect(), engine::Rect()};
    walker.walk(scene, "world");
    return items;
}

void UILayout::describe(const std::vector<Item>& items, engine::ValueMap& ui)
{
    engine::ValueVector texts, buttons;
    for (const Item& item : items)
    {
        engine::ValueMap entry{{"layer", engine::Value(item.layer)}, {"rect", rectValue(item.rect)}};
        if (item.kind == Item::Kind::Text)
        {
            entry["text"] = engine::Value(item.text);
            entry["box"] = item.box.size.width > 0 ? rectValue(item.box) : engine::Value();
            texts.emplace_back(std::move(entry));
        }
        else
            buttons.emplace_back(std::move(entry));
    }
    // Both keys are written even when their lists are empty, replacing earlier values; other
    // entries of ui stay.
    ui["texts"] = std::move(texts);
    ui["buttons"] = std::move(buttons);
}

engine::Rect UILayout::visibleRect()
{
    const engine::Director& director = engine::Director::get();
    return {director.getVisibleOrigin(), director.getVisibleSize()};
}

// All four corners are converted because a turned node can have its extremes at any of them: a 100
// x 20 area turned by 90 degrees gives a box 20 wide and 100 high.
engine::Rect UILayout::screenRect(const engine::Node* node, const engine::Rect& local)
{
    const engine::Vec2 corners[4] = {
        node->convertToWorldSpace({local.getMinX(), local.getMinY()}),
        node->convertToWorldSpace({local.getMaxX(), local.getMinY()}),
        node->convertToWorldSpace({local.getMinX(), local.getMaxY()}),
        node->convertToWorldSpace({local.getMaxX(), local.getMaxY()}),
    };
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const engine::Vec2& c : corners)
    {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// A null node or a null ancestor gives false, as the loop ends before null is ever compared.
bool UILayout::isWithin(const engine::Node* node, const engine::Node* ancestor)
{
    for (; node; node = node->getParent())
        if (node == ancestor) return true;
    return false;
}
