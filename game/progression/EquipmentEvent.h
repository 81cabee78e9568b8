#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <string>

class Equipment;

// A found item, on the equipment manager's own stream: the item and the toast line
// the in-game interface shows for it.
class EquipmentEvent : public engine::Ref
{
public:
    static EquipmentEvent* create();
    bool init() { return true; }
    ~EquipmentEvent() override;

    virtual Equipment* getEquipment() const { return equipment.get(); }
    virtual void setEquipment(Equipment* item);
    virtual const std::string& getText() const { return text; }
    virtual void setText(const std::string& line) { text = line; }

protected:
    EquipmentEvent() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    engine::RefPtr<Equipment> equipment;
    std::string text;
};
