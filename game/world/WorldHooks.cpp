#include "game/world/WorldHooks.h"

#include "game/entities/GameObject.h"

// Until the game manager and the hero land, these calls have nowhere to go; each one
// names the call it will make.

void WorldHooks::PublishTransition(const std::string&) {} // GameManager transition stream
void WorldHooks::PublishUI(const std::string&) {}         // GameManager UI stream
void WorldHooks::Save() {}                                // GameManager::Save
int WorldHooks::GetStageCounter() { return 1; }           // GameManager::GetStageCounter
void WorldHooks::IncrementStage() {}                      // GameManager::IncrementStage
void WorldHooks::ResetFloor() {}                          // GameManager::ResetFloor
void WorldHooks::Complete() {}                            // GameManager::Complete
void WorldHooks::GoToBoss() {}                            // GameManager::GoToBoss
void WorldHooks::ReportLevelOneCleared() {}               // flag bit 2 and the "FTUE" report

void WorldHooks::SetHeroInputLocked(GameObject*, bool) {} // Player::inputLocked
void WorldHooks::HeroEntersPortal(GameObject*) {}         // Player::SetIsAttacking(false), lock
void WorldHooks::HeroArrivedInPortal(GameObject*) {}      // Player::FaceFront, unlock

bool WorldHooks::PlaceSweet(const engine::ValueMap&, const engine::TMXTiledMap*) { return false; } // GetSweet, Item::Place
bool WorldHooks::PlaceHealth(const engine::Vec2&) { return false; }         // GetHealth, AnimatedItem::place
bool WorldHooks::PlaceChest(const engine::Vec2&, unsigned) { return false; } // GetChest, tier, Chest::Place
