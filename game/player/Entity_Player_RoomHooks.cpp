#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "core/Run.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/CoopIds.h"
#include "core/ids/DamageIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PillIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityConfig.h"
#include "entity/EntityFlag.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/FeedbackServices.h"
#include "entity/FloorChangeServices.h"
#include "entity/FloorServices.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "player/Entity_Player.h"
#include "items/ItemHistory.h"
#include "player/PlayerStats.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Knife.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kDoorSlots = 8;
// Each later door of the room replaces the chosen one unless a draw is a multiple of this.
constexpr uint32_t kKeepEarlierDoor = 7;
constexpr float kCellSize = 40.0f;
// One cell into the room from the door of each side: left, up, right, down.
const Vector2 kIntoRoom[] = {{kCellSize, 0.0f}, {0.0f, kCellSize}, {-kCellSize, 0.0f}, {0.0f, -kCellSize}};

const Vector2 kWaveStart{320.0f, 280.0f};
const Vector2 kFirstStageStart{320.0f, 380.0f};
constexpr int32_t kWaveDifficulty = 2;
constexpr int32_t kLowerStartStage = 11;
constexpr float kLowerStartDrop = 100.0f;

// Shift rows of the floor reseeding: the running seed's step and the generators' own.
constexpr uint32_t kFloorSeedStepShift = 2;
constexpr uint32_t kFloorGeneratorShift = 12;
constexpr int32_t kFloorCollectibles[] = {44, 324, 316};

// The next seed of the floor's chain, and a generator on it.
void Reseed(RNG& generator, uint32_t& seed)
{
    RNG step;
    step.SetSeed(seed, kFloorSeedStepShift);
    seed = step.Next();
    if (seed == 0)
        Log(LOG_ASSERT, "RNG Seed is zero!\n");
    generator.SetSeed(seed, kFloorGeneratorShift);
}

bool IsClearStartCell(const RoomGrid& grid, int32_t index)
{
    return grid.IsFreeCell(index) && ActiveRoom().GridEntityInCell(index) == nullptr;
}

// The start spot of a floor is fixed, but the start room's layout or its decorations may fill
// that cell; the player then stands in the nearest cell that holds nothing.
Vector2 ClearStartPosition(const Vector2& position)
{
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    if (grid == nullptr)
        return position;
    const int32_t start = grid->GetGridIndex(position);
    if (start < 0 || IsClearStartCell(*grid, start))
        return position;
    Vector2 best = position;
    float bestSquared = -1.0f;
    for (int32_t index = 0; index < grid->GetSize(); ++index)
    {
        if (!IsClearStartCell(*grid, index))
            continue;
        const Vector2 centre = grid->GetGridPosition(index);
        const float squared = centre.DistanceSquared(position);
        if (bestSquared < 0.0f || squared < bestSquared)
        {
            best = centre;
            bestSquared = squared;
        }
    }
    return best;
}

constexpr float kShrinkUndo = 1.25f;
constexpr float kLargerBodyUndo = 0.8f;
constexpr float kSmallerBodyUndo = 1.25f;
constexpr int32_t kChargeShieldCarriedFrames = 5;
// The active items whose costume stays on when the room is left.
constexpr int32_t kActivesKeepingCostume[] = {CollectibleHeldStateA, CollectibleHeldStateB, CollectibleHeldStateC,
                                              CollectibleHeldStateD, CollectibleSpeedRampShield};
// The familiar the four bag trinkets leave in a room, its subtype by the trinket.
constexpr int32_t kRoomBagTrinkets[] = {113, 114, 115, 116};
constexpr int32_t kRoomBagFamiliar = 43;
constexpr uint32_t kWatchRoomMask = 3;
constexpr uint32_t kWatchStopChance = 10;

bool FirstPlayerDoubles()
{
    const Entity* first = Run::FirstPlayerIfAny();
    return first != nullptr && first->IsPlayer() &&
           static_cast<const Entity_Player*>(first)->GetActiveItem() == CollectibleBatteryDouble;
}

// The effect of a collectible that lasts frames, whatever its record says.
void AddTimedEffect(Entity_Player& player, int32_t id, int32_t frames, bool addCostume)
{
    const ItemConfig* items = player.Items();
    TemporaryEffect effect;
    effect.Kind = ItemConfig::ITEM_PASSIVE;
    effect.ID = id;
    effect.Item = items != nullptr ? items->GetCollectible(id) : nullptr;
    effect.Cooldown = frames;
    player.GetEffects().AddEffect(effect, addCostume);
}

// The challenge that takes one item back on each floor takes the oldest the player holds.
void TakeBackOldestItem(Entity_Player& player)
{
    const ItemHistory* history = Pools().RunItemHistory();
    if (history == nullptr)
        return;
    for (const ItemHistoryEntry& entry : history->GetEntries())
        if (player.Inventory.HasCollectible(entry.ItemID))
        {
            player.RemoveCollectible(entry.ItemID);
            return;
        }
}

void MapsOfTheFloor(Entity_Player& player)
{
    const bool everyMap = player.Inventory.HasCollectible(CollectibleEveryMap);
    if (everyMap || player.Inventory.HasCollectible(CollectibleFloorMap))
        FloorChanges().ApplyMapEffect();
    if (everyMap || player.Inventory.HasCollectible(CollectibleBlueFloorMap))
        FloorChanges().ApplyBlueMapEffect();
    const auto luckyCompass = [&player] {
        const uint32_t every = static_cast<uint32_t>(std::max(4 - static_cast<int32_t>(player.LuckStat()), 1));
        return Random() % every == 0;
    };
    if (everyMap || player.Inventory.HasCollectible(CollectibleFloorPlan) ||
        (player.Inventory.HasTrinket(TrinketFloorCompass) && luckyCompass()))
        FloorChanges().ApplyCompassEffect(true);
}

void GiftsOfTheFloor(Entity_Player& player)
{
    if (player.Inventory.HasTrinket(TrinketFloorEternal))
        player.Health.AddEternalHearts(FirstPlayerDoubles() ? 2 : 1);
    if (player.Inventory.HasCollectible(CollectibleFloorGlitch))
    {
        player.Actives.UseActiveItem(player, CollectibleFloorGlitchUse, false, true, false, true);
        player.Look.PlayExtraAnimation("Glitch");
    }
    if (player.Inventory.HasCollectible(CollectibleFloorZodiac))
    {
        if (!player.Inventory.HasCollectible(CollectibleSpeedRampShield) &&
            !player.GetEffects().HasCollectibleEffect(CollectibleSpeedRampShield))
            player.Costumes.TryRemoveCollectible(CollectibleSpeedRampShield, false);
        player.Stats.CacheFlags = PlayerStats::kAllCacheFlags;
    }
    if (player.Inventory.HasTrinket(TrinketFloorHeart))
        player.Health.AddHearts(1);
    if (CurrentStepFacts().Challenge == ChallengeBossRoomStart)
        TakeBackOldestItem(player);
}

void ScaleOnExit(Entity_Player& player)
{
    const TemporaryEffects& effects = player.GetEffects();
    if (player.Variant != PlayerMain)
        return;
    // Growing to three times the size earns its achievement in the scale's own rule.
    if (effects.HasCollectibleEffect(CollectibleRoomShrink))
        player.MultiplySpriteScale(kShrinkUndo);
    if (effects.HasCollectibleEffect(CollectibleRoomLarger))
        player.SizeScaleB = player.SizeScaleB * kLargerBodyUndo;
    if (effects.HasCollectibleEffect(CollectibleRoomSmaller))
        player.SizeScaleB = player.SizeScaleB * kSmallerBodyUndo;
}

void ReturnBorrowedActive(Entity_Player& player)
{
    const int32_t borrowed = player.Actives.BorrowedActiveItem;
    if (borrowed == 0)
        return;
    player.GetEffects().RemoveCollectibleEffect(CollectibleBorrowedActive);
    player.Actives.BorrowedActiveItem = 0;
    if (borrowed != player.GetActiveItem() && !player.Inventory.HasCollectible(borrowed))
        player.Costumes.TryRemoveCollectible(borrowed, false);
}

bool ActiveKeepsCostume(const Entity_Player& player, int32_t active)
{
    if (player.GetEffects().HasCollectibleEffect(active) && active != CollectibleSpeedEffect)
        return true;
    return std::find(std::begin(kActivesKeepingCostume), std::end(kActivesKeepingCostume), active) !=
           std::end(kActivesKeepingCostume);
}

// On the last red or soul half, a main player's blood stains the floor where it enters.
void StainLowHealthFloor(Entity_Player& player)
{
    constexpr float kStainAlpha = 180.0f / 255.0f;
    constexpr float kStainTint = 244.0f / 255.0f;
    const bool staining = player.PlayerType != PlayerTypeGhost && player.PlayerType != PlayerTypeBoneHalf &&
                          player.PlayerType != PlayerTypeSoulHalf;
    if (player.Variant != PlayerMain || !staining || player.Health.SoulHearts + player.Health.Hearts > 1)
        return;
    Entity* stain = ActiveRoom().Spawn(EntEffect, EffectLowHealthStain, player.Position, ZIRK::Math::Vector2(),
                                       nullptr, 0, Random());
    if (stain == nullptr)
        return;
    ANM2& sprite = stain->GetSprite();
    const float size = 0.3f + 0.5f * RandomFloat();
    sprite.Scale = ZIRK::Math::Vector2(size, size);
    sprite.Rotation = 90.0f * static_cast<float>(Random() & 3u);
    sprite.FlipX = Random() % 2 == 0;
    if (!player.Inventory.HasCollectible(CollectibleStainKeeper) && player.PlayerType != PlayerTypeLightHitter)
        stain->SetColor(ColorMod(0.0f, 0.0f, 0.0f, kStainAlpha, kStainTint, kStainTint, 0.0f), -1, 255, false, false);
    stain->Update();
}

// A room's knives start over in their holder's hands.
void ResetKnives(Entity_Player& player)
{
    if (!player.HasWeaponType(WeaponTypeKnife) && !player.HasWeaponType(WeaponTypeSwingingKnife))
        return;
    const auto reset = [](const EntityHandle& handle) {
        Entity* entity = handle.Get();
        if (entity != nullptr && entity->Type == EntKnife)
            static_cast<Entity_Knife*>(entity)->Reset();
    };
    reset(player.Weapons.WeaponEntity);
    for (const EntityHandle& extra : player.Weapons.WeaponEntityExtras)
        reset(extra);
}

// One uncleared room in five, on its first visit, the charming item brings an enemy to the
// player's side and names it on the HUD.
void SummonCharmedEnemy(Entity_Player& player)
{
    constexpr int32_t kCharmedTypes[] = {18, 14, 234, 258, 10, 39};
    RoomServices& room = ActiveRoom();
    if (!player.Inventory.HasCollectible(CollectibleCharmedArrival) || !room.IsRoomFirstVisit() || room.IsRoomClear())
        return;
    RNG& rng = player.GetCollectibleRNG(CollectibleCharmedArrival);
    if (rng.Next() % 5 != 0)
        return;
    const int32_t type = kCharmedTypes[rng.Next() % std::size(kCharmedTypes)];
    Entity* npc = room.Spawn(type, 0, player.Position, ZIRK::Math::Vector2(), &player, 0, Random());
    if (npc == nullptr)
        return;
    npc->AddCharmed(-1);
    npc->Update();
    if (Entity_NPC* charmed = Entity_NPC::From(npc))
        charmed->SetCanShutDoors(false);
    const EntityConfig* config = GetEntityConfig();
    const EntityConfig::Entity* record = config != nullptr ? config->GetEntity(type, 0, 0) : nullptr;
    if (record != nullptr)
        Feedback().ShowItemText("A charmed " + record->Name + " appears!", "");
}

// The friendly enemies that go with the player come into the new room beside it.
void BringFollowersAlong(Entity_Player& player)
{
    constexpr float kFollowerRadius = 40.0f;
    constexpr float kTargetSetDistance = 60.0f;
    RoomServices& room = ActiveRoom();
    EntityList* list = room.RoomEntities();
    if (list == nullptr)
        return;
    for (Entity* entity : list->GetPersistentList())
    {
        if (!entity->IsEnemy() || !entity->HasEntityFlags(EntityFlag::Friendly))
            continue;
        const ZIRK::Math::Vector2 from = entity->Position;
        entity->Position = room.FreePickupSpawnPosition(player.Position, kFollowerRadius, true);
        if (entity->TargetPosition.Length() > kTargetSetDistance)
            entity->TargetPosition = entity->TargetPosition + (entity->Position - from);
        if (Entity_NPC* npc = Entity_NPC::From(entity))
        {
            npc->V1 = ZIRK::Math::Vector2();
            npc->V2 = ZIRK::Math::Vector2();
        }
    }
}

// The bag trinkets leave their familiars in a room the player is the first to enter.
void LeaveRoomBags(Entity_Player& player)
{
    RoomServices& room = ActiveRoom();
    if (!room.IsRoomFirstVisit() || room.IsRoomClear())
        return;
    const int32_t copies = player.Inventory.HasTrinket(TrinketDoubleFlies) ? 2 : 1;
    const auto leave = [&](int32_t subtype, int32_t count) {
        for (int32_t i = 0; i < count * copies; ++i)
            if (Entity* bag = room.Spawn(EntFamiliar, kRoomBagFamiliar, player.Position, ZIRK::Math::Vector2(),
                                         &player, subtype, Random()))
                bag->ClearEntityFlags(EntityFlag::Appearing);
    };
    for (size_t i = 0; i < std::size(kRoomBagTrinkets); ++i)
        if (player.Inventory.HasTrinket(kRoomBagTrinkets[i]))
            leave(static_cast<int32_t>(i) + 1, 1);
    if (player.Inventory.HasTrinket(TrinketRandomBag))
        leave(FamiliarRandomBagSubType, static_cast<int32_t>(player.GetTrinketRNG(TrinketRandomBag).Next() & 3u) + 1);
}

// The items that act once per floor, after the eternal heart's turn.
void NewStageItems(Entity_Player& player)
{
    MapsOfTheFloor(player);
    GiftsOfTheFloor(player);
}

// The cloud item greens the air of a room that still holds enemies.
void StartGreenClouds(const Entity_Player& player)
{
    if (!player.Inventory.HasCollectible(CollectiblePoisonAura) || ActiveRoom().IsRoomClear())
        return;
    ColorMod green;
    green.SetTint(1.0f, 1.0f, 1.0f, 1.0f);
    green.SetColorize(0.0f, 1.0f, 0.0f, 1.0f);
    ActiveRoom().StartRoomPooClouds(green);
}

// Leaving a room: the room's effects end, but a long enough charge shield is carried along.
void RoomExitItems(Entity_Player& player)
{
    player.FlushQueueItem();
    player.Look.ExtraAnimSprite.Reset();
    player.Look.ExtraAnimOnCopy = false;
    if (player.GetEffects().HasCollectibleEffect(CollectibleFloorCompass) &&
        !player.Inventory.HasCollectible(CollectibleFloorCompass))
        FloorChanges().RemoveCompassEffect();
    ScaleOnExit(player);
    ReturnBorrowedActive(player);
    TemporaryEffects& effects = player.GetEffects();
    if (effects.HasTrinketEffect(TrinketShapeShift))
        player.Costumes.TryRemoveNull(NullItemKillCostume);
    const int32_t shieldLeft = effects.HasCollectibleEffect(CollectibleChargeShield)
                                   ? effects.GetCollectibleEffect(CollectibleChargeShield)->Cooldown
                                   : 0;
    player.ClearTemporaryEffects();
    const int32_t active = player.GetActiveItem();
    if (active != 0 && !ActiveKeepsCostume(player, active))
        player.Costumes.TryRemoveCollectible(active, false);
    player.ResetItemState();
    player.Actives.ActiveItemTimer = 0;
    if (shieldLeft > kChargeShieldCarriedFrames)
        AddTimedEffect(player, CollectibleChargeShield, shieldLeft, true);
}

// The loaded room's item and trinket gifts before the familiars are placed; the bags come once
// the familiars heard of the room, the watch once the room is counted.
void RoomLoadItems(Entity_Player& player)
{
    if (player.Inventory.HasTrinket(TrinketRoomImitator))
    {
        player.Stats.CacheFlags = PlayerStats::kAllCacheFlags;
        player.EvaluateItems();
    }
    RoomServices& room = ActiveRoom();
    if (player.Inventory.HasTrinket(TrinketBossRoomHeart) && room.RoomType() == RoomTypeBoss && room.IsRoomFirstVisit() &&
        CurrentStepFacts().Challenge != ChallengeNoItemHearts)
        player.Health.AddHearts(FirstPlayerDoubles() ? 4 : 2);
}

// Every fourth room the watch item slows the room's clock, or one time in ten stops it.
void StopWatchSometimes(Entity_Player& player)
{
    RoomServices& room = ActiveRoom();
    if (player.Variant == PlayerMain && room.IsRoomFirstVisit() && player.Inventory.HasCollectible(CollectibleWatchRooms) &&
        (static_cast<uint32_t>(player.RoomCounter) & kWatchRoomMask) == 0)
        room.SetRoomWatchState(RandomInt(kWatchStopChance) == 0 ? 2 : 1);
}

// The trinket that heals on a cleared room.
void RoomClearItems(Entity_Player& player)
{
    if (!player.Inventory.HasTrinket(TrinketClearHeal) || CurrentStepFacts().Challenge == ChallengeNoItemHearts)
        return;
    const int32_t luck = static_cast<int32_t>(player.Stats.Luck * 0.5f);
    if (RandomInt(static_cast<uint32_t>(std::max(10 - luck, 1))) == 0)
        player.Health.AddHearts(FirstPlayerDoubles() ? 2 : 1);
}

// The key trinket opens the door the player came in by or, with no door there, the first one
// near it.
void OpenEntryDoor(const Entity_Player& player, int32_t entryDoor)
{
    constexpr float kNearDoorSquared = 100.0f * 100.0f;
    if (!player.Inventory.HasTrinket(TrinketEntryDoorKey))
        return;
    RoomServices& room = ActiveRoom();
    int32_t door = room.RoomHasDoor(entryDoor) ? entryDoor : -1;
    for (int32_t slot = 0; slot < kDoorSlots && door < 0; ++slot)
        if (room.RoomHasDoor(slot) && room.RoomDoorPosition(slot).DistanceSquared(player.Position) <= kNearDoorSquared)
            door = slot;
    if (door >= 0)
        ActiveRoom().OpenRoomDoor(door);
}

// The secret sense hums near a secret room nobody entered yet and, later, near the floor's
// crawl-space rock while it stands.
void HintNearbySecrets(Entity_Player& player)
{
    constexpr int32_t kRockHintsOffFlag = 13;
    constexpr int32_t kRoomHintFrames = 30;
    constexpr int32_t kRockHintFrames = 60;
    if (!player.Inventory.HasCollectible(CollectibleSecretSense))
        return;
    if (ActiveRoom().HasDoorToUnseenSecretRoom())
        player.QueueDelayedSound(SoundSecretRoomHint, kRoomHintFrames, 1.0f, 2);
    if (Floor().LevelStateFlag(kRockHintsOffFlag))
        return;
    const int32_t rock = ActiveRoom().DungeonRockIdx();
    const GridEntityType kind = rock >= 0 ? ActiveRoom().GridTypeInCell(rock) : GridEntityType::Null;
    if (kind == GridEntityType::Rock || kind == GridEntityType::RockBomb)
        player.QueueDelayedSound(SoundSecretRockHint, kRockHintFrames, 1.0f, 2);
}

// A walking player who enters standing on a poop clears it; a flying one makes a red poop grow
// back.
void ClearPoopUnderfoot(const Entity_Player& player)
{
    constexpr int32_t kClearedPathValue = 900;
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    if (grid == nullptr)
        return;
    const auto column = static_cast<int32_t>((player.Position.X - 40.0f) / kCellSize + 0.5f);
    const auto row = static_cast<int32_t>((player.Position.Y - 120.0f) / kCellSize + 0.5f);
    if (column < 0 || row < 0 || column >= grid->GetWidth() || row >= grid->GetHeight())
        return;
    const int32_t cell = column + row * grid->GetWidth();
    if (ActiveRoom().GridTypeInCell(cell) != GridEntityType::Poop)
        return;
    if (player.Stats.CanFly)
        ActiveRoom().RespawnRedPoopAt(cell);
    else
        ActiveRoom().RemoveGridEntityLater(cell, kClearedPathValue);
}

} // namespace

void Entity_Player::TriggerNewStage()
{
    const StepFacts facts = CurrentStepFacts();
    TargetTrapDoor = nullptr;
    PendingSound = 0;
    PendingSoundDelay = 0;
    if (Variant == 0)
    {
        if (facts.Difficulty >= kWaveDifficulty)
            Position = kWaveStart;
        else if (facts.Stage == 1)
            Position = kFirstStageStart;
        else if (const RoomGrid* grid = facts.Grid)
        {
            Position = grid->GetCenterPos();
            if (facts.Challenge == ChallengeBossRoomStart && facts.Stage == kLowerStartStage)
                Position.Y += kLowerStartDrop;
        }
        Position = ClearStartPosition(Position);
    }
    if (!StartingStateDone)
        return;
    RoomStateWord = 0;
    CoOp.RerollRandomBaby();
    Health.TurnEternalHeartIntoContainer();
    if (SubPlayer != nullptr)
        SubPlayer->Health.TurnEternalHeartIntoContainer();
    NewStageItems(*this);
    uint32_t seed = Floor().FloorDungeonPlacementSeed();
    for (int32_t collectible : kFloorCollectibles)
        Reseed(GetCollectibleRNG(collectible), seed);
    Reseed(GetTrinketRNG(TrinketLastHeartThrow), seed);
    Reseed(GetPillRNG(PillEffectFloor), seed);
    Stats.CacheFlags |= CacheDamage;
    Pocket.RemoveGoldenKey();
    Pocket.RemoveGoldenBomb();
    Collectible157Hits = 0;
    EvaluateItems();
    Entity_Familiar::RunForRoom(this, &Entity_Familiar::TriggerNewStage);
}

// An eternal half heart left at the floor's end becomes a filled heart container.
void Entity_Player::TriggerRoomExit(bool keepRoomFlag)
{
    if (!keepRoomFlag)
        ShieldStoppedHit = false;
    DamagedInRoom = false;
    RoomExitItems(*this);
    // The longest room path is kept.
    if (RoomTrail.GetLength() > KeptTrail.GetLength())
        KeptTrail.Assign(RoomTrail);
}

void Entity_Player::TriggerRoomClear()
{
    Actives.ChargeForClearedRoom(*this);
    RoomClearItems(*this);
    Entity_Familiar::RunForRoom(this, &Entity_Familiar::TriggerRoomClear);
}

int32_t Entity_Player::ChooseEntryDoor() const
{
    int32_t door = Floor().EnterDoor();
    if (door != -1)
        return door;
    for (int32_t slot = 0; slot < kDoorSlots; ++slot)
        if (ActiveRoom().RoomHasDoor(slot) && (door < 0 || Random() % kKeepEarlierDoor != 0))
            door = slot;
    return door >= 0 ? door : static_cast<int32_t>(Random() & 7u);
}

Vector2 Entity_Player::EntryPosition(int32_t door) const
{
    const Vector2 entering = Floor().EnterPosition();
    if (entering.X != 0.0f || entering.Y != 0.0f)
        return entering;
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (grid == nullptr)
        return Position;
    const int32_t cell =
        RoomGrid::GetDoorGridIndex(door, grid->GetWidth(), grid->GetHeight(), grid->GetShape());
    const Vector2 centre = grid->GetGridPosition(cell);
    return centre + kIntoRoom[static_cast<uint32_t>(door) % 4];
}

void Entity_Player::TriggerRoomLoad()
{
    if (!StartingStateDone)
        return;
    const int32_t entryDoor = ChooseEntryDoor();
    Position = EntryPosition(entryDoor);
    Velocity = Vector2();
    Health.TemporaryHeartContainers = 0;
    if (CurrentStepFacts().Difficulty >= kWaveDifficulty)
        FloorChanges().ResetWaveModeWave();
    RoomLoadItems(*this);
    Entity_Familiar::PlaceAllInRoom(this);
    OpenEntryDoor(*this, entryDoor);
    Entity_Familiar::RunForRoom(this, &Entity_Familiar::TriggerRoomLoad);
    StainLowHealthFloor(*this);
    StartGreenClouds(*this);
    SummonCharmedEnemy(*this);
    HintNearbySecrets(*this);
    LeaveRoomBags(*this);
    if (Variant == PlayerCoopBaby)
    {
        BabyShieldReady = true;
        Entity* first = Run::FirstPlayerIfAny();
        if (CoOp.BabySkin == BabySkinTethered && first != nullptr && first != this)
            CoOp.SpawnTether(*first, first->Position);
    }
    if (Variant == 0 && ActiveRoom().IsRoomFirstVisit())
        ++RoomCounter;
    StopWatchSometimes(*this);
    ResetKnives(*this);
    ClearPoopUnderfoot(*this);
    BringFollowersAlong(*this);
    if (PlayerType == PlayerTypeSoulHalf && CoOp.LinkedBody.Get() != nullptr)
        CoOp.SpawnLinkedBody();
    PreloadItemSounds();
    RoomTrail.Clear();
    KeptTrail.RewindReplay();
}
