/*
 * Holds up to three pictures as children and picks the visible one from the enabled and selected
 * flags. The picture setters go through replaceImage, and it and the state methods end in
 * updateImagesVisibility, which works out the visibility afresh. Pictures and states can therefore
 * be set in either order.
 */
#include "engine/scene/MenuItemSprite.h"

namespace engine
{

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback)
{
    auto* item = new MenuItemSprite();
    item->initWithNormalSprite(normal, selected, disabled, std::move(callback));
    item->autorelease();
    return item;
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback)
{
    return create(normal, selected, nullptr, std::move(callback));
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback)
{
    initWithCallback(std::move(callback));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(RefPtr<Node>& slot, Node* image, int tag)
{
    if (image == slot.get()) return;
    if (slot) removeChild(slot.get(), true);
    // The slot takes its reference before the picture leaves its old parent, whose reference may
    // have been the last one.
    slot = image;
    if (image)
    {
        if (image->getParent()) image->removeFromParentAndCleanup(false);
        addChild(image, 0, tag);
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image)
{
    replaceImage(mNormal, image, NORMAL_TAG);
    // This also runs when the same picture is set again, so it picks up a changed picture size.
    // Removing the picture leaves the item's size alone.
    if (image) setContentSize(image->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image)
{
    replaceImage(mSelectedImage, image, SELECTED_TAG);
}

void MenuItemSprite::setDisabledImage(Node* image)
{
    replaceImage(mDisabled, image, DISABLED_TAG);
}

void MenuItemSprite::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::selected()
{
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility()
{
    // A state without its own picture falls back to the normal one: with no selected picture,
    // pressed stays false and the normal picture remains visible.
    const bool pressed = mEnabled && mSelected && mSelectedImage;
    const bool disabledShown = !mEnabled && mDisabled;
    if (mNormal) mNormal->setVisible(!pressed && !disabledShown);
    if (mSelectedImage) mSelectedImage->setVisible(pressed);
    if (mDisabled) mDisabled->setVisible(disabledShown);
}

} // namespace engine
