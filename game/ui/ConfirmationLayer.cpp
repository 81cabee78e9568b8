#include "game/ui/ConfirmationLayer.h"

#include "game/ui/GBUIHelper.h"

#include "engine/scene/Label.h"

ConfirmationLayer* ConfirmationLayer::create()
{
    return engine::createAutoreleased<ConfirmationLayer>();
}

// The message, so a reader of the dump can tell which question is asked.
void ConfirmationLayer::describeState(engine::ValueMap& ui) const
{
    if (const engine::Label* text = GBUIHelper::getConfirmationLabel(this)) ui["confirmation"] = text->getString();
}
