// The boss that lives in holes in the floor. It rests above ground, sinks, opens small holes that
// swallow players and bombs and send out a hand (a slap, one big bomb, a fan of bombs), comes up
// out of its big hole elsewhere, charges and spits balls, and may catch a bomb thrown at its mouth,
// which leaves it dizzy. Its holes share its hit points and die with it.
#include "ai/bosses/HoleDweller.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "Math/Random.h"
#include "System/Log.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "animation/AnmLayerState.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoleDwellerIds.h"
#include "core/ids/LaterBossIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Bomb.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;
using namespace HoleDweller;

namespace {

// StateFrame is set to 1 when the idle animation starts and the rest lasts while it is at most
// this, so the body idles for 15 updates and begins to sink on the 16th.
constexpr int32_t kRestFrames = 15;
constexpr int32_t kUnderFrames = 105;
constexpr int32_t kDizzyFrames = 150;
constexpr int32_t kPlaceTries = 50;
constexpr int32_t kLargeRoomShape = 8;
// The same four values are compared with a bomb's PitfallState and with a player's
// GetPitFallState. Swallowing requires kPitNone, so a bomb or player already going down is not
// taken a second time.
constexpr int32_t kPitNone = 0;
constexpr int32_t kPitFalling = 1;
constexpr int32_t kPitFallen = 2;
constexpr int32_t kPitClimbingOut = 3;
// Swallowed bombs hang in a chain of Child links; a longer or looping chain is cut there.
constexpr int32_t kLongestChain = 64;
// Damage records that carry this bit keep their amount while the body sinks; BodySinking scales
// the others to zero.
constexpr uint32_t kHitThroughGround = 0x2000;

// True while some player is falling or has fallen into a pit; one who is climbing out no longer
// counts. The body delays coming up and the open holes delay closing until this turns false.
bool AnyPlayerFalling()
{
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        const auto* player = Entity_Player::From(Run::Player(i));
        if (player != nullptr && player->GetPitFallState() != kPitNone && player->GetPitFallState() != kPitClimbingOut)
            return true;
    }
    return false;
}

// The hole's ellipse: the offset scaled back by SizeMulti is shorter than Size. A flat SizeMulti
// holds nothing.
bool InsideHole(const Entity& hole, const Vector2& position)
{
    // Rejecting a flat SizeMulti first also keeps the divisions below from dividing by zero.
    if (hole.SizeMulti.X <= 0.0f || hole.SizeMulti.Y <= 0.0f)
        return false;
    const Vector2 d = position - hole.Position;
    // Dividing by SizeMulti turns the ellipse into a circle. With Size 20 and SizeMulti (1, 0.4),
    // a point 10 to the side stays at 10 and is inside, while a point 10 below becomes 25 and is
    // outside.
    const Vector2 scaled(d.X / hole.SizeMulti.X, d.Y / hole.SizeMulti.Y);
    return scaled.Length() < hole.Size;
}

// A bomb the body swallowed goes off where the body is.
void Detonate(Entity& bomb, const Vector2& at)
{
    bomb.Position = at;
    // The countdown is zeroed before Update so that the bomb acts on it within this call, at the
    // position just set; Remove must come last.
    if (auto* asBomb = bomb.ToBomb())
        asBomb->SetExplosionCountdown(0);
    bomb.Update();
    bomb.Remove();
}

// Moving PitfallState off kPitNone is what stops SwallowBombs and CatchBomb from taking the same
// bomb again on the next update.
void StartFall(Entity_Bomb& bomb)
{
    bomb.SetEntityCollisionClass(EntityCollisionClass::None);
    bomb.PitfallState = kPitFalling;
    bomb.GetSprite().Play("Collect", false);
}

// --- Placement -------------------------------------------------------------------------------

bool LiveNpcWithin(int32_t type, int32_t variant, const Entity* skip, const Vector2& at, float reach, bool addOwnSize)
{
    for (Entity* other : QueryAll(type, variant))
    {
        if (other == skip || !other->Exists() || other->IsDead())
            continue;
        const float limit = reach + (addOwnSize ? other->Size : 0.0f);
        if ((other->Position - at).Length() < limit)
            return true;
    }
    return false;
}

// The sides share one margin, while top and bottom have their own, because the big hole needs more
// clearance at the top than at the bottom.
Vector2 RandomClamped(const RoomGrid& grid, float side, float top, float bottom)
{
    return grid.ClampPosition(grid.GetRandomPosition(0.0f), side, top, side, bottom);
}

// A spot for a small hole away from every other small hole; false after 50 failed draws.
bool SmallHoleSpot(const Entity_NPC& body, Vector2& spot)
{
    const RoomGrid* grid = Grid();
    if (grid == nullptr)
        return false;
    // For a body of Size 40 the spot stays 30 from the room's edges and at least 80 from the
    // centre of each living small hole. After a failure, spot still holds the last rejected draw,
    // so callers must check the result.
    const float margin = 0.75f * body.Size;
    int32_t attempt = 0;
    for (; attempt < kPlaceTries; ++attempt)
    {
        spot = RandomClamped(*grid, margin, margin, margin);
        if (!LiveNpcWithin(NpcHoleDweller, HoleDwellerSmallHole, nullptr, spot, 2.0f * body.Size, false))
            break;
    }
    if (attempt == kPlaceTries)
        Log(LOG_WARN, "Failed to find safe spawn location for the hole dweller's Small Hole\n");
    return attempt < kPlaceTries;
}

// Other parts of the boss, including its small holes, block the spot, as do bomb throwers and
// bombs. The body itself is skipped, or it could not choose a place near its present one.
bool CrowdsBigHole(const Entity_NPC& body, const Vector2& spot)
{
    if (LiveNpcWithin(NpcHoleDweller, -1, &body, spot, body.Size, true) ||
        LiveNpcWithin(NpcBombThrower, -1, &body, spot, body.Size, true))
        return true;
    for (Entity* bomb : QueryAll(EntBomb, -1))
        if ((bomb->Position - spot).Length() < body.Size + bomb->Size)
            return true;
    return false;
}

// A new place for the big hole; false after 50 failed draws (the body tries again next frame).
bool BigHoleSpot(const Entity_NPC& body, Vector2& spot)
{
    const RoomGrid* grid = Grid();
    if (grid == nullptr)
        return false;
    int32_t attempt = 0;
    for (; attempt < kPlaceTries; ++attempt)
    {
        // For a body of Size 40 this keeps 18 clear at the sides and bottom and 46 at the top.
        spot = RandomClamped(*grid, 0.45f * body.Size, 1.15f * body.Size, 0.45f * body.Size);
        if (!CrowdsBigHole(body, spot))
            break;
    }
    if (attempt == kPlaceTries)
        Log(LOG_WARN, "Failed to find safe for the hole dweller to move to\n");
    return attempt < kPlaceTries;
}

// Half the rolls give a slap, 40 in 100 a big bomb and 10 in 100 a fan. The index, 0 or 1, is
// added to the flipped id, so this relies on the order of the ids: index 1 must land on the
// unflipped twin of the same attack.
int32_t RollHoleSubType(int32_t index)
{
    const uint32_t roll = Random() % 100;
    const int32_t base = roll < 50 ? HoleDwellerSlapFlipped : (roll < 90 ? HoleDwellerBigBombFlipped : HoleDwellerFanFlipped);
    return base + index;
}

// Opens 2 or 3 holes, or 4 or 5 when the room's shape is 8 or higher. The first two get a hand
// attack and the rest just swallow. A hole that finds no spot or fails to spawn is skipped, so
// fewer may appear.
void SpawnSmallHoles(Entity_NPC& body)
{
    const RoomGrid* grid = Grid();
    const int32_t large = grid != nullptr && grid->GetShape() >= kLargeRoomShape ? 2 : 0;
    const int32_t count = static_cast<int32_t>(Random() & 1u) + large + 2;
    for (int32_t i = 0; i < count; ++i)
    {
        Vector2 spot;
        if (!SmallHoleSpot(body, spot))
            continue;
        const int32_t subtype = i < 2 ? RollHoleSubType(i) : HoleDwellerSwallowOnly;
        Entity* hole = ActiveRoom().Spawn(NpcHoleDweller, HoleDwellerSmallHole, spot, Vector2(), &body, subtype, Random());
        if (hole == nullptr)
            continue;
        hole->ClearEntityFlags(EntityFlag::Appearing);
        // The hit points must match the body's from the start: ShareWithParent pulls both down to
        // the lower value, so a hole left with fewer would hurt the body at once.
        hole->MaxHitPoints = body.MaxHitPoints;
        hole->HitPoints = body.HitPoints;
        // ShareWithParent removes a hole that has no parent, and BodyDeath finds the body's holes
        // by this link.
        hole->SetParent(&body);
    }
}

// --- Swallowing ------------------------------------------------------------------------------

void ScaleFrameDamage(Entity& entity, float factor, uint32_t sparedFlag)
{
    const auto& records = entity.GetPendingDamage();
    for (size_t i = 0; i < records.size(); ++i)
        if ((records[i].Flags & sparedFlag) == 0)
            entity.SetPendingDamageAmount(i, records[i].Amount * factor);
}

// --- The body --------------------------------------------------------------------------------

void BodySetUp(Entity_NPC& npc)
{
    npc.SetSize(npc.Size, Vector2(0.95f, 0.38f), static_cast<int32_t>(npc.GetGridCollisionPoints().size()));
    npc.GetSprite().Play("Appear", true);
    // StateFrame is still 0 here, so BodyAbove first waits for the appearing animation to end
    // before it starts the idle one.
    npc.State = kStateAbove;
    PlayNpcSound(npc, SoundHoleDwellerRise, 2.0f, 2, 1.0f);
}

// Makes the body touchable and open to damage again, undoing what sinking or an earlier state
// switched off.
void Surface(Entity_NPC& npc)
{
    npc.SetEntityCollisionClass(EntityCollisionClass::All);
    npc.SetInvincible(false);
}

// StateFrame 0 waits for the previous animation, then starts the idle one. From 1 on it counts the
// rest. EndAttack comes here without resetting StateFrame, so after an attack of more than 15
// frames the body skips the rest and sinks straight away.
void BodyAbove(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    npc.DepthOffset = 0.0f;
    if (npc.StateFrame == 0)
    {
        if (!sprite.IsFinished(""))
            return;
        sprite.Play("Idle", true);
        npc.StateFrame = 1;
        Surface(npc);
        return;
    }
    if (npc.StateFrame++ <= kRestFrames)
        return;
    // This runs on each update until the animation ends, so it must not force a restart, or
    // PopDown would never finish.
    sprite.Play("PopDown", false);
    if (sprite.IsFinished("PopDown"))
    {
        sprite.Play("BigHoleClose", true);
        npc.State = kStateUnder;
        // StateFrame 0 sends UpdateBody to BodySinking first; BodyUnder takes over once that sets
        // it to 1.
        npc.StateFrame = 0;
    }
}

// Until the hole has closed over the body, pending damage is cancelled except for hits flagged to
// reach through the ground. Then the small holes are opened once, as StateFrame 1 keeps this from
// running again.
void BodySinking(Entity_NPC& npc)
{
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    if (!npc.GetSprite().IsFinished(""))
    {
        ScaleFrameDamage(npc, 0.0f, kHitThroughGround);
        return;
    }
    npc.DepthOffset = -100.0f;
    npc.StateFrame = 1;
    SpawnSmallHoles(npc);
}

// Every 5th frame one swallowed bomb goes off inside it.
void BurstSwallowed(Entity_NPC& npc)
{
    Entity* bomb = npc.GetChild();
    // The caller has already checked that there is a child, and BodyUnder has already advanced
    // StateFrame. The next link is read before the bomb goes off, because Detonate removes the
    // bomb and the rest of the chain would be lost.
    if (npc.StateFrame % 5 == 0)
    {
        npc.SetChild(bomb->GetChild());
        Detonate(*bomb, npc.Position);
    }
    AI_HoleDweller_HoldSwallowed(npc);
}

// I1 counts the bombs taken in. If it is above zero the body comes up dizzy for 150 updates, and
// the count is cleared so that one catch does not cause two dizzy spells. Otherwise it goes on to
// attack. In both cases StateFrame 0 makes the new state wait for the pop-up animation.
void ComeUp(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (npc.I1 > 0)
    {
        npc.SetEntityCollisionClass(EntityCollisionClass::All);
        npc.State = kStateDizzy;
        sprite.Play("PopUpDizzy", true);
        npc.I2 = kDizzyFrames;
        npc.I1 = 0;
    }
    else
    {
        npc.State = kStateAttack;
        sprite.Play("PopUp", true);
        PlayNpcSound(npc, SoundHoleDwellerRise, 1.0f, 2, 1.0f);
    }
    npc.StateFrame = 0;
    npc.DepthOffset = 0.0f;
}

void BodyUnder(Entity_NPC& npc, bool falling)
{
    ANM2& sprite = npc.GetSprite();
    const int32_t old = npc.StateFrame++;
    // For 105 updates the body just waits. After that it looks for a spot on each update until one
    // is found, and moves at the moment the hole starts to open there.
    if (old > kUnderFrames && !sprite.IsFinished("BigHoleOpen"))
    {
        Vector2 spot;
        if (!sprite.IsPlaying("BigHoleOpen") && BigHoleSpot(npc, spot))
        {
            sprite.Play("BigHoleOpen", true);
            npc.Position = spot;
        }
        return;
    }
    // Before the wait is over the animation is still BigHoleClose, so this returns. Once the hole
    // is open, a falling player still holds the body below.
    if (!sprite.IsFinished("BigHoleOpen") || falling)
        return;
    Surface(npc);
    // The chain is emptied first, one bomb at a time, and the body comes up on a later update when
    // no child is left.
    if (npc.GetChild() != nullptr)
        BurstSwallowed(npc);
    else
        ComeUp(npc);
}

void StartCharge(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (!sprite.IsFinished(""))
        return;
    // The balls fly down the room, so the body attacks only if the space below it is larger than
    // its Size; otherwise it goes back to resting.
    if (RoomBottomRight().Y - npc.Position.Y > npc.Size)
    {
        const uint32_t roll = Random() % 100;
        // Rolls 0 to 34 give Charge2, 35 to 39 give Charge3 and the other 60 in 100 give Charge.
        // SpitBalls reads the animation's name to decide which balls to send.
        sprite.Play(roll < 35 ? "Charge2" : (roll < 40 ? "Charge3" : "Charge"), true);
        ++npc.StateFrame;
    }
    else
    {
        npc.State = kStateAbove;
    }
    Surface(npc);
}

void SpitBall(Entity_NPC& npc, const Vector2& v, int32_t subtype)
{
    Entity* ball = ActiveRoom().Spawn(NpcBombThrower, BombThrowerChaser, npc.Position + v * 2.0f, v, &npc, subtype, Random());
    if (ball == nullptr)
        return;
    ball->ClearEntityFlags(EntityFlag::Appearing);
    if (auto* asNpc = Entity_NPC::From(ball))
        asNpc->SetScale(1.5f);
}

void SpitBalls(Entity_NPC& npc)
{
    const ANM2& sprite = npc.GetSprite();
    Vector2 first(5.0f, 5.0f);
    const Vector2 second(15.0f, 7.0f);
    const Vector2 third(-15.0f, 7.0f);
    // One chasing ball flies to the side of a randomly picked player. With a player to the left,
    // (5, 5) becomes (-5, 5); with none it goes right.
    if (CurrentIs(sprite, "Charge"))
    {
        const Entity* player = RandomPlayer();
        if (player != nullptr && player->Position.X < npc.Position.X)
            first = Vector2(-5.0f, 5.0f);
        SpitBall(npc, first, HoleDwellerBallChasing);
    }
    else if (CurrentIs(sprite, "Charge2"))
    {
        SpitBall(npc, second, HoleDwellerBallBouncing);
        SpitBall(npc, third, HoleDwellerBallBouncing);
    }
    else
    {
        // The third pattern sends all three balls, and the first keeps its direction to the right
        // wherever the players are.
        SpitBall(npc, first, HoleDwellerBallChasing);
        SpitBall(npc, second, HoleDwellerBallChasing);
        SpitBall(npc, third, HoleDwellerBallBouncing);
    }
    PlayNpcSound(npc, SoundHoleDwellerSpit, 1.0f, 2, 1.0f);
}

// After a catch this takes two updates or more: the first sets off the swallowed bomb, and a later
// one, with no child left and I1 still above zero, starts the dizzy spell. Without a catch the
// body returns to resting.
void EndAttack(Entity_NPC& npc)
{
    if (Entity* bomb = npc.GetChild())
    {
        npc.SetInvincible(false);
        npc.SetChild(bomb->GetChild());
        bomb->SetParent(nullptr);
        Detonate(*bomb, npc.Position);
    }
    else if (npc.I1 > 0)
    {
        // DizzyLoop is started right here, so StateFrame skips the 0 phase in which BodyDizzy
        // waits for a pop-up to end.
        npc.StateFrame = 1;
        npc.State = kStateDizzy;
        npc.GetSprite().Play("DizzyLoop", true);
        npc.I2 = kDizzyFrames;
        npc.I1 = 0;
    }
    else
    {
        npc.State = kStateAbove;
    }
}

void BodyAttack(Entity_NPC& npc)
{
    npc.DepthOffset = 0.0f;
    if (npc.StateFrame == 0)
    {
        StartCharge(npc);
        return;
    }
    ++npc.StateFrame;
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsEventTriggered("Shoot"))
        SpitBalls(npc);
    // The mouth takes bombs from the Shoot event on, not before it, so a bomb has to arrive after
    // the balls have left.
    if (sprite.WasEventTriggered("Shoot"))
        AI_HoleDweller_CatchBomb(npc);
    AI_HoleDweller_HoldSwallowed(npc);
    if (sprite.IsFinished(""))
        EndAttack(npc);
}

void BodyDizzy(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    npc.SetEntityCollisionClass(EntityCollisionClass::All);
    npc.DepthOffset = 0.0f;
    if (npc.StateFrame == 0)
    {
        if (sprite.IsFinished(""))
        {
            npc.StateFrame = 1;
            sprite.Play("DizzyLoop", true);
        }
        return;
    }
    // With no flag spared, each pending hit is raised by a fifth, so 10 becomes 12. This lasts
    // through DizzyEnd as well.
    ScaleFrameDamage(npc, 1.2f, 0);
    // I2 starts at 150 and is tested before it drops, so 150 updates return here. It then runs
    // below zero while DizzyEnd plays and is set back to 0 at the end.
    if (npc.I2-- >= 1)
        return;
    if (sprite.IsFinished("DizzyEnd"))
    {
        npc.State = kStateAbove;
        npc.StateFrame = 0;
        npc.I2 = 0;
    }
    else if (!sprite.IsPlaying("DizzyEnd"))
    {
        sprite.Play("DizzyEnd", true);
        PlayNpcSound(npc, SoundHoleDwellerRise, 1.0f, 2, 1.0f);
    }
}

// A dead body takes its swallowed bombs and its holes with it.
void BodyDeath(Entity_NPC& npc)
{
    for (int32_t i = 0; i < kLongestChain && npc.GetChild() != nullptr; ++i)
    {
        Entity* bomb = npc.GetChild();
        // The head of the chain is unhooked before it is removed, so the loop advances. A body
        // linked to itself just drops the link, as it must not remove itself as a bomb.
        npc.SetChild(bomb != &npc ? bomb->GetChild() : nullptr);
        if (bomb == &npc)
            break;
        bomb->SetChild(nullptr);
        bomb->Remove();
    }
    // Dead holes are skipped because a dying hole may be what killed the body, through
    // ShareWithParent; killing it again would repeat that.
    for (Entity* hole : QueryAll(NpcHoleDweller, -1))
        if (hole->Variant != HoleDwellerBody && hole->GetParent() == &npc && !hole->IsDead())
            hole->Kill();
}

void UpdateBody(Entity_NPC& npc, bool falling)
{
    switch (npc.State)
    {
    case kStateSetUp:
        BodySetUp(npc);
        break;
    case kStateAbove:
        BodyAbove(npc);
        break;
    case kStateUnder:
        if (npc.StateFrame == 0)
            BodySinking(npc);
        else
            BodyUnder(npc, falling);
        break;
    case kStateAttack:
        BodyAttack(npc);
        break;
    case kStateDizzy:
        BodyDizzy(npc);
        break;
    default:
        break;
    }
    if (npc.IsDead())
        BodyDeath(npc);
}

// A slapping hand steers by Velocity once it is out, so this is the one case after set-up in which
// AI_HoleDweller leaves Friction alone.
bool KeepsFriction(const Entity_NPC& npc)
{
    return npc.Variant == HoleDwellerSmallHole && npc.State == kStateSlap && npc.StateFrame >= 1;
}

} // namespace

namespace HoleDweller {

bool CurrentIs(const ANM2& sprite, std::string_view name)
{
    return sprite.MainAnimation.Data != nullptr && sprite.MainAnimation.Data->Name == name;
}

void PlayNpcSound(const Entity_NPC& npc, int32_t id, float volume, int32_t delay, float pitch)
{
    npc.PlaySound(id, volume, delay, false, pitch);
}

EntityList::EL QueryAll(int32_t type, int32_t variant)
{
    EntityList* list = ActiveRoom().RoomEntities();
    return list != nullptr ? list->QueryType(type, variant, -1, false, false) : EntityList::EL();
}

Entity* RandomPlayer()
{
    constexpr int32_t kMostPlayers = 8;
    const int32_t count = std::min(Run::NumPlayers(), kMostPlayers);
    if (count < 1)
        return nullptr;
    int32_t order[kMostPlayers];
    for (int32_t i = 0; i < count; ++i)
        order[i] = i;
    // A Fisher-Yates shuffle: each place swaps with a random one at or below it. For three players
    // the draws are modulo 3 and then modulo 2. A single player costs no draw.
    for (int32_t i = count - 1; i >= 1; --i)
        std::swap(order[i], order[Random() % static_cast<uint32_t>(i + 1)]);
    return Run::Player(order[0]);
}

} // namespace HoleDweller

void AI_HoleDweller_PlayerFallIn(Entity_Player& player, Entity_NPC& hole)
{
    // A player whose grid collision is off or limited to walls does not fall, nor does one already
    // in a pit.
    const auto grid = player.GetGridCollisionClass();
    if (!InsideHole(hole, player.Position) || grid == EntityGridCollisionClass::None ||
        grid == EntityGridCollisionClass::WallsX || grid == EntityGridCollisionClass::WallsY ||
        grid == EntityGridCollisionClass::Walls || player.GetPitFallState() != kPitNone)
        return;
    player.AnimatePitfallIn();
}

// The holes add the returned count to I1, which decides what they do when they stop swallowing.
// Clearing the parent leaves these bombs unattached, unlike one caught by the body.
int32_t AI_HoleDweller_SwallowBombs(Entity_NPC& hole)
{
    int32_t swallowed = 0;
    for (Entity* entity : QueryAll(EntBomb, -1))
    {
        auto* bomb = Entity_Bomb::From(entity);
        if (bomb == nullptr || bomb->PitfallState != kPitNone || !InsideHole(hole, bomb->Position))
            continue;
        StartFall(*bomb);
        bomb->SetParent(nullptr);
        ++swallowed;
    }
    return swallowed;
}

void AI_HoleDweller_CatchBomb(Entity_NPC& npc)
{
    if (npc.GetChild() != nullptr)
        return;
    // The mouth lies 30 below the body's centre. A bomb must be within half the body's Size of it
    // and be moving up the room faster than 0.1, so one lying still is not caught.
    const Vector2 mouth = npc.Position + Vector2(0.0f, 30.0f);
    for (Entity* entity : QueryAll(EntBomb, -1))
    {
        auto* bomb = Entity_Bomb::From(entity);
        if (bomb == nullptr || (bomb->Position - mouth).Length() >= npc.Size * 0.5f || bomb->PitfallState != kPitNone ||
            bomb->Velocity.Y >= -0.1f)
            continue;
        ++npc.I1;
        StartFall(*bomb);
        // The caught bomb hangs on the body, so its fall does not remove it.
        bomb->SetParent(&npc);
        npc.SetChild(bomb);
        npc.GetSprite().Play("BombDizzy", false);
        PlayNpcSound(npc, SoundHoleDwellerGulp, 1.0f, 0, 0.8f);
        return;
    }
}

void AI_HoleDweller_HoldSwallowed(Entity_NPC& npc)
{
    Entity* link = npc.GetChild();
    // The walk ends after 64 links or when it returns to the body, so a looping chain cannot hang
    // the game.
    for (int32_t i = 0; i < kLongestChain && link != nullptr && link != &npc; ++i, link = link->GetChild())
    {
        link->SetEntityCollisionClass(EntityCollisionClass::None);
        const auto* bomb = Entity_Bomb::From(link);
        // A bomb that is still falling keeps its place until its fall is over; then it follows the
        // body, drawn one step below the holes' depth of -100.
        if (bomb != nullptr && bomb->PitfallState == kPitFallen)
        {
            link->Position = npc.Position;
            link->DepthOffset = -101.0f;
        }
    }
}

void AI_HoleDweller(Entity_NPC& npc)
{
    const bool falling = AnyPlayerFalling();
    // Read before the update, since set-up changes State; it spares Friction on the very first
    // update.
    const bool setUp = npc.State == kStateSetUp;
    if (npc.Variant == HoleDwellerBody)
    {
        UpdateBody(npc, falling);
    }
    else
    {
        // Hit points are levelled before the hole acts, and an orphaned hole has been removed by
        // then, so nothing more may be done with it.
        if (!ShareWithParent(npc))
            return;
        if (npc.Variant == HoleDwellerSmallHole)
            UpdateSmallHole(npc, falling);
        else
            UpdateBigHole(npc, falling);
        // The hole may have removed itself during its update.
        if (!npc.Exists())
            return;
    }
    if (!setUp && !KeepsFriction(npc))
        npc.Friction = 0.0f;
}

namespace {

// Initializing this constant at program start enters the routine in the table; its value is not
// read again.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcHoleDweller, &AI_HoleDweller);

} // namespace
