#pragma once

#include "game/ai/BTNode.h"

#include <cstdint>

// An aimed shooter (the skull-copters): always faces the hero and fires at him once
// per monster cooldown of wall-clock time.
class ShootAtPlayer : public BTNode
{
public:
    static ShootAtPlayer* create();
    bool init();

    void OnInitialize(UpdateContext* ctx) override;
    void OnTerminate(UpdateContext* ctx) override;
    eStatus Update(UpdateContext* ctx) override;
    std::string ToString() override;
    // The shot timer starts now, as for a tree built now.
    void Rewind() override;

protected:
    ShootAtPlayer() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    uint32_t lastShotMs = 0;
    uint32_t startMs = 0;
};
