#pragma once

#include "engine/armature/ArmatureData.h"

#include <map>
#include <string>
#include <vector>

namespace engine
{

// Armature definitions by name, loaded once from their files at start-up.
class ArmatureCache
{
public:
    static ArmatureCache& get();

    // Adds every armature of a file (resource name). A missing or malformed file
    // logs one line naming it and adds nothing. A name defined twice keeps the last.
    bool addArmatureFile(const std::string& file);
    bool addArmatureXml(const std::string& xml, const std::string& nameForErrors);
    const ArmatureData* find(const std::string& name) const;
    bool has(const std::string& name) const { return find(name) != nullptr; }
    std::vector<std::string> names() const;
    const std::vector<std::string>& loadedFiles() const { return mFiles; }
    void clear();

private:
    std::map<std::string, ArmatureData> mArmatures;
    std::vector<std::string> mFiles;
};

} // namespace engine
