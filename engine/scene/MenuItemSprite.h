#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/MenuItem.h"

namespace engine
{

// A menu item showing one of three pictures: normal, selected (while pressed) and
// disabled (when disabled; the normal one when there is none). The pictures become
// children tagged NORMAL_TAG, SELECTED_TAG and DISABLED_TAG, anchored at their
// bottom-left corner; the item takes the normal picture's size.
class MenuItemSprite : public MenuItem
{
public:
    static constexpr int NORMAL_TAG = 1;
    static constexpr int SELECTED_TAG = 2;
    static constexpr int DISABLED_TAG = 3;

    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  Callback callback = {});
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return mNormal.get(); }
    Node* getSelectedImage() const { return mSelectedImage.get(); }
    Node* getDisabledImage() const { return mDisabled.get(); }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

protected:
    MenuItemSprite() = default;
    void replaceImage(RefPtr<Node>& slot, Node* image, int tag);
    void updateImagesVisibility();

    RefPtr<Node> mNormal, mSelectedImage, mDisabled;
};

} // namespace engine
