#pragma once

#include "engine/base/Ref.h"

// One thing the shop sells for gems, as "data/shop.json" lists it.
class GameShopItem : public engine::Ref
{
public:
    enum eType : int
    {
        TYPE_SWEETS = 0,
        TYPE_PRESENT = 2,
    };

    static GameShopItem* create();
    bool init() { return true; }

    virtual int getCost() const { return mCost; }
    virtual void setCost(int gems) { mCost = gems; }
    virtual int getAmount() const { return mAmount; }
    virtual void setAmount(int amount) { mAmount = amount; }
    virtual int getType() const { return mType; }
    virtual void setType(int type) { mType = type; }
    // A present opens like a chest of this "data/chest.json" tier; -1 for a sweets pack.
    virtual int getTier() const { return mTier; }
    virtual void setTier(int tier) { mTier = tier; }

protected:
    GameShopItem() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    int mCost = 0;
    int mAmount = 0;
    int mType = TYPE_SWEETS;
    int mTier = -1;
};
