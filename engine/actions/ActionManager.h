#pragma once

#include <cstddef>
#include <vector>

namespace engine
{

class Action;
class Node;

// Runs actions on their targets. Actions are retained while running; a target's
// actions pause with it. Adding or removing actions from inside an action's step
// (a CallFunc that stops its own sequence, say) is safe.
class ActionManager
{
public:
    ActionManager();
    ~ActionManager();

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry;
    std::vector<Entry*> mEntries;
    std::vector<Entry*> mSpareEntries; // emptied entries, kept for reuse
    bool mUpdating = false;
};

} // namespace engine
