/*
 * Simulates a fixed-capacity pool of particles and draws them as one batch of quads. init adjusts
 * its copy of the config, sizes both buffers and starts emission; onEnter schedules update, which
 * emits, ages and moves the particles, and draw rebuilds the quads from them. Live particles fill
 * the first mCount slots, a rule that adding, removing and drawing rely on. Positions are relative
 * to the node, so particles already emitted move along with it.
 */
#include "engine/scene/ParticleSystem.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cstdlib>

namespace engine
{

namespace
{

// Uniform in [-1, 1).
float randomMinus1To1()
{
    // lrand48 starts at 0 and stays below 2^31, so dividing by 2^30 and taking off 1 centres the
    // range on 0: 1610612736 gives 0.5.
    return static_cast<float>(lrand48()) / 1073741824.f - 1.f;
}

} // namespace

ParticleSystem* ParticleSystem::create(const ParticleConfig& config)
{
    auto* system = new ParticleSystem();
    system->init(config);
    system->autorelease();
    return system;
}

bool ParticleSystem::init(const ParticleConfig& config)
{
    Node::init();
    mConfig = config;
    const unsigned total = std::max(1u, config.maxParticles);
    mParticles.assign(total, Particle{});
    // Four corners for each particle, allocated once so that draw never has to grow the buffer.
    mQuads.assign(static_cast<size_t>(total) * 4, Vertex{});
    mCount = 0;
    mBlendFunc = config.additive ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    // Must come first, as the next line divides by life. A negative rate is replaced by one that
    // fills the pool in one lifetime: 200 particles living 2 seconds give 100 a second.
    if (mConfig.life <= 0) mConfig.life = 0.001f;
    if (mConfig.emissionRate < 0) mConfig.emissionRate = static_cast<float>(total) / mConfig.life;

    mTexture = nullptr;
    if (!config.spriteFrameName.empty())
    {
        // If the frame isn't found the texture stays null; textureFile is not tried instead.
        if (SpriteFrame* frame = Sprite::findSpriteFrame(config.spriteFrameName))
        {
            mTexture = frame->getTexture();
            mFrameRect = frame->getRect();
            mFrameRotated = frame->isRotated();
        }
    }
    else if (!config.textureFile.empty())
    {
        if (Texture* texture = Director::get().getTextureCache().addImage(config.textureFile))
        {
            mTexture = texture;
            mFrameRect = Rect(Vec2::ZERO, texture->getContentSize());
        }
    }
    resetSystem();
    return true;
}

// Restarts emission alone: particles still alive are kept and run out their time.
void ParticleSystem::resetSystem()
{
    mActive = true;
    mElapsed = 0;
    mEmitCounter = 0;
}

void ParticleSystem::stopSystem()
{
    mActive = false;
    mElapsed = mConfig.duration;
    mEmitCounter = 0;
}

void ParticleSystem::onEnter()
{
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit()
{
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::addParticle()
{
    if (mCount >= mParticles.size()) return;
    const ParticleConfig& c = mConfig;
    Particle& p = mParticles[mCount++];
    // The lower bound keeps the divisions by timeToLive below finite, even if the variance exceeds
    // the life.
    p.timeToLive = std::max(0.001f, c.life + c.lifeVar * randomMinus1To1());
    p.position = {c.positionVariance.x * randomMinus1To1(), c.positionVariance.y * randomMinus1To1()};
    float angle = degreesToRadians(c.angle + c.angleVar * randomMinus1To1());
    float speed = c.speed + c.speedVar * randomMinus1To1();
    p.velocity = Vec2::forAngle(angle) * speed;
    p.size = std::max(0.f, c.startSize + c.startSizeVar * randomMinus1To1());
    // A negative endSize means that the size stays as it started, since the change per second
    // comes out as 0.
    float endSize = c.endSize < 0 ? p.size : std::max(0.f, c.endSize + c.endSizeVar * randomMinus1To1());
    p.deltaSize = (endSize - p.size) / p.timeToLive;
    p.color = c.startColor;
    p.deltaColor = {
        (c.endColor.r - c.startColor.r) / p.timeToLive, (c.endColor.g - c.startColor.g) / p.timeToLive,
        (c.endColor.b - c.startColor.b) / p.timeToLive, (c.endColor.a - c.startColor.a) / p.timeToLive};
}

void ParticleSystem::update(float dt)
{
    if (mActive && mConfig.emissionRate > 0)
    {
        const float interval = 1.f / mConfig.emissionRate;
        // Time that passes while the pool is full isn't counted, so it builds up no backlog.
        if (mCount < mParticles.size()) mEmitCounter += dt;
        while (mCount < mParticles.size() && mEmitCounter > interval)
        {
            addParticle();
            // The remainder carries over to the next frame: at 10 a second, a counter of 0.25
            // emits two and keeps about 0.05.
            mEmitCounter -= interval;
        }
        mElapsed += dt;
        // A negative duration emits until stopSystem is called.
        if (mConfig.duration >= 0 && mElapsed > mConfig.duration) stopSystem();
    }

    for (unsigned i = 0; i < mCount;)
    {
        Particle& p = mParticles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0)
        {
            // Keep the live ones packed at the front.
            p = mParticles[--mCount];
            // i stays put, because this slot now holds the former last particle, which hasn't been
            // updated in this pass.
            continue;
        }
        p.velocity += mConfig.gravity * dt;
        p.position += p.velocity * dt;
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        ++i;
    }

    // Waits until emission has ended and the last particle is gone, so the effect fades out before
    // the node leaves.
    if (!mActive && mCount == 0 && mAutoRemove && mParent)
    {
        // We may hold the last reference through our parent; let the pool end us.
        retain();
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
        autorelease();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform)
{
    if (mCount == 0) return;
    // Corners run bottom-left, bottom-right, top-left, top-right, matching the positions below.
    // These defaults are used when there is no texture.
    Vec2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    if (mTexture)
        Sprite::mapTexCoords(*mTexture, mFrameRect, mFrameRotated, Rect(Vec2::ZERO, mFrameRect.size), uv);
    const Color3B& tint = mDisplayedColor;
    const float opacity = mDisplayedOpacity / 255.f;
    for (unsigned i = 0; i < mCount; ++i)
    {
        const Particle& p = mParticles[i];
        const float half = p.size * 0.5f;
        Vertex* q = &mQuads[static_cast<size_t>(i) * 4];
        q[0].position = transform.apply({p.position.x - half, p.position.y - half});
        q[1].position = transform.apply({p.position.x + half, p.position.y - half});
        q[2].position = transform.apply({p.position.x - half, p.position.y + half});
        q[3].position = transform.apply({p.position.x + half, p.position.y + half});
        Color4F color{p.color.r * tint.r / 255.f, p.color.g * tint.g / 255.f, p.color.b * tint.b / 255.f,
                      p.color.a * opacity};
        const Color4B c = color.toColor4B();
        for (int k = 0; k < 4; ++k)
        {
            q[k].color = c;
            q[k].texCoord = uv[k];
        }
    }
    // Quads past mCount may hold corners from earlier frames, so the count limits what is drawn.
    renderer.drawQuads(mTexture.get(), mQuads.data(), mCount, mBlendFunc);
}

} // namespace engine
