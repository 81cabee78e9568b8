#pragma once

#include "engine/scene/Node.h"

namespace engine
{

// The root of what the director shows: as large as the visible area, placed by its
// bottom-left corner.
class Scene : public Node
{
public:
    static Scene* create();
    ~Scene() override;
    bool init() override;

protected:
    Scene() = default;
};

} // namespace engine
