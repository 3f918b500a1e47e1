#include "app/Game.h"

#include <algorithm>

#include "Graphics/ImageBase.h"
#include "Graphics/RenderSurfaces.h"
#include "Math/Random.h"
#include "Platform/Clock.h"
#include "System/Log.h"
#include "app/ConfigSwitches.h"
#include "app/EntityFactory.h"
#include "app/Manager.h"
#include "entity/Entity_NPC.h"
#include "entity/PlayerConfig.h"
#include "core/LuaCallbacks.h"
#include "mods/ModManager.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "room/RoomsXmlReader.h"

using ZIRK::Math::Vector2;

Game* g_Game = nullptr;

namespace {

// Milliseconds spent inside Game::Spawn since start-up, over every game and run.
uint32_t s_spawnMilliseconds = 0;

constexpr int32_t kCreepFirst = 22;
constexpr int32_t kCreepLast = 26;
// The player-side creep that each enemy creep variant 22 to 26 turns into.
constexpr int32_t kFriendlyCreep[] = {46, 53, 46, 44, 45};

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
    : m_EntityFactory(new EntityFactory())
{
    m_Level.SetCurrentRoom(new Room());
    ZIRK::Graphics::CreateRenderSurfaces(IsBloomEnabled());
    g_ModManager.CreateShaderTargets();
}

Game::~Game()
{
    ZIRK::Graphics::ReleaseRenderSurfaces();
    m_Level.SetCurrentRoom(nullptr);
    delete m_EntityFactory;
    m_EntityFactory = nullptr;
    m_ClickerImage = ZIRK::Graphics::ImageHandle();
    g_ModManager.ReleaseShaderTargets();
}

void Game::Load()
{
    ResetRunState();
    Challenge = 0;
    m_RunFlag = 0;
    ScreenShakeOffset = Vector2();
    LoadRoomData();
    m_GiantBook.Load(Resolve("giantbook.xml").c_str());
    m_DeathScreen.ResetState();
    m_Leaderboard.LoadResources();
    m_HUD.ResetTextState();
    m_HUD.Reset();
    m_HUD.LoadResources();
    m_PauseScreen.LoadSprites();
    m_Minimap.Init();
    m_RoomTransition.LoadBossPortraits(Resolve("bossportraits.xml").c_str());
    LoadTexts();
    m_Ambush.Load(Resolve("ambush.xml").c_str());
    // A missing font leaves it empty: text then measures and draws as nothing.
    m_Font.Load(Resolve("font/droid.fnt").c_str());
    m_PreloadManager.Load(Resolve("preload.xml").c_str());
    for (const char* group : kPreloadedGroups)
        m_PreloadManager.LoadGroup(group);
    BossRushParTime = kBossRushParTime;
    BlueWombParTime = kBlueWombParTime;
    m_YesNoPrompt.LoadSprites(false);
    m_YesNoPrompt.LoadVictoryRunImage();
    LoadClickerImage();
    m_Console.Init();
}

void Game::Reload()
{
    LoadRoomData();
    PlayerConfig::Load(Resolve("players.xml").c_str(), false);
    m_DeathScreen.ResetState();
    m_Leaderboard.LoadResources();
    m_HUD.UnloadResources();
    m_HUD.LoadResources();
    m_PauseScreen.LoadSprites();
    m_Minimap.LoadResources();
    LoadTexts();
    g_ModManager.ReloadMods();
}

void Game::LoadRoomData()
{
    m_RoomConfig.LoadStages(Resolve("stages.xml").c_str());
    m_RoomConfig.LoadCurses(Resolve("curses.xml").c_str(), false);
    g_ModManager.LoadCurses();
    m_RoomConfig.LoadMinibosses(Resolve("minibosses.xml").c_str());
}

void Game::StartDebugRun(int, int, const std::string& roomFile)
{
    if (!roomFile.empty())
        LoadCustomRoomFile(roomFile.c_str());
}

void Game::LoadTexts()
{
    m_Fortunes.Load(Fortunes::Group::Fortunes, Resolve("fortunes.txt").c_str());
    m_Fortunes.Load(Fortunes::Group::Rules, Resolve("rules.txt").c_str());
}

void Game::LoadClickerImage()
{
    // Loaded once for the Game's life: a second Load finds it there.
    if (m_ClickerImage.Get() != nullptr)
        return;
    m_ClickerImage = Manager::LoadImage(kClickerImagePath);
    if (m_ClickerImage.Get() != nullptr)
        m_ClickerImage->SetWrap(kWrapRepeat, kWrapRepeat);
}

void Game::ShowVictoryLapPrompt()
{
    m_YesNoPrompt.Answer = 0;
    m_YesNoPrompt.Selection = 0;
    m_YesNoPrompt.Sprite.Play("Appear", true);
}

void Game::ResetRunState()
{
    m_Run = RunFields();
    m_DailyChallenge.Reset();
    m_ScoreSheet = ScoreSheet();
    m_EncounteredBosses.clear();
}

void Game::Fadein(float speed)
{
    m_Run.FadeinLevel = 1.0f;
    m_FadeSpeed = speed;
    if (Entity_Player* player = GetPlayer(0))
        player->ControlsEnabled = false;
}

void Game::Fadeout(float speed, FadeoutTarget target)
{
    m_FadeSpeed = speed;
    m_Run.FadeTarget = target;
    m_Run.FadeoutLevel += speed;
}

void Game::MakeFriendlySpawnCreep(int32_t type, int32_t& variant, const Entity* spawner) const
{
    if (spawner == nullptr || type != EntEffect || !spawner->HasEntityFlags(EntityFlag::Friendly))
        return;
    if (variant >= kCreepFirst && variant <= kCreepLast)
        variant = kFriendlyCreep[variant - kCreepFirst];
}

Entity* Game::Spawn(int32_t type, int32_t variant, const Vector2& position, const Vector2& velocity,
                    Entity* spawner, int32_t subtype, uint32_t seed)
{
    LuaCallbacks::PreEntitySpawn(type, variant, subtype, position, velocity, spawner, seed);
    MakeFriendlySpawnCreep(type, variant, spawner);
    Room* room = GetRoom();
    if (room == nullptr)
        return nullptr;
    Entity* entity = m_EntityFactory->Create(type);
    if (entity == nullptr)
        return nullptr;

    const uint32_t start = ZIRK::Platform::GetMilliseconds();
    entity->Init(type, variant, subtype, seed);
    entity->Position = position;
    entity->Velocity = velocity;
    if (spawner != nullptr)
    {
        entity->SpawnerType = spawner->Type;
        entity->SpawnerVariant = spawner->Variant;
    }
    entity->Index = room->TakeEntityIndex();
    if (!room->GetEntities()->Add(entity))
    {
        // The room cannot hold it: the slot goes back to its pool unused.
        entity->Remove();
        return nullptr;
    }
    if (spawner != nullptr && spawner->IsActiveEnemy(true) && spawner->HasEntityFlags(EntityFlag::Friendly))
        entity->AddCharmed(-1);
    s_spawnMilliseconds += ZIRK::Platform::GetMilliseconds() - start;
    return entity;
}

Entity_NPC* Game::SpawnEntityDesc(const EntityDesc& desc, const Vector2& position, Entity* spawner)
{
    Entity* entity = Spawn(desc.Type, desc.Variant, position, Vector2(), spawner, desc.SubType, Random());
    auto* npc = dynamic_cast<Entity_NPC*>(entity);
    if (npc == nullptr)
        return nullptr;
    npc->HitPoints = desc.HitPoints;
    npc->MaxHitPoints = desc.MaxHitPoints;
    npc->Morph(desc.Type, desc.Variant, desc.SubType, desc.ChampionColor);
    return npc;
}

void Game::LogSpawnTime() const
{
    Log(LOG_INFO, "Total entity spawn time: %u ms\n", s_spawnMilliseconds);
}

void Game::Update()
{
    ++m_Run.RunTime;
    ++m_Run.FrameCount;
    if (Room* room = GetRoom())
        room->Update();
}

Entity_Player* Game::GetPlayer(uint32_t index) const
{
    const int32_t count = m_PlayerManager.GetNumPlayers();
    if (count == 0)
    {
        Log(LOG_ASSERT, "Player Manager must always have at least one player\n");
        return nullptr;
    }
    return m_PlayerManager.GetPlayerAt(index < static_cast<uint32_t>(count) ? static_cast<int32_t>(index) : 0);
}

void Game::SpawnText(const Vector2&, const ColorMod&, const char*, ...)
{
}

void Game::Darken(float darkness, int32_t frames)
{
    m_Run.TargetDarkness = darkness;
    m_Run.DarknessCountdown = frames;
}

void Game::AddPixelation(int32_t frames)
{
    const int32_t longest = std::max(m_Run.PixelationCountdown, frames);
    m_Run.PixelationCountdown = longest;
    m_Run.PixelationStart = longest;
}

bool Game::HasDebugFlag(int32_t n) const
{
    return n >= 1 && n <= kDebugFlagCount && m_DebugFlags.test(static_cast<size_t>(n - 1));
}

void Game::SetDebugFlag(int32_t n, bool on)
{
    if (n >= 1 && n <= kDebugFlagCount)
        m_DebugFlags.set(static_cast<size_t>(n - 1), on);
}

bool Game::GetStateFlag(int32_t index) const
{
    return index >= 0 && index < kStateFlagCount && m_StateFlags.test(static_cast<size_t>(index));
}

void Game::SetStateFlag(int32_t index, bool on)
{
    if (index >= 0 && index < kStateFlagCount)
        m_StateFlags.set(static_cast<size_t>(index), on);
}

void Game::AddEncounteredBoss(int32_t type, int32_t variant)
{
    m_EncounteredBosses.push_back(EncounteredBoss{type, variant});
}

bool Game::HasEncounteredBoss(int32_t type, int32_t variant) const
{
    return std::any_of(m_EncounteredBosses.begin(), m_EncounteredBosses.end(),
                       [&](const EncounteredBoss& boss) { return boss.Type == type && boss.Variant == variant; });
}
