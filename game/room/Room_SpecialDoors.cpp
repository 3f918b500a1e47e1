/*
 * Decides whether a cleared boss room, or a floor's start room, gains a special door or prize, and
 * places it. Each attempt checks the floor, the room and the run, then looks for a free slot that
 * the layout allows, preferring the one the player came back through for doors with a single
 * target. PlaceExitDoor builds the door; opening it, dust and sound are left to the attempt. Deal
 * doors are also subject to a chance, and the floor stored on success both lowers later chances
 * and lets the door be restored without a new roll.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "core/Difficulty.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/ExitDoorIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/RoomIds.h"
#include "entity/Entity.h"
#include "entity/FeedbackServices.h"
#include "entity/FirstPlayer.h"
#include "items/PoolServices.h"
#include "entity/RunRecordServices.h"
#include "entity/RunStateServices.h"
#include "grid/GridEntity_Door.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "pickups/Entity_Effect.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "room/RunningGame.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int kDoorSlotCount = 8;
// The same decoration seed is used for deal doors and for the other exits; the different shift
// index gives each its own sequence of slots.
constexpr uint32_t kDevilSlotShiftIdx = 10;
constexpr uint32_t kExitSlotShiftIdx = 5;
constexpr int32_t kRushDoorFloor = 6;
constexpr int32_t kPaleFleshStage = 8;
constexpr int32_t kHiddenFloorStage = 11;
constexpr int kHiddenFloorDoorSlot = 1;
constexpr int32_t kFastClearLastFrame = 1800;
constexpr int32_t kFastClearCounter = 25;
constexpr int32_t kLevelFlagDealChance = 0;
constexpr int32_t kLevelFlagRedHeartDamage = 2;
constexpr int32_t kLevelFlagDealChanceSmall = 6;
constexpr int32_t kLevelFlagFastClear = 16;
constexpr int32_t kDailyCertainDeal = 17;
constexpr int32_t kStartRoomPrizeShake = 8;
constexpr int32_t kWaveDealWave = 11;
constexpr int32_t kWaveHardDealWave = 12;

// Outward steps of the four walls, by slot mod 4: left, up, right, down.
constexpr float kOutward[4][2] = {{-1.0f, 0.0f}, {0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};

int32_t LayoutType(const RoomDescriptor* record)
{
    // Type 0 stands for a missing record or layout as well.
    return record != nullptr && record->Data != nullptr ? record->Data->Type : 0;
}

float UnitDraw()
{
    return static_cast<float>(Random()) * RNG::kUnitScale;
}

const Entity_Player* FirstPlayerBody()
{
    return Entity_Player::From(Run::FirstPlayerIfAny());
}

// Copies of the deal item the first player has in any form: owned, as its zodiac's pick, or
// in one of its active slots.
int32_t DealItemCopies(const Entity_Player& player)
{
    // GetDevilRoomChance asks only whether the sum is above 1: one owned copy and the zodiac's
    // pick make 2 and earn the bonus.
    int32_t copies = player.GetCollectibleNum(CollectibleDealChance);
    if (player.Inventory.HasCollectible(CollectibleZodiacCopy) && player.GetZodiacEffect() == CollectibleDealChance)
        ++copies;
    if (player.GetActiveItem(0) == CollectibleDealChance)
        ++copies;
    if (player.GetActiveItem(1) == CollectibleDealChance)
        ++copies;
    // The third slot counts only while the effect that grants it is active.
    if (player.GetActiveItem(2) == CollectibleDealChance &&
        player.GetEffects().HasCollectibleEffect(CollectibleThirdActiveSlot))
        ++copies;
    return copies;
}

// The share left of the chance after a deal on a recent floor.
float RecentDealFactor(int32_t stage, int32_t lastDealStage)
{
    // Stage 0 means no deal yet. After a deal on stage 3, stage 4 keeps a quarter of the chance,
    // stage 5 a half, and stage 6 all of it.
    if (lastDealStage == 0)
        return 1.0f;
    const int32_t distance = stage - lastDealStage;
    if (distance == 0 || distance == 1)
        return 0.25f;
    return distance == 2 ? 0.5f : 1.0f;
}

} // namespace

// Works in three steps whose order matters: bonuses are added, the sum is scaled by how recent the
// last deal was, and then special rules replace the result. It is not capped, so values above 1
// occur; TrySpawnDevilRoomDoor treats 1 and above as certain. Without a player or a level it is 0.
float Room::GetDevilRoomChance() const
{
    const Entity_Player* player = FirstPlayerBody();
    Level* level = Running().CurrentLevel();
    if (player == nullptr || level == nullptr)
        return 0.0f;
    float chance = player->Inventory.HasCollectible(CollectibleDealChance) ? 0.11f : 0.01f;
    if (player->Inventory.HasCollectible(CollectibleDealChanceBonus))
        chance += 0.15f;
    if (DealItemCopies(*player) > 1)
        chance += 0.05f;
    if (player->GetActiveItem(0) == CollectibleDealActiveA)
        chance += 0.125f;
    if (player->GetActiveItem(0) == CollectibleDealActiveB)
        chance += 0.175f;
    if (level->GetStateFlag(kLevelFlagDealChance))
        chance += 0.35f;
    // The two damage bonuses are separate and add up. With no items, no other flags and no red
    // heart damage, the sum is 0.01 + 0.35 + 0.99 = 1.35, which is certain; with a deal on the
    // floor before, it drops to 0.3375.
    if (!m_redHeartDamage)
        chance += 0.35f;
    if (!level->GetStateFlag(kLevelFlagRedHeartDamage))
        chance += 0.99f;
    if (level->GetStateFlag(kLevelFlagDealChanceSmall))
        chance += 0.1f;
    chance *= RecentDealFactor(level->GetStage(), RunState().LastDevilRoomStage());
    // Comes after the sums, so it cancels every bonus above, but before the items below, which can
    // still bring the chance back.
    if (level->IsDevilRoomDisabled())
        chance = 0.0f;
    if (player->Inventory.HasCollectible(CollectibleDealCertain) || player->GetEffects().HasCollectibleEffect(CollectibleDealCertain))
        chance = 66.6f;
    if (Run::IsDailyRun() && RunState().DailySpecialDate() == kDailyCertainDeal &&
        !RunState().GameStateFlag(RunFlagDailyDealSpent))
        chance = 1.0f;
    // Tested after the certain deal, so a player with both items gets 1 and not 66.6. Either value
    // passes the roll.
    if (player->Inventory.HasCollectible(CollectibleDealAlways))
        chance = 1.0f;
    const int32_t difficulty = CurrentStepFacts().Difficulty;
    if (IsWaveDifficulty(difficulty))
    {
        const int32_t dealWave = difficulty == DifficultyWaveHard ? kWaveHardDealWave : kWaveDealWave;
        // In wave modes only the wave number counts: whatever was worked out above is replaced by
        // 0 or 1. The hard mode waits one wave longer, until 12 instead of 11.
        chance = level->GetWaveModeWave() < dealWave ? 0.0f : 1.0f;
    }
    return chance;
}

// The first slot from the first, going round, that the layout has and no door holds; with a
// deal room layout, the slot must also face one of its doors.
int Room::FindExitDoorSlot(int first, const RoomDescriptor* dealRoom) const
{
    const RoomLayout* layout = m_descriptor != nullptr ? m_descriptor->Data : nullptr;
    if (layout == nullptr)
        return -1;
    // Starting at 6, the order is 6, 7, 0, 1 and so on to 5. Each slot is tried once, and -1 means
    // that none fits.
    for (int i = 0; i < kDoorSlotCount; ++i)
    {
        const int slot = (first + i) % kDoorSlotCount;
        if (!layout->HasDoor(slot) || GetDoor(slot) != nullptr)
            continue;
        // Slots repeat the four walls, so the wall opposite is two further on, modulo 4: slot 4 on
        // the left needs slot 2, on the right, in the deal room.
        if (dealRoom != nullptr && (dealRoom->Data == nullptr || !dealRoom->Data->HasDoor((slot + 2) % 4)))
            continue;
        return slot;
    }
    return -1;
}

// The door the player came back through, when it came from target and the slot is free.
int Room::ReturnDoorSlot(int32_t target) const
{
    const Level* level = Running().CurrentLevel();
    const RoomLayout* layout = m_descriptor != nullptr ? m_descriptor->Data : nullptr;
    // Applies only when the previous room was the target itself, so that the door is put back
    // where the player walked through it. Callers fall back to FindExitDoorSlot on -1.
    if (level == nullptr || layout == nullptr || level->GetPreviousRoomIndex() != target)
        return -1;
    const int32_t enter = level->GetEnterDoor();
    // The entry door can be negative, so this is tested before it is used as a slot.
    return enter >= 0 && layout->HasDoor(enter) && GetDoor(enter) == nullptr ? enter : -1;
}

uint32_t Room::FirstExitDoorSlot(uint32_t shiftIdx) const
{
    const uint32_t seed = GetDecorationSeed();
    if (seed == 0)
        Log(LOG_ASSERT, "RNG Seed is zero!\n");
    RNG rng;
    rng.SetSeed(seed, shiftIdx);
    // The result is 0 to 7 and depends only on the decoration seed and the shift index, so another
    // attempt with the same seed starts its search at the same slot.
    return rng.RandomInt(kDoorSlotCount);
}

GridEntity_Door* Room::PlaceExitDoor(int slot, int32_t target, int32_t currentType, int32_t targetType)
{
    // The door is fetched again after spawning because that is how a failure shows: an empty slot
    // gives null. The target and room types are set before the caller opens the door.
    SpawnDoor(slot);
    GridEntity_Door* door = GetDoor(slot);
    if (door == nullptr)
        return nullptr;
    door->TargetRoomIndex = target;
    door->SetRoomTypes(currentType, targetType);
    door->Slot = slot;
    return door;
}

bool Room::HasDoorTo(int32_t target) const
{
    // Keeps the boss rush and pale flesh attempts, which can run more than once, from placing a
    // second door to the same room.
    for (int slot = 0; slot < kDoorSlotCount; ++slot)
    {
        const GridEntity_Door* door = GetDoor(slot);
        if (door != nullptr && door->TargetRoomIndex == target)
            return true;
    }
    return false;
}

// Puffs of dust blown out of a new deal door, each spun away from the wall's middle line.
void Room::SpawnDealDoorDust(int slot, int32_t subtype)
{
    // Slots 4 to 7 share the outward steps of slots 0 to 3.
    const float dx = kOutward[slot % 4][0];
    const float dy = kOutward[slot % 4][1];
    const Vector2 centre = GetDoorSlotPosition(slot);
    // Between 5 and 8 puffs.
    const int32_t count = static_cast<int32_t>(Random() & 3u) + 5;
    for (int32_t i = 0; i < count; ++i)
    {
        const float along = 2.0f * UnitDraw() - 1.0f;
        const float out = 5.0f * UnitDraw();
        const float radius = 20.0f * UnitDraw();
        const uint32_t seed = Random();
        const float angle = 2.0f * std::numbers::pi_v<float> * UnitDraw();
        const Vector2 position = centre + Vector2(radius * std::cos(angle), radius * std::sin(angle));
        // The first part pushes against the outward step, into the room, at up to 5; the second
        // drifts along the wall by up to 1 either way. For a left door the step is (-1, 0), so the
        // velocity is (out, -along).
        const Vector2 velocity(-out * dx - along * dy, -out * dy + along * dx);
        Entity* dust = ActiveRoom().Spawn(EntEffect, EffectDealDoorDust, position, velocity, nullptr, subtype, seed);
        if (dust == nullptr)
            continue;
        // The sign tells on which side of the door's middle line the puff starts. For a left door,
        // a puff below the centre has a negative value and turns with side -1. The speed of the
        // turn is 2 to 12.
        const float side = -dy * (position.X - centre.X) + dx * (position.Y - centre.Y) < 0.0f ? -1.0f : 1.0f;
        dust->SetRotation((10.0f * UnitDraw() + 2.0f) * side);
        // Lasts 30 to 39, so the puffs do not all vanish at once.
        dust->SetTimeout(static_cast<int32_t>(Random() % 10u) + 30);
        dust->Update();
    }
}

bool Room::TrySpawnDevilRoomDoor(bool animate)
{
    // Counted before any test, so refused attempts count as well.
    ++m_exitDoorTries;
    Level* level = Running().CurrentLevel();
    if (level == nullptr || !level->CanSpawnDevilRoom() || !IsCurrentRoomLastBoss())
        return false;
    const float chance = GetDevilRoomChance();
    // The roll is made even when the chance is certain, and a chance of 1 or more wins against any
    // roll. A chance of 0.36 against a roll of 0.5 loses, and the deal is then disabled for the
    // floor.
    if (chance <= level->RollDevilRoom() && chance < 1.0f)
    {
        level->DisableDevilRoom();
        return false;
    }
    // Two doors are offered only while the deal room has no layout yet, since its type is still
    // open. If they cannot be placed, the single door is tried.
    if (FirstPlayer::HasCollectible(CollectibleDealTwinDoors) && level->GetRoomByIdx(RoomIndexDeal).Data == nullptr &&
        TrySpawnTwinDealDoors(animate))
        return true;
    return TrySpawnOneDealDoor(animate);
}

// A cleared last boss room entered again: a deal door its clear made on this floor comes back
// in its slot without a second roll, which could take away a door the player has seen.
bool Room::TryRestoreDevilRoomDoor()
{
    Level* level = Running().CurrentLevel();
    // Both deal door methods store the floor once they have placed a door, so an equal floor means
    // the roll was already won. Otherwise this is an ordinary attempt without dust or sound.
    if (level == nullptr || RunState().LastDevilRoomStage() != level->GetStage())
        return TrySpawnDevilRoomDoor(false);
    if (!level->CanSpawnDevilRoom() || !IsCurrentRoomLastBoss())
        return false;
    if (FirstPlayer::HasCollectible(CollectibleDealTwinDoors) && level->GetRoomByIdx(RoomIndexDeal).Data == nullptr &&
        TrySpawnTwinDealDoors(false))
        return true;
    return TrySpawnOneDealDoor(false);
}

// Needs a current descriptor with a layout. It collects the free slots, shuffles them with the
// seeded generator and uses the first two, so the same seed and the same free slots give the same
// doors.
bool Room::TrySpawnTwinDealDoors(bool animate)
{
    Level* level = Running().CurrentLevel();
    const uint32_t seed = GetDecorationSeed();
    if (seed == 0)
        Log(LOG_ASSERT, "RNG Seed is zero!\n");
    RNG rng;
    rng.SetSeed(seed, kDevilSlotShiftIdx);
    const int first = static_cast<int>(rng.RandomInt(kDoorSlotCount));
    int slots[kDoorSlotCount];
    int count = 0;
    for (int i = 0; i < kDoorSlotCount; ++i)
    {
        const int slot = (first + i) % kDoorSlotCount;
        if (m_descriptor->Data->HasDoor(slot) && GetDoor(slot) == nullptr)
            slots[count++] = slot;
    }
    // Refused before anything is placed, so the caller can still try a single door.
    if (count < 2)
        return false;
    ShuffleInts(slots, slots + count, rng);
    const int32_t types[2] = {ROOM_DEVIL, ROOM_ANGEL};
    for (int i = 0; i < 2; ++i)
    {
        // Both doors lead to the same room index and differ only in their target type, devil first
        // and angel second.
        GridEntity_Door* door = PlaceExitDoor(slots[i], RoomIndexDeal, ROOM_DEFAULT, types[i]);
        if (door == nullptr)
            continue;
        door->Open();
        if (animate)
            SpawnDealDoorDust(slots[i], i == 0 ? 1 : 0);
    }
    if (animate)
    {
        Run::PlaySound(SoundDevilDoor, 1.0f, 2, false, 1.0f);
        Run::PlaySound(SoundAngelDoor, 1.0f, 2, false, 1.0f);
    }
    RunState().SetLastDevilRoomStage(level->GetStage());
    return true;
}

bool Room::TrySpawnOneDealDoor(bool animate)
{
    Level* level = Running().CurrentLevel();
    // The deal room must be set up first: its layout gives the door's type and sound, and limits
    // which slots can face it.
    level->InitializeDevilAngelRoom(false, false);
    const RoomDescriptor& dealRoom = level->GetRoomByIdx(RoomIndexDeal);
    const int32_t type = LayoutType(&dealRoom);
    // The return slot is used without the test for a facing door, as the player has already come
    // through it.
    int slot = ReturnDoorSlot(RoomIndexDeal);
    if (slot < 0)
        slot = FindExitDoorSlot(static_cast<int>(FirstExitDoorSlot(kDevilSlotShiftIdx)), &dealRoom);
    if (slot < 0)
        return false;
    if (type == ROOM_DEVIL)
        RunState().SetGameStateFlag(RunFlagDevilDoorMade);
    GridEntity_Door* door = PlaceExitDoor(slot, RoomIndexDeal, ROOM_DEFAULT, type);
    if (door == nullptr)
        return false;
    door->Open();
    RunState().SetLastDevilRoomStage(level->GetStage());
    if (animate)
    {
        Run::PlaySound(type == ROOM_DEVIL ? SoundDevilDoor : SoundAngelDoor, 1.0f, 2, false, 1.0f);
        SpawnDealDoorDust(slot, type == ROOM_DEVIL ? 1 : 0);
    }
    return true;
}

bool Room::TrySpawnBossRushDoor(bool ignoreTime)
{
    ++m_exitDoorTries;
    // Checked before the times are read, so the log lines appear only in a room that could have
    // the door.
    if (!IsCurrentRoomLastBoss() || LabyrinthAdjustedStage() != kRushDoorFloor || HasDoorTo(RoomIndexBossRushRoom))
        return false;
    const int32_t time = RunState().RunTimeCounter();
    const int32_t par = RunState().BossRushParTime();
    Log(LOG_INFO, "Vov clear time: %d\n", time);
    Log(LOG_INFO, "Par time: %d\n", par);
    // A time equal to par still counts. Past par, the carried prize item or ignoreTime opens the
    // door all the same.
    if (time > par && !FirstPlayer::CarriesItem(CollectibleStartRoomPrize) && !ignoreTime)
    {
        Log(LOG_INFO, "Did not meet par time, did not spawn boss rush door.\n");
        return false;
    }
    Log(LOG_INFO, "Spawning boss rush door\n");
    int slot = ReturnDoorSlot(RoomIndexBossRushRoom);
    if (slot < 0)
        slot = FindExitDoorSlot(static_cast<int>(FirstExitDoorSlot(kExitSlotShiftIdx)), nullptr);
    // The current room's type comes from its layout here, while the deal doors use the default
    // type.
    GridEntity_Door* door = slot >= 0 ? PlaceExitDoor(slot, RoomIndexBossRushRoom, LayoutType(m_descriptor), ROOM_BOSSRUSH)
                                      : nullptr;
    if (door == nullptr)
        return false;
    door->Open();
    door->SpawnDust();
    RunState().SetGameStateFlag(RunFlagBossRushDoorMade);
    return true;
}

bool Room::TrySpawnPaleFleshDoor(bool animate, bool ignoreTime)
{
    ++m_exitDoorTries;
    const int32_t stage = LabyrinthAdjustedStage();
    const RunStateServices::RunContext context = RunState().CurrentRunContext();
    // A run with its own end stage gets the door only if that end lies beyond this floor, so an
    // end stage of 8 refuses it. The time is measured in frames, and a count equal to par passes.
    if (!Run::IsAchievementUnlocked(AchievementPaleFleshDoor) || !IsCurrentRoomLastBoss() ||
        (context.Present && context.EndStage <= stage) || stage != kPaleFleshStage || HasDoorTo(RoomIndexPaleFlesh) ||
        (CurrentStepFacts().FrameCount > RunState().PaleFleshParTime() && !ignoreTime))
        return false;
    int slot = ReturnDoorSlot(RoomIndexPaleFlesh);
    if (slot < 0)
        slot = FindExitDoorSlot(static_cast<int>(FirstExitDoorSlot(kExitSlotShiftIdx)), nullptr);
    GridEntity_Door* door = slot >= 0 ? PlaceExitDoor(slot, RoomIndexPaleFlesh, LayoutType(m_descriptor), ROOM_DEFAULT)
                                      : nullptr;
    if (door == nullptr)
        return false;
    door->Open();
    if (animate)
        door->SpawnDust();
    RunState().SetGameStateFlag(RunFlagPaleFleshDoorMade);
    return true;
}

// The eleventh floor's start room opens its top door onto the hidden floor, once that way
// is unlocked and the run's challenge or daily run allows it. The door stays shut.
bool Room::TrySpawnHiddenFloorDoor()
{
    const Level* level = Running().CurrentLevel();
    const RunStateServices::RunContext context = RunState().CurrentRunContext();
    if (level == nullptr || !IsStartRoom() || level->GetStage() != kHiddenFloorStage ||
        !Run::IsAchievementUnlocked(AchievementHiddenFloorDoor) || (context.Present && !context.FinalPath))
        return false;
    Log(LOG_INFO, "Spawning Vadu Viruz door\n");
    // Only this one slot will do; unlike the other exits, no other is searched for when it is
    // taken.
    if (GetDoor(kHiddenFloorDoorSlot) != nullptr)
    {
        Log(LOG_INFO, "[warn] no space for Vadu Viruz door\n");
        return false;
    }
    return PlaceExitDoor(kHiddenFloorDoorSlot, RoomIndexHiddenFloor, LayoutType(m_descriptor),
                         RoomTypeBoss) != nullptr;
}

bool Room::TryTriggerFastClearHint()
{
    ++m_exitDoorTries;
    Level* level = Running().CurrentLevel();
    // The first floor's boss must be beaten by frame 1800, which still counts while 1801 does not.
    // The flag is tested as well, so the hint sounds once per floor.
    if (level == nullptr || RunState().IsModifiedRun() || Records().EventCounter(kFastClearCounter) <= 0 ||
        level->GetStateFlag(kLevelFlagFastClear) || !IsCurrentRoomLastBoss() || level->GetStage() != 1 ||
        CurrentStepFacts().FrameCount > kFastClearLastFrame)
        return false;
    // TrySpawnStartRoomSecret requires this flag, so without the fast clear the prize stays
    // hidden.
    level->SetStateFlag(kLevelFlagFastClear, true);
    Run::PlaySound(SoundFastClearHint, 1.0f, 2, false, 1.0f);
    m_soundscape.HintSoundTimer = 0;
    return true;
}

// A bomb in the first floor's start room, after the fast clear, uncovers the hidden prize.
bool Room::TrySpawnStartRoomSecret()
{
    Level* level = Running().CurrentLevel();
    if (level == nullptr || level->GetStage() != 1 || !level->GetStateFlag(kLevelFlagFastClear) || !IsStartRoom() ||
        Pools().IsCollectibleTaken(CollectibleStartRoomPrize))
        return false;
    // Taken out of the pools before it is spawned, so the same item is not also drawn from them
    // elsewhere.
    Pools().RemoveCollectibleFromPool(CollectibleStartRoomPrize);
    ActiveRoom().Spawn(EntPickup, PickupFixedCollectible, GetCenterPos(), Vector2(), nullptr, 0, GetSpawnSeed());
    Feedback().ShakeScreen(kStartRoomPrizeShake);
    for (Entity* entity : m_entityList.GetRoomList())
    {
        auto* effect = Entity_Effect::From(entity);
        // Moves the matching effects already in the room to state 1 as the prize appears.
        if (effect != nullptr && effect->Variant == EffectStartRoomSecret)
            effect->State = 1;
    }
    return false;
}
