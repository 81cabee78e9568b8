// The hero behind a boss: a screenshot region test with the real pictures. Where the
// boss covers him, his silhouette must still change the picture (compared with the same
// floor drawn without him); with the boss behind him nothing is drawn twice.
#include "game/core/Helper.h"
#include "game/entities/Player.h"
#include "game/monsters/Boss1.h"
#include "game/run/GameManager.h"
#include "game/scenes/HeroSilhouette.h"
#include "game/world/TileMapManager.h"

#include "engine/assets/FileUtils.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
namespace fs = std::filesystem;
// The frame size, the viewport and the design size all use these two numbers, so one design point
// is exactly one pixel and a bounding box can index a screenshot directly.
constexpr int kW = 960, kH = 540;
const engine::Color4B kFloor{60, 40, 80, 255};

class Shot
{
public:
    explicit Shot(const std::string& path)
    {
        // A picture that fails to load leaves the surface null, so ok() must be checked before
        // differing(), which reads the pixels without a test.
        if (SDL_Surface* loaded = IMG_Load(path.c_str()))
        {
            // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine; pixel()
            // and differing() count on these four bytes.
            mSurface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Shot() { SDL_FreeSurface(mSurface); }
    bool ok() const { return mSurface != nullptr; }
    // Pixels of a design rectangle (y up) that differ clearly between two shots.
    int differing(const Shot& other, const engine::Rect& r) const
    {
        int n = 0;
        // The rectangle is clamped to the frame, so a box reaching past an edge counts only its
        // visible pixels and never reads outside the surface.
        for (int y = std::max(0, static_cast<int>(r.getMinY()));
             y < std::min(kH, static_cast<int>(r.getMaxY())); ++y)
            for (int x = std::max(0, static_cast<int>(r.getMinX()));
                 x < std::min(kW, static_cast<int>(r.getMaxX())); ++x)
            {
                const uint8_t* a = pixel(x, y);
                const uint8_t* b = other.pixel(x, y);
                // The red, green and blue differences are summed and alpha is ignored: 10 + 10 +
                // 10 is still the same pixel, 11 + 10 + 10 is a different one.
                if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30) ++n;
            }
        return n;
    }

private:
    const uint8_t* pixel(int x, int y) const
    {
        // Surface rows run from the top down, so y is flipped: y = 0 reads row 539 and y = 539
        // reads row 0. The pitch is in bytes and may include padding, so it can't be replaced by
        // the width times 4.
        return static_cast<const uint8_t*>(mSurface->pixels) + (kH - 1 - y) * mSurface->pitch + x * 4;
    }
    SDL_Surface* mSurface = nullptr;
};

class HeroBehindABoss : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The last argument 0 keeps a video driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        const fs::path assets = fs::path(TARVOLIN_TEST_FIXTURES) / ".." / ".." / "assets";
        engine::FileUtils::get().setResourceRoot(fs::absolute(assets).string() + "/");
        engine::FileUtils::get().setWritablePath(fs::temp_directory_path().string() + "/");
        auto offscreen = engine::SdlRenderer::createOffscreen(kW, kH);
        ASSERT_NE(offscreen, nullptr);
        // The director takes ownership below; this plain pointer stays usable until TearDown sets
        // the director's renderer to null.
        renderer = offscreen.get();
        engine::Director& director = engine::Director::get();
        director.setFrameSize(kW, kH);
        director.setRenderer(std::move(offscreen));
        renderer->setViewport({kW, kH}, {kW, kH});
        Helper::InitAllArmatures();

        floor = engine::Layer::create();
        GameManager::GetInstance()->CleanUp();
        GameManager::GetInstance()->Init(floor.get());
        hero = Player::create("");
        boss = Boss1::create("");
        ASSERT_TRUE(hero && boss);
        hero->setPosition(kW * 0.5f, kH * 0.3f);
        // The order is the negated height, so whoever stands lower is drawn later, in front. The
        // hero at y = 162 gets -162.
        floor->addChild(hero.get(), -static_cast<int>(hero->getPositionY()));
        floor->addChild(boss.get());
        GameManager::GetInstance()->SetPlayer(hero.get());
    }
    void TearDown() override
    {
        // The manager is cleaned up while the floor, hero and boss it was given are still
        // referenced here; the renderer goes only after those references are dropped.
        GameManager::GetInstance()->CleanUp();
        hero = nullptr;
        boss = nullptr;
        floor = nullptr;
        GameManager::DestroyInstance();
        TileMapManager::Destroy();
        engine::Director::get().reset();
        engine::Director::get().setRenderer(nullptr);
        engine::AutoreleasePool::get().clear();
    }
    // The boss `below` points lower on screen than the hero (in front of him when positive).
    void placeBoss(float below)
    {
        // With `below` = 30 the boss stands at y = 132 and gets order -132, above the hero's -162.
        // The reorder must follow each move, as the order is computed from the new position.
        boss->setPosition(hero->getPosition() + engine::Vec2(0, -below));
        floor->reorderChild(boss.get(), -static_cast<int>(boss->getPositionY()));
    }
    std::string draw(const char* name)
    {
        renderer->beginFrame(kFloor);
        floor->visit(*renderer, engine::AffineTransform::IDENTITY);
        // Drawn after the floor and its children, so the silhouette lands on top of the boss.
        HeroSilhouette::DrawIfCovered(hero.get(), *renderer, engine::AffineTransform::IDENTITY);
        renderer->endFrame();
        const std::string path = std::string(TARVOLIN_BINARY_DIR) + "/" + name;
        EXPECT_TRUE(renderer->saveScreenshot(path));
        return path;
    }

    engine::SdlRenderer* renderer = nullptr;
    engine::RefPtr<engine::Layer> floor;
    engine::RefPtr<Player> hero;
    engine::RefPtr<Boss1> boss;
};
} // namespace

TEST_F(HeroBehindABoss, HisSilhouetteShowsThroughTheBossInFrontOfHim)
{
    placeBoss(30);
    ASSERT_TRUE(HeroSilhouette::IsCovered(hero.get()));
    const engine::Rect region = hero->getBoundingBox();
    // Guards the threshold below: a nearly empty box would bring the required pixel count close to
    // zero and prove little.
    ASSERT_GT(region.size.width * region.size.height, 1000);
    const Shot with(draw("silhouette_with_hero.png"));
    // Only the hero's visibility changes between the two shots and no update runs, so differing
    // pixels come from him. The region was taken before he was hidden.
    hero->setVisible(false);
    const Shot without(draw("silhouette_without_hero.png"));
    ASSERT_TRUE(with.ok() && without.ok());
    // A good part of his box looks different when he is there, boss or no boss.
    EXPECT_GT(with.differing(without, region),
              static_cast<int>(region.size.width * region.size.height * 0.15f));
}

TEST_F(HeroBehindABoss, NothingIsDrawnTwiceWhenTheBossIsBehindHimOrAway)
{
    placeBoss(-30); // behind him
    EXPECT_FALSE(HeroSilhouette::IsCovered(hero.get()));
    placeBoss(-2000); // far away, in front
    // At 1200 right and 40 down the boss gets order -122 against the hero's -162, so he is in
    // front by order and only the distance can make the answer false.
    boss->setPosition(hero->getPosition() + engine::Vec2(1200, -40));
    floor->reorderChild(boss.get(), -static_cast<int>(boss->getPositionY()));
    EXPECT_FALSE(HeroSilhouette::IsCovered(hero.get()));
}
