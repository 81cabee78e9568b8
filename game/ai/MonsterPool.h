#pragma once

#include "engine/base/RefPtr.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

class AIAgent;
class MonsterSpawner;

// Monsters of the ordinary kinds, kept with their agents (and so their behaviour
// trees) once they die or leave the floor, and handed out again, revived, for the
// next wave or room: building a monster and its tree is nearly all a wave allocates.
// A revived monster and its rewound tree start exactly as new ones of their kind.
// Bosses are never kept (their trees and scripts keep state of their own).
class MonsterPool
{
public:
    static constexpr int kKinds = 17;      // type numbers 0 .. 16
    static constexpr size_t kPerKind = 64; // the most kept of one kind

    MonsterPool();
    ~MonsterPool();
    MonsterPool(const MonsterPool&) = delete;
    MonsterPool& operator=(const MonsterPool&) = delete;

    // An agent with a monster of `type` (checked by the spawner) and its type's
    // behaviour: a kept one revived, else a new one. Null if none can be built.
    engine::RefPtr<AIAgent> Take(MonsterSpawner& spawner, int type);
    // The same for a "data/monsters.json" name (type and behaviour of that entry).
    engine::RefPtr<AIAgent> Take(MonsterSpawner& spawner, const std::string& name);
    // Keeps an agent the pool built, its monster off the floor; others are let go.
    void Give(AIAgent* agent);
    // Builds kept monsters of `type` until `count` are kept (a floor's start).
    void Reserve(MonsterSpawner& spawner, int type, size_t count);
    void Clear();

    size_t CountKept(int type) const;
    size_t CountKept() const;

private:
    engine::RefPtr<AIAgent> take(MonsterSpawner& spawner, int type, const char* behavior);
    static engine::RefPtr<AIAgent> wrap(class Monster* monster); // with its tree; null for none

    std::array<std::vector<engine::RefPtr<AIAgent>>, kKinds> kept;
};
