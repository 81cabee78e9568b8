#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

#include <string>

namespace engine
{
class DrawNode;
class Node;
class Scene;
class TMXTiledMap;
} // namespace engine

// A designer's view of one room (`--start room:FILE`): the whole room fitted to the
// screen with its objective written above it. With `--show-collision` the wall, spike
// and slow cells are tinted and every map object is outlined and labelled with its
// group, name and the attributes the game reads.
class RoomViewer : public engine::Layer
{
public:
    static engine::Scene* scene(const std::string& file, bool showCollision);
    static RoomViewer* create(const std::string& file, bool showCollision);
    bool init(const std::string& file, bool showCollision);

    engine::TMXTiledMap* getMap() const { return mMap.get(); }
    engine::Node* getRoomNode() const { return mRoom.get(); }

private:
    RoomViewer() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    void tintCells(engine::DrawNode* canvas);
    void markObjects(engine::DrawNode* canvas, float labelScale);

    engine::RefPtr<engine::TMXTiledMap> mMap;
    engine::RefPtr<engine::Node> mRoom; // the map and its overlays, scaled to fit
};
