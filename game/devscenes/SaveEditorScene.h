#pragma once

#include "game/core/SaveData.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

#include <array>

namespace engine
{
class Label;
class Scene;
} // namespace engine

class GameManager;

// A developer's editor of the save record: shows sweets and the four stats, resets the
// file, adds sweets, gives every item. Every write goes to the save file and the game
// manager reloads it at once, so the next save anywhere keeps the edit.
class SaveEditorScene : public engine::Layer
{
public:
    static engine::Scene* scene(GameManager& game);
    static SaveEditorScene* create(GameManager& game);
    bool init(GameManager& game);

    void onReset(engine::Ref* sender);
    void onAddSweets(engine::Ref* sender);
    void onGiveEverything(engine::Ref* sender);

    const sSaveData& getRecord() const { return mRecord; }
    const engine::Label* getLabel(size_t index) const { return mLabels[index].get(); }

private:
    SaveEditorScene() = default;
    template <typename T, typename... Args> friend T* engine::createAutoreleased(Args&&...);

    void reloadRecord();
    void refreshLabels();
    // Writes the copy as the save file and has the game manager read it back.
    void writeRecord();

    GameManager* mGame = nullptr;
    sSaveData mRecord;
    std::array<engine::RefPtr<engine::Label>, 5> mLabels;
};
