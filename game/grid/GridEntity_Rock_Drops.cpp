// Breaking rocks: the bomb rock's fuse, the special rock's two hits and every kind's drops.
#include "core/ids/GridIds.h"
#include "grid/GridEntity_Rock.h"

#include <cmath>
#include <numbers>

#include "Math/Random.h"
#include "System/Log.h"
#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/EventCounterIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/RunRuleIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/Entity_NPC.h"
#include "entity/FloorServices.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"
#include "player/Entity_Player.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Projectile.h"

using ZIRK::Math::Vector2;

namespace {

// Both generators start from the rock's SpawnSeed, and the different shift indexes give each its
// own sequence. Extra tries for a throw direction therefore leave the drop rolls untouched.
constexpr uint32_t kDropShiftIdx = 35;
constexpr uint32_t kDirectionShiftIdx = 3;
constexpr int32_t kPathBroken = 900;

Entity_Player* FirstPlayer()
{
    return Run::NumPlayers() > 0 ? Entity_Player::From(Run::Player(0)) : nullptr;
}

bool HasTrinket(const Entity_Player* player, int32_t trinket)
{
    return player != nullptr && player->Inventory.HasTrinket(trinket);
}

// Held, and the trinket's own generator rolls 0 out of n.
bool TrinketRolls(Entity_Player* player, int32_t trinket, uint32_t n)
{
    return HasTrinket(player, trinket) && player->GetTrinketRNG(trinket).RandomInt(n) == 0;
}

Entity* SpawnPickup(int32_t variant, int32_t subtype, const Vector2& position, const Vector2& velocity,
                    uint32_t seed)
{
    Entity* entity = ActiveRoom().Spawn(EntPickup, variant, position, velocity, nullptr, subtype, seed);
    if (entity != nullptr)
        entity->Update();
    return entity;
}

Entity* SpawnEffect(int32_t variant, const Vector2& position, uint32_t seed, bool update)
{
    Entity* entity = ActiveRoom().Spawn(EntEffect, variant, position, Vector2(), nullptr, 0, seed);
    if (entity != nullptr && update)
        entity->Update();
    return entity;
}

} // namespace

// Returns true only when the rock breaks through Break in this call. A bomb rock hit without
// immediate, a special rock's first hit and a rock already broken return false, even where the hit
// changed the state.
bool GridEntity_Rock::Destroy(bool immediate)
{
    Breaking breaking;
    breaking.Drops.SetSeed(m_desc.SpawnSeed, kDropShiftIdx);
    breaking.Directions.SetSeed(m_desc.SpawnSeed, kDirectionShiftIdx);
    breaking.Position = GetPosition();
    // Runs before the kind decides anything, so a bomb rock is counted when lit and a special rock
    // at its first hit. For a rock it counts it also takes a number from Drops, which shifts the
    // later rolls.
    CountAndDust(breaking);
    if (m_desc.Type == GridEntityType::RockBomb && !immediate)
        return DestroyBombRock();
    // The first hit just cracks the rock, with immediate set or not. The second finds
    // kStateCracked and meets the second half of the condition below.
    if (m_desc.Type == GridEntityType::RockSuperSpecial && m_desc.State == kStateIntact)
    {
        m_desc.State = kStateCracked;
        Anim = "ss_broken";
        UpdateAnimFrame();
        return false;
    }
    // RockBlock doesn't break here in any state. An intact bomb rock arriving with immediate set
    // breaks like a common rock, without its explosion.
    const bool breaks = (m_desc.Type != GridEntityType::RockBlock && m_desc.State == kStateIntact) ||
                        (m_desc.Type == GridEntityType::RockSuperSpecial && m_desc.State == kStateCracked);
    if (!breaks)
        return false;
    // Break can end in RevealCrawlSpace, which deletes this rock, so no member may be read after
    // the call. The Breaking is a local and stays valid.
    Break(breaking);
    return true;
}

void GridEntity_Rock::CountAndDust(Breaking& breaking) const
{
    if (m_desc.Type == GridEntityType::RockBlock || m_desc.State != kStateIntact)
        return;
    Records().IncreaseEventCounter(EventRocksBroken, 1);
    // The draw stands first in the condition, so alt rocks use it up as well although they leave
    // no gibs. One rock in 50 goes on.
    if (breaking.Drops.Next() % 50 != 0 || m_desc.Type == GridEntityType::RockAlt)
        return;
    const uint32_t r2 = breaking.Drops.Next();
    // Gives 0 to 4 gibs, low counts being likelier. With r2 = 7 the bound is 7 % 5 + 1 = 3, so the
    // count is 0, 1 or 2.
    const uint32_t count = breaking.Drops.RandomInt(r2 % 5 + 1);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t seed = Random();
        const float angle = 2.0f * std::numbers::pi_v<float> * RandomFloat();
        const Vector2 at = breaking.Position + Vector2(std::cos(angle), std::sin(angle)) * 20.0f;
        SpawnEffect(EffectWormGib, at, seed, true);
    }
}

// An intact bomb rock becomes lit, and a lit one explodes once FrameCnt is down to 0 or less.
// Every path returns false, so the caller can't tell from the result whether it went off.
bool GridEntity_Rock::DestroyBombRock()
{
    if (m_desc.State == kStateBroken)
        return false;
    if (m_desc.State == kStateIntact || FrameCnt > 0)
    {
        m_desc.State = kStateLit;
        return false;
    }
    if (m_desc.State == kStateLit)
        Explode();
    return false;
}

void GridEntity_Rock::Explode()
{
    const Vector2 position = GetPosition();
    // The broken state is set ahead of the blast, so a Destroy call reaching this cell from the
    // blast would return false without a second explosion.
    m_desc.State = kStateBroken;
    SetCollisionClass(GridCollisionClass::None);
    SetPath(kPathBroken);
    ActiveRoom().BombDamage(position, 40.0f, 62.0f, true, 0, 4);
    const uint32_t craterSeed = Random();
    const Entity* crater = SpawnEffect(EffectCrater, position, craterSeed, false);
    ActiveRoom().AddRoomPersistentEffect(EntEffect, EffectCrater, crater != nullptr ? crater->Position : position,
                                 crater != nullptr ? crater->InitSeed : craterSeed);
    SpawnEffect(EffectExplosion, position, Random(), false);
}

void GridEntity_Rock::PlayBreakSound() const
{
    int32_t sound = SoundRockBreak;
    if (m_desc.Type == GridEntityType::RockAlt)
    {
        constexpr int32_t kByAltType[4] = {SoundAltRockFirst, SoundAltRockSecond, SoundRockBreak,
                                           SoundRockBreakSoft};
        // GetAltRockType must give 1 to 4, because the value less one indexes the four-entry
        // table. Type 3 shares the common rock's sound.
        sound = kByAltType[GetAltRockType() - 1];
    }
    else
    {
        const int32_t backdrop = ActiveRoom().CurrentBackdropType();
        if (backdrop >= 10 && backdrop <= 13)
            sound = SoundRockBreakSoft;
    }
    Run::PlaySound(sound, 1.0f, 2, false, 1.0f);
}

// Clears the cell before anything is dropped, then hands over to the kind's own drop method. Steps
// that draw from Drops depend on their order, so moving one changes what a given seed drops.
void GridEntity_Rock::Break(Breaking& breaking)
{
    PlayBreakSound();
    m_desc.State = kStateBroken;
    SetCollisionClass(GridCollisionClass::None);
    SetPath(kPathBroken);
    ActiveRoom().SpawnParticles(breaking.Position, EffectRockGib, 2 + static_cast<int32_t>(Random() & 1u), 5.0f);
    SplitBigRock();
    if (HasTrinket(FirstPlayer(), TrinketDoubleCoins))
    {
        const Vector2 velocity = FreeDirection(breaking);
        SpawnPickup(PickupCoin, CoinDouble, breaking.Position, velocity, breaking.Drops.Next());
    }
    switch (m_desc.Type)
    {
    case GridEntityType::RockTinted:
        DropTinted(breaking, false);
        break;
    case GridEntityType::RockSuperSpecial:
        DropTinted(breaking, true);
        break;
    case GridEntityType::RockAlt:
        DropAlt(breaking);
        break;
    default:
        RevealCrawlSpace();
        break;
    }
}

// Repairs the picture of the rocks that were joined to this one. Frames 0 and 1 are the left and
// right halves of a pair, 2 and 3 the upper and lower halves, and 4 to 7 the quarters of a
// two-by-two block. Each call gives a column step, a row step and the neighbour's new frame, with
// -1 for one left single.
void GridEntity_Rock::SplitBigRock()
{
    switch (GetBigRockFrame())
    {
    case 0: SetNeighbourFrame(1, 0, -1); break;
    case 1: SetNeighbourFrame(-1, 0, -1); break;
    case 2: SetNeighbourFrame(0, 1, -1); break;
    case 3: SetNeighbourFrame(0, -1, -1); break;
    case 4:
        // With the upper left quarter gone, the two pieces below become a horizontal pair and the
        // one to the right is left single. When a lower quarter breaks, the other column survives
        // as a vertical pair instead.
        SetNeighbourFrame(1, 1, 1);
        SetNeighbourFrame(0, 1, 0);
        SetNeighbourFrame(1, 0, -1);
        break;
    case 5:
        SetNeighbourFrame(0, 1, 1);
        SetNeighbourFrame(-1, 1, 0);
        SetNeighbourFrame(-1, 0, -1);
        break;
    case 6:
        SetNeighbourFrame(1, 0, 3);
        SetNeighbourFrame(1, -1, 2);
        SetNeighbourFrame(0, -1, -1);
        break;
    case 7:
        SetNeighbourFrame(-1, 0, 3);
        SetNeighbourFrame(-1, -1, 2);
        SetNeighbourFrame(0, -1, -1);
        break;
    default:
        break;
    }
}

// Tests up to ten directions with a line seven times the velocity long: for a unit direction that
// is 35 units at speed 5, or 14 at the cramped room's speed of 2. If all ten are blocked the last
// is used anyway, and with no grid the first is taken.
Vector2 GridEntity_Rock::FreeDirection(Breaking& breaking) const
{
    const StepFacts facts = CurrentStepFacts();
    const RoomGrid* grid = m_grid != nullptr ? m_grid : facts.Grid;
    const float speed = facts.RoomType == RoomTypeCramped ? 5.0f * 0.4f : 5.0f;
    Vector2 velocity;
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        velocity = RandomVectorFromSeed(breaking.Directions.Next()) * speed;
        if (grid == nullptr ||
            grid->CheckLine(breaking.Position, breaking.Position + velocity * 7.0f, 1, 0, false, false))
            break;
    }
    return velocity;
}

void GridEntity_Rock::DropTinted(Breaking& breaking, bool superSpecial) const
{
    RNG& drops = breaking.Drops;
    Entity_Player* player = FirstPlayer();
    Records().IncreaseEventCounter(superSpecial ? EventSpecialRocksBroken : EventTintedRocksBroken, 1);
    const bool prizeRoll = superSpecial ? drops.RandomInt(10) == 0 : drops.Next() % 10 == 0;
    // The roll is drawn before these tests, so a locked or already held prize still costs its
    // number, and the ordinary drops follow.
    if (prizeRoll && Run::IsAchievementUnlocked(AchievementTintedCollectible) &&
        !(player != nullptr && player->Inventory.HasCollectible(CollectibleTintedPrize)))
    {
        SpawnPickup(PickupCollectible, CollectibleTintedPrize, breaking.Position, Vector2(), drops.Next());
        return;
    }
    const int32_t base = superSpecial ? 4 : 2;
    int32_t count = base;
    // True two times in three. The trinket's extra pickup depends on it too, so without the bonus
    // the count starts at 2 or 4.
    const bool bonus = superSpecial ? drops.RandomInt(3) != 0 : drops.Next() % 3 != 0;
    if (bonus)
    {
        DropTintedBonus(breaking);
        count = HasTrinket(player, TrinketTintedExtra) ? base + 1 : base;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        const float f = drops.RandomFloat();
        const Vector2 velocity = FreeDirection(breaking);
        // Rolled on every pass for a holder, whatever f is, and refuses four hearts in five. A
        // refused f of 0.3 then meets f < 0.7 and becomes a key.
        const bool fewerHearts =
            HasTrinket(player, TrinketFewerHearts) && player->GetTrinketRNG(TrinketFewerHearts).Next() % 5 != 0;
        if (f < 0.6f && !fewerHearts)
        {
            SpawnPickup(PickupHeart, HeartSoul, breaking.Position, velocity, drops.Next());
            // Half of the hearts use up a further pass. With a count of 2, a first heart that
            // lowers it to 1 ends the loop at i = 1, leaving a single pickup.
            if (drops.Next() % 2 == 0)
                --count;
        }
        else if (f < 0.7f)
            SpawnPickup(PickupKey, 0, breaking.Position, velocity, drops.Next());
        else if (f < 0.71f && i == 0)
        {
            // A chest can come on the first pass alone and ends the run. On later passes an f of
            // 0.7 or more gives a bomb, since both chest branches need i == 0.
            SpawnPickup(PickupChest, 0, breaking.Position, velocity, drops.Next());
            return;
        }
        else if (f < 0.9f && i == 0)
        {
            SpawnPickup(PickupLockedChest, 0, breaking.Position, velocity, drops.Next());
            return;
        }
        else
            SpawnPickup(PickupBomb, 0, breaking.Position, velocity, drops.Next());
    }
}

// Tries the trinkets in a fixed order, each held one at one chance in two, and the first to win
// decides the pickup. Trinkets further down the chain then don't roll, so their generators stay
// where they were.
void GridEntity_Rock::DropTintedBonus(Breaking& breaking) const
{
    Entity_Player* player = FirstPlayer();
    const Vector2 velocity = FreeDirection(breaking);
    int32_t variant = 0;
    int32_t winner = 0;
    if (TrinketRolls(player, TrinketTintedCards, 2))
        variant = PickupCard, winner = TrinketTintedCards;
    else if (TrinketRolls(player, TrinketTintedPills, 2))
        variant = PickupPill, winner = TrinketTintedPills;
    else if (TrinketRolls(player, TrinketTintedBombs, 2))
        variant = PickupBomb, winner = TrinketTintedBombs;
    else if (TrinketRolls(player, TrinketTintedHearts, 2) &&
             (!HasTrinket(player, TrinketFewerHearts) || TrinketRolls(player, TrinketFewerHearts, 5)))
        variant = PickupHeart, winner = TrinketTintedHearts;
    else if (TrinketRolls(player, TrinketTintedKeys, 2))
        variant = PickupKey, winner = TrinketTintedKeys;
    // A winner implies a player, as each roll above fails for a null one; the dereference relies
    // on that.
    if (winner != 0)
        SpawnPickup(variant, 0, breaking.Position, velocity, player->GetTrinketRNG(winner).Next());
}

// Tries the rarest drop first: one in 200 for a collectible, then one in 40 for a trinket. If the
// rare thing can't be given, the method carries on. The last draw of 0 to 9 gives a surprise on 1
// and 3, pickups on 2 and nothing otherwise.
void GridEntity_Rock::DropAlt(Breaking& breaking) const
{
    const int32_t altType = GetAltRockType();
    if (breaking.Drops.RandomInt(200) == 0 && DropAltCollectible(breaking, altType))
        return;
    if (breaking.Drops.RandomInt(40) == 0 && DropAltTrinket(altType))
        return;
    const uint32_t r = breaking.Drops.RandomInt(10);
    if (r == 1 || r == 3)
        DropAltSurprise(breaking, altType);
    else if (r == 2)
        DropAltPickups(breaking, altType);
}

bool GridEntity_Rock::DropAltCollectible(Breaking& breaking, int32_t altType) const
{
    const Vector2 position = GetPosition();
    auto take = [&position](int32_t id) {
        if (!Pools().RemoveCollectibleFromPool(id))
            return false;
        SpawnPickup(PickupCollectible, id, position, Vector2(), Random());
        return true;
    };
    // Each kind of stage has a first choice, on one draw in two, and a fallback.
    auto either = [&](int32_t first, int32_t second) {
        // A draw of 0 tries the first and falls back to the second when the pool can't give it. A
        // draw of 1 goes straight to the second, and a failure there is final.
        if (breaking.Drops.RandomInt(2) == 0 && take(first))
            return true;
        return take(second);
    };
    switch (altType)
    {
    case AltRockFirst:
        // The achievement is tested before take, so a locked item stays in the pool.
        return Run::IsAchievementUnlocked(AchievementAltRockCollectible) && take(CollectibleAltRockFirst);
    case AltRockSecond:
        return either(CollectibleAltRockSecondA, CollectibleAltRockSecondB);
    case AltRockThird:
        return either(CollectibleAltRockThirdA, CollectibleAltRockThirdB);
    case AltRockFourth:
        return either(CollectibleAltRockFourthA, CollectibleAltRockFourthB);
    default:
        Log(LOG_INFO, "Unknown alt rock type %d\n", altType);
        return false;
    }
}

bool GridEntity_Rock::DropAltTrinket(int32_t altType) const
{
    const Vector2 position = GetPosition();
    auto take = [&position](int32_t id) {
        if (!Pools().RemoveTrinketFromPool(id))
            return false;
        SpawnPickup(PickupTrinket, id, position, Vector2(), Random());
        return true;
    };
    switch (altType)
    {
    case AltRockFirst:
        return Run::IsAchievementUnlocked(AchievementAltRockTrinket) && take(TrinketAltRockFirst);
    case AltRockSecond:
        return take(TrinketAltRockSecond);
    case AltRockThird:
        SpawnPickup(PickupHeart, HeartBlended, position, Vector2(), Random());
        return true;
    case AltRockFourth:
        return take(TrinketAltRockFourth);
    default:
        Log(LOG_INFO, "Unknown alt rock type %d\n", altType);
        return false;
    }
}

void GridEntity_Rock::DropAltSurprise(Breaking& breaking, int32_t altType) const
{
    const Vector2 position = breaking.Position;
    switch (altType)
    {
    case AltRockFirst:
    {
        const uint32_t spiders = 1 + breaking.Drops.RandomInt(2);
        for (uint32_t i = 0; i < spiders; ++i)
            Entity_NPC::ThrowSpider(position, nullptr, ActiveRoom().FreePickupSpawnPosition(position, 70.0f, false),
                                    false, -30.0f);
        break;
    }
    case AltRockSecond:
    {
        ActiveRoom().Fart(position, 85.0f, 1.0f);
        for (int32_t i = 0; i < Run::NumPlayers(); ++i)
        {
            Entity* player = Run::Player(i);
            // The hit reaches 100 units, further than the 85 passed to Fart, and each player of
            // the run is measured, not just the first.
            if (player != nullptr && player->Position.Distance(position) < 100.0f)
                player->TakeDamage(1.0f, 0, EntityRef{}, 30);
        }
        break;
    }
    case AltRockThird:
        if (Entity* surprise = ActiveRoom().Spawn(NpcRockSurprise, 0, position, Vector2(), nullptr, 0, Random()))
            surprise->Update();
        break;
    case AltRockFourth:
        SpawnEffect(EffectSplash, position, Random(), true);
        for (int i = 0; i < 6; ++i)
        {
            const float angle = static_cast<float>(i) * std::numbers::pi_v<float> / 3.0f;
            Entity* shot = ActiveRoom().Spawn(EntProjectile, 0, position, Vector2(std::cos(angle),
                                              std::sin(angle)) * 10.0f,
                                              nullptr, 0, Random());
            if (shot == nullptr)
                continue;
            // A mod may have made it something else; then it keeps what it was spawned with.
            if (auto* projectile = Entity_Projectile::From(shot))
            {
                projectile->FallingSpeed = -3.0f;
                projectile->FallingAccel = 0.1f;
            }
            shot->Update();
        }
        break;
    default:
        Log(LOG_INFO, "Unknown alt rock type %d\n", altType);
        break;
    }
}

void GridEntity_Rock::DropAltPickups(Breaking& breaking, int32_t altType) const
{
    const Vector2 position = breaking.Position;
    switch (altType)
    {
    case AltRockSecond:
        SpawnPickup(PickupPill, 0, position, Vector2(), breaking.Drops.Next());
        return;
    case AltRockThird:
        SpawnPickup(PickupCard, 0, position, Vector2(), breaking.Drops.Next());
        return;
    case AltRockFourth:
        SpawnPickup(PickupHeart, 0, position, Vector2(), breaking.Drops.Next());
        return;
    default:
        break;
    }
    const uint32_t coins = 1 + breaking.Drops.RandomInt(2);
    for (uint32_t i = 0; i < coins; ++i)
    {
        const Vector2 velocity = RandomVector() * 2.0f;
        const float distance = RandomFloat() * 10.0f + 5.0f;
        const Vector2 at = position + RandomVector() * distance;
        SpawnPickup(PickupCoin, 0, at, velocity, breaking.Drops.Next());
    }
}

void GridEntity_Rock::RevealCrawlSpace() const
{
    Entity_Player* player = FirstPlayer();
    // The room's marked rock reveals the stairs even if the floor flag is already set; the flag
    // bars just the trinket's chance.
    bool reveal = Floor().CurrentRoomIndex() >= 0 && ActiveRoom().DungeonRockIdx() == m_gridIndex;
    if (!reveal && !Floor().LevelStateFlag(LevelFlagCrawlSpace) && HasTrinket(player, TrinketCrawlSpace))
    {
        // Whole-number division, so the multiplier must not be 0: 1 gives one chance in 200, 2
        // gives one in 100 and 3 gives one in 66.
        const uint32_t odds = 200u / static_cast<uint32_t>(player->Inventory.GetTrinketMultiplier());
        reveal = player->GetTrinketRNG(TrinketCrawlSpace).RandomInt(odds) == 0;
    }
    if (!reveal)
        return;
    Floor().SetLevelStateFlag(LevelFlagCrawlSpace, true);
    // This rock is deleted here: nothing of it may be touched afterwards.
    ActiveRoom().SpawnGridEntityAt(m_gridIndex, GridEntityType::Stairs, 0, Random(), 0);
}
