/*
 * Decides what happens when an NPC touches another entity: whether the two pass through each other
 * (true) or collide (false), and who gets hurt. HandleCollision asks the Lua callback first, then
 * settles pairs without special rules at once; the others go to HandleCollisionByRules. That
 * method fills a ContactPair, swapping a mimic's kind for the one it imitates, and hands it to the
 * rule groups in a fixed order until one answers something other than Next. Several rules also
 * kill, hurt, move or change the state of an entity, so moving a rule changes which of these
 * effects still happen.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "Math/Random.h"
#include "core/Difficulty.h"
#include "core/LuaCallbacks.h"
#include "core/RoomType.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "entity/Entity_NPC.h"
#include "entity/FirstPlayer.h"
#include "entity/NpcTraits.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

// Share of the striker's maximum hit points dealt per contact: an NPC with a maximum of 40 deals
// 10, however hurt it is itself.
constexpr float kCharmFightShare = 0.25f;
constexpr uint32_t kDamageContact = 64;
constexpr uint32_t kDamageFire = 2;
constexpr float kFireplaceBurn = 16.0f;
constexpr int32_t kContactCountdown = 30;
constexpr int32_t kStateAttack = 8;
constexpr int32_t kStateMove = 4;
constexpr int32_t kStateSpecial = 16;

// Item effects of the first player that harm an NPC touching it.
constexpr int32_t kHarmingEffects[] = {77, 93, 83};
// Unlike the effects above, this one harms only while its cooldown is not zero.
constexpr int32_t kHarmingEffectWithCooldown = 299;

// Every kind that a contact rule names on its own side. Two other kinds meeting away from
// players, shots and familiars, the first not friendly, end in a plain fight unless the first
// is appearing in a room that lets it pass, so the chain is skipped for them; a new rule for a
// kind adds the kind here.
constexpr int32_t kKindsWithContactRules[] = {
    17,  19,  21,  23,  28,  29,  30,  31,  32,  33,  36,  39,  40,  41,  44,  55,  62,  63,  66,  80,
    85,  89,  94,  99,  206, 207, 212, 213, 214, 215, 216, 218, 222, 237, 239, 243, 245, 249, 250, 251,
    256, 260, 261, 265, 274, 281, 291, 292, 293, 295, 296, 308, 402, 404, 406, 407, 410,
};

constexpr std::array<bool, EntNpcLast + 1> MarkKindsWithContactRules()
{
    // The result initialises a constexpr table, so this runs at compile time, and a listed kind
    // beyond EntNpcLast stops the build instead of writing out of bounds.
    std::array<bool, EntNpcLast + 1> marked{};
    for (int32_t kind : kKindsWithContactRules)
        marked[static_cast<size_t>(kind)] = true;
    return marked;
}

constexpr std::array<bool, EntNpcLast + 1> kHasContactRules = MarkKindsWithContactRules();

// Kinds that the rules single out on the other side whatever this NPC is.
bool IsOtherSideNamed(int32_t u)
{
    // 291 stands here because KinContactRule lets it pass through other kinds, so even a kind
    // without rules of its own must enter the chain when it meets one.
    return u == EntPlayer || u == EntTear || u == EntProjectile || u == EntFamiliar || u == 291;
}

bool MeetsByCommonRuleOnly(int32_t t, int32_t u)
{
    // The range tests must come before the table lookup, since a type outside the NPC range would
    // index past the table.
    return t >= EntNpcFirst && t <= EntNpcLast && !kHasContactRules[static_cast<size_t>(t)] && !IsOtherSideNamed(u);
}

bool IsLivingNpc(const Entity& entity)
{
    return entity.Type >= EntNpcFirst && entity.Type <= EntNpcLast &&
           !NpcTraits::Has(entity.Type, entity.Variant, NpcTrait::Inactive) && !entity.IsDead();
}

bool IsPlaying(const Entity& entity, const char* animation)
{
    return entity.GetSprite().IsPlaying(animation);
}

int32_t StateOf(const Entity& entity)
{
    // A non-NPC yields -1, which matches none of the states the rules compare with.
    const auto* npc = entity.ToNPC();
    return npc != nullptr ? npc->State : -1;
}

int32_t StateFrameOf(const Entity& entity)
{
    const auto* npc = entity.ToNPC();
    return npc != nullptr ? npc->StateFrame : -1;
}

// While it appears, an NPC passes through the others in these rooms.
bool AppearingPassesThrough()
{
    // An ordinary room counts only on a wave difficulty, while challenge and boss rush rooms count
    // on any.
    const StepFacts facts = CurrentStepFacts();
    const int32_t roomType = facts.RoomType;
    return roomType == ROOM_CHALLENGE || roomType == ROOM_BOSSRUSH ||
           (roomType == ROOM_DEFAULT && IsWaveDifficulty(facts.Difficulty));
}

// A charmed NPC and an uncharmed one, or an NPC and its target, fight on contact. The target
// reads null or the entity in its slot, so another entity in the slot is not the target.
bool Fights(const Entity& npc, const Entity* other, const EntityHandle& target)
{
    // Two charmed NPCs, like two uncharmed ones, leave each other alone unless one is the other's
    // target; charm starts a fight only when exactly one side has it.
    const bool oneCharmed = npc.HasEntityFlags(EntityFlag::Charmed) != other->HasEntityFlags(EntityFlag::Charmed);
    return oneCharmed || (target.GetSlot() == other && target.Get() == other);
}

[[gnu::noinline]] void HurtInFight(Entity* other, const Entity& from)
{
    // Damage goes one way, from the NPC whose collision is being handled to the other entity.
    other->TakeDamage(from.MaxHitPoints * kCharmFightShare, kDamageContact, EntityRef::FromEntity(&from), 0);
}

} // namespace

// Kinds that no rule names and that imitate no other kind go through the chain untouched: it
// ends in the appearing rule of EarlyContactRule, then in a plain fight, and the pair needs
// no building.
bool Entity_NPC::HandleCollision(Entity* other, bool first)
{
    // A script's non-zero answer is final and skips all rules and damage below: positive lets the
    // two pass through each other, negative makes them collide.
    if (const int32_t answer = LuaCallbacks::PreNPCCollision(this, other, first); answer != 0)
        return answer > 0;
    // A mimic is kept off the short path because its own type says nothing about the kind it
    // imitates. A friendly NPC is kept off because EarlyContactRule lets it pass through players
    // and other friendly enemies.
    if (Type == NpcMimic || other->Type == NpcMimic || !MeetsByCommonRuleOnly(Type, other->Type) ||
        HasEntityFlags(EntityFlag::Friendly))
        return HandleCollisionByRules(other, first);
    // This must stay ahead of the fight, or an NPC still appearing in such a room would already
    // deal damage.
    if (State == kStateAppear && AppearingPassesThrough())
        return true;
    // FightOnContact, in line: most contacts end here, most of them without a fight.
    if (Fights(*this, other, m_target))
        HurtInFight(other, *this);
    return false;
}

bool Entity_NPC::HandleCollisionByRules(Entity* other, bool first)
{
    // The argument first travels as Low, which many rules test so that their effect happens only
    // when it is false. Charm starts as false and is filled in below, once the chain is known to
    // be needed.
    ContactPair pair{other, Type, Variant, other->Type, other->Variant, first, false};
    if (Type == NpcMimic)
    {
        pair.T = m_imitatedType;
        pair.TV = m_imitatedVariant;
    }
    // The type first: the cast would be paid for every pair of every frame.
    if (const auto* mimic = pair.U == NpcMimic ? Entity_NPC::From(other) : nullptr)
    {
        // From here on the rules see the imitated kind on both sides, so a mimic follows the
        // contact rules of its model.
        pair.U = mimic->m_imitatedType;
        pair.UV = mimic->m_imitatedVariant;
    }
    // The short path gets a second try now that the imitated kinds are known. Appearing NPCs stay
    // in the chain, where EarlyContactRule checks the room.
    if (MeetsByCommonRuleOnly(pair.T, pair.U) && !HasEntityFlags(EntityFlag::Friendly) && State != kStateAppear)
    {
        FightOnContact(other);
        return false;
    }
    // True when either side is charmed, even both, unlike the test in Fights, which needs exactly
    // one.
    pair.Charm = HasEntityFlags(EntityFlag::Charmed) || other->HasEntityFlags(EntityFlag::Charmed);

    Contact verdict = EarlyContactRule(pair);
    if (verdict == Contact::Next)
        verdict = KinContactRule(pair);
    // With Low set, a player goes to the other branch, where nothing applies to it, so the touch
    // effects are left out for that call.
    if (verdict == Contact::Next && pair.U == EntPlayer && !pair.Low)
        verdict = TouchPlayer(pair);
    else if (verdict == Contact::Next)
        TouchFamiliarOrObstacle(pair);
    if (verdict == Contact::Next)
        verdict = HarmOnContact(pair);
    if (verdict == Contact::Next)
        verdict = TypeContactRule(pair);
    if (verdict == Contact::Ignore)
        return true;
    if (verdict == Contact::Collide)
        return false;
    // Only Fight gets this far, because TypeContactRule never answers Next.
    FightOnContact(other);
    return false;
}

Entity_NPC::Contact Entity_NPC::EarlyContactRule(const ContactPair& pair)
{
    // These rules outrank the later ones: a verdict here also prevents touch damage, item effects
    // and the plain fight.
    Entity& other = *pair.Other;
    const int32_t t = pair.T;
    const int32_t u = pair.U;
    if (t == 39 && pair.TV == 22 && IsLivingNpc(other) && !HasEntityFlags(EntityFlag::Friendly))
        return Contact::Ignore;
    // A rolling 410 crushes this NPC and keeps moving through it.
    if ((t == 39 || t == 251) && u == 410 && IsPlaying(other, "RollLoop"))
    {
        Kill();
        return Contact::Ignore;
    }
    // A player's tear pushes the rolling NPC: a tear moving at 10 adds 3 along its own direction.
    // No verdict is given, so the tear still meets the rules below.
    if (t == 410 && IsPlaying(*this, "RollLoop") && u == EntTear && other.SpawnerType == EntPlayer)
        Velocity += other.Velocity * 0.3f;
    // From -3 upwards the counter restarts at 0 and the player walks through; below -3 the barrel
    // follows the later rules.
    if (t == NpcBarrel && u == EntPlayer && I1 >= -3)
    {
        I1 = 0;
        return Contact::Ignore;
    }
    // The null check keeps two parentless 308s from passing as siblings, since their null parents
    // would compare equal.
    if (t == 308 && (u == 413 || (u == 308 && GetParent() != nullptr && other.GetParent() == GetParent())))
        return Contact::Ignore;
    if (t == 404)
    {
        if ((u == NpcHornedBoss && pair.UV != 0) || (u == EntBomb && SpawnerType == NpcHornedBoss))
            return Contact::Ignore;
        if (SpawnerType == NpcHornedBoss && u == NpcHornedBoss && StateFrameOf(other) >= 31)
        {
            if ((pair.UV == 1 && other.SubType == 0) || pair.UV == 2)
                return Contact::Ignore;
            Kill();
            other.TakeDamage(10.0f, 0, EntityRef(), 0);
            return Contact::Ignore;
        }
    }
    // A shrunk NPC dies under the player without hurting them, because TouchPlayer is never
    // reached; bosses are exempt.
    if (HasEntityFlags(EntityFlag::Shrunk) && u == EntPlayer && !IsBoss())
    {
        Kill();
        return Contact::Ignore;
    }
    if (HasEntityFlags(EntityFlag::Friendly) &&
        (u == EntPlayer || (other.IsEnemy() && other.HasEntityFlags(EntityFlag::Friendly))))
        return Contact::Ignore;
    // Projectiles pass through whatever the kind, tears only through kinds with the trait, and
    // both only when Low is clear.
    if (!pair.Low && ((u == EntTear && NpcTraits::Has(t, pair.TV, NpcTrait::IgnoresTears)) || u == EntProjectile))
        return Contact::Ignore;
    // Repeats the check in HandleCollision for the pairs that were sent to the chain before
    // reaching it.
    if (State == kStateAppear && AppearingPassesThrough())
        return Contact::Ignore;
    return Contact::Next;
}

Entity_NPC::Contact Entity_NPC::KinContactRule(const ContactPair& pair) const
{
    // These rules only answer and change nothing. Where charm is tested, a charmed partner ends
    // the kinship, so the two go on to the later rules and may fight.
    const Entity& other = *pair.Other;
    const int32_t t = pair.T;
    const int32_t u = pair.U;
    const bool c = pair.Charm;
    if (u == 28 && t == 30)
        return Contact::Ignore;
    if ((t == 40 || t == 260 || t == 281) && t == u && !c)
        return Contact::Ignore;
    // These two kinds pass through their own even when charmed, unlike the three above.
    if ((t == 62 && u == 62) || (t == 218 && u == 218))
        return Contact::Ignore;
    if (NpcTraits::Has(t, pair.TV, NpcTrait::WormFamily) && NpcTraits::Has(u, pair.UV, NpcTrait::WormFamily) && !c)
        return Contact::Ignore;
    if ((NpcTraits::Has(t, pair.TV, NpcTrait::WormFamily) || t == 237) && u == 401 && StateOf(other) == kStateSpecial && !c)
        return Contact::Ignore;
    if ((t == 206 || t == 207) && (u == 85 || u == 30) && !c)
        return Contact::Ignore;
    if (t == 216 && u == 216 && pair.UV == 1 && pair.TV == 1)
        return Contact::Ignore;
    if (t == 256 && u == 289)
        return Contact::Ignore;
    // True when exactly one side is a 291: it passes through other kinds, while two of them go on
    // to the next rules.
    if ((t == 291) != (u == 291))
        return Contact::Ignore;
    // Collide ends the chain before TouchPlayer, so the NPC stays solid but deals no touch damage,
    // and the player's touch items do nothing to it.
    if (u == EntPlayer && NpcTraits::Has(t, pair.TV, NpcTrait::SpiderFriendly) &&
        FirstPlayer::HasCollectible(CollectibleSpiderFriend))
        return Contact::Collide;
    return Contact::Next;
}

Entity_NPC::Contact Entity_NPC::TouchPlayer(const ContactPair& pair)
{
    Entity* player = pair.Other;
    // This lifts only the contact damage; the item effects further down still apply.
    const bool harmless =
        (pair.T == 80 || pair.T == 214 || pair.T == 249) && FirstPlayer::HasCollectible(CollectibleFlyFriend);
    // The order of the tests matters: the damage call comes before the champion checks so that
    // ordinary NPCs hurt too, and coins are lost only if the hit was taken.
    if (!harmless && CollisionDamage > 0.0f &&
        player->TakeDamage(CollisionDamage, 0, EntityRef::FromEntity(this), kContactCountdown) && m_isChampion &&
        m_championColor == 3 && player->CoinCount() > 0)
    {
        // One coin is lost for good, then one to three are thrown out, capped by what remains.
        // With 3 coins and a draw of 2, one vanishes, two drop and none are left; with a single
        // coin nothing drops.
        player->GainCoins(-1);
        const int32_t dropped = std::min(static_cast<int32_t>(Random() % 3 + 1), player->CoinCount());
        for (int32_t i = 0; i < dropped; ++i)
        {
            // Each coin flies in a random direction at a speed from 2 to 7.
            const float angle = RandomFloat() * 6.2831855f;
            const float speed = 2.0f + RandomFloat() * 5.0f;
            ActiveRoom().Spawn(EntPickup, 20, Position, Vector2(std::cos(angle), std::sin(angle)) * speed, this, 1,
                               Random());
        }
        player->GainCoins(-dropped);
    }
    // The statue kind is excluded, so the poop spawned here is not itself turned into another one
    // on the next touch.
    if (player->HoldsCollectible(CollectiblePoopHearts) && CanReroll() && IsVulnerableEnemy() &&
        pair.T != NpcGoldenStatue && pair.T != 28 && pair.T != 213)
    {
        Remove();
        const int32_t variant = player->HoldsCollectible(CollectibleBetterPoop) ? 1 : 0;
        if (Entity* poop = ActiveRoom().Spawn(NpcGoldenStatue, variant, Position, Vector2(), nullptr, 0, Random()))
            poop->SplatColor = ColorMod(0, 0, 0, 1, 39.0f / 255.0f, 25.0f / 255.0f, 22.0f / 255.0f);
    }
    TouchPlayerWithItems(player);
    // TakeDamage sets this on the fly a champion releases. It comes last, so the fly still deals
    // its touch damage before it dies.
    if (DiesOnPlayerTouch)
        Kill();
    return Contact::Next;
}

void Entity_NPC::TouchPlayerWithItems(Entity* player)
{
    if ((player->HoldsCollectible(CollectiblePoisonTouchA) ||
         player->HoldsCollectible(CollectiblePoisonTouchB)) &&
        !HasEntityFlags(EntityFlag::StatusImmune))
    {
        AddEntityFlags(EntityFlag::Marked);
        AddPoison(EntityRef::FromEntity(this), 60, 2.0f);
    }
    // Poison above reaches untargetable NPCs too; only the direct damage below is held back.
    if (HasEntityFlags(EntityFlag::NotTargetable))
        return;
    bool harming = player->HoldsCollectibleEffect(kHarmingEffectWithCooldown) &&
                   player->CollectibleEffectCooldown(kHarmingEffectWithCooldown) != 0;
    // The effects are merged into one flag, so holding several still deals a single hit of 40.
    for (int32_t effect : kHarmingEffects)
        harming = harming || player->HoldsCollectibleEffect(effect);
    if (harming)
        TakeDamage(40.0f, kDamageContact, EntityRef::FromEntity(player), kContactCountdown);
    // Ramming needs a speed above 4 and is a separate hit, made in addition to the 40 above and
    // without a countdown.
    if (player->HoldsCollectible(CollectibleRamming) && player->Velocity.Length() > 4.0f)
        TakeDamage(18.0f, kDamageContact, EntityRef::FromEntity(player), 0);
}

void Entity_NPC::TouchFamiliarOrObstacle(const ContactPair& pair)
{
    Entity& other = *pair.Other;
    if (!pair.Low && pair.U == EntFamiliar && (pair.UV == 62 || pair.UV == 67))
        other.TakeDamage(CollisionDamage, 0, EntityRef::FromEntity(this), 0);
    // A charge ends when it runs into something other than a player, tear or familiar: the NPC
    // returns to moving and forgets its old destination, so it does not resume the same path.
    if ((pair.T == 32 || pair.T == 41 || pair.T == 237) && State == kStateAttack && pair.U != EntPlayer &&
        pair.U != EntTear && pair.U != EntFamiliar)
    {
        State = kStateMove;
        Pathfinder.ResetMovementTarget();
        TargetPosition = Vector2();
    }
}

// Kinds that hurt or kill what they run into.
Entity_NPC::Contact Entity_NPC::HarmOnContact(const ContactPair& pair)
{
    Entity& other = *pair.Other;
    const int32_t t = pair.T;
    const int32_t u = pair.U;
    // Low is not tested here, so the burn is dealt on either value, unlike the next rule.
    if (t == NpcFireplace && other.IsActiveEnemy(false))
        other.TakeDamage(kFireplaceBurn, kDamageFire, EntityRef::FromEntity(this), 0);
    if (t == 63 && State == kStateAttack && !pair.Low && other.IsActiveEnemy(false))
        other.TakeDamage(10.0f, 0, EntityRef(), 0);
    if (t == 28 && State == kStateAttack && (u == 23 || u == 85))
    {
        other.TakeDamage(20.0f, 0, EntityRef(), 0);
        PlaySound(142, 1.0f, 2, false, 1.0f);
    }
    if (t == 44 && u == 83)
        other.TakeDamage(10.0f, 0, EntityRef(), 0);
    // Vulnerable enemies are hurt and passed through. A player is not let through but goes on to
    // the rules below.
    if (t == 66 && pair.TV == 20 && u != t)
    {
        if (other.IsVulnerableEnemy())
            other.TakeDamage(20.0f, 0, EntityRef(), 0);
        if (u != EntPlayer)
            return Contact::Ignore;
    }
    if (t == 99 && State == kStateAttack && u == 14)
        other.Kill();
    if (t == 265 && State == kStateAttack && I1 == 1 && u == 39)
        other.Kill();
    // Segments of one body always pass through each other; those of different bodies do so only
    // while neither is charmed.
    if (NpcTraits::Has(t, pair.TV, NpcTrait::PushlessSegment) && NpcTraits::Has(u, pair.UV, NpcTrait::PushlessSegment) &&
        (IsSegmentOfSameBody(&other) || !pair.Charm))
        return Contact::Ignore;
    // PrimeSwallowed is asked last, so only a parentless swallower in its attack state puts the
    // question to the other entity.
    if (!pair.Low && t == NpcSwallower && GetParent() == nullptr && State == kStateAttack &&
        other.PrimeSwallowed())
    {
        SwallowBomb(other);
        return Contact::Ignore;
    }
    // The Low test limits the removal to one value of the argument, so a call with Low set does
    // not remove the other one.
    if (!pair.Low && t == 30 && u == 30)
    {
        other.Remove();
        return Contact::Fight;
    }
    // Minions are recognised by the kind of their spawner, so those of a second boss of this kind
    // pass through as well.
    const bool ownMinion = t == NpcAnchoredSpawnerBoss && other.SpawnerType == NpcAnchoredSpawnerBoss;
    if (!pair.Low && (ownMinion || t == NpcShopkeeper))
        return Contact::Ignore;
    return Contact::Next;
}

// The bomb rides inside the swallower, unseen and untouchable, until its fuse runs out.
void Entity_NPC::SwallowBomb(Entity& bomb)
{
    State = kStateSpecial;
    StateFrame = 0;
    bomb.SetParent(nullptr);
    // With parent and spawner cleared, checks on the bomb's SpawnerType, such as those for 404
    // above, no longer tie it to whoever laid it.
    bomb.SpawnerType = 0;
    bomb.SpawnerVariant = 0;
    bomb.SetEntityCollisionClass(EntityCollisionClass::None);
    bomb.Visible = false;
    bomb.Position = Position;
    bomb.Velocity = Vector2();
    SetEntityRef(&bomb);
}

Entity_NPC::Contact Entity_NPC::TypeContactRule(const ContactPair& pair)
{
    // Last group of the chain: it always settles the contact, by default with Collide for a player
    // and Fight for anything else.
    Entity& other = *pair.Other;
    const int32_t t = pair.T;
    const int32_t u = pair.U;
    const bool c = pair.Charm;
    if (t == 29 && (u == 262 || u == 263) && !c)
        return Contact::Ignore;
    // This includes the player, whom TouchPlayer has already hurt by now if Low was clear.
    if (t == 212 && u != 212)
        return Contact::Ignore;
    if (t == NpcKeepsFirstPlayer && State == 7)
    {
        // Kind and variant are noted for whatever is touched in this state, even if nothing is
        // grabbed afterwards.
        I1 = u;
        I2 = pair.UV;
        if (u == EntPlayer)
        {
            // A player who cannot be carried off is simply bumped into, and the NPC stays in its
            // state.
            if (!other.TryCarryOff())
                return Contact::Collide;
            GrabAndHold();
            return Contact::Ignore;
        }
        // Only a charmed grabber takes enemies, and never bosses; the victim is removed at once,
        // with its kind and variant kept above.
        if (HasEntityFlags(EntityFlag::Charmed) && other.IsVulnerableEnemy() && !other.IsBoss())
        {
            other.Remove();
            GrabAndHold();
            return Contact::Ignore;
        }
    }
    // Fight is only a permission: FightOnContact still wants exactly one charmed side or a target.
    if (t == NpcNeverSameBody && u == NpcNeverSameBody)
        return c ? Contact::Fight : Contact::Ignore;
    if (t == NpcGoldenStatue && other.GetGridCollisionClass() != EntityGridCollisionClass::Ground)
        return Contact::Ignore;
    if (t == 274 && u == 274)
        return Contact::Ignore;
    if (t == NpcTickImmune && (State == kStateAttack || State == kStateMove) && u == NpcBouncyA)
    {
        // The other's remaining health is added before it is killed: 100 and 12 make 112.
        HitPoints += other.HitPoints;
        other.Kill();
        return Contact::Fight;
    }
    if ((t == 261 || t == NpcTickImmune) && u == 295)
        return Contact::Ignore;
    if (t == 295 && u == EntPlayer)
    {
        Kill();
        return Contact::Collide;
    }
    // EarlyContactRule lets projectiles pass when Low is clear, so this point is reached only with
    // Low set.
    if (t == 295 && u == EntProjectile)
        Kill();
    if (t == 293 && pair.TV == 0)
    {
        const Vector2 away = Position - other.Position;
        // Entities on the very same spot give a zero vector, which has no direction to push along;
        // otherwise the push is random, up to 9.
        if (away.LengthSquared() > 0.0f)
            AddVelocity(away.Normalized() * (9.0f * RandomFloat()));
    }
    if (t == NpcSplit)
    {
        // A positive dot product means it is moving towards the other: velocity (3, 0) and an
        // offset of (20, 0) give 60. Being hit from behind therefore deals nothing.
        const bool toward = Velocity.Dot(other.Position - Position) > 0.0f;
        if (Velocity.Length() > 1.0f && toward && other.IsActiveEnemy(false) && u != 293)
            other.TakeDamage(25.0f, kDamageContact, EntityRef(), 0);
        if (State == 310 && ((u == EntFamiliar && pair.UV == 900) || (u == EntPlayer && other.Mass == 1000.0f)))
            StateFrame = 100;
        if (u == EntPickup && pair.UV == 100)
            return Contact::Ignore;
    }
    if ((t == 296 && (u == 296 || u == NpcDarkBoss)) || (t == NpcDarkBoss && u == 296))
        return Contact::Ignore;
    if (t == NpcDarkBoss && u == EntPlayer)
        return Contact::Collide;
    // Enemies and familiars fall through to the defaults below; other entities are passed through.
    if (t == NpcDarkBoss && !other.IsEnemy() && u != EntFamiliar)
        return Contact::Ignore;
    if (u == EntPlayer)
        return Contact::Collide;
    return Contact::Fight;
}

// What it grabbed is gone with it; nothing hurts it while it carries.
void Entity_NPC::GrabAndHold()
{
    State = kStateSpecial;
    StateFrame = 0;
    m_invincible = true;
}

// Hurts the other one when the two fight.
void Entity_NPC::FightOnContact(Entity* other)
{
    // HandleCollision holds the same test and call in line, so a change to one must be made in the
    // other.
    if (Fights(*this, other, m_target))
        HurtInFight(other, *this);
}
