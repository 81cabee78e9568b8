/*
 * Shows a working copy of the save record on five labels and lets three menu entries change it.
 * The copy comes from the game manager and is not read from the file here. An added sweet takes
 * the full round: change the copy, save it, have the manager reload, copy the record back, redraw
 * the labels. Reset and the equipment entry let other code make the change, then fetch the record
 * and redraw.
 */
#include "game/devscenes/SaveEditorScene.h"

#include "game/core/FileOperation.h"
#include "game/progression/EquipmentManager.h"
#include "game/run/GameManager.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/Scene.h"

#include <cstdio>

namespace
{
constexpr float kFont = 64;
constexpr float kMenuGap = 74;
constexpr float kMargin = 64;

engine::MenuItem* item(const char* text, engine::MenuItem::Callback callback)
{
    return engine::MenuItemLabel::create(engine::Label::createWithTTF(text, "Arial", kFont),
                                         std::move(callback));
}
} // namespace

engine::Scene* SaveEditorScene::scene(GameManager& game)
{
    engine::Scene* scene = engine::Scene::create();
    SaveEditorScene* editor = create(game);
    if (!editor) return nullptr;
    scene->addChild(editor);
    return scene;
}

SaveEditorScene* SaveEditorScene::create(GameManager& game)
{
    return engine::createAutoreleased<SaveEditorScene>(game);
}

bool SaveEditorScene::init(GameManager& game)
{
    if (!Layer::init()) return false;
    mGame = &game;
    const engine::Size visible = engine::Director::get().getVisibleSize();
    const engine::Vec2 origin = engine::Director::get().getVisibleOrigin();

    // The record has to be fetched before refreshLabels below, or the labels would start with the
    // values of a default record.
    reloadRecord();
    float y = visible.height - 2 * kMargin;
    for (auto& label : mLabels)
    {
        label = engine::Label::createWithTTF("", "Arial", kFont);
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(origin + engine::Vec2(kMargin, y));
        addChild(label.get());
        // Rows are 64 * 1.25 = 80 points apart, starting 128 points below the top of the visible
        // area.
        y -= kFont * 1.25f;
    }
    refreshLabels();

    engine::Menu* menu =
        engine::Menu::create({item("Reset", [this](engine::Ref* s) { onReset(s); }),
                              item("Add 100 Sweet", [this](engine::Ref* s) { onAddSweets(s); }),
                              item("All Lv1 Equip", [this](engine::Ref* s) { onGiveEverything(s); })});
    // The padding goes between items, so the font size is taken off the wanted pitch: 74 - 64
    // leaves 10 points.
    menu->alignItemsVertically(kMenuGap - kFont);
    menu->setPosition(origin + engine::Vec2(visible.width / 2, visible.height - 2 * kMenuGap));
    addChild(menu);
    return true;
}

void SaveEditorScene::reloadRecord()
{
    // The game manager's record is the one every other save writes back, so start from it.
    mRecord = mGame->GetSaveData();
}

void SaveEditorScene::refreshLabels()
{
    // The row order decides which label shows which value, and the row count must not exceed the
    // size of mLabels. The casts to long long match %lld, since a variadic call does not convert
    // the argument itself.
    const std::array<std::pair<const char*, long long>, 5> rows{{
        {"Sweet Count : %lld", static_cast<long long>(mRecord.sweets)},
        {"HP : %lld", static_cast<long long>(mRecord.hpStat)},
        {"DMG : %lld", static_cast<long long>(mRecord.attackStat)},
        {"SPD : %lld", static_cast<long long>(mRecord.speedStat)},
        {"STM : %lld", static_cast<long long>(mRecord.staminaStat)},
    }};
    for (size_t i = 0; i < rows.size(); ++i)
    {
        char text[64];
        std::snprintf(text, sizeof text, rows[i].first, rows[i].second);
        mLabels[i]->setString(text);
    }
}

void SaveEditorScene::writeRecord()
{
    // A failed save is only logged. The reload still follows, so the copy ends up as the manager's
    // record and not as the unsaved edit.
    if (!FileOperation::Save(mRecord)) engine::log("save editor: the edit could not be saved");
    mGame->ReLoad();
    reloadRecord();
}

void SaveEditorScene::onReset(engine::Ref*)
{
    // This does not go through writeRecord, which would save the old copy over the file just
    // reset.
    if (!FileOperation::Reset()) engine::log("save editor: the save file could not be reset");
    mGame->ReLoad();
    reloadRecord();
    refreshLabels();
}

void SaveEditorScene::onAddSweets(engine::Ref*)
{
    // Near the top of the counter the edit stops at its largest value instead of wrapping.
    mRecord.sweets = mRecord.sweets > UINT32_MAX - 100 ? UINT32_MAX : mRecord.sweets + 100;
    writeRecord();
    refreshLabels();
}

void SaveEditorScene::onGiveEverything(engine::Ref*)
{
    // The equipment manager works on its own data and not on mRecord, so the copy is only fetched
    // again afterwards. Without a manager the labels are just redrawn.
    if (EquipmentManager* equipment = mGame->GetEquipmentManager()) equipment->GiveEverythingLv1();
    reloadRecord();
    refreshLabels();
}
