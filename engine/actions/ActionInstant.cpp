/*
 * Each action here applies its whole effect in update and ignores the time argument, so a further
 * call would apply it again. The node actions work on mTarget and do nothing when it is null,
 * while CallFunc needs no target.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/scene/Node.h"

namespace engine
{

CallFunc* CallFunc::create(std::function<void()> function)
{
    return createAutoreleased<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function)
{
    mFunction = std::move(function);
    return true;
}

void CallFunc::update(float)
{
    // Calling an empty std::function throws, so a CallFunc holding none does nothing.
    if (mFunction) mFunction();
}

Show* Show::create()
{
    return createAutoreleased<Show>();
}

void Show::update(float)
{
    if (mTarget) mTarget->setVisible(true);
}

Hide* Hide::create()
{
    return createAutoreleased<Hide>();
}

void Hide::update(float)
{
    if (mTarget) mTarget->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create()
{
    return createAutoreleased<ToggleVisibility>();
}

void ToggleVisibility::update(float)
{
    // Unlike Show and Hide, a second update in the same run would undo the first.
    if (mTarget) mTarget->setVisible(!mTarget->isVisible());
}

RemoveSelf* RemoveSelf::create()
{
    return createAutoreleased<RemoveSelf>();
}

void RemoveSelf::update(float)
{
    if (mTarget) mTarget->removeFromParentAndCleanup(true);
}

Place* Place::create(const Vec2& position)
{
    return createAutoreleased<Place>(position);
}

bool Place::init(const Vec2& position)
{
    mPosition = position;
    return true;
}

void Place::update(float)
{
    if (mTarget) mTarget->setPosition(mPosition);
}

} // namespace engine
