#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine
{

class Texture;

// What a particle system emits. Angles are degrees counter-clockwise from +x
// (90 is straight up); sizes are the particle's width in points; "Var" fields are
// the half-range of a uniform random spread around the value.
struct ParticleConfig
{
    std::string spriteFrameName; // the particle picture, preferred when set
    std::string textureFile;     // otherwise a file; neither: untextured squares
    unsigned maxParticles = 64;
    float emissionRate = -1; // particles per second; below 0: maxParticles / life
    float duration = -1;     // seconds of emission; -1 emits until stopped
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;
    float speed = 100, speedVar = 0;
    Vec2 gravity;
    float startSize = 32, startSizeVar = 0;
    float endSize = -1, endSizeVar = 0; // endSize below 0: keep the start size
    Color4F startColor{1, 1, 1, 1};
    Color4F endColor{1, 1, 1, 0};
    Vec2 positionVariance; // spawn offset half-range around the node's origin
    bool additive = false;
};

// A simple particle emitter. Particles live in the node's own space (they move
// with it) in a fixed-size array, so running systems never allocate. The system
// steps on its own per-frame update while it is in a running scene; randomness
// comes from lrand48().
class ParticleSystem : public Node
{
public:
    static ParticleSystem* create(const ParticleConfig& config);
    bool init(const ParticleConfig& config);

    // Restarts emission (the particles alive stay).
    void resetSystem();
    // Stops emitting; the particles alive finish their lives.
    void stopSystem();
    bool isActive() const { return mActive; }
    // Removes the node from its parent once stopped and empty.
    void setAutoRemoveOnFinish(bool remove) { mAutoRemove = remove; }
    bool isAutoRemoveOnFinish() const { return mAutoRemove; }

    unsigned getParticleCount() const { return mCount; }
    unsigned getTotalParticles() const { return static_cast<unsigned>(mParticles.size()); }
    const ParticleConfig& getConfig() const { return mConfig; }
    Texture* getTexture() const { return mTexture.get(); }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    void onEnter() override;
    void onExit() override;

protected:
    ParticleSystem() = default;

    struct Particle
    {
        Vec2 position, velocity;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float timeToLive = 0;
    };
    void addParticle();

    ParticleConfig mConfig;
    std::vector<Particle> mParticles; // sized once
    std::vector<Vertex> mQuads;       // sized once, 4 per particle
    unsigned mCount = 0;
    RefPtr<Texture> mTexture;
    Rect mFrameRect;
    bool mFrameRotated = false;
    float mEmitCounter = 0;
    float mElapsed = 0;
    bool mActive = true;
    bool mAutoRemove = false;
};

} // namespace engine
