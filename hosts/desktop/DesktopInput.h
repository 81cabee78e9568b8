#pragma once

#include "common/PlayControls.h"

#include <SDL.h>

#include <functional>
#include <map>
#include <string>

class HostRunner;
namespace engine
{
class Settings;
}

// The keyboard and game controllers of the desktop game. Walking keys (the letters
// from the settings, and the arrows) and the left stick walk; the slash key slashes
// the way the hero walks; the right stick with a trigger held draws a path; Tab, the
// arrows over a screen and the D-pad move the menu focus, Enter, Space and A press,
// Esc and B go back, P, Pause and Start pause. Controllers are opened as they are
// plugged in, through SDL's own mapping database (SDL_GAMECONTROLLERCONFIG adds to it).
class DesktopInput
{
public:
    enum class Kind
    {
        Mouse,
        Keyboard,
        Pad
    };

    DesktopInput(HostRunner& runner, engine::Settings& settings);
    ~DesktopInput();
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    // True when the event was input this class takes.
    bool handle(const SDL_Event& event);
    // Before every frame.
    void step();
    // Focus lost: nothing stays held.
    void releaseAll();
    bool isPaused() const { return mPaused; }
    // The window title follows the pause.
    void setPauseListener(std::function<void(bool)> listener) { mPauseListener = std::move(listener); }
    // The keys read from the settings again (after rebinding).
    void loadBindings();

    // A key's SDL name as the settings keep it ("W", "Space", "Left Shift").
    static SDL_Keycode keyFromSetting(const std::string& name, SDL_Keycode fallback);

private:
    // The settings key the controls page asks for a key with (the action's own key).
    static constexpr const char* kCaptureRequest = "_capture_key";
    void key(const SDL_Keysym& key, bool down);
    bool capture(SDL_Keycode key);
    void button(Uint8 button, bool down);
    void axis(Uint8 axis, Sint16 value);
    void controllerAdded(int deviceIndex);
    void controllerRemoved(SDL_JoystickID id);
    void used(Kind kind);
    void togglePause();
    void updateWalk();

    HostRunner& mRunner;
    engine::Settings& mSettings;
    PlayControls mControls;
    std::map<SDL_JoystickID, SDL_GameController*> mPads;
    SDL_Keycode mUp = SDLK_w, mLeft = SDLK_a, mDown = SDLK_s, mRight = SDLK_d, mSlash = SDLK_SPACE,
                mPause = SDLK_p;
    bool mHeldUp = false, mHeldLeft = false, mHeldDown = false, mHeldRight = false;
    float mStickX = 0, mStickY = 0, mAimX = 0, mAimY = 0;
    float mLeftTrigger = 0, mRightTrigger = 0;
    bool mPaused = false;
    Kind mLast = Kind::Mouse;
    std::function<void(bool)> mPauseListener;
};
