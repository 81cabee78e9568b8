#pragma once

#include "engine/base/Ref.h"

#include <functional>
#include <string>

namespace engine
{
class Label;
class Node;
class Sprite;
} // namespace engine

// Ties a label to the text id it shows, so texts already on screen follow the device
// language when its answer arrives after they were made. The binding is the label's
// user object.
class TextBinding : public engine::Ref
{
public:
    static TextBinding* create(const std::string& key);
    bool init(const std::string& key);

    const std::string& getKey() const { return mKey; }
    // A localised picture (a text drawn as art), not a label's text.
    bool isPicture() const { return mPicture; }

    // Shows the localised text of `key` on `label` and remembers the id.
    static void Bind(engine::Label* label, const std::string& key);
    // The same for a localised picture (the language's atlas arrives with the answer):
    // shows the frame `frameName` on `sprite` and shows it again on a refresh.
    static void BindPicture(engine::Sprite* sprite, const std::string& frameName);
    // Sets every bound label under `root` (included) to its text again, and every
    // bound picture to its frame.
    static void RefreshAll(engine::Node* root);

    // The frame a bound picture shows for the frame it was bound to (a prompt has a
    // twin per input kind); handed down by the texts' owner, none shows the frame itself.
    using PictureResolver = std::function<std::string(const std::string&)>;
    static void SetPictureResolver(PictureResolver resolve);
    // The text of an id in the current language, handed down by the texts' owner;
    // without one a bound label shows nothing.
    using TextResolver = std::function<std::string(const std::string&)>;
    static void SetTextResolver(TextResolver resolve);

protected:
    TextBinding() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

private:
    std::string mKey;
    bool mPicture = false;
};
