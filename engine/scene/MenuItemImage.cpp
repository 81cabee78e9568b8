/*
 * Turns picture names and sprite frames into the sprites that MenuItemSprite shows, leaving the
 * item's states to that class. Creation resolves each name through spriteForName(), while the
 * frame setters wrap the given frame in a new sprite.
 */
#include "engine/scene/MenuItemImage.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace engine
{

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback)
{
    auto* item = new MenuItemImage();
    item->initWithNames(normal, selected, disabled, std::move(callback));
    item->autorelease();
    return item;
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Callback callback)
{
    return create(normal, selected, "", std::move(callback));
}

Node* MenuItemImage::spriteForName(const std::string& name)
{
    if (name.empty()) return nullptr;
    // The cache is asked first, so a frame wins over a file of the same name. Frames must be in
    // the cache before the item is created, or their names are taken as files.
    if (Director::get().getSpriteFrameCache().hasSpriteFrame(name))
        return Sprite::createWithSpriteFrameName(name);
    return Sprite::create(name);
}

bool MenuItemImage::initWithNames(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, Callback callback)
{
    return initWithNormalSprite(spriteForName(normal), spriteForName(selected), spriteForName(disabled),
                                std::move(callback));
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame)
{
    // Each call makes a new sprite, so changes made to the old picture node do not carry over. A
    // null frame is passed on as a null image.
    setNormalImage(frame ? Sprite::createWithSpriteFrame(frame) : nullptr);
}

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame)
{
    setSelectedImage(frame ? Sprite::createWithSpriteFrame(frame) : nullptr);
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame)
{
    setDisabledImage(frame ? Sprite::createWithSpriteFrame(frame) : nullptr);
}

} // namespace engine
