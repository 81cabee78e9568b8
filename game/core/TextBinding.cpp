#include "game/core/TextBinding.h"

#include "game/run/GameManager.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace
{
TextBinding::PictureResolver& resolver()
{
    static TextBinding::PictureResolver r;
    return r;
}

std::string shownFrame(const std::string& frameName)
{
    return resolver() ? resolver()(frameName) : frameName;
}
} // namespace

void TextBinding::SetPictureResolver(PictureResolver resolve)
{
    resolver() = std::move(resolve);
}

TextBinding* TextBinding::create(const std::string& key)
{
    return engine::createAutoreleased<TextBinding>(key);
}

bool TextBinding::init(const std::string& key)
{
    mKey = key;
    return true;
}

void TextBinding::Bind(engine::Label* label, const std::string& key)
{
    if (!label) return;
    label->setUserObject(TextBinding::create(key));
    label->setString(GameManager::GetInstance()->getText(key.c_str()));
}

void TextBinding::BindPicture(engine::Sprite* sprite, const std::string& frameName)
{
    if (!sprite) return;
    TextBinding* binding = TextBinding::create(frameName);
    binding->mPicture = true;
    sprite->setUserObject(binding);
    sprite->setSpriteFrame(shownFrame(frameName));
}

void TextBinding::RefreshAll(engine::Node* root)
{
    if (!root) return;
    if (auto* sprite = dynamic_cast<engine::Sprite*>(root))
        if (auto* binding = dynamic_cast<TextBinding*>(sprite->getUserObject()); binding && binding->mPicture)
            sprite->setSpriteFrame(shownFrame(binding->getKey()));
    if (auto* label = dynamic_cast<engine::Label*>(root))
        if (auto* binding = dynamic_cast<TextBinding*>(label->getUserObject()))
            label->setString(GameManager::GetInstance()->getText(binding->getKey().c_str()));
    for (engine::Node* child : root->getChildren())
        RefreshAll(child);
}
