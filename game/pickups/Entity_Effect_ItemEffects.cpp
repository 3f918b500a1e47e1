/*
 * Runs one update of the effects that items put into the room, among them a returning hook, a ball
 * that catches enemies, fireworks and a leash. UpdateItemEffect picks the step by Variant, and in
 * the steps written out here false is returned only after the effect has been removed. SubType
 * splits a variant into roles: a firework launcher spawns rockets, a rocket spawns a burst and
 * sparks, and rockets and sparks drop trails. The capture ball hands its catch over through the
 * owner's FriendBallEnemy record, which a later full ball reads and clears.
 */
#include "pickups/Entity_Effect.h"

#include <cmath>

#include "Math/Random.h"
#include "System/Log.h"
#include "core/Run.h"
#include "core/StepFacts.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectFamilyIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/SoundIds.h"
#include "entity/ChallengeEnemyLists.h"
#include "entity/EntityList.h"
#include "entity/EntityFlag.h"
#include "entity/EntityPartition.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"
#include "pickups/Entity_Pickup.h"
#include "player/Entity_Player.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kLeashLink = 1;

// The capture ball by subtype.
constexpr int32_t kBallEmpty = 0;
constexpr int32_t kBallFull = 1;
constexpr int32_t kBallCaught = 3;
// Eight links and the head make nine points, at 0.1 to 0.9 of the way.
constexpr int32_t kLeashLinks = 8;

bool IsHookedPickup(const Entity& pickup)
{
    switch (pickup.Variant)
    {
    case PickupHeart: case PickupCoin: case PickupKey: case PickupBomb: case PickupSack: case PickupPill:
    case PickupBattery: case PickupCard: case PickupTrinket:
        return true;
    default:
        return false;
    }
}

// A random colour whose (r, g, b) is scaled to unit length.
ColorMod RandomBrightTint(float alpha)
{
    float r = RandomFloat();
    float g = RandomFloat();
    float b = RandomFloat();
    const float length = std::sqrt(r * r + g * g + b * b);
    // Three zero draws would give a length of zero, so they stay black rather than divide by it.
    // Otherwise (0.3, 0.4, 0) has length 0.5 and becomes (0.6, 0.8, 0).
    if (length > 0.0f)
    {
        r /= length;
        g /= length;
        b /= length;
    }
    return ColorMod(r, g, b, alpha, 0.0f, 0.0f, 0.0f);
}

// An enemy of the program's first list at its full health; nothing (type 0) when the list is empty.
Entity_Player::FriendBallRecord DrawnFriend(Entity_Player& owner)
{
    ChallengeEnemyLists::Record drawn;
    if (!ChallengeEnemies().Draw(0, owner.GetCollectibleRNG(CollectibleFriendsCharge), drawn))
        return {};
    // The fields follow the order CatchWithBall fills them in. The -1 stands where a caught enemy
    // has its champion colour index, and the one drawn value serves as both current and maximum
    // health.
    return {drawn.Type, drawn.Variant, drawn.SubType, -1, drawn.Value, drawn.Value};
}

} // namespace

bool Entity_Effect::UpdateItemEffect()
{
    switch (Variant)
    {
    case EffectHook:
        return UpdateHook();
    case EffectCaptureBall:
        return UpdateCaptureBall();
    case EffectFireworks:
        return UpdateFirework();
    case EffectLeash:
        return UpdateLeash();
    case EffectVortex:
        return UpdateVortex();
    case EffectTearOrb:
        return UpdateOrb();
    case EffectDecoy:
        return UpdateDecoy();
    default:
        return true;
    }
}

// Its timeout is a phase: above 1 it flies out, 1 or 2 it comes back to its parent.
bool Entity_Effect::UpdateHook()
{
    EntityList* list = ActiveRoom().RoomEntities();
    Entity* child = GetChild();
    if (child == nullptr && list != nullptr)
    {
        // The loop does not stop at the first match, so with several free pickups in reach the
        // last one becomes the child. Pickups with a price are passed over, so the hook cannot
        // carry off goods that are for sale.
        for (Entity* pickup : list->QueryRadius(Position, Size, static_cast<uint32_t>(EntityPartition::PickupOrSlot)))
            if (pickup->Type == EntPickup && IsHookedPickup(*pickup) &&
                static_cast<const Entity_Pickup*>(pickup)->Price == 0)
            {
                SetChild(pickup);
                m_timeout = 1;
            }
        // Read again so that a pickup hooked in this very update is also given its wall collision
        // back if the hook reaches its parent below.
        child = GetChild();
    }
    else if (child != nullptr)
    {
        // The carried pickup is pinned to the hook on each update and has its grid collision
        // turned off, since the returning hook passes through walls and the pickup has to follow.
        child->Position = Position;
        child->Velocity = Velocity;
        child->SetGridCollisionClass(EntityGridCollisionClass::None);
    }
    // Enemies are hit only on the way out. Setting the timeout to 1 does not leave the loop, so
    // every valid enemy in reach during this update takes the damage and the freeze before the
    // hook turns back.
    if (m_timeout > 1 && list != nullptr)
        for (Entity* enemy : list->QueryRadius(Position, Size, static_cast<uint32_t>(EntityPartition::BombOrEnemy)))
        {
            if (!enemy->IsEnemy() || enemy->IsDead() || enemy->GetEntityCollisionClass() == EntityCollisionClass::None)
                continue;
            enemy->TakeDamage(CollisionDamage, 0, EntityRef::FromEntity(this), 30);
            enemy->AddFreeze(EntityRef::FromEntity(this), -50);
            m_timeout = 1;
        }
    if (CollidesWithGrid())
        m_timeout = 1;
    if (m_timeout <= 1)
    {
        m_gridCollisionClass = EntityGridCollisionClass::None;
        // This branch needs a timeout of 1 or less, so the reset to 2 counts on the timeout having
        // been lowered again by the next update.
        m_timeout = 2;
        if (Entity* parent = GetParent())
        {
            // The course is set anew on each returning update, so the hook follows a parent that
            // moves, at a speed of 15.
            Velocity = (parent->Position - Position).Normalized() * 15.0f;
            // The hook has arrived once the two circles overlap: with sizes 8 and 10, at any
            // distance below 18.
            if (parent->Position.Distance(Position) < Size + parent->Size)
            {
                Die();
                if (child != nullptr)
                    child->SetGridCollisionClass(EntityGridCollisionClass::Walls);
            }
        }
    }
    if (m_dead)
    {
        Remove();
        return false;
    }
    return true;
}

// Subtype 0 an empty ball, 1 a full one being released, 3 one that has just caught something.
bool Entity_Effect::UpdateCaptureBall()
{
    // The ball is in the air while its offset is negative. m_height is its falling speed, which
    // gains 0.3 and then loses 2 percent per update: from 0 it goes to 0.294, then to about 0.582.
    // Landing sets a timeout of 30, and a timeout of 0 or more keeps this block from running
    // again.
    if (PositionOffset.Y < 0.0f && m_timeout < 0)
    {
        m_height = (m_height + 0.3f) * 0.98f;
        PositionOffset.Y += m_height;
        Velocity *= 0.98f;
        if (PositionOffset.Y >= 0.0f)
        {
            PositionOffset.Y = 0.0f;
            SetTimeout(30);
            Velocity = Vector2();
        }
    }
    if (m_timeout >= 0)
        m_sprite.Stop();
    Entity* parent = GetParent();
    // The parent is cast only after IsPlayer has confirmed it. Without a player as parent the ball
    // still flies and expires, but catches and releases nothing.
    auto* owner = parent != nullptr && parent->IsPlayer() ? static_cast<Entity_Player*>(parent) : nullptr;
    // Catching is tried on each update, in flight as well as on the ground, and looks at Position
    // only, so the ball's height does not matter.
    if (SubType == kBallEmpty && !m_dead && owner != nullptr)
        CatchWithBall(*owner);
    if (m_dead)
    {
        // Only a full ball lets something out when it expires. A ball that has just caught an
        // enemy goes quietly and leaves the record with its owner.
        if (SubType == kBallFull && owner != nullptr)
            ReleaseFromBall(*owner);
        Remove();
        return false;
    }
    return true;
}

// Takes the first enemy within 10 units that is vulnerable, no boss and not already friendly, then
// stops, because the owner's record has room for a single enemy.
void Entity_Effect::CatchWithBall(Entity_Player& owner)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    for (Entity* enemy : list->QueryRadius(Position, 10.0f, static_cast<uint32_t>(EntityPartition::BombOrEnemy)))
    {
        if (!enemy->IsVulnerableEnemy() || enemy->IsBoss() || enemy->HasEntityFlags(EntityFlag::Friendly))
            continue;
        // The record must be filled before Remove() below, while the enemy's values can still be
        // read. Its health is kept as it was, so a wounded enemy comes back wounded.
        if (auto* npc = Entity_NPC::From(enemy))
            owner.FriendBallEnemy = {npc->Type,     npc->Variant,   npc->SubType, npc->GetChampionColorIdx(),
                                     npc->HitPoints, npc->MaxHitPoints};
        enemy->Remove();
        Velocity *= 0.3f;
        // Leaving the empty subtype stops the next update from catching a second enemy over the
        // first.
        SubType = kBallCaught;
        return;
    }
}

// The stored enemy comes back on the player's side for good, and the ball is empty again; in the
// friends' challenge an empty ball lets out an enemy of the program's first list.
void Entity_Effect::ReleaseFromBall(Entity_Player& owner)
{
    Entity_Player::FriendBallRecord held = owner.FriendBallEnemy;
    // Type 0 marks an empty record. Outside the challenge it stays empty and the ball releases
    // nothing.
    if (held.Type == 0 && CurrentStepFacts().Challenge == ChallengeFriendsCharge)
        held = DrawnFriend(owner);
    if (held.Type != 0)
    {
        RoomServices& room = ActiveRoom();
        const Vector2 spot = room.FreePickupSpawnPosition(Position, 0.0f, false);
        auto* npc = Entity_NPC::From(room.Spawn(held.Type, held.Variant, spot, Vector2(), nullptr,
                                                         held.SubType, Random()));
        if (npc != nullptr)
        {
            // Spawn takes no health or champion colour, so both are restored afterwards; Extra
            // carries the colour index into Morph.
            npc->HitPoints = held.HitPoints;
            npc->MaxHitPoints = held.MaxHitPoints;
            npc->Morph(held.Type, held.Variant, held.SubType, held.Extra);
            npc->AddCharmed(-1);
            npc->Update();
            // A friend must not keep the room's doors shut as an enemy would.
            npc->SetCanShutDoors(false);
        }
        else
            Log(LOG_WARN, "The ball could not release entity %d.%d.%d\n", held.Type, held.Variant, held.SubType);
    }
    // Cleared even when the spawn failed, so one record is never released twice.
    owner.FriendBallEnemy = Entity_Player::FriendBallRecord();
}

bool Entity_Effect::UpdateFirework()
{
    ++State;
    switch (SubType)
    {
    case FireworkLauncher:
        if (IsFrame(30, 0))
            if (Entity* rocket = ActiveRoom().Spawn(EntEffect, EffectFireworks, Position,
                                                    RandomVector() * (1.0f + RandomFloat() * 2.0f), this,
                                                    FireworkRocket, Random()))
            {
                rocket->PositionOffset = PositionOffset;
                rocket->SetTimeout(10 + static_cast<int32_t>(Random() % 10));
                rocket->Update();
            }
        break;
    case FireworkRocket:
        // m_height is the rocket's vertical speed. It grows by 0.4 per update, so a rocket that
        // starts with a negative value climbs, slows and then falls.
        PositionOffset.Y += m_height;
        m_height += 0.4f;
        Friction *= 0.98f;
        // The sprite points along the motion seen on screen, ground speed and climb together. The
        // 90 degrees make up for art that points upwards: a straight climb of (0, -5) has the
        // angle -90 and so a rotation of 0.
        m_sprite.Rotation = Vector2(Velocity.X, Velocity.Y + m_height).GetAngleDegrees() + 90.0f;
        if (Random() % 8 == 0)
            SpawnFireworkTrail(0.5f + RandomFloat() * 0.2f, m_sprite.Color);
        if (m_dead)
        {
            // BurstFirework removes the rocket itself, so this path returns without the shared
            // removal at the end.
            BurstFirework();
            return false;
        }
        break;
    case FireworkBurst:
        if (m_sprite.IsFinished(""))
        {
            Remove();
            return false;
        }
        break;
    case FireworkSpark:
    {
        if (IsFrame(2, 0))
        {
            ColorMod colour = m_sprite.Color;
            const ColorMod tint = RandomBrightTint(0.5f);
            // The trail keeps the rest of the spark's colour and swaps only the tint, at half
            // alpha, so one spark leaves specks of many colours.
            colour.SetTint(tint.Tint[0], tint.Tint[1], tint.Tint[2], 0.5f);
            SpawnFireworkTrail(0.5f + RandomFloat() * 0.5f, colour);
        }
        // The spark weaves in a sine wave whose swing shrinks as it slows: at speed 10 it turns by
        // up to 4 either way, plus a random half. Index shifts the phase so that the sparks of one
        // burst do not weave in step.
        const float turn = std::sin((static_cast<float>(Index) * 15.0f + static_cast<float>(CurrentStepFacts().FrameCount)) * 0.5f) *
                               Velocity.Length() * 0.4f +
                           RandomFloat() - 0.5f;
        Velocity = Velocity.Rotated(turn);
        Friction *= 0.9f;
        break;
    }
    case FireworkTrail:
        Friction *= 0.99f;
        // Three percent less per update leaves about half the size after 23 updates.
        m_sprite.Scale = m_sprite.Scale * 0.97f;
        break;
    default:
        break;
    }
    if (m_dead)
    {
        Remove();
        return false;
    }
    return true;
}

// Leaves one trail speck behind a rocket or spark. It drifts on with a tenth of the spawner's
// velocity and a small random push.
void Entity_Effect::SpawnFireworkTrail(float scale, const ColorMod& colour)
{
    Entity* trail = ActiveRoom().Spawn(EntEffect, EffectFireworks, Position,
                                       Velocity * 0.1f + RandomVector() * (RandomFloat() * 0.5f), this, FireworkTrail,
                                       Random());
    if (trail == nullptr)
        return;
    trail->PositionOffset = PositionOffset;
    trail->GetSprite().Scale = Vector2(scale, scale);
    // Faster spawners leave longer-lived specks: a speed of 10.7 is cut to 10 and gives 30 to 49.
    trail->SetTimeout(static_cast<int32_t>(Velocity.Length()) + 20 + static_cast<int32_t>(Random() % 20));
    trail->SetColor(colour, -1, 255, false, true);
}

// A rocket always bursts into 5 to 7 sparks, most often all of its own colour.
void Entity_Effect::BurstFirework()
{
    RoomServices& room = ActiveRoom();
    if (Entity* burst = room.Spawn(EntEffect, EffectFireworks, Position, Vector2(), this, FireworkBurst, Random()))
    {
        burst->SetColor(m_sprite.Color, -1, 255, false, true);
        burst->PositionOffset = PositionOffset;
        burst->Update();
    }
    const int32_t sparks = 5 + static_cast<int32_t>(Random() % 3);
    // One strength is drawn for the whole burst, so its sparks spread as an even ring. Speeds
    // range from 7.5 to 13.75.
    const float strength = 0.75f + RandomFloat() * 0.5f;
    const bool ownColour = Random() % 4 != 0;
    for (int32_t k = 0; k < sparks; ++k)
    {
        // The sparks share the full circle evenly: six of them fly 60 degrees apart.
        const Vector2 velocity = Vector2::FromAngle(static_cast<float>(k) / static_cast<float>(sparks) * 360.0f) *
                                 ((10.0f + RandomFloat()) * strength);
        Entity* spark = room.Spawn(EntEffect, EffectFireworks, Position, velocity, this, FireworkSpark, Random());
        if (spark == nullptr)
            continue;
        spark->PositionOffset = PositionOffset;
        spark->SetTimeout(30 + static_cast<int32_t>(Random() % 5));
        // Without the rocket's colour, each spark draws a tint of its own.
        spark->SetColor(ownColour ? m_sprite.Color : RandomBrightTint(1.0f), -1, 255, false, true);
        spark->Update();
    }
    Run::PlaySound(SoundEffectBlast, 0.5f, 2, false, 1.2f);
    Remove();
}

// The head and its links stand at tenths of the way from the child to the target.
bool Entity_Effect::UpdateLeash()
{
    Entity* child = GetChild();
    Entity* target = GetTarget();
    // Only the head spawns links, and State makes it do so once. The subtype test also ends the
    // recursion, since each link is updated right here.
    if (SubType != kLeashLink && State == 0)
    {
        Rotation = 0.1f;
        for (int32_t k = 2; k < 2 + kLeashLinks; ++k)
            if (auto* link = static_cast<Entity_Effect*>(
                    ActiveRoom().Spawn(EntEffect, EffectLeash, Position, Vector2(), this, kLeashLink, Random())))
            {
                link->SetParent(this);
                link->SetChild(child);
                link->SetTarget(target);
                link->Rotation = static_cast<float>(k) / 10.0f;
                link->Update();
            }
        State = 1;
    }
    // With either end gone the piece stops and fades out. A sprite that is not loaded could never
    // finish its animation, so such a piece is removed at once.
    if (child == nullptr || target == nullptr)
    {
        Velocity = Vector2();
        PlayIfPresent("Disappear", false);
        if (m_sprite.IsFinished("Disappear") || !m_sprite.Loaded)
        {
            Remove();
            return false;
        }
        return true;
    }
    const float distance = child->Position.Distance(target->Position);
    // Scale is the slack length, and only the head pulls, or the target would be tugged once per
    // piece. The pull is 1 percent of the excess: at distance 100 with Scale 50 the target gains
    // 0.5 towards the child.
    if (SubType != kLeashLink && distance > Scale && distance > 0.0f)
        target->Velocity += (target->Position - child->Position) * ((Scale / distance - 1.0f) * 0.01f);
    const Vector2 point = child->Position + (target->Position - child->Position) * Rotation;
    // Both ends are raised by 16 per unit of sprite scale, so the leash runs between the bodies
    // rather than along the floor.
    const float childHeight = child->PositionOffset.Y - child->GetSpriteScale().Y * 16.0f;
    const float targetHeight = target->PositionOffset.Y - target->GetSpriteScale().Y * 16.0f;
    PositionOffset.Y = childHeight + (targetHeight - childHeight) * Rotation;
    // Later frames close the whole gap through velocity; in the room's first frame the piece is
    // put straight in place.
    if (ActiveRoom().RoomFrameCount() >= 1)
        Velocity = point - Position;
    else
        Position = point;
    Visible = !target->IsDead();
    m_sprite.Color = target->GetColor();
    m_sprite.Scale = child->GetSpriteScale();
    return true;
}
