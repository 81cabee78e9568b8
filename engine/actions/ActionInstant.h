#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

#include <functional>

namespace engine
{

// Instant actions do their work once, on their first step (or when the sequence
// holding them reaches them).

class CallFunc : public ActionInstant
{
public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);
    void update(float t) override;

protected:
    std::function<void()> mFunction;
};

class Show : public ActionInstant
{
public:
    static Show* create();
    bool init() { return true; }
    void update(float t) override;
};

class Hide : public ActionInstant
{
public:
    static Hide* create();
    bool init() { return true; }
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant
{
public:
    static ToggleVisibility* create();
    bool init() { return true; }
    void update(float t) override;
};

// Removes the target from its parent with cleanup (its actions and timers stop).
class RemoveSelf : public ActionInstant
{
public:
    static RemoveSelf* create();
    bool init() { return true; }
    void update(float t) override;
};

class Place : public ActionInstant
{
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    void update(float t) override;

protected:
    Vec2 mPosition;
};

} // namespace engine
