/*
 * Creates the dialog layer and reports its label's text as "prompt", adding nothing when no label
 * is found.
 */
#include "game/ui/PromptLayer.h"

#include "game/ui/GBUIHelper.h"

#include "engine/scene/Label.h"

PromptLayer* PromptLayer::create()
{
    return engine::createAutoreleased<PromptLayer>();
}

void PromptLayer::describeState(engine::ValueMap& ui) const
{
    if (const engine::Label* text = GBUIHelper::getPromptLabel(this)) ui["prompt"] = text->getString();
}
