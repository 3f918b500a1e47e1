/*
 * Holds the state of one run and answers the questions its room and entities ask through service
 * interfaces. Each interface has a small nested class that keeps a reference to the run and passes
 * a call on to the level, the item pool, the ambush or a plain field here. The constructor loads
 * the content and puts these classes in place; the destructor takes the global pointers back. A
 * test changes the run through setters and public fields, calls Update once for each frame, and
 * reads back what was noted.
 */
#pragma once

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "BuildDir.h"
#include "Filesys/FileManager.h"
#include "HeldRunningGame.h"
#include "HeldWorldRoom.h"
#include "InstalledServices.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "PlayedSound.h"
#include "animation/AnmCache.h"
#include "audio/SFXManager.h"
#include "core/ResourcePaths.h"
#include "core/Run.h"
#include "core/ids/EventCounterIds.h"
#include "core/ids/RoomIds.h"
#include "entity/EntityConfig.h"
#include "entity/FeedbackServices.h"
#include "entity/FloorActionServices.h"
#include "entity/FloorChangeServices.h"
#include "entity/FloorServices.h"
#include "entity/NpcTraits.h"
#include "entity/RunRecordServices.h"
#include "entity/RunStateServices.h"
#include "items/ItemConfig.h"
#include "items/ItemHistory.h"
#include "items/ItemPool.h"
#include "items/PoolServices.h"
#include "kinds/EntityFactory.h"
#include "level/FloorGenerationInputs.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "room/Ambush.h"
#include "room/Camera.h"
#include "room/GameEffectMath.h"
#include "room/Room.h"
#include "room/RoomConfig.h"
#include "room/RoomHost.h"
#include "room/RoomTransition.h"
#include "room/RoomsXmlReader.h"

// What stands behind the floor world (FloorRun.h): the content, the floor and its room, the
// player manager, and hosts of its own for everything the room and its entities ask of the run.
// The hosts answer as the program answers a fresh run that no menu or save has touched; what a
// test can see them do (sounds asked for, the room transition, the hallucination, the darkness,
// the screen's shake, the giant book page, the bosses met, the events counted, the run's flags)
// they keep here. Update steps the room as the running game steps it each frame. Only
// FloorWorld.cpp includes it, so the test files do not parse it.
class FloorRun
{
public:
    // With playerInRoom its player stands in a described room of 15 by 9 cells; without, it holds
    // only the content (the bosses' colours too) and an empty room, as a bare game does.
    explicit FloorRun(bool playerInRoom)
        : m_factory(std::make_unique<EntityFactory>()), m_level(std::make_unique<Level>()),
          m_transition(std::make_unique<RoomTransition>()), m_runHost(*this), m_program(*this),
          m_floor(*this), m_floorChanges(*this), m_floorActions(*this), m_pools(*this), m_feedback(*this), m_records(*this),
          m_runState(*this), m_installedWorld([this]() -> RoomServices* { return &GetRoom(); }), m_installedProgram(m_program, Program()),
          m_heldGame([this] { return RunningGame::Parts{m_level.get(), m_level->GetCurrentRoom(), &m_rooms, &m_ambush}; }),
          m_installedFloor(m_floor, Floor()), m_installedFloorChanges(m_floorChanges, FloorChanges()),
          m_installedFloorActions(m_floorActions, FloorActions()),
          m_installedPools(m_pools, Pools()), m_installedFeedback(m_feedback, Feedback()),
          m_installedRecords(m_records, Records()), m_installedRunState(m_runState, RunState())
    {
        // The file manager is global and may still hold another root, so it is emptied and pointed
        // at the build's resources before the first file below is read.
        ZIRK::Filesys::g_FileManager.Clear();
        ZIRK::Filesys::g_FileManager.SetResourceRoot((BuildDir() + "/resources/").c_str());
        m_config.Load("entities2.xml", false);
        // This pointer and the sound effects one below are global and lead into this object. The
        // destructor sets both to null, or they would dangle once the run is gone.
        SetEntityConfig(&m_config);
        SetSoundEffects(&m_sounds);
        m_rooms.LoadStages(ResourcePaths::Resolve("stages.xml").c_str());
        m_rooms.LoadCurses(ResourcePaths::Resolve("curses.xml").c_str(), false);
        m_rooms.LoadMinibosses(ResourcePaths::Resolve("minibosses.xml").c_str());
        m_ambush.Load(ResourcePaths::Resolve("ambush.xml").c_str());
        // Installed before the room is made, so anything the room asks of the run while it is set
        // up is answered from here.
        m_previousRunHost = Run::Install(&m_runHost);
        // No delete matches this new: the level takes the room over, and the destructor drops it
        // by setting the current room to null. The factory is handed over first, so it is there
        // before the first spawn.
        auto* room = new Room();
        room->SetEntityFactory(m_factory.get());
        m_level->SetCurrentRoom(room);
        if (!playerInRoom)
        {
            m_config.LoadBossColors("bosscolors.xml");
            // Without a player the manager stays empty, the public Descriptor is not attached and
            // the room keeps its initial grid.
            return;
        }
        room->SetGridSize(15, 9);
        room->SetDescriptor(&Descriptor);
        Player.Init(1, 0, 0, 1);
        Player.Position = ZIRK::Math::Vector2(320.0f, 280.0f);
        // The manager is given the address of the Player member. From here the run reports one
        // player instead of none.
        m_players.AddPlayer(&Player);
    }
    // The room goes before the factory its entities came from.
    ~FloorRun()
    {
        // The player is a member of this object, so the manager lets go of it before the members
        // are destroyed.
        m_players.RemoveAllPlayers();
        // Dropped while the run host, the sounds and the services are still in place, so an entity
        // that asks for one of them on its way out still gets an answer.
        m_level->SetCurrentRoom(nullptr);
        Run::Install(m_previousRunHost);
        SetSoundEffects(nullptr);
        // The cache is shared by the whole process; emptying it keeps this run's animations out of
        // the next test.
        g_AnmCache.Shutdown();
        SetEntityConfig(nullptr);
        ZIRK::Filesys::g_FileManager.Clear();
    }
    // A copy would hold nested hosts of its own, while the installed services and global pointers
    // still led to the first object.
    FloorRun(const FloorRun&) = delete;
    FloorRun& operator=(const FloorRun&) = delete;

    // Looks the room up at each call, so it follows a change of the current room. The level must
    // have one, which holds from the constructor's SetCurrentRoom until the destructor sets it to
    // null.
    Room& GetRoom() { return *m_level->GetCurrentRoom(); }
    EntityConfig& Config() { return m_config; }
    Level& GetLevel() { return *m_level; }
    PlayerManager& GetPlayerManager() { return m_players; }
    RoomTransition& GetRoomTransition() { return *m_transition; }
    int32_t GetFrameCount() const { return m_frameCount; }
    // Moves only the clock; the room is not stepped. Update counts on from the new value, so after
    // setting 20 the next frame runs as 21.
    void SetFrameCount(int32_t frames) { m_frameCount = frames; }
    // The sound effects the room's entities ask after; empty until a test loads some.
    SFXManager& GetSounds() { return m_sounds; }
    void SetDebugFlag(int32_t flag, bool on)
    {
        // Debug flags count from 1, so flag 11 is bit 10. Anything outside 1 to 11 is ignored,
        // because set throws on a bit the set does not have.
        if (flag >= 1 && flag <= kDebugFlagCount)
            m_debugFlags.set(static_cast<size_t>(flag - 1), on);
    }
    int32_t GetHallucinationCountdown() const { return m_hallucinationCountdown; }
    int32_t GetHallucinationDuration() const { return m_hallucinationDuration; }
    int32_t GetScreenShakeCountdown() const { return m_screenShakeCountdown; }
    int32_t GetPixelationCountdown() const { return m_pixelationCountdown; }
    void AddSeedEffect(int32_t id) { m_seedEffects.insert(id); }
    void ClearSeedEffects() { m_seedEffects.clear(); }
    ItemPool& GetItemPool() { return m_pool; }
    ItemHistory& GetItemHistory() { return m_history; }
    Ambush& GetAmbush() { return m_ambush; }
    int32_t GetEventCounter(int32_t counter) const
    {
        // Uses find, so asking for a counter that was never raised gives 0 and adds no entry.
        const auto found = m_eventCounters.find(counter);
        return found != m_eventCounters.end() ? found->second : 0;
    }
    bool GetStateFlag(int32_t flag) const { return StateFlag(flag); }
    void SetStateFlag(int32_t flag, bool on)
    {
        // State flags count from 0, unlike the debug flags: 0 to 43 are kept and others are
        // dropped without a word.
        if (flag >= 0 && flag < kStateFlagCount)
            m_stateFlags.set(static_cast<size_t>(flag), on);
    }
    void UnlockAchievement(int32_t id) { m_unlocked.insert(id); }
    bool IsAchievementUnlocked(int32_t id) const { return m_unlocked.count(id) != 0; }
    void ClearAchievements() { m_unlocked.clear(); }

    Entity* Spawn(int32_t type, int32_t variant, const ZIRK::Math::Vector2& position,
                  const ZIRK::Math::Vector2& velocity, Entity* spawner, int32_t subtype, uint32_t seed)
    {
        return GetRoom().Spawn(type, variant, position, velocity, spawner, subtype, seed);
    }
    // The room laid out from a room file, as the debug start enters one; a file that cannot be
    // read gives a blank one-cell layout.
    void EnterDebugRoom(const std::string& roomFile)
    {
        const RoomLayout& layout = LoadCustomRoomFile(roomFile.c_str());
        RoomDescriptor& descriptor = m_level->GetCurrentRoomDesc();
        // This is the level's own descriptor, not the public Descriptor. Starting from a default
        // one keeps the visits, flags and seeds of the room entered before out of the new room.
        descriptor = RoomDescriptor();
        descriptor.Data = &layout;
        // Keeps the lowest eight bits of the door mask, so 0x1FF would become 0xFF.
        descriptor.AllowedDoors = static_cast<uint8_t>(layout.Doors);
        // The three seeds are drawn in turn from the shared Random. A test that seeds it first
        // gets the same three each time; swapping the lines would change which seed gets which
        // number.
        descriptor.SpawnSeed = Random();
        descriptor.DecorationSeed = Random();
        descriptor.AwardSeed = Random();
        GetRoom().Init(&layout, &descriptor);
    }
    // The game keeps each boss once, and never those no one may imitate.
    void AddEncounteredBoss(int32_t type, int32_t variant)
    {
        if (NpcTraits::Has(type, variant, NpcTrait::NeverImitated))
            return;
        // Type and variant both have to match, so another variant of a known type is a new entry.
        // RandomEncounteredBoss picks by index, and a boss listed twice would come up twice as
        // often.
        for (const MetBoss& boss : m_metBosses)
        {
            if (boss.Type == type && boss.Variant == variant)
                return;
        }
        m_metBosses.push_back({type, variant});
    }

    // One frame of a running room: the countdowns, then the room unless a room transition holds
    // the run, which then runs instead.
    void Update()
    {
        // The hallucination and the shake run down before the transition is looked at, so they go
        // on during one. The frame count, the darkness and the pixelation stand still until it is
        // over.
        if (m_hallucinationCountdown > 0)
            --m_hallucinationCountdown;
        // The offset is cleared on the one frame where the countdown goes from 1 to 0. With no
        // shake running, an offset set by a test is left alone.
        if (m_screenShakeCountdown > 0 && --m_screenShakeCountdown <= 0)
            ScreenShakeOffset = ZIRK::Math::Vector2();
        // RunAnswers::IsPaused uses the same condition, so the run calls itself paused in exactly
        // the frames where the room is not stepped.
        if (m_transition->State != RoomTransition::STATE_IDLE)
        {
            m_transition->Update();
            return;
        }
        // Counted before the room is stepped, so the first update of a fresh run is seen as frame
        // 1, not 0.
        ++m_frameCount;
        GetRoom().Update();
        UpdateDarkness();
        // Lowered after the room, so a request for 5 frames made during the room's update already
        // reads 4 when Update returns. A shake asked for there keeps its full count until the next
        // frame.
        if (m_pixelationCountdown > 0)
            --m_pixelationCountdown;
    }

    // Declared ahead of the private members, the descriptor and the player are destroyed after
    // them, so they outlive the manager and the level that were given their addresses.
    RoomDescriptor Descriptor;
    Entity_Player Player;
    int32_t Difficulty = 0;
    int32_t Challenge = 0;
    // Where the sounds the run is asked to play are written down; null keeps none.
    std::vector<PlayedSound>* Played = nullptr;
    // Written through SetScreenShakeOffset and put back to zero by Update when the shake ends.
    ZIRK::Math::Vector2 ScreenShakeOffset;
    // The giant book page the run was last asked to show; -1 while none was.
    int32_t GiantBookPage = -1;
    // The frames the last page waits before it shows.
    int32_t GiantBookDelay = 0;
    // How often a page shown before was asked to play again.
    int32_t GiantBookReplays = 0;
    // The title of the item text the run was last asked to show.
    std::string ItemTextTitle;
    // This flag and the next are only ever raised here. A test that waits for a second request has
    // to lower them itself.
    bool PauseScreenOpened = false;
    bool StageTransitionStarted = false;
    // The last floor a player left with more than half a heart, as the run notes it.
    int32_t LastStageWithHealth = 0;
    // The option that lets a hit rumble its player's controller.
    bool ControllersRumble = false;
    // Whether the players' tear pictures were last asked to stay loaded.
    bool PlayerTearsPreloaded = false;
    // The seed of the floor the run is on; 0 until a test gives one.
    uint32_t StageSeed = 0;
    // How the run was last asked to end; 0 while it goes on.
    int32_t RunEnding = 0;

private:
    struct MetBoss
    {
        int32_t Type = 0;
        int32_t Variant = 0;
    };

    // Reads the run's fields at the moment of each question, so a test can change Challenge or
    // Difficulty at any time and the next answer follows.
    class RunAnswers final : public RunHost
    {
    public:
        explicit RunAnswers(FloorRun& world) : m_world(world) {}

        bool HasGame() const override { return true; }
        int32_t FrameCount() const override { return m_world.m_frameCount; }
        int32_t Stage() const override { return m_world.m_level->GetStage(); }
        int32_t StageType() const override { return m_world.m_level->GetStageType(); }
        bool IsPaused() const override { return m_world.m_transition->State != RoomTransition::STATE_IDLE; }
        int32_t Challenge() const override { return m_world.Challenge; }
        int32_t Difficulty() const override { return m_world.Difficulty; }
        bool HasDebugFlag(int32_t flag) const override
        {
            // The range is checked before the bit, as test throws on a position outside the set.
            // An unknown flag is simply off.
            return flag >= 1 && flag <= kDebugFlagCount && m_world.m_debugFlags.test(static_cast<size_t>(flag - 1));
        }
        bool HasHallucination() const override { return m_world.m_hallucinationCountdown > 0; }
        bool HasSeedEffect(int32_t id) const override { return m_world.m_seedEffects.count(id) != 0; }
        bool HasAnySeedEffect() const override { return !m_world.m_seedEffects.empty(); }
        // The new length replaces what is left, even when it is shorter: with 20 frames to go, a
        // request for 5 leaves 5. Pixelation keeps the longer one instead.
        void ShakeScreen(int32_t frames) override { m_world.m_screenShakeCountdown = frames; }
        ZIRK::Math::Vector2 ScreenShakeOffset() const override { return m_world.ScreenShakeOffset; }
        int32_t NumPlayers() const override { return m_world.m_players.GetNumPlayers(); }
        Entity* Player(int32_t index) const override { return m_world.m_players.GetPlayer(index); }
        PlayerManager* Players() const override { return &m_world.m_players; }
        const ItemConfig* ItemConfiguration() const override { return &m_world.m_items; }
        bool IsAchievementUnlocked(int32_t id) const override { return m_world.m_unlocked.count(id) != 0; }
        // Asks only whether the achievement is still missing, so it turns false as soon as
        // UnlockAchievement has stored the id.
        bool CanUnlockAchievement(int32_t id) const override { return m_world.m_unlocked.count(id) == 0; }
        void UnlockAchievement(int32_t id) override { m_world.m_unlocked.insert(id); }
        void PlaySound(int id, float volume, int delay, bool loop, float pitch) override
        {
            // Written down before the sound is passed on, so a test sees the request even when no
            // sounds are loaded. The loop setting is not part of the record.
            if (m_world.Played != nullptr)
                m_world.Played->push_back({id, volume, delay, pitch});
            m_world.m_sounds.Play(id, volume, delay, loop, pitch);
        }
        void StopSound(int id) override { m_world.m_sounds.Stop(id); }

    private:
        FloorRun& m_world;
    };

    // Carries the run's state to the floor and back. Filling copies many values, but storing takes
    // back the state flags alone; other changes made to the inputs do not reach the run.
    class ProgramAnswers final : public RoomHost
    {
    public:
        explicit ProgramAnswers(FloorRun& world) : m_world(world) {}
        bool FillFloorInputs(FloorGenerationInputs& inputs) override
        {
            m_world.FillFloorInputs(inputs);
            return true;
        }
        void StoreFloorInputs(const FloorGenerationInputs& inputs) override
        {
            // Copies cleared flags as well as set ones, so a flag the floor has lowered is lowered
            // in the run too.
            for (int32_t flag = 0; flag < kStateFlagCount; ++flag)
                m_world.SetStateFlag(flag, inputs.GetStateFlag(flag));
        }

    private:
        FloorRun& m_world;
    };

    // Mostly hands each call straight to the level, so what a room changes here can be read from
    // GetLevel afterwards. The ambush and the stage seed come from the run itself.
    class FloorAnswers final : public FloorServices
    {
    public:
        explicit FloorAnswers(FloorRun& world) : m_world(world) {}
        uint32_t Curses() const override { return m_world.m_level->GetCurses(); }
        int32_t CurrentRoomIndex() const override { return m_world.m_level->GetCurrentRoomIndex(); }
        int32_t PreviousRoomIndex() const override { return m_world.m_level->GetPreviousRoomIndex(); }
        int32_t RoomVisitedCount(int32_t index) const override
        {
            return m_world.m_level->GetRoomByIdx(index).VisitedCount;
        }
        bool IsRoomIndexClear(int32_t index) const override { return m_world.m_level->GetRoomByIdx(index).IsClear(); }
        bool IsRoomIndexChallengeDone(int32_t index) const override
        {
            return m_world.m_level->GetRoomByIdx(index).GetChallengeDone();
        }
        int32_t WaveTreasureRoomIndex() const override { return m_world.m_level->GetSpecialTreasureRoomIndex(); }
        int32_t WaveModeWave() const override { return m_world.m_level->GetWaveModeWave(); }
        bool LevelHasBossChallenge() const override { return m_world.m_level->HasBossChallenge(); }
        int32_t DungeonReturnRoomIndex() const override { return m_world.m_level->GetDungeonReturnRoomIndex(); }
        void SetDungeonReturn(const ZIRK::Math::Vector2& position, int32_t index) override
        {
            m_world.m_level->SetDungeonReturn(position, index);
        }
        bool IsAmbushActive() const override { return m_world.m_ambush.IsActive(); }
        bool LevelStateFlag(int32_t flag) const override { return m_world.m_level->GetStateFlag(flag); }
        void SetLevelStateFlag(int32_t flag, bool on) override { m_world.m_level->SetStateFlag(flag, on); }
        ZIRK::Math::Vector2 EnterPosition() const override { return m_world.m_level->GetEnterPosition(); }
        int32_t EnterDoor() const override { return m_world.m_level->GetEnterDoor(); }
        // Comes from the field a test sets, not from the level, so seeding the level's floor does
        // not change this answer.
        uint32_t CurrentStageSeed() const override { return m_world.StageSeed; }
        uint32_t FloorDungeonPlacementSeed() const override { return m_world.m_level->GetDungeonPlacementSeed(); }
        int32_t QueryRoomTypeIndex(int32_t type, RNG& rng) override
        {
            // The short form fixes the visited argument to false; QueryRoomTypeIndexOf lets the
            // caller choose. Both pass the caller's own generator on by reference.
            return m_world.m_level->QueryRoomTypeIndex(type, false, rng);
        }
        int32_t QueryRoomTypeIndexOf(int32_t type, bool visited, RNG& rng) override
        {
            return m_world.m_level->QueryRoomTypeIndex(type, visited, rng);
        }
        int32_t StartingRoomIndex() const override { return m_world.m_level->GetStartingRoomIndex(); }
        bool IsNextStageAvailable() const override { return m_world.m_level->IsNextStageAvailable(); }
        int32_t NonCompleteRoomIndex() override { return m_world.m_level->GetNonCompleteRoomIndex(); }
        // Clears the given bits and keeps the rest: flags 0x7 with bits 0x6 leave 0x1.
        void ClearRoomFlags(int32_t index, uint32_t bits) override { m_world.m_level->GetRoomByIdx(index).Flags &= ~bits; }
        int32_t PortalRoomIndex(int32_t slot) const override { return m_world.m_level->GetPortalRoomIndex(slot); }
        void SetHeartPicked() override { m_world.m_level->SetHeartPicked(); }
        void RecordRedHeartDamage() override
        {
            // The level and the room each keep a mark of their own, so both have to be told.
            m_world.m_level->SetRedHeartDamage();
            m_world.GetRoom().SetRedHeartDamage();
        }
        void UncoverHiddenDoor(int32_t index, int32_t slot) override { m_world.m_level->UncoverHiddenDoor(index, slot); }
        void UpdateLevelVisibility() override { m_world.m_level->UpdateVisibility(); }
        void SetLeaveDoor(int32_t slot) override { m_world.m_level->SetLeaveDoor(slot); }
        void SetPortal(int32_t slot, int32_t index) override { m_world.m_level->SetPortal(slot, index); }

    private:
        FloorRun& m_world;
    };

    class FloorChangeAnswers final : public FloorChangeServices
    {
    public:
        explicit FloorChangeAnswers(FloorRun& world) : m_world(world) {}
        void ShowLevelMap() override { m_world.m_level->ShowMap(); }
        void ApplyBlueMapEffect() override { m_world.m_level->ApplyBlueMapEffect(); }
        void ApplyMapEffect() override { m_world.m_level->ApplyMapEffect(); }
        void ApplyCompassEffect(bool permanent) override { m_world.m_level->ApplyCompassEffect(permanent); }
        void RemoveCompassEffect() override { m_world.m_level->RemoveCompassEffect(); }
        void RevealFloor() override
        {
            // The setting comes first so that the visibility update after it works with the new
            // value.
            m_world.m_level->SetCanSeeEverything(true);
            m_world.m_level->UpdateVisibility();
        }
        // The plain form forces neither kind of room; the method below passes the caller's two
        // choices on.
        void PrepareDevilAngelRoom() override { m_world.m_level->InitializeDevilAngelRoom(false, false); }
        void InitializeDevilAngelRoom(bool forceAngel, bool forceDevil) override
        {
            m_world.m_level->InitializeDevilAngelRoom(forceAngel, forceDevil);
        }
        void AddAngelRoomChance(float chance) override { m_world.m_level->AddAngelRoomChance(chance); }
        void TurnRoomGold() override { m_world.GetRoom().TurnGold(); }

    private:
        FloorRun& m_world;
    };

    class FloorActionAnswers final : public FloorActionServices
    {
    public:
        explicit FloorActionAnswers(FloorRun& world) : m_world(world) {}
        void StartRoomTransition(int32_t index, int32_t direction, int32_t type) override
        {
            // While the transition's state is not idle, Update steps it in place of the room.
            m_world.m_transition->Start(index, direction, type);
        }
        void StartRoomAmbush() override { m_world.m_ambush.Start(); }
        // Only notes that the change was asked for. Both arguments are dropped and the run stays
        // on its floor.
        void StartStageTransition(bool, int32_t) override { m_world.StageTransitionStarted = true; }

    private:
        FloorRun& m_world;
    };

    // The run's pools as a fresh run holds them before its pools are read.
    class PoolAnswers final : public PoolServices
    {
    public:
        explicit PoolAnswers(FloorRun& world) : m_world(world) {}
        int32_t TakeCollectibleFromPool(int32_t pool, uint32_t seed) override
        {
            // Taking passes true where DrawCollectibleFromPool passes false; the two calls are
            // otherwise the same.
            return m_world.m_pool.GetCollectible(pool, true, seed);
        }
        bool RemoveTrinketFromPool(int32_t id) override { return m_world.m_pool.RemoveTrinket(id); }
        bool RemoveCollectibleFromPool(int32_t id) override { return m_world.m_pool.RemoveCollectible(id); }
        int32_t LastItemPoolType() const override { return m_world.m_pool.GetLastPool(); }
        int32_t DrawCard(uint32_t seed, bool playing, bool runes, bool onlyRunes) const override
        {
            return m_world.m_pool.GetCard(seed, playing, runes, onlyRunes);
        }
        int32_t DrawTrinket() override { return m_world.m_pool.GetTrinket(); }
        int32_t DrawCollectibleFromPool(int32_t pool, uint32_t seed) override
        {
            return m_world.m_pool.GetCollectible(pool, false, seed);
        }
        int32_t PillEffectOfColour(int32_t colour) const override { return m_world.m_pool.GetPillEffect(colour); }
        void IdentifyPill(int32_t colour) override { m_world.m_pool.IdentifyPill(colour); }
        void AddPoolUpgrade(int32_t amount, int32_t poolType) override
        {
            m_world.m_pool.AddBibleUpgrade(amount, poolType);
        }
        // A draw from a list leaves the drawn item out of the room's later draws.
        int32_t TakeCollectibleFromList(const int32_t* ids, int32_t count, uint32_t seed, int32_t fallback) override
        {
            const int32_t id = DrawCollectibleFromList(ids, count, seed, fallback);
            // The same check as in DrawCollectibleFromList, which has returned 0 for a missing or
            // empty list. That 0 must not go on the blacklist. An id that came from the fallback
            // does go on it.
            if (ids != nullptr && count > 0)
                m_world.m_pool.AddRoomBlacklist(id);
            return id;
        }
        int32_t DrawCollectibleFromList(const int32_t* ids, int32_t count, uint32_t seed, int32_t fallback) override
        {
            // A missing or empty list gives 0, not the fallback. The check also has to come before
            // the cast below, where a negative count would turn into a huge length.
            if (ids == nullptr || count <= 0)
                return 0;
            const std::span<const int32_t> list(ids, static_cast<size_t>(count));
            return m_world.m_pool.GetCollectibleFromList(list, seed, fallback);
        }
        void ResetRoomBlacklist() override { m_world.m_pool.ResetRoomBlacklist(); }
        bool IsCollectibleTaken(int32_t id) override { return m_world.m_pool.IsCollectibleRemoved(id); }
        ItemHistory* RunItemHistory() override { return &m_world.m_history; }
        bool IsInItemHistory(int32_t id) override { return m_world.m_history.Contains(id); }
        int32_t PoolForRoom(int32_t roomType, uint32_t seed) override
        {
            return m_world.m_pool.GetPoolForRoom(roomType, seed);
        }

    private:
        FloorRun& m_world;
    };

    // The options' own defaults: no charge bars, no rumble unless the test turns it on, the
    // announcer on a coin toss.
    class FeedbackAnswers final : public FeedbackServices
    {
    public:
        explicit FeedbackAnswers(FloorRun& world) : m_world(world) {}
        int32_t AnnouncerVoiceMode() const override { return 0; }
        bool ControllersRumble() const override { return m_world.ControllersRumble; }
        void ShowHallucination(int32_t frames, int32_t backdrop) override
        {
            // Both start at the same number. The countdown falls each frame while the duration
            // stays, so the two together tell how far the hallucination has come.
            m_world.m_hallucinationCountdown = frames;
            m_world.m_hallucinationDuration = frames;
            Room& room = m_world.GetRoom();
            // The countdown is already running at this point: in a moss room the hallucination
            // still lasts its time, but the backdrop stays as it is.
            if (room.GetBackdropType() == BackdropMoss)
                return;
            // Only the random choice draws from the shared Random. A fixed backdrop leaves the
            // sequence of later draws unchanged.
            const int32_t type = backdrop == BackdropRandom ? GameEffectMath::HallucinationBackdrop(Random()) : backdrop;
            room.View().SetBackdropType(type, *m_world.m_level);
        }
        // The strength is ignored; only the length counts. Starting from light, 7 frames bring the
        // darkness to 7/21, a third, which then takes about 10 frames to lift.
        void Darken(float, int32_t frames) override { m_world.m_darknessCountdown = frames; }
        float DarknessModifier() const override { return m_world.m_darkness; }
        void LiftCurseDarkness() override
        {
            // Jumps to full darkness and holds it for 4 frames, since the step up is capped at 1.
            // It then fades over about 30 more, so the light is back after some 34 frames.
            m_world.m_darkness = 1.0f;
            m_world.m_darknessCountdown = 4;
        }
        void PlayGiantBook(int32_t page, int32_t delay) override
        {
            // Keeps the last request only; a second page overwrites the first, and the count of
            // replays is not reset.
            m_world.GiantBookPage = page;
            m_world.GiantBookDelay = delay;
        }
        void ShowItemText(const std::string& title, const std::string&) override { m_world.ItemTextTitle = title; }
        // Logged as the program logs it, where a test reads which streak was shown.
        void ShowStreakText(const std::string& key) override { Log(LOG_INFO, "HUD streak: %s\n", key.c_str()); }
        void OpenPauseScreen() override { m_world.PauseScreenOpened = true; }
        // Only a page shown before plays again.
        void ReplayItemOverlay() override
        {
            if (m_world.GiantBookPage >= 0)
                ++m_world.GiantBookReplays;
        }
        void SetPlayerTearsPreloaded(bool loaded) override { m_world.PlayerTearsPreloaded = loaded; }
        // A second request runs for the longer of the two.
        void AddPixelation(int32_t frames) override
        {
            m_world.m_pixelationCountdown = std::max(m_world.m_pixelationCountdown, frames);
        }
        int32_t CameraStyle() override { return 0; }
        int32_t ScreenShakeCountdown() override { return m_world.m_screenShakeCountdown; }
        void SetScreenShakeOffset(const ZIRK::Math::Vector2& offset) override { m_world.ScreenShakeOffset = offset; }
        bool IsOnCameraScreen(const ZIRK::Math::Vector2& position) override
        {
            const Camera* camera = m_world.GetRoom().View().GetCamera();
            // A view without a camera counts every position as on the screen.
            return camera == nullptr || camera->IsOnScreen(position);
        }
        // Sets the same countdown as RunAnswers::ShakeScreen, so it does not matter which of the
        // two an entity calls, and the later call wins.
        void ShakeScreen(int32_t frames) override { m_world.m_screenShakeCountdown = frames; }

    private:
        FloorRun& m_world;
    };

    class RecordAnswers final : public RunRecordServices
    {
    public:
        explicit RecordAnswers(FloorRun& world) : m_world(world) {}
        void IncreaseEventCounter(int32_t counter, int32_t amount) override
        {
            // A counter not seen before starts at 0 here, so a first increase by 2 gives 2.
            m_world.m_eventCounters[counter] += amount;
        }
        int32_t EventCounter(int32_t counter) const override { return m_world.GetEventCounter(counter); }
        void AddEncounteredBoss(int32_t type, int32_t variant) override { m_world.AddEncounteredBoss(type, variant); }
        void RandomEncounteredBoss(int32_t& type, int32_t& variant) override
        {
            // Both results are zeroed first, so a caller gets 0 and 0 when no boss has been met
            // and not its own old values. The early return also keeps the remainder below from
            // dividing by zero.
            type = 0;
            variant = 0;
            if (m_world.m_metBosses.empty())
                return;
            // With three bosses met, a draw of 7 picks index 1. A number is drawn only when there
            // is something to pick.
            const MetBoss& boss = m_world.m_metBosses[Random() % static_cast<uint32_t>(m_world.m_metBosses.size())];
            type = boss.Type;
            variant = boss.Variant;
        }
        void TellPlayersOfEnemyDeath(const Entity& npc) override
        {
            // In a room without a player the loop does nothing, so an enemy can die there without
            // anyone to tell.
            for (int32_t i = 0; i < m_world.m_players.GetNumPlayers(); ++i)
                m_world.m_players.GetPlayerAt(i)->TriggerEnemyDeath(npc);
        }

    private:
        FloorRun& m_world;
    };

    // The game's flags and the run's flags are one set here: a flag raised through
    // SetGameStateFlag is also seen by RunStateFlag. Only SetRunStateFlag can lower one.
    class RunStateAnswers final : public RunStateServices
    {
    public:
        explicit RunStateAnswers(FloorRun& world) : m_world(world) {}
        bool GameStateFlag(int32_t flag) const override { return m_world.StateFlag(flag); }
        void SetGameStateFlag(int32_t flag) override { m_world.SetStateFlag(flag, true); }
        bool RunStateFlag(int32_t flag) override { return m_world.StateFlag(flag); }
        void SetRunStateFlag(int32_t flag, bool on) override { m_world.SetStateFlag(flag, on); }
        // Only notes the ending; nothing stops, and Update goes on stepping the room.
        void EndRun(int32_t ending) override { m_world.RunEnding = ending; }
        int32_t LastStageWithHealth() const override { return m_world.LastStageWithHealth; }
        void SetLastStageWithHealth(int32_t stage) override { m_world.LastStageWithHealth = stage; }

    private:
        FloorRun& m_world;
    };

    static constexpr int32_t kStateFlagCount = 44;
    static constexpr int32_t kDebugFlagCount = 11;
    // The darkness comes in over 21 frames and lifts over 30.
    static constexpr float kDarkenStep = 1.0f / 21.0f;
    static constexpr float kLightenStep = 1.0f / 30.0f;

    // The range is checked first because test throws on a position past the end. Flags outside 0
    // to 43 read as off.
    bool StateFlag(int32_t flag) const { return flag >= 0 && flag < kStateFlagCount && m_stateFlags.test(flag); }
    // What a fresh run tells the floor: no daily run, start seed, donations or deals, and of a
    // challenge its id alone (the fixture holds no challenge records).
    void FillFloorInputs(FloorGenerationInputs& inputs) const
    {
        inputs.Difficulty = Difficulty;
        inputs.Challenge = Challenge;
        inputs.StartSeedSet = false;
        for (int32_t flag = 0; flag < kStateFlagCount; ++flag)
            inputs.SetStateFlag(flag, StateFlag(flag));
        for (int32_t id : m_unlocked)
        {
            // UnlockAchievement takes any id, but the inputs have a fixed number of places. Ids
            // that do not fit are left out instead of making set throw.
            if (id >= 0 && id < FloorGenerationInputs::kMaxAchievements)
                inputs.Achievements.set(static_cast<size_t>(id));
        }
        // One counted event is enough; further ones do not raise the odds again.
        inputs.CurseOddsRaised = GetEventCounter(EventCursesMoreOften) > 0;
        // Only the first player is described. Without players these fields keep the values the
        // inputs came with.
        if (m_players.GetNumPlayers() > 0)
            FillFirstPlayer(inputs, *m_players.GetPlayerAt(0));
    }
    // Adds to the trinket and collectible lists without emptying them, so it expects fresh inputs;
    // a second call on the same ones would list everything twice.
    static void FillFirstPlayer(FloorGenerationInputs& inputs, const Entity_Player& player)
    {
        for (int32_t trinket : player.Inventory.Trinkets)
        {
            // Slots holding zero or less are skipped, so the list has only real ids and may be
            // shorter than the number of slots.
            if (trinket > 0)
                inputs.Trinkets.push_back(trinket);
        }
        // Starts at 1, and lists an id once however many copies are held: three of one item make
        // one entry.
        for (int32_t id = 1; id < PlayerInventory::kCollectibleCount; ++id)
        {
            if (player.Inventory.CollectibleNum[id] > 0)
                inputs.Collectibles.push_back(id);
        }
        inputs.ActiveItem = player.GetActiveItem(0);
        inputs.PlayerType = player.PlayerType;
        inputs.Keys = player.GetNumKeys();
        inputs.Coins = player.GetNumCoins();
        inputs.RedHearts = player.Health.Hearts;
        inputs.SoulHearts = player.Health.SoulHearts;
        inputs.HeartContainers = player.Health.MaxHearts;
        inputs.BoneHearts = player.Health.BoneHearts;
    }
    void UpdateDarkness()
    {
        // While the countdown runs the darkness only rises or stays at 1; the return keeps the
        // fade below from eating into the same frame. Once the countdown is at 0, each frame takes
        // a thirtieth away until 0 is reached.
        if (m_darknessCountdown > 0)
        {
            m_darkness = std::min(1.0f, m_darkness + kDarkenStep);
            --m_darknessCountdown;
            return;
        }
        m_darkness = std::max(0.0f, m_darkness - kLightenStep);
    }

    EntityConfig m_config;
    ItemConfig m_items;
    SFXManager m_sounds;
    RoomConfig m_rooms;
    Ambush m_ambush;
    ItemPool m_pool;
    ItemHistory m_history;
    PlayerManager m_players;
    // Declared before the level and so destroyed after it: entities a room still holds never
    // outlive the factory that made them.
    std::unique_ptr<EntityFactory> m_factory;
    std::unique_ptr<Level> m_level;
    std::unique_ptr<RoomTransition> m_transition;
    std::vector<MetBoss> m_metBosses;
    std::set<int32_t> m_unlocked;
    std::set<int32_t> m_seedEffects;
    std::map<int32_t, int32_t> m_eventCounters;
    std::bitset<kStateFlagCount> m_stateFlags;
    std::bitset<kDebugFlagCount> m_debugFlags;
    int32_t m_frameCount = 0;
    int32_t m_hallucinationCountdown = 0;
    int32_t m_hallucinationDuration = 0;
    int32_t m_screenShakeCountdown = 0;
    int32_t m_pixelationCountdown = 0;
    int32_t m_darknessCountdown = 0;
    float m_darkness = 0.0f;
    // The nested hosts take a reference to the run while it is still being built. That works
    // because they only store it and read nothing until they are asked.
    RunAnswers m_runHost;
    // What the process ran on before this run: put back at its end, for the tests after it.
    RunHost* m_previousRunHost = nullptr;
    ProgramAnswers m_program;
    FloorAnswers m_floor;
    FloorChangeAnswers m_floorChanges;
    FloorActionAnswers m_floorActions;
    PoolAnswers m_pools;
    FeedbackAnswers m_feedback;
    RecordAnswers m_records;
    RunStateAnswers m_runState;
    // This member and those after it are declared below the hosts they install, so the hosts exist
    // when they are put in place and are destroyed only after these members. Moving one above its
    // host would break that. This one holds a function and not a room pointer, because the room is
    // not made until the constructor's body.
    HeldWorldRoom m_installedWorld;
    InstalledServices<RoomHost> m_installedProgram;
    // Its function gathers the parts anew at each call, so the current room is the one of that
    // moment.
    HeldRunningGame m_heldGame;
    InstalledServices<FloorServices> m_installedFloor;
    InstalledServices<FloorChangeServices> m_installedFloorChanges;
    InstalledServices<FloorActionServices> m_installedFloorActions;
    InstalledServices<PoolServices> m_installedPools;
    InstalledServices<FeedbackServices> m_installedFeedback;
    InstalledServices<RunRecordServices> m_installedRecords;
    InstalledServices<RunStateServices> m_installedRunState;
};
