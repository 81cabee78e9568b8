#pragma once

#include "game/world/GameObject.h"

#include <string>

// A pooled animated pickup (the health heart). The engine and the game manager both
// step it, so its homing runs twice a frame.
class AnimatedItem : public GameObject
{
public:
    enum eKind
    {
        SWEET = 0,
        HEALTH = 1,
        EQUIPMENT = 2
    };

    static AnimatedItem* create(const std::string& armatureName);
    bool initItem(const std::string& armatureName);

    // Ignored while in use.
    void place(const engine::Vec2& gamePoint);
    virtual void Reset();
    virtual void Collect();
    void update(float dt) override;

    bool IsFree() const { return !inUse; }
    bool GetInUse() const { return inUse; }
    bool GetIsSucking() const { return isSucking; }
    int GetKind() const { return kind; }
    void SetKind(int k) { kind = k; }
    void SetEquipmentID(int id) { equipmentID = id; }

protected:
    AnimatedItem() = default;

private:
    int kind = SWEET;
    int equipmentID = -1;
    bool inUse = false;
    bool isSucking = false;
    engine::Vec2 toHero;
};
