/*
 * Turns SDL keyboard, mouse and game controller events into calls on PlayControls and the
 * HostRunner. handle() sorts the events to key(), button() and axis(), which keep the held keys
 * and stick positions as state; the walking and aiming touches follow from it when step() runs.
 * Keys and the left stick feed one walking direction, so updateWalk() looks at both before it
 * stops the hero. used() notes which kind of input was last in use and announces a change. A key
 * request waiting in the settings is answered by capture() before that key can act on the game.
 */
#include "DesktopInput.h"

#include "common/HostRunner.h"

#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/bridge/Bridge.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kAxisMax = 32767.0f;
constexpr float kStickDead = 0.25f;
constexpr float kTriggerDown = 0.5f;

// Eight ways, as the pointer would go; the diagonals run along the room's grid lines.
engine::Vec2 walkDirection(int x, int y)
{
    // Two across to one up, with a length of about 1 like the straight ways, so a diagonal is as
    // full a push as a single key.
    if (x != 0 && y != 0) return {0.894f * static_cast<float>(x), 0.447f * static_cast<float>(y)};
    return {static_cast<float>(x), static_cast<float>(y)};
}

float axisValue(Sint16 value)
{
    // The range is lopsided: -32768 / 32767 falls just below -1, so it is cut there.
    return std::max(-1.0f, static_cast<float>(value) / kAxisMax);
}
} // namespace

DesktopInput::DesktopInput(HostRunner& runner, engine::Settings& settings)
    : mRunner(runner), mSettings(settings), mControls(runner)
{
    loadBindings();
    const std::string last = settings.get("last_input");
    // Any other stored value, or none, counts as the mouse.
    mLast = last == "keyboard" ? Kind::Keyboard : last == "pad" ? Kind::Pad : Kind::Mouse;
}

DesktopInput::~DesktopInput()
{
    // The pads are owned here: controllerAdded() opened them, and those still connected are closed
    // now.
    for (auto& [id, pad] : mPads)
        SDL_GameControllerClose(pad);
}

// An action with no stored key, or one SDL does not know by name, falls back to its default, so a
// bad setting does not leave it without a key.
SDL_Keycode DesktopInput::keyFromSetting(const std::string& name, SDL_Keycode fallback)
{
    if (name.empty()) return fallback;
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    return key == SDLK_UNKNOWN ? fallback : key;
}

void DesktopInput::loadBindings()
{
    mUp = keyFromSetting(mSettings.get("key_up"), SDLK_w);
    mLeft = keyFromSetting(mSettings.get("key_left"), SDLK_a);
    mDown = keyFromSetting(mSettings.get("key_down"), SDLK_s);
    mRight = keyFromSetting(mSettings.get("key_right"), SDLK_d);
    mSlash = keyFromSetting(mSettings.get("key_slash"), SDLK_SPACE);
    mPause = keyFromSetting(mSettings.get("key_pause"), SDLK_p);
}

void DesktopInput::used(Kind kind)
{
    // Only a change goes further, otherwise each key press would store the setting and post the
    // selector again.
    if (kind == mLast) return;
    mLast = kind;
    const char* name = kind == Kind::Keyboard ? "keyboard" : kind == Kind::Pad ? "pad" : "mouse";
    mSettings.set("last_input", name);
    // The prompts on screen name this input's keys or buttons from now on.
    engine::Bridge::get().postSelector("onInputKind", {{"kind", name}});
    if (kind == Kind::Mouse) engine::Director::get().getMenuFocus().clear();
}

// True means the event is used up here, false leaves it to the host as well.
bool DesktopInput::handle(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Held keys are followed by their press and release alone. Letting repeats through would
        // flip the pause again and again while its key is held.
        if (event.key.repeat) return false;
        key(event.key.keysym, event.type == SDL_KEYDOWN);
        return false; // the host's own keys (Esc, F11...) still go to it
    case SDL_MOUSEBUTTONDOWN:
        used(Kind::Mouse);
        return false;
    case SDL_CONTROLLERDEVICEADDED:
        controllerAdded(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        controllerRemoved(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        button(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        axis(event.caxis.axis, event.caxis.value);
        return true;
    default:
        return false;
    }
}

void DesktopInput::key(const SDL_Keysym& keysym, bool down)
{
    const SDL_Keycode k = keysym.sym;
    // The host's own keys (F11, F12...) and a lone modifier are not playing with the keyboard:
    // a mouse player who takes a picture keeps the mouse's prompts.
    const bool hostKey = (k >= SDLK_F1 && k <= SDLK_F12) || k == SDLK_LSHIFT || k == SDLK_RSHIFT ||
                         k == SDLK_LCTRL || k == SDLK_RCTRL || k == SDLK_LALT || k == SDLK_RALT ||
                         k == SDLK_LGUI || k == SDLK_RGUI;
    if (down && !hostKey) used(Kind::Keyboard);
    // Comes before the key's usual work, so a key picked for an action does not also slash or
    // pause, and Esc gives up the choice instead of going back.
    if (down && capture(k)) return;
    if (down && (k == SDLK_ESCAPE || k == SDLK_AC_BACK))
    {
        mRunner.backPressed();
        return;
    }
    const bool walking = mControls.heroInPlay();
    const bool arrow = k == SDLK_UP || k == SDLK_DOWN || k == SDLK_LEFT || k == SDLK_RIGHT;
    // Over a screen (or with a button in focus) the arrows move the focus; in play they walk.
    if (arrow && down && (!walking || mControls.hasFocus()))
    {
        using Move = engine::MenuFocus::Move;
        mControls.moveFocus(k == SDLK_UP     ? Move::Up
                            : k == SDLK_DOWN ? Move::Down
                            : k == SDLK_LEFT ? Move::Left
                                             : Move::Right);
        return;
    }
    // Releases get here even while the arrows move the focus, so an arrow held when a screen
    // opened does not stay held behind it.
    if (k == mUp || k == SDLK_UP) mHeldUp = down;
    if (k == mDown || k == SDLK_DOWN) mHeldDown = down;
    if (k == mLeft || k == SDLK_LEFT) mHeldLeft = down;
    if (k == mRight || k == SDLK_RIGHT) mHeldRight = down;
    if (k == mUp || k == mDown || k == mLeft || k == mRight || arrow)
    {
        if (down) engine::Director::get().getMenuFocus().clear(); // walking leaves the buttons
        updateWalk();
        return;
    }
    // What follows happens once per press, so releases stop here.
    if (!down) return;
    if (k == SDLK_TAB)
        mControls.moveFocus((keysym.mod & KMOD_SHIFT) ? engine::MenuFocus::Move::Previous
                                                      : engine::MenuFocus::Move::Next);
    else if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && !(keysym.mod & KMOD_ALT))
        mControls.confirm();
    else if (k == mSlash)
    {
        // Over a screen, or with a button in focus, the slash key presses the button instead.
        if (walking && !mControls.hasFocus())
            mControls.slash();
        else
            mControls.confirm();
    }
    else if (k == mPause || k == SDLK_PAUSE)
        togglePause();
}

// The options' controls page asks for a key through the settings: the next key pressed
// takes the action (Esc gives up).
bool DesktopInput::capture(SDL_Keycode key)
{
    const std::string action = mSettings.get(kCaptureRequest);
    if (action.empty()) return false;
    // The keys of the host and of the menus keep their work (F12 still takes a picture).
    const bool reserved = (key >= SDLK_F1 && key <= SDLK_F12) || key == SDLK_TAB || key == SDLK_RETURN ||
                          key == SDLK_KP_ENTER || key == SDLK_UP || key == SDLK_DOWN || key == SDLK_LEFT ||
                          key == SDLK_RIGHT || key == SDLK_PAUSE;
    if (reserved) return false;
    // Cleared before the key is looked at, so one key answers the request even if it gives up or
    // has no name.
    mSettings.set(kCaptureRequest, "");
    if (key == SDLK_ESCAPE) return true;
    const char* name = SDL_GetKeyName(key);
    // rfind from position 0 is a "starts with" test: only settings named "key_..." can be written
    // this way, whatever the request says.
    if (name && name[0] && action.rfind("key_", 0) == 0)
    {
        mSettings.set(action, name);
        // Read back at once, so the new key works from the next press.
        loadBindings();
    }
    return true;
}

void DesktopInput::updateWalk()
{
    // Opposite keys cancel out: left and right together give 0. Right and up give (1, 1), which
    // walkDirection() turns into (0.894, 0.447).
    const int x = (mHeldRight ? 1 : 0) - (mHeldLeft ? 1 : 0);
    const int y = (mHeldUp ? 1 : 0) - (mHeldDown ? 1 : 0);
    // With no direction from the keys, zero is sent only when the stick is at rest too, since it
    // would stop a hero the stick is walking.
    if (x != 0 || y != 0 || std::hypot(mStickX, mStickY) < kStickDead) mControls.setWalk(walkDirection(x, y));
}

void DesktopInput::button(Uint8 which, bool down)
{
    // Every button here acts once, on the press.
    if (!down) return;
    used(Kind::Pad);
    using Move = engine::MenuFocus::Move;
    switch (which)
    {
    case SDL_CONTROLLER_BUTTON_A:
        mControls.confirm();
        break;
    case SDL_CONTROLLER_BUTTON_B:
        mRunner.backPressed();
        break;
    case SDL_CONTROLLER_BUTTON_START:
        togglePause();
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        mControls.moveFocus(Move::Up);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        mControls.moveFocus(Move::Down);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        mControls.moveFocus(Move::Left);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        mControls.moveFocus(Move::Right);
        break;
    default:
        break;
    }
}

void DesktopInput::axis(Uint8 which, Sint16 value)
{
    // The pad's y grows downwards; the game's upwards.
    const float v = axisValue(value);
    switch (which)
    {
    case SDL_CONTROLLER_AXIS_LEFTX:
        mStickX = v;
        break;
    case SDL_CONTROLLER_AXIS_LEFTY:
        mStickY = -v;
        break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        mAimX = v;
        break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        mAimY = -v;
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        mLeftTrigger = v;
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        mRightTrigger = v;
        break;
    default:
        return;
    }
    // A resting stick that drifts a little does not count as use, or a pad lying on the table
    // would take the prompts from a mouse player.
    if (std::fabs(v) > kStickDead) used(Kind::Pad);
    const float stick = std::hypot(mStickX, mStickY);
    // A corner push such as (0.9, 0.9) has length 1.27 and is scaled back to 1, while a shorter
    // tilt keeps its length. Inside the dead zone only the left stick's own motion goes on to
    // updateWalk(), which returns the walk to the held keys or stops it.
    if (stick >= kStickDead)
        mControls.setWalk({mStickX / std::max(1.0f, stick), mStickY / std::max(1.0f, stick)});
    else if (which == SDL_CONTROLLER_AXIS_LEFTX || which == SDL_CONTROLLER_AXIS_LEFTY)
        updateWalk();
    const float aim = std::hypot(mAimX, mAimY);
    const engine::Vec2 way =
        aim >= kStickDead ? engine::Vec2(mAimX, mAimY) / std::max(1.0f, aim) : engine::Vec2();
    // Either trigger past half way holds the aim. When both are back below that, the next
    // aimStep() lifts the finger and ends the path.
    mControls.setAim(way, std::max(mLeftTrigger, mRightTrigger) > kTriggerDown);
}

void DesktopInput::controllerAdded(int deviceIndex)
{
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad)
    {
        engine::log("desktop: cannot open game controller %d: %s", deviceIndex, SDL_GetError());
        return;
    }
    // SDL announces a new pad by device index but a removed one by instance id, so the map is
    // keyed by the id.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (mPads.count(id))
    {
        // Opening a pad that is already open only raises SDL's reference count; this close gives
        // the extra one back and the first stays open.
        SDL_GameControllerClose(pad);
        return;
    }
    mPads[id] = pad;
    const char* name = SDL_GameControllerName(pad);
    engine::log("desktop: game controller \"%s\" connected", name ? name : "?");
}

void DesktopInput::controllerRemoved(SDL_JoystickID id)
{
    auto it = mPads.find(id);
    if (it == mPads.end()) return;
    SDL_GameControllerClose(it->second);
    mPads.erase(it);
    // Without this, a pad pulled out with its stick tilted could leave the hero walking. The
    // values are shared by all pads, so another pad counts again from its next motion.
    mStickX = mStickY = mAimX = mAimY = mLeftTrigger = mRightTrigger = 0;
    mControls.setAim({}, false);
    updateWalk();
    engine::log("desktop: game controller disconnected");
}

void DesktopInput::togglePause()
{
    mPaused = !mPaused;
    if (mPaused)
    {
        // Fingers come up before the runner goes to the background, so no touch stays down through
        // the pause.
        releaseAll();
        mRunner.enterBackground();
    }
    else
    {
        mRunner.enterForeground();
    }
    if (mPauseListener) mPauseListener(mPaused);
}

void DesktopInput::releaseAll()
{
    // A key still held after this counts again only once it is released and pressed, because
    // handle() ignores repeats.
    mHeldUp = mHeldDown = mHeldLeft = mHeldRight = false;
    mStickX = mStickY = mAimX = mAimY = mLeftTrigger = mRightTrigger = 0;
    // PlayControls::releaseAll() lifts the fingers but keeps the wish to aim, so that is taken
    // back first; otherwise the next step() in play would begin a new path.
    mControls.setAim({}, false);
    mControls.releaseAll();
}

void DesktopInput::step()
{
    mControls.step();
}
