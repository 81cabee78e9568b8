/*
 * Holds one shared, replaceable Maker and calls it for non-null scenes.
 */
#include "game/world/PlayScreens.h"

PlayScreens::Maker& PlayScreens::Get()
{
    static Maker maker;
    return maker;
}

void PlayScreens::AddTo(engine::Scene* scene)
{
    if (scene && Get()) Get()(scene);
}
