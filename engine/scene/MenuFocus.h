#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"

#include <vector>

namespace engine
{

class DrawNode;
class MenuItem;
class Renderer;

// Keyboard and pad focus over the menus on screen. The buttons that can take the focus
// are those a finger could press now: enabled, visible items on screen of the running,
// enabled menus with the lowest touch priority (a dialog's over the screens below it).
// Nothing has the focus until the first move; a focused button gets a ring drawn over
// the scene, and pressing it is left to the host, as a tap at its centre, so that it
// takes the same road as a finger (and a recording replays it).
class MenuFocus
{
public:
    enum class Move
    {
        Next,
        Previous,
        Up,
        Down,
        Left,
        Right
    };

    MenuFocus();
    ~MenuFocus();
    MenuFocus(const MenuFocus&) = delete;
    MenuFocus& operator=(const MenuFocus&) = delete;

    // Moves the focus (or, with none yet, puts it on the first button in reading
    // order); false when no button can take it.
    bool move(Move move);
    // The focused button's centre in world points, when one still has the focus.
    bool focusedPoint(Vec2& worldPoint);
    MenuItem* getFocused();
    bool hasButtons();
    void clear();

    // After the scene: the ring round the focused button.
    void draw(Renderer& renderer);

private:
    const std::vector<MenuItem*>& buttons();
    static Rect worldRect(const MenuItem* item);

    RefPtr<MenuItem> mFocused;
    RefPtr<DrawNode> mRing;
    std::vector<MenuItem*> mButtons; // reused: nothing is allocated per frame
};

} // namespace engine
