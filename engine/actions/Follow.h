#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"

namespace engine
{

// Run on a layer: moves the layer so the followed node (a descendant of it) stays
// at the centre of the visible area. With a world boundary (in the layer's own
// coordinates) the view is clamped to stay inside it; on an axis where the boundary
// is smaller than the view, the boundary is centred instead. Ends when the followed
// node leaves the stage. Assumes the layer is neither scaled nor rotated.
class Follow : public Action
{
public:
    static Follow* create(Node* followed, const Rect& worldBoundary = Rect::ZERO);
    bool init(Node* followed, const Rect& worldBoundary);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;

    Node* getFollowedNode() const { return mFollowed.get(); }

private:
    RefPtr<Node> mFollowed;
    Rect mBoundary;
    bool mHasBoundary = false;
};

} // namespace engine
