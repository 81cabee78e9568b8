/*
 * Holds two makers in function-local statics handed out by reference, so assigning through Get()
 * or BackButtonMaker() changes what later calls to AddTo and MakeBackButton run.
 */
#include "game/scenes/PlayScreens.h"

#include "game/ui/ScreenClass.h"

#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

PlayScreens::Maker& PlayScreens::Get()
{
    static Maker maker;
    return maker;
}

void PlayScreens::AddTo(engine::Scene* scene, GameManager& game)
{
    // Without a scene or a filled maker this does nothing, since calling an empty std::function
    // would throw.
    if (scene && Get()) Get()(scene, game);
}

PlayScreens::ButtonMaker& PlayScreens::BackButtonMaker()
{
    static ButtonMaker maker;
    return maker;
}

engine::MenuItemSprite* PlayScreens::MakeBackButton(std::function<void(engine::Ref*)> callback)
{
    if (BackButtonMaker()) return BackButtonMaker()(std::move(callback));
    auto* button = engine::MenuItemSprite::create(
        engine::Sprite::createWithSpriteFrameName("UI_Backbutton.png"),
        engine::Sprite::createWithSpriteFrameName("UI_button_press.png"), std::move(callback));
    if (button) button->setScale(ScreenClass::buttonScale());
    return button;
}
