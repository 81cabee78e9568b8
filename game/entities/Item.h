#pragma once

#include "game/world/IsoHelper.h"

#include "engine/scene/Sprite.h"

#include <string>

// A pooled pickup sprite (sweets and equipment pieces, and health when built so):
// dropped or placed on the floor, it homes in on the hero once he comes near.
class Item : public engine::Sprite
{
public:
    enum eItemType
    {
        SWEET = 0,
        HEALTH = 1,
        EQUIPMENT = 2
    };

    static Item* createWithSpriteFrame(engine::SpriteFrame* frame, eItemType type);
    static Item* createWithSpriteFrameName(const std::string& name, eItemType type);
    static Item* create(const std::string& file, eItemType type);
    static Item* createWithTexture(engine::Texture* texture, eItemType type);

    // A monster's drop: a short flight out from `point` that may bounce off walls.
    void Drop(const engine::Vec2& point);
    // A room's or chest's item: appears at `point` and homes at once.
    void Place(const engine::Vec2& point);
    virtual void Reset();
    virtual void Collect();
    // Stepped by the game manager.
    void update(float dt) override;

    bool IsFree() const { return !inUse; }
    bool GetInUse() const { return inUse; }
    bool GetIsDropping() const { return isDropping; }
    bool GetIsSucking() const { return isSucking; }
    eItemType GetItemType() const { return itemType; }
    void SetItemType(eItemType type) { itemType = type; }
    int GetEquipmentID() const { return equipmentID; }
    void SetEquipmentID(int id) { equipmentID = id; }
    const engine::Vec2& GetVelocity() const { return velocity; }

protected:
    Item() = default;

private:
    template <typename Init> static Item* make(Init init);
    bool initItem(eItemType type);
    void setCollisionOffsets();

    eItemType itemType = SWEET;
    int equipmentID = -1;
    bool isDropping = false;
    bool inUse = false;
    float dropScale = 0;
    bool isSucking = false;
    engine::Vec2 velocity;
    Helper::Diamond collisionOffsets{};
    float growTimer = -1; // Place's grow from half size, animated here (no actions per pickup)
};
