/*
 * Keeps two displays as children, a picture and a row holding a word beside a drawn key, and shows
 * one of them to suit the last input used. Both are built once in init. While the prompt is in the
 * scene, update asks the text service for the input kind each frame, and follow lays the row out
 * again only when the kind or the translated word has changed.
 */
#include "game/ui/InputPrompt.h"

#include "game/core/TextBinding.h"

#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

namespace
{
constexpr const char* kFont = "ChelaOne-Regular.ttf";
constexpr float kWordSize = 76;
constexpr float kKeySize = 54;
// As wide as the widest word picture, so the row keeps clear of what stands beside it.
constexpr float kMostWidth = 520;
constexpr float kGap = 24;
const engine::Color4F kKeyFace{0.96f, 0.93f, 0.85f, 1};
const engine::Color4F kKeyEdge{0.32f, 0.16f, 0.42f, 1};
const engine::Color4F kPadA{0.30f, 0.72f, 0.25f, 1};
const engine::Color4F kPadEdge{0.12f, 0.36f, 0.10f, 1};
const engine::Color3B kKeyText{60, 30, 80};
const engine::Color3B kShade{30, 12, 44};
} // namespace

InputPrompt* InputPrompt::create(LocalisationManager* texts)
{
    return engine::createAutoreleased<InputPrompt>(texts);
}

bool InputPrompt::init(LocalisationManager* texts)
{
    if (!Node::init()) return false;
    mTexts = texts;
    setCascadeOpacityEnabled(true);
    mPicture = engine::Sprite::create();
    addChild(mPicture);
    mRow = engine::Node::create();
    mRow->setCascadeOpacityEnabled(true);
    mRow->setVisible(false);
    addChild(mRow);
    mPress = engine::Label::createWithTTF("", kFont, kWordSize);
    mRow->addChild(mPress);
    // A dark copy under the word keeps it readable over any backdrop.
    mShadow = engine::Label::createWithTTF("", kFont, kWordSize);
    mShadow->setColor(kShade);
    // As a child of the word it moves with it, and the negative order draws it behind.
    mPress->addChild(mShadow, -1);
    mCap = engine::DrawNode::create();
    mRow->addChild(mCap);
    mKey = engine::Label::createWithTTF("", kFont, kKeySize);
    mRow->addChild(mKey);
    return true;
}

void InputPrompt::showPicture(const std::string& frameName)
{
    TextBinding::BindPicture(mPicture, frameName);
}

void InputPrompt::onEnter()
{
    Node::onEnter();
    scheduleUpdate();
    update(0);
}

void InputPrompt::onExit()
{
    unscheduleUpdate();
    Node::onExit();
}

void InputPrompt::update(float /*dt*/)
{
    if (mTexts) follow(mTexts->inputKind());
}

void InputPrompt::follow(LocalisationManager::InputKind kind)
{
    using Kind = LocalisationManager::InputKind;
    const std::string word = kind == Kind::Pointer ? std::string() : mTexts->getText("PROMPT_PRESS");
    // A new prompt starts as Pointer with an empty word, which matches what init left visible, so
    // a first call with Pointer has nothing to do. Comparing the word as well catches a change of
    // language.
    if (kind == mShown && word == mPressText) return;
    mShown = kind;
    mPressText = word;
    mPicture->setVisible(kind == Kind::Pointer);
    mRow->setVisible(kind != Kind::Pointer);
    mGlyph = kind == Kind::Keyboard ? "Enter" : kind == Kind::Pad ? "A" : "";
    if (kind == Kind::Pointer) return;

    mPress->setString(word);
    mShadow->setString(word);
    mKey->setString(mGlyph);
    mPress->updateContent();
    mKey->updateContent();
    const engine::Size wordSize = mPress->getContentSize();
    const engine::Size keySize = mKey->getContentSize();
    const float capHeight = kKeySize * 1.5f;
    // The height is 54 * 1.5 = 81. A key text 120 wide gives a cap of 174; one under 27 wide still
    // gets a square of 81.
    const float capWidth = kind == Kind::Pad ? capHeight : std::max(capHeight, keySize.width + kKeySize);
    // The word and the key side by side about the middle.
    const float width = wordSize.width + kGap + capWidth;
    // With a word 200 wide and a cap of 81 the row is 305 wide: the word's centre falls at -52.5,
    // the cap's at 112, and 24 stay free between them.
    const float wordX = -width * 0.5f + wordSize.width * 0.5f;
    const float capX = width * 0.5f - capWidth * 0.5f;
    mPress->setPosition(engine::Vec2(wordX, 0));
    // Measured from the word's lower left corner, since the shadow is its child: the middle, then
    // 4 right and 4 down.
    mShadow->setPosition(engine::Vec2(wordSize.width * 0.5f + 4, wordSize.height * 0.5f - 4));
    mKey->setPosition(engine::Vec2(capX, 0));
    mKey->setColor(kind == Kind::Pad ? engine::Color3B{255, 255, 255} : kKeyText);
    mCap->clear();
    if (kind == Kind::Pad)
    {
        mCap->drawSolidCircle(engine::Vec2(capX, 0), capHeight * 0.5f + 4, 40, kPadEdge);
        mCap->drawSolidCircle(engine::Vec2(capX, 0), capHeight * 0.5f - 2, 40, kPadA);
    }
    else
    {
        const engine::Vec2 half(capWidth * 0.5f, capHeight * 0.5f);
        const engine::Vec2 middle(capX, 0);
        mCap->drawSolidRect(middle - half - engine::Vec2(5, 9), middle + half + engine::Vec2(5, 5), kKeyEdge);
        mCap->drawSolidRect(middle - half, middle + half, kKeyFace);
    }
    mRow->setContentSize(engine::Size(width, std::max(wordSize.height, capHeight)));
    // Only ever shrinks: a row 650 wide is drawn at 0.8, one under 520 stays at 1.
    mRow->setScale(std::min(1.0f, kMostWidth / width));
}
