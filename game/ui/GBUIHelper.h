#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"

#include <string>

namespace engine
{
class ActionInterval;
class Label;
class Layer;
class Menu;
class MenuItemSprite;
class Node;
class Ref;
class Sprite;
} // namespace engine

class ConfirmationLayer;
class PromptLayer;

// The recurring pieces of the interface, built the same way everywhere. What they
// build is found again by node tag, so the tags below are shared by the builders and
// the update functions.
class GBUIHelper
{
public:
    using Selector = engine::MenuItem::Callback;

    // Standard button: its three pictures, and what is put on all three.
    static constexpr int kNormalTag = 1;
    static constexpr int kPressedTag = 2;
    static constexpr int kDisabledTag = 3;
    static constexpr int kIconTag = 4;
    static constexpr int kLabelTag = 5;
    // Confirmation dialog.
    static constexpr int kBoxTag = 2;
    static constexpr int kConfirmationTextTag = 3;
    static constexpr int kConfirmationMenuTag = 4;
    static constexpr int kYesTag = 5;
    static constexpr int kNoTag = 6;
    // Prompt dialog (its box is kBoxTag too).
    static constexpr int kPromptTextTag = 1;
    static constexpr int kPromptMenuTag = 3;
    static constexpr int kOkTag = 4;
    // Roadmap.
    static constexpr int kRoadmapMarkerTag = 2;
    static constexpr int kRoadmapLabelTag = 3;
    // Dialogs come before every ordinary menu (-128): the backdrop, then its menu.
    static constexpr int kDialogPriority = -129;
    static constexpr int kDialogMenuPriority = -130;

    GBUIHelper() = delete;

    // A window exactly 1024 pixels wide or high.
    // A lesson's close button: over the screen's other buttons, so that the keyboard's
    // and the pad's focus goes to it rather than to a button behind the lesson.
    static constexpr int kLessonPriority = engine::Menu::DEFAULT_TOUCH_PRIORITY - 1;

    static bool isTablet();
    // Buttons: 0.75 on a tablet, else 1.1.
    static float buttonScale();

    static engine::MenuItemSprite* createButton(Selector selector);
    static engine::MenuItemSprite* createButtonLong(Selector selector);
    template <typename T>
    static engine::MenuItemSprite* createButton(T* target, void (T::*selector)(engine::Ref*))
    {
        return createButton(bind(target, selector));
    }
    template <typename T>
    static engine::MenuItemSprite* createButtonLong(T* target, void (T::*selector)(engine::Ref*))
    {
        return createButtonLong(bind(target, selector));
    }

    static ConfirmationLayer* createConfirmationLayer(Selector yes, Selector no);
    template <typename T>
    static ConfirmationLayer* createConfirmationLayer(T* target, void (T::*yes)(engine::Ref*),
                                                      void (T::*no)(engine::Ref*))
    {
        return createConfirmationLayer(bind(target, yes), bind(target, no));
    }
    static void updateConfirmationText(engine::Node* layer, const std::string& text);
    static void updateConfirmationFontSize(engine::Node* layer, float size);
    static void updateConfirmationVisibility(engine::Node* layer, bool visible);
    static void updateConfirmationCallbacks(engine::Node* layer, Selector yes, Selector no);
    template <typename T>
    static void updateConfirmationCallbacks(engine::Node* layer, T* target, void (T::*yes)(engine::Ref*),
                                            void (T::*no)(engine::Ref*))
    {
        updateConfirmationCallbacks(layer, bind(target, yes), bind(target, no));
    }
    // Both buttons carry `object`, so the handler can tell what was confirmed.
    static void updateConfirmationUserObject(engine::Node* layer, engine::Ref* object);
    static engine::Label* getConfirmationLabel(const engine::Node* layer);
    static engine::MenuItem* getConfirmationButton(const engine::Node* layer, int tag);

    static PromptLayer* createPromptLayer(Selector ok);
    template <typename T> static PromptLayer* createPromptLayer(T* target, void (T::*ok)(engine::Ref*))
    {
        return createPromptLayer(bind(target, ok));
    }
    static void updatePromptText(engine::Node* layer, const std::string& text);
    static void updatePromptCallback(engine::Node* layer, Selector ok);
    template <typename T>
    static void updatePromptCallback(engine::Node* layer, T* target, void (T::*ok)(engine::Ref*))
    {
        updatePromptCallback(layer, bind(target, ok));
    }
    static engine::Label* getPromptLabel(const engine::Node* layer);
    // Lays a dialog's box, text and buttons out again (its text changed).
    static void layOutDialog(engine::Node* layer, int textTag, int menuTag, float fontSize);
    static engine::MenuItem* getPromptButton(const engine::Node* layer);

    // An empty label (size 48) centred on the button, on all three pictures; returns
    // the one on the normal picture.
    static engine::Label* addLabelToButton(engine::MenuItemSprite* button);
    // `format` filled with `text` through the checked formatter, on every picture.
    static void updateButtonLabel(engine::MenuItemSprite* button, const std::string& format,
                                  const std::string& text);
    // The localised text of `key`, kept in step with the device language.
    static void updateButtonText(engine::MenuItemSprite* button, const std::string& key);
    static void updateButtonFontSize(engine::MenuItemSprite* button, float size);
    static engine::Label* getButtonLabel(const engine::MenuItemSprite* button);
    // The picture `icon` (a sprite-frame name) on the button: a quarter of the way
    // across with the label moved right when `iconLeft`, else in the middle instead
    // of the label.
    static void addIconToButton(engine::MenuItemSprite* button, const std::string& icon, bool iconLeft);
    static void updateButtonIcon(engine::MenuItemSprite* button, const std::string& icon, bool iconLeft);

    // `label` wrapped to `box`'s width in the largest size, from `fontSize` down to half
    // of it, whose lines fit `box`'s height (at half, the lines that do not fit run past).
    static void fitText(engine::Label* label, float fontSize, const engine::Size& box);
    // A caption under a picture (a tutorial's text): wrapped as wide as the screen lets
    // it be without running under `clearOf` (a button beside it, in screen space; empty:
    // none), and smaller, down to half of `fontSize`, when its lines would pass the
    // bottom of the screen. `fit` keeps the last fit, so a caption placed every frame
    // is measured again only when its text or its room changes.
    struct CaptionFit
    {
        std::string text;
        float width = -1, room = -1;
    };
    static void placeCaption(engine::Label* label, float fontSize, const engine::Node* picture,
                             const engine::Rect& clearOf, float gap, CaptionFit& fit);
    // A full-screen panel laid out for a window at least as tall as the design (1080
    // points) is drawn smaller about the screen's middle on a flatter one.
    static void fitPanelToHeight(engine::Node* panel);
    // Where `node`'s content box is on screen (the box around it when turned).
    static engine::Rect screenRect(const engine::Node* node);

    // Looping attention animations.
    static engine::ActionInterval* createBlinkingAction();
    static engine::ActionInterval* createExpandingAction();
    static engine::ActionInterval* createFloatingAction();

    // Progress towards the next checkpoint; updateRoadmap every frame.
    static engine::Sprite* createRoadmap();
    static void updateRoadmap(engine::Node* roadmap);
    // Where the roadmap's marker goes, as a share of its width, and the stage it names
    // (0 hides it): the rule of updateRoadmap without the nodes.
    struct RoadmapPlace
    {
        double markerShare = 0;
        int shown = 0;
    };
    static RoadmapPlace placeOnRoadmap(int stage, int checkpoint, int next);

    // Margins from the bottom screen corners.
    static engine::Vec2 getBROffset();
    static engine::Vec2 getBLOffset();

private:
    template <typename T> static Selector bind(T* target, void (T::*selector)(engine::Ref*))
    {
        return [target, selector](engine::Ref* sender) { (target->*selector)(sender); };
    }
    static engine::MenuItemSprite* buildButton(const char* normal, const char* pressed, Selector selector);
    static engine::Sprite* buildDialogBox(engine::Layer* layer);
    static engine::Menu* buildDialogMenu(engine::Layer* layer, int tag);
};
