// A boss rooted to the spot where it appeared: it vanishes and comes back with a burst of shots,
// squirts big shots along the axes, throws up leaping burrowers, and tugs the tethered walkers of
// its room through their cords. Blasts that no player side set off do not hurt it.
#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "weapons/Entity_Projectile.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// State numbers kept in npc.State. Idle is the hub: ChooseAttack leaves it for one of the other
// four, and each of those comes back through BackToIdle once its animation has ended.
constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateVanish = 8;
constexpr int32_t kStateSquirt = 9;
constexpr int32_t kStateBarf = 13;
constexpr int32_t kStateCord = 16;
// The tethered walkers' state while they walk on their cord.
constexpr int32_t kWalkerOnCord = 4;
// ResetWalkerTimers leaves walkers alone once their StateFrame has reached this value.
constexpr int32_t kWalkerTimerReset = 150;
constexpr int32_t kBurrowerLeap = 6;
constexpr int32_t kBurrowersBeforeVanish = 3;
constexpr uint64_t kSquirtShotFlags = 0x500;

// The current whole frame of the main animation is k, and it has data.
bool AtFrame(Entity_NPC& npc, int32_t k)
{
    ANM2& sprite = npc.GetSprite();
    return sprite.MainAnimation.Data != nullptr && sprite.GetFrame() == k;
}

bool Finished(Entity_NPC& npc)
{
    return npc.GetSprite().IsFinished("");
}

void Sound(const Entity_NPC& npc, int32_t id)
{
    Run::PlaySound(id, 1.0f, 2, false, ChampionPitch(npc));
}

// Without an entity list this gives back an empty result, so callers can loop over it without a
// check of their own.
EntityList::EL TetheredWalkers()
{
    EntityList* list = ActiveRoom().RoomEntities();
    return list != nullptr ? list->QueryType(NpcTetheredWalker, -1, -1, false, false) : EntityList::EL();
}

// Asked twice per cord attack: ChooseAttack uses it as a condition, and Cord looks again after the
// animation because the walker may have left the state by then.
Entity_NPC* FirstWalkerOnCord()
{
    for (Entity* entity : TetheredWalkers())
    {
        auto* walker = Entity_NPC::From(entity);
        if (walker != nullptr && walker->State == kWalkerOnCord)
            return walker;
    }
    return nullptr;
}

int32_t CountBurrowers()
{
    EntityList* list = ActiveRoom().RoomEntities();
    return list != nullptr ? static_cast<int32_t>(list->QueryType(NpcLeapingBurrower, -1, -1, false, false).Count) : 0;
}

// The wait is 30 to 59. Idle tests the old value before lowering it, so a wait of 30 is passed by
// 31 calls (30 down to 0) and the attack comes on the 32nd.
void BackToIdle(Entity_NPC& npc)
{
    npc.State = kStateIdle;
    npc.StateFrame = 30 + static_cast<int32_t>(Random() % 30);
}

// Invincibility and the missing collision last through the whole hidden spell; only the end of the
// "Appear" animation in Vanish lifts them. The animation name must keep this spelling, since
// Vanish compares against it to know which half it is in. StateFrame is the hidden wait and starts
// to run down only after the animation has finished.
void StartVanish(Entity_NPC& npc)
{
    npc.State = kStateVanish;
    npc.GetSprite().Play("Dissapear", false);
    npc.SetInvincible(true);
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    npc.StateFrame = 15 + static_cast<int32_t>(Random() % 30);
}

// One roll splits the choice: below 0.4 vanish, from there to 0.666 squirt, and the rest goes to
// the cord, barf or vanish again, depending on which walkers and burrowers are in the room.
void ChooseAttack(Entity_NPC& npc)
{
    const float c = RandomFloat();
    if (c < 0.4f)
    {
        StartVanish(npc);
        return;
    }
    if (c < 0.666f)
    {
        npc.State = kStateSquirt;
        npc.GetSprite().Play("Squirt", false);
        return;
    }
    // The second roll happens only if a walker is on its cord, and passes for 31 to 99, which is
    // 69 values in 100. If either test fails, the burrower count decides: with four or more
    // present the boss vanishes instead of adding another.
    if (FirstWalkerOnCord() != nullptr && Random() % 100 > 30)
    {
        npc.State = kStateCord;
        npc.GetSprite().Play("Cord", false);
    }
    else if (CountBurrowers() > kBurrowersBeforeVanish)
    {
        StartVanish(npc);
    }
    else
    {
        npc.State = kStateBarf;
        npc.GetSprite().Play("Barf", false);
    }
}

void Idle(Entity_NPC& npc)
{
    if (Finished(npc))
        npc.GetSprite().Play("Idle", false);
    if (npc.StateFrame-- < 0)
        ChooseAttack(npc);
}

// Two halves share one state and are told apart by the name of the current animation: going away
// and waiting unseen, then reappearing with the shots.
void Vanish(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (sprite.MainAnimation.GetName() == "Dissapear")
    {
        if (AtFrame(npc, 1))
            Sound(npc, SoundLunge);
        if (!Finished(npc))
            return;
        npc.Visible = false;
        if (npc.StateFrame-- < 0)
        {
            npc.Visible = true;
            // From the next call the name no longer matches, so the second half runs. The boss is
            // visible again but still untouchable.
            sprite.Play("Appear", false);
        }
        return;
    }
    if (AtFrame(npc, 1))
        Sound(npc, SoundLunge);
    if (AtFrame(npc, 5))
    {
        npc.FireProjectiles(npc.Position, Vector2(8.0f, 0.0f), 8, Entity_NPC::ProjectileParams());
        return;
    }
    if (Finished(npc))
    {
        sprite.Play("Idle", false);
        // Undoes what StartVanish set. Without both lines the boss would stay untouchable in idle
        // and all later attacks.
        npc.SetInvincible(false);
        npc.SetEntityCollisionClass(EntityCollisionClass::All);
        BackToIdle(npc);
    }
}

// Keyed to sprite frames, not to a timer: the shots leave in any call that finds whole frame 15,
// so the animation must show that frame in one call only to fire once.
void Squirt(Entity_NPC& npc)
{
    if (AtFrame(npc, 1))
        Sound(npc, SoundBossGurgle);
    if (AtFrame(npc, 15))
    {
        Sound(npc, SoundBossLeap);
        Entity_NPC::ProjectileParams params;
        params.BulletFlags |= kSquirtShotFlags;
        params.Scale = 2.0f;
        npc.FireProjectiles(npc.Position, Vector2(10.0f, 0.0f), 6, params);
        return;
    }
    if (Finished(npc))
        BackToIdle(npc);
}

void Barf(Entity_NPC& npc)
{
    if (!AtFrame(npc, 8))
    {
        if (Finished(npc))
            BackToIdle(npc);
        return;
    }
    Sound(npc, SoundBossBurst);
    Entity* spawned = ActiveRoom().Spawn(NpcLeapingBurrower, 0, npc.Position + Vector2(-15.0f, 1.0f), Vector2(), &npc, 0,
                                         Random());
    auto* burrower = Entity_NPC::From(spawned);
    if (burrower == nullptr)
        return;
    // The burrower starts 15 to the left of the boss and is sent to a free spot near 100 to the
    // left. Target, animation and state are set before the Update below, so that update already
    // works with them.
    burrower->TargetPosition = FreeSpotNear(npc.Position + Vector2(-100.0f, 0.0f), 0.0f);
    burrower->GetSprite().Play("JumpDownHead", false);
    burrower->State = kBurrowerLeap;
    burrower->Update();
}

void Cord(Entity_NPC& npc)
{
    if (AtFrame(npc, 1))
        Sound(npc, SoundCrawlerDash);
    if (!Finished(npc))
        return;
    // If no walker is on its cord any more, the attack simply ends without effect.
    if (Entity_NPC* walker = FirstWalkerOnCord())
        walker->I2 = 1;
    BackToIdle(npc);
    npc.GetSprite().Play("Idle", false);
}

void SetUp(Entity_NPC& npc)
{
    npc.State = kStateIdle;
    npc.SetGridCollisionClass(EntityGridCollisionClass::Ground);
    npc.StateFrame = 30 + static_cast<int32_t>(Random() % 30);
    // V1 is the anchor that AI_Type270 writes back into Position after every state, so it has to
    // be set in the very first call.
    npc.V1 = npc.Position;
    npc.ApplyStageSkin();
}

// A raised counter restarts the timers of the walkers that are early in their walk.
void ResetWalkerTimers(Entity_NPC& npc)
{
    if (npc.I1 <= 0)
        return;
    // The counter is rebuilt as the number of walkers just reset, so it keeps itself alive: with
    // walkers at 40 and 200, the first goes to 0, I1 becomes 1 and the next call repeats this.
    // Once no walker is below the limit, I1 stays 0 and the resets stop.
    npc.I1 = 0;
    for (Entity* entity : TetheredWalkers())
    {
        auto* walker = Entity_NPC::From(entity);
        if (walker == nullptr || walker->StateFrame >= kWalkerTimerReset)
            continue;
        walker->StateFrame = 0;
        ++npc.I1;
    }
}

} // namespace

// Velocity is cleared before the state runs and the position restored after it, so neither a push
// from outside nor a state can move the boss for good.
void AI_Type270(Entity_NPC& npc)
{
    npc.Velocity = Vector2();
    CancelOutsideBlasts(npc);
    switch (npc.State)
    {
    case Entity_NPC::kStateInit:
        SetUp(npc);
        break;
    case kStateIdle:
        Idle(npc);
        break;
    case kStateVanish:
        Vanish(npc);
        break;
    case kStateSquirt:
        Squirt(npc);
        break;
    case kStateBarf:
        Barf(npc);
        break;
    case kStateCord:
        Cord(npc);
        break;
    default:
        break;
    }
    npc.Position = npc.V1;
    ResetWalkerTimers(npc);
}

namespace {

// Registration is a side effect of initializing this constant, whose value nobody reads.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcCreepTrailShooter, &AI_Type270);

} // namespace
