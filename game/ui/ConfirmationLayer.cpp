#include "game/ui/ConfirmationLayer.h"

#include "game/ui/GBUIHelper.h"
#include "game/ui/UIState.h"

#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"

ConfirmationLayer* ConfirmationLayer::create()
{
    return engine::createAutoreleased<ConfirmationLayer>();
}

// The message, so a reader of the dump can tell which question is asked.
void ConfirmationLayer::describeState(engine::ValueMap& ui) const
{
    if (const engine::Label* text = GBUIHelper::getConfirmationLabel(this))
        ui["confirmation"] = text->getString();
    ui["confirmationYesAt"] =
        UIState::screenCentre(GBUIHelper::getConfirmationButton(this, GBUIHelper::kYesTag));
    ui["confirmationNoAt"] =
        UIState::screenCentre(GBUIHelper::getConfirmationButton(this, GBUIHelper::kNoTag));
}
