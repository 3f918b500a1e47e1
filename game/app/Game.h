#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "Graphics/Font.h"
#include "Math/Vector2.h"
#include "animation/ColorMod.h"
#include "app/EntityDesc.h"
#include "app/FadeoutTarget.h"
#include "level/Level.h"
#include "player/PlayerManager.h"
#include "save/DailyChallenge.h"
#include "save/GameState.h"
#include "save/Seeds.h"
#include "ui/HUD.h"

class Entity;
class EntityFactory;
class Entity_NPC;
class Entity_Player;
class Room;

// The root object of a run, reachable through g_Game. Everything a run needs lives in it,
// except the current room (owned by the floor) and the entity factory with its pools.
class Game
{
public:
    static constexpr int32_t kDebugFlagCount = 11;
    static constexpr int32_t kStateFlagCount = 44;
    static constexpr int32_t kBossRushParTime = 36000;
    static constexpr int32_t kBlueWombParTime = 54000;

    struct EncounteredBoss
    {
        int32_t Type;
        int32_t Variant;
    };

    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void Load();
    void ResetRunState();
    void Fadein(float speed);
    void Fadeout(float speed, FadeoutTarget target);

    // The only way an entity enters a room. Null when the request cannot be served (type 1,
    // or a room list that is full); every caller checks.
    Entity* Spawn(int32_t type, int32_t variant, const ZIRK::Math::Vector2& position,
                  const ZIRK::Math::Vector2& velocity, Entity* spawner, int32_t subtype, uint32_t seed);
    Entity_NPC* SpawnEntityDesc(const EntityDesc& desc, const ZIRK::Math::Vector2& position, Entity* spawner);
    void LogSpawnTime() const;

    // Least forms of the runs, the frame's input, interpolation and rendering: they do
    // nothing yet.
    void StartNewRun(int, int, int, Seeds) {}
    void ContinueRun(GameState&) {}
    void ContinueRerun(GameState&) {}
    void StartDailyRun(DailyChallenge&) {}
    void StartDebugRun(int, int, const std::string&) {}
    void Exit(bool) {}
    void HandleFrameInput() {}
    void RestorePositions() {}
    void Interpolate() {}
    void Render() {}
    // The window layout changed: the run's surfaces are made again.
    void SetLayoutChanged() {}

    // One logic step of the simulation.
    void Update();
    bool IsPaused() const { return m_FrameHold > 0; }

    Level& GetLevel() { return m_Level; }
    Room* GetRoom() const { return m_Level.GetCurrentRoom(); }
    EntityFactory* GetEntityFactory() const { return m_EntityFactory; }
    PlayerManager& GetPlayerManager() { return m_PlayerManager; }
    HUD& GetHUD() { return m_HUD; }
    Seeds& GetSeeds() { return m_Seeds; }
    const Seeds& GetSeeds() const { return m_Seeds; }
    bool HasSeedEffect(int32_t id) const { return m_Seeds.HasSeedEffect(id); }
    DailyChallenge& GetDailyChallenge() { return m_DailyChallenge; }
    ZIRK::Graphics::Font& GetFont() { return m_Font; }

    // The player at index; the first player for any index out of range (null when there
    // is none, after the assertion message).
    Entity_Player* GetPlayer(uint32_t index) const;
    int32_t GetNumPlayers() const { return m_PlayerManager.GetNumPlayers(); }

    int32_t GetFrameCount() const { return FrameCount; }
    int32_t GetRunTime() const { return m_RunTime; }
    int32_t GetChallenge() const { return Challenge; }
    bool IsGreedMode() const { return Difficulty == 2 || Difficulty == 3; }
    bool IsModifiedRun() const { return m_RunFlag != 0; }
    void SetFrameHold(int32_t frames) { m_FrameHold = frames; }

    // A floating text made from a printf format. Least form: nothing is shown yet.
    void SpawnText(const ZIRK::Math::Vector2& position, const ColorMod& color, const char* format, ...)
        __attribute__((format(printf, 4, 5)));

    void ShakeScreen(int32_t frames) { m_ScreenShakeCountdown = frames; }
    int32_t& GetScreenShakeCountdown() { return m_ScreenShakeCountdown; }
    void Darken(float darkness, int32_t frames);
    float GetDarknessModifier() const { return m_DarknessLevel; }
    float GetTargetDarkness() const { return m_TargetDarkness; }
    bool HasHallucination() const { return m_HallucinationCountdown > 0; }
    void AddPixelation(int32_t frames);
    int32_t GetPixelationCountdown() const { return m_PixelationCountdown; }
    float GetFadeoutLevel() const { return m_FadeoutLevel; }
    float GetFadeinLevel() const { return m_FadeinLevel; }
    FadeoutTarget GetFadeoutTarget() const { return m_FadeoutTarget; }

    // Debug flag n (1 and up) is bit n - 1.
    bool HasDebugFlag(int32_t n) const;
    void SetDebugFlag(int32_t n, bool on);
    bool GetStateFlag(int32_t index) const;
    void SetStateFlag(int32_t index, bool on);

    void AddEncounteredBoss(int32_t type, int32_t variant);
    bool HasEncounteredBoss(int32_t type, int32_t variant) const;
    int32_t GetNumEncounteredBosses() const { return static_cast<int32_t>(m_EncounteredBosses.size()); }

    // Run fields that scripts read and write directly.
    int32_t FrameCount = 0;
    int32_t BossRushParTime = 0;
    int32_t BlueWombParTime = 0;
    ZIRK::Math::Vector2 ScreenShakeOffset;
    int32_t Challenge = 0;
    int32_t Difficulty = 0;
    int32_t VictoryLap = 0;

private:
    void MakeFriendlySpawnCreep(int32_t type, int32_t& variant, const Entity* spawner) const;

    Level m_Level;
    PlayerManager m_PlayerManager;
    Seeds m_Seeds;
    HUD m_HUD;

    int32_t m_FrameHold = 0;
    int32_t m_RunTime = 0;
    int32_t m_ScreenShakeCountdown = 0;
    int32_t m_DarknessCountdown = 0;
    float m_DarknessLevel = 0.0f;
    float m_TargetDarkness = 0.0f;
    int32_t m_BloomCountdown = 0;
    int32_t m_BloomDuration = 30;
    float m_BloomStrength = 1.0f;
    int32_t m_HallucinationCountdown = 0;
    int32_t m_HallucinationDuration = 0;
    bool m_SnapshotLatch = false;
    int32_t m_ConsoleValue = 0;
    int32_t m_LastDevilRoomStage = 0;
    int32_t m_TreasureRoomsVisited = 0;
    int32_t m_StagesWithoutHeartsPicked = 0;
    int32_t m_StagesWithoutDamage = 0;
    int32_t m_DevilRoomDeals = 0;
    int32_t m_GreedDonationModifier = 0;
    int32_t m_AngelDonationModifier = 0;
    int32_t m_RoomLayoutValue = 0;
    uint8_t m_RunFlag = 0;
    bool m_SurfacesChanged = false;
    bool m_DebugRun = false;
    float m_FadeinLevel = 0.0f;
    float m_FadeoutLevel = 0.0f;
    float m_FadeSpeed = 0.0f;
    FadeoutTarget m_FadeoutTarget = FadeoutTarget::MenuScreen1;
    int32_t m_RestartHold = 0;
    int32_t m_FloorNameValue = 1;
    int32_t m_LastLevelWithoutHalfHp = 0;
    int32_t m_LastLevelWithDamage = 0;
    int32_t m_PixelationCountdown = 0;
    int32_t m_PixelationStart = 0;
    int32_t m_RerunValue = 0;
    bool m_RerunPending = false;
    ZIRK::Graphics::Font m_Font;

    std::bitset<kDebugFlagCount> m_DebugFlags;
    std::bitset<kStateFlagCount> m_StateFlags;
    EntityFactory* m_EntityFactory = nullptr;
    DailyChallenge m_DailyChallenge;
    std::vector<EncounteredBoss> m_EncounteredBosses;
};

// Null while no game exists.
extern Game* g_Game;
