// Two bosses that come down hard: one leaps out of the room and stomps on the player in a series,
// raises stomping limbs around the room and throws spiders or a hopper; the other leaps at its
// target, crushing the monsters it lands on, breeds minions and throws spiders, flies or rings.
#include <algorithm>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// Steps two bosses through their states once per update, by way of routines entered in
// NpcRoutineTable. For the stomping boss, an ended animation moves State on first, and collision,
// impact and the state's own step then follow from the sprite frame. The limbs it raises have its
// own type and run the same routine. The leaping boss counts StateFrame instead, and each of its
// actions returns to the deciding state when the count runs out. I1 marks a limb for the first
// boss, but a breeding not yet followed by a leap for the second.
constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateDown = 4;
constexpr int32_t kStateUp = 6;
constexpr int32_t kStateStomp = 7;
constexpr int32_t kStateAttackOne = 8;
constexpr int32_t kStateAttackTwo = 9;
constexpr int32_t kLimb = 1;
constexpr int32_t kHopperLeap = 4;
constexpr int32_t kSpiderFlight = 6;
constexpr int32_t kSpiderCell = 900;
constexpr uint32_t kStompDamageFlags = 4;
constexpr uint32_t kEveryPartition = 0xffffffffu;

// With no player to aim at, this gives the boss's own position, so offsets taken from it are zero
// and callers must cope with that.
Vector2 PlayerTargetPosition(Entity_NPC& npc)
{
    const Entity* target = npc.GetPlayerTarget();
    return target != nullptr ? target->Position : npc.Position;
}

// --- The stomping boss (type 101) ---

int32_t StompsInSeries(const Entity_NPC& npc)
{
    return npc.Variant == BossFormSecond ? 3 : 4;
}

// Turns a stomp number into a limb and a side: 0 and 1 are arms, 2 and 3 legs, and even numbers
// are mirrored. The second form uses arms throughout. Numbers above 4 are held at 4, a mirrored
// leg.
void ShowStomp(Entity_NPC& npc, int32_t k)
{
    k = std::min(k, 4);
    const bool leg = k / 2 != 0 && npc.Variant != BossFormSecond;
    MakeCurrent(npc.GetSprite(), leg ? "StompLeg" : "StompArm");
    npc.GetSprite().FlipX = k % 2 == 0;
}

// Picks the next state once an animation has ended. AI_Type101 calls it before anything else that
// reads State, so collision, impact and movement already work with the new one.
void OnFinished(Entity_NPC& npc)
{
    if (!npc.GetSprite().IsFinished(""))
        return;
    if (npc.State == kStateStomp)
    {
        // A raised limb lives for one stomp and then removes itself, which is why AI_Type101
        // checks Exists right after this call.
        if (npc.I1 == kLimb)
        {
            npc.Remove();
            return;
        }
        // I2 counts the stomps, and done is the number already shown. With a series of 4, done
        // runs 0, 1, 2, 3 and shows stomps 0 to 3; at 4 the boss comes down six times in seven,
        // otherwise it repeats stomp 3 and draws again after it.
        const int32_t done = npc.I2++;
        if (done >= StompsInSeries(npc) && Random() % 7 != 0)
        {
            npc.State = kStateDown;
            npc.GetSprite().Play("Down", false);
            npc.StateFrame = 0;
        }
        else
        {
            ShowStomp(npc, std::min(npc.I2, 4) - 1);
        }
    }
    else if (npc.State == kStateUp)
    {
        // Only the state changes here. The ended Up animation is still current, so the next
        // finished check takes the stomp branch with I2 at 0 and shows the first stomp.
        npc.State = kStateStomp;
    }
    else
    {
        npc.State = kStateIdle;
        npc.GetSprite().Play("Idle", false);
    }
}

// Makes the boss untouchable from frame 20 of Up, through frame 4 of Down, and in a stomp outside
// frames 10 to 31. Attack two is untouchable throughout. Without animation data, Down and Stomp
// count as untouchable but Up does not.
void SetStompCollision(Entity_NPC& npc)
{
    const ANM2& sprite = npc.GetSprite();
    const bool data = sprite.MainAnimation.Data != nullptr;
    const int32_t frame = sprite.GetFrame();
    bool touchable = true;
    if (npc.State == kStateUp)
        touchable = !(data && frame >= 20);
    else if (npc.State == kStateDown)
        touchable = data && frame > 4;
    else if (npc.State == kStateStomp)
        touchable = data && frame >= 10 && frame <= 31;
    else if (npc.State == kStateAttackTwo)
        touchable = false;
    npc.SetEntityCollisionClass(touchable ? EntityCollisionClass::All : EntityCollisionClass::None);
}

// Strikes on one sprite frame, 9 for the landing and 10 for a stomp, both inside the touchable
// spans of SetStompCollision. Limbs pass through here too, so they hit as hard as the boss's own
// stomps.
void Impact(Entity_NPC& npc)
{
    const int32_t frame = npc.GetSprite().GetFrame();
    const bool landing = npc.State == kStateDown && frame == 9;
    const bool stomp = npc.State == kStateStomp && frame == 10;
    if (!landing && !stomp)
        return;
    if (landing)
    {
        npc.PlaySound(SoundGroundShock, 0.7f, 2, false, 1.0f);
        ActiveRoom().StartRoomShockwave(npc.Position, 0.04f, 13, 0.025f);
    }
    else
    {
        npc.PlaySound(SoundBossLand, 1.0f, 2, false, 1.0f);
        ActiveRoom().StartRoomShockwave(npc.Position, 0.03f, 10, 0.025f);
    }
    ActiveRoom().BombDamageFrom(npc.Position, 300.0f, 44.0f, &npc, kStompDamageFlags);
    if (landing)
    {
        Entity_NPC::ProjectileParams params;
        if (npc.Variant == BossFormSecond)
            params.Color = ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
        npc.FireProjectiles(npc.Position, Vector2(10.0f, 0.0f), 8, params);
    }
    if (npc.Variant == BossFormSecond)
        SpawnEffect(EffectDarkCreep, npc.Position, &npc, 0, 2.0f);
}

void Idle(Entity_NPC& npc)
{
    if (Random() % 20 != 0)
        return;
    // Order matters: with four or more enemies alive the draw is cut to the first three entries,
    // which drops attack one and its spiders or hopper. Up then has 1 chance in 3 instead of 1 in
    // 5.
    static constexpr int32_t kChoices[5] = {kStateUp, kStateAttackTwo, kStateAttackTwo, kStateAttackOne, kStateAttackOne};
    const uint32_t pick = AliveEnemies(npc) >= 4 ? Random() % 3 : Random() % 5;
    npc.State = kChoices[pick];
    npc.StateFrame = 0;
    npc.I2 = 0;
}

void ComeDown(Entity_NPC& npc)
{
    npc.GetSprite().Play("Down", false);
    ++npc.StateFrame;
    if (npc.Variant == BossFormSecond && npc.StateFrame >= 6 && npc.StateFrame <= 28)
    {
        const float f = static_cast<float>(npc.StateFrame);
        SpawnEffect(EffectDarkCreep, npc.Position + RandomUnit() * (2.0f * f + 50.0f), &npc, 0, 1.0f + 0.05f * f);
    }
    // Only the column follows the player; the row is the one stored in the init state, so the boss
    // lands on its home line wherever the stomps took it.
    if (npc.GetSprite().GetFrame() == 0)
        npc.Position = Vector2(PlayerTargetPosition(npc).X, npc.TargetPosition.Y);
}

void Stomp(Entity_NPC& npc)
{
    if (npc.I1 == kLimb)
    {
        ShowStomp(npc, npc.I2);
        return;
    }
    // The spot is taken at frame 0 and the hit comes at frame 10, which leaves the player time to
    // step away.
    if (npc.GetSprite().GetFrame() == 0)
        npc.Position = PlayerTargetPosition(npc);
}

void ThrowSpiderToCell(Entity_NPC& npc)
{
    const Vector2 cell = FreeSpotNear(npc.Position, 100.0f);
    auto* spider = Entity_NPC::From(ActiveRoom().Spawn(NpcSpider, 0, cell, Vector2(), &npc, 0, Random()));
    ActiveRoom().SetGridPathAt(CellAt(cell), kSpiderCell);
    if (spider == nullptr)
        return;
    spider->TargetPosition = cell;
    spider->Position = npc.Position;
    spider->State = kSpiderFlight;
    spider->PositionOffset.Y = -10.0f;
    spider->Velocity = (spider->TargetPosition - spider->Position) * 0.04f;
    spider->V1 = spider->Velocity;
    spider->V2.Y = -8.0f;
}

void LaunchHopper(Entity_NPC& npc, const Vector2& target)
{
    auto* hopper =
        Entity_NPC::From(ActiveRoom().Spawn(NpcHopper, 1, npc.Position, Vector2(), &npc, 0, Random()));
    if (hopper == nullptr)
        return;
    hopper->TargetPosition = target;
    hopper->State = kHopperLeap;
    hopper->StateFrame = 5;
    MakeCurrent(hopper->GetSprite(), "Hop");
    if (hopper->GetSprite().MainAnimation.Data != nullptr)
        hopper->GetSprite().MainAnimation.SetFrame(5.0f);
}

void AttackOne(Entity_NPC& npc)
{
    npc.GetSprite().Play("Attack1", false);
    if (npc.GetSprite().GetFrame() != 20)
        return;
    npc.PlaySound(SoundBossBurst, 1.0f, 2, false, 1.0f);
    if (npc.Variant == BossFormSecond)
    {
        LaunchHopper(npc, PlayerTargetPosition(npc));
        return;
    }
    const int32_t spiders = 2 + static_cast<int32_t>(Random() & 1);
    for (int32_t i = 0; i < spiders; ++i)
        ThrowSpiderToCell(npc);
}

void RaiseLimb(Entity_NPC& npc)
{
    Vector2 p = FreeSpotNear(npc.Position, 400.0f * RandomFloat());
    if (const Entity* first = Run::Player(0); first != nullptr && (first->Position - p).Length() < 70.0f)
        p = FreeSpotNear(first->Position, 70.0f);
    auto* limb =
        Entity_NPC::From(ActiveRoom().Spawn(npc.Type, npc.Variant, p, Vector2(), &npc, 0, Random()));
    if (limb == nullptr)
        return;
    // It stomps at once, and the health bar leaves it out.
    limb->ClearEntityFlags(EntityFlag::Appearing);
    limb->AddEntityFlags(EntityFlag::NoBossHealthCount);
    limb->I1 = kLimb;
    // Setting the state before the limb's first update skips the init branch, so it stores no home
    // position and goes straight to its stomp.
    limb->State = kStateStomp;
    limb->I2 = npc.I2++;
    limb->GetSprite().Play("StompArm", false);
    limb->SetEntityCollisionClass(EntityCollisionClass::Enemies);
}

void AttackTwo(Entity_NPC& npc)
{
    ++npc.StateFrame;
    npc.GetSprite().Play("Attack2", false);
    // True at StateFrame 6, 16, 26 and 36, as -10 % 10 is 0 as well. The second form stops once I2
    // is 3, so it raises three limbs and the other form four, matching StompsInSeries.
    const bool limbFrame = (npc.StateFrame - 16) % 10 == 0 && npc.StateFrame < 40;
    if (limbFrame && !(npc.Variant == BossFormSecond && npc.I2 == 3))
        RaiseLimb(npc);
}

// Limbs share the boss's type, so comparing types rather than entities spares the boss its limbs'
// stomps as well as its own. Amounts are set to zero and the entries stay, so the indices remain
// valid.
void CancelOwnStomps(Entity_NPC& npc)
{
    if (!(npc.GetFrameDamage() > 0.0f))
        return;
    const auto& hits = npc.GetPendingDamage();
    for (size_t i = 0; i < hits.size(); ++i)
    {
        if (hits[i].Source.Type == npc.Type)
            npc.SetPendingDamageAmount(i, 0.0f);
    }
}

// --- The leaping spawner (type 100) ---

constexpr int32_t kStateDecide = 4;
constexpr int32_t kStateLeap = 6;
constexpr int32_t kMinionCap = 2;

void Leap(Entity_NPC& npc, const Vector2& d)
{
    // Clears the count raised by BreedMinion; otherwise every later decision would be another
    // leap.
    npc.I1 = 0;
    npc.StateFrame = 0;
    npc.State = kStateLeap;
    npc.Friction *= 0.7f;
    const float length = d.Length();
    npc.V1 = length > 0.0f ? d * (4.0f / length) : Vector2();
}

void Decide(Entity_NPC& npc, const Vector2& d)
{
    npc.GetSprite().Play("Idle", false);
    const int32_t n = AliveEnemies(npc);
    const bool farDraw = Random() % 3 == 0;
    // There are three ways to a leap: one draw in three with the target more than 100 away,
    // variant 0 with more than 5 enemies alive, or a breeding since the last leap.
    if ((farDraw && d.Length() > 100.0f) || (npc.Variant == 0 && n > 5) || npc.I1 > 0)
    {
        Leap(npc, d);
        return;
    }
    // With six or more alive only the first two candidates remain, which rules out throwing still
    // more monsters. Variant 0 has already leapt in that case, so the cut affects the others.
    const int32_t count = n < 6 || npc.Variant == 0 ? 3 : 2;
    static constexpr int32_t kCandidates[3] = {kStateDecide, kStateAttackOne, kStateAttackTwo};
    npc.State = kCandidates[Random() % static_cast<uint32_t>(count)];
    npc.StateFrame = 0;
}

void CrushLandedOn(Entity_NPC& npc)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    for (Entity* entity : list->QueryRadius(npc.Position, 60.0f, kEveryPartition))
    {
        // The mask lets every partition through, so this test does the selecting; leaving out the
        // boss's own type also keeps it from hitting itself.
        if (entity->Type >= EntNpcFirst && entity->Type != npc.Type)
            entity->TakeDamage(100.0f, 0, EntityRef::FromEntity(&npc), 30);
    }
}

void Leaping(Entity_NPC& npc)
{
    npc.GetSprite().Play("Jump", false);
    ++npc.StateFrame;
    if (npc.StateFrame == 7)
        Run::PlaySound(SoundBossLeap, 1.0f, 2, false, ChampionPitch(npc));
    if (npc.StateFrame == 23)
        npc.PlaySound(SoundBossLand, 1.0f, 2, false, 1.0f);
    // AI_Type100 sets the normal collision class before each step, so the override lasts for these
    // 17 updates and ends by itself on landing.
    if (npc.StateFrame >= 6 && npc.StateFrame <= 22)
    {
        npc.SetEntityCollisionClass(EntityCollisionClass::None);
        npc.Velocity += npc.V1 / npc.Friction;
    }
    if (npc.StateFrame == 23)
        CrushLandedOn(npc);
    if (npc.StateFrame > 41)
        npc.State = kStateDecide;
    npc.Friction *= 0.9f;
}

void BreedMinion(Entity_NPC& npc)
{
    int32_t type = NpcRegrowingAnchor;
    int32_t variant = 2;
    if (npc.SubType == BossFormThird)
    {
        variant = 0;
    }
    else if (npc.SubType == BossFormSecond)
    {
        type = NpcBigSpider;
        variant = 0;
    }
    if (npc.QueryNPCsSpawnerType(npc.Type, 0, false).Count >= kMinionCap)
        return;
    Entity* minion = ActiveRoom().Spawn(type, variant, npc.Position + Vector2(0.0f, 30.0f), Vector2(), &npc, 0, Random());
    if (minion != nullptr)
        minion->HitPoints = 10.0f;
    ++npc.I1;
}

void BreedAttack(Entity_NPC& npc)
{
    npc.GetSprite().Play("Attack01", false);
    const int32_t f = ++npc.StateFrame;
    const int32_t lastPuff = npc.Variant == BossFormSecond ? 26 : 25;
    // k runs from 1 to 7, or to 8 for the second variant, so the puffs move from 3 units out to 21
    // or 24.
    if (f >= 19 && f <= lastPuff)
    {
        const float k = static_cast<float>(f - 18);
        const int32_t puff = npc.SubType == BossFormSecond ? EffectBlackCreep : EffectDarkCreep;
        SpawnEffect(puff, npc.Position + RandomUnit() * (3.0f * k), &npc, 0, 1.0f + 0.2f * k);
        npc.PlaySound(SoundHeartCollect, 1.5f, 2, false, 1.0f);
    }
    if (f == 18)
    {
        if (npc.Variant == BossFormSecond)
        {
            Entity_NPC::ProjectileParams params;
            params.Color = ColorMod(0.3f, 0.8f, 0.8f, 1.0f, 140.0f / 255.0f, 140.0f / 255.0f, 140.0f / 255.0f);
            npc.FireProjectiles(npc.Position, Vector2(10.0f, 0.0f), 8, params);
        }
        else
        {
            BreedMinion(npc);
        }
    }
    if (f > 45)
        npc.State = kStateDecide;
}

void ThrowSpiders(Entity_NPC& npc, int32_t n)
{
    if (Random() % 2 == 0 && n < 5)
    {
        for (int32_t i = 0; i < 2; ++i)
            Entity_NPC::ThrowSpider(npc.Position, &npc, FreeSpotNear(npc.Position, 100.0f), false, -30.0f);
        return;
    }
    Entity_NPC::ThrowSpider(npc.Position, &npc, FreeSpotNear(npc.Position, 100.0f), true, -30.0f);
}

void ReleaseFlies(Entity_NPC& npc, const Vector2& p)
{
    const float length = p.Length();
    const Vector2 v = length > 0.0f ? p * (13.0f / length) : Vector2();
    const Vector2 side(v.Y * 0.4f, v.X * 0.4f);
    for (const Vector2& velocity : {v + side, v - side})
    {
        auto* fly = Entity_NPC::From(ActiveRoom().Spawn(NpcFlyGuard, 0, npc.Position, velocity, &npc, 0, Random()));
        if (fly == nullptr)
            continue;
        fly->ClearEntityFlags(EntityFlag::Appearing);
        fly->DiesOnPlayerTouch = true;
    }
}

void ThrowAttack(Entity_NPC& npc, const Vector2& p)
{
    npc.GetSprite().Play("Attack02", false);
    const int32_t f = ++npc.StateFrame;
    if (f == 3)
        npc.PlaySound(SoundHeadRelease, 1.6f, 2, false, 1.0f);
    if (f == 9 && npc.Variant == BossFormSecond)
    {
        if (Random() % 3 == 0)
            LaunchHopper(npc, FreeSpotNear(PlayerTargetPosition(npc), 50.0f));
        else
            ThrowSpiders(npc, AliveEnemies(npc));
    }
    else if (f == 9 && npc.SubType == BossFormThird)
    {
        ReleaseFlies(npc, p);
    }
    else if (f == 9 && npc.SubType == BossFormSecond)
    {
        npc.PlaySound(SoundChampionShot, 1.0f, 2, false, 1.0f);
        npc.FireProjectiles(npc.Position + Vector2(0.0f, -15.0f), Vector2(8.0f, 6.0f), 9, Entity_NPC::ProjectileParams());
    }
    else if (f == 9)
    {
        Entity_NPC::ThrowSpider(npc.Position, &npc, FreeSpotNear(npc.Position, 100.0f), false, -30.0f);
    }
    if (f > 30)
        npc.State = kStateDecide;
}

} // namespace

void AI_Type101(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.TargetPosition = npc.Position;
        npc.State = kStateIdle;
        return;
    }
    OnFinished(npc);
    if (!npc.Exists())
        return;
    SetStompCollision(npc);
    Impact(npc);
    npc.Friction *= 0.8f;
    switch (npc.State)
    {
    case kStateIdle:
        Idle(npc);
        break;
    case kStateDown:
        ComeDown(npc);
        break;
    case kStateUp:
        npc.GetSprite().Play("Up", false);
        break;
    case kStateStomp:
        Stomp(npc);
        break;
    case kStateAttackOne:
        AttackOne(npc);
        break;
    case kStateAttackTwo:
        AttackTwo(npc);
        break;
    default:
        break;
    }
    CancelOwnStomps(npc);
    // The I1 test keeps a dying limb from setting off the boss's death effect.
    if (npc.I1 != kLimb && npc.IsDead())
        ActiveRoom().EmitBloodFromWalls(30, 7);
}

void AI_Type100(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateDecide;
        return;
    }
    npc.Friction *= 0.8f;
    const Vector2 d = npc.CalcTargetPosition(0.0f) - npc.Position;
    const Vector2 p = PlayerTargetPosition(npc) - npc.Position;
    npc.SetEntityCollisionClass(EntityCollisionClass::PlayerObjects);
    switch (npc.State)
    {
    case kStateDecide:
        Decide(npc, d);
        break;
    case kStateLeap:
        Leaping(npc);
        break;
    case kStateAttackOne:
        BreedAttack(npc);
        break;
    case kStateAttackTwo:
        ThrowAttack(npc, p);
        break;
    default:
        break;
    }
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcStompingBoss, &AI_Type101) &&
                                          NpcRoutineTable::Register(NpcLeapingSpawnerBoss, &AI_Type100);

} // namespace
