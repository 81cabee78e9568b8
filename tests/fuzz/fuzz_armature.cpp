// An armature file: parsed, then every armature built and every animation stepped
// through, drawn by the null renderer.
#include "FuzzSupport.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureCache.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::quietLog();
    engine::ArmatureCache& cache = engine::ArmatureCache::get();
    // One process handles many inputs, so armatures left by an earlier one would otherwise be
    // played again under this one.
    cache.clear();
    cache.addArmatureXml(fuzz::text(data, size), "fuzz.xml");
    for (const std::string& name : cache.names())
    {
        engine::Armature* armature = engine::Armature::create(name);
        if (!armature) continue;
        const engine::ArmatureData* definition = cache.find(name);
        // At most eight animations are played, which bounds the time one input can take. Without a
        // definition none are played, but the armature is still drawn.
        for (int i = 0; definition && i < static_cast<int>(definition->animations.size()) && i < 8; ++i)
        {
            armature->getAnimation()->playWithIndex(i);
            for (int step = 0; step < 4; ++step)
            {
                // Four steps of 0.3 advance each animation by 1.2 in total.
                armature->update(0.3f);
                (void)armature->getBoundingBox();
            }
        }
        engine::Renderer& renderer = engine::Director::get().getRenderer();
        renderer.beginFrame(engine::Color4B(0, 0, 0, 255));
        armature->visit(renderer, engine::AffineTransform::IDENTITY);
        renderer.endFrame();
    }
    cache.clear();
    // No main loop drains the pool here, so autoreleased objects would pile up from input to
    // input.
    engine::AutoreleasePool::get().clear();
    return 0;
}
