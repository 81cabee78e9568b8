#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine
{
class Scene;
}

// Which atlas pages each scene draws, from "data/texture_pages.json": scene (the class
// name of its main layer, as the state dump names it) to page files. A scene holds its
// pages while it exists, so only the pages of the scenes alive are in memory; a scene
// the file does not name holds none, and whatever it draws is loaded as it is first
// drawn (and logged, so the list can be mended).
class ScenePages
{
public:
    // A missing or malformed file logs one line; every scene then holds nothing.
    void Load(const std::string& file = "data/texture_pages.json");
    std::vector<std::string> For(const engine::Scene* scene) const;
    // By the class name of the main layer.
    std::vector<std::string> For(const std::string& sceneName) const;
    // The class name of a scene's main layer (its first child), or of the scene.
    static std::string SceneName(const engine::Scene* scene);

private:
    std::map<std::string, std::vector<std::string>> mPages;
};
