/*
 * Puts localised text on labels and localised frames on sprites, leaving on the node a binding
 * with the original id as its user object. RefreshAll later walks a tree, reads those ids back and
 * looks them up again. Both lookups go through two resolvers shared by the whole program, so a
 * node bound before they are set shows its fallback until the next refresh.
 */
#include "game/core/TextBinding.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace
{
TextBinding::PictureResolver& resolver()
{
    // Built on first use, so a resolver can be set whatever the order of static initialisation.
    static TextBinding::PictureResolver r;
    return r;
}

TextBinding::TextResolver& texts()
{
    static TextBinding::TextResolver t;
    return t;
}

std::string shownText(const std::string& key)
{
    return texts() ? texts()(key) : std::string();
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

void TextBinding::SetTextResolver(TextResolver resolve)
{
    texts() = std::move(resolve);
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
    label->setString(shownText(key));
}

void TextBinding::BindPicture(engine::Sprite* sprite, const std::string& frameName)
{
    if (!sprite) return;
    TextBinding* binding = TextBinding::create(frameName);
    // RefreshAll skips a sprite whose binding lacks this flag.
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
            label->setString(shownText(binding->getKey()));
    // The root itself is handled above, so recursion covers the whole subtree.
    for (engine::Node* child : root->getChildren())
        RefreshAll(child);
}
