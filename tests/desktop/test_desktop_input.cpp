// Keys and a game controller, as SDL delivers them, play the real game: the dungeon's
// first room walked, slashed, its bag opened with the focus and closed with back.
#include "desktop/DesktopInput.h"

#include "common/HostRunner.h"

#include "game/core/SceneRegistry.h"
#include "game/core/TextBinding.h"
#include "game/entities/Player.h"
#include "game/run/GameManager.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/ui/InputPrompt.h"

#include "engine/base/Ref.h"
#include "engine/base/Settings.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuFocus.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace
{

class DesktopInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        char pattern[] = "/tmp/tarvolin-input-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mDir = pattern;
        mOptions.saveDir = mDir;
        mOptions.start = "dungeon:0";
        mOptions.hasSeed = true;
        mOptions.seed = 11;
        mRunner = std::make_unique<HostRunner>(mOptions);
        ASSERT_TRUE(mRunner->setUp());
        engine::Director::get().setFrameSize(1280, 720);
        mRunner->launch();
        mInput = std::make_unique<DesktopInput>(*mRunner, mSettings);
        frames(30);
        ASSERT_NE(hero(), nullptr);
    }
    void TearDown() override
    {
        engine::setSettings(nullptr); // a test may have made ours the game's
        mInput.reset();
        if (mRunner) mRunner->shutDown();
        mRunner.reset();
        engine::AutoreleasePool::get().clear();
        SDL_Quit();
        std::filesystem::remove_all(mDir);
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            SDL_Event event;
            SDL_PumpEvents();
            while (SDL_PollEvent(&event))
                mInput->handle(event);
            mInput->step();
            mRunner->step(1.0f / 60);
        }
    }
    void key(SDL_Keycode code, bool down, Uint16 mod = KMOD_NONE)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = code;
        event.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    void tap(SDL_Keycode code)
    {
        key(code, true);
        key(code, false);
    }
    static Player* hero() { return GameManager::GetInstance()->GetPlayer(); }
    GameScene* room() const { return dynamic_cast<GameScene*>(hero() ? hero()->getParent() : nullptr); }
    std::string layers() const { return mRunner->stateJson(); }
    // The slashing tutorial of a fresh save: closed with back once it has faded in.
    void closeTutorial(const std::function<void()>& back)
    {
        ASSERT_TRUE(room() && room()->IsShowingTutorial());
        back();
        frames(10);
        ASSERT_FALSE(room()->IsShowingTutorial());
        frames(30);
    }
    void escape() { tap(SDLK_ESCAPE); }

    std::string mDir;
    HostOptions mOptions;
    engine::MemorySettings mSettings;
    std::unique_ptr<HostRunner> mRunner;
    std::unique_ptr<DesktopInput> mInput;
};

TEST_F(DesktopInputTest, KeysWalkSlashPressTheBagAndGoBack)
{
    closeTutorial([this] { escape(); });
    // Walking: A held moves the hero to the left of the screen, letting go stops him.
    const engine::Vec2 start = hero()->GetGamePos();
    key(SDLK_a, true);
    frames(20);
    EXPECT_TRUE(hero()->GetIsMoving());
    key(SDLK_a, false);
    frames(5);
    EXPECT_FALSE(hero()->GetIsMoving());
    const engine::Vec2 walked = hero()->GetGamePos() - start;
    EXPECT_LT(walked.x, -40) << walked.x << "," << walked.y;
    EXPECT_LT(std::abs(walked.y), std::abs(walked.x) * 0.5f);
    EXPECT_EQ(mSettings.get("last_input"), "keyboard");

    // Space slashes that way: a path drawn from the ring, then the dash.
    const float stamina = hero()->GetCurrStaminaRaw();
    tap(SDLK_SPACE);
    frames(3);
    EXPECT_TRUE(hero()->IsDrawingPath());
    frames(4);
    EXPECT_TRUE(hero()->GetIsAttacking() || hero()->GetCurrStaminaRaw() < stamina);
    frames(60);

    // Tab puts the focus on a button of the HUD; Enter presses it: the bag.
    tap(SDLK_TAB);
    frames(1);
    engine::MenuFocus& focus = engine::Director::get().getMenuFocus();
    ASSERT_NE(focus.getFocused(), nullptr);
    for (int i = 0; i < 4 && layers().find("InventoryLayer") == std::string::npos; ++i)
    {
        tap(SDLK_RETURN);
        frames(60);
        if (layers().find("InventoryLayer") == std::string::npos) tap(SDLK_TAB);
    }
    ASSERT_NE(layers().find("InventoryLayer"), std::string::npos) << layers();
    EXPECT_TRUE(GameManager::GetInstance()->getPause());
    escape();
    frames(90);
    EXPECT_EQ(layers().find("InventoryLayer"), std::string::npos) << layers();
    EXPECT_FALSE(GameManager::GetInstance()->getPause());
}

// The options' controls page asks for a key through the settings; the next key that is
// not one of the host's own takes the action, and from then on it does the work.
TEST_F(DesktopInputTest, ARequestedKeyIsTakenAndThenSlashes)
{
    closeTutorial([this] { escape(); });
    mSettings.set("_capture_key", "key_slash");
    tap(SDLK_F12); // the host's screenshot key stays its own
    frames(1);
    EXPECT_EQ(mSettings.get("_capture_key"), "key_slash");
    tap(SDLK_k);
    frames(1);
    EXPECT_EQ(mSettings.get("_capture_key"), "");
    EXPECT_EQ(mSettings.get("key_slash"), "K");
    EXPECT_FALSE(hero()->IsDrawingPath()); // the key that was taken did not slash
    tap(SDLK_k);
    frames(3);
    EXPECT_TRUE(hero()->IsDrawingPath());
}

TEST_F(DesktopInputTest, AVirtualPadWalksSlashesAndGoesBack)
{
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    frames(2); // the controller is plugged in and opened
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    const auto press = [&](SDL_GameControllerButton button)
    {
        SDL_JoystickSetVirtualButton(joystick, button, 1);
        frames(1);
        SDL_JoystickSetVirtualButton(joystick, button, 0);
        frames(1);
    };

    // B is back: the tutorial closes.
    closeTutorial([&] { press(SDL_CONTROLLER_BUTTON_B); });
    frames(5);
    EXPECT_EQ(mSettings.get("last_input"), "pad");

    // The left stick walks.
    const engine::Vec2 start = hero()->GetGamePos();
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32767);
    frames(20);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    frames(5);
    EXPECT_LT(hero()->GetGamePos().x - start.x, -40);
    EXPECT_FALSE(hero()->GetIsMoving());

    // A trigger held with the right stick draws a path; letting go dashes.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTX, -32767);
    frames(6);
    EXPECT_TRUE(hero()->IsDrawingPath());
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    frames(2);
    EXPECT_FALSE(hero()->IsDrawingPath());
    EXPECT_TRUE(hero()->GetIsAttacking());
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTX, 0);
    frames(90);

    // The D-pad finds the bag, A opens it, B closes it.
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ASSERT_NE(engine::Director::get().getMenuFocus().getFocused(), nullptr);
    for (int i = 0; i < 4 && layers().find("InventoryLayer") == std::string::npos; ++i)
    {
        press(SDL_CONTROLLER_BUTTON_A);
        frames(60);
        if (layers().find("InventoryLayer") == std::string::npos) press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    }
    ASSERT_NE(layers().find("InventoryLayer"), std::string::npos) << layers();
    press(SDL_CONTROLLER_BUTTON_B);
    frames(90);
    EXPECT_EQ(layers().find("InventoryLayer"), std::string::npos) << layers();

    SDL_JoystickDetachVirtual(device);
    frames(2);
}

} // namespace

namespace
{
engine::Label* boundLabel(engine::Node* node, const std::string& key)
{
    if (auto* label = dynamic_cast<engine::Label*>(node))
        if (auto* binding = dynamic_cast<TextBinding*>(label->getUserObject());
            binding && binding->getKey() == key)
            return label;
    for (engine::Node* child : node->getChildren())
        if (engine::Label* found = boundLabel(child, key)) return found;
    return nullptr;
}

InputPrompt* prompt(engine::Node* node)
{
    if (auto* found = dynamic_cast<InputPrompt*>(node)) return found;
    for (engine::Node* child : node->getChildren())
        if (InputPrompt* found = prompt(child)) return found;
    return nullptr;
}
} // namespace

// The prompts name the input used last, as soon as it is used: the slashing lesson
// reads with the keys bound now or the pad's stick, and the title's prompt shows the
// key or button that does pass it.
TEST_F(DesktopInputTest, PromptsFollowTheInputUsedLast)
{
    engine::setSettings(&mSettings); // the host's settings are the game's
    mSettings.set("key_slash", "K");
    engine::Label* lesson = boundLabel(engine::Director::get().getRunningScene(), "TUTORIAL_SLASH");
    ASSERT_NE(lesson, nullptr);
    const std::string pointer = lesson->getString();
    EXPECT_EQ(pointer.find('{'), std::string::npos);

    // A picture taken (F12) is not playing with the keys; any other key is.
    tap(SDLK_F12);
    frames(2);
    EXPECT_EQ(lesson->getString(), pointer);
    tap(SDLK_x);
    frames(2);
    EXPECT_NE(lesson->getString().find("press K to slash"), std::string::npos) << lesson->getString();

    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    frames(2);
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    frames(2);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTX, 0);
    frames(2);
    EXPECT_NE(lesson->getString().find("right stick"), std::string::npos) << lesson->getString();

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    ASSERT_EQ(SDL_PushEvent(&click), 1);
    frames(2);
    EXPECT_EQ(lesson->getString(), pointer);

    // The title: "Press" and the pad's A, then the keyboard's Enter, which leaves it.
    engine::Director::get().replaceScene(SceneRegistry::get().create("home"));
    frames(120);
    InputPrompt* title = prompt(engine::Director::get().getRunningScene());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->glyph(), "");
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
    frames(2);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0);
    frames(2);
    EXPECT_EQ(title->glyph(), "A");
    EXPECT_EQ(title->getPressLabel()->getString(), "Press");
    SDL_JoystickDetachVirtual(device);
    tap(SDLK_RETURN);
    frames(2);
    EXPECT_EQ(title->glyph(), "Enter");
    frames(200);
    auto* hub = dynamic_cast<MainMenuScene*>(title->getParent());
    ASSERT_NE(hub, nullptr);
    EXPECT_FALSE(hub->IsTitleShowing()) << "Enter does what the prompt says";
}

// A keyboard player meets the hub's walking lesson: Enter puts the focus on the lesson's
// own close button (not on a speech bubble behind it), and Enter again closes it.
TEST_F(DesktopInputTest, EnterClosesTheHubsLessonNotAButtonBehindIt)
{
    engine::Director::get().replaceScene(SceneRegistry::get().create("home"));
    frames(120);
    InputPrompt* title = prompt(engine::Director::get().getRunningScene());
    ASSERT_NE(title, nullptr);
    auto* hub = dynamic_cast<MainMenuScene*>(title->getParent());
    ASSERT_NE(hub, nullptr);
    tap(SDLK_RETURN);
    for (int i = 0; i < 600 && !hub->IsTutorialShowing(); ++i)
        frames(1);
    ASSERT_TRUE(hub->IsTutorialShowing()) << "a fresh save is taught to walk";
    // The lesson fades in; its close button shows once it is there to be read.
    for (int i = 0; i < 600 && !hub->GetCloseTutorialMenu()->isVisible(); ++i)
        frames(1);
    tap(SDLK_RETURN);
    frames(2);
    EXPECT_EQ(engine::Director::get().getMenuFocus().getFocused(), hub->GetCloseTutorialButton());
    tap(SDLK_RETURN);
    frames(10);
    EXPECT_FALSE(hub->IsTutorialShowing());
}
