/*
 * Shows one picture through a child Sprite that each loadTexture() call replaces, taking the
 * sprite's size as its own.
 */
#include "engine/widgets/ImageView.h"

#include "engine/scene/Sprite.h"

namespace engine
{

ImageView* ImageView::create()
{
    return createAutoreleased<ImageView>();
}

ImageView* ImageView::create(const std::string& name, TextureResType type)
{
    ImageView* view = create();
    if (view) view->loadTexture(name, type);
    return view;
}

bool ImageView::init()
{
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void ImageView::loadTexture(const std::string& name, TextureResType type)
{
    if (mSprite)
    {
        // The old sprite goes first, so a failed load leaves no picture but keeps the previous
        // content size.
        mSprite->removeFromParent();
        mSprite = nullptr;
    }
    Sprite* sprite =
        type == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
    if (!sprite) return;
    mSprite = sprite;
    mSprite->setAnchorPoint(Vec2::ZERO);
    addChild(mSprite, -1);
    setContentSize(mSprite->getContentSize());
}

void ImageView::setFlippedX(bool flipped)
{
    // The flag is not stored, so call this after loadTexture(), which creates a new sprite.
    if (mSprite) mSprite->setFlippedX(flipped);
}

} // namespace engine
