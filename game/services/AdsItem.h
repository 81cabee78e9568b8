#pragma once

#include "engine/base/Ref.h"

// The shop's rewarded-video offer. Deliberately not a GameShopItem: the shop tells
// the two apart by class, and a video must never go down the pay-with-gems road.
class AdsItem : public engine::Ref
{
public:
    static AdsItem* create();
    bool init() { return true; }

    virtual int getCost() const { return mCost; }
    virtual void setCost(int gems) { mCost = gems; }
    virtual int getAmount() const { return mAmount; }
    virtual void setAmount(int amount) { mAmount = amount; }
    virtual int getType() const { return mType; }
    virtual void setType(int type) { mType = type; }

protected:
    AdsItem() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    int mCost = 0;
    int mAmount = 0;
    int mType = 0;
};
