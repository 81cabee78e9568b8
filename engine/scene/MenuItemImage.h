#pragma once

#include "engine/scene/MenuItemSprite.h"

#include <string>

namespace engine
{

class SpriteFrame;

// A sprite item built from picture names: a name in the sprite-frame cache is a
// frame, any other name a file. An empty name means no picture for that state.
class MenuItemImage : public MenuItemSprite
{
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled = "", Callback callback = {});
    static MenuItemImage* create(const std::string& normal, const std::string& selected, Callback callback);
    bool initWithNames(const std::string& normal, const std::string& selected, const std::string& disabled,
                       Callback callback);

    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);

    // The sprite for a picture name as above; null for "".
    static Node* spriteForName(const std::string& name);

protected:
    MenuItemImage() = default;
};

} // namespace engine
