#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

#include <string>

namespace engine
{

// An object group of a map: its objects are dictionaries of text values
// (see TMXMapInfo for the attribute names and the y convention).
class TMXObjectGroup : public Ref
{
public:
    static TMXObjectGroup* create(const std::string& name, ValueVector objects, ValueMap properties);
    bool init(const std::string& name, ValueVector objects, ValueMap properties);

    const std::string& getGroupName() const { return mName; }
    const ValueVector& getObjects() const { return mObjects; }
    // The first object with that "name", or an empty map.
    const ValueMap& getObject(const std::string& objectName) const;
    const ValueMap& getProperties() const { return mProperties; }
    Value getProperty(const std::string& key) const { return valueAt(mProperties, key); }

private:
    std::string mName;
    ValueVector mObjects;
    ValueMap mProperties;
};

} // namespace engine
