#pragma once

class UpdateContext;

// The radius circle the sensing leaves draw on their monster in debug mode.
class AIDebugDraw
{
public:
    AIDebugDraw() = delete;
    // With the context's debug flag set, adds an orange circle of `radius` to the
    // context's monster, centred under its node box.
    static void AddRadius(UpdateContext* ctx, float radius);
};
