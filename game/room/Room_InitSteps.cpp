/*
 * Prepares a room as it is entered: clears per-visit state, counts the visit in the run's records,
 * decides on doors, and adds entities and grid pieces on top of what the layout holds. The steps
 * share the room's descriptor, its grid and the facts of the current step, and return early when
 * their condition does not hold. The crawl space rock and the start room slot draw on seeds kept
 * with the level or the descriptor, so repeated entries decide alike, while other spawns use
 * Random(). First-visit steps rely on m_firstVisit or the descriptor's visit count still
 * describing the present entry.
 */
#include <algorithm>
#include <string>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "animation/AnmCache.h"
#include "core/Difficulty.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/GridIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SeedEffectIds.h"
#include "entity/Entity.h"
#include "entity/FeedbackServices.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"
#include "entity/RunStateServices.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "room/RoomConfig.h"
#include "room/RunningGame.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kCrawlSpaceShiftIdx = 35;
constexpr int kCrawlSpaceRoomTries = 3;
constexpr int kCrawlSpaceCellTries = 10;
// The daily date on which a surprise miniboss marks the run.
constexpr int32_t kDateSurpriseMiniboss = 17;
constexpr int32_t kGameFlagSurpriseMinibossDate = 29;
constexpr int32_t kShopVisitsForAchievement = 6;
constexpr int32_t kRoomIndexBackwardsEntry = -7;
constexpr int32_t kRoomIndexError = -2;
constexpr int kBackwardsDoorSlot = 3;
constexpr int32_t kLevelFlagStartRoomSecret = 16;
constexpr int32_t kPortalUnset = -99999;
const Vector2 kCrawlSpaceCollectibleShift(10.0f, 30.0f);
constexpr int kWaveDecorationRow = 4;
constexpr int kWaveDecorationPath = 900;
constexpr int kSlotStartRoomCell = 26;
constexpr int32_t kStartRoomSlotCollectibles = 8;
constexpr int32_t kGameFlagDevilRoomEntered = 6;

// Records without layout data are refused first, because the room type is read through Data. Boss,
// miniboss and challenge rooms never qualify; every other type does.
bool IsCrawlSpaceRockRoom(const RoomDescriptor* record)
{
    if (record == nullptr || record->Data == nullptr)
        return false;
    const int32_t type = record->Data->Type;
    return type != ROOM_BOSS && type != ROOM_MINIBOSS && type != ROOM_CHALLENGE;
}

// The type is checked before the cast, since Run::Player(0) gives a plain Entity. Callers must
// cope with a null result.
const Entity_Player* FirstPlayer()
{
    Entity* player = Run::Player(0);
    return player != nullptr && player->Type == EntPlayer ? static_cast<const Entity_Player*>(player) : nullptr;
}

// Adds up copies rather than distinct items, so three copies of one item and one of another count
// as 4.
int32_t CollectiblesHeld(const Entity_Player& player)
{
    int32_t count = 0;
    for (int32_t copies : player.Inventory.CollectibleNum)
        count += copies;
    return count;
}

} // namespace

// Brings the per-visit state back to its start values. The mark fields belong together: while a
// failed mark from an earlier visit stayed set, UpdateEnemyMark would neither mark an enemy nor
// pay a reward.
void Room::ResetEntryState()
{
    m_population.ForgetDeaths();
    m_firstEnemyDead = false;
    m_markedEnemy = EntityHandle();
    m_markFailed = false;
    m_markedDeathPos = Vector2();
    m_bloodFromWallsDuration = 0;
    m_bloodFromWallsCount = 0;
    m_view.ResetShockwaveIds();
    m_slowDownDuration = 0;
    m_bombRainTimer = 0;
    DecorationCount = 0;
    m_enterFrame = CurrentStepFacts().FrameCount;
    m_pendingGridRemovals.reset();
}

bool Room::IsStartRoom() const
{
    const Level* level = Running().CurrentLevel();
    return level != nullptr && level->GetCurrentRoomIndex() == level->GetStartingRoomIndex();
}

// Needs a descriptor to be set already. Both conditions must hold together: the surprise miniboss
// in this room and a special date of 17 for the run.
void Room::FlagSurpriseMinibossDate()
{
    if (m_descriptor->GetSurpriseMiniboss() && RunState().DailySpecialDate() == kDateSurpriseMiniboss)
        RunState().SetGameStateFlag(kGameFlagSurpriseMinibossDate);
}

void Room::CountShopVisit()
{
    if (Type != ROOM_SHOP)
        return;
    // AddShopVisit stands first so that the visit is recorded in wave modes too; only the
    // achievement is withheld there. Once the count has reached 6, each later visit asks for the
    // unlock again.
    if (Records().AddShopVisit() >= kShopVisitsForAchievement && !CurrentStepFacts().IsWaveMode())
        Run::UnlockAchievement(AchievementShopVisits);
}

// The first matching rule wins, so the order matters. Under ChallengeEverythingLocked a miniboss
// room gets a locked door rather than bars, while secret, super secret and curse rooms pass on to
// the later rules. A secret room with an uncleared surprise miniboss gets bars, and only without
// one can its door end up hidden.
int32_t Room::ChooseEntryDoorVariant(int32_t roomType, int32_t challenge, bool unclearedMiniboss,
                                     int32_t targetRoomIndex)
{
    const bool secret = roomType == ROOM_SECRET || roomType == ROOM_SUPERSECRET;
    if (!secret && roomType != ROOM_CURSE && challenge == ChallengeEverythingLocked)
        return GridEntity_Door::VARIANT_LOCKED;
    if (roomType == ROOM_MINIBOSS || unclearedMiniboss)
        return GridEntity_Door::VARIANT_BARS;
    if (targetRoomIndex == kRoomIndexBackwardsEntry)
        return GridEntity_Door::VARIANT_KEY_FAMILIAR_TARGET;
    return secret ? GridEntity_Door::VARIANT_HIDDEN : GridEntity_Door::VARIANT_UNLOCKED;
}

// The backwards challenge enters its special boss room from below: the door leads back to
// the floor's start.
void Room::SpawnChallengeReturnDoor(const RoomConfig::Room& layout)
{
    const StepFacts facts = CurrentStepFacts();
    const Level* level = Running().CurrentLevel();
    if (facts.Challenge != ChallengeBossRoomStart || level == nullptr ||
        level->GetCurrentRoomIndex() != kRoomIndexBackwardsEntry)
        return;
    SpawnDoor(kBackwardsDoorSlot);
    // The slot may still be empty after the spawn, so the door is looked up and tested before its
    // fields are set.
    GridEntity_Door* door = GetDoor(kBackwardsDoorSlot);
    if (door == nullptr)
        return;
    door->TargetRoomIndex = level->GetStartingRoomIndex();
    door->CurrentRoomType = layout.Type;
    door->TargetRoomType = ROOM_DEFAULT;
    // Only a door that came out of SpawnDoor without a variant gets one chosen here; a variant
    // already set is kept.
    if (door->GetDoorVariant() == GridEntity_Door::VARIANT_UNSET)
    {
        const bool unclearedMiniboss = m_descriptor->GetSurpriseMiniboss() && !IsClear();
        door->SetDoorVariant(static_cast<GridEntity_Door::eVariant>(
            ChooseEntryDoorVariant(layout.Type, facts.Challenge, unclearedMiniboss, door->TargetRoomIndex)));
    }
    // Sprite and animation come last, once the target, the room types and the variant are settled.
    door->LoadSprite();
    door->PlayStateAnimation();
}

// The rock that hides the floor's crawl space: one room of the floor, drawn from the floor's
// own seed, holds it in one of its grid entities.
void Room::PlaceCrawlSpaceRock()
{
    // Cleared before any early return, so a room that does not hold the rock never keeps an index
    // from an earlier call.
    m_dungeonRockIdx = -1;
    Level* level = Running().CurrentLevel();
    if (level == nullptr)
        return;
    // Each room of the floor repeats the same draws from the same seed, so they agree on one list
    // index and only the room with that index goes on. This makes the number and order of the
    // Next() calls part of the result: one added draw would move the rock.
    RNG rng;
    rng.SetSeed(level->GetDungeonPlacementSeed(), kCrawlSpaceShiftIdx);
    const uint32_t roomCount = static_cast<uint32_t>(std::max(level->GetRoomCount(), 0));
    int32_t chosen = -1;
    // Up to three rooms are drawn, and the first suitable one ends the loop. With 12 rooms a draw
    // of 29 gives list index 5; if that is a boss room the next draw is tried, and three misses
    // leave the floor without a rock.
    for (int tries = 0; tries < kCrawlSpaceRoomTries && chosen < 0; ++tries)
    {
        const uint32_t value = rng.Next();
        // A floor without rooms falls back to index 0 instead of taking a remainder by zero.
        const int32_t listIndex = roomCount == 0 ? 0 : static_cast<int32_t>(value % roomCount);
        if (IsCrawlSpaceRockRoom(level->GetRoomInSlot(listIndex)))
            chosen = listIndex;
    }
    if (chosen < 0 || chosen != m_descriptor->ListIndex)
        return;
    const uint32_t cells = static_cast<uint32_t>(GetGridSize());
    // The same generator carries on for the cell. Empty cells and walls use up a try, so a sparse
    // room can miss ten times and keep the index -1.
    for (int tries = 0; tries < kCrawlSpaceCellTries; ++tries)
    {
        const uint32_t value = rng.Next();
        const int index = cells == 0 ? 0 : static_cast<int>(value % cells);
        const GridEntity* entity = GetGridEntity(index);
        if (entity != nullptr && entity->GetType() != GridEntityType::Wall)
        {
            m_dungeonRockIdx = index;
            return;
        }
    }
}

// A crawl space holds its items a little lower and pulls everything down in its empty cells.
void Room::FillCrawlSpace()
{
    // The shift is added to the present position, so a second call would move the items again. A
    // collectible at (320, 280) ends at (330, 310).
    for (Entity* entity : m_entityList.GetRoomList())
    {
        if (entity->Type == EntPickup && entity->Variant == PickupCollectible)
            entity->Position += kCrawlSpaceCollectibleShift;
    }
    const int cells = GetGridSize();
    for (int index = 0; index < cells; ++index)
    {
        if (m_gridEntities[index] == nullptr)
            SpawnGridEntity(index, GridEntityType::Gravity, 0, Random(), 0);
    }
}

// Decorations around the middle of the wave modes' ordinary rooms; a new bound every round.
void Room::SpawnWaveDecorations(const RoomConfig::Room& layout, RNG& rng)
{
    if (!CurrentStepFacts().IsWaveMode() || layout.Type != ROOM_DEFAULT)
        return;
    const int width = GetGridWidth();
    const int height = GetGridHeight();
    // The anchor, the middle column of row 4, must lie inside the grid. In a grid 15 wide and 9
    // high it is 7 + 4 * 15 = cell 67.
    if (width / 2 >= width || height <= kWaveDecorationRow)
        return;
    const Vector2 base = GetGridPosition(width / 2 + kWaveDecorationRow * width);
    // Each test draws a bound from 3 to 7, so rounds 0 to 2 always run and there are never more
    // than seven. The test that ends the loop draws as well, which shifts whatever is taken from
    // rng afterwards.
    for (uint32_t i = 0; i < rng.Next() % 5u + 3u; ++i)
    {
        const int index = GetGridIndex(FindFreePickupSpawnPosition(base, 0.0f, false));
        // A spot off the grid or already taken costs the round without a retry, so fewer than
        // three decorations may appear.
        if (index < 0 || m_gridEntities[index] != nullptr)
            continue;
        SpawnGridEntity(index, GridEntityType::Decoration, DecorationWaveProp, rng.Next(), 0);
        SetGridPath(index, kWaveDecorationPath);
    }
}

// The floor's two marker records show where they were set when their room is entered.
void Room::SpawnMarkers()
{
    Level* level = Running().CurrentLevel();
    if (level == nullptr)
        return;
    for (int32_t slot = 0; slot < 2; ++slot)
    {
        const int32_t roomIndex = level->GetPortalRoomIndex(slot);
        const int32_t cell = level->GetPortalGridIndex(slot);
        // The unset value is ruled out before the lookup. Records are compared by address, so a
        // marker shows only when this room's descriptor is the level's own entry for that index.
        if (roomIndex == kPortalUnset || &level->GetRoomByIdx(roomIndex) != m_descriptor)
            continue;
        // A record read back from a save may name a cell this room does not have.
        if (cell < 0 || cell >= GetGridSize())
        {
            Log(LOG_WARN, "Room: marker %d at cell %d lies outside the room\n", slot, cell);
            continue;
        }
        // The slot number goes along as the subtype, so the two holes can be told apart.
        ActiveRoom().Spawn(EntEffect, EffectLinkedHole, GetGridPosition(cell), Vector2(), nullptr, slot, Random());
    }
}

void Room::SpawnStartRoomSecretEffect()
{
    const Level* level = Running().CurrentLevel();
    // The level is tested before its flag is read, and the effect stays away once the prize
    // collectible has been taken.
    if (CurrentStepFacts().Stage != 1 || level == nullptr || !level->GetStateFlag(kLevelFlagStartRoomSecret) || !IsStartRoom() ||
        Pools().IsCollectibleTaken(CollectibleStartRoomPrize))
        return;
    ActiveRoom().Spawn(EntEffect, EffectStartRoomSecret, GetCenterPos(), Vector2(), nullptr, 0, Random());
}

void Room::CountRoomTypeEntry(const RoomConfig::Room& layout)
{
    if (layout.Type == ROOM_DEVIL)
        RunState().SetGameStateFlag(kGameFlagDevilRoomEntered);
    // Counts only while VisitedCount is still 0, so this step has to run before the present entry
    // is added to it.
    if (layout.Type == ROOM_TREASURE && m_descriptor->VisitedCount == 0)
        Records().AddTreasureRoomVisit();
}

// A crawl space seen for the first time turns its block rocks into walls.
void Room::SealCrawlSpaceRocks()
{
    const int width = GetGridWidth();
    const int height = GetGridHeight();
    // Row 0 and column 0 are left out, while the last row and column are included.
    for (int row = 1; row < height; ++row)
    {
        for (int column = 1; column < width; ++column)
        {
            const int index = GetGridIndexAt(column, row);
            const GridEntity* entity = GetGridEntity(index);
            if (entity == nullptr || entity->GetType() != GridEntityType::RockBlock)
                continue;
            // The path value is reset while the rock is still in place; then the wall replaces the
            // rock and is set up in two steps, Init before PostInit.
            SetGridPath(index, 0);
            GridEntity* wall = PutGridEntity(index, GridEntityType::Wall);
            wall->Init(Random());
            wall->PostInit();
        }
    }
}

// The BossID cases are settled before the seed effect is looked at. The backwards challenge makes
// exceptions: with BossDoorless the doors stay once the room is clear, and with BossWithoutWalls
// they stay throughout. BossGoldRoom has no exception.
bool Room::RemovesAllDoors() const
{
    const StepFacts facts = CurrentStepFacts();
    const bool backwards = facts.Challenge == ChallengeBossRoomStart;
    if (BossID == BossDoorless)
        return !(backwards && IsClear());
    if (BossID == BossWithoutWalls)
        return !backwards;
    if (BossID == BossGoldRoom)
        return true;
    if (!facts.HasSeedEffect(SeedSealedLastBoss))
        return false;
    Level* level = Running().CurrentLevel();
    // A floor without a last boss room (-1) must not match the records that have no slot.
    return level != nullptr && level->GetLastBossRoomListIndex() >= 0 &&
           level->GetCurrentRoomDesc().ListIndex == level->GetLastBossRoomListIndex();
}

// The backwards challenge's start: its trophy on the first floor, a beam of light elsewhere.
// Only on the first visit: both are kept with the room, so a later visit would add another.
void Room::SpawnChallengeStartReward()
{
    const StepFacts facts = CurrentStepFacts();
    const Level* level = Running().CurrentLevel();
    if (facts.Challenge != ChallengeBossRoomStart || level == nullptr || !m_firstVisit)
        return;
    if (!IsStartRoom() && level->GetCurrentRoomIndex() != kRoomIndexError)
        return;
    if (facts.Stage == 1)
        ActiveRoom().Spawn(EntPickup, PickupTrophy, GetCenterPos(), Vector2(), nullptr, 0, Random());
    else
        ActiveRoom().Spawn(EntEffect, EffectLightBeam, GetCenterPos(), Vector2(), nullptr, 0, Random());
}

void Room::SpawnStartRoomSlot()
{
    // An odd decoration seed rules the slot out, so the choice is fixed for each room and half of
    // the possible seeds allow it.
    if ((m_descriptor->DecorationSeed & 1u) != 0 || !IsStartRoom() || CurrentStepFacts().IsWaveMode() || !m_firstVisit)
        return;
    const Entity_Player* player = FirstPlayer();
    // The limit is exclusive: eight held copies are not enough, nine are.
    if (player == nullptr || CollectiblesHeld(*player) <= kStartRoomSlotCollectibles)
        return;
    // Passing the decoration seed instead of a fresh random number gives the slot the same seed
    // whenever it is made for this room.
    ActiveRoom().Spawn(EntSlot, SlotCostume, GetGridPosition(kSlotStartRoomCell), Vector2(), nullptr, 0,
                       m_descriptor->DecorationSeed);
}

void Room::ShowMinibossTitle(const RoomConfig::Room& layout)
{
    if (layout.Type != ROOM_MINIBOSS || IsClear())
        return;
    const Entity_Player* player = FirstPlayer();
    const RoomConfig* rooms = Running().Rooms();
    // The room table may be absent, and so may the player; the title is still shown, with the name
    // in question left empty.
    const std::string name = rooms != nullptr ? rooms->GetMinibossName(layout.Variant) : std::string();
    Feedback().ShowItemText((player != nullptr ? player->Name : std::string()) + " VS " + name, std::string());
}
