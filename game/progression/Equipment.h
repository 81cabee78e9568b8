/*
 * Holds the record of one piece of equipment: its identity, texts, level, equipped flag, and a
 * base and a stack value for each of four bonuses. The setters store what they are given without
 * checking it, and the computed getters work from the current fields on each call. The fields can
 * therefore be filled in any order, and a change of level shows in the bonuses at once.
 */
#pragma once

#include "engine/base/Ref.h"

#include <string>

// One owned piece of a costume set (head, clothes or weapon). Its bonuses grow with
// its level: computed = base + stack x (level - 1).
class Equipment : public engine::Ref
{
public:
    static Equipment* create();
    // Has nothing to set up and cannot fail; the defaults below stand until the setters replace
    // them.
    bool init() { return true; }

    virtual int getEqID() const { return eqID; }
    virtual void setEqID(int id) { eqID = id; }
    // The text getters return references to the members, so a caller that needs the text after the
    // next set or after the piece is gone must copy it.
    virtual const std::string& getDescription() const { return description; }
    virtual void setDescription(const std::string& text) { description = text; }
    virtual int getItemLevel() const { return itemLevel; }
    // Levels count from 1. A level of 0 would take one stack off the base, since the formula
    // multiplies by level - 1.
    virtual void setItemLevel(int level) { itemLevel = level; }
    virtual int getItemType() const { return itemType; }
    virtual void setItemType(int type) { itemType = type; }
    virtual int getBaseHP() const { return baseHP; }
    virtual void setBaseHP(int v) { baseHP = v; }
    virtual int getStackHP() const { return stackHP; }
    virtual void setStackHP(int v) { stackHP = v; }
    virtual int getBaseStamina() const { return baseStamina; }
    virtual void setBaseStamina(int v) { baseStamina = v; }
    virtual int getStackStamina() const { return stackStamina; }
    virtual void setStackStamina(int v) { stackStamina = v; }
    virtual int getBaseSpeed() const { return baseSpeed; }
    virtual void setBaseSpeed(int v) { baseSpeed = v; }
    virtual int getStackSpeed() const { return stackSpeed; }
    virtual void setStackSpeed(int v) { stackSpeed = v; }
    virtual int getBaseAttack() const { return baseAttack; }
    virtual void setBaseAttack(int v) { baseAttack = v; }
    virtual int getStackAttack() const { return stackAttack; }
    virtual void setStackAttack(int v) { stackAttack = v; }
    virtual const std::string& getCostumeName() const { return costumeName; }
    virtual void setCostumeName(const std::string& name) { costumeName = name; }
    virtual const std::string& getPartName() const { return partName; }
    virtual void setPartName(const std::string& name) { partName = name; }
    virtual const std::string& getCostumeSet() const { return costumeSet; }
    virtual void setCostumeSet(const std::string& set) { costumeSet = set; }
    virtual int getCostumePart() const { return costumePart; }
    virtual void setCostumePart(int part) { costumePart = part; }
    virtual bool getIsEquipped() const { return isEquipped; }
    // Records the flag only; no other piece is taken off and no bonus changes here.
    virtual void setIsEquipped(bool equipped) { isEquipped = equipped; }

    // With base 10, stack 3 and level 4 this gives 10 + 3 x 3 = 19. At level 1 the stack drops out
    // and the base remains.
    int getComputedHP() const { return baseHP + stackHP * (itemLevel - 1); }
    int getComputedStamina() const { return baseStamina + stackStamina * (itemLevel - 1); }
    int getComputedSpeed() const { return baseSpeed + stackSpeed * (itemLevel - 1); }
    int getComputedAttack() const { return baseAttack + stackAttack * (itemLevel - 1); }

protected:
    // Protected so that outside code has to go through create and gets a reference-counted piece.
    Equipment() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    int eqID = 0;
    std::string description;
    // Starting at 1 makes a new piece give exactly its base values.
    int itemLevel = 1;
    int itemType = 0;
    // A bonus whose base and stack both stay at 0 computes to 0 at every level.
    int baseHP = 0;
    int stackHP = 0;
    int baseStamina = 0;
    int stackStamina = 0;
    int baseSpeed = 0;
    int stackSpeed = 0;
    int baseAttack = 0;
    int stackAttack = 0;
    std::string costumeName;
    std::string partName;
    std::string costumeSet;
    int costumePart = 0;
    bool isEquipped = false;
};
