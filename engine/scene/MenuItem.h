#pragma once

#include "engine/scene/Node.h"

#include <functional>

namespace engine
{

// Base of menu entries. A menu selects an item while a finger rests on it and
// activates it when the finger lifts inside; activate() calls the callback with the
// item. Anchor (0.5, 0.5); opacity and colour cascade to the item's pictures.
// The specialised items live in MenuItemSprite, MenuItemImage, MenuItemLabel and
// MenuItemToggle.
class MenuItem : public Node
{
public:
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create();
    static MenuItem* create(Callback callback);
    bool init() override;
    bool initWithCallback(Callback callback);

    void setCallback(Callback callback) { mCallback = std::move(callback); }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }

    virtual void selected();
    virtual void unselected();
    virtual void activate();
    bool isSelected() const { return mSelected; }

    // The area that takes touches, in the item's own space (its content box).
    virtual Rect getTouchRect();
    // Bounding box in the parent's space.
    Rect rect() const { return getBoundingBox(); }

protected:
    MenuItem() = default;

    Callback mCallback;
    bool mEnabled = true;
    bool mSelected = false;
};

} // namespace engine
