/*
 * Sets up and tears down the root object of a run, and forwards small requests to the members that
 * hold the state. The constructor makes the entity factory, the first room and the render
 * surfaces; Load then resets the run and reads the game data, while Reload reads part of that data
 * again and leaves the run's progress alone. Data files are looked up through Resolve, so a mod
 * can replace them. Entities are made by the current room, which draws on the factory it was given
 * here.
 */
#include "app/Game.h"

#include <algorithm>

#include "Graphics/ImageBase.h"
#include "Graphics/RenderSurfaces.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "app/ConfigSwitches.h"
#include "kinds/EntityFactory.h"
#include "app/Manager.h"
#include "entity/Entity_NPC.h"
#include "entity/PlayerConfig.h"
#include "level/RoomDescriptor.h"
#include "mods/ModManager.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "room/RoomsXmlReader.h"

using ZIRK::Math::Vector2;

Game* g_Game = nullptr;

namespace {

constexpr const char* kClickerImagePath = "gfx/ui/giantbook/GiantBook_Clicker.png";
// The image groups every run needs, loaded with the game data.
constexpr const char* kPreloadedGroups[] = {"common", "enemy", "pickups", "icons"};
// Texture wrap value that repeats the image.
constexpr int kWrapRepeat = 0;

// An enabled mod's copy of the resource wins over the game's own.
std::string Resolve(const char* path)
{
    return g_ModManager.ResolveResourcePath(path);
}

} // namespace

Game::Game()
    : m_entityFactory(new EntityFactory())
{
    auto* room = new Room();
    // The room gets its factory before the floor gets the room, so the floor's first room can
    // already reach the pools.
    room->SetEntityFactory(m_entityFactory);
    m_level.SetCurrentRoom(room);
    ZIRK::Graphics::CreateRenderSurfaces(IsBloomEnabled());
    g_ModManager.CreateShaderTargets();
    m_feedback.Hold();
    RefreshFeedbackSettings();
}

Game::~Game()
{
    ZIRK::Graphics::ReleaseRenderSurfaces();
    // The floor lets go of its room while the factory still exists, because the room was given a
    // pointer to that factory.
    m_level.SetCurrentRoom(nullptr);
    delete m_entityFactory;
    m_entityFactory = nullptr;
    m_clickerImage = ZIRK::Graphics::ImageHandle();
    g_ModManager.ReleaseShaderTargets();
}

void Game::Load()
{
    ResetRunState();
    Challenge = 0;
    m_runFlag = 0;
    // ScreenShakeOffset is a reference into m_feedback, so this assignment clears the offset held
    // there and does not rebind the member.
    ScreenShakeOffset = Vector2();
    LoadRoomData();
    m_giantBook.Load(Resolve("giantbook.xml").c_str());
    m_deathScreen.ResetState();
    m_leaderboard.Load();
    m_hud.ResetTextState();
    m_hud.Reset();
    m_hud.LoadResources();
    m_pauseScreen.Load();
    m_minimap.Init(MakeHudFrame());
    m_roomTransition.LoadBossPortraits(Resolve("bossportraits.xml").c_str());
    LoadTexts();
    m_ambush.Load(Resolve("ambush.xml").c_str());
    // A missing font leaves it empty: text then measures and draws as nothing.
    m_font.Load(Resolve("font/droid.fnt").c_str());
    m_preloadManager.Load(Resolve("preload.xml").c_str());
    for (const char* group : kPreloadedGroups)
        m_preloadManager.LoadGroup(group);
    // Scripts can write both par times directly, and ResetRunState does not touch them, so Load is
    // where the constants are put back.
    BossRushParTime = kBossRushParTime;
    StageNineParTime = kStageNineParTime;
    m_yesNoPrompt.Load(false);
    m_yesNoPrompt.SetVictoryRunPicture();
    LoadClickerImage();
    m_console.Init();
}

void Game::Reload()
{
    LoadRoomData();
    PlayerConfig::Load(Resolve("players.xml").c_str(), false);
    m_deathScreen.ResetState();
    m_leaderboard.Load();
    // The HUD still holds what Load read, so that is unloaded before the new resources come in.
    m_hud.UnloadResources();
    m_hud.LoadResources();
    m_pauseScreen.Load();
    m_minimap.LoadResources(MakeHudFrame());
    LoadTexts();
    g_ModManager.ReloadMods();
}

void Game::LoadRoomData()
{
    // The loader is in place before the stages are read. The lambda captures nothing and finds the
    // mods through the global, so it stays valid however long m_roomConfig keeps it.
    m_roomConfig.SetAddedRoomsLoader(
        [](RoomConfig& rooms, StageID stageID) { g_ModManager.LoadStageRooms(rooms, stageID); });
    m_roomConfig.LoadStages(Resolve("stages.xml").c_str());
    m_roomConfig.LoadCurses(Resolve("curses.xml").c_str(), false);
    g_ModManager.LoadCurses();
    m_roomConfig.LoadMinibosses(Resolve("minibosses.xml").c_str());
}

// A file that cannot be read gives a blank one-cell layout: the run starts in an empty room.
void Game::EnterDebugRoom(const std::string& roomFile)
{
    Room* room = GetRoom();
    if (room == nullptr)
        return;
    const RoomLayout& layout = LoadCustomRoomFile(roomFile.c_str());
    RoomDescriptor& descriptor = m_level.GetCurrentRoomDesc();
    // Starting from a blank descriptor keeps anything recorded for the previous room out of the
    // debug room.
    descriptor = RoomDescriptor();
    // Only the layout's address is kept, so the layout must outlive its use by this descriptor.
    descriptor.Data = &layout;
    descriptor.AllowedDoors = static_cast<uint8_t>(layout.Doors);
    descriptor.SpawnSeed = Random();
    descriptor.DecorationSeed = Random();
    descriptor.AwardSeed = Random();
    // Init comes last because it is handed the descriptor, whose doors and seeds must be filled in
    // by then.
    room->Init(&layout, &descriptor);
}

void Game::LoadTexts()
{
    m_fortunes.Load(FortuneTexts::Group::Fortunes, Resolve("fortunes.txt").c_str());
    m_fortunes.Load(FortuneTexts::Group::Rules, Resolve("rules.txt").c_str());
}

void Game::LoadClickerImage()
{
    // Loaded once for the Game's life: a second Load finds it there.
    if (m_clickerImage.Get() != nullptr)
        return;
    m_clickerImage = Manager::LoadImage(kClickerImagePath);
    // A failed load leaves the handle empty: the wrap is skipped, and the next Load tries the
    // image again.
    if (m_clickerImage.Get() != nullptr)
        m_clickerImage->SetWrap(kWrapRepeat, kWrapRepeat);
}

void Game::ShowVictoryLapPrompt()
{
    m_yesNoPrompt.Show();
}

// Replaces the per-run records only. Challenge, Difficulty, m_runFlag, the debug flags and the
// fade speed keep their values, so a caller that needs them cleared does it itself, as Load does
// for Challenge and m_runFlag.
void Game::ResetRunState()
{
    m_run = RunFields();
    m_feedback.Screen() = FeedbackRecord::ScreenEffects();
    m_runState.ResetMarks();
    m_runRequests.Clear();
    m_records.Reset();
    m_dailyChallenge.Reset();
    m_scoreSheet = ScoreSheet();
}

// Starts from the full level and takes the controls from the first player only; they have to be
// given back elsewhere once the fade is done. The speed shares m_fadeSpeed with Fadeout, so the
// later of the two calls decides it.
void Game::Fadein(float speed)
{
    m_run.FadeinLevel = 1.0f;
    m_fadeSpeed = speed;
    if (Entity_Player* player = GetPlayer(0))
        player->ControlsEnabled = false;
}

void Game::Fadeout(float speed, FadeoutTarget target)
{
    m_fadeSpeed = speed;
    m_run.FadeTarget = target;
    // The first step is added at once: from 0, a speed of 0.1 leaves the level at 0.1. Calling
    // again before the fade ends adds another step and replaces the target.
    m_run.FadeoutLevel += speed;
}

Entity* Game::Spawn(int32_t type, int32_t variant, const Vector2& position, const Vector2& velocity,
                    Entity* spawner, int32_t subtype, uint32_t seed)
{
    Room* room = GetRoom();
    return room != nullptr ? room->Spawn(type, variant, position, velocity, spawner, subtype, seed) : nullptr;
}

Entity_NPC* Game::SpawnEntityDesc(const EntityDesc& desc, const Vector2& position, Entity* spawner)
{
    Entity* entity = Spawn(desc.Type, desc.Variant, position, Vector2(), spawner, desc.SubType, Random());
    auto* npc = Entity_NPC::From(entity);
    // If something was spawned but From gives null, that entity stays in the room although the
    // caller gets no pointer to it.
    if (npc == nullptr)
        return nullptr;
    // Both hit point values are written before Morph, so Morph starts from the description's
    // values and not from those of the spawn.
    npc->HitPoints = desc.HitPoints;
    npc->MaxHitPoints = desc.MaxHitPoints;
    npc->Morph(desc.Type, desc.Variant, desc.SubType, desc.ChampionColor);
    return npc;
}

void Game::LogSpawnTime() const
{
    Log(LOG_INFO, "Total entity spawn time: %u ms\n", Room::SpawnMilliseconds());
}

Entity_Player* Game::GetPlayer(uint32_t index) const
{
    const int32_t count = m_playerManager.GetNumPlayers();
    if (count == 0)
    {
        Log(LOG_ASSERT, "Player Manager must always have at least one player\n");
        return nullptr;
    }
    // With two players, index 1 gives the second and 2 gives the first; a -1 passed in becomes
    // 4294967295 and also gives the first.
    return m_playerManager.GetPlayerAt(index < static_cast<uint32_t>(count) ? static_cast<int32_t>(index) : 0);
}

void Game::Darken(float darkness, int32_t frames)
{
    m_feedback.Darken(darkness, frames);
}

void Game::LiftCurseDarkness()
{
    m_feedback.LiftCurseDarkness();
}

void Game::AddPixelation(int32_t frames)
{
    m_feedback.AddPixelation(frames);
}

bool Game::HasDebugFlag(int32_t n) const
{
    // The range check comes first because bitset::test throws for a position outside the set. Flag
    // 11 reads bit 10, while 0 and 12 read as false.
    return n >= 1 && n <= kDebugFlagCount && m_debugFlags.test(static_cast<size_t>(n - 1));
}

void Game::SetDebugFlag(int32_t n, bool on)
{
    // Numbers outside 1 to 11 are ignored without a message.
    if (n >= 1 && n <= kDebugFlagCount)
        m_debugFlags.set(static_cast<size_t>(n - 1), on);
}

bool Game::GetStateFlag(int32_t index) const
{
    return m_runState.GameStateFlag(index);
}

void Game::SetStateFlag(int32_t index, bool on)
{
    m_runState.SetRunStateFlag(index, on);
}

void Game::AddEncounteredBoss(int32_t type, int32_t variant)
{
    m_records.AddEncounteredBoss(type, variant);
}

bool Game::HasEncounteredBoss(int32_t type, int32_t variant) const
{
    return m_records.HasMetBoss(type, variant);
}
