#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine
{
class Scene;
}

// Scene names of the command line ("home", "dungeon:3", "room:room/MainMenu.tmx")
// to the factories that build them. The text after the first ':' is the argument.
// The application fills it (app/GameScenes.cpp), so the floors below change scenes
// by name without knowing the scenes.
class SceneRegistry
{
public:
    using Factory = std::function<engine::Scene*(const std::string& argument)>;

    static SceneRegistry& get();

    // `mainLayer`: the class name of the scene's main layer, by which its texture pages
    // are listed, so a start can decode them before the scene is built.
    void add(const std::string& name, Factory factory, std::string mainLayer = {});
    // Empty for a name registered without one (or not at all).
    std::string mainLayerOf(const std::string& startName) const;
    bool has(const std::string& name) const;
    void clear()
    {
        mFactories.clear();
        mMainLayers.clear();
    }

    // Always a scene: an unknown name, or a factory that gives none, logs one line
    // and yields the placeholder, so the hosts always have something to run.
    engine::Scene* create(const std::string& startName) const;
    static engine::Scene* createPlaceholder(const std::string& startName);

    // Splits "name:argument" (the argument may itself hold ':').
    static void split(const std::string& startName, std::string& name, std::string& argument);

    // The scene called `name`, or the start scene of this launch when no module
    // registered that name (a bench or test without the hub still leaves the run).
    engine::Scene* createOrStart(const std::string& name) const;
    void setStartName(const std::string& start) { mStartName = start; }

private:
    std::map<std::string, Factory> mFactories;
    std::map<std::string, std::string> mMainLayers;
    std::string mStartName = "splash";
};
