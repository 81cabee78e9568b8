#pragma once

#include "engine/scene/Layer.h"

#include <functional>
#include <string>
#include <vector>

namespace engine
{
class Scene;
} // namespace engine

// A developer bench that shows one interface screen on its own, over a plain night
// backdrop, with the game's real managers and save behind it: "uitest:shop",
// "uitest:options". Plain "uitest" (or an unknown name) lists the screens to tap.
// A new screen is one more row of `screens()`.
class UITestScene : public engine::Layer
{
public:
    struct Screen
    {
        const char* name;
        std::function<engine::Layer*()> build;
    };
    static const std::vector<Screen>& screens();

    static engine::Scene* scene(const std::string& screen);
    static UITestScene* create(const std::string& screen);
    bool init(const std::string& screen);

    const std::string& getScreenName() const { return mScreenName; }

protected:
    UITestScene() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    void showList();

    std::string mScreenName;
};
