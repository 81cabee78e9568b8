#pragma once

#include "game/ai/BTNode.h"

#include "engine/base/RefPtr.h"

// Root of the ghost boss's tree: picks one of three stage subtrees by the boss's
// remaining health (above 66 %, above 33 %, above 0) and ticks it.
class GhostBossScript : public BTNode
{
public:
    // Health shares where the next stage begins (the health bar marks them).
    static constexpr double kStage2Above = 0.66;
    static constexpr double kStage3Above = 0.33;

    static GhostBossScript* create();
    bool init() { return true; }

    void OnInitialize(UpdateContext* ctx) override;
    void OnTerminate(UpdateContext* ctx) override;
    eStatus Update(UpdateContext* ctx) override;
    std::string ToString() override { return "GhostBossScript"; }

    virtual BTNode* getStage1() const { return stage1.get(); }
    virtual void setStage1(BTNode* node) { stage1 = node; }
    virtual BTNode* getStage2() const { return stage2.get(); }
    virtual void setStage2(BTNode* node) { stage2 = node; }
    virtual BTNode* getStage3() const { return stage3.get(); }
    virtual void setStage3(BTNode* node) { stage3 = node; }

protected:
    GhostBossScript() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    engine::RefPtr<BTNode> stage1;
    engine::RefPtr<BTNode> stage2;
    engine::RefPtr<BTNode> stage3;
};
