/*
 * Spawns what a cleared room leaves behind and books what the clear earned. SpawnClearAward seeds
 * one RNG from the descriptor's AwardSeed, lets a Lua callback take over, picks the wave, boss or
 * ordinary path, and stores the advanced seed back. That RNG goes down the chosen path by
 * reference, so the number and order of its draws are part of the result: adding, dropping or
 * moving one changes what follows for the same seed. A boss award gathers its run facts first,
 * then leaves an item and perhaps an exit, or hands over to SpawnFinalFloorAward, and books the
 * floor last.
 */
#include <algorithm>
#include <cmath>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "audio/Music.h"
#include "core/Difficulty.h"
#include "core/LuaCallbacks.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/RoomRuleIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/Entity.h"
#include "entity/EntityList.h"
#include "entity/FirstPlayer.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"
#include "entity/RunStateServices.h"
#include "grid/GridEntity.h"
#include "level/RoomDescriptor.h"
#include "pickups/Entity_Pickup.h"
#include "player/Entity_Player.h"
#include "room/RoomPartHost.h"
#include "room/RoomClearAward.h"

using ZIRK::Math::Vector2;

namespace {

// Goes into SetSeed beside the award seed; another value would give other awards for the same
// seeds.
constexpr uint32_t kAwardShiftIdx = 35;
// Cells of the L-shaped rooms (shapes 9 to 12) whose centre the award uses.
constexpr int kFirstLShape = 9;
// Indexed by shape minus kFirstLShape, so the order of the entries must follow the shape numbers.
constexpr int kLShapeCentres[4] = {328, 315, 132, 119};
// Caps the luck bonus: at luck 10 the second roll can add up to 1.0 to the award roll.
constexpr float kMaxAwardLuck = 10.0f;
// A copy of the copying item survives with 0.5 x 0.666^copies odds of none at all.
constexpr float kCopyLossBase = 0.5f;
// Each further copy of the item multiplies the odds of an empty award by this.
constexpr float kCopyLossFactor = 0.666f;

// Counts for the first player alone; 0 when there is none.
int32_t FirstPlayerCopies(int32_t id)
{
    const auto* player = Entity_Player::From(Run::FirstPlayerIfAny());
    return player != nullptr ? player->GetCollectibleNum(id) : 0;
}

// The pickup kind of the award's roll v; 0 for none.
int32_t VariantOfRoll(float v, RNG& rng)
{
    // The bands are tested from low to high, so each test relies on the earlier ones having
    // failed. Luck can push v above 1, which still ends in the last band as a chest.
    if (v <= 0.22f)
        return 0;
    if (v < 0.3f)
    {
        // A third each: a card on 0 of three, then an even toss between pill and trinket for the
        // rest.
        if (rng.RandomInt(3) == 0)
            return PickupCard;
        return rng.RandomInt(2) != 0 ? PickupPill : PickupTrinket;
    }
    // The trinket widens the coin band from 0.45 to 0.5 at the cost of the heart band, so v = 0.47
    // turns from a heart into a coin.
    if (v < 0.45f || (v < 0.5f && FirstPlayer::HasTrinket(TrinketMoreCoins)))
        return PickupCoin;
    if (v < 0.6f)
    {
        // Four hearts in five become keys. The roll is drawn only when the trinket is held.
        if (FirstPlayer::HasTrinket(TrinketFewerHearts) && rng.RandomInt(5) != 0)
            return PickupKey;
        return PickupHeart;
    }
    if (v < 0.8f)
        return PickupKey;
    return v < 0.95f ? PickupBomb : PickupChest;
}

// The tinted trinkets: the first one whose roll fires decides the kind.
int32_t ApplyTrinketOverrides(int32_t variant, RNG& rng)
{
    // The trinket test comes first in each condition, so a trinket that isn't held draws nothing
    // from the RNG. The order of the tests is also the priority when several are held.
    if (FirstPlayer::HasTrinket(TrinketTintedCards) && rng.RandomInt(10) == 0)
        return PickupCard;
    if (FirstPlayer::HasTrinket(TrinketTintedPills) && rng.RandomInt(10) == 0)
        return PickupPill;
    if (FirstPlayer::HasTrinket(TrinketTintedBombs) && rng.RandomInt(10) == 0)
        return PickupBomb;
    if (FirstPlayer::HasTrinket(TrinketTintedHearts) && rng.RandomInt(10) == 0)
    {
        // With fewer hearts a heart may still give way to the next trinket.
        if (!(FirstPlayer::HasTrinket(TrinketFewerHearts) && rng.RandomInt(5) != 0))
            return PickupHeart;
    }
    // Also reached when the heart roll fired but gave way, so that award can still become a key.
    if (FirstPlayer::HasTrinket(TrinketTintedKeys) && rng.RandomInt(10) == 0)
        return PickupKey;
    return variant;
}

// The kinds that CollectibleFreezer may add one more of; chests, cards, pills, trinkets and
// batteries are left out.
bool IsExtraCopyVariant(int32_t variant)
{
    return variant == PickupCoin || variant == PickupHeart || variant == PickupKey || variant == PickupSack ||
           variant == PickupBomb;
}

// One row per stage; BookBeatenFloor compares the last level with damage against it.
struct NoDamageAchievements
{
    int32_t Stage;
    // The last damaged level must be lower than this. With {4, 3, ...} damage on level 2 still
    // qualifies, damage on 3 or 4 doesn't.
    int32_t DamagedBelow;
    int32_t First;
    int32_t Second;
};

// The no-damage achievements of a last boss room by stage; 0 for none.
constexpr NoDamageAchievements kNoDamageAchievements[] = {
    {2, 1, 37, 351}, {4, 3, 38, 365}, {6, 5, 39, 368}, {8, 7, 40, 374}, {11, 11, 83, 0},
};

} // namespace

// Keeps a reference, so the room must outlive this object.
RoomClearAward::RoomClearAward(RoomPartHost& room) : m_room(room) {}

// Works out the places from the centre cell, with 40 units to a cell. Nothing is cleared or moved
// here; the Prepare methods do that just before a spawn.
RoomAwardPlaces RoomClearAward::GetAwardPlaces() const
{
    const int width = m_room.GetGrid().GetWidth();
    const int height = m_room.GetGrid().GetHeight();
    // Cells are numbered row by row. A grid of 15 by 9 gives 7 + 4 * 15 = 67.
    int centre = width / 2 + (height / 2) * width;
    const int shape = m_room.GetRoomShape();
    // The bounds keep the index inside the four entries of the table. These shapes need their own
    // cell in place of the middle of the grid.
    if (shape >= kFirstLShape && shape < kFirstLShape + 4)
        centre = kLShapeCentres[shape - kFirstLShape];
    RoomAwardPlaces places;
    // Column and row are recovered from the cell number: 67 at width 15 is column 7, row 4, which
    // gives (320, 280).
    places.Centre = Vector2(40.0f + 40.0f * static_cast<float>(centre % width),
                            120.0f + 40.0f * static_cast<float>(centre / width));
    places.Above = m_room.GetGrid().GetGridIndex(places.Centre + Vector2(0.0f, -80.0f));
    places.Below = places.Centre + Vector2(0.0f, 80.0f);
    places.BelowLeft = places.Centre + Vector2(-40.0f, 80.0f);
    places.BelowRight = places.Centre + Vector2(40.0f, 80.0f);
    return places;
}

void RoomClearAward::SpawnClearAward()
{
    // Counted before the early returns, so a call without a descriptor or one taken over by Lua
    // counts too.
    ++m_clearAwardCount;
    if (m_room.GetDescriptor() == nullptr)
        return;
    RNG rng;
    rng.SetSeed(m_room.GetDescriptor()->AwardSeed, kAwardShiftIdx);
    const RoomAwardPlaces places = GetAwardPlaces();
    // A callback that takes over returns before the seed is stored, so this method leaves
    // AwardSeed as it was.
    if (LuaCallbacks::PreRoomRewardSpawn(rng, places.Centre))
        return;
    // The difficulty is tested before the room type, so a boss room in a wave mode takes the wave
    // path. A dungeon room matches no branch and gets no award.
    if (IsWaveDifficulty(CurrentStepFacts().Difficulty))
        SpawnWaveRoomAward(rng, places);
    else if (m_room.GetType() == ROOM_BOSS || m_room.GetType() == ROOM_BOSSRUSH)
        SpawnBossAward(rng, places);
    else if (m_room.GetType() != ROOM_DUNGEON)
        SpawnOrdinaryAward(rng, places.Centre);
    // Stores the advanced seed, so a later award of the same room goes on from here instead of
    // repeating this one.
    m_room.GetDescriptor()->AwardSeed = rng.GetSeed();
}

// Rolls a kind, lets held items and trinkets replace it, settles the count and then spawns. The
// replacements run in a fixed order and later ones overwrite earlier ones.
void RoomClearAward::SpawnOrdinaryAward(RNG& rng, const Vector2& centre)
{
    float x = rng.RandomFloat();
    // Lifts the roll from 0..1 to 0.1..1. At zero luck the share of empty rolls drops from 0.22 to
    // (0.22 - 0.1) / 0.9, about 0.13.
    if (FirstPlayer::HasCollectible(CollectibleLuckyPennyBoost))
        x = x * 0.9f + 0.1f;
    // Negative luck counts as 0, so bad luck doesn't lower the roll.
    const float luck = std::clamp(FirstPlayer::Luck(), 0.0f, kMaxAwardLuck);
    // The second roll is drawn at zero luck as well, which keeps the draws after it in step
    // whatever the luck is.
    float v = x + rng.RandomFloat() * luck * 0.1f;
    if (FirstPlayer::HasTrinket(TrinketTintedExtra))
    {
        // The lift is smaller when the other item and luck already help. A roll of 0.2 becomes
        // 0.28 and yields a pickup by the second formula, but 0.216 and still nothing by the
        // first.
        if (FirstPlayer::HasCollectible(CollectibleLuckyPennyBoost) && luck > 0.0f)
            v = v * 0.98f + 0.02f;
        else
            v = v * 0.9f + 0.1f;
    }
    int32_t variant = VariantOfRoll(v, rng);
    // An empty roll skips these replacements and their draws; just the chest item below can still
    // fill it.
    if (variant != 0)
    {
        // The 1 in 15 roll stands before its trinket test, so it is drawn whenever the first roll
        // misses, held or not.
        if (rng.RandomInt(20) == 0)
            variant = PickupBattery;
        else if (rng.RandomInt(15) == 0 && FirstPlayer::HasTrinket(TrinketMoreBatteries))
            variant = PickupBattery;
        // Overrides a battery chosen just above, and may itself be replaced by the trinkets.
        if (rng.RandomInt(50) == 0)
            variant = PickupSack;
        variant = ApplyTrinketOverrides(variant, rng);
        if (FirstPlayer::HasCollectible(CollectibleAwardTrinkets) && rng.RandomInt(50) == 0)
            variant = PickupTrinket;
    }
    // Runs for an empty award too, so it can turn nothing into a chest. A third become chests, a
    // third of the rest (2 in 9) are emptied, and 4 in 9 stay as they were.
    if (FirstPlayer::HasCollectible(CollectibleAwardChests))
    {
        if (rng.RandomInt(3) == 0)
            variant = rng.RandomInt(2) != 0 ? PickupLockedChest : PickupChest;
        else if (rng.RandomInt(3) == 0)
            variant = 0;
    }
    int count = 1;
    // A trinket award is left out and keeps its count of 1.
    if (FirstPlayer::HasCollectible(CollectibleAwardCopies) && variant != PickupTrinket)
    {
        const int32_t copies = FirstPlayerCopies(CollectibleAwardCopies);
        count = copies + 1;
        // One copy gives none with odds 0.5 * 0.666 = 0.333 and otherwise two pickups; two copies
        // give none with about 0.222 and otherwise three.
        if (rng.RandomFloat() < kCopyLossBase * std::pow(kCopyLossFactor, static_cast<float>(copies)))
            count = 0;
    }
    // On hard, 65 of 100 heart awards are dropped whole, including the copies counted above.
    if (CurrentStepFacts().Difficulty == DifficultyHard && variant == PickupHeart && rng.RandomInt(100) >= 35)
        count = 0;
    // The roll comes before the count test, so an award already set to 0 uses up the draw but
    // isn't revived.
    if (FirstPlayer::HasCollectible(CollectibleFreezer) && rng.RandomInt(4) == 0 && count >= 1 &&
        IsExtraCopyVariant(variant))
        ++count;
    // Left until here so that an empty award makes the item rolls above as well.
    if (variant == 0)
        return;
    int32_t subtype = 0;
    for (int i = 0; i < count; ++i)
    {
        // Searched anew for each pickup, since the ones before it may have taken the place.
        const Vector2 position = m_room.FindFreePickupSpawnPosition(centre, 0.0f, false);
        Entity* pickup = ActiveRoom().Spawn(EntPickup, variant, position, Vector2(), nullptr, subtype, rng.Next());
        // The first pickup is asked for with subtype 0, and the subtype it ended up with is passed
        // on, so the copies match it.
        if (pickup != nullptr)
            subtype = pickup->SubType;
    }
}

// Wave rooms other than the gold boss room get no pickup here, just a change of music, and draw
// nothing from the RNG.
void RoomClearAward::SpawnWaveRoomAward(RNG& rng, const RoomAwardPlaces& places)
{
    if (m_room.GetType() == ROOM_BOSS && m_room.GetBossID() == BossGoldRoom)
    {
        SpawnFinalFloorAward(rng, places, GetBossAwardContext());
        return;
    }
    Music* music = Run::RunningMusic();
    if (m_room.GetType() != ROOM_DEFAULT || music == nullptr)
        return;
    // The track now playing tells which fight has ended and so which victory piece fits; it must
    // be read before anything else is played.
    switch (music->GetCurrentMusicID())
    {
    case MusicBoss:
        music->Play(MusicBossVictory);
        music->Queue(MusicCleared);
        break;
    case MusicWaveLast: music->Crossfade(MusicCleared); break;
    case MusicBossAlternate:
        music->Play(MusicBossVictoryAlternate);
        music->Queue(MusicCleared);
        break;
    case MusicAmbushFight:
        music->Play(MusicAmbushWon);
        music->Queue(MusicAmbushWonQueued);
        break;
    default: music->DisableLayer(); break;
    }
}

RoomBossAwardContext RoomClearAward::GetBossAwardContext() const
{
    RoomBossAwardContext context;
    context.Stage = m_room.LabyrinthAdjustedStage();
    context.Run = RunState().CurrentRunContext();
    // With no run context the run counts as going on. With one, EndStage 6 continues on stage 5
    // but not on stage 6.
    context.Continues = !context.Run.Present || context.Run.EndStage > context.Stage;
    context.Last = m_room.IsCurrentRoomLastBoss();
    return context;
}

void RoomClearAward::SpawnBossAward(RNG& rng, const RoomAwardPlaces& places)
{
    const RoomBossAwardContext context = GetBossAwardContext();
    const int32_t s = context.Stage;
    // Books the win before the award; the stage branches below still decide what is spawned.
    if (m_room.GetType() == ROOM_BOSSRUSH)
        BookBossRushWin();
    // A boss on stage 6 or 8 that isn't the last leaves an item and no exit. Other stages below 8,
    // and boss rushes that get past this test, leave an item plus an exit after the last boss.
    // What remains, the last boss of 6 or 8 and stages from 9 up, goes to the final floor award.
    if ((s == 6 || s == 8) && !context.Last)
        SpawnBossCollectible(rng, places);
    else if (m_room.GetType() == ROOM_BOSSRUSH || (s < 8 && s != 6))
    {
        if (context.Last)
            SpawnFloorExit(places, context.Continues);
        SpawnBossCollectible(rng, places);
    }
    else
        SpawnFinalFloorAward(rng, places, context);
    // Runs after each of the branches above, so the final floors are counted too.
    BookBeatenFloor(s, context.Last);
}

void RoomClearAward::SpawnFloorExit(const RoomAwardPlaces& places, bool continues)
{
    if (continues)
    {
        // A copy, because preparing the cell may replace the index.
        int32_t index = places.Above;
        PrepareAwardGridIndex(index);
        // Seeded by Random() and not by the award RNG, so the exit doesn't shift the item rolls
        // that follow it.
        m_room.SpawnGridEntity(index, GridEntityType::TrapDoor, 0, Random(), 0);
        return;
    }
    SpawnTrophy(places.Centre);
}

void RoomClearAward::SpawnTrophy(const Vector2& at)
{
    Vector2 position = at;
    PrepareAwardPosition(position);
    ActiveRoom().Spawn(EntPickup, PickupTrophy, position, Vector2(), nullptr, 0, Random());
}

// The fixed prize of some bosses, once per run; 0 when the boss has none left.
int32_t RoomClearAward::ChooseBossPrize(RNG& rng) const
{
    switch (m_room.GetBossID())
    {
    case BossPrizeA: return Pools().IsInItemHistory(CollectibleAbsorbedShot) ? 0 : CollectibleAbsorbedShot;
    case BossPrizeB: return Pools().IsInItemHistory(CollectibleWalksThroughDoors) ? 0 : CollectibleWalksThroughDoors;
    case BossPrizeC:
        // The history test comes before the unlock, so the achievement goes with a prize that is
        // really given.
        if (Pools().IsInItemHistory(CollectibleBossPrizeB))
            return 0;
        Run::UnlockAchievement(AchievementBossPrizeB);
        return CollectibleBossPrizeB;
    case BossPrizeD:
        if (Pools().IsInItemHistory(CollectibleBossPrizeC))
            return 0;
        Run::UnlockAchievement(AchievementBossPrizeC);
        return CollectibleBossPrizeC;
    case BossPrizeDE:
        // Gives up only when both prizes have been seen.
        if (Pools().IsInItemHistory(CollectibleBossPrizeD) && Pools().IsInItemHistory(CollectibleBossPrizeE))
            return 0;
        Run::UnlockAchievement(AchievementBossPrizeDE);
        // A holder of E gets D without a draw; otherwise E comes up five times in six.
        if (FirstPlayer::HasCollectible(CollectibleBossPrizeE))
            return CollectibleBossPrizeD;
        return rng.RandomInt(6) != 0 ? CollectibleBossPrizeE : CollectibleBossPrizeD;
    default: break;
    }
    // Relies on the boss ids between the two bounds being consecutive.
    if (m_room.GetBossID() >= BossPrizeFirst && m_room.GetBossID() <= BossPrizeLast)
    {
        Run::UnlockAchievement(AchievementBossPrizeFG);
        // Drawn before the held items are looked at, so the RNG advances the same way whichever
        // prize is returned.
        const int32_t proposal = rng.RandomInt(2) != 0 ? CollectibleBossPrizeG : CollectibleBossPrizeF;
        if (FirstPlayer::HasCollectible(CollectibleBossPrizeF))
            return CollectibleBossPrizeF;
        if (FirstPlayer::HasCollectible(CollectibleBossPrizeG))
            return CollectibleBossPrizeG;
        return proposal;
    }
    if (m_room.GetType() == ROOM_BOSSRUSH && FirstPlayer::HasCollectible(CollectibleStartRoomPrize))
        return CollectibleKeyPieceFull;
    return 0;
}

void RoomClearAward::SpawnBossCollectible(RNG& rng, const RoomAwardPlaces& places)
{
    int32_t collectible = ChooseBossPrize(rng);
    // 0 means no fixed prize, and just then is a seed drawn for the room's own choice. A fixed
    // prize is taken out of the pools so that it doesn't turn up there again.
    if (collectible != 0)
        Pools().RemoveCollectibleFromPool(collectible);
    else
        collectible = m_room.GetSeededCollectible(rng.Next());
    // With the choice item two collectibles stand side by side, one cell left and right of the
    // usual place.
    const bool choice = FirstPlayer::HasCollectible(CollectibleBossChoice);
    Vector2 position = choice ? places.BelowLeft : places.Below;
    PrepareAwardPosition(position);
    Entity* first =
        ActiveRoom().Spawn(EntPickup, PickupCollectible, position, Vector2(), nullptr, collectible, rng.Next());
    if (!choice)
        return;
    // The second is a seeded collectible even when the first is a boss's fixed prize.
    const int32_t second = m_room.GetSeededCollectible(rng.Next());
    Pools().RemoveCollectibleFromPool(second);
    Vector2 right = places.BelowRight;
    PrepareAwardPosition(right);
    Entity* other = ActiveRoom().Spawn(EntPickup, PickupCollectible, right, Vector2(), nullptr, second, rng.Next());
    MarkAsChoice(first, other);
}

// Taking one of the two removes the other.
void RoomClearAward::MarkAsChoice(Entity* first, Entity* second)
{
    for (Entity* entity : {first, second})
    {
        if (auto* pickup = Entity_Pickup::From(entity))
            pickup->TheresOptionsPickup = true;
    }
}

void RoomClearAward::BookBeatenFloor(int32_t stage, bool last)
{
    // Counted for each beaten boss award, while the no-damage rows below need the last boss.
    Records().IncreaseLevelCounter(stage);
    if (stage == 2)
        Run::UnlockAchievement(AchievementStageTwoBeaten);
    else if (stage == 4)
        Run::UnlockAchievement(AchievementStageFourBeaten);
    else if (stage == 11)
        Run::UnlockAchievement(AchievementStageElevenBeaten);
    if (!last)
        return;
    const int32_t damaged = RunState().LastLevelWithDamage();
    for (const NoDamageAchievements& row : kNoDamageAchievements)
    {
        if (row.Stage != stage || damaged >= row.DamagedBelow)
            continue;
        Run::UnlockAchievement(row.First);
        if (row.Second != 0)
            Run::UnlockAchievement(row.Second);
    }
}

// Destroys first and tests the collision afterwards, so a rock on the cell doesn't push the award
// away if its removal frees the place.
void RoomClearAward::PrepareAwardPosition(Vector2& position)
{
    const int index = m_room.GetGrid().GetGridIndex(position);
    if (GridEntity* grid = m_room.GetGridEntity(index))
        grid->Destroy(true);
    if (m_room.GetGrid().GetGridCollisionAtPos(position) != GridCollisionClass::None)
        position = m_room.FindFreePickupSpawnPosition(position, 0.0f, false);
}

void RoomClearAward::PrepareAwardGridIndex(int32_t& index)
{
    if (GridEntity* grid = m_room.GetGridEntity(index))
        grid->Destroy(true);
    // A negative index is no cell, so it skips the test and goes straight to the search.
    if (index >= 0)
    {
        // Looked up again because Destroy may have changed what stands on the cell. A cell is kept
        // when it is empty with an unblocked path, or holds something without collision.
        const GridEntity* grid = m_room.GetGridEntity(index);
        if ((grid == nullptr && m_room.GetGrid().GetGridPath(index) < RoomGrid::kGridPathBlocked) ||
            (grid != nullptr && grid->GetCollisionClass() == GridCollisionClass::None))
            return;
    }
    // A negative index has no position of its own, so the search then starts at the height of the
    // top row.
    const Vector2 start = index >= 0 ? m_room.GetGrid().GetGridPosition(index) : Vector2(0.0f, 120.0f);
    index = m_room.GetGrid().GetGridIndex(m_room.FindFreePickupSpawnPosition(start, 0.0f, false));
}
