#pragma once

#include "engine/base/Ref.h"

#include <string>
#include <vector>

// The endless mode's squad table ("data/infinity_spawn_data.json"): for each wave
// cost c = 1 .. GetMaxCost(), entry c - 1 lists squads of that cost, each a list of
// monster names.
class InfinityHelper : public engine::Ref
{
public:
    using Squad = std::vector<std::string>;

    static constexpr const char* kSpawnDataFile = "data/infinity_spawn_data.json";

    static InfinityHelper* create();
    bool init();
    // Reads a table from another file (tests); the same rules as the shipped one.
    bool initFromFile(const std::string& path);

    int GetMaxCost() const { return static_cast<int>(squads.size()); }
    // A squad drawn uniformly from entry cost - 1 (the cost is kept within the table);
    // empty when the table or the entry has none.
    const Squad& GetRandomSquad(int cost) const;
    const std::vector<std::vector<Squad>>& GetSquads() const { return squads; }

protected:
    InfinityHelper() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    std::vector<std::vector<Squad>> squads;
};
