/*
 * Runs a fight in waves: reads the wave lists from XML, picks and shuffles those for the current
 * room, and spawns them one after another until the last is beaten. Challenge rooms draw on a wave
 * set chosen by floor, boss-rush rooms on a queue of groups, and both take from the back of a
 * shuffled copy. Start closes the doors and fills those copies, then Update is called frame by
 * frame and drives SpawnWave and BeatWave through m_timer and m_waveCount. SetFloor has to come
 * before Start. Shuffles use the room's seeds, which lets Restore rebuild the remaining waves from
 * a wave number alone.
 */
#include "room/Ambush.h"

#include <cmath>

#include "Math/Random.h"
#include "System/Log.h"
#include "audio/Music.h"
#include "core/ContentXmlDocument.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/RoomRuleIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "entity/RunStateServices.h"
#include "player/PlayerManager.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kWaveGapFrames = 30;
constexpr uint32_t kRngShiftIdx = 35;
constexpr uint32_t kChallengeShuffleShiftIdx = 31;
constexpr uint32_t kBossRushShuffleShiftIdx = 2;
constexpr int32_t kStateFlagAlternateWaves = 4;
constexpr float kRadiusX = 200.0f;
constexpr float kRadiusY = 180.0f;
constexpr float kTwoPi = 6.28318530718f;
constexpr float kCrowdDistanceSquared = 1600.0f;
constexpr float kCrowdStep = 60.0f;
constexpr float kChunkSpacing = 20.0f;
constexpr float kPartnerDrop = 20.0f;
// Two monsters that come as a pair, each bringing the other.
constexpr int32_t kPairA = 82;
constexpr int32_t kPairB = 83;
// Monsters that stand at the top of the room instead of on the ring.
constexpr int32_t kTopStander = 36;
constexpr int32_t kHighStander = 262;
constexpr float kTopStanderDrop = 80.0f;
constexpr float kHighStanderDrop = 160.0f;

const char* const kSetNames[] = {"baseWave", "altWave", "secBaseWave", "secAltWave"};

void AddEnemies(XmlNode parent, Ambush::Wave& wave)
{
    for (XmlNode enemy = parent.FirstChild("enemy"); enemy; enemy = enemy.Next())
    {
        Ambush::Entry entry;
        entry.Type = enemy.Int("type", 0);
        entry.Variant = enemy.Int("variant", 0);
        entry.Chunks = enemy.Int("chunks", 1);
        // A count of 0 or less adds nothing. Chunks is not multiplied in here; it stays in the
        // entry and is spread out when the entry spawns.
        const int32_t count = enemy.Int("count", 1, INT32_MIN, 1000);
        for (int32_t i = 0; i < count; ++i)
            wave.push_back(entry);
    }
}

void ReadWaveSet(XmlNode set, Ambush::WaveSet& waves)
{
    for (XmlNode stage = set.FirstChild("stage"); stage; stage = stage.Next())
    {
        // A stage without an id goes to key 1, and two stages with the same id add their waves to
        // one list.
        std::vector<Ambush::Wave>& list = waves[stage.Int("id", 1)];
        for (XmlNode wave = stage.FirstChild("wave"); wave; wave = wave.Next())
        {
            list.emplace_back();
            AddEnemies(wave, list.back());
        }
    }
}

// Walks from the last element down to index 1, swapping each with one at or before it; four waves
// take three draws. An empty or single list ends at once. The same seed and size give the same
// order, which Restore depends on.
template <typename T>
void ShuffleWaves(std::vector<T>& waves, RNG& rng)
{
    for (size_t i = waves.size(); i-- > 1;)
        std::swap(waves[i], waves[rng.Next() % (i + 1)]);
}

} // namespace

bool Ambush::Load(const char* path)
{
    ContentXmlDocument document;
    if (!document.Open(path))
        return false;
    return Read(document);
}

bool Ambush::LoadText(const char* name, const std::string& text)
{
    ContentXmlDocument document;
    document.Parse(name, text.data(), text.size());
    return Read(document);
}

// Clears the old data first, so a repeated read does not add to it. The result is true only if all
// three sections are present, but whatever was found is kept either way.
bool Ambush::Read(const ContentXmlDocument& document)
{
    for (WaveSet& set : m_sets)
        set.clear();
    for (WaveSet& set : m_bossSets)
        set.clear();
    m_bossRushGroups.clear();
    m_bossRushWaveCount = 0;
    m_bossRushSpawnsPerWave = 0;
    const XmlNode room = document.Root("ambushRoom");
    const XmlNode bossRoom = document.Root("bossAmbushRoom");
    for (int i = 0; i < kSetsPerSection; ++i)
    {
        ReadWaveSet(room.FirstChild(kSetNames[i]), m_sets[i]);
        ReadWaveSet(bossRoom.FirstChild(kSetNames[i]), m_bossSets[i]);
    }
    const XmlNode bossRush = document.Root("bossrush");
    m_bossRushWaveCount = bossRush.Int("numWaves", 0);
    m_bossRushSpawnsPerWave = bossRush.Int("spawnsPerWave", 0);
    for (XmlNode spawn = bossRush.FirstChild("spawn"); spawn; spawn = spawn.Next())
    {
        m_bossRushGroups.emplace_back();
        AddEnemies(spawn, m_bossRushGroups.back());
    }
    FillMissingSets(m_sets, "There is no data in base configuration");
    FillMissingSets(m_bossSets, "There is no data in boss base configuration");
    return room && bossRoom && bossRush;
}

// Missing sets copy their sources; key 4 is completed on its own, in the same order.
void Ambush::FillMissingSets(WaveSet* sets, const char* emptyMessage)
{
    if (sets[SetBase].empty())
        Log(LOG_ASSERT, "%s", emptyMessage);
    // The order matters: SetAlt has to be filled before SetSecAlt copies from it.
    if (sets[SetAlt].empty())
        sets[SetAlt] = sets[SetBase];
    if (sets[SetSecBase].empty())
        sets[SetSecBase] = sets[SetBase];
    if (sets[SetSecAlt].empty())
        sets[SetSecAlt] = sets[SetAlt];
    constexpr int32_t kLastKey = 4;
    const int sources[kSetsPerSection] = {SetBase, SetBase, SetBase, SetAlt};
    for (int i = SetAlt; i < kSetsPerSection; ++i)
    {
        // Key 4 serves the floors outside 1 to 6, so a set that has other stages but lacks it
        // borrows that one list. Missing keys 1 to 3 are not filled in and give a floor no waves.
        if (sets[i].count(kLastKey) == 0)
            sets[i][kLastKey] = sets[sources[i]][kLastKey];
    }
}

int32_t Ambush::StageKey(int32_t stage)
{
    if (stage >= 1 && stage <= 6)
        return (stage + 1) / 2;
    return 4;
}

const Ambush::WaveSet& Ambush::ChooseWaveSet(int32_t stage, int32_t stageType, bool bossChallenge,
                                             bool alternateFlag) const
{
    const bool oddStage = stage == 1 || stage == 3 || stage == 5 || stage == 7;
    // Odd floors up to 7 take the alternate set while the flag is clear, and the others take it
    // while the flag is set. With the flag clear, floor 3 gets alternate and floor 4 base; floor 9
    // counts with the even ones.
    const bool alt = alternateFlag != oddStage;
    const WaveSet* sets = bossChallenge ? m_bossSets : m_sets;
    if (stageType == 0)
        return sets[alt ? SetAlt : SetBase];
    return sets[alt ? SetSecAlt : SetSecBase];
}

const Ambush::WaveSet& Ambush::ChosenSet() const
{
    return ChooseWaveSet(m_stage, m_stageType, m_bossChallenge, RunState().RunStateFlag(kStateFlagAlternateWaves));
}

// The values must not change while an ambush runs: Start picks the waves by them, and TotalWaves
// looks the same list up again on each update.
void Ambush::SetFloor(int32_t stage, int32_t stageType, bool bossChallenge)
{
    m_stage = stage;
    m_stageType = stageType;
    m_bossChallenge = bossChallenge;
}

void Ambush::Start()
{
    RoomServices& room = ActiveRoom();
    if (room.IsRoomChallengeDone() || m_active)
        return;
    m_active = true;
    // Starting with a full gap and wave 0 makes Update wait 30 frames clear of enemies before the
    // first wave.
    m_timer = kWaveGapFrames;
    m_waveCount = 0;
    ShuffleBossRush();
    room.CloseRoomDoors();
    if (Music* music = Run::RunningMusic())
        music->Play(MusicAmbushFight);
    m_rng.SetSeed(room.RoomSpawnSeed(), kRngShiftIdx);
    if (room.RoomType() == ROOM_BOSSRUSH)
        return;
    const WaveSet& set = ChosenSet();
    const auto found = set.find(StageKey(m_stage));
    // A copy, since SpawnWave removes waves from it while the loaded set must stay whole for
    // TotalWaves.
    m_currentWaves = found != set.end() ? found->second : std::vector<Wave>();
    RNG shuffle;
    shuffle.SetSeed(room.RoomDecorationSeed(), kChallengeShuffleShiftIdx);
    ShuffleWaves(m_currentWaves, shuffle);
}

void Ambush::ShuffleBossRush()
{
    m_bossRushQueue = m_bossRushGroups;
    RNG shuffle;
    shuffle.SetSeed(ActiveRoom().RoomSpawnSeed(), kBossRushShuffleShiftIdx);
    ShuffleWaves(m_bossRushQueue, shuffle);
}

int32_t Ambush::TotalWaves() const
{
    if (ActiveRoom().RoomType() == ROOM_BOSSRUSH)
        return m_bossRushWaveCount;
    const WaveSet& set = ChosenSet();
    const auto found = set.find(StageKey(m_stage));
    return found != set.end() ? static_cast<int32_t>(found->second.size()) : 0;
}

bool Ambush::Update()
{
    RoomServices& room = ActiveRoom();
    const bool bossRush = room.RoomType() == ROOM_BOSSRUSH;
    const int32_t total = TotalWaves();
    // When the groups run out early, the goal drops to the waves already sent. The total was read
    // before this, so the change counts from the next frame.
    if (bossRush && m_bossRushQueue.empty())
        m_bossRushWaveCount = m_waveCount;
    if (m_timer <= 0)
    {
        if (m_waveCount >= total)
        {
            m_active = false;
            return true;
        }
        ++m_waveCount;
        m_timer = kWaveGapFrames;
        SpawnWave();
        return false;
    }
    const EntityList* entities = room.RoomEntities();
    // A boss rush looks at bosses alone, so other monsters left standing do not hold up the next
    // wave.
    const bool beaten = bossRush ? room.RoomAliveBossCount() == 0
                                 : entities == nullptr || entities->GetAliveEnemiesCount() == 0;
    if (!beaten)
        return false;
    // The timer stands at its full value only until the first beaten frame lowers it, so this
    // happens once per wave. Wave 0 has nothing to reward, and the last wave is reported by the
    // return value of true instead.
    if (m_timer == kWaveGapFrames && m_waveCount > 0 && m_waveCount < total)
        BeatWave();
    --m_timer;
    return false;
}

// A wave other than the last is beaten: the players' clear effects and one step of the drops.
void Ambush::BeatWave()
{
    if (PlayerManager* players = Run::Players())
    {
        players->TriggerRoomClear();
        if (ActiveRoom().RoomType() == ROOM_BOSSRUSH)
            players->TriggerRoomClear();
    }
    m_rng.Next();
}

void Ambush::SpawnWave()
{
    RoomServices& room = ActiveRoom();
    const RoomGrid* grid = room.CurrentGrid();
    if (grid == nullptr)
        return;
    const bool bossRush = room.RoomType() == ROOM_BOSSRUSH;
    Wave entries;
    if (bossRush)
    {
        for (int32_t i = 0; i < m_bossRushSpawnsPerWave && !m_bossRushQueue.empty(); ++i)
        {
            entries.insert(entries.end(), m_bossRushQueue.back().begin(), m_bossRushQueue.back().end());
            m_bossRushQueue.pop_back();
        }
    }
    else if (!m_currentWaves.empty())
    {
        entries = m_currentWaves.back();
        m_currentWaves.pop_back();
    }
    if (entries.empty())
    {
        Log(LOG_ASSERT, "Wave has no entries!");
        return;
    }
    // Entries share a ring evenly: four of them stand at angles 0, 90, 180 and 270 degrees, the
    // first 200 to the right of the centre and the second 180 below it. The check above keeps the
    // division away from zero entries.
    const float step = kTwoPi / static_cast<float>(entries.size());
    const Vector2 topLeft = grid->GetTopLeftPos();
    const Vector2 centre = (topLeft + grid->GetBottomRightPos()) * 0.5f;
    const Entity* player = Run::FirstPlayerIfAny();
    float angle = 0.0f;
    for (const Entry& entry : entries)
    {
        Vector2 position = centre + Vector2(std::cos(angle) * kRadiusX, std::sin(angle) * kRadiusY);
        if (entry.Type == kTopStander)
            position = Vector2(centre.X, topLeft.Y + kTopStanderDrop);
        else if (entry.Type == kHighStander)
            position = Vector2(centre.X, topLeft.Y + kHighStanderDrop);
        // Closer than 40 to the player, the spot moves 60 in a random direction, which leaves it
        // more than 20 away. The factor is about 1 / 2^32 and scales the random number to 0..1.
        if (player != nullptr && (player->Position - position).LengthSquared() < kCrowdDistanceSquared)
        {
            const float away = static_cast<float>(Random()) * 2.3283064e-10f * kTwoPi;
            position += Vector2(std::cos(away), std::sin(away)) * kCrowdStep;
        }
        position = room.FreePickupSpawnPosition(position, 0.0f, false);
        SpawnEntry(entry, position, bossRush);
        // The angle also advances for monsters placed at the top, so their place on the ring stays
        // empty.
        angle += step;
    }
}

void Ambush::SpawnEntry(const Entry& entry, const Vector2& position, bool bossRush)
{
    RoomServices& services = ActiveRoom();
    services.Spawn(entry.Type, entry.Variant, position, Vector2(), nullptr, 0, Random());
    // The partner is spawned directly instead of through SpawnEntry, otherwise the two would keep
    // calling each other forth without end.
    if (entry.Type == kPairA || entry.Type == kPairB)
        services.Spawn(entry.Type == kPairA ? kPairB : kPairA, 0, position + Vector2(0.0f, kPartnerDrop), Vector2(),
                       nullptr, 0, Random());
    if (entry.Chunks > 1)
    {
        // One copy already stands in the middle, and an odd one out goes to the right: 4 chunks
        // give 1 left and 2 right, at -20, 0, 20 and 40.
        const int32_t left = (entry.Chunks - 1) / 2;
        const int32_t right = entry.Chunks - left - 1;
        for (int32_t i = 1; i <= right; ++i)
            services.Spawn(entry.Type, entry.Variant, position + Vector2(kChunkSpacing * static_cast<float>(i), 0.0f),
                           Vector2(), nullptr, 0, Random());
        for (int32_t i = 1; i <= left; ++i)
            services.Spawn(entry.Type, entry.Variant, position - Vector2(kChunkSpacing * static_cast<float>(i), 0.0f),
                           Vector2(), nullptr, 0, Random());
    }
    // Clears the grid in a 3 by 3 block around the monster, or 7 by 7 around a point 80 lower for
    // kTopStander.
    if (bossRush)
        ClearAround(entry.Type == kTopStander ? position + Vector2(0.0f, kTopStanderDrop) : position,
                    entry.Type == kTopStander ? 3 : 1);
    Run::PlaySound(SoundMonsterSummon, 1.0f, 2, false, 1.0f);
}

void Ambush::ClearAround(const Vector2& position, int32_t radius)
{
    RoomServices& room = ActiveRoom();
    const RoomGrid* grid = room.CurrentGrid();
    const int centre = grid != nullptr ? grid->GetGridIndex(position) : -1;
    if (centre < 0)
        return;
    const int width = grid->GetWidth();
    for (int dy = -radius; dy <= radius; ++dy)
    {
        for (int dx = -radius; dx <= radius; ++dx)
        {
            const int column = centre % width + dx;
            const int row = centre / width + dy;
            // Column and row are checked separately because an index alone would wrap: one step
            // left of column 0 would hit the end of the row above.
            if (column >= 0 && column < width && row >= 0 && row < grid->GetHeight())
                room.DestroyGridAt(column + row * width, false);
        }
    }
}

void Ambush::MakeInactive()
{
    m_active = false;
    m_waveCount = 0;
    m_timer = 0;
}

void Ambush::Restore(bool active, int32_t wave)
{
    m_active = active;
    m_waveCount = active ? wave : 0;
    if (!active)
        return;
    if (ActiveRoom().RoomType() == ROOM_BOSSRUSH)
    {
        // The shuffle gives the same order as at the first start, so dropping groups from the back
        // skips those already fought.
        ShuffleBossRush();
        for (int32_t i = 0; i < (wave - 1) * m_bossRushSpawnsPerWave && !m_bossRushQueue.empty(); ++i)
            m_bossRushQueue.pop_back();
    }
    else
    {
        // Start returns at once while m_active is set, so the flag is cleared first. Start also
        // resets the wave counter, which is why the saved number is written again after it.
        m_active = false;
        Start();
        m_waveCount = wave;
        for (int32_t i = 0; i < wave && !m_currentWaves.empty(); ++i)
            m_currentWaves.pop_back();
    }
    m_timer = kWaveGapFrames;
    if (Music* music = Run::RunningMusic())
    {
        if (music->GetCurrentMusicID() == MusicQueueOnly)
            music->Queue(MusicAmbushFight);
        else
            music->Play(MusicAmbushFight);
    }
}
