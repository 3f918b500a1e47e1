/*
 * Starts the waves of wave mode and pays for them. SpawnWaveModeWave advances the level's wave
 * counter, sets the delay that Room::UpdateWaveMode counts down, chooses music and coins, and
 * picks a room layout whose entries become the enemies. One generator seeded for the wave supplies
 * the layout, coins, entries and champion in turn, so adding or moving a draw changes what follows
 * it. Cosmetic sparkles use the global random source and leave that sequence alone.
 */
#include <cmath>
#include <numbers>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "audio/Music.h"
#include "core/Difficulty.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/ExitDoorIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/RoomRuleIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity.h"
#include "entity/EntityConfig.h"
#include "entity/Entity_NPC.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "player/PlayerManager.h"
#include "room/Room.h"
#include "room/RoomConfig.h"
#include "room/RunningGame.h"
#include "room/StageID.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kWaveShiftIdx = 8;
constexpr int32_t kWaveStageForLayerMusic = 24;
constexpr int32_t kLevelFlagWaveRush = 11;
constexpr int32_t kCoinRow = 4;
constexpr int32_t kFramesPerSecond = 30;
// Spawn points this close to the first player move away from it.
constexpr float kCrowdedSquared = 1600.0f;
constexpr float kCrowdedStep = 60.0f;
constexpr int32_t kBlockedPath = 1000;

// The counts and timings of one wave mode: normal waves wait N + w - 1 seconds, boss waves
// (w - 7) x S + B.
struct WaveRules
{
    bool Hard = false;
    int32_t Count = 11;
    int32_t FirstBoss = 9;
    int32_t Normal = 8;
    int32_t Boss = 28;
    int32_t BossStep = 3;
};

// Hard mode returns early, so the unlock for shorter waves has no effect there, and its boss wait
// is a flat 15 seconds because the step is 0. In the other mode the unlock takes one second off
// normal waves and three off boss waves.
WaveRules RulesFor(int32_t difficulty, int32_t stage, bool shorterWaves)
{
    WaveRules rules;
    if (difficulty == DifficultyWaveHard)
    {
        static constexpr int32_t kHardNormal[5] = {9, 7, 5, 4, 3};
        rules.Hard = true;
        rules.Count = 12;
        rules.FirstBoss = 10;
        // Stages 1 to 4 read 9, 7, 5 and 4; any other stage gets 3, and the range test keeps the
        // index inside the table.
        rules.Normal = stage >= 1 && stage <= 4 ? kHardNormal[stage - 1] : 3;
        rules.Boss = 15;
        rules.BossStep = 0;
        return rules;
    }
    rules.Normal = stage == 3 ? 7 : (stage == 4 ? 6 : 8);
    if (shorterWaves)
    {
        --rules.Normal;
        rules.Boss = 25;
    }
    return rules;
}

struct Difficulty
{
    int32_t Min;
    int32_t Max;
};

// Gives the range of layout difficulty to ask for. Early waves want one exact value; late ones
// accept anything from 1 to 10.
Difficulty WaveDifficulty(int32_t wave, bool hard)
{
    if (wave <= 3)
        return {1, 1};
    if (wave <= 6)
        return {5, 5};
    if (wave <= 8)
        return {10, 10};
    static constexpr int32_t kWave[4] = {1, 5, 10, 0};
    static constexpr int32_t kHard[4] = {10, 1, 5, 10};
    // This return keeps wave - 9 inside the four entries below. Wave 10 reads entry 1, which is 5
    // normally and 1 in hard mode, and the final 0 of the first table is never read.
    if (wave >= 13 || (wave == 12 && !hard))
        return {1, 10};
    const int32_t value = hard ? kHard[wave - 9] : kWave[wave - 9];
    return {value, value};
}

// A living non-boss enemy spawned in this very frame whose kind may be a champion.
Entity_NPC* WaveChampionCandidate(Entity* entity)
{
    auto* npc = Entity_NPC::From(entity);
    // A frame count of zero singles out this wave's enemies, so survivors of an earlier wave are
    // neither counted nor promoted.
    if (npc == nullptr || !npc->IsActiveEnemy(false) || npc->IsBoss() || npc->GetFrameCount() != 0 ||
        npc->GetConfig() == nullptr || !npc->GetConfig()->Champion)
        return nullptr;
    return npc;
}

} // namespace

void Room::CloseDoorsForWave()
{
    for (int slot = 0; slot < kDoorSlots; ++slot)
    {
        GridEntity_Door* door = GetDoor(slot);
        if (door == nullptr)
            continue;
        if (door->GetState() != GridEntity_Door::STATE_CLOSED)
        {
            door->SetState(GridEntity_Door::STATE_CLOSED);
            door->PlayStateAnimation();
            if (door->IsRoomType(ROOM_SECRET) || door->IsRoomType(ROOM_SUPERSECRET))
                door->OpenAnimation = "Open";
        }
        // An unlocked door also changes its variant to bars, so its animation is played again for
        // the new look, after the sprite is loaded if it was not yet.
        if (door->GetVariant() == GridEntity_Door::VARIANT_UNLOCKED)
        {
            door->SetState(GridEntity_Door::STATE_CLOSED);
            door->SetDoorVariant(GridEntity_Door::VARIANT_BARS);
            if (!door->ExtraSprite.Loaded)
                door->LoadSprite();
            door->PlayStateAnimation();
        }
    }
}

void Room::PayWaveCoins(int32_t coins, RNG& rng)
{
    // The clear hook fires once per paid wave, even when the wave gives no coins.
    if (PlayerManager* players = Run::Players())
        players->TriggerRoomClear();
    const Vector2 spot = GetGridPosition(GetGridIndexAt(GetGridWidth() / 2, kCoinRow));
    for (int32_t i = 0; i < coins; ++i)
    {
        const Vector2 position = FindFreePickupSpawnPosition(spot, 0.0f, false);
        Entity* coin = ActiveRoom().Spawn(EntPickup, PickupWaveCoin, position, Vector2(), nullptr, 1, rng.Next());
        // The faster animation replaces the normal one only at its very start, and the type test
        // covers a spawn that came back as something else.
        if (coin != nullptr && coin->Type == EntPickup && coin->GetSprite().IsPlaying("Appear") &&
            coin->GetSprite().GetFrame() == 0)
            coin->GetSprite().Play("AppearFast", true);
        // This gives 5 to 7 particles.
        const int32_t count = static_cast<int32_t>(Random() % 3u) + 5;
        const float speed = static_cast<float>(Random()) * RNG::kUnitScale * 3.0f + 2.0f;
        SpawnColoredParticles(position, EffectWaveCoinSparkle, count, speed, ColorMod(), 100000.0f);
    }
}

void Room::SpawnWaveEntries(const RoomConfig::Room& layout, RNG& rng)
{
    rng.Next();
    // The layout's width leaves out the two side walls. A mismatch is logged but the spawning goes
    // on.
    if (GetGridWidth() != layout.Width + 2)
        Log(LOG_ASSERT, "Wave Mode wave does not match room size\n");
    const Entity* player = Run::FirstPlayerIfAny();
    for (const RoomLayoutSpawn& spawn : layout.Spawns)
    {
        // One draw serves both to pick the entry and as its seed. It is taken even for a spawn
        // without entries, so later spawns keep their numbers.
        const uint32_t draw = rng.Next();
        const float r = static_cast<float>(draw) * RNG::kUnitScale;
        // Layout positions start inside the walls, so (0, 0) becomes column 1, row 1, which is
        // cell 16 in a grid 15 wide.
        Vector2 point = GetGridPosition((spawn.X + 1) + (spawn.Y + 1) * GetGridWidth());
        // The limit is 40 units squared. A closer point shifts 60 units in a random direction and
        // may land on another cell, hence the index is worked out afterwards.
        if (player != nullptr && (player->Position - point).LengthSquared() < kCrowdedSquared)
        {
            const float angle = static_cast<float>(Random()) * RNG::kUnitScale * 2.0f * std::numbers::pi_v<float>;
            point += Vector2(std::cos(angle), std::sin(angle)) * kCrowdedStep;
        }
        int index = GetGridIndex(point);
        if (index >= 0 && index < kMaxGridSize && GetGridEntity(index) != nullptr)
            GetGridEntity(index)->Destroy(true);
        // The cell is read again because the destroyed entity may still be there. A free position
        // is searched when the point is off the grid, when what remains still collides, or when an
        // empty cell is blocked by its path value. The test for -1 comes first so that GetGridPath
        // is not asked about it.
        const GridEntity* left = index >= 0 ? GetGridEntity(index) : nullptr;
        if (index == -1 || (left != nullptr && left->GetCollisionClass() != GridCollisionClass::None) ||
            (left == nullptr && GetGridPath(index) >= kBlockedPath))
            index = GetGridIndex(FindFreePickupSpawnPosition(point, 0.0f, false));
        if (!spawn.Entries.empty())
            m_population.SpawnLayoutEntry(index, spawn.PickEntry(r), draw);
    }
}

// In wave-hard one enemy of the new wave becomes a champion, unless one already is.
void Room::ChampionOneWaveEnemy(RNG& rng)
{
    uint32_t count = 0;
    for (Entity* entity : m_entityList.GetRoomList())
    {
        const Entity_NPC* npc = WaveChampionCandidate(entity);
        if (npc == nullptr)
            continue;
        if (npc->IsChampion())
            return;
        ++count;
    }
    if (count == 0)
        return;
    // With three candidates a draw of 7 gives 1, the second one found. The second loop uses the
    // same test and order as the first, so the count reaches zero on a candidate.
    uint32_t pick = rng.Next() % count;
    for (Entity* entity : m_entityList.GetRoomList())
    {
        Entity_NPC* npc = WaveChampionCandidate(entity);
        if (npc != nullptr && pick-- == 0)
        {
            npc->MakeChampion(rng.Next());
            return;
        }
    }
}

void Room::SpawnWaveModeWave()
{
    Level* level = Running().CurrentLevel();
    RoomConfig* rooms = Running().Rooms();
    if (level == nullptr || m_descriptor == nullptr || m_descriptor->Data == nullptr)
        return;
    const int32_t stage = level->GetStage();
    const WaveRules rules = RulesFor(CurrentStepFacts().Difficulty, stage,
                                     Run::IsAchievementUnlocked(AchievementShorterWaves));
    // Clearing this state lets the room be won again once the new wave is dead.
    m_descriptor->SetClear(false);
    CloseDoorsForWave();
    const StageID stageID = GetStageID(stage, level->GetStageType());
    const int32_t wave = level->GetWaveModeWave() + 1;
    // The counter moves on before a layout is looked up, so a wave without a layout is still used
    // up.
    level->SetWaveModeWave(wave);
    // Seeds exist for waves 1 to 12 and the range test guards the index; later waves use 0.
    const uint32_t seed = wave >= 1 && wave <= 12 ? level->GetWaveWaveSeeds()[static_cast<size_t>(wave - 1)] : 0;
    const Difficulty difficulty = WaveDifficulty(wave, rules.Hard);

    const bool normal = wave < rules.FirstBoss;
    int32_t coins = normal ? (rules.Hard ? 1 : 2) : (rules.Hard ? 3 : 4);
    // On stage 1 without the unlock, normal mode's wave 1 waits 1 + 8 - 1 = 8 seconds, or 240
    // frames, and boss wave 9 waits 2 x 3 + 28 = 34 seconds, or 1020 frames.
    m_waveWaveDelay = normal ? (wave + rules.Normal - 1) * kFramesPerSecond
                             : ((wave - 7) * rules.BossStep + rules.Boss) * kFramesPerSecond;
    if (rules.Hard && wave == 9)
        coins += 1;
    if (rules.Hard && wave == 11)
        coins += 3;
    // The last wave before the bosses and those after the first boss wave have no countdown. In
    // normal mode these are wave 8 and waves from 10 on; in hard mode, wave 9 and waves from 11
    // on. The doors can then open once the enemies are dead.
    if (wave == rules.FirstBoss - 1 || wave >= rules.FirstBoss + 1)
        m_waveWaveDelay = -1;
    if (wave == rules.Count)
        coins = 0;

    if (Music* music = Run::RunningMusic())
    {
        // The added music layer is switched off again by UpdateClearCheck when the room falls
        // quiet.
        if (normal && stageID == kWaveStageForLayerMusic)
            music->Crossfade(MusicAmbushFight);
        else if (normal)
            music->EnableLayer();
        else if (wave == rules.Count)
            music->Crossfade(MusicWaveLast);
        else
            music->Crossfade(m_descriptor->HasFlag(RoomDescriptor::kFlagCoin) ? MusicBossAlternate : MusicBoss);
    }
    // The flag costs one coin and is then used up. A wave that pays nothing at this point leaves
    // it set for a later one.
    if (coins != 0 && level->GetStateFlag(kLevelFlagWaveRush))
    {
        level->SetStateFlag(kLevelFlagWaveRush, false);
        --coins;
    }
    // The count does not yet include this wave, so the bonus falls on the fourth, seventh and
    // tenth wave spawned. It comes after the last wave's coins are zeroed, so that wave can still
    // pay one.
    if (level->GetWaveWavesSpawned() > 0 && level->GetWaveWavesSpawned() % 3 == 0)
        ++coins;
    level->CountWaveWaveSpawned();
    Run::PlaySound(SoundWaveStart, 1.0f, 3, false, 1.0f);

    RNG rng;
    rng.SetSeed(seed, kWaveShiftIdx);
    const uint32_t pickSeed = rng.Next();
    const RoomConfig::Room* layout =
        rooms != nullptr ? rooms->GetRandomRoom(pickSeed, false, stageID, normal ? ROOM_DEFAULT : ROOM_BOSS,
                                                 GetRoomShape(), 0, -1, difficulty.Min, difficulty.Max, 0, -1)
                         : nullptr;
    // The counter, delay and music are already set here, so a missing layout gives an empty wave
    // without coins while the countdown goes on.
    if (layout == nullptr)
    {
        Log(LOG_INFO, "Did not find wave level %d (wave mode).\n", wave);
        return;
    }
    Log(LOG_INFO, "Spawning wave mode wave from room variant %d.\n", layout->Variant);
    // A wave is paid once even if the counter is later set back. The coins draw from the wave's
    // generator, so their number shifts the draws for the entries.
    if (wave > level->GetWaveWaveRewarded())
    {
        PayWaveCoins(coins, rng);
        level->SetWaveWaveRewarded(wave);
    }
    // The room counts as uninitialised while the entries are spawned. A return added before the
    // end must set this back, since UpdateAmbush tests it too.
    m_initialized = false;
    SpawnWaveEntries(*layout, rng);
    if (rules.Hard)
        ChampionOneWaveEnemy(rng);
    m_initialized = true;
}
