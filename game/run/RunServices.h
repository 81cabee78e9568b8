#pragma once

#include "engine/base/RefPtr.h"

class AdManager;
class AIDirector;
class AudioManager;
class EquipmentManager;
class EventStream;
class GameAPIManager;
class LocalisationManager;
class Profile;
class ShopManager;

// The game's subsystem managers and its three event streams, made once when the game
// manager is built and kept while it lives. Until Create they are all null.
struct RunServices
{
    RunServices();
    ~RunServices();
    RunServices(const RunServices&) = delete;
    RunServices& operator=(const RunServices&) = delete;

    // The managers in the order each may rely on the ones before it, then the streams
    // (named for the traces); sound hears the streams and follows the record's switches.
    void Create(const Profile& profile);

    engine::RefPtr<EventStream> combat;
    engine::RefPtr<EventStream> ui;
    engine::RefPtr<EventStream> transition;
    engine::RefPtr<EquipmentManager> equipment;
    engine::RefPtr<AudioManager> audio;
    engine::RefPtr<GameAPIManager> gameAPI;
    engine::RefPtr<AdManager> ads;
    engine::RefPtr<ShopManager> shop;
    engine::RefPtr<AIDirector> director;
    engine::RefPtr<LocalisationManager> texts;
};
