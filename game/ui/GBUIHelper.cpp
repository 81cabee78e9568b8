/*
 * Builds the game's buttons, yes/no and OK dialogs, attention animations and checkpoint roadmap,
 * and keeps their texts and layout fitted to the screen. Parts are attached to their parents under
 * fixed tags, and later calls find them again by those tags, so the helper holds no pointers to
 * them. A button repeats its label and icon on its normal, pressed and disabled pictures, and
 * changes go through all of those. A dialog needs its box, text, menu and buttons in place before
 * it is laid out, and a change of text or type size lays it out again.
 */
#include "game/ui/GBUIHelper.h"

#include "game/core/TextBinding.h"
#include "game/core/TextFormat.h"
#include "game/run/GameManager.h"
#include "game/ui/ConfirmationLayer.h"
#include "game/ui/PromptLayer.h"
#include "game/ui/ScreenClass.h"
#include "game/ui/UILayout.h"

#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr const char* kFont = "ChelaOne-Regular.ttf";
constexpr float kButtonLabelSize = 48;
constexpr float kDialogLabelSize = 45;
constexpr float kDialogButtonLabelSize = 64;
constexpr float kDialogBoxScale = 1.5f;
constexpr float kDialogButtonGap = 100;
constexpr float kDialogTextWidth = 0.85f; // of the box: long translations wrap inside it
constexpr float kDialogMargin = 20;       // kept between a dialog box and the screen's edges
constexpr float kDialogPad = 0.1f;        // of the box's height, inside its frame
constexpr uint8_t kDisabledOpacity = 128;

const engine::Color4B kBlack{0, 0, 0, 255};

engine::Label* makeLabel(float size)
{
    engine::Label* label = engine::Label::createWithTTF("", kFont, size);
    label->setTextColor(kBlack);
    return label;
}

// The three pictures of a button, in the order of their tags.
engine::Node* picture(const engine::MenuItemSprite* button, int tag)
{
    // Any tag other than the normal and pressed ones yields the disabled picture, so a mistyped
    // tag gives no null to notice it by.
    switch (tag)
    {
    case GBUIHelper::kNormalTag:
        return button->getNormalImage();
    case GBUIHelper::kPressedTag:
        return button->getSelectedImage();
    default:
        return button->getDisabledImage();
    }
}

template <typename F> void forEachPicture(const engine::MenuItemSprite* button, F&& f)
{
    // A picture the button lacks is skipped, so the callbacks may use their image without a null
    // check.
    for (int tag : {GBUIHelper::kNormalTag, GBUIHelper::kPressedTag, GBUIHelper::kDisabledTag})
        if (engine::Node* image = picture(button, tag)) f(image);
}

// A null picture, a missing child and a child of another type under the label's tag all come back
// as null, which callers take as "no label here".
engine::Label* labelOn(const engine::Node* image)
{
    return image ? dynamic_cast<engine::Label*>(image->getChildByTag(GBUIHelper::kLabelTag)) : nullptr;
}

engine::Node* dialogBox(const engine::Node* layer)
{
    return layer ? layer->getChildByTag(GBUIHelper::kBoxTag) : nullptr;
}

engine::Menu* dialogMenu(const engine::Node* layer, int tag)
{
    return layer ? dynamic_cast<engine::Menu*>(layer->getChildByTag(tag)) : nullptr;
}

// Goes from layer to menu to button by tag. A null at any step ends in null, and so the update
// calls below do nothing on a null layer or on a dialog of the other kind.
engine::MenuItemSprite* dialogButton(const engine::Node* layer, int menuTag, int tag)
{
    const engine::Menu* menu = dialogMenu(layer, menuTag);
    return menu ? dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(tag)) : nullptr;
}

// A dialog button: the standard one with a localised text.
engine::MenuItemSprite* dialogButton(const char* key, GBUIHelper::Selector selector, int tag)
{
    // The label goes on before its size and text are set, and the tag is what lets the overload
    // above find the button once it sits in a menu.
    engine::MenuItemSprite* button = GBUIHelper::createButton(std::move(selector));
    GBUIHelper::addLabelToButton(button);
    GBUIHelper::updateButtonFontSize(button, kDialogButtonLabelSize);
    GBUIHelper::updateButtonText(button, key);
    button->setTag(tag);
    return button;
}
} // namespace

// The screen class lives beside the floor, which sizes its own overlays by it too.
bool GBUIHelper::isTablet()
{
    return ScreenClass::isTablet();
}

float GBUIHelper::buttonScale()
{
    return ScreenClass::buttonScale();
}

void GBUIHelper::fitPanelToHeight(engine::Node* panel)
{
    const engine::Director& director = engine::Director::get();
    const engine::Size visible = director.getVisibleSize();
    // Panels shrink on low windows but are not enlarged on tall ones. A visible height of 800
    // against a design height of 1000 gives 0.8.
    const float scale = std::min(1.0f, visible.height / director.getDesignResolutionSize().height);
    const engine::Vec2 middle =
        director.getVisibleOrigin() + engine::Vec2(visible.width, visible.height) * 0.5f;
    panel->setScale(scale);
    // A point p of the panel lands at p * scale + position, so this offset keeps the middle of the
    // screen where it was: at 0.8, middle * 0.8 + middle * 0.2 is the middle again.
    panel->setPosition(middle * (1 - scale)); // a layer scales about its origin
}

engine::Rect GBUIHelper::screenRect(const engine::Node* node)
{
    const engine::Size size = node->getContentSize();
    return UILayout::screenRect(node, {0, 0, size.width, size.height});
}

// Wraps the text to the box's width, then takes 8 % off the type at a time until the height fits.
// It stops before falling under half of fontSize, which allows at most eight steps: 45 goes no
// lower than about 23. A text still too tall at that size is left to run over the box. Starting
// from fontSize on each call lets a shorter text grow back.
void GBUIHelper::fitText(engine::Label* label, float fontSize, const engine::Size& box)
{
    if (!label) return;
    label->setDimensions(box.width, 0);
    float size = fontSize;
    label->setFontSize(size);
    while (label->getContentSize().height > box.height && size * 0.92f >= fontSize * 0.5f)
        label->setFontSize(size *= 0.92f);
}

void GBUIHelper::placeCaption(engine::Label* label, float fontSize, const engine::Node* picture,
                              const engine::Rect& clearOf, float gap, CaptionFit& fit)
{
    // The label needs a parent already, because its position is worked out on the screen and
    // converted to the parent's space at the end.
    if (!label || !picture || !label->getParent()) return;
    constexpr float kEdge = 30; // from the screen's sides and the button
    const engine::Director& director = engine::Director::get();
    const engine::Vec2 origin = director.getVisibleOrigin();
    const engine::Size visible = director.getVisibleSize();
    const engine::Rect shown = screenRect(picture);
    const float middle = shown.getMidX();
    // The caption is centred under the picture, so the nearer side of the screen limits both
    // halves. With a screen 1000 wide from x = 0 and the picture's middle at 300, half is 300 - 30
    // = 270.
    float half = std::min(middle - origin.x, origin.x + visible.width - middle) - kEdge;
    // An area of zero width means there is nothing to keep clear of. Otherwise the side it lies on
    // decides which of its edges counts: in the example above, an area starting at x = 550 cuts
    // half to 550 - 300 - 30 = 220.
    if (clearOf.size.width > 0)
        half = std::min(half, clearOf.getMinX() > middle ? clearOf.getMinX() - middle - kEdge
                                                         : middle - clearOf.getMaxX() - kEdge);
    // The caption keeps at least 40 % of the screen's width, even when that takes it into the
    // margin or the area to keep clear of. This also catches a negative half, as when the area
    // spans the picture's middle.
    half = std::max(half, visible.width * 0.2f);
    const float top = shown.getMinY() - gap;
    const float room = top - origin.y - kEdge * 0.5f;

    // The caller's fit remembers what the last fitting was made for, so it has to be kept between
    // calls, one for each label. Refitting can set the font size many times over, hence the
    // half-point tolerance for small movements of the picture. A new fontSize takes effect when
    // one of these three values changes.
    if (fit.text != label->getString() || std::abs(fit.width - 2 * half) > 0.5f ||
        std::abs(fit.room - room) > 0.5f)
    {
        fit = {label->getString(), 2 * half, room};
        fitText(label, fontSize, {2 * half, room});
    }
    // Read after the fitting, and on every call, so the caption follows its picture even when the
    // type is left alone.
    const float height = label->getContentSize().height;
    // A caption too tall for its room is pushed up until its lower edge meets the screen's bottom,
    // at the cost of the gap. With the bottom at 0, a top of 100 and a height of 240, the centre
    // goes to 120 rather than -20.
    const engine::Vec2 at(middle, std::max(top - height * 0.5f, origin.y + height * 0.5f));
    label->setPosition(label->getParent()->convertToNodeSpace(at));
}

engine::Vec2 GBUIHelper::getBROffset()
{
    return ScreenClass::bottomRightMargin();
}

engine::Vec2 GBUIHelper::getBLOffset()
{
    return ScreenClass::bottomLeftMargin();
}

// ---------------------------------------------------------------- buttons

engine::MenuItemSprite* GBUIHelper::buildButton(const char* normal, const char* pressed, Selector selector)
{
    // There is no separate disabled artwork: the normal frame at about half opacity serves. It has
    // to be a sprite of its own, or the normal picture would fade with it.
    engine::Sprite* disabled = engine::Sprite::createWithSpriteFrameName(normal);
    disabled->setOpacity(kDisabledOpacity);
    engine::MenuItemSprite* button = engine::MenuItemSprite::create(
        engine::Sprite::createWithSpriteFrameName(normal), engine::Sprite::createWithSpriteFrameName(pressed),
        disabled, std::move(selector));
    button->setScale(buttonScale());
    return button;
}

engine::MenuItemSprite* GBUIHelper::createButton(Selector selector)
{
    return buildButton("UI_statbutton.png", "UI_button_press.png", std::move(selector));
}

engine::MenuItemSprite* GBUIHelper::createButtonLong(Selector selector)
{
    return buildButton("UI_ad_button.png", "UI_ad_button_press.png", std::move(selector));
}

// Puts a centred label on each picture and returns the normal picture's one. It doesn't look for
// labels already there, so a second call would lay another set over the first; the update methods
// ask getButtonLabel before calling it.
engine::Label* GBUIHelper::addLabelToButton(engine::MenuItemSprite* button)
{
    if (!button) return nullptr;
    engine::Label* normalLabel = nullptr;
    forEachPicture(button,
                   [&](engine::Node* image)
                   {
                       engine::Label* label = makeLabel(kButtonLabelSize);
                       const engine::Size size = image->getContentSize();
                       label->setPosition(size.width * 0.5f, size.height * 0.5f);
                       image->addChild(label, 1, kLabelTag);
                       if (image == button->getNormalImage()) normalLabel = label;
                   });
    return normalLabel;
}

// The normal picture's label stands for the whole set: when it is missing, the update methods take
// the button as having no labels and add them to all its pictures.
engine::Label* GBUIHelper::getButtonLabel(const engine::MenuItemSprite* button)
{
    return button ? labelOn(button->getNormalImage()) : nullptr;
}

// Writes a finished string, with text as the format's single value, and leaves the labels without
// a user object. Use updateButtonText for a text that is bound to a localisation key.
void GBUIHelper::updateButtonLabel(engine::MenuItemSprite* button, const std::string& format,
                                   const std::string& text)
{
    if (!button) return;
    if (!getButtonLabel(button)) addLabelToButton(button);
    const std::string line = TextFormat::format(format, {text}, "%s", "button label");
    forEachPicture(button,
                   [&](engine::Node* image)
                   {
                       if (engine::Label* label = labelOn(image))
                       {
                           label->setUserObject(nullptr);
                           label->setString(line);
                       }
                   });
}

void GBUIHelper::updateButtonText(engine::MenuItemSprite* button, const std::string& key)
{
    if (!button) return;
    if (!getButtonLabel(button)) addLabelToButton(button);
    forEachPicture(button, [&](engine::Node* image) { TextBinding::Bind(labelOn(image), key); });
}

void GBUIHelper::updateButtonFontSize(engine::MenuItemSprite* button, float size)
{
    if (!button) return;
    if (!getButtonLabel(button)) addLabelToButton(button);
    forEachPicture(button,
                   [&](engine::Node* image)
                   {
                       if (engine::Label* label = labelOn(image)) label->setFontSize(size);
                   });
}

// Set the button's text first. With iconLeft, a label already present is moved aside, while one
// added later lands in the centre, over or close to the icon. Calling this twice stacks two icons;
// updateButtonIcon takes the old one away first.
void GBUIHelper::addIconToButton(engine::MenuItemSprite* button, const std::string& icon, bool iconLeft)
{
    if (!button) return;
    forEachPicture(button,
                   [&](engine::Node* image)
                   {
                       const engine::Size size = image->getContentSize();
                       engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(icon);
                       sprite->setPosition(size.width * (iconLeft ? 0.25f : 0.5f), size.height * 0.5f);
                       image->addChild(sprite, 1, kIconTag);
                       if (engine::Label* label = labelOn(image))
                       {
                           // On a picture 200 wide the icon sits at 50 and the label at 120. A
                           // centred icon replaces the label altogether, and a later call of
                           // updateButtonText, updateButtonLabel or updateButtonFontSize would
                           // bring labels back on top of it.
                           if (iconLeft)
                               label->setPositionX(size.width * 0.6f);
                           else
                               label->removeFromParent();
                       }
                   });
}

void GBUIHelper::updateButtonIcon(engine::MenuItemSprite* button, const std::string& icon, bool iconLeft)
{
    if (!button) return;
    forEachPicture(button, [](engine::Node* image) { image->removeChildByTag(kIconTag); });
    addIconToButton(button, icon, iconLeft);
}

// ---------------------------------------------------------------- dialogs

engine::Sprite* GBUIHelper::buildDialogBox(engine::Layer* layer)
{
    const engine::Size size = layer->getContentSize();
    engine::Sprite* box = engine::Sprite::createWithSpriteFrameName("UI_dialogbox.png");
    // A starting scale and place; layOutDialog settles both once the buttons' height is known. The
    // box goes in at order 1 and the menu at 2, so that the buttons are drawn over the box's lower
    // edge.
    box->setScale(kDialogBoxScale);
    box->setPosition(size.width * 0.5f, size.height * 0.5f);
    layer->addChild(box, 1, kBoxTag);
    return box;
}

// The buttons straddle the box's bottom edge, as drawn; the box keeps its drawn size
// and the middle of the screen while it fits, else it shrinks and rises to keep the
// buttons on screen; the text fills the room between the buttons and the box's top,
// smaller type before it runs into them.
void GBUIHelper::layOutDialog(engine::Node* layer, int textTag, int menuTag, float fontSize)
{
    auto* box = dynamic_cast<engine::Sprite*>(dialogBox(layer));
    engine::Node* menu = layer ? layer->getChildByTag(menuTag) : nullptr;
    auto* label = box ? dynamic_cast<engine::Label*>(box->getChildByTag(textTag)) : nullptr;
    // All three parts are needed, so a null layer, or tags belonging to the other kind of dialog,
    // leave everything as it was.
    if (!box || !menu || !label) return;
    const engine::Size screen = layer->getContentSize();
    const engine::Size drawn = box->getContentSize();
    if (drawn.width <= 0 || drawn.height <= 0) return;
    // The tallest button decides. Its bounding box takes in the button's own scale, which the
    // content size would leave out.
    float buttons = 0;
    for (const engine::Node* button : menu->getChildren())
        buttons = std::max(buttons, button->getBoundingBox().size.height);

    // The height to fit is the box plus the half button hanging below it, between two margins. For
    // a box drawn 300 high and buttons of 100, a screen of 640 would allow (640 - 40 - 50) / 300 =
    // 1.83, so the drawn 1.5 stands; a screen of 400 gives 1.03. The floor of 0.1 keeps the scale
    // above zero for the division below.
    const float scale = std::max(
        0.1f, std::min(kDialogBoxScale, (screen.height - 2 * kDialogMargin - 0.5f * buttons) / drawn.height));
    box->setScale(scale);
    const float half = 0.5f * drawn.height * scale;
    // On the 400-high screen half is 155, so the middle rises from 200 to 20 + 50 + 155 = 225. The
    // buttons then end 20 above the screen's bottom and the box 20 below its top. On the 640-high
    // screen the centre, 320, is already high enough.
    const float middle = std::max(0.5f * screen.height, kDialogMargin + 0.5f * buttons + half);
    box->setPositionY(middle);
    // The menu's origin lies on the box's bottom edge, which puts half of each button inside the
    // box and half below it.
    menu->setPositionY(middle - half);

    // In the box's own points from here.
    const float textBottom = (0.5f * buttons) / scale + kDialogPad * drawn.height;
    // The label is a child of the box and is scaled with it, which is why the half button was
    // divided by the scale. At 1.5, with the sizes above, the text gets from 50 / 1.5 + 30 = 63 up
    // to 270, about 207 points of height.
    const float textTop = drawn.height * (1 - kDialogPad);
    // Fitted before it is placed, and always from the size passed in, so type made small for one
    // long text doesn't stay small for the next.
    fitText(label, fontSize, {drawn.width * kDialogTextWidth, textTop - textBottom});
    label->setPosition(drawn.width * 0.5f, 0.5f * (textTop + textBottom));
}

engine::Menu* GBUIHelper::buildDialogMenu(engine::Layer* layer, int tag)
{
    const engine::Size size = layer->getContentSize();
    engine::Menu* menu = engine::Menu::create();
    // The x is final, while the y holds until layOutDialog moves the menu to the box's bottom
    // edge.
    menu->setPosition(size.width * 0.5f, size.height * 0.25f);
    menu->setTouchPriority(kDialogMenuPriority);
    layer->addChild(menu, 2, tag);
    return menu;
}

namespace
{
engine::Label* addDialogText(engine::Sprite* box, int tag)
{
    const engine::Size size = box->getContentSize();
    engine::Label* label = makeLabel(kDialogLabelSize);
    // A box without a size gives no width to wrap to, and its text is left on unbroken lines.
    if (size.width > 0)
    {
        label->setDimensions(size.width * kDialogTextWidth, 0);
        label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    }
    label->setPosition(size.width * 0.5f, size.height * 0.5f);
    box->addChild(label, 1, tag);
    return label;
}
} // namespace

// The returned layer has no parent yet, and its text is empty until updateConfirmationText is
// called. Box, text and buttons come before the layout, which finds them by tag and measures the
// buttons.
ConfirmationLayer* GBUIHelper::createConfirmationLayer(Selector yes, Selector no)
{
    ConfirmationLayer* layer = ConfirmationLayer::create();
    if (!layer) return nullptr;
    layer->setTouchPriority(kDialogPriority);
    engine::Sprite* box = buildDialogBox(layer);
    addDialogText(box, kConfirmationTextTag);
    engine::Menu* menu = buildDialogMenu(layer, kConfirmationMenuTag);
    menu->addChild(dialogButton("GENERAL_YES", std::move(yes), kYesTag));
    menu->addChild(dialogButton("GENERAL_NO", std::move(no), kNoTag));
    // Both buttons must be in the menu by now, since the gap is applied to the items it holds.
    menu->alignItemsHorizontally(kDialogButtonGap);
    layOutDialog(layer, kConfirmationTextTag, kConfirmationMenuTag, kDialogLabelSize);
    return layer;
}

engine::Label* GBUIHelper::getConfirmationLabel(const engine::Node* layer)
{
    const engine::Node* box = dialogBox(layer);
    return box ? dynamic_cast<engine::Label*>(box->getChildByTag(kConfirmationTextTag)) : nullptr;
}

engine::MenuItem* GBUIHelper::getConfirmationButton(const engine::Node* layer, int tag)
{
    return dialogButton(layer, kConfirmationMenuTag, tag);
}

// Lays the dialog out anew, as another text may need another type size. This starts from the
// standard 45, so a size given through updateConfirmationFontSize has to be set again after the
// text.
void GBUIHelper::updateConfirmationText(engine::Node* layer, const std::string& text)
{
    if (engine::Label* label = getConfirmationLabel(layer)) label->setString(text);
    layOutDialog(layer, kConfirmationTextTag, kConfirmationMenuTag, kDialogLabelSize);
}

// The size is an upper limit: the layout may bring it down to about half to keep the text inside
// the box.
void GBUIHelper::updateConfirmationFontSize(engine::Node* layer, float size)
{
    if (getConfirmationLabel(layer)) layOutDialog(layer, kConfirmationTextTag, kConfirmationMenuTag, size);
}

void GBUIHelper::updateConfirmationVisibility(engine::Node* layer, bool visible)
{
    if (layer) layer->setVisible(visible);
}

// Replaces both callbacks together, which lets one dialog be used again for another question; pass
// both selectors even when one answer stays the same.
void GBUIHelper::updateConfirmationCallbacks(engine::Node* layer, Selector yes, Selector no)
{
    if (engine::MenuItem* button = dialogButton(layer, kConfirmationMenuTag, kYesTag))
        button->setCallback(std::move(yes));
    if (engine::MenuItem* button = dialogButton(layer, kConfirmationMenuTag, kNoTag))
        button->setCallback(std::move(no));
}

// Both buttons get the same object, so it can be reached from whichever one was pressed.
void GBUIHelper::updateConfirmationUserObject(engine::Node* layer, engine::Ref* object)
{
    for (int tag : {kYesTag, kNoTag})
        if (engine::MenuItem* button = dialogButton(layer, kConfirmationMenuTag, tag))
            button->setUserObject(object);
}

// Put together like the confirmation, but with one button, which needs no aligning and stays at
// the menu's origin, the middle of the box.
PromptLayer* GBUIHelper::createPromptLayer(Selector ok)
{
    PromptLayer* layer = PromptLayer::create();
    if (!layer) return nullptr;
    layer->setTouchPriority(kDialogPriority);
    engine::Sprite* box = buildDialogBox(layer);
    addDialogText(box, kPromptTextTag);
    engine::Menu* menu = buildDialogMenu(layer, kPromptMenuTag);
    menu->addChild(dialogButton("GENERAL_OK", std::move(ok), kOkTag));
    layOutDialog(layer, kPromptTextTag, kPromptMenuTag, kDialogLabelSize);
    return layer;
}

engine::Label* GBUIHelper::getPromptLabel(const engine::Node* layer)
{
    const engine::Node* box = dialogBox(layer);
    return box ? dynamic_cast<engine::Label*>(box->getChildByTag(kPromptTextTag)) : nullptr;
}

engine::MenuItem* GBUIHelper::getPromptButton(const engine::Node* layer)
{
    return dialogButton(layer, kPromptMenuTag, kOkTag);
}

// As with the confirmation, the text is fitted again from the standard size.
void GBUIHelper::updatePromptText(engine::Node* layer, const std::string& text)
{
    if (engine::Label* label = getPromptLabel(layer)) label->setString(text);
    layOutDialog(layer, kPromptTextTag, kPromptMenuTag, kDialogLabelSize);
}

void GBUIHelper::updatePromptCallback(engine::Node* layer, Selector ok)
{
    if (engine::MenuItem* button = dialogButton(layer, kPromptMenuTag, kOkTag))
        button->setCallback(std::move(ok));
}

// ---------------------------------------------------------------- attention

engine::ActionInterval* GBUIHelper::createBlinkingAction()
{
    // One round takes 0.3 + 0.5 + 0.3 + 0.2 = 1.3 seconds. It runs until stopped and leaves the
    // node at the opacity of that moment, so whoever stops it has to restore the opacity.
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeIn::create(0.3f), engine::DelayTime::create(0.5f),
                                  engine::FadeOut::create(0.3f), engine::DelayTime::create(0.2f)}));
}

engine::ActionInterval* GBUIHelper::createExpandingAction()
{
    // The scales are absolute, not relative to the node's own. It suits nodes that rest at scale
    // 1; a button built at another buttonScale() would settle at 1 after the first round.
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.3f, 1.25f), engine::DelayTime::create(0.5f),
                                  engine::ScaleTo::create(0.3f, 1.0f), engine::DelayTime::create(0.2f)}));
}

engine::ActionInterval* GBUIHelper::createFloatingAction()
{
    // A relative move, up 15 and back within a second, so it works from whatever height the node
    // has.
    engine::MoveBy* up = engine::MoveBy::create(0.5f, engine::Vec2(0, 15));
    return engine::RepeatForever::create(engine::Sequence::create({up, up->reverse()}));
}

// ---------------------------------------------------------------- roadmap

engine::Sprite* GBUIHelper::createRoadmap()
{
    // An empty sprite serves as the frame for the parts. It takes the bar's size because
    // updateRoadmap reads the width from it, and y = 0 is the bar's centre line for all of them.
    engine::Sprite* roadmap = engine::Sprite::create();
    engine::Sprite* bar = engine::Sprite::createWithSpriteFrameName("UI_roadmap.png");
    const engine::Size size = bar->getContentSize();
    roadmap->setContentSize(size);
    bar->setAnchorPoint(engine::Vec2(0, 0.5f));
    bar->setPosition(0, 0);
    roadmap->addChild(bar);

    engine::Sprite* flag = engine::Sprite::createWithSpriteFrameName("UI_checkpoint.png");
    flag->setScale(0.5f);
    flag->setAnchorPoint(engine::Vec2(0.275f, 0.175f));
    // This 0.9 has to match the markerShare that placeOnRoadmap gives for a stage on a checkpoint,
    // or the marker would miss the flag.
    flag->setPosition(size.width * 0.9f, 0);
    roadmap->addChild(flag);

    engine::Sprite* marker = engine::Sprite::createWithSpriteFrameName("UI_player_arrow.png");
    marker->setAnchorPoint(engine::Vec2(0.5f, 0));
    marker->setPosition(size.width * 0.1f, 0);
    marker->runAction(createFloatingAction());
    roadmap->addChild(marker, 1, kRoadmapMarkerTag);

    // A first text, replaced by updateRoadmap. The leading space keeps the words off the bar's
    // end, and updateRoadmap puts the same space in front.
    engine::Label* label = engine::Label::createWithTTF(" 1/4", kFont, 60);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(size.width, 0);
    roadmap->addChild(label, 1, kRoadmapLabelTag);
    return roadmap;
}

GBUIHelper::RoadmapPlace GBUIHelper::placeOnRoadmap(int stage, int checkpoint, int next)
{
    RoadmapPlace place;
    // On a checkpoint the marker stands at the flag and the label shows that stage, not the next
    // one. Without the test for 0, stage 0 with no checkpoint reached would count as an arrival.
    if (stage == checkpoint && stage != 0)
    {
        place.shown = stage;
        place.markerShare = 0.9;
        return place;
    }
    // The span counts the stages strictly between two checkpoints, and the position counts from 0.
    // With checkpoint 10, next 20 and stage 13, they are 9 and 2, so the marker goes to 0.05 +
    // 0.85 / 9 * 2 = 0.24 of the width. Stage 19 reaches 0.81, short of the flag at 0.9.
    int span = 0, position = 0;
    if (checkpoint != 0 && stage >= checkpoint)
    {
        span = next - checkpoint - 1;
        position = stage - checkpoint - 1;
    }
    else
    {
        // With no checkpoint behind, the stretch begins at stage 1: for next 5, stage 3 has span 4
        // and position 2, which gives 0.475.
        span = next - 1;
        position = stage - 1;
    }
    place.shown = next;
    // A stretch of one stage (consecutive checkpoints, or the first at stage 1) has
    // no room to move in: the marker waits at its start.
    place.markerShare = span > 0 ? 0.05 + 0.85 / span * position : 0.05;
    return place;
}

void GBUIHelper::updateRoadmap(engine::Node* roadmap)
{
    if (!roadmap) return;
    GameManager* game = GameManager::GetInstance();
    const int next = game->GetStage().NextCheckpoint(static_cast<int>(game->GetSaveData().deepestStage));
    const RoadmapPlace place =
        placeOnRoadmap(game->GetStage().Get(),
                       game->GetStage().CurrentCheckpoint(game->GetProfile().Record().deepestStage), next);
    const double width = roadmap->getContentSize().width;
    // Just the x is set here, because the floating action is moving the marker's y.
    if (engine::Node* marker = roadmap->getChildByTag(kRoadmapMarkerTag))
        marker->setPositionX(static_cast<float>(width * place.markerShare));
    if (auto* label = dynamic_cast<engine::Label*>(roadmap->getChildByTag(kRoadmapLabelTag)))
    {
        // Looked at every frame, so the words follow a change of language too; formatted
        // anew only when the stage, the language or the label changed (formatting every
        // frame cost the browser build some 5 % of its frame). The play HUD and the
        // revive screen each have a roadmap, both looked at every frame.
        struct Written
        {
            uint64_t label = 0; // 0: never written
            int shown = 0;
            std::string language, line;
        };
        // Shared by all roadmaps and kept for the whole run. Slots are keyed by the label's serial
        // and hold no pointer, so a destroyed label leaves nothing dangling here.
        static std::array<Written, 4> written;
        static size_t nextSlot = 0;
        const uint64_t serial = label->getSerial();
        auto slot = std::find_if(written.begin(), written.end(),
                                 [serial](const Written& w) { return w.label == serial; });
        // A label without a slot takes the next one in turn, so a fifth label overwrites the first
        // slot. More than four labels in use at once would keep pushing each other out and be
        // formatted again on each look.
        if (slot == written.end()) slot = written.begin() + (nextSlot++ % written.size());
        LocalisationManager* texts = game->GetLocalisationManager();
        // A slot just taken over still holds another label's serial, which forces a first writing.
        // The last test notices a text that was changed from elsewhere.
        if (slot->label != serial || slot->shown != place.shown ||
            slot->language != texts->GetCurrentLanguageCode() || label->getString() != slot->line)
        {
            const std::string line = " " + texts->getFormattedText("ROADMAP_STAGE_FORMAT", {place.shown});
            // The string is read back from the label, so that the next look compares the label
            // with what it really holds.
            if (label->getString() != line) label->setString(line);
            *slot = {serial, place.shown, texts->GetCurrentLanguageCode(), label->getString()};
        }
    }
    // Decided on each call, after the texts, so a roadmap that comes back into view already shows
    // the current stage.
    roadmap->setVisible(place.shown != 0 && game->GetGameMode() != 1);
}
