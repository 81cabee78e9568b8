#pragma once

#include "game/monsters/CostumedMonster.h"

// Ghosts, in four builds: the small ghost ("ghost_enemy"), the level-2 ghost, the
// tombstone and the present (all three on "lvl2_ghost_enemy").
class Ghost : public CostumedMonster
{
public:
    static Ghost* create(const std::string& prefix);
    static Ghost* createlvl2(const std::string& prefix);
    static Ghost* createTombStone(const std::string& prefix);
    static Ghost* createPresentEnemy();

    enum eBuild
    {
        SMALL,
        LEVEL2,
        TOMBSTONE,
        PRESENT
    };
    bool init(eBuild build, const std::string& prefix);
    eBuild GetBuild() const { return build; }

protected:
    Ghost() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    eBuild build = SMALL;
};
