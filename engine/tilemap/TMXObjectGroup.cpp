/*
 * Holds one object group's name, objects and properties, and finds an object by scanning the list
 * in order.
 */
#include "engine/tilemap/TMXObjectGroup.h"

namespace engine
{

TMXObjectGroup* TMXObjectGroup::create(const std::string& name, ValueVector objects, ValueMap properties)
{
    return createAutoreleased<TMXObjectGroup>(name, std::move(objects), std::move(properties));
}

bool TMXObjectGroup::init(const std::string& name, ValueVector objects, ValueMap properties)
{
    mName = name;
    mObjects = std::move(objects);
    mProperties = std::move(properties);
    return true;
}

const ValueMap& TMXObjectGroup::getObject(const std::string& objectName) const
{
    // Static because the result is a reference: the map returned on a miss must outlive the call.
    static const ValueMap empty;
    for (const auto& object : mObjects)
    {
        const ValueMap& dict = object.asValueMap();
        if (valueAt(dict, "name").asString() == objectName) return dict;
    }
    return empty;
}

} // namespace engine
