#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/MenuItem.h"

#include <string>

namespace engine
{

// A menu item made of a text node (usually a Label). It grows a little while
// pressed and greys its text while disabled; its size follows the text's.
class MenuItemLabel : public MenuItem
{
public:
    static constexpr float SELECTED_ZOOM = 1.2f;

    static MenuItemLabel* create(Node* label, Callback callback = {});
    bool initWithLabel(Node* label, Callback callback);

    void setLabel(Node* label);
    Node* getLabel() const { return mLabel.get(); }
    // Sets the text when the label is a Label.
    void setString(const std::string& text);
    void setDisabledColor(const Color3B& color) { mDisabledColor = color; }
    const Color3B& getDisabledColor() const { return mDisabledColor; }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;
    void activate() override;
    Rect getTouchRect() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

protected:
    MenuItemLabel() = default;
    void followLabelSize();
    void restoreScale();

    RefPtr<Node> mLabel;
    Color3B mDisabledColor{126, 126, 126};
    Color3B mEnabledColor = Color3B::WHITE;
    bool mZoomed = false;
    float mRestScaleX = 1, mRestScaleY = 1;
};

} // namespace engine
