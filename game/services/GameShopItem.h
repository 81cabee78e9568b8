#pragma once

#include "engine/base/Ref.h"

// One thing the shop sells, as "data/shop.json" lists it: for gems, or (a present of the
// "sweetPresents" list) for sweets.
class GameShopItem : public engine::Ref
{
public:
    enum eType : int
    {
        TYPE_SWEETS = 0,
        TYPE_PRESENT = 2,
    };
    enum eCurrency : int
    {
        CURRENCY_GEMS = 0,
        CURRENCY_SWEETS = 1,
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
    // The listed price is in this currency; a price in sweets grows with the night
    // (ShopManager::PriceOf).
    virtual int getCurrency() const { return mCurrency; }
    virtual void setCurrency(int currency) { mCurrency = currency; }
    bool isPricedInSweets() const { return getCurrency() == CURRENCY_SWEETS; }
    // The share of the listed price added for each night finished (sweets only).
    virtual float getPricePerNight() const { return mPricePerNight; }
    virtual void setPricePerNight(float share) { mPricePerNight = share; }

protected:
    GameShopItem() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    int mCost = 0;
    int mAmount = 0;
    int mType = TYPE_SWEETS;
    int mTier = -1;
    int mCurrency = CURRENCY_GEMS;
    float mPricePerNight = 0;
};
