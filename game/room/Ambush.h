#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Math/RNG.h"
#include "Math/Vector2.h"

class ContentXmlDocument;

// The ambush of challenge and boss-rush rooms: waves of monsters around the room's centre
// that keep the room shut while they last, read from "ambush.xml".
class Ambush
{
public:
    struct Entry
    {
        int32_t Type = 0;
        int32_t Variant = 0;
        // Copies spawned side by side.
        int32_t Chunks = 1;
    };
    using Wave = std::vector<Entry>;
    // Waves by stage key 1..4.
    using WaveSet = std::map<int32_t, std::vector<Wave>>;

    // Reads the file; a file that cannot be opened leaves everything as it was.
    bool Load(const char* path);
    // The same over text already read; false on a parse error (what was read before it stays).
    bool LoadText(const char* name, const std::string& text);
    // The floor the room stands on, which chooses the challenge waves; the room sets it on
    // every update.
    void SetFloor(int32_t stage, int32_t stageType, bool bossChallenge);
    // Starts the ambush of the current room, unless its challenge is done or one runs.
    void Start();
    // One frame of the running ambush; true on the frame its last wave is beaten, when the
    // room books the win.
    bool Update();
    // Spawns the next wave around the room's centre.
    void SpawnWave();
    // The boss rush's groups shuffled afresh from the room's spawn seed.
    void ShuffleBossRush();
    // Forgets a running ambush: the flag and both wave counters go back to 0.
    void MakeInactive();
    bool IsActive() const { return m_active; }
    int32_t GetWave() const { return m_waveCount; }
    int32_t GetTimer() const { return m_timer; }
    // The state that seeds the boss drops while the ambush runs.
    uint32_t GetRngState() const { return m_rng.GetSeed(); }
    // A saved run's ambush taken back: whether it runs and its wave counter.
    void Restore(bool active, int32_t wave);

    // The stage key of a floor: 1 for floors 1 and 2, 2 for 3 and 4, 3 for 5 and 6, else 4.
    static int32_t StageKey(int32_t stage);
    // The wave set of the floor, stage type and boss challenge, with the run's alternate flag.
    const WaveSet& ChooseWaveSet(int32_t stage, int32_t stageType, bool bossChallenge, bool alternateFlag) const;
    const std::vector<Wave>& GetBossRushGroups() const { return m_bossRushGroups; }
    int32_t GetBossRushWaveCount() const { return m_bossRushWaveCount; }
    int32_t GetBossRushSpawnsPerWave() const { return m_bossRushSpawnsPerWave; }
    // The challenge waves still to come; taken from the back.
    const std::vector<Wave>& GetCurrentWaves() const { return m_currentWaves; }

private:
    enum SetIndex
    {
        SetBase,
        SetAlt,
        SetSecBase,
        SetSecAlt,
        kSetsPerSection
    };

    bool Read(const ContentXmlDocument& document);
    void FillMissingSets(WaveSet* sets, const char* emptyMessage);
    static void SpawnEntry(const Entry& entry, const ZIRK::Math::Vector2& position, bool bossRush);
    static void ClearAround(const ZIRK::Math::Vector2& position, int32_t radius);
    int32_t TotalWaves() const;
    void BeatWave();
    const WaveSet& ChosenSet() const;

    // Challenge sets, then the sets of floors with a boss challenge.
    WaveSet m_sets[kSetsPerSection];
    WaveSet m_bossSets[kSetsPerSection];
    std::vector<Wave> m_currentWaves;
    std::vector<Wave> m_bossRushGroups;
    std::vector<Wave> m_bossRushQueue;
    int32_t m_bossRushWaveCount = 0;
    int32_t m_bossRushSpawnsPerWave = 0;
    int32_t m_stage = 1;
    int32_t m_stageType = 0;
    bool m_bossChallenge = false;
    bool m_active = false;
    int32_t m_waveCount = 0;
    int32_t m_timer = 0;
    RNG m_rng;
};
