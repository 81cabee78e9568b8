/*
 * Shows a full-screen page with mouse, keyboard and pad controls in three columns, where the
 * keyboard rows can be rebound. Pressing such a row does not read a key here: rebind stores the
 * row's setting name under kCaptureKey in the engine settings, and the host answers that request.
 * update polls through refresh, which rewrites the rows from the settings, so the settings are the
 * only link between the page and the host. Both close and onExit clear the request, so none
 * outlives the page.
 */
#include "game/ui/ControlsLayer.h"

#include "game/core/TextBinding.h"
#include "game/core/UIEvent.h"
#include "game/run/GameManager.h"
#include "game/services/LocalisationManager.h"
#include "game/ui/GBUIHelper.h"

#include "engine/base/Settings.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

namespace
{
constexpr const char* kFont = "ChelaOne-Regular.ttf";
constexpr float kTitleSize = 90;
constexpr float kHeadSize = 60;
constexpr float kRowSize = 44;
constexpr float kRowGap = 62;
const engine::Color4B kCover{24, 10, 36, 250};
const engine::Color3B kPumpkin{255, 150, 40};

// What each device does, by column: the mouse's and the pad's are texts only.
const char* const kMouseRows[] = {"CONTROLS_MOUSE_WALK", "CONTROLS_MOUSE_SLASH", "CONTROLS_MOUSE_BACK"};
const char* const kPadRows[] = {"CONTROLS_PAD_WALK", "CONTROLS_PAD_SLASH", "CONTROLS_PAD_PRESS",
                                "CONTROLS_PAD_BACK", "CONTROLS_PAD_PAUSE", "CONTROLS_PAD_FOCUS"};
} // namespace

ControlsLayer* ControlsLayer::create()
{
    return engine::createAutoreleased<ControlsLayer>();
}

// mPage must exist before the first addText, which adds its label to it, and refresh comes last
// because it writes to the labels the binding loop creates.
bool ControlsLayer::init()
{
    const engine::Director& director = engine::Director::get();
    const engine::Size visible = director.getVisibleSize();
    if (!LayerColor::initWithColor(kCover, visible.width, visible.height)) return false;
    setPosition(director.getVisibleOrigin());
    setTouchEnabled(true);
    setTouchMode(engine::Touch::DispatchMode::ONE_BY_ONE);
    setTouchPriority(kPriority);
    // The page takes every touch that reaches it, so nothing beneath it reacts. Its own menus
    // therefore get a priority one step away from the page's, to be served before it.
    setSwallowsTouches(true);

    // The page is laid out for a window at least as tall as the design and drawn
    // smaller on a flatter one; the back button keeps its corner.
    const float tall = std::max(visible.height, director.getDesignResolutionSize().height);
    // With a window 1000 by 600 and a design height of 800, the page is laid out 800 tall and
    // scaled by 0.75 to fill the 600. It is then 750 wide, so it moves right by 125 to stay
    // centred. In a window as tall as the design or taller the scale is 1 and the offset 0.
    const float shrink = visible.height / tall;
    mPage = engine::Node::create();
    mPage->setScale(shrink);
    mPage->setPosition(engine::Vec2(visible.width * (1 - shrink) * 0.5f, 0));
    addChild(mPage);
    // Column centres lie at a half, one and a half and two and a half columns: 200, 600 and 1000
    // in a width of 1200.
    const float column = visible.width / 3;
    const float top = tall - 70;
    addText("CONTROLS_TITLE", engine::Vec2(visible.width / 2, top), kTitleSize, visible.width);
    const char* heads[] = {"CONTROLS_MOUSE", "CONTROLS_KEYBOARD", "CONTROLS_PAD"};
    for (int i = 0; i < 3; ++i)
        addText(heads[i], engine::Vec2(column * (i + 0.5f), top - 130), kHeadSize, column - 40)
            ->setColor(kPumpkin);
    const float first = top - 130 - kRowGap * 1.4f;
    // A long line wraps: each row starts below the one before, however many lines it took.
    const auto stack = [&](const char* const* rows, size_t count, float x, float y)
    {
        for (size_t i = 0; i < count; ++i)
        {
            engine::Label* label = addText(rows[i], engine::Vec2(x, y), kRowSize, column - 60);
            // Anchored at its top edge, a label grows downwards from y when it wraps. Its content
            // has to be updated before the height is read, or the next row would be placed by a
            // stale size.
            label->setAnchorPoint(engine::Vec2(0.5f, 1));
            label->updateContent();
            // Leaves 62 - 44 = 18 between rows: a wrapped label 100 high moves the next one down
            // by 118.
            y -= label->getContentSize().height + kRowGap - kRowSize;
        }
        return y;
    };
    // Stacked rows hang from their top edge while the key rows are placed by their centre, so
    // starting half a row size higher lines up the first rows of the three columns.
    stack(kMouseRows, std::size(kMouseRows), column * 0.5f, first + kRowSize * 0.5f);
    stack(kPadRows, std::size(kPadRows), column * 2.5f, first + kRowSize * 0.5f);

    mMenu = engine::Menu::create();
    mMenu->setTouchPriority(kPriority - 1);
    mMenu->setPosition(engine::Vec2(0, 0));
    mPage->addChild(mMenu);
    mBindings = {{"CONTROLS_KEY_UP", "key_up", nullptr, nullptr},
                 {"CONTROLS_KEY_LEFT", "key_left", nullptr, nullptr},
                 {"CONTROLS_KEY_DOWN", "key_down", nullptr, nullptr},
                 {"CONTROLS_KEY_RIGHT", "key_right", nullptr, nullptr},
                 {"CONTROLS_KEY_SLASH", "key_slash", nullptr, nullptr},
                 {"CONTROLS_KEY_PAUSE", "key_pause", nullptr, nullptr}};
    for (size_t i = 0; i < mBindings.size(); ++i)
    {
        Binding& b = mBindings[i];
        b.label = engine::Label::createWithTTF("", kFont, kRowSize);
        // The callback captures its own copy of the name, so it does not depend on the Binding
        // staying where it is.
        const std::string key = b.settingKey;
        b.item = engine::MenuItemLabel::create(b.label, [this, key](engine::Ref*) { rebind(key); });
        b.item->setPosition(engine::Vec2(column * 1.5f, first - kRowGap * i));
        mMenu->addChild(b.item);
    }
    const char* const fixed[] = {"CONTROLS_KEYS_FIXED"};
    // Six rows put this text 5.8 gaps, about 360, below the first. The last key row sits 5 gaps
    // down, at 310, so the note starts just beneath it.
    stack(fixed, 1, column * 1.5f, first - kRowGap * (static_cast<float>(mBindings.size()) - 0.2f));

    auto* back =
        engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName("UI_Backbutton.png"),
                                       engine::Sprite::createWithSpriteFrameName("UI_button_press.png"),
                                       [this](engine::Ref* sender) { close(sender); });
    // The scale has to be set before the bounding box is read, since the box gives the scaled size
    // that the 30 margin to the corner is measured from.
    back->setScale(GBUIHelper::buttonScale());
    const engine::Size size = back->getBoundingBox().size;
    back->setPosition(engine::Vec2(visible.width - size.width * 0.5f - 30, size.height * 0.5f + 30));
    engine::Menu* corner = engine::Menu::createWithItem(back);
    corner->setTouchPriority(kPriority - 1);
    corner->setPosition(engine::Vec2(0, 0));
    addChild(corner);
    mBack = back;
    refresh();
    return true;
}

engine::Label* ControlsLayer::addText(const std::string& textId, const engine::Vec2& at, float size,
                                      float width)
{
    // A height of 0 lets the label wrap at the given width and grow as tall as its text needs. It
    // starts empty because TextBinding supplies the text from the ID.
    engine::Label* label =
        engine::Label::createWithTTF("", kFont, size, engine::Size(width, 0), engine::TextHAlignment::CENTER);
    TextBinding::Bind(label, textId);
    label->setPosition(at);
    mPage->addChild(label);
    return label;
}

void ControlsLayer::onEnter()
{
    LayerColor::onEnter();
    scheduleUpdate();
    // Registers close as the back action. close removes this entry again, so the two have to stay
    // paired.
    GameManager::GetInstance()->regBackQueue(this, BackQueue::Bind(this, &ControlsLayer::close));
}

void ControlsLayer::onExit()
{
    unscheduleUpdate();
    // A page the player did not close (the hub went away under it) leaves no request.
    if (engine::settings().get(kCaptureKey).size()) engine::settings().set(kCaptureKey, "");
    LayerColor::onExit();
}

bool ControlsLayer::onTouchBegan(engine::Touch*)
{
    return true; // the options below wait
}

void ControlsLayer::rebind(const std::string& settingKey)
{
    // There is one request at a time: pressing another row overwrites the name, and the earlier
    // row goes back to showing its key.
    engine::settings().set(kCaptureKey, settingKey);
    if (EventStream* ui = GameManager::GetInstance()->getUIEventStream())
        ui->Publish(UIEvent::create("onButtonPress"));
    // Shows the prompt at once instead of at the next poll, up to a quarter of a second later.
    refresh();
}

void ControlsLayer::close(engine::Ref*)
{
    // The back button and the back queue both lead here. A second run would pop an entry of the
    // queue that belongs to something else.
    if (mClosing) return;
    mClosing = true;
    engine::settings().set(kCaptureKey, "");
    GameManager* game = GameManager::GetInstance();
    game->popBackQueue();
    if (EventStream* ui = game->getUIEventStream()) ui->Publish(UIEvent::create("onButtonPress"));
    // Kept last, since leaving the parent may release the last reference to this page.
    removeFromParent();
}

void ControlsLayer::update(float dt)
{
    // The host answers a request between frames; the texts follow a language change.
    mSinceRefresh += dt;
    if (mSinceRefresh >= 0.25f) refresh();
}

void ControlsLayer::refresh()
{
    mSinceRefresh = 0;
    LocalisationManager* texts = GameManager::GetInstance()->GetLocalisationManager();
    const engine::Settings& settings = engine::settings();
    // Read once per pass, so all rows are judged against the same request and at most one of them
    // shows the prompt.
    const std::string waiting = settings.get(kCaptureKey);
    for (Binding& b : mBindings)
    {
        // Without a localisation manager the row falls back to its text ID, and a waiting row
        // reads "CONTROLS_KEY_UP: ...".
        const std::string name = texts ? texts->getText(b.textId) : std::string(b.textId);
        const std::string key = waiting == b.settingKey
                                    ? (texts ? texts->getText("CONTROLS_PRESS_KEY") : "...")
                                    : LocalisationManager::keyName(b.settingKey);
        const std::string text = name + ": " + key;
        // Most polls change nothing, and the comparison spares the label from being set to the
        // same text four times a second.
        if (b.label->getString() != text) b.label->setString(text);
        b.label->setColor(waiting == b.settingKey ? kPumpkin : engine::Color3B{255, 255, 255});
    }
}
