/*
 * Builds a scene sized from the director's visible area at init time, and has the texture cache
 * release the scene's pages on destruction. If init fails, create deletes the scene and returns
 * null.
 */
#include "engine/scene/Scene.h"

#include "engine/assets/TextureCache.h"
#include "engine/scene/Director.h"

namespace engine
{

Scene* Scene::create()
{
    auto* scene = new Scene();
    if (scene->init())
    {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

// The pages only this scene needed are unloaded with it.
Scene::~Scene()
{
    Director::get().getTextureCache().releasePages(this);
}

bool Scene::init()
{
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::get().getVisibleSize());
    return true;
}

} // namespace engine
