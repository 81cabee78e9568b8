/*
 * Passes each request from the world code straight to the installed host, within the caller's own
 * call and with the arguments unchanged. The pointer is only tested for null, so a host's owner
 * must install null before destroying it.
 */
#include "game/world/WorldHooks.h"

void WorldHooks::PublishTransition(const std::string& name)
{
    if (sHost) sHost->PublishTransition(name);
}
void WorldHooks::PublishUI(const std::string& name)
{
    if (sHost) sHost->PublishUI(name);
}
void WorldHooks::Save()
{
    if (sHost) sHost->Save();
}
int WorldHooks::GetStageCounter()
{
    // Zero is also the answer without a host, so a caller cannot tell that case from a counter
    // that stands at zero.
    return sHost ? sHost->GetStageCounter() : 0;
}
void WorldHooks::IncrementStage()
{
    if (sHost) sHost->IncrementStage();
}
void WorldHooks::ResetFloor()
{
    if (sHost) sHost->ResetFloor();
}
void WorldHooks::Complete()
{
    if (sHost) sHost->Complete();
}
void WorldHooks::GoToBoss()
{
    if (sHost) sHost->GoToBoss();
}
void WorldHooks::ReportLevelOneCleared()
{
    if (sHost) sHost->ReportLevelOneCleared();
}
void WorldHooks::SetHeroInputLocked(GameObject* hero, bool locked)
{
    if (sHost) sHost->SetHeroInputLocked(hero, locked);
}
void WorldHooks::HeroEntersPortal(GameObject* hero)
{
    if (sHost) sHost->HeroEntersPortal(hero);
}
void WorldHooks::HeroArrivedInPortal(GameObject* hero)
{
    if (sHost) sHost->HeroArrivedInPortal(hero);
}
bool WorldHooks::PlaceSweet(const engine::ValueMap& area, const engine::TMXTiledMap* map)
{
    // The && stops at a null host, so false means either no host or a host that placed nothing.
    return sHost && sHost->PlaceSweet(area, map);
}
bool WorldHooks::PlaceHealth(const engine::Vec2& point)
{
    return sHost && sHost->PlaceHealth(point);
}
bool WorldHooks::PlaceChest(const engine::Vec2& point, unsigned tier)
{
    return sHost && sHost->PlaceChest(point, tier);
}
