/*
 * Keeps a statue's cell solid while it stands and turns a broken angel statue into a guardian
 * fight. The state in m_desc drives this: loading picks figure, path and collision from it, and
 * each update sets the collision again. Destroy releases the guardian, changes the music, removes
 * the figure and marks the statue broken, then shuts the doors and takes back the room's clear
 * state.
 */
#include "grid/GridEntity_Statue.h"

#include "Math/Random.h"
#include "audio/Music.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity.h"
#include "entity/RoomServices.h"
#include "entity/RunStateServices.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kStanding = 1;
constexpr int32_t kBroken = 2;
constexpr int32_t kDevilFigure = 6;
constexpr int32_t kAngelFigure = 9;
constexpr int32_t kGuardiansUnlocked = 155;
constexpr uint32_t kGuardianShift = 35;
constexpr int32_t kGuardianA = 271;
constexpr int32_t kGuardianB = 272;
constexpr int32_t kFlagMetGuardianA = 25;
constexpr int32_t kFlagMetGuardianB = 26;
constexpr uint32_t kDescriptorFlagAlternateMusic = 0x40;

} // namespace

void GridEntity_Statue::LoadGraphics()
{
    if (m_desc.State < kStanding)
        m_desc.State = kStanding;
    const bool standing = m_desc.State == kStanding;
    // A broken statue loads without a figure. Standing ones of higher variants get none either,
    // though their cell is solid too.
    if (standing && m_desc.Variant <= STATUE_ANGEL)
    {
        const int32_t figure = m_desc.Variant == STATUE_DEVIL ? kDevilFigure : kAngelFigure;
        m_figure = EntityHandle(ActiveRoom().Spawn(EntEffect, figure, GetPosition(), Vector2(), nullptr, 0, Random()));
    }
    SetCellPath(standing ? 1000 : 0);
    // A standing statue blocks from its first frame, before its first update.
    SetCollisionClass(standing ? GridCollisionClass::Solid : GridCollisionClass::None);
}

void GridEntity_Statue::Update()
{
    if (m_desc.State == kStanding)
        SetCollisionClass(GridCollisionClass::Solid);
    else if (m_desc.State == kBroken)
        SetCollisionClass(GridCollisionClass::None);
}

bool GridEntity_Statue::Destroy(bool)
{
    if (m_desc.State != kStanding || m_desc.Variant != STATUE_ANGEL)
        return false;
    if (!Run::IsAchievementUnlocked(kGuardiansUnlocked))
        return true;
    ReleaseGuardian();
    if (Music* music = Run::RunningMusic())
    {
        const bool alternate = ActiveRoom().RoomHasDescriptorFlags(kDescriptorFlagAlternateMusic);
        music->Crossfade(alternate ? MusicBossAlternate : MusicBoss);
    }
    if (Entity* figure = m_figure.Get())
        figure->Remove();
    m_figure = EntityHandle();
    SetCellPath(0);
    // With this state a second call returns false, so one statue gives one guardian. The collision
    // isn't touched here; the next Update clears it.
    m_desc.State = kBroken;
    ActiveRoom().CloseRoomDoors();
    ActiveRoom().SetRoomClear(false);
    return true;
}

// The guardians come in turn: the one not met yet, or either by the seed before the first.
void GridEntity_Statue::ReleaseGuardian()
{
    const bool metA = RunState().GameStateFlag(kFlagMetGuardianA);
    const bool metB = RunState().GameStateFlag(kFlagMetGuardianB);
    RNG rng;
    rng.SetSeed(m_desc.SpawnSeed, kGuardianShift);
    const uint32_t roll = rng.Next();
    // If just one guardian has been met, the other comes whatever the roll. With none or both met,
    // an even roll gives kGuardianA and an odd one kGuardianB. The flag below is set even if the
    // spawn fails.
    const bool first = (roll % 2 == 0 && !(metA && !metB)) || (metB && !metA);
    const int32_t type = first ? kGuardianA : kGuardianB;
    // The room's list counts the guardian among the enemies that shut the doors.
    Entity* guardian = ActiveRoom().Spawn(type, 0, GetPosition(), Vector2(), nullptr, 0, rng.Next());
    RunState().SetGameStateFlag(first ? kFlagMetGuardianA : kFlagMetGuardianB);
    if (guardian != nullptr)
        guardian->Update();
}
