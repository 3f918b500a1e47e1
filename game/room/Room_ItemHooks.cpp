/*
 * Runs item effects that act on a whole room: filling it with poop over several frames, marking an
 * enemy and paying for its kill, blasting a newly entered room, and moving a shop's sale. The
 * update functions can be called again and again and decide from the room's state whether there is
 * work; m_roomCard, m_markFailed and the descriptor's discount index record when there is none
 * left. The mark reward and the sale use generators seeded from the descriptor, so they depend on
 * the room and not on the moment of the call.
 */
#include <bitset>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "core/Difficulty.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/RoomRuleIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/Entity.h"
#include "entity/EntityFlag.h"
#include "entity/FeedbackServices.h"
#include "entity/FirstPlayer.h"
#include "entity/RoomServices.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "room/RunningGame.h"

using ZIRK::Math::Vector2;

namespace {

// Set for the floor by the item whose blast clears every room entered for the first time.
constexpr int32_t kLevelFlagFloorBlast = 14;
constexpr int32_t kBlastShakeFrames = 60;
constexpr float kBlastDamage = 200.0f;
constexpr int32_t kBlastCountdown = 30;
constexpr uint32_t kMarkRewardShiftIdx = 8;
constexpr uint32_t kSaleRerollShiftIdx = 8;
constexpr int32_t kMarkRewards[5] = {PickupPill, PickupKey, PickupCoin, PickupBomb, PickupHeart};
constexpr float kMarkRewardStep = 40.0f;
// Poop variants of the card fill.
constexpr uint32_t kFillPoopSpecial = 6;
constexpr uint32_t kFillPoopDark = 5;
constexpr uint32_t kFillPoopLucky = 3;

Entity_Player* FirstEntityPlayer()
{
    return Entity_Player::From(Run::FirstPlayerIfAny());
}

int32_t MarkRewardSubtype(int32_t variant)
{
    if (variant == PickupCoin)
        return 2;
    return variant == PickupHeart ? HeartSoul : 0;
}

// The first test covers the types from EntNpcFirst up to, but not including, EntEffect, so effects
// never block a cell.
bool OccupiesCell(const Entity& entity)
{
    return (entity.Type >= EntNpcFirst && entity.Type < EntEffect) || entity.Type == EntPlayer || entity.Type == EntSlot ||
           entity.Type == EntPickup || entity.Type == EntBomb;
}

// The free cells of the walkable part of the room's shape, in index order.
struct FillCandidates
{
    // Only the first Count entries hold cells. The array has the size of the largest grid, so
    // adding each cell once cannot overrun it.
    int Cells[Room::kMaxGridSize];
    size_t Count = 0;

    void Take(size_t at)
    {
        // Later entries move down one place, which keeps the index order. Taking position 1 from
        // 16, 17, 18 leaves 16, 18 and a Count of 2. The position must be below Count.
        for (size_t i = at + 1; i < Count; ++i)
            Cells[i - 1] = Cells[i];
        --Count;
    }
};

// Cuts away the cells that the room's shape leaves out of its bounding grid. In a grid 27 wide and
// 15 high the halves are 13 and 7, so shape 9 skips columns below 13 in rows below 7. Shapes 2 and
// 7 keep rows 3 to 5; shapes 3 and 5 keep columns 5 to 9.
bool SkipsFillCell(int shape, int column, int row, int width, int height)
{
    switch (shape)
    {
    case 9: return column < width / 2 && row < height / 2;
    case 10: return column > width / 2 && row < height / 2;
    case 11: return column < width / 2 && row > height / 2;
    case 12: return column > width / 2 && row > height / 2;
    case 2:
    case 7: return row < 3 || row > 5;
    case 3:
    case 5: return column < 5 || column > 9;
    default: return false;
    }
}

void FindFillCandidates(const Room& room, const std::bitset<Room::kMaxGridSize>& occupied, FillCandidates& out)
{
    const int width = room.GetGridWidth();
    const int height = room.GetGridHeight();
    const int shape = room.GetRoomShape();
    // The loops leave out the outermost ring. A cell that holds nothing but a decoration still
    // counts as free.
    for (int row = 1; row < height - 1; ++row)
    {
        for (int column = 1; column < width - 1; ++column)
        {
            const int index = column + row * width;
            if (SkipsFillCell(shape, column, row, width, height) || occupied.test(static_cast<size_t>(index)))
                continue;
            const GridEntity* grid = room.GetGridEntity(index);
            if (grid != nullptr && grid->GetType() != GridEntityType::Decoration)
                continue;
            out.Cells[out.Count++] = index;
        }
    }
}

uint32_t FillPoopVariant(Entity_Player& player, RNG& fill)
{
    // The checks run in rising priority: a later hit replaces an earlier one. A roll is drawn only
    // when its item is held, so holding the item also changes how far the generator behind it has
    // advanced.
    uint32_t variant = 0;
    if ((FirstPlayer::HasCollectible(CollectibleFillPoopSpecial) ||
         FirstPlayer::HasCollectibleEffect(CollectibleFillPoopSpecial)) &&
        player.GetCollectibleRNG(CollectibleFillPoopSpecial).Next() % 100 < 33)
        variant = kFillPoopSpecial;
    if (FirstPlayer::HasTrinket(TrinketBlackPoopHeart) && player.GetTrinketRNG(TrinketBlackPoopHeart).Next() % 100 < 33)
        variant = kFillPoopDark;
    // With luck 0 the rolls 0 to 10 win, 11 in 100; luck 4 takes 20 off the roll, so 0 to 30 win.
    // The roll is made signed first because the difference may fall below zero.
    if (FirstPlayer::HasCollectible(CollectibleBetterPoop) &&
        static_cast<int32_t>(fill.Next() % 100) - static_cast<int32_t>(FirstPlayer::Luck() * 5.0f) <= 10)
        variant = kFillPoopLucky;
    return variant;
}

void MarkFirstEnemy(Room& room)
{
    for (Entity* entity : room.GetEntities()->GetRoomList())
    {
        if (!entity->IsVulnerableEnemy() || entity->HasEntityFlags(EntityFlag::Friendly))
            continue;
        // The room keeps the marked enemy even when the effect cannot be spawned. The effect gets
        // its target before its first update.
        room.SetMarkedEnemy(entity);
        if (Entity* mark =
                ActiveRoom().Spawn(EntEffect, EffectAppearingMark, entity->Position, Vector2(), nullptr, 0, Random()))
        {
            mark->SetTarget(entity);
            mark->Update();
        }
        return;
    }
}

// One roll in four raises a stat of the first player; the others drop a pickup where the marked
// enemy died.
void PayMarkReward(Room& room, uint32_t awardSeed)
{
    RNG reward;
    reward.SetSeed(awardSeed, kMarkRewardShiftIdx);
    // This branch ends the payment even without a player, so no pickup takes the place of the
    // stat. AddRandomStatStep goes on drawing from the same generator.
    if ((reward.Next() & 3u) == 0)
    {
        if (Entity_Player* first = FirstEntityPlayer())
            first->AddRandomStatStep(reward);
        return;
    }
    const int32_t variant = kMarkRewards[reward.Next() % 5];
    Entity* player = Run::FirstPlayerIfAny();
    Vector2 position = room.GetMarkedDeathPos();
    // A position of (0, 0) is taken to mean that no death was recorded; the pickup then goes to a
    // free spot near the player.
    if (position.X == 0.0f && position.Y == 0.0f && player != nullptr)
        position = room.FindFreePickupSpawnPosition(player->Position, kMarkRewardStep, false);
    if (Entity* pickup = ActiveRoom().Spawn(EntPickup, variant, position, Vector2(), player,
                                            MarkRewardSubtype(variant), reward.Next()))
        pickup->Update();
}

} // namespace

// One frame of the card that fills the room with poop; it goes on over later frames while
// free cells remain.
void Room::UpdateRoomCard()
{
    // Switched off first, so that a missing player ends the effect. It is set again below if free
    // cells are found.
    m_roomCard = false;
    Entity_Player* player = FirstEntityPlayer();
    if (player == nullptr)
        return;
    RNG& fill = player->GetCardRNG(CardRoomFill);
    std::bitset<kMaxGridSize> occupied;
    for (Entity* entity : m_entityList.GetRoomList())
    {
        const int index = GetGridIndex(entity->Position);
        if (OccupiesCell(*entity) && index >= 0)
            occupied.set(static_cast<size_t>(index));
    }
    // This draw happens on each frame ahead of the cell draws, whether or not the one in eight
    // chance brings a fly.
    if ((fill.Next() & 7u) == 0)
    {
        if (Entity* effect =
                ActiveRoom().Spawn(EntEffect, EffectAmbientFly, player->Position, Vector2(), nullptr, 0, Random()))
            effect->Update();
    }
    // The list is static and keeps its old contents, so Count must be zeroed before each search.
    static FillCandidates candidates;
    candidates.Count = 0;
    FindFillCandidates(*this, occupied, candidates);
    // Measured before any cell is filled, so the frame that fills the last cell still asks for
    // another one, which ends the effect if nothing has come free.
    m_roomCard = candidates.Count > 0;
    while (candidates.Count > 0)
    {
        // Before each poop there is a one in four chance to stop for this frame, so about three
        // appear per frame on average while cells last.
        if ((fill.Next() & 3u) == 0)
            break;
        const uint32_t variant = FillPoopVariant(*player, fill);
        const size_t pick = fill.Next() % candidates.Count;
        const int index = candidates.Cells[pick];
        candidates.Take(pick);
        SpawnGridEntity(index, GridEntityType::Poop, variant, fill.Next(), 0);
    }
}

// The marked enemy: the first vulnerable one while none is, and its reward once the room is
// clear with the mark kept.
void Room::UpdateEnemyMark()
{
    // Being without the item for a single update fails the mark until ResetEntryState clears it.
    if (!FirstPlayer::HasCollectible(CollectibleMarkEnemy))
        m_markFailed = true;
    // A failed mark is dropped. Otherwise an empty handle, as RecordMarkedKill leaves it, leads to
    // the next enemy being marked.
    if (m_markFailed)
        m_markedEnemy = EntityHandle();
    else if (m_markedEnemy.Get() == nullptr)
        MarkFirstEnemy(*this);
    if (m_descriptor == nullptr || !m_descriptor->IsClear() || m_markFailed)
        return;
    PayMarkReward(*this, m_descriptor->AwardSeed);
    // Setting the mark as failed after the payment keeps the next update from paying again.
    m_markFailed = true;
}

// The blast goes off once a first visit has settled for one frame, never while paused.
void Room::CheckFloorBlast()
{
    const Level* level = Running().CurrentLevel();
    // The frame count is tested for equality with 1, so later frames of the visit cannot set off
    // the blast again.
    if (level != nullptr && level->GetStateFlag(kLevelFlagFloorBlast) && m_firstVisit && m_initialized &&
        GetFrameCount() == 1 && !Run::IsPaused())
        WholeRoomExplossion();
}

// The item overlay shows its picture again as the whole room blows up.
void Room::WholeRoomExplossion()
{
    Feedback().ReplayItemOverlay();
    ++m_floorBlastCount;
    Run::ShakeScreen(kBlastShakeFrames);
    const EntityRef source = EntityRef::FromEntity(Run::FirstPlayerIfAny());
    for (Entity* entity : m_entityList.GetRoomList())
    {
        if (entity->IsActiveEnemy(false))
            entity->TakeDamage(kBlastDamage, 0, source, kBlastCountdown);
    }
    for (int slot = 0; slot < kDoorSlots; ++slot)
    {
        GridEntity_Door* door = GetDoor(slot);
        if (door != nullptr && door->GetState() != GridEntity_Door::STATE_OPEN)
            door->TryBlowOpen(true);
    }
    // Only the inner cells are destroyed; the outermost rows and columns stay as they are.
    for (int row = 1; row < GetGridHeight() - 1; ++row)
    {
        for (int column = 1; column < GetGridWidth() - 1; ++column)
        {
            if (GridEntity* grid = GetGridEntityAt(column, row))
                grid->Destroy(false);
        }
    }
    // These two doors are tried last, after the existing doors and the grid have been blasted, and
    // not at all in wave modes.
    if (!CurrentStepFacts().IsWaveMode())
    {
        TrySpawnBossRushDoor(true);
        TrySpawnPaleFleshDoor(true, true);
    }
}

// A shop's sale moves into the wares handed out so far, the same slot on every visit.
void Room::UpdateSaleReroll()
{
    if (m_descriptor == nullptr || !m_initialized || GetFrameCount() <= 1 ||
        !FirstPlayer::HasCollectible(CollectibleKeeperDropC))
        return;
    RoomDescriptor& record = *m_descriptor;
    // Without wares there is nothing to move, and the remainder below would be taken by zero. With
    // ShopItemIdx 3 a discount at slot 1 stays, while one at 5 or at -1 is drawn anew. The result
    // lies between 0 and 2, so the next update returns here.
    if (record.ShopItemIdx <= 0 || (record.ShopItemDiscountIdx != -1 && record.ShopItemDiscountIdx < record.ShopItemIdx))
        return;
    RNG reroll;
    reroll.SetSeed(record.DecorationSeed, kSaleRerollShiftIdx);
    record.ShopItemDiscountIdx = static_cast<int32_t>(reroll.Next() % static_cast<uint32_t>(record.ShopItemIdx));
}
