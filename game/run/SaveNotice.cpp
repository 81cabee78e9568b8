/*
 * Puts up a strip with a text on the running scene and takes it down again, holding one node at
 * most. Repeated calls are harmless, and after a scene change the next call moves the notice to
 * the new scene.
 */
#include "game/run/SaveNotice.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

SaveNotice::SaveNotice() = default;
SaveNotice::~SaveNotice() = default;

void SaveNotice::Show(bool shown, const std::string& text)
{
    if (!shown)
    {
        if (mNode) mNode->removeFromParent();
        mNode = nullptr;
        return;
    }
    engine::Scene* scene = engine::Director::get().getRunningScene();
    // A strip already on this scene stays as it is, so a new text is not taken up until it has
    // been hidden.
    if (!scene || (mNode && mNode->getParent() == static_cast<engine::Node*>(scene))) return;
    if (mNode) mNode->removeFromParent();
    const engine::Size visible = engine::Director::get().getVisibleSize();
    const float width = visible.width * 0.6f;
    // Height 0 lets the text wrap and grow downwards; the strip's height is then taken from the
    // label. A visible width of 1000 gives a strip of 600 and lines of 560.
    engine::Label* label = engine::Label::createWithTTF(
        text, "ChelaOne-Regular.ttf", 40, engine::Size(width - 40, 0), engine::TextHAlignment::CENTER);
    label->setTextColor(engine::Color4B(255, 220, 120, 255));
    const float height = label->getContentSize().height + 24;
    mNode = engine::LayerColor::create(engine::Color4B(0, 0, 0, 190), width, height);
    label->setPosition(engine::Vec2(width * 0.5f, height * 0.5f));
    mNode->addChild(label);
    mNode->setPosition(engine::Director::get().getVisibleOrigin() +
                       engine::Vec2((visible.width - width) * 0.5f, visible.height * 0.78f - height * 0.5f));
    scene->addChild(mNode.get(), 100000);
}
