/*
 * Turns armature XML into definitions kept in one map by name, which lookups then share by
 * pointer. A file is read, parsed into a temporary list and only then moved into the map, so a
 * failed read or parse leaves the map as it was.
 */
#include "engine/armature/ArmatureCache.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

namespace engine
{

ArmatureCache& ArmatureCache::get()
{
    static ArmatureCache cache;
    return cache;
}

bool ArmatureCache::addArmatureFile(const std::string& file)
{
    bool ok = false;
    std::string xml = FileUtils::get().getStringFromFile(file, &ok);
    if (!ok)
    {
        log("armature file %s: cannot be read", file.c_str());
        return false;
    }
    if (!addArmatureXml(xml, file)) return false;
    mFiles.push_back(file);
    return true;
}

bool ArmatureCache::addArmatureXml(const std::string& xml, const std::string& nameForErrors)
{
    std::vector<ArmatureData> parsed;
    std::string error;
    if (!parseArmatureFile(xml, parsed, error))
    {
        log("armature file %s: %s", nameForErrors.c_str(), error.c_str());
        return false;
    }
    for (auto& data : parsed)
    {
        std::string name = data.name;
        // Reusing a name assigns over the existing entry: a pointer from find() stays valid and
        // sees the new data, but pointers into its old bones do not.
        mArmatures[name] = std::move(data);
    }
    return true;
}

const ArmatureData* ArmatureCache::find(const std::string& name) const
{
    auto it = mArmatures.find(name);
    return it == mArmatures.end() ? nullptr : &it->second;
}

std::vector<std::string> ArmatureCache::names() const
{
    std::vector<std::string> out;
    for (const auto& [name, data] : mArmatures)
        out.push_back(name);
    return out;
}

void ArmatureCache::clear()
{
    mArmatures.clear();
    mFiles.clear();
}

} // namespace engine
