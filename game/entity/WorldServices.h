#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Math/Vector2.h"
#include "entity/StoredPickup.h"

class ANM2;
class Entity;
class ItemHistory;
class RNG;
class RoomServices;

// What the entities ask of the game around their room: the floor's records and the run's
// pools; what they tell the room itself goes to ActiveRoom() (entity/RoomServices.h).
// The app installs one at start; every answer here is the neutral one given while none is
// (null, 0, false, nothing done).
class WorldServices
{
public:
    virtual ~WorldServices() = default;

    // Stays installed until another replaces it; null uninstalls.
    static void Install(WorldServices* world);

    // The room the running game holds as its current one; null without one.
    virtual RoomServices* CurrentRoom() { return nullptr; }

    // A keeper summoned in the room turns it into a fight: the fight music (the descriptor's
    // alternative when its flag says so), every door shut, the room no longer clear.
    virtual void StartKeeperFight() {}

    virtual void IncreaseEventCounter(int32_t, int32_t) {}
    // Crossfades to the music and queues what was queued (or, with nothing queued, playing) to
    // follow it.
    virtual void CrossfadeMusicKeepingQueue(int32_t) {}
    // A line of text on the HUD with two empty lines under it.
    virtual void ShowHudText(const std::string&) {}

    // The floor's rooms and doors.
    // The floor's effective curse bits.
    virtual uint32_t Curses() const { return 0; }
    virtual int32_t CurrentRoomIndex() const { return 0; }
    virtual int32_t PreviousRoomIndex() const { return 0; }
    // How often the room of that floor index was entered.
    virtual int32_t RoomVisitedCount(int32_t) const { return 0; }
    virtual bool IsRoomIndexClear(int32_t) const { return false; }
    virtual bool IsRoomIndexChallengeDone(int32_t) const { return false; }
    virtual int32_t WaveTreasureRoomIndex() const { return -1; }
    virtual int32_t WaveModeWave() const { return 0; }
    virtual bool LevelHasBossChallenge() const { return false; }
    virtual bool CanOpenChallengeRoom(int32_t) const { return false; }
    virtual void UncoverHiddenDoor(int32_t, int32_t) {}
    virtual void UpdateLevelVisibility() {}
    virtual void SetLeaveDoor(int32_t) {}
    virtual int32_t DungeonReturnRoomIndex() const { return 0; }
    // Remembers where the item dungeon's exit leads back to.
    virtual void SetDungeonReturn(const ZIRK::Math::Vector2&, int32_t) {}
    // Starts the room change of the game's one transition.
    virtual void StartRoomTransition(int32_t, int32_t, int32_t) {}
    virtual bool IsAmbushActive() const { return false; }
    virtual bool LevelStateFlag(int32_t) const { return false; }
    virtual void SetLevelStateFlag(int32_t, bool) {}
    // The cell of the current room's rock hiding the floor's crawl space; -1 once the floor
    // revealed one.
    virtual int32_t DungeonRockIdx() const { return -1; }

    // The floor and the run.
    virtual bool GameStateFlag(int32_t) const { return false; }
    virtual void SetGameStateFlag(int32_t) {}
    virtual void AddAngelRoomChance(float) {}
    // The angel room is made ready and the players go there.
    virtual void TeleportToAngelRoom() {}
    // The floor change: to the next floor, or the same one again with sameStage.
    virtual void StartStageTransition(bool, int32_t) {}
    virtual void ForgetStageSeed(int32_t) {}
    // A collectible drawn from the pool by the seed and taken out of the pools.
    virtual int32_t TakeCollectibleFromPool(int32_t, uint32_t) { return 0; }
    // Not built yet: wave rooms spawn no waves.
    virtual void SpawnWaveModeWave() {}
    virtual void AddEncounteredBoss(int32_t, int32_t) {}
    // The trinket or collectible taken out of the run's pools; false when none was left.
    virtual bool RemoveTrinketFromPool(int32_t) { return false; }
    virtual bool RemoveCollectibleFromPool(int32_t) { return false; }
    // Raises one pool's share of draws that turn into the book (a negative amount lowers it).
    virtual void AddPoolUpgrade(int32_t, int32_t) {}
    // Where the floor puts the player entering a room; zero for the door's own place.
    virtual ZIRK::Math::Vector2 EnterPosition() const { return {}; }
    virtual int32_t EnterDoor() const { return -1; }
    // The last floor the players passed with more than half a heart; 0 without a game.
    virtual int32_t LastStageWithHealth() const { return 0; }
    virtual void SetLastStageWithHealth(int32_t) {}
    // The seed the floor placed its crawl spaces from; the players' floor generators start from it.
    virtual uint32_t FloorDungeonPlacementSeed() const { return 0; }
    // Not built yet: the daily run's special date; 0, as outside daily runs.
    virtual int32_t DailySpecialDate() const { return 0; }
    virtual void OpenPauseScreen() {}
    // The option that shows the weapon charge bars beside the players.
    virtual bool ShowsChargeBars() const { return false; }
    // The images of the players' tears are kept loaded while a player fires tears.
    virtual void SetPlayerTearsPreloaded(bool) {}
    // The collectibles taken in the run; null without a game.
    virtual ItemHistory* RunItemHistory() { return nullptr; }
    // The pool the last collectible was drawn from.
    virtual int32_t LastItemPoolType() const { return 0; }
    // A pickup a player collected counts for the run's score.
    virtual void CountPickup(int32_t, int32_t) {}

    // What pickups and slots draw from the run's pools and read of the save slot.
    virtual int32_t DrawCard(uint32_t, bool, bool, bool) const { return 0; }
    virtual int32_t DrawTrinket() { return 0; }
    virtual int32_t EventCounter(int32_t) const { return 0; }

    // A player's hits and death.
    // A player lost red hearts: the floor and the room keep the mark.
    virtual void RecordRedHeartDamage() {}
    // The saved run goes once a death ends the run for sure.
    virtual void DiscardSavedRun() {}
    // The run ends with that ending (1 a death).
    virtual void EndRun(int32_t) {}
    // Every player of the run hears of the enemy's death.
    virtual void TellPlayersOfEnemyDeath(const Entity&) {}

    // What the pocket items and the cards ask of the floor, the run and the screen.
    // The option of the announcer's voice: 0 on a coin toss, 1 never, 2 always.
    virtual int32_t AnnouncerVoiceMode() const { return 1; }
    // A room of the type on the floor, drawn from rng; -1 without one.
    virtual int32_t QueryRoomTypeIndex(int32_t, RNG&) { return -1; }
    virtual int32_t StartingRoomIndex() const { return 0; }
    virtual bool IsNextStageAvailable() const { return false; }
    virtual void ShowLevelMap() {}
    virtual void ApplyBlueMapEffect() {}
    virtual void RemoveLevelCurses() {}
    // Fills the devil or angel room of the floor, as its door would.
    virtual void PrepareDevilAngelRoom() {}
    virtual void StartRoomAmbush() {}
    virtual void PlayGiantBook(int32_t, int32_t) {}
    // The full-screen item overlay plays its last picture again.
    virtual void ReplayItemOverlay() {}
    virtual void ShowRandomSeedText(RNG&) {}
    virtual void ShowRule() {}
    // The HUD draws the pocket slots afresh.
    virtual void RedrawPocketItems() {}
    virtual void MarkCollectibleSeen(int32_t) {}
    // The effect the run dealt to a pill colour; -1 without a run.
    virtual int32_t PillEffectOfColour(int32_t) const { return -1; }
    // The room's bargain: its shop restocks for the rest of the visit.
    virtual void SetRoomCard() {}
    // Ties the effect between child and target, stretched by scale, and steps it once.
    virtual void TieEffect(Entity*, Entity*, Entity*, float) {}
    // The room's free pickups that may change become pickups of the variant, from the spawner.
    virtual void ReplaceFreePickups(int32_t, Entity*) {}
    // Every pickup that may change gets a copy beside it, chests without content, collectibles,
    // trinkets and the copying rune itself aside.
    virtual void CopyFreePickups(Entity*) {}
    // Every priced pickup of the room becomes free.
    virtual void MakeRoomPickupsFree() {}
    // The free collectibles on offer shake and are counted in the answer; the other free
    // pickups that may change go, their places written to places (at most capacity, the count
    // to placeCount).
    virtual int32_t ConvertFreePickups(ZIRK::Math::Vector2*, int32_t, int32_t&) { return 0; }
    // What pills change of the run: the pool's colours, the floor, the screen and the HUD.
    virtual void IdentifyPill(int32_t) {}
    virtual void AddCurse(uint32_t) {}
    virtual void RevealFloor() {}
    virtual void MoveToRandomRoom(bool, uint32_t) {}
    // The pixelation lasts the longer of what runs and the frames given.
    virtual void AddPixelation(int32_t) {}
    virtual void ShowItemText(const std::string&, const std::string&) {}
    // The seed of the current floor's stage; 0 without a run.
    virtual uint32_t CurrentStageSeed() const { return 0; }
    // The area clouds: one pushes what stands around the position away, one charms the enemies.
    virtual void ButterBeanFart(const ZIRK::Math::Vector2&, float, Entity*, bool) {}
    virtual void CharmFart(const ZIRK::Math::Vector2&, float, Entity*) {}
    // Replaces the enemy by a random one of its kind; false when it cannot be.
    virtual bool RerollEnemy(Entity*) { return false; }
    // The cell of the current room's tinted rock; -1 when it has none.
    virtual int32_t TintedRockIdx() const { return -1; }
    // Pulls the room's open enemies and free pickups toward the position.
    virtual void UpdateStrangeAttractor(const ZIRK::Math::Vector2&) {}
    // What a blast's tear flags leave around the position (fires, creep, bursts, drops).
    virtual void BombTearflagEffects(const ZIRK::Math::Vector2&, float, uint64_t, Entity*) {}
    // The room's slow-down timer runs.
    virtual bool RoomHasSlowDown() const { return false; }
    // Makes sprite the held front of a card a mod adds; false, the sprite untouched, when no
    // mod draws the card.
    virtual bool SetupCardSprite(int32_t, ANM2&) const { return false; }
    // A fortune from the fortune texts on the HUD.
    virtual void ShowFortune() {}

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

    // A collectible drawn from the pool by the seed, left in the pools; 0 without a run.
    virtual int32_t DrawCollectibleFromPool(int32_t, uint32_t) { return 0; }
    // A room of the type on the floor, drawn from rng, among the visited ones too when visited is
    // set; -1 without one.
    virtual int32_t QueryRoomTypeIndexOf(int32_t, bool, RNG&) { return -1; }

    // What active items change of the floor and its doors.
    virtual void ForceHorsemanBoss(uint32_t) {}
    // Locked doors unlock, the others open and blow open.
    virtual void UnlockAndOpenDoors() {}
    virtual void ApplyMapEffect() {}
    virtual void ApplyCompassEffect(bool) {}
    // The grid indices of the floor's rooms whose layout has one of the types, each once; the
    // count written (at most capacity).
    virtual int32_t RoomIndicesOfTypes(const int32_t*, int32_t, int32_t*, int32_t) const { return 0; }
    virtual void SetPortal(int32_t, int32_t) {}
    virtual int32_t NonCompleteRoomIndex() { return -1; }
    virtual void InitializeDevilAngelRoom(bool, bool) {}
    // Clears flag bits of the record of the room at that floor index.
    virtual void ClearRoomFlags(int32_t, uint32_t) {}
    virtual void RespawnRoomEnemies() {}
    virtual void WholeRoomExplosion() {}
    // A crawl-space marker under the player opens, or a trapdoor is made near it; false when
    // neither could be.
    virtual bool OpenCrawlSpaceOrTrapdoor(Entity*, int32_t) { return false; }
    // What the big chest's endings read and do: the daily run's end stage and path flag, and the
    // challenge finished.
    virtual int32_t DailyEndStage() const { return 0; }
    virtual bool DailyAltPath() const { return false; }
    virtual void FinishChallenge() {}
    // The floor keeps the mark that a heart was picked on it.
    virtual void SetHeartPicked() {}
    // Whether the persistent collection has the collectible marked seen.
    virtual bool IsCollectibleSeen(int32_t) const { return false; }

    // What the room-changing active items ask of the room and the run's pools.
    // One priced pickup of the room, drawn from rng, becomes free; false when none has a price.
    virtual bool MakeRandomPickupFree(RNG&) { return false; }
    // A collectible of the ids drawn by the seed (the fallback when the pools hold none of them),
    // kept out of the room's later draws.
    virtual int32_t TakeCollectibleFromList(const int32_t*, int32_t, uint32_t, int32_t) { return 0; }
    // The room's remembered deaths, oldest first: their places and keys (at most capacity); the
    // count written.
    virtual int32_t RecentDeaths(ZIRK::Math::Vector2*, int32_t*, int32_t) { return 0; }
    // The remembered death of that key leaves the room's record.
    virtual void ForgetRecentDeath(int32_t) {}
    // Every enemy shot within the radius of the player turns into one of its tears.
    virtual void TurnShotsIntoTears(Entity*, float) {}
    // The screen darkens by the amount for the frames.
    virtual void Darken(float, int32_t) {}
    virtual void EmitBloodFromWalls(int32_t, int32_t) {}
    // What the players' per-frame items ask of the room: a random free spot for a falling
    // bomb, and the ladder laid over a gap the player walks toward.
    virtual ZIRK::Math::Vector2 RoomRandomSpawnPosition() const { return {}; }
    virtual void PlaceLadder(const ZIRK::Math::Vector2&, const ZIRK::Math::Vector2&, Entity*) {}
    // What the floor buttons do to the floor and the room (the darkness is Darken above): the
    // floor's stored pickups and collectibles drawn again, and the room's mark that its button
    // was pressed.
    virtual void RerollLevelPickups(uint32_t) {}
    virtual void RerollLevelCollectibles() {}
    virtual void SetRoomSacrificeDone() {}
    // The room of the floor's portal in slot 0 or 1; -99999 while none is placed there.
    virtual int32_t PortalRoomIndex(int32_t) const { return -99999; }
    // What the players' room hooks do to the floor and the room: the compass a lent effect
    // showed is taken back, the wave modes go back to the last wave cleared, a door opens by
    // its slot, a shut door may lead to a secret room nobody entered yet, a cell's grid entity
    // goes at the room's next update with the path value left, and a red poop grows back.
    virtual void RemoveCompassEffect() {}
    virtual void ResetWaveModeWave() {}
    virtual bool OpenRoomDoor(int32_t) { return false; }
    virtual bool HasDoorToUnseenSecretRoom() const { return false; }
    virtual void RemoveGridEntityLater(int32_t, int32_t) {}
    virtual bool RespawnRedPoopAt(int32_t) { return false; }
    // The collection's bestiary, by an enemy's type and variant: a hit on a player, a player
    // killed by it, and a kill of it.
    virtual void RecordBestiaryHit(int32_t, int32_t) {}
    virtual void RecordBestiaryDeath(int32_t, int32_t) {}
    virtual void RecordBestiaryKill(int32_t, int32_t) {}
    // An effect's own scale, set before its first step (a closed powder circle's radius).
    virtual void SetEffectScale(Entity*, float) {}
    // The rerun record forgets the card: the first of its pocket slots holding it empties and
    // the slot after it moves up. Nothing without a rerun record.
    virtual void ForgetRerunPocketCard(int32_t) {}
};

// The installed world; a neutral one while none is.
WorldServices& World();
