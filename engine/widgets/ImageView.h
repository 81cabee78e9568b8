#pragma once

#include "engine/widgets/Widget.h"

#include <string>

namespace engine
{

class Sprite;

// A picture widget. Names are looked up in the sprite-frame cache first, then as
// files. Without a picture it is an empty box whose size the caller sets.
class ImageView : public Widget
{
public:
    enum class TextureResType
    {
        LOCAL,
        PLIST
    };

    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::PLIST);
    bool init() override;

    void loadTexture(const std::string& name, TextureResType type = TextureResType::PLIST);
    Sprite* getRenderer() const { return mSprite; }
    void setFlippedX(bool flipped);

private:
    Sprite* mSprite = nullptr; // child
};

} // namespace engine
