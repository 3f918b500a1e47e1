/*
 * Counts boss deaths in a room and pays out the reward once none remain. TriggerBossDeath keeps
 * the count and builds a short-lived BossLoot, whose Drop sends minibosses to their own table and
 * other bosses through victory music, hearts, key pieces and the run's record. The drop steps
 * share one generator, m_rng, so adding, removing or reordering a draw changes what the later
 * steps give for the same seed. Flight directions come from separate generators seeded by the
 * boss's InitSeed.
 */
#include "Math/RNG.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "audio/Music.h"
#include "core/Difficulty.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/ItemPoolIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/RoomRuleIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/EntityConfig.h"
#include "entity/Entity_NPC.h"
#include "entity/FirstPlayer.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"
#include "level/RoomDescriptor.h"
#include "player/Entity_Player.h"
#include "room/Ambush.h"
#include "room/Room.h"
#include "room/RunningGame.h"

using ZIRK::Math::Vector2;

namespace {

// Distinct shifts give each purpose its own sequence from the same InitSeed; with a shared one the
// first red heart and the champion heart would fly the same way.
constexpr uint32_t kDropShiftIdx = 30;
constexpr uint32_t kHeartDirectionShiftIdx = 26;
constexpr uint32_t kChampionDirectionShiftIdx = 23;
constexpr uint32_t kMinibossDirectionShiftIdx = 21;
constexpr float kHeartSpeed = 7.0f;
constexpr float kMinibossPickupSpeed = 5.0f;
// The champion colours whose extra heart is a soul heart.
constexpr int32_t kSoulHeartColorA = 3;
constexpr int32_t kSoulHeartColorB = 6;
// Bookkeeping slot of the miniboss that stands for the sixth kind.
constexpr int32_t kSixthMiniboss = 6;

bool IsMiniboss(const Entity& boss)
{
    // The range test relies on no other kind of boss having an id between NpcMinibossA and
    // NpcMinibossG. The other two types count only in one variant and are ordinary bosses
    // otherwise.
    return (boss.Type >= NpcMinibossA && boss.Type <= NpcMinibossG) ||
           (boss.Type == NpcSplittingCharger && boss.Variant == MinibossChampion) ||
           (boss.Type == NpcTeleportingChaser && boss.Variant == MinibossWithChest);
}

// With the fewer-hearts trinket a heart survives one draw in five.
bool LosesHeartToTrinket()
{
    if (!FirstPlayer::HasTrinket(TrinketFewerHearts))
        return false;
    // With no player to ask, the heart stays. The trinket's own generator is used, so this test
    // takes no draw from m_rng.
    auto* player = Entity_Player::From(Run::FirstPlayerIfAny());
    return player != nullptr && player->GetTrinketRNG(TrinketFewerHearts).Next() % 5 != 0;
}

Vector2 NextDirection(RNG& directions)
{
    return RandomVectorFromSeed(directions.Next());
}

} // namespace

// What the last boss of a room leaves when it falls: music, hearts, key pieces, and the
// minibosses' own table.
class BossLoot
{
public:
    // During an active ambush the seed is the ambush's current generator state, so successive
    // waves in one room need not repeat their loot. Otherwise the room's SpawnSeed ties the draws
    // to the room.
    BossLoot(Room& room, Entity_NPC& boss)
        : m_room(room)
        , m_boss(boss)
    {
        const Ambush* ambush = Running().RunningAmbush();
        const uint32_t seed = ambush != nullptr && ambush->IsActive()
                                  ? ambush->GetRngState()
                                  : (room.GetDescriptor() != nullptr ? room.GetDescriptor()->SpawnSeed : 0);
        m_rng.SetSeed(seed, kDropShiftIdx);
        // Holds back the champion heart, the miniboss prize and the music of PlayVictoryMusic for
        // wave bosses in default rooms.
        m_waveStart = IsWaveDifficulty(CurrentStepFacts().Difficulty) && room.Type == ROOM_DEFAULT;
        m_ambushActive = ambush != nullptr && ambush->IsActive();
    }

    void Drop()
    {
        // Minibosses leave here, so they go through BookMiniboss and do not reach AddBeatenBoss
        // below.
        if (IsMiniboss(m_boss))
        {
            DropMinibossLoot();
            return;
        }
        Log(LOG_INFO, "deathspawn_boss, color idx %d\n", m_boss.GetChampionColorIdx());
        PlayVictoryMusic();
        DropRedHearts();
        DropChampionHeart();
        DropKeyPiece();
        if (const EntityConfig::Entity* config = m_boss.GetConfig())
            Records().AddBeatenBoss(config->BossId);
    }

private:
    Vector2 FreeSpotNearBoss() const { return m_room.FindFreePickupSpawnPosition(m_boss.Position, 0.0f, false); }

    // Takes one draw from m_rng as the pickup's seed, on top of any draw that chose the pickup.
    Entity* SpawnPickup(int32_t variant, const Vector2& position, const Vector2& velocity, int32_t subtype)
    {
        return ActiveRoom().Spawn(EntPickup, variant, position, velocity, &m_boss, subtype, m_rng.Next());
    }

    // Needs a boss or angel room, or a boss track already playing in some other room. An active
    // ambush or a wave start keeps the current music, and a victory track already running is not
    // restarted.
    void PlayVictoryMusic()
    {
        Music* music = Run::RunningMusic();
        if (music == nullptr)
            return;
        const int32_t current = music->GetCurrentMusicID();
        const bool bossRoom = m_room.Type == ROOM_BOSS || m_room.Type == ROOM_ANGEL;
        if (!(bossRoom || current == MusicBoss || current == MusicBossAlternate) || m_ambushActive || m_waveStart ||
            current == MusicBossVictoryAlternate || current == MusicBossVictory)
            return;
        PlayVictoryTrack(*music);
    }

    // The descriptor's flag picks the track, and a room without a descriptor gets the ordinary
    // one. DropMinibossLoot calls this directly, past the checks of PlayVictoryMusic.
    void PlayVictoryTrack(Music& music) const
    {
        const RoomDescriptor* descriptor = m_room.GetDescriptor();
        const bool alternate = descriptor != nullptr && (descriptor->Flags & RoomDescriptor::kFlagCoin) != 0;
        music.Play(alternate ? MusicBossVictoryAlternate : MusicBossVictory);
        music.Queue(MusicCleared);
    }

    void DropRedHearts()
    {
        if ((m_room.Type != ROOM_BOSS && m_room.Type != ROOM_BOSSRUSH) ||
            CurrentStepFacts().Difficulty == DifficultyHard)
            return;
        // The unlocked achievement takes hearts away: a boss room goes from 2 to 1, and a boss
        // rush from 1 to an even chance of 0 or 1.
        const bool fewer = Run::IsAchievementUnlocked(AchievementMoreBossColors);
        int32_t count = fewer ? 1 : 2;
        if (m_room.Type == ROOM_BOSSRUSH)
        {
            // Drawn even when the count ignores it, so m_rng has advanced equally by the first
            // heart in either case.
            const int32_t draw = static_cast<int32_t>(m_rng.RandomInt(2));
            count = fewer ? draw : 1;
        }
        RNG directions;
        directions.SetSeed(m_boss.InitSeed, kHeartDirectionShiftIdx);
        for (int32_t i = 0; i < count; ++i)
        {
            // A lost heart uses up no direction and no pickup seed, so the next heart takes the
            // ones it would have had.
            if (LosesHeartToTrinket())
                continue;
            const Vector2 velocity = NextDirection(directions) * kHeartSpeed;
            SpawnPickup(PickupHeart, FreeSpotNearBoss(), velocity, 0);
        }
    }

    void DropChampionHeart()
    {
        // SubType 0 marks a boss that is no champion. Unlike the red hearts, this one also falls
        // outside boss rooms and on hard difficulty.
        if (m_boss.SubType == 0 || m_waveStart)
            return;
        const int32_t color = m_boss.GetChampionColorIdx();
        const int32_t subtype = color == kSoulHeartColorA || color == kSoulHeartColorB ? HeartSoul : 0;
        if (LosesHeartToTrinket())
            return;
        RNG directions;
        directions.SetSeed(m_boss.InitSeed, kChampionDirectionShiftIdx);
        SpawnPickup(PickupHeart, FreeSpotNearBoss(), NextDirection(directions) * kHeartSpeed, subtype);
    }

    void DropKeyPiece()
    {
        const int32_t type = m_room.Type;
        if ((type != ROOM_ANGEL && type != ROOM_SACRIFICE && type != ROOM_SUPERSECRET) ||
            (m_boss.Type != NpcAngelBossA && m_boss.Type != NpcAngelBossB))
            return;
        // Counted before the item is chosen, so the kill registers even if nothing is left to
        // give.
        Records().CountAngelKill();
        const Vector2 position = FreeSpotNearBoss();
        // The fallen boss's own piece, or 0 when the first player already holds it.
        int32_t due = 0;
        if (m_boss.Type == NpcAngelBossA && !FirstPlayer::HasCollectible(CollectibleAngelA))
            due = CollectibleAngelA;
        else if (m_boss.Type == NpcAngelBossB && !FirstPlayer::HasCollectible(CollectibleAngelB))
            due = CollectibleAngelB;
        const bool wildcard = FirstPlayer::HasTrinket(TrinketAngelWildcard);
        int32_t collectible = wildcard ? Pools().TakeCollectibleFromPool(PoolAngel, m_rng.Next()) : 0;
        // Without the trinket, NpcAngelBossA gives piece A to a player who lacks it, B to one who
        // holds only A, and nothing to one who holds both. With the trinket, a piece that is due
        // gives way to the pool's item.
        if (due != 0 && !wildcard)
            collectible = due;
        else if (due == 0 && !FirstPlayer::HasCollectible(CollectibleAngelA))
            collectible = CollectibleAngelA;
        else if (due == 0 && !FirstPlayer::HasCollectible(CollectibleAngelB))
            collectible = CollectibleAngelB;
        if (collectible != 0)
            SpawnPickup(PickupCollectible, position, Vector2(), collectible);
    }

    // The music does not depend on m_waveStart, but the prize does. The split prize returns before
    // BookMiniboss, while the other paths go on to it.
    void DropMinibossLoot()
    {
        Music* music = Run::RunningMusic();
        const RoomDescriptor* descriptor = m_room.GetDescriptor();
        if (music != nullptr && (m_room.Type == ROOM_MINIBOSS ||
                                 (descriptor != nullptr && descriptor->GetSurpriseMiniboss()) ||
                                 (m_room.Type == ROOM_BOSS && IsWaveDifficulty(CurrentStepFacts().Difficulty))))
            PlayVictoryTrack(*music);
        if (!m_waveStart)
        {
            if (m_boss.Type == NpcSplittingCharger)
            {
                DropSplitPrize();
                return;
            }
            // The trinket replaces this variant's normal prize rather than adding to it.
            if (m_boss.Type == NpcMinibossA && m_boss.Variant == MinibossWithChest)
            {
                SpawnPickup(PickupTrinket, FreeSpotNearBoss(), Vector2(), TrinketRedChests);
                Run::UnlockAchievement(AchievementMinibossCard);
            }
            else
                DropMinibossPrize();
        }
        BookMiniboss();
    }

    void DropSplitPrize()
    {
        const int32_t collectible = m_rng.RandomInt(2) != 0 ? CollectibleSplitPrizeA : CollectibleSplitPrizeB;
        SpawnPickup(PickupCollectible, FreeSpotNearBoss(), Vector2(), collectible);
        Pools().RemoveCollectibleFromPool(collectible);
        Run::UnlockAchievement(AchievementSplitPrize);
    }

    void DropMinibossPrize()
    {
        const bool champion = m_boss.Variant == MinibossChampion;
        bool collectible = m_rng.RandomInt(4) == 0;
        // The draw stands before the champion test, so both kinds use up the same number of draws.
        // One in four gives a collectible outright; a champion adds one in seven of the remaining
        // three quarters, 3/28, for 10/28 in all.
        if (!collectible)
            collectible = m_rng.RandomInt(7) == 0 && champion;
        if (collectible)
            DropMinibossCollectible(champion);
        else
            DropMinibossPickups();
    }

    int32_t MinibossCollectible(bool champion)
    {
        switch (m_boss.Type)
        {
        case NpcMinibossA: return champion ? CollectibleMinibossAChampion : CollectibleMinibossA;
        case NpcMinibossB: return champion ? int32_t{CollectibleMinibossBChampion} : int32_t{CollectiblePoisonTouchA};
        case NpcMinibossC: return champion ? CollectibleMinibossCChampion : CollectibleMinibossC;
        case NpcMinibossD: return champion ? CollectibleMinibossDChampion : CollectibleMinibossD;
        case NpcLaneShooterBoss: return LaneShooterCollectible(champion);
        case NpcMinibossF:
            // Here the variant's last digit marks the champion, so 1, 11 and 21 all count.
            return m_boss.Variant % 10 == 1 ? int32_t{CollectibleMinibossFChampion} : int32_t{CollectibleAimedBeam};
        case NpcMinibossG: return champion ? int32_t{CollectibleNineLives} : int32_t{CollectibleMinibossG};
        default: return 0;
        }
    }

    int32_t LaneShooterCollectible(bool champion)
    {
        int32_t collectible = CollectibleKeeperDropA;
        if (champion && Run::IsAchievementUnlocked(AchievementAltRockCollectible))
            collectible = CollectibleAltRockFirst;
        // A champion has twice the chance at each rare item, one in 50 against one in 100. The
        // second draw follows if the first misses or its item cannot be taken from the pools. The
        // achievement unlocks on that second draw alone, whether or not the item can still be
        // taken.
        const uint32_t odds = champion ? 50 : 100;
        if (m_rng.RandomInt(odds) == 0 && Pools().RemoveCollectibleFromPool(CollectibleKeeperDropB))
            return CollectibleKeeperDropB;
        if (m_rng.RandomInt(odds) == 0)
        {
            Run::UnlockAchievement(AchievementKeeperDrop);
            if (Pools().RemoveCollectibleFromPool(CollectibleKeeperDropC))
                return CollectibleKeeperDropC;
        }
        return collectible;
    }

    void DropMinibossCollectible(bool champion)
    {
        const int32_t collectible = MinibossCollectible(champion);
        SpawnPickup(PickupCollectible, FreeSpotNearBoss(), Vector2(), collectible);
        // MinibossCollectible answers 0 for a type it does not list, which leaves nothing to take
        // out of the pools.
        if (collectible != 0)
            Pools().RemoveCollectibleFromPool(collectible);
    }

    // An answer of 0 means no pickup; NpcMinibossF is handled before this is asked.
    int32_t MinibossPickupVariant() const
    {
        switch (m_boss.Type)
        {
        case NpcMinibossA:
        case NpcMinibossG: return PickupCard;
        case NpcMinibossB: return PickupPill;
        case NpcMinibossC: return PickupBomb;
        case NpcMinibossD: return PickupHeart;
        case NpcLaneShooterBoss: return PickupCoin;
        default: return 0;
        }
    }

    void DropMinibossPickups()
    {
        if (m_boss.Type == NpcMinibossF)
        {
            SpawnPickup(PickupBomb, m_boss.Position, Vector2(), BombTroll);
            return;
        }
        const int32_t variant = MinibossPickupVariant();
        RNG directions;
        directions.SetSeed(m_boss.InitSeed, kMinibossDirectionShiftIdx);
        if (variant == PickupHeart || variant == PickupBomb)
        {
            // One direction serves both pickups so they part in opposite ways: (0.6, 0.8) gives
            // (3, 4) and (-3, -4). The trinket can cost only the second heart, and a pair of bombs
            // never advances its generator.
            const Vector2 direction = NextDirection(directions);
            SpawnPickup(variant, m_boss.Position, direction * kMinibossPickupSpeed, 0);
            if (!(variant == PickupHeart && LosesPairToTrinket()))
                SpawnPickup(variant, m_boss.Position, direction * -kMinibossPickupSpeed, 0);
        }
        else if (variant == PickupCoin)
        {
            // RandomInt(5) gives 0 to 4, so 4 to 8 coins fall.
            const int32_t count = static_cast<int32_t>(m_rng.RandomInt(5)) + 4;
            for (int32_t i = 0; i < count; ++i)
            {
                // Each coin gets its own direction and speed; a RandomFloat of 0.5 gives 4.5. The
                // speed is not drawn from m_rng, so the loot's seed does not fix it.
                const Vector2 velocity = NextDirection(directions) * (RandomFloat() * 5.0f + 2.0f);
                SpawnPickup(PickupCoin, m_boss.Position, velocity, 0);
            }
        }
        else if (variant != 0)
            SpawnPickup(variant, FreeSpotNearBoss(), Vector2(), 0);
    }

    // The second of a pair of hearts goes with the fewer-hearts trinket on an odd draw.
    static bool LosesPairToTrinket()
    {
        if (!FirstPlayer::HasTrinket(TrinketFewerHearts))
            return false;
        auto* player = Entity_Player::From(Run::FirstPlayerIfAny());
        return player != nullptr && player->GetTrinketRNG(TrinketFewerHearts).Next() % 2 != 0;
    }

    void BookMiniboss()
    {
        // Tested first, because the chest variant of NpcMinibossA would otherwise fall into the
        // range below and book slot 0. The rest book their distance from NpcMinibossA.
        if (m_boss.Type == NpcTeleportingChaser || (m_boss.Type == NpcMinibossA && m_boss.Variant == MinibossWithChest))
            Records().AddBeatenMiniBoss(kSixthMiniboss);
        else if (m_boss.Type >= NpcMinibossA && m_boss.Type <= NpcMinibossG)
            Records().AddBeatenMiniBoss(m_boss.Type - NpcMinibossA);
    }

    Room& m_room;
    Entity_NPC& m_boss;
    RNG m_rng;
    bool m_waveStart = false;
    bool m_ambushActive = false;
};

void Room::TriggerBossDeath(Entity_NPC& boss)
{
    // These variants leave unmarked and uncounted, so BossesRemaining stays as it was.
    if (boss.Type == NpcHornedBoss && (boss.Variant == HornedBossLesserA || boss.Variant == HornedBossLesserB))
        return;
    // The mark by which a boss's own routine knows its death was counted.
    boss.AddEntityFlags(EntityFlag::BossDeathHandled);
    // A friendly boss carries the mark but changes neither the count nor the loot.
    if (boss.HasEntityFlags(EntityFlag::Friendly))
        return;
    Log(LOG_INFO, "TriggerBossDeath: %d bosses remaining.\n", BossesRemaining - 1);
    --BossesRemaining;
    if (BossesRemaining > 0)
        return;
    // The loot follows the type, variant and seed of this last boss, not those of bosses killed
    // earlier.
    BossLoot(*this, boss).Drop();
}
