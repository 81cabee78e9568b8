/*
 * Recomputes a layer's position from scratch on each step, ignoring the elapsed time, so that the
 * followed node lands at the centre of the view. step() finds the node in layer coordinates,
 * derives the layer position and clamps it if init() was given a boundary; isDone() ends the
 * action once the node is no longer running.
 */
#include "engine/actions/Follow.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine
{

Follow* Follow::create(Node* followed, const Rect& worldBoundary)
{
    return createAutoreleased<Follow>(followed, worldBoundary);
}

bool Follow::init(Node* followed, const Rect& worldBoundary)
{
    if (!followed) return false;
    mFollowed = followed;
    mBoundary = worldBoundary;
    mHasBoundary = !(worldBoundary == Rect::ZERO);
    return true;
}

void Follow::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
}

void Follow::step(float)
{
    if (!mTarget || !mFollowed || !mFollowed->isRunning()) return;

    // Where the followed node sits in the layer's own coordinates.
    Vec2 inLayer = mFollowed->getPosition();
    Node* parent = mFollowed->getParent();
    // A direct child's position is already in layer coordinates; a deeper node goes through world
    // space.
    if (parent && parent != mTarget)
        inLayer = mTarget->convertToNodeSpace(parent->convertToWorldSpace(inLayer));

    const Director& director = Director::get();
    const Size view = director.getVisibleSize();
    const Vec2 centre = director.getVisibleOrigin() + Vec2{view.width / 2, view.height / 2};
    Vec2 position = centre - inLayer;

    if (mHasBoundary)
    {
        // Layer positions that keep the view inside the boundary on each axis.
        const Vec2 origin = director.getVisibleOrigin();
        auto clampAxis = [](float value, float lowest, float highest)
        {
            // std::clamp requires lowest <= highest, so the reversed case must be caught first.
            if (highest < lowest) return (lowest + highest) / 2; // boundary smaller than the view
            return std::clamp(value, lowest, highest);
        };
        // With origin 0, view width 800 and a boundary from 0 to 2000, x stays within -1200..0; a
        // boundary from 0 to 600 gives limits 200 and 0, hence x = 100.
        position.x = clampAxis(position.x, origin.x + view.width - mBoundary.getMaxX(),
                               origin.x - mBoundary.getMinX());
        position.y = clampAxis(position.y, origin.y + view.height - mBoundary.getMaxY(),
                               origin.y - mBoundary.getMinY());
    }
    mTarget->setPosition(position);
}

bool Follow::isDone() const
{
    return !mFollowed || !mFollowed->isRunning();
}

void Follow::stop()
{
    Action::stop();
}

} // namespace engine
