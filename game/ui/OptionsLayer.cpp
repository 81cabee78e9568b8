/*
 * Builds the settings controls, passes their taps to the game manager and its services, and places
 * everything to suit the window. init creates the children, then captions them, lays them out and
 * registers for the platform's sign-in answer; layOut measures those children, so it has to come
 * after them. The answer reaches UpdateGooglePlayBtn, which changes visibility and a picture but
 * moves nothing; update notices that, or a changed text, and runs layOut again. Captions are
 * fitted from within layOut, because their size depends on the button scale it has just worked
 * out.
 */
#include "game/ui/OptionsLayer.h"

#include "engine/scene/Label.h"
#include "engine/scene/MenuItemLabel.h"
#include "game/core/TextBinding.h"
#include "game/ui/ControlsLayer.h"
#include "game/ui/VolumeSlider.h"

#include "game/core/EventStream.h"
#include "game/core/UIEvent.h"
#include "game/run/GameManager.h"
#include "game/services/AudioManager.h"
#include "game/services/GameAPIManager.h"
#include "game/services/LocalisationManager.h"
#include "game/ui/GBUIHelper.h"
#include "game/ui/LanguageSwitch.h"

#include "engine/bridge/Bridge.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

OptionsLayer* OptionsLayer::sSelectorOwner = nullptr;

namespace
{
constexpr const char* kPressed = "UI_button_press.png";
constexpr float kCaptionSize = 34; // the line above each picture button
constexpr float kCaptionRoom = 48; // that line's height and a little air

GameManager* game()
{
    return GameManager::GetInstance();
}

engine::MenuItemSprite* button(const char* picture, const char* pressed,
                               engine::MenuItem::Callback callback = {})
{
    return engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName(picture),
                                          engine::Sprite::createWithSpriteFrameName(pressed),
                                          std::move(callback));
}

// Wraps a member function as a menu callback. The target is held as a plain pointer, so it has to
// outlive the item; here the target is the layer and the items are in its own menu.
template <typename T> engine::MenuItem::Callback bind(T* target, void (T::*handler)(engine::Ref*))
{
    return [target, handler](engine::Ref* sender) { (target->*handler)(sender); };
}

// Index 0 shows `on`, index 1 `off`; the toggle itself flips between them when tapped.
engine::MenuItemToggle* toggle(const char* on, const char* off, const char* onPressed, const char* offPressed,
                               bool startOn, engine::MenuItem::Callback callback)
{
    engine::MenuItemToggle* item = engine::MenuItemToggle::createWithCallback(
        std::move(callback), {button(on, onPressed), button(off, offPressed)});
    item->setSelectedIndex(startOn ? 0 : 1);
    return item;
}
} // namespace

OptionsLayer* OptionsLayer::create()
{
    return engine::createAutoreleased<OptionsLayer>();
}

bool OptionsLayer::init()
{
    if (!engine::Layer::init()) return false;
    // Bit 0 of soundSettings is music and bit 1 is effects: a value of 2 starts with music off and
    // effects on, 3 with both on.
    const sSaveData& saved = game()->GetSaveData();
    mMusic = toggle("UI_music_on.png", "UI_music_off.png", kPressed, kPressed,
                    (saved.soundSettings & 1u) != 0, bind(this, &OptionsLayer::onMusic));
    mSound = toggle("UI_sfx_on.png", "UI_sfx_off.png", kPressed, kPressed, (saved.soundSettings & 2u) != 0,
                    bind(this, &OptionsLayer::onSound));
    mGooglePlay = button("UI_googleplay.png", kPressed, bind(this, &OptionsLayer::onGooglePlay));
    mGooglePlayPicture = "UI_googleplay.png";
    mFacebook = button("UI_facebook.png", kPressed, bind(this, &OptionsLayer::onFacebook));
    // Index 0 is hold (mode 0), index 1 tap (mode 1).
    mMovement = toggle("UI_controls_hold.png", "UI_controls_tap.png", "UI_controls_hold.png",
                       "UI_controls_tap.png", saved.movementMode == 0, bind(this, &OptionsLayer::onMovement));
    mCredits = button("UI_credits.png", kPressed, bind(this, &OptionsLayer::onCredits));
    mLeaderboards =
        button("UI_leaderboards.png", "UI_leaderboards.png", bind(this, &OptionsLayer::onLeaderboards));
    mAchievements = button("UI_trophy.png", "UI_trophy.png", bind(this, &OptionsLayer::onAchievements));
    // Hidden until UpdateGooglePlayBtn hears of a sign-in. They are in the menu from the start, so
    // showing them later needs only a change of visibility and a new layout.
    mLeaderboards->setVisible(false);
    mAchievements->setVisible(false);

    engine::Label* controls = engine::Label::createWithTTF("", "ChelaOne-Regular.ttf", 64);
    TextBinding::Bind(controls, "OPTIONS_CONTROLS");
    mControls = engine::MenuItemLabel::create(controls, bind(this, &OptionsLayer::onControls));

    mMenu = engine::Menu::createWithArray({mMusic, mSound, mGooglePlay, mFacebook, mMovement, mCredits,
                                           mLeaderboards, mAchievements, mControls});
    mMenu->setPosition(engine::Vec2(0, 0)); // items are placed in the layer's own space
    addChild(mMenu);
    // Without a localisation manager mLanguages stays null, which is why layOut and describeState
    // test it before use.
    if (LocalisationManager* texts = game()->GetLocalisationManager())
    {
        mLanguages = LanguageSwitch::create(texts);
        addChild(mLanguages);
    }
    mMusicVolume = VolumeSlider::create("OPTIONS_MUSIC_VOLUME", "music_volume");
    mEffectsVolume = VolumeSlider::create("OPTIONS_EFFECTS_VOLUME", "effects_volume");
    addChild(mMusicVolume);
    addChild(mEffectsVolume);
    addButtonLabels();
    // What update compares against is recorded here, so that the first frame does not see a change
    // where there was none and lay everything out again.
    mServicesShown = mLeaderboards->isVisible() || mAchievements->isVisible();
    mControlsWidth = mControls->getContentSize().width;
    layOut();

    engine::Bridge& bridge = engine::Bridge::get();
    // The group is emptied first, so a handler left by an earlier layer does not stay beside this
    // one. The new handler captures `this` unretained, which is why the destructor has to take it
    // out again.
    bridge.removeSelectorGroup(kSelectorGroup);
    bridge.addSelector(kSelectorGroup, "UpdateGooglePlayBtn",
                       [this](const engine::ValueMap& params) { UpdateGooglePlayBtn(params); });
    sSelectorOwner = this;
    return true;
}

OptionsLayer::~OptionsLayer()
{
    // An answer that arrives after the hub is gone must find no handler bound to us.
    if (sSelectorOwner == this)
    {
        engine::Bridge::get().removeSelectorGroup(kSelectorGroup);
        sSelectorOwner = nullptr;
    }
}

void OptionsLayer::layOut()
{
    const engine::Director& director = engine::Director::get();
    const engine::Vec2 origin = director.getVisibleOrigin();
    const engine::Size visible = director.getVisibleSize();
    const float margin = GBUIHelper::isTablet() ? 10.0f : 30.0f;
    const engine::Size button = mCredits->getContentSize();
    // This is the wished-for scale. The column test below uses it as it stands; only after that
    // may the bottom row reduce it.
    float scale = GBUIHelper::buttonScale();
    const float top = origin.y + visible.height - margin;
    const float languagesBottom = top - (mLanguages ? mLanguages->getContentSize().height : 0) - margin;

    // The service buttons stand in a column above "Games" where two of them, each with its
    // caption, fit under the languages; on a flatter window they join the bottom row,
    // which then shrinks to pass beside the back button.
    const float rowY = origin.y + 0.5f * button.height * scale + margin;
    const float fullStep = button.height * scale + margin + kCaptionRoom;
    const bool services = mLeaderboards->isVisible() || mAchievements->isVisible();
    // Adds up the height of the column: the centre of the bottom row, two steps up, half a button
    // and a caption. With buttons 100 high at scale 1, a margin of 30 and the origin at 0, that is
    // 80 + 2 * 178 + 50 + 48 = 534, so the services join the row when the languages reach lower
    // than 534.
    mServicesInRow =
        services && rowY + 2 * fullStep + 0.5f * button.height * scale + kCaptionRoom > languagesBottom;
    std::vector<engine::MenuItem*> row{mMusic, mSound, mGooglePlay, mFacebook, mMovement, mCredits};
    if (mServicesInRow) row.insert(row.end(), {mLeaderboards, mAchievements});
    const float backLeft = origin.x + visible.width - margin - button.width * scale - margin;
    const float count = static_cast<float>(row.size());
    // The width left of the back button, less the gaps, is shared among the buttons, and the scale
    // only ever goes down. For a window 1000 wide, a margin of 30 and buttons 100 wide at scale 1,
    // backLeft is 840: six buttons could take 760 / 600 and stay at 1, while eight get 740 / 800 =
    // 0.925.
    scale = std::min(scale, (backLeft - origin.x - margin - (count - 1) * kSpacing) / (count * button.width));
    // Worked out again rather than taken from rowY, since the scale may have shrunk; the row keeps
    // its margin from the bottom edge this way.
    const float y = origin.y + 0.5f * button.height * scale + margin;
    float x = origin.x + margin;
    // All eight get the scale and the left-middle anchor, even the service buttons that are not in
    // the row, because the column positions below count on the same anchor.
    for (engine::MenuItem* item : std::vector<engine::MenuItem*>{
             mMusic, mSound, mGooglePlay, mFacebook, mMovement, mCredits, mLeaderboards, mAchievements})
    {
        item->setScale(scale);
        item->setAnchorPoint(engine::Vec2(0, 0.5f));
    }
    for (engine::MenuItem* item : row)
    {
        item->setPosition(engine::Vec2(x, y));
        x += item->getContentSize().width * scale + kSpacing;
    }
    // Also done while the service buttons are hidden; their becoming visible makes update call
    // layOut, which decides anew between column and row.
    if (!mServicesInRow)
    {
        const float step = button.height * scale + margin + kCaptionRoom;
        mLeaderboards->setPosition(mGooglePlay->getPosition() + engine::Vec2(0, step));
        mAchievements->setPosition(mGooglePlay->getPosition() + engine::Vec2(0, 2 * step));
    }
    // Has to be stored before fitCaptions, which divides by it.
    mButtonScale = scale;
    fitCaptions();

    // The volumes and the controls page right of the service column, between the bottom
    // row's captions and the languages; a window too flat for the page's title under
    // the volumes has it beside them, the volumes then starting at the left.
    const float rowStep = mMusicVolume->getContentSize().height + margin;
    const float rowTop = y + 0.5f * button.height * scale + kCaptionRoom;
    const float controlsHeight = mControls->getContentSize().height;
    // Normally 62% of the way up the window, but at least half a row step under the languages.
    float volumesTop = std::min(origin.y + visible.height * 0.62f, languagesBottom - 0.5f * rowStep);
    // The title's centre would stand 2.2 row steps under the first slider; it goes there only if
    // its lower half still clears the bottom row's captions.
    const bool controlsBelow = volumesTop - 2.2f * rowStep - 0.5f * controlsHeight >= rowTop;
    const bool column = services && !mServicesInRow;
    const float right = controlsBelow || column
                            ? mGooglePlay->getPositionX() + button.width * scale + 4 * margin
                            : origin.x + margin;
    // On a flat window the sliders are pushed up instead: the second one, a step lower, then
    // stands half a step above rowTop.
    if (!controlsBelow) volumesTop = std::max(volumesTop, rowTop + 1.5f * rowStep);
    mMusicVolume->setPosition(engine::Vec2(right, volumesTop));
    mEffectsVolume->setPosition(engine::Vec2(right, volumesTop - rowStep));
    mControls->setAnchorPoint(engine::Vec2(0, 0.5f));
    // Under the sliders the title's right end is fixed at right + 240, so a longer word grows to
    // the left: a title 200 wide starts at right + 40. Beside them it starts two margins after the
    // music slider and is centred between the two rows.
    if (controlsBelow)
        mControls->setPosition(
            engine::Vec2(right + 240 - mControls->getContentSize().width, volumesTop - 2.2f * rowStep));
    else
        mControls->setPosition(engine::Vec2(right + mMusicVolume->getContentSize().width + 2 * margin,
                                            volumesTop - 0.5f * rowStep));
    if (mLanguages)
    {
        // Along the top, clear of the service buttons' column; on a window so flat that
        // the column reaches the top, beside the column, and smaller if need be.
        const engine::Size size = mLanguages->getContentSize();
        const float rightEdge = origin.x + visible.width - margin;
        const float columnTop =
            column ? mAchievements->getPositionY() + 0.5f * button.height * scale + kCaptionRoom : rowTop;
        float lx = origin.x + (visible.width - size.width) / 2, shrink = 1;
        // The row stays centred unless something below reaches into its height. With left at 200,
        // rightEdge at 970 and a row 900 wide, shrink becomes 770 / 900, about 0.86, and the row
        // starts at 200; a row that fits unshrunk moves only as far as it must.
        if (columnTop + margin > top - size.height && size.width > 0)
        {
            const float left = mGooglePlay->getPositionX() + button.width * scale + margin;
            shrink = std::min(1.0f, (rightEdge - left) / size.width);
            lx = std::clamp(lx, left, rightEdge - size.width * shrink);
        }
        mLanguages->setScale(shrink);
        // The height is taken shrunk as well, so the upper edge stays at `top` at either size.
        mLanguages->setPosition(engine::Vec2(lx, top - size.height * shrink));
    }
}

// Every picture button says what it is, in a line just above it.
void OptionsLayer::addButtonLabels()
{
    // The captions are children of their buttons, so they move, scale and hide with them;
    // fitCaptions then undoes the scaling alone.
    const std::pair<engine::MenuItem*, const char*> labels[] = {
        {mMusic, "OPTIONS_LABEL_MUSIC"},         {mSound, "OPTIONS_LABEL_SOUND"},
        {mGooglePlay, "OPTIONS_LABEL_GAMES"},    {mFacebook, "OPTIONS_LABEL_PAGE"},
        {mMovement, "OPTIONS_LABEL_WALKING"},    {mCredits, "OPTIONS_LABEL_CREDITS"},
        {mLeaderboards, "OPTIONS_LABEL_SCORES"}, {mAchievements, "OPTIONS_LABEL_TROPHIES"}};
    for (const auto& [item, id] : labels)
    {
        engine::Label* label = engine::Label::createWithTTF("", "ChelaOne-Regular.ttf", kCaptionSize);
        TextBinding::Bind(label, id);
        item->addChild(label);
        mCaptions.push_back({label, {}});
    }
}

// A caption keeps its size in points whatever its button's, and shrinks to its button's
// width (and the gap to the next) when the language's word is longer.
void OptionsLayer::fitCaptions()
{
    // Measured in the layer's units, with 4 kept free between neighbouring captions. A button 100
    // wide at scale 1 gives 106, so a caption 212 wide is drawn at half size.
    const float room = mCredits->getContentSize().width * mButtonScale + kSpacing - 4;
    for (Caption& caption : mCaptions)
    {
        engine::Label* label = caption.label;
        // Brings the label up to date with its text before its width is read below.
        label->updateContent();
        caption.fitted = label->getString();
        const engine::Size size = label->getParent()->getContentSize();
        const float width = label->getContentSize().width;
        const float shrink = width > room ? room / width : 1.0f;
        // Dividing by the button's scale cancels what the caption inherits from its parent: at a
        // button scale of 0.8 an unshrunk caption gets 1.25 and so appears at 1.
        label->setScale(shrink / mButtonScale);
        // In the button's own unscaled space, hence the division again: the caption's place is 34
        // * 0.6 = 20.4 layer units above the button's top edge at whatever scale.
        label->setPosition(engine::Vec2(size.width * 0.5f, size.height + kCaptionSize / mButtonScale * 0.6f));
    }
}

// Polls once a frame while the layer is on stage. One difference is enough to stop looking, as
// layOut refits every caption and records its new words in `fitted`.
void OptionsLayer::update(float /*dt*/)
{
    // A language chosen here changes the captions' words, and a sign-in the buttons shown.
    const bool services = mLeaderboards->isVisible() || mAchievements->isVisible();
    if (services != mServicesShown)
    {
        mServicesShown = services;
        layOut();
        return;
    }
    for (const Caption& caption : mCaptions)
        if (caption.label->getString() != caption.fitted)
        {
            layOut();
            return;
        }
    // The controls title is not among mCaptions, so its width stands in for its words. The width
    // is stored before the layout, or the same change would be found again in the next frame.
    if (mControls->getContentSize().width != mControlsWidth)
    {
        mControlsWidth = mControls->getContentSize().width;
        layOut();
    }
}

void OptionsLayer::onEnter()
{
    engine::Layer::onEnter();
    scheduleUpdate();
}

void OptionsLayer::onExit()
{
    unscheduleUpdate();
    engine::Layer::onExit();
}

void OptionsLayer::onControls(engine::Ref* /*sender*/)
{
    // The child's name is the only record that the page is open. A second tap finds it and does
    // nothing, and getControlsPage looks it up the same way.
    if (getChildByName("controls")) return;
    ControlsLayer* page = ControlsLayer::create();
    page->setName("controls");
    // Over the whole screen, whatever the options' own place.
    page->setPosition(convertToNodeSpace(engine::Director::get().getVisibleOrigin()));
    addChild(page, 100);
    buttonPressed();
}

ControlsLayer* OptionsLayer::getControlsPage() const
{
    return dynamic_cast<ControlsLayer*>(getChildByName("controls"));
}

// ---------------------------------------------------------------- buttons

void OptionsLayer::buttonPressed()
{
    game()->getUIEventStream()->Publish(UIEvent::create("onButtonPress"));
}

void OptionsLayer::onMusic(engine::Ref* /*sender*/)
{
    // The toggle has already flipped its own picture; this flips the setting. The two agree
    // because init started the picture from the saved bit, so a change made elsewhere would not
    // show on the button.
    game()->ToggleBGM();
    if (AudioManager* audio = game()->GetAudioManager()) audio->updateAudio();
    buttonPressed();
}

void OptionsLayer::onSound(engine::Ref* /*sender*/)
{
    game()->ToggleSFX();
    if (AudioManager* audio = game()->GetAudioManager()) audio->updateAudio();
    buttonPressed();
}

void OptionsLayer::onGooglePlay(engine::Ref* /*sender*/)
{
    // The picture and the service buttons are left alone here; they change when the platform's
    // answer comes to UpdateGooglePlayBtn.
    if (GameAPIManager* services = game()->GetGameAPIManager()) services->toggleGooglePlayService();
}

void OptionsLayer::onFacebook(engine::Ref* /*sender*/)
{
    if (GameAPIManager* services = game()->GetGameAPIManager()) services->showFacebookPage();
    buttonPressed();
}

void OptionsLayer::onMovement(engine::Ref* /*sender*/)
{
    game()->ToggleMovementMode();
    // Kept at once: a player who switches and quits finds the same mode next time.
    game()->Save();
    buttonPressed();
}

void OptionsLayer::onCredits(engine::Ref* /*sender*/)
{
    game()->getUIEventStream()->Publish(UIEvent::create("showCredits"));
    buttonPressed();
}

void OptionsLayer::onLeaderboards(engine::Ref* /*sender*/)
{
    if (GameAPIManager* services = game()->GetGameAPIManager()) services->showGooglePlayLeaderboardsUI();
}

void OptionsLayer::onAchievements(engine::Ref* /*sender*/)
{
    if (GameAPIManager* services = game()->GetGameAPIManager()) services->showGooglePlayAchievementsUI();
}

// ---------------------------------------------------------------- sign-in

int OptionsLayer::ParseConnected(const engine::Value& value)
{
    // Text counts only if the whole of it is a number that fits an int: "1" and "+1" give 1, while
    // "1x", " 1", an empty text and an overflowing one give 0. The plus is skipped by hand because
    // from_chars does not accept it.
    switch (value.getType())
    {
    case engine::Value::Type::Bool:
    case engine::Value::Type::Int:
        return value.asInt();
    case engine::Value::Type::String:
    {
        const std::string text = value.asString();
        int number = 0;
        const char* first = text.data();
        const char* last = text.data() + text.size();
        if (first != last && *first == '+') ++first;
        const auto [end, error] = std::from_chars(first, last, number);
        return error == std::errc() && end == last && first != last ? number : 0;
    }
    default:
        return 0;
    }
}

void OptionsLayer::UpdateGooglePlayBtn(const engine::ValueMap& params)
{
    mSignedIn = ParseConnected(engine::valueAt(params, "isConnected")) != 0;
    // Only visibility changes here. The next update sees it differ from mServicesShown and lays
    // out; an answer that comes while the layer is off stage waits until it enters again.
    mLeaderboards->setVisible(mSignedIn);
    mAchievements->setVisible(mSignedIn);
    setGooglePlayPicture(mSignedIn ? "UI_googleplay_logout.png" : "UI_googleplay.png");
}

void OptionsLayer::setGooglePlayPicture(const char* frame)
{
    // Compares the text, not the pointer, so a repeated answer does not build a new sprite.
    if (mGooglePlayPicture == frame) return;
    mGooglePlayPicture = frame;
    mGooglePlay->setNormalImage(engine::Sprite::createWithSpriteFrameName(frame));
}

void OptionsLayer::describeState(engine::ValueMap& ui) const
{
    engine::ValueMap options;
    // Read from the toggles rather than the save, so the dump tells what the player sees; index 0
    // is the first picture each was given in init.
    options["music"] = mMusic->getSelectedIndex() == 0;
    options["sound"] = mSound->getSelectedIndex() == 0;
    options["movement"] = mMovement->getSelectedIndex() == 0 ? "hold" : "tap";
    options["signedIn"] = mSignedIn;
    if (mLanguages) options["language"] = mLanguages->shownLanguage();
    ui["options"] = options;
}
