#pragma once

#include "game/world/GameObject.h"

#include <rapidjson/document.h>

// A pooled treasure chest: opens when the hero comes within 250 units and spills one
// loot entry of its tier from "data/chest.json".
class Chest : public GameObject
{
public:
    static Chest* create();
    bool initChest();

    void Place(const engine::Vec2& gamePoint);
    void Reset();
    void OpenChest();
    void update(float dt) override;

    bool IsFree() const { return !inUse; }
    bool GetInUse() const { return inUse; }
    bool GetIsOpening() const { return isOpening; }
    unsigned GetTier() const { return tier; }
    void SetTier(unsigned t) { tier = t; }
    float GetOpenRadiusSq() const { return openRadiusSq; }

    // The loot table, read once per process (tests may point it elsewhere).
    static const rapidjson::Document& GetLootTable();
    static void ReloadLootTable(const std::string& path = "data/chest.json");

protected:
    Chest() = default;

private:
    float openRadiusSq = 62500;
    bool isOpening = false;
    bool inUse = false;
    unsigned tier = 0;
};
