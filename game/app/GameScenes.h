#pragma once

class SceneRegistry;

// Every scene module of the game adds its names to the registry, and the play
// screens' makers are filled in. An explicit list rather than self-registering
// statics, which the linker drops from a static library.
void registerGameScenes(SceneRegistry& scenes);
