#pragma once

#include <cstdint>
#include <vector>

#include "Graphics/Color.h"
#include "Math/Vector2.h"
#include "core/StepFacts.h"
#include "entity/StoredPickup.h"
#include "roomgrid/GridCollisionClass.h"
#include "roomgrid/GridEntityType.h"

class ANM2;
class ColorMod;
class Entity;
class EntityList;
class GridEntity;
class RNG;
class RoomGrid;

// What the entities ask of and tell the room they live in: its grid, its list, its record
// of deaths and bosses, and the commands that add to it (spawns, blasts, clouds). The room
// implements it; every answer here is the neutral one given while no room runs (null, 0,
// false, nothing done), so an entity built on its own still steps. Entities reach the room
// through ActiveRoom(): the room the running game holds as its current one, which the world
// names (entity/WorldServices.h).
class RoomServices
{
public:
    virtual ~RoomServices() = default;

    // The grid and the list.
    virtual const RoomGrid* CurrentGrid() const { return nullptr; }
    virtual EntityList* RoomEntities() { return nullptr; }
    virtual int32_t RoomType() const { return 0; }
    virtual int32_t RoomBossID() const { return 0; }
    // How far the room's picture is scrolled on the screen.
    virtual ZIRK::Math::Vector2 RoomScrollOffset() const { return {}; }
    // Frames since the room was entered; -1 before it is initialised.
    virtual int32_t RoomFrameCount() const { return -1; }
    virtual bool IsRoomInitialized() const { return false; }
    virtual bool IsRoomClear() const { return false; }
    // True on the first visit of a room of the floor; false for a room without a floor record.
    virtual bool IsRoomFirstVisit() const { return false; }
    virtual uint32_t RoomSpawnSeed() const { return 0; }
    virtual bool RoomHasLayoutFlags(uint32_t) const { return false; }
    // The stage the room's layout was made for; 0 without a layout.
    virtual int32_t RoomLayoutStage() const { return 0; }
    // The broken-watch state of the room: 1 slows the room, 2 speeds it up.
    virtual int32_t RoomWatchState() const { return 0; }
    // The broken watch of the pills: 1 slow, 2 fast.
    virtual void SetRoomWatchState(int32_t) {}
    virtual bool RoomHasWater() const { return false; }
    // The painted floor's colour under a world point, read from the room's copy of its pixels;
    // false without a copy, or off the surface.
    virtual bool RoomFloorPixel(const ZIRK::Math::Vector2&, ZIRK::Graphics::Color&) const { return false; }

    // The cells.
    // The destroy operation of the cell's grid entity; false for an empty cell.
    virtual bool DestroyGridAt(int32_t, bool) { return false; }
    // Turns the cell's pit into a bridge; true on success.
    virtual bool MakeBridgeAt(int32_t) { return false; }
    virtual bool SetGridPathAt(int32_t, int32_t) { return false; }
    // Whether slot 0..7 holds a door.
    virtual bool RoomHasDoor(int32_t) const { return false; }
    // True when the cell holds a door whose target or current room is of that type.
    virtual bool IsDoorToRoomType(int32_t, int32_t) const { return false; }

    // The record and marks the room keeps.
    virtual bool RoomPressurePlatesTriggered() const { return false; }
    // The mark on an enemy broke: its holder lost the item, or another enemy died first.
    virtual bool IsRoomMarkBroken() const { return false; }
    virtual bool IsRoomSacrificeDone() const { return false; }
    // The descriptor's flag of a cleared challenge.
    virtual bool IsRoomChallengeDone() const { return false; }
    virtual bool RoomHasSurpriseMiniboss() const { return false; }
    // The descriptor's flag word has any bit of mask.
    virtual bool RoomHasDescriptorFlags(uint32_t) const { return false; }
    virtual uint32_t RoomDecorationSeed() const { return 0; }
    virtual int32_t CurrentBackdropType() const { return 0; }
    // The animated backdrop's sprite the bosses of an arena drive; null for a backdrop without one.
    virtual ANM2* RoomBackdropSprite() { return nullptr; }
    // The puddle decorations the room holds, counted from zero at every build.
    virtual int32_t RoomDecorationCount() const { return 0; }
    virtual void AddRoomDecoration() {}
    // Keeps the room from counting as clear for the next ten frames.
    virtual void KeepRoomDoorsClosed() {}
    virtual void SetRoomClear(bool) {}
    virtual void SetRoomNoReward() {}
    // Every door of the room closes, without force.
    virtual void CloseRoomDoors() {}
    virtual ZIRK::Math::Vector2 RoomDoorPosition(int32_t) const { return {}; }
    virtual ZIRK::Math::Vector2 FreePickupSpawnPosition(const ZIRK::Math::Vector2& position, float, bool) const
    {
        return position;
    }
    // A new grid entity in the cell, replacing what stands there; false when the room refuses.
    virtual bool SpawnGridEntityAt(int32_t, GridEntityType, uint32_t, uint32_t, int32_t) { return false; }
    // The grid entity in the cell; null for an empty cell or an index off the grid.
    virtual GridEntity* GridEntityInCell(int32_t) const { return nullptr; }
    // The hurt of the cell's grid entity: true when it took the hit, false for an empty cell.
    virtual bool HurtGridInCell(int32_t, int32_t) { return false; }
    // The kind and collision of the cell's grid entity; None for an empty cell.
    virtual GridEntityType GridTypeInCell(int32_t) const { return GridEntityType::Null; }
    virtual GridCollisionClass GridCollisionInCell(int32_t) const { return GridCollisionClass::None; }
    virtual bool RoomHasWaterPits() const { return false; }
    // The monsters' questions: the layout's trigger plates, the frames the doors are still held
    // closed, and the layout spawn that must not come back at the next entry.
    virtual bool RoomHasTriggerPlates() const { return false; }
    virtual int32_t RoomDoorsHeldFrames() const { return 0; }
    virtual void ConsumeLayoutSpawn(int32_t) {}
    // Records a lasting effect in the room's descriptor, so that it comes back at every entry.
    virtual void AddRoomPersistentEffect(int32_t, int32_t, const ZIRK::Math::Vector2&, uint32_t) {}
    // The next of the room's two shockwave slots takes a ring growing from the position.
    virtual void StartRoomShockwave(const ZIRK::Math::Vector2&, float, int32_t, float) {}
    // Starts the room's shower of seven bombs, one every five frames of the countdown.
    virtual void StartRoomBombRain(int32_t) {}
    virtual int32_t RoomWaveWaveDelay() const { return -1; }
    // The collectible the room's pool gives for the seed; 0 without a room.
    virtual int32_t SeededCollectible(uint32_t) { return 0; }
    virtual void QueueRoomShopRestock(int32_t, int32_t) {}
    virtual void SetRoomWaveWaveDelay(int32_t) {}

    // Spawns, blasts and clouds.
    // The only way an entity enters the room; null when the request cannot be served.
    virtual Entity* Spawn(int32_t, int32_t, const ZIRK::Math::Vector2&, const ZIRK::Math::Vector2&, Entity*, int32_t,
                          uint32_t)
    {
        return nullptr;
    }
    // A floating text. text is shown as it is, never read as a format.
    virtual void SpawnText(const ZIRK::Math::Vector2&, const ColorMod&, const char*) {}
    virtual void SpawnParticles(const ZIRK::Math::Vector2&, int32_t, int32_t, float) {}
    // Particles tinted with the colour; a height of 100000 keeps each effect's own height.
    virtual void SpawnColoredParticles(const ZIRK::Math::Vector2&, int32_t, int32_t, float, const ColorMod&, float) {}
    // An explosion's damage and push around the position, the source itself spared.
    virtual void BombDamageFrom(const ZIRK::Math::Vector2&, float, float, Entity*, uint32_t) {}
    // An explosion without a source: it hurts the entities and breaks the cells around it.
    virtual void BombDamage(const ZIRK::Math::Vector2&, float, float, bool, uint64_t, uint32_t) {}
    // The full explosion every bomb and blast goes through: its damage and push, the crater
    // the room keeps, the blast in the colour and what the tear flags add.
    virtual void BombExplosionEffects(const ZIRK::Math::Vector2&, float, uint64_t, const ColorMod&, Entity*, float,
                                      bool, bool)
    {
    }
    // A poisoning cloud around the position, the source itself spared.
    virtual void FartFrom(const ZIRK::Math::Vector2&, float, Entity*) {}
    // A cloud without a source that poisons the enemies within the radius.
    virtual void Fart(const ZIRK::Math::Vector2&, float, float) {}

    // Deaths and bosses.
    // The room's record of recent deaths, which the kill joins.
    virtual void RecordRoomDeath(const Entity&) {}
    virtual void SetRoomFirstEnemyDead() {}
    virtual bool IsRoomFirstEnemyDead() const { return false; }
    virtual int32_t RoomAliveBossCount() const { return 0; }
    // A boss NPC was initialised in the room.
    virtual void AddRoomBoss() {}
    // A boss of the room died; nothing for an entity that is not an NPC.
    virtual void TriggerRoomBossDeath(Entity*) {}
    // A death seen by a player who holds the marking item.
    virtual void RecordMarkedKill(const Entity&) {}
    // The shop: a ware's price here for the first player (0 without a room), the slot on sale
    // (-1 none), the next ware of the room's table with its price (the answer is its slot; nothing
    // is filled without a table), the ware a given slot sells, and every ware replaced.
    virtual int32_t RoomShopItemPrice(int32_t, int32_t) const { return 0; }
    virtual int32_t RoomShopSaleSlot() const { return -1; }
    virtual int32_t PickRoomShopItem(int32_t&, int32_t&, int32_t&, uint32_t) { return -1; }
    virtual void PickRoomShopItemAt(int32_t, int32_t&, int32_t&, uint32_t) {}
    virtual void RestockRoomShop() {}
    // The room's effect layers start their cloud overlay in the colour, or brighten a fading one.
    virtual void StartRoomPooClouds(const ColorMod&) {}
    // The variant of the room's layout; 0 without one.
    virtual int32_t RoomLayoutVariant() const { return 0; }

    // Commands to the room's pickups, enemies, cells and doors (the room's Room_*.cpp by topic).
    // The area clouds: one pushes what stands around the position away, one charms the enemies.
    virtual void ButterBeanFart(const ZIRK::Math::Vector2&, float, Entity*, bool) {}
    virtual void CharmFart(const ZIRK::Math::Vector2&, float, Entity*) {}
    // Pulls the room's open enemies and free pickups toward the position.
    virtual void UpdateStrangeAttractor(const ZIRK::Math::Vector2&) {}
    // Every enemy shot within the radius of the player turns into one of its tears.
    virtual void TurnShotsIntoTears(Entity*, float) {}
    // What a blast's tear flags leave around the position (fires, creep, bursts, drops).
    virtual void BombTearflagEffects(const ZIRK::Math::Vector2&, float, uint64_t, Entity*) {}
    virtual void WholeRoomExplosion() {}
    // Replaces the enemy by a random one of its kind; false when it cannot be.
    virtual bool RerollEnemy(Entity*) { return false; }
    virtual void RespawnRoomEnemies() {}
    // The room's remembered deaths, oldest first: their places and keys (at most capacity); the
    // count written.
    virtual int32_t RecentDeaths(ZIRK::Math::Vector2*, int32_t*, int32_t) { return 0; }
    // The remembered death of that key leaves the room's record.
    virtual void ForgetRecentDeath(int32_t) {}

    // What active items change of the room's pickups and rocks.
    // Every collectible on offer that may change is drawn again, prices kept; options already
    // leaving stay as they are.
    virtual void RerollRoomPedestals() {}
    // A shop shuffles its wares and prices them again; the room's other pickups that may change
    // are drawn again, the player's trinkets weighing in.
    virtual void RerollRoomPickups(Entity*) {}
    // The room's rocks become rocks drawn from rng, one special cell among them.
    virtual void RerollRoomRocks(RNG&) {}
    // Every pickup that may change gets a copy beside it; pedestals of the item and empty ones aside.
    virtual void DuplicateRoomPickups(Entity*, int32_t) {}
    // One of the room's plain pickups, drawn from rng, gets a copy.
    virtual void CopyRandomRoomPickup(RNG&) {}
    // On rng's coin toss every pickup that may change is copied, or all of them go for one coin.
    virtual void GambleRoomPickups(Entity*, RNG&) {}
    // The free collectibles on offer are taken in: their ids go to ids (at most capacity), the
    // count is returned.
    virtual int32_t AbsorbRoomPedestals(int32_t*, int32_t) { return 0; }
    // The room's free pickups that may change are taken into store; stored ones come back.
    virtual void StoreRoomPickups(std::vector<StoredPickup>&) {}
    virtual void ReleaseStoredPickups(const std::vector<StoredPickup>&, Entity*) {}
    // The room's free pickups that may change become pickups of the variant, from the spawner.
    virtual void ReplaceFreePickups(int32_t, Entity*) {}
    // Every pickup that may change gets a copy beside it, chests without content, collectibles,
    // trinkets and the copying rune itself aside.
    virtual void CopyFreePickups(Entity*) {}
    // Every priced pickup of the room becomes free.
    virtual void MakeRoomPickupsFree() {}
    // One priced pickup of the room, drawn from rng, becomes free; false when none has a price.
    virtual bool MakeRandomPickupFree(RNG&) { return false; }
    // The free collectibles on offer shake and are counted in the answer; the other free
    // pickups that may change go, their places written to places (at most capacity, the count
    // to placeCount).
    virtual int32_t ConvertFreePickups(ZIRK::Math::Vector2*, int32_t, int32_t&) { return 0; }

    // Doors and cells.
    // A keeper summoned in the room turns it into a fight: the fight music (the descriptor's
    // alternative when its flag says so), every door shut, the room no longer clear.
    virtual void StartKeeperFight() {}
    // Locked doors unlock, the others open and blow open.
    virtual void UnlockAndOpenDoors() {}
    // A door opens by its slot; false without a door there.
    virtual bool OpenRoomDoor(int32_t) { return false; }
    // A shut door may lead to a secret room nobody entered yet.
    virtual bool HasDoorToUnseenSecretRoom() const { return false; }
    // A cell's grid entity goes at the room's next update with the path value left, and a red
    // poop grows back.
    virtual void RemoveGridEntityLater(int32_t, int32_t) {}
    virtual bool RespawnRedPoopAt(int32_t) { return false; }
    // A crawl-space marker under the player opens, or a trapdoor is made near it; false when
    // neither could be.
    virtual bool OpenCrawlSpaceOrTrapdoor(Entity*, int32_t) { return false; }
    // What the players' per-frame items ask of the room: a random free spot for a falling
    // bomb, and the ladder laid over a gap the player walks toward.
    virtual ZIRK::Math::Vector2 RoomRandomSpawnPosition() const { return {}; }
    virtual void PlaceLadder(const ZIRK::Math::Vector2&, const ZIRK::Math::Vector2&, Entity*) {}
    // The cell of the room's tinted rock; -1 when it has none.
    virtual int32_t TintedRockIdx() const { return -1; }
    // The cell of the room's rock hiding the floor's crawl space; -1 once the floor revealed one.
    virtual int32_t DungeonRockIdx() const { return -1; }
    virtual void EmitBloodFromWalls(int32_t, int32_t) {}

    // The room's marks and waves.
    // The room's bargain: its shop restocks for the rest of the visit.
    virtual void SetRoomCard() {}
    // The room's mark that its floor button was pressed.
    virtual void SetRoomSacrificeDone() {}
    // The room's slow-down timer runs.
    virtual bool RoomHasSlowDown() const { return false; }
    // The wave room's next wave.
    virtual void SpawnWaveModeWave() {}

    // What the bosses ask of the room's view and pace: whether a point lies strictly inside the
    // screen, and the slow-down timer raised to at least the frames.
    virtual bool IsOnRoomScreen(const ZIRK::Math::Vector2&) const { return false; }
    virtual void RaiseRoomSlowDown(int32_t) {}
};

// The room that runs; a neutral one while none does.
RoomServices& ActiveRoom();

// The step facts the room holds for its entity pass while it runs; asked afresh outside it,
// so an entity updated on its own sees the run and the room as they are.
StepFacts CurrentStepFacts();
// The room holds the facts just before its entities update and lets them go right after.
void HoldStepFacts();
void ReleaseStepFacts();
