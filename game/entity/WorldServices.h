#pragma once

#include <cstdint>
#include <string>

#include "Math/Vector2.h"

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
    // The option that lets the players' controllers rumble.
    virtual bool ControllersRumble() const { return false; }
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
    // Ties the effect between child and target, stretched by scale, and steps it once.
    virtual void TieEffect(Entity*, Entity*, Entity*, float) {}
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
    // Makes sprite the held front of a card a mod adds; false, the sprite untouched, when no
    // mod draws the card.
    virtual bool SetupCardSprite(int32_t, ANM2&) const { return false; }
    // A fortune from the fortune texts on the HUD.
    virtual void ShowFortune() {}

    // A collectible drawn from the pool by the seed, left in the pools; 0 without a run.
    virtual int32_t DrawCollectibleFromPool(int32_t, uint32_t) { return 0; }
    // A room of the type on the floor, drawn from rng, among the visited ones too when visited is
    // set; -1 without one.
    virtual int32_t QueryRoomTypeIndexOf(int32_t, bool, RNG&) { return -1; }

    // What active items change of the floor and its doors.
    virtual void ForceHorsemanBoss(uint32_t) {}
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
    // What the big chest's endings read and do: the daily run's end stage and path flag, and the
    // challenge finished.
    virtual int32_t DailyEndStage() const { return 0; }
    virtual bool DailyAltPath() const { return false; }
    virtual void FinishChallenge() {}
    // The floor keeps the mark that a heart was picked on it.
    virtual void SetHeartPicked() {}
    // Whether the persistent collection has the collectible marked seen.
    virtual bool IsCollectibleSeen(int32_t) const { return false; }

    // A collectible of the ids drawn by the seed (the fallback when the pools hold none of them),
    // kept out of the room's later draws.
    virtual int32_t TakeCollectibleFromList(const int32_t*, int32_t, uint32_t, int32_t) { return 0; }
    // The screen darkens by the amount for the frames.
    virtual void Darken(float, int32_t) {}
    // What the floor buttons do to the floor (the darkness is Darken above): the floor's stored
    // pickups and collectibles drawn again.
    virtual void RerollLevelPickups(uint32_t) {}
    virtual void RerollLevelCollectibles() {}
    // The room of the floor's portal in slot 0 or 1; -99999 while none is placed there.
    virtual int32_t PortalRoomIndex(int32_t) const { return -99999; }
    // What the players' room hooks do to the floor: the compass a lent effect showed is taken
    // back, the wave modes go back to the last wave cleared.
    virtual void RemoveCompassEffect() {}
    virtual void ResetWaveModeWave() {}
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
