/*
 * Runs a pickup's step, its drawing and its answer to explosions. Update works in three stages:
 * UpdateBeforeBase may replace or remove the pickup and sets its pull and pushes, the base update
 * follows, and UpdateAfterBase handles slowing, attraction, price, timers, animation and special
 * chests. Velocity, TargetPosition and the countdown fields carry state between stages and steps,
 * so the order of the blocks matters. A pickup that was replaced in the first stage skips the
 * other two.
 */
#include "pickups/Entity_Pickup.h"

#include <cmath>

#include "Math/Random.h"
#include "core/LuaCallbacks.h"
#include "core/RoomType.h"
#include "core/WindowLayout.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/EntityList.h"
#include "items/ItemConfig.h"
#include "pickups/Entity_Pickup_PlayerCalls.h"
#include "pickups/Entity_Pickup_Rules.h"
#include "pickups/PickupDrawLog.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace PickupRules;

namespace {

constexpr int32_t kDoorSlots = 8;
// Reaches are stored squared to compare with LengthSquared and save a root: 4900 is 70 units, and
// the two values of 2500 below are 50 units.
constexpr float kDoorReachSquared = 4900.0f;
constexpr float kFleeReachSquared = 2500.0f;
constexpr float kHiddenChestReachSquared = 2500.0f;
constexpr int32_t kFleetingBlinkFrames = 150;
constexpr int32_t kFleetingLifeFrames = 210;
constexpr uint32_t kExplosionDamageFlag = 4;
constexpr float kGravityFall = 0.9f;
constexpr int32_t kChestCloseWait = 30;

// Empty player slots are skipped, and null comes back when there is no player at all. At equal
// distances the lower index wins, because the comparison is strict.
Entity* NearestPlayer(const Vector2& position)
{
    Entity* nearest = nullptr;
    float best = 0.0f;
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        Entity* player = Run::Player(i);
        if (player == nullptr)
            continue;
        const float distance = (player->Position - position).LengthSquared();
        if (nearest == nullptr || distance < best)
        {
            nearest = player;
            best = distance;
        }
    }
    return nearest;
}

// A zero difference is returned as it is, which avoids dividing by zero when two things stand on
// the same point.
Vector2 UnitOrRaw(const Vector2& difference)
{
    const float length = difference.Length();
    return length > 0.0f ? difference / length : difference;
}

// Lets the magnet pull a battery only when it would help. A charge of 2 out of 6 gives true, 6 out
// of 6 gives false, and so does having no active item.
bool IsPickupRequiringCharge(const Entity_Player& player)
{
    const int32_t active = player.GetActiveItem(0);
    if (active == 0)
        return false;
    const ItemConfig* items = Run::ItemConfiguration();
    const ItemConfig::Item* item = items != nullptr ? items->GetCollectible(active) : nullptr;
    return item != nullptr && player.Actives.ActiveCharge < item->MaxCharges;
}

} // namespace

void Entity_Pickup::Update()
{
    if (!UpdateBeforeBase())
        return;
    Entity::Update();
    UpdateAfterBase();
}

// Steps before the base update; false when the pickup stopped for this step.
bool Entity_Pickup::UpdateBeforeBase()
{
    Entity_Player* first = FirstPlayer();
    // Free hearts turn into blue flies for this player type. Priced hearts are left alone here;
    // ChooseShopItem already swaps them for keys or bombs when it stocks a ware.
    if (Variant == PickupHeart && Price == 0 && first != nullptr && first->PlayerType == PlayerTypeUnlucky)
    {
        const int32_t index = SubType - HeartFull;
        // The subtype is made zero-based from HeartFull and checked against HeartBone before the
        // lookup. A subtype outside that range is worth one fly.
        const int32_t flies = index >= 0 && index <= static_cast<int32_t>(HeartBone) - static_cast<int32_t>(HeartFull) ? GetHeartPickupValue(index) : 1;
        Remove();
        first->AddBlueFlies(flies, Position, nullptr);
        return false;
    }
    if (first != nullptr && first->Inventory.HasCollectible(CollectibleSackMaker) && Price == 0 &&
        (Variant == PickupKey || Variant == PickupBomb || Variant == PickupCoin || Variant == PickupBattery ||
         Variant == PickupCard) &&
        !(SpawnerType == EntPickup && SpawnerVariant == PickupSack) && SpawnerType != EntPlayer &&
        SpawnerType != EntFamiliar)
    {
        // A coin has one chance in ten of becoming a sack, the other kinds one in five.
        if (m_dropRNG.RandomInt(Variant == PickupCoin ? 10 : 5) == 0)
        {
            const Vector2 position = Position;
            const Vector2 velocity = Velocity;
            const uint32_t seed = m_dropRNG.Next();
            Remove();
            ActiveRoom().Spawn(EntPickup, PickupSack, position, velocity, nullptr, 0, seed);
            return false;
        }
        // A lost roll marks the pickup as if it came from a sack. The condition above then fails
        // on later steps, so each pickup rolls once and not on every step.
        SpawnerType = EntPickup;
        SpawnerVariant = PickupSack;
    }
    // Troll bombs exist as pickups for only a moment: the first step to reach this point replaces
    // them with a live bomb entity at the same place.
    if (Variant == PickupBomb && (SubType == BombTroll || SubType == BombMegaTroll))
    {
        const Vector2 position = Position;
        const int32_t bombVariant = SubType == BombTroll ? 3 : 4;
        Remove();
        ActiveRoom().Spawn(EntBomb, bombVariant, position, Vector2(), nullptr, 0, Random());
        return false;
    }
    // A bomb pickup left by a bomb skips its appear animation and can be touched at once.
    if (Variant == PickupBomb && SpawnerType == EntBomb && m_sprite.IsPlaying("Appear"))
    {
        m_sprite.Play("Idle", true);
        m_entityCollisionClass = EntityCollisionClass::All;
    }
    // The zero vector stands for "no target yet", so the place where the pickup first updates
    // becomes its anchor. A collectible also clears the grid entry under it; a negative index
    // means it stands outside the grid.
    if (TargetPosition == Vector2())
    {
        TargetPosition = Position;
        if (Variant == PickupCollectible)
            if (const RoomGrid* grid = CurrentStepFacts().Grid; grid != nullptr)
                if (const int32_t index = grid->GetGridIndex(Position); index >= 0)
                    ActiveRoom().DestroyGridAt(index, false);
    }
    // PushFromDoorState goes from 1 (push wanted) to 2 (pushed) to 0 (settled). Testing for 2
    // before 1 gives the push a step to move the pickup before the new spot becomes its anchor.
    // Without the new anchor, the pull below would drag a ware back to the door.
    if (PushFromDoorState == 2)
    {
        TargetPosition = Position;
        PushFromDoorState = 0;
    }
    // Anchored kinds aim straight back at their target: with the target at x 100 and the pickup at
    // 103, the velocity is -3. This assigns the velocity, so the door push has to be added after
    // it.
    if (Variant == PickupCollectible || Price != 0 || Variant == PickupBed || (Variant == PickupCoin && SubType == CoinSticky))
        Velocity = TargetPosition - Position;
    if (PushFromDoorState == 1)
        UpdatePushFromDoor();
    if (Variant == PickupBed)
    {
        SetSize(30.0f, Vector2(1.0f, 1.6f), -1);
        RenderZOffset = -3000;
    }
    if (Variant == PickupHeart && SubType == HeartScared && Price == 0 && !IsDead())
        if (const Entity* nearest = NearestPlayer(Position); nearest != nullptr)
        {
            const Vector2 d = nearest->Position - Position;
            const float s = d.LengthSquared();
            // The push points away from the nearest player with strength 3 * s / 2500, which is
            // 0.75 at 25 units and nears 3 at the edge of the 50-unit reach. The test for s above
            // 0 keeps the division by the length valid.
            if (s < kFleeReachSquared && s > 0.0f)
                AddVelocity(d * (-3.0f * s / kFleeReachSquared) / d.Length());
        }
    if (Variant == PickupCollectible && SubType == CollectibleFixedPedestal && Touched &&
        ActiveRoom().RoomFrameCount() == 4)
    {
        if (Entity* poof = ActiveRoom().Spawn(EntEffect, EffectPoof, Position + Vector2(0, 10), Vector2(), nullptr, 0,
                                              Random()))
            poof->SetColor(ColorMod::FromRGB(0.7f, 0.4f, 1.0f), -1, 255, false, true);
        // UpdateAfterBase takes the first count off in this same step, so the pedestal goes three
        // steps later.
        Timeout = 4;
    }
    return true;
}

void Entity_Pickup::UpdatePushFromDoor()
{
    const Entity* first = Run::Player(0);
    if (first != nullptr)
        for (int32_t slot = 0; slot < kDoorSlots; ++slot)
        {
            if (!ActiveRoom().RoomHasDoor(slot))
                continue;
            const Vector2 door = ActiveRoom().RoomDoorPosition(slot);
            // Only the first door found within reach of the first player counts. The pickup gets 5
            // units away from the door and 3 away from the player, at most 8 together when both
            // point the same way.
            if ((door - first->Position).LengthSquared() < kDoorReachSquared)
            {
                Velocity += UnitOrRaw(Position - door) * 5.0f + UnitOrRaw(Position - first->Position) * 3.0f;
                break;
            }
        }
    // Set even when no door was near, so each request is examined once.
    PushFromDoorState = 2;
}

void Entity_Pickup::UpdateAfterBase()
{
    if (IsChest(Variant))
        Velocity *= 0.8f;
    else if (Variant == PickupBigChest || Variant == PickupTrophy)
    {
        Velocity = TargetPosition - Position;
        SizeMulti = Vector2(2.0f, 1.0f);
    }
    if (Variant == PickupCollectible)
    {
        Friction *= 0.8f;
        Mass = 8.0f;
    }
    else
        Friction *= 0.965f;
    UpdateAttraction();

    // A ware's price follows the room, for example when a discount begins. A price of 0 is left
    // alone so that free pickups stay free, and SetPrice runs only on a change because it loads
    // the tag's sprite again.
    const int32_t price = CurrentShopPrice();
    if (AutoUpdatePrice && Price != 0 && Price != price)
        SetPrice(price);

    UpdateAnimationEnd();
    // A Timeout of 0 means no limit; removal happens on the step that counts it down from 1.
    if (Timeout > 0 && --Timeout == 0)
        Remove();
    if (Wait > 0)
        --Wait;
    // A counting chest shuts again when its countdown ends. Wait is set after its own decrement
    // above, so the full 30 is still there when the next step starts.
    if (CloseCountdown > 0 && --CloseCountdown == 0 && Variant == PickupCountingChest)
    {
        SubType = ChestClosed;
        m_sprite.Play("Close", true);
        Run::PlaySound(SoundChestDrop, 1.0f, 2, false, 1.0f);
        Wait = kChestCloseWait;
    }
    const StepFacts facts = CurrentStepFacts();
    // Probes half a unit below the pickup's lower edge: with Size 12 and SizeMulti.Y 1 that is
    // 12.5 under its centre. Until the probe meets a wall, each step adds to the fall speed.
    if (facts.RoomType == ROOM_DUNGEON && facts.Grid != nullptr &&
        facts.Grid->GetGridCollisionAtPos(Position + Vector2(0.0f, SizeMulti.Y * Size + 0.5f)) != GridCollisionClass::Wall)
        Velocity.Y += kGravityFall;
    // Free-moving kinds copy the first player's motion. Friction is a divisor here, hence the zero
    // test: a player speed of 3 with friction 0.5 gives 12.
    if (facts.HasSeedEffect(SeedPickupsMirrorPlayer) && Friction != 0.0f &&
        (Variant == PickupHeart || Variant == PickupKey || Variant == PickupBomb || Variant == PickupCoin ||
         IsChest(Variant) || Variant == PickupPill || Variant == PickupBattery || Variant == PickupCard ||
         Variant == PickupTrinket))
        if (const Entity_Player* first = FirstPlayer())
            Velocity = first->VelocityBeforeUpdate * 2.0f / Friction;
    if (facts.HasSeedEffect(SeedFleetingPickups))
    {
        const int32_t age = GetFrameCount();
        // From age 151 the odd frames get an all-zero colour for one frame, which makes the pickup
        // blink. It is removed at age 211, and the return skips the steps below, the script
        // callback included.
        if (age > kFleetingBlinkFrames && age % 2 == 1)
            SetColor(ColorMod(0, 0, 0, 0, 0, 0, 0), 1, 255, false, false);
        if (age > kFleetingLifeFrames)
        {
            Remove();
            return;
        }
    }
    if (Variant == PickupCoin && SubType == CoinSticky && m_sprite.IsFinished("Touched"))
        m_sprite.Play("Idle", true);
    // The cooldown waits for the appear animation, so its count starts once the pickup has landed.
    if (TouchCooldown > 0 && !m_sprite.IsPlaying("Appear") && !m_sprite.IsPlaying("AppearFast"))
        --TouchCooldown;
    if (Variant == PickupBigChest)
        UpdateBigChestSequence();
    else if (Variant == PickupTrophy)
        UpdateTrophySequence();
    if (Variant == PickupHiddenChest && SubType == ChestClosed && TouchCooldown <= 0 &&
        m_entityCollisionClass != EntityCollisionClass::None)
        if (const Entity* nearest = NearestPlayer(Position);
            nearest != nullptr && (nearest->Position - Position).LengthSquared() < kHiddenChestReachSquared)
        {
            // Morph comes first because it runs Init and SetPrice, which would undo an animation
            // or collision class set earlier. The new variant also keeps this block from firing
            // again on the next step.
            Morph(Type, PickupSpikedChest, SubType, false);
            m_sprite.Play("Idle", true);
            m_entityCollisionClass = EntityCollisionClass::All;
            Run::PlaySound(SoundChestReveal, 1.0f, 2, false, 1.0f);
        }
    LuaCallbacks::PostPickupUpdate(this);
}

void Entity_Pickup::UpdateAnimationEnd()
{
    // A dead pickup stays until its current animation has played out and takes none of the
    // transitions below.
    if (IsDead())
    {
        if (m_sprite.IsFinished(m_sprite.MainAnimation.GetName()))
            Remove();
        return;
    }
    if (m_sprite.IsFinished("Appear") || m_sprite.IsFinished("AppearFast"))
    {
        // An opened chest keeps its opened look, and its collision class is not changed here.
        if (IsChest(Variant) && SubType == ChestOpened)
            m_sprite.Play("Opened", true);
        else
        {
            m_sprite.Play("Idle", true);
            m_entityCollisionClass = EntityCollisionClass::All;
        }
    }
    else if (m_sprite.IsEventTriggered("DropSound"))
    {
        PlayDropSound();
        // Most kinds become touchable as they hit the ground, before the animation ends. Chests
        // wait for the end, in the branch above.
        if (!IsChest(Variant) && (m_sprite.IsPlaying("Appear") || m_sprite.IsPlaying("AppearFast")))
            m_entityCollisionClass = EntityCollisionClass::All;
    }
}

bool Entity_Pickup::IsHeartTakeableByFirstPlayer() const
{
    const Entity_Player* first = FirstPlayer();
    if (first == nullptr)
        return false;
    using namespace PickupPlayerCalls;
    switch (SubType)
    {
    case HeartFull: case HeartHalf: case HeartDouble: case HeartScared:
        return CanPickRedHearts(*first);
    case HeartSoul: case HeartHalfSoul:
        return CanPickSoulHearts(*first);
    // A mixed heart is worth pulling if either of its parts would be accepted.
    case HeartMixed:
        return CanPickRedHearts(*first) || CanPickSoulHearts(*first);
    case HeartBlack:
        return CanPickBlackHearts(*first);
    case HeartGolden:
        return CanPickGoldenHearts(*first);
    case HeartBone:
        return CanPickBoneHearts(*first);
    // Subtypes not listed, such as the eternal heart, are not pulled by the magnet.
    default:
        return false;
    }
}

void Entity_Pickup::UpdateAttraction()
{
    const Entity_Player* first = FirstPlayer();
    if (first == nullptr)
        return;
    const bool magnet = first->Inventory.HasCollectible(CollectibleMagnetPull) || first->Inventory.HasTrinket(TrinketLure);
    const bool coinMagnet = first->Inventory.HasTrinket(TrinketCoinMagnet);
    // With neither effect held, the Walls class left by an earlier pull goes back to Ground. There
    // is no return here, since the other players below may still pull a coin.
    if (!magnet && !coinMagnet)
    {
        if (m_gridCollisionClass == EntityGridCollisionClass::Walls)
            m_gridCollisionClass = EntityGridCollisionClass::Ground;
    }
    if (Price != 0)
        return;
    bool pulled = false;
    if (magnet)
        pulled = (Variant == PickupHeart && IsHeartTakeableByFirstPlayer()) || Variant == PickupKey ||
                 Variant == PickupBomb || Variant == PickupCoin ||
                 (Variant == PickupBattery && IsPickupRequiringCharge(*first));
    else if (coinMagnet)
        pulled = Variant == PickupCoin;
    if (pulled)
    {
        // Each step adds half a unit towards the player and keeps 80 percent. Taken alone this
        // settles at speed 2, since (2 + 0.5) * 0.8 is 2 again.
        Velocity = (Velocity + UnitOrRaw(first->Position - Position) * 0.5f) * 0.8f;
        m_gridCollisionClass = EntityGridCollisionClass::Walls;
    }
    if (Variant != PickupCoin)
        return;
    // Starts at 1 because the first player was dealt with above. Every matching player adds its
    // own pull, so a coin between two of them is drawn by both.
    for (int32_t i = 1; i < Run::NumPlayers(); ++i)
    {
        const auto* other = Entity_Player::From(Run::Player(i));
        if (other != nullptr && other->CoOp.BabySkin == 18)
            Velocity = (Velocity + UnitOrRaw(other->Position - Position) * 0.5f) * 0.8f;
    }
}

void Entity_Pickup::Render(const Vector2& offset)
{
    if (!Exists() || !Visible)
        return;
    if (Variant == PickupCollectible)
    {
        const Vector2 screen = WorldToScreenPoint(Position, true) + offset;
        for (uint32_t layer = 0; layer < m_sprite.GetLayerCount(); ++layer)
            m_sprite.RenderLayer(static_cast<int32_t>(layer), screen);
        m_lastRenderPosition = WorldToScreenPoint(Position + PositionOffset, true) + offset;
    }
    else
        Entity::Render(offset);
    // The tag hangs on m_lastRenderPosition, so it is drawn after the pickup's own position is
    // known for this frame.
    if (PriceSprite.Loaded)
    {
        PriceSprite.Render(m_lastRenderPosition, Vector2(), Vector2());
        const std::string_view look = PriceSprite.MainAnimation.GetName();
        // The name is a string view and need not end in a zero, so its length is passed along with
        // it.
        PickupDrawLog::Write("price tag %.*s %d at %.1f %.1f", static_cast<int>(look.size()), look.data(), Price,
                             m_lastRenderPosition.X, m_lastRenderPosition.Y);
    }
    LuaCallbacks::PostPickupRender(this, offset);
}

bool Entity_Pickup::TakeDamage(float damage, uint32_t flags, EntityRef, int32_t)
{
    // Damage is just a trigger: no path here returns true, and hits without the explosion bit do
    // nothing. Flags of 6 contain bit 4 and pass, flags of 3 do not.
    if (damage <= 0.0f || (flags & kExplosionDamageFlag) == 0)
        return false;
    if (Variant == PickupBombChest && SubType == ChestClosed)
        TryOpenChest();
    else if (Variant == PickupCoin && SubType == CoinSticky)
    {
        // An explosion frees a sticky nickel. As a plain nickel it is no longer held to its target
        // in UpdateBeforeBase, and the cleared cooldown ends any wait left from earlier touches.
        SubType = CoinNickel;
        TouchCooldown = 0;
        m_sprite.Play("Idle", true);
    }
    return false;
}
