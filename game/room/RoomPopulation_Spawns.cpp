/*
 * Turns a room's layout into entities and grid entities, and can bring its enemies back later. One
 * value is drawn per layout spawn; it picks an entry and then seeds the entry's resolving and
 * spawning. Resolving settles script changes, unlocks and variants, after which the final type
 * decides between the entity and the grid path. Cells marked in the descriptor's ConsumedSpawns
 * are skipped. SpawnLayout has to choose m_tintedRockIdx before it spawns anything, since the rock
 * code compares cells with it. The order of RNG draws is part of the result: an extra draw shifts
 * the ones after it.
 */
#include "room/RoomPopulation.h"

#include <algorithm>
#include <bitset>
#include <cstdlib>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "core/Difficulty.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/GridIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/Entity.h"
#include "entity/Entity_NPC.h"
#include "entity/FirstPlayer.h"
#include "entity/FloorServices.h"
#include "entity/NpcTraits.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "entity/RunStateServices.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "grid/GridEntity_Poop.h"
#include "items/ItemConfig.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"

using ZIRK::Math::Vector2;

namespace {

// An entry is resolved and spawned from the same seed; the different indices, 7 and 35, are what
// set the two sequences apart.
constexpr uint32_t kResolveShiftIdx = 7;
constexpr uint32_t kSpawnEntryShiftIdx = 35;
constexpr uint32_t kSpawnStreamShiftIdx = 11;
constexpr uint32_t kSpawnShiftIdx = 11;
constexpr int kOneScreenWidth = 13;
constexpr int kOneScreenHeight = 7;

// The first flag ends resolving before the stage and rare variants, the second turns off the
// random rock and poop kinds, and the third keeps a rock on the tinted cell from being varied into
// something else.
constexpr uint32_t kLayoutFlagKeepVariants = 1;
constexpr uint32_t kLayoutFlagPlainGrid = 2;
constexpr uint32_t kLayoutFlagTintedRockCell = 8;
constexpr uint32_t kCurseLabyrinth = 1u << 1;
constexpr int32_t kSpecialDateKin = 7;
constexpr int kDoorReach = 3;
constexpr uint32_t kTrinketPoopShiftIdx = 13;

struct GridId
{
    int32_t Id;
    GridEntityType Type;
    // -1 keeps the entry's variant.
    int32_t Variant;
};

// A fixed variant overrides the entry's own: id 1494 gives Poop with variant 4 whatever the layout
// says, while id 1000 gives Rock and passes the entry's variant on.
constexpr GridId kGridIds[] = {
    {1000, GridEntityType::Rock, -1},        {1001, GridEntityType::RockBomb, -1},
    {1002, GridEntityType::RockAlt, -1},     {1300, GridEntityType::TNT, -1},
    {1400, GridEntityType::FirePlace, 0},    {1410, GridEntityType::FirePlace, 1},
    {1490, GridEntityType::Poop, 1},         {1494, GridEntityType::Poop, 4},
    {1495, GridEntityType::Poop, 2},         {1496, GridEntityType::Poop, 3},
    {1497, GridEntityType::Poop, 5},         {1498, GridEntityType::Poop, 6},
    {1500, GridEntityType::Poop, 0},         {1900, GridEntityType::RockBlock, -1},
    {1930, GridEntityType::Spikes, -1},      {1931, GridEntityType::SpikesOnOff, -1},
    {1940, GridEntityType::Web, -1},         {3000, GridEntityType::Pit, -1},
    {4000, GridEntityType::Lock, -1},        {4500, GridEntityType::PressurePlate, -1},
    {5000, GridEntityType::Statue, 0},       {5001, GridEntityType::Statue, 1},
    {9000, GridEntityType::TrapDoor, -1},    {9100, GridEntityType::Stairs, -1},
    {10000, GridEntityType::Gravity, -1},
};

// The lookup can't fail: an id without a row becomes a Decoration that keeps the entry's variant.
GridId GridIdOf(int32_t id)
{
    for (const GridId& entry : kGridIds)
    {
        if (entry.Id == id)
            return entry;
    }
    return {id, GridEntityType::Decoration, -1};
}

bool IsEntityType(int32_t type)
{
    // GridLayoutEffect is a layout id but counts as an entity here; SpawnLayoutEntity turns it
    // into EntEffect before spawning.
    return type >= EntPlayer && type <= GridLayoutEffect;
}

// Whether the room keeps an entity of the kind when it is left and cleared: such an entity
// marks its layout cell used for good. Asked of a layout entry before any entity exists, so
// from the rules the kinds keep.
bool IsKeptKind(int32_t type, int32_t variant)
{
    switch (type)
    {
    case EntBomb: case EntPickup: case EntSlot:
        return true;
    case EntEffect:
        return IsAlwaysKeptEffect(variant) || IsKeptDebrisEffect(variant);
    default:
        return NpcTraits::Has(type, variant, NpcTrait::SavedWithRoom | NpcTrait::SavedUnlessSpawned);
    }
}

// What a cleared room still spawns from its layout.
bool SpawnsInClearRoom(int32_t type, int32_t variant)
{
    switch (type)
    {
    case NpcShootingHead: case NpcEyedBlock: case NpcLaserHead: case NpcSpikedRoller: case NpcSuctionHead:
    case NpcPulsingSuctionHead:
        return true;
    // Variant 0 of this block stays away from a cleared room; the other variants come back.
    case NpcSlidingSpikeBlock:
        return variant != 0;
    default:
        return IsKeptKind(type, variant);
    }
}

struct StageGroups
{
    // G1 holds on stages 3 and 4, or on stage 2 in wave mode, whatever the stage type. G2 to G5
    // need the third look and stand for the stage pairs 1-2, 3-4, 5-6 and 7-8.
    bool G1, G2, G3, G4, G5, Unlocked;
    // No door of the room stands within three cells of the entry.
    bool AwayFromDoors;
    // The run's special date or challenge that brings out the walkers that fire rings.
    bool SpecialDate;
};

// The floor's stage, one further down on a floor that joins two (the labyrinth curse).
int32_t EffectiveStage()
{
    // With the curse, stage 2 counts as 3, which on a third-look floor moves the monsters from the
    // G2 rules to the G3 rules.
    return CurrentStepFacts().Stage + ((Floor().Curses() & kCurseLabyrinth) != 0 ? 1 : 0);
}

StageGroups StageGroupsNow(int32_t stage, bool awayFromDoors)
{
    const StepFacts facts = CurrentStepFacts();
    const bool alt = facts.StageType == StageTypeThirdLook;
    // These values are matched to the StageGroups members by position, so the two orders have to
    // change together.
    return {CurrentStepFacts().IsWaveMode() ? stage == 2 : (stage == 3 || stage == 4),
            alt && (stage == 1 || stage == 2),
            alt && (stage == 3 || stage == 4),
            alt && (stage == 5 || stage == 6),
            alt && (stage == 7 || stage == 8),
            Run::IsAchievementUnlocked(AchievementNoPlaceholders),
            awayFromDoors,
            RunState().DailySpecialDate() == kSpecialDateKin || facts.Challenge == ChallengeDisguisedItems};
}

// Pickups whose better kinds must be unlocked first; a locked one falls back.
struct UnlockRule
{
    int32_t Variant;
    int32_t Subtype;
    int32_t Achievement;
    int32_t Fallback;
};

// Read as variant, subtype, achievement, fallback: variant 10 with subtype 8 becomes subtype 2
// while achievement 328 is locked. No fallback is itself a locked subtype of this table, so one
// replacement is enough.
constexpr UnlockRule kUnlockRules[] = {
    {40, 4, 226, 0}, {10, 7, 224, 0}, {20, 5, 242, 0}, {20, 6, 240, 0},
    {30, 4, 333, 0}, {10, 8, 328, 2}, {10, 11, 391, 2},
};

void ApplyUnlockChecks(RoomLayoutEntry& entry, uint32_t value)
{
    for (const UnlockRule& rule : kUnlockRules)
    {
        if (entry.Variant == rule.Variant && entry.Subtype == rule.Subtype &&
            !Run::IsAchievementUnlocked(rule.Achievement))
        {
            entry.Subtype = static_cast<uint16_t>(rule.Fallback);
            return;
        }
    }
    // Cards carry their achievement in the item configuration instead of the table. Subtype 0 is
    // not looked up and passes unchanged.
    if (entry.Variant != PickupCard || entry.Subtype == 0)
        return;
    const ItemConfig* items = Run::ItemConfiguration();
    const ItemConfig::Card* card = items != nullptr ? items->GetCard(entry.Subtype) : nullptr;
    // A negative AchievementID means the card needs no unlock. An unknown card, or a missing
    // configuration, also leaves the entry alone; value seeds the draw of a replacement.
    if (card != nullptr && card->AchievementID >= 0 && !Run::IsAchievementUnlocked(card->AchievementID))
        entry.Subtype = static_cast<uint16_t>(Pools().DrawCard(value, true, true, false));
}

// Variant is left as it was and carries over to the new type, so a caller that wants another one
// sets it after this call.
void Replace(RoomLayoutEntry& entry, int32_t type)
{
    entry.Type = type;
    entry.Subtype = 0;
}

// The stage variants of the monsters; true when a rule fired.
bool ApplyStageVariant(RoomLayoutEntry& entry, RNG& rng, const StageGroups& g, int32_t roomType)
{
    // The order inside the conditions matters. A stage flag tested before RandomInt saves the draw
    // on other stages, while a roll tested first is always used up. Swapping them would change the
    // later rolls for the same seed, including those of ApplyAlternateVariant.
    switch (entry.Type)
    {
    case NpcHeadWalker:
        // The roll gives 0 to 4 and three of these values pass, so the chance is 60 percent.
        if (g.G2 && rng.RandomInt(5) < 3) { entry.Variant = HeadWalkerFiery; return true; }
        return false;
    case NpcWorm: case NpcChargingWorm: case NpcShootingWorm:
        // All three worm types end as NpcChargingWorm with variant 1; the variant is set after
        // Replace, which doesn't touch it.
        if (g.G3 && rng.RandomInt(2) == 0)
        {
            Replace(entry, NpcChargingWorm);
            entry.Variant = 1;
            return true;
        }
        return false;
    case NpcFleeingSpawner:
        if (g.G3 && rng.RandomInt(2) == 0) { entry.Variant = 1; return true; }
        return false;
    case NpcRegrowingWalker:
        if (g.G4 && rng.RandomInt(2) == 0) { entry.Variant = 2; return true; }
        return false;
    case NpcBouncingBurster:
        if (g.G3 && rng.RandomInt(2) == 0) { entry.Variant = 2; return true; }
        return false;
    case NpcRockSurprise:
        // One in 5 on the G1 stages, one in 15 elsewhere. The roll is made even while the
        // replacement is locked.
        if (rng.RandomInt(g.G1 ? 5 : 15) == 0 && g.Unlocked) { Replace(entry, NpcGuardedShooter); return true; }
        return false;
    case NpcHopper:
        if (g.G2 && rng.RandomInt(5) < 3) { Replace(entry, NpcGlowingHopper); return true; }
        // Reached on a G2 stage only after the first roll failed, so there the chance is 40
        // percent of 20 percent, or 8 percent; on other stages it is the full 20 percent.
        if (rng.RandomInt(5) == 0 && g.Unlocked) { Replace(entry, NpcBurstHopper); return true; }
        return false;
    case NpcLineCharger:
        if (rng.RandomInt(5) == 0 && g.Unlocked) { Replace(entry, NpcDiagonalCharger); return true; }
        return false;
    case NpcLungingHead:
        if (rng.RandomInt(5) == 0) { entry.Variant = 2; return true; }
        return false;
    case NpcAxisLaserShooter:
        if (entry.Variant != AxisLaserShooterThrower && g.G5 && rng.RandomInt(2) == 0)
        {
            entry.Variant = 3;
            return true;
        }
        return false;
    case NpcWallRoller: case NpcBurrowingWalker:
        if (g.G5 && rng.RandomInt(2) == 0) { entry.Variant = 1; return true; }
        return false;
    case NpcShootingHopper:
        // Leaving before the roll keeps the shop's hopper as it is; outside a shop it shares the
        // rule below.
        if (roomType == ROOM_SHOP)
            return false;
        [[fallthrough]];
    case NpcExplodingJumper:
        if (rng.RandomInt(5) == 0 && g.Unlocked) { Replace(entry, NpcAxisHopper); return true; }
        return false;
    case NpcAttackingHeadWalker:
        // A miss here falls through to the G2 rule, so a reviving walker can still turn fiery.
        if (g.Unlocked && entry.Variant == HeadWalkerReviving && rng.RandomInt(10) == 0)
        {
            Replace(entry, NpcInvulnerableWalker);
            return true;
        }
        if (g.G2 && rng.RandomInt(5) < 3) { entry.Variant = HeadWalkerFiery; return true; }
        return false;
    case NpcBouncingDrifter: case NpcBouncyB:
        if (g.G4 && rng.RandomInt(2) == 0) { entry.Variant = 1; return true; }
        return false;
    case NpcPuffWalker:
        if (g.G2 && rng.RandomInt(5) < 2) { entry.Variant = HeadWalkerFiery; return true; }
        return false;
    case NpcSwingingAnchor:
        if (rng.RandomInt(5) == 0 && g.Unlocked && g.AwayFromDoors) { entry.Variant = 1; return true; }
        return false;
    case NpcWallCrawlerShots: case NpcWallCrawlerLaser: case NpcWallPatroller:
        if (rng.RandomInt(5) == 0 && g.Unlocked) { Replace(entry, NpcWallCrawlerFlame); return true; }
        return false;
    case NpcInvulnerableWalker:
        if (g.SpecialDate && rng.RandomInt(5) == 0) { entry.Variant = InvulnerableWalkerRings; return true; }
        return false;
    default:
        return false;
    }
}

// The rare looks of some monsters.
void ApplyAlternateVariant(RoomLayoutEntry& entry, RNG& rng)
{
    // Each number is a one-in-n roll, tried in turn until one hits. Group A misses all three with
    // 20/21 * 24/25 * 99/100, about 0.905, so it gives variant 1 in about 9.5 percent of cases;
    // group B comes to about 5 percent and group C to about 5.7.
    static constexpr uint32_t kGroupA[] = {21, 25, 100};
    static constexpr uint32_t kGroupB[] = {25, 100};
    static constexpr uint32_t kGroupC[] = {21, 100};
    const uint32_t* rolls = nullptr;
    size_t count = 0;
    // Only a plain monster gets these rolls; a variant chosen by the layout is not replaced by
    // variant 1.
    if (entry.Variant == 0)
    {
        switch (entry.Type)
        {
        case NpcAttackingFly: case NpcFleeingBurster: case NpcRegrowingWalker: case NpcBouncingBurster:
        case NpcDriftingShooter: case NpcRockSurprise:
            rolls = kGroupA; count = 3; break;
        case NpcShieldedCharger: case NpcFirstPlayerOnly: case NpcFastChargingWorm: case NpcTurningEye:
            rolls = kGroupB; count = 2; break;
        case NpcHopper: case NpcRegrowingAnchor: case NpcTeleportingChaser: case NpcAxisLaserShooter:
        case NpcShootingHead: case NpcSlidingSpikeBlock: case NpcSplittingWanderer: case NpcSpittingFly:
        case NpcLobbingWanderer:
            rolls = kGroupC; count = 2; break;
        default:
            break;
        }
    }
    switch (entry.Type)
    {
    case NpcRingHopper: case NpcFleeingBurster: case NpcDriftingShooter: case NpcRegrowingAnchor:
    case NpcAxisLaserShooter: case NpcFastChargingWorm: case NpcLobbingWanderer:
        // This roll doesn't look at the present variant. The list for variant 1 was picked before
        // it, so a hit in the loop below still replaces the 2.
        if (rng.RandomInt(100) == 0)
            entry.Variant = 2;
        break;
    default:
        break;
    }
    for (size_t i = 0; i < count; ++i)
    {
        if (rng.RandomInt(rolls[i]) == 0)
        {
            entry.Variant = 1;
            return;
        }
    }
}

} // namespace

// A challenge or daily run opens the trap doors of the error room only on its alternative path.
void RoomPopulation::ResolveLayoutEntry(RoomLayoutEntry& entry, int index, uint32_t seed)
{
    const StepFacts facts = CurrentStepFacts();
    RNG rng;
    rng.SetSeed(seed, kResolveShiftIdx);
    // Fireplace ids become the NPC before the script hook runs, so the hook is given the entity
    // type and not the layout id.
    if (entry.Type == GridLayoutFireplace)
    {
        entry.Type = NpcFireplace;
        entry.Variant = rng.Next() % 40 == 0 ? 1 : 0;
    }
    else if (entry.Type == GridLayoutRedFireplace)
    {
        entry.Type = NpcFireplace;
        entry.Variant = 1;
    }
    // The type passes through an unsigned local and is copied back, so a change made by the hook
    // takes effect.
    uint32_t type = static_cast<uint32_t>(entry.Type);
    const bool handled =
        LuaCallbacks::PreRoomEntitySpawn(type, entry.Variant, entry.Subtype, static_cast<uint32_t>(index), seed);
    entry.Type = static_cast<int32_t>(type);
    // This stands before the handled check, so a random card becomes a definite one even when the
    // hook has claimed the entry.
    if (entry.Type == EntPickup && entry.Variant == PickupRandomCard)
    {
        entry.Variant = PickupCard;
        entry.Subtype = static_cast<uint16_t>(Pools().DrawCard(rng.Next(), false, true, true));
    }
    // A handled entry skips the rest: unlock checks, room rules, placeholder types and the stage
    // and rare variants.
    if (handled)
        return;
    if (entry.Type == EntPickup)
        ApplyUnlockChecks(entry, rng.Next());
    const int32_t stage = EffectiveStage();
    const bool special = facts.Challenge != 0 || Run::IsDailyRun();
    const bool altPath = special && RunState().CurrentRunContext().AltPath;
    const bool open = special ? altPath : true;
    // A trapdoor becomes a light beam in an angel room, and in any room from stage 10 on when
    // StageType isn't 0. In an error room on stage 8 or 9 it depends on the run: an ordinary run
    // has an even chance, a challenge or daily run does it for certain on the alternative path and
    // not at all off it.
    if (entry.Type == GridLayoutTrapdoor &&
        (m_room.Type == ROOM_ANGEL ||
         (m_room.Type == ROOM_ERROR && (stage == 8 || stage == 9) &&
          ((rng.RandomInt(2) == 0 && open) || (special && altPath))) ||
         (stage >= 10 && facts.StageType != 0)))
    {
        entry.Type = GridLayoutEffect;
        entry.Variant = EffectLightBeam;
    }
    ApplyRoomTypeVariant(entry);
    if (IsEntityType(entry.Type))
    {
        // ResolvePlaceholderEntityType works on a 32-bit variant while the entry stores 16 bits,
        // hence the local copy and the cast back.
        int32_t variant = entry.Variant;
        ResolvePlaceholderEntityType(entry.Type, variant);
        entry.Variant = static_cast<uint16_t>(variant);
    }
    if (m_room.HasLayoutFlags(kLayoutFlagKeepVariants))
        return;
    // A stage rule that fires ends the matter, so an entry never gets a rare look on top of a
    // stage variant.
    if (ApplyStageVariant(entry, rng, StageGroupsNow(stage, IsAwayFromDoors(index)), m_room.Type))
        return;
    ApplyAlternateVariant(entry, rng);
}

void RoomPopulation::ApplyRoomTypeVariant(RoomLayoutEntry& entry) const
{
    const RoomDescriptor* descriptor = m_room.GetDescriptor();
    // Wave mode exempts only the super secret room; in a curse room the chest changes in either
    // mode.
    if (entry.Type == EntPickup && entry.Variant == PickupChest &&
        ((m_room.Type == ROOM_SUPERSECRET && !CurrentStepFacts().IsWaveMode()) || m_room.Type == ROOM_CURSE))
        entry.Variant = PickupEternalChest;
    const RoomConfig::Room* layout = descriptor != nullptr ? descriptor->Data : nullptr;
    if (entry.Type == EntSlot && m_room.Type == ROOM_SUPERSECRET && layout != nullptr &&
        layout->Subtype == SuperSecretLayoutFortune)
        entry.Variant = SlotFortune;
}

// Measures distance in steps along columns and rows, not in a straight line, and checks only slots
// whose bit is set in AllowedDoors. Example with width 15: a door at index 7 is column 7, row 0,
// and cell 38 is column 8, row 2, so the distance is 1 + 2 = 3 and the cell counts as near.
// Without a descriptor every cell counts as away.
bool RoomPopulation::IsAwayFromDoors(int index) const
{
    const RoomDescriptor* descriptor = m_room.GetDescriptor();
    if (descriptor == nullptr)
        return true;
    const int width = m_room.GetGridWidth();
    for (int slot = 0; slot < Room::kDoorSlots; ++slot)
    {
        if ((descriptor->AllowedDoors & (1u << slot)) == 0)
            continue;
        const int door = m_room.m_doorGridIndices[slot];
        const int distance = std::abs(door % width - index % width) + std::abs(door / width - index / width);
        if (distance <= kDoorReach)
            return false;
    }
    return true;
}

bool RoomPopulation::SpawnLayoutEntry(int index, const RoomLayoutEntry& original, uint32_t seed)
{
    RoomDescriptor* descriptor = m_room.GetDescriptor();
    if (index < 0 || index >= m_room.GetGridSize())
        return false;
    // Works on a copy, because resolving rewrites the entry and the original belongs to the
    // layout.
    RoomLayoutEntry entry = original;
    ResolveLayoutEntry(entry, index, seed);
    RNG rng;
    rng.SetSeed(seed, kSpawnEntryShiftIdx);
    const RoomConfig::Room* layout = descriptor != nullptr ? descriptor->Data : nullptr;
    const uint32_t flags = layout != nullptr ? layout->Flags : 0;
    // Tested on the resolved type, so a cell whose rock was changed by the script hook loses this
    // protection.
    const bool tintedCell =
        (flags & kLayoutFlagTintedRockCell) != 0 && entry.Type == GridLayoutRock && index == m_tintedRockIdx;
    if (!tintedCell)
    {
        VaryAlternateStageRock(entry, rng);
        // One TNT in ten becomes a barrel. That is an NPC type, so the check below sends it down
        // the entity path.
        if (entry.Type == GridLayoutTnt && rng.Next() % 10 == 0)
        {
            entry.Type = NpcBarrel;
            entry.Variant = 0;
            entry.Subtype = 0;
        }
        else if (entry.Type == GridLayoutTrapdoor && !Floor().IsNextStageAvailable())
            entry.Type = GridLayoutWeb;
        else if (entry.Type == NpcShopkeeper && entry.Variant <= ShopkeeperGuy)
        {
            // Drawn before the unlock is asked, so the sequence doesn't depend on the player's
            // achievements. One value in four brings the special look.
            const uint32_t value = rng.Next();
            const bool plain = entry.Variant == 0;
            if (value % 4 == 0 && Run::IsAchievementUnlocked(plain ? 247 : 243))
                entry.Variant = plain ? ShopkeeperSpecial : ShopkeeperSpecialGuy;
        }
    }
    // The type is tested only now because the steps above can turn a grid id into an entity.
    if (!tintedCell && IsEntityType(entry.Type))
        return SpawnLayoutEntity(index, entry, rng);
    return SpawnLayoutGridEntity(index, entry, seed, rng);
}

// Turns about one in ten rocks of a default room on a third-look floor into the hazard of that
// stage pair. The draw is the last test in the chain, so entries that fail an earlier one use no
// random number and their later rolls stay put.
void RoomPopulation::VaryAlternateStageRock(RoomLayoutEntry& entry, RNG& rng) const
{
    const StepFacts facts = CurrentStepFacts();
    const RoomDescriptor* descriptor = m_room.GetDescriptor();
    const RoomConfig::Room* layout = descriptor != nullptr ? descriptor->Data : nullptr;
    if (entry.Type < GridLayoutRock || entry.Type > GridLayoutRockAlt || layout == nullptr ||
        layout->Type != ROOM_DEFAULT || facts.StageType != StageTypeThirdLook || rng.Next() % 10 != 0)
        return;
    // Takes the plain stage, without the extra step that EffectiveStage adds for the labyrinth
    // curse.
    switch (facts.Stage)
    {
    case 1: case 2:
        entry.Type = NpcFireplace;
        entry.Variant = rng.RandomInt(40) == 0 ? 1 : 0;
        break;
    case 3: case 4:
        entry.Type = GridLayoutPit;
        break;
    case 5: case 6:
        entry.Type = GridLayoutSpikes;
        break;
    case 7: case 8:
        entry.Type = GridLayoutHarmfulPoop;
        break;
    default:
        break;
    }
}

// Returns false when a cleared room holds the spawn back or when Spawn yields nothing. A grid
// entity already in the cell is destroyed first, so here the entity wins over the grid, the
// reverse of SpawnLayoutGridEntity.
bool RoomPopulation::SpawnLayoutEntity(int index, const RoomLayoutEntry& entry, RNG& rng)
{
    RoomDescriptor* descriptor = m_room.GetDescriptor();
    const int32_t type = entry.Type == GridLayoutEffect ? EntEffect : entry.Type;
    if (m_room.IsClear() && !SpawnsInClearRoom(type, entry.Variant))
        return false;
    if (GridEntity* grid = m_room.GetGridEntity(index))
        grid->Destroy(true);
    const Vector2 position = m_room.GetGridPosition(index);
    Entity* entity = ActiveRoom().Spawn(type, entry.Variant, position, Vector2(), nullptr, entry.Subtype, rng.Next());
    if (entity == nullptr)
        return false;
    // Ties the entity to its layout cell; RespawnEnemies uses this index to find and remove the
    // older occupants of cells it fills again.
    entity->SpawnGridIndex = index;
    // Asks about the entity that was really spawned, not the entry. A marked cell is passed over
    // by SpawnLayout and RespawnEnemies from then on, so a kept entity isn't doubled by its layout
    // entry.
    if (descriptor != nullptr && IsKeptKind(entity->Type, entity->Variant))
        descriptor->ConsumedSpawns.set(static_cast<size_t>(index));
    Log(LOG_INFO, "Spawn Entity with Type(%d), Variant(%d), Pos(%.2f,%.2f)\n", type, entry.Variant,
        static_cast<double>(position.X), static_cast<double>(position.Y));
    return true;
}

// The first grid entity in a cell wins: an occupied cell is refused before anything is rolled or
// counted.
bool RoomPopulation::SpawnLayoutGridEntity(int index, const RoomLayoutEntry& entry, uint32_t seed, RNG& rng)
{
    RoomDescriptor* descriptor = m_room.GetDescriptor();
    if (m_room.GetGridEntity(index) != nullptr)
        return false;
    const RoomConfig::Room* layout = descriptor != nullptr ? descriptor->Data : nullptr;
    // With no layout to ask, the random kinds are allowed.
    const bool varied = layout == nullptr || (layout->Flags & kLayoutFlagPlainGrid) == 0;
    const GridId id = GridIdOf(entry.Type);
    GridEntityType type = id.Type;
    uint32_t variant = id.Variant < 0 ? entry.Variant : static_cast<uint32_t>(id.Variant);
    if (entry.Type == GridLayoutRock && varied)
    {
        // The roll runs from 0 to 1000: ten values (0 to 9) give a bomb rock and six (10 to 15) an
        // alternative rock. The tinted cell ignores it, but the number is still drawn.
        const uint32_t roll = rng.RandomInt(1001);
        if (index == m_tintedRockIdx)
        {
            // One tinted rock in 20 can be the super special kind, provided its achievement is
            // unlocked.
            const bool special = rng.RandomInt(20) == 0 && Run::IsAchievementUnlocked(AchievementSpecialRock);
            type = special ? GridEntityType::RockSuperSpecial : GridEntityType::RockTinted;
        }
        else if (roll < 10)
            type = GridEntityType::RockBomb;
        else if (roll <= 15)
            type = GridEntityType::RockAlt;
    }
    if (type == GridEntityType::Poop && varied)
    {
        if (variant == GridEntity_Poop::Normal && rng.RandomInt(40) == 0)
            variant = GridEntity_Poop::Corn;
        // Holds for corn from the layout as well as from the roll above. Of 40 values, two give
        // gold and three rainbow, so a normal poop turns gold with 1/40 * 2/40, or one in 800.
        if (variant == GridEntity_Poop::Corn)
        {
            const uint32_t r = rng.RandomInt(40);
            if (r == 1 || r == 2)
                variant = GridEntity_Poop::Gold;
            else if (r >= 5 && r <= 7)
                variant = GridEntity_Poop::Rainbow;
        }
        // Comes last, so with the trinket 33 in 100 poops turn black whatever kind was chosen
        // before, gold and rainbow included.
        if (FirstPlayer::HasTrinket(TrinketBlackPoopHeart))
        {
            RNG trinket;
            trinket.SetSeed(rng.GetSeed(), kTrinketPoopShiftIdx);
            if (trinket.RandomInt(100) < 33)
                variant = GridEntity_Poop::Black;
        }
        if (descriptor != nullptr)
            ++descriptor->PoopCount;
    }
    if (entry.Type == GridLayoutPit && descriptor != nullptr)
        ++descriptor->PitsCount;
    GridEntity* grid = m_room.PutGridEntity(index, type);
    if (grid == nullptr)
        return false;
    // The variant has to be in place before Init runs with the spawn's seed.
    grid->SetVariant(variant);
    grid->Init(seed);
    return true;
}

// Goes through the layout again and spawns only its entities, leaving grid entries alone. When at
// least one appears, older entities from the same cells are removed and the doors close; when none
// does, the room is set clear.
void RoomPopulation::RespawnEnemies()
{
    RoomDescriptor* descriptor = m_room.GetDescriptor();
    if (descriptor == nullptr || descriptor->Data == nullptr)
        return;
    Log(LOG_INFO, "SpawnRNG seed: %u\n", descriptor->SpawnSeed);
    RNG rng;
    rng.SetSeed(descriptor->SpawnSeed, kSpawnStreamShiftIdx);
    std::bitset<Room::kMaxGridSize> cells;
    Entity* respawned[Room::kMaxGridSize] = {};
    int count = 0;
    for (const RoomLayoutSpawn& spawn : descriptor->Data->Spawns)
    {
        // Drawn before the skip tests, so a consumed or empty spawn doesn't shift the values of
        // those after it.
        const uint32_t value = rng.Next();
        // Layout positions count from the interior, grid positions include the wall around it,
        // hence the + 1 on both axes.
        const int index = m_room.GetGridIndexAt(spawn.X + 1, spawn.Y + 1);
        if (spawn.Entries.empty() || index < 0 || descriptor->ConsumedSpawns.test(static_cast<size_t>(index)))
            continue;
        RoomLayoutEntry entry = spawn.PickEntry(static_cast<float>(value) * RNG::kUnitScale);
        ResolveLayoutEntry(entry, index, value);
        // The count test keeps the writes to respawned within the array.
        if (!IsEntityType(entry.Type) || count == Room::kMaxGridSize)
            continue;
        if (GridEntity* grid = m_room.GetGridEntity(index))
            grid->Destroy(true);
        RNG step;
        step.SetSeed(value, kSpawnEntryShiftIdx);
        const Vector2 position = m_room.GetGridPosition(index);
        Entity* entity = ActiveRoom().Spawn(entry.Type, entry.Variant, position, Vector2(), nullptr, entry.Subtype,
                                            step.Next());
        if (entity == nullptr)
            continue;
        entity->Update();
        // Asked after the first Update, so the answer reflects the entity's state once it has run.
        // One entity that can shut doors is enough to make the room uncleared and restore its
        // reward.
        if (entity->CanShutDoors())
        {
            descriptor->SetClear(false);
            descriptor->SetNoReward(false);
        }
        entity->SpawnGridIndex = index;
        Log(LOG_INFO, "Spawn Entity with Type(%d), Variant(%d), Pos(%.2f,%.2f)\n", entry.Type, entry.Variant,
            static_cast<double>(position.X), static_cast<double>(position.Y));
        cells.set(static_cast<size_t>(index));
        respawned[count++] = entity;
    }
    if (count == 0)
    {
        m_room.SetClear(true);
        return;
    }
    for (Entity* entity : m_room.GetEntities()->GetRoomList())
    {
        // New and old entities can share a SpawnGridIndex, so the new ones are told apart by
        // pointer; without this test they would be removed too.
        const bool mine = std::find(respawned, respawned + count, entity) != respawned + count;
        if (!mine && entity->SpawnGridIndex >= 0 && entity->SpawnGridIndex < Room::kMaxGridSize &&
            cells.test(static_cast<size_t>(entity->SpawnGridIndex)))
            entity->Remove();
    }
    for (int slot = 0; slot < Room::kDoorSlots; ++slot)
    {
        if (GridEntity_Door* door = m_room.GetDoor(slot))
            door->Close(false);
    }
}

// Fills the room from the layout and needs a descriptor, whose SpawnSeed makes the picks
// repeatable.
void RoomPopulation::SpawnLayout(const RoomConfig::Room& layout)
{
    RoomDescriptor* descriptor = m_room.GetDescriptor();
    Log(LOG_INFO, "SpawnRNG seed: %u\n", descriptor->SpawnSeed);
    RNG rng;
    rng.SetSeed(descriptor->SpawnSeed, kSpawnShiftIdx);
    // Takes the first draw of the stream, so the tinted cell is known before any rock is spawned.
    m_tintedRockIdx = m_room.GetRandomTileIndex(rng.Next());
    for (const RoomLayoutSpawn& spawn : layout.Spawns)
    {
        // Drawn even for a spawn without entries, which keeps the later spawns on their own
        // values.
        const uint32_t value = rng.Next();
        if (spawn.Entries.empty())
            continue;
        // The scaled value selects among the entries; the same raw value later seeds the chosen
        // one.
        const RoomLayoutEntry& entry = spawn.PickEntry(static_cast<float>(value) * RNG::kUnitScale);
        const int column = spawn.X + 1;
        const int row = spawn.Y + 1;
        const int index = m_room.GetGridIndexAt(column, row);
        if (index < 0)
        {
            Log(LOG_WARN, "Room: spawn at %d, %d lies outside the room\n", spawn.X, spawn.Y);
            continue;
        }
        if (!descriptor->ConsumedSpawns.test(static_cast<size_t>(index)))
            SpawnLayoutEntry(index, entry, value);
    }
}

void RoomPopulation::SpawnDecorations(const RoomConfig::Room& layout, RNG& rng)
{
    // The base count is 0 to 3 plus 0 to 4, at most 7. A room larger in one direction adds up to
    // 8, for 15; one larger in both adds up to 8 and up to 17, for 32.
    const uint32_t low = rng.Next() & 3u;
    uint32_t count = low + rng.Next() % 5u;
    const bool wide = layout.Width > kOneScreenWidth;
    const bool tall = layout.Height > kOneScreenHeight;
    if (wide != tall)
        count += rng.Next() % 9u;
    else if (wide && tall)
    {
        count += rng.Next() % 9u;
        count += rng.Next() % 18u;
    }
    // An empty cell costs two draws, an occupied one a single draw.
    for (uint32_t draws = 0; draws < 2 * count;)
    {
        const int index = m_room.GetRandomTileIndex(rng.Next());
        if (index >= 0 && m_room.GetGridEntity(index) == nullptr)
        {
            // The decoration's seed comes from Random() and not from rng, so the same rng state
            // repeats the cells picked on an equal grid but not the seeds.
            m_room.SpawnGridEntity(index, GridEntityType::Decoration, 0, Random(), 0);
            draws += 2;
        }
        else
            draws += 1;
    }
}
