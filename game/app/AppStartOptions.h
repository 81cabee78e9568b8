#pragma once

#include <string>

// What the host hands the application at launch (from its command line).
struct AppStartOptions
{
    std::string start = "splash"; // scene name, or "name:argument" (room:room/MainMenu.tmx)
    bool autoplay = false;        // headless: the built-in player plays
    bool showCollision = false;   // room viewer: tint the collision layers, label map objects
};
