/*
 * Gates a child behind a random draw: initialisation reaches it unconditionally, a tick only when
 * the draw allows.
 */
#include "game/ai/ProbabilityDecorator.h"

#include "game/world/IsoHelper.h"

ProbabilityDecorator* ProbabilityDecorator::create(BTNode* child, float probability)
{
    return engine::createAutoreleased<ProbabilityDecorator>(child, probability);
}

bool ProbabilityDecorator::init(BTNode* node, float p)
{
    if (!BTNodeDecorator::init(node)) return false;
    probability = p;
    return true;
}

void ProbabilityDecorator::OnInitialize(UpdateContext* ctx)
{
    child->OnInitialize(ctx);
    status = Running;
}

BTNode::eStatus ProbabilityDecorator::Update(UpdateContext* ctx)
{
    const float r = Helper::RandFloat();
    // With probability 0.3 a draw of 0.25 ticks the child and 0.3 does not; the child's own result
    // is dropped.
    status = r < probability ? Success : Failure;
    if (status == Success) child->Update(ctx);
    return status;
}

std::string ProbabilityDecorator::ToString()
{
    return "ProbabilityDecorator[" + child->ToString() + "]";
}
