// What acts on an NPC each step beyond its routine: the freezer's thaw, the poofs its animation
// calls for, the room's time shift, water ripples, the special seeds and the floor camouflage.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "Math/Random.h"
#include "core/LuaCallbacks.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/RunRuleIds.h"
#include "core/ids/SeedEffectIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/FirstPlayer.h"
#include "entity/NpcTraits.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kFreezeThawFrames = 50;
constexpr float kThawJump = 7.0f;
// Floor camouflage: an NPC shows the floor a little darker than it is.
constexpr float kFloorShade = 0.9f;
constexpr float kCamouflageAlpha = 0.7f;
constexpr int32_t kCamouflageFirstFrames = 2;
constexpr int32_t kCamouflageRefreshFrames = 30;

} // namespace

int32_t Entity_NPC::FreezerOdds(float luck, bool boss)
{
    // Only the whole part counts; a luck beyond any item's reach is held off the integer range.
    const float whole = std::isfinite(luck) ? std::clamp(luck, -1000.0f, 1000.0f) : 0.0f;
    return std::max(55 - static_cast<int32_t>(whole), 38) * (boss ? 3 : 2);
}

void Entity_NPC::ApplyFreezer()
{
    const int32_t odds = FreezerOdds(FirstPlayer::Luck(), IsBoss());
    Entity* head = IsSegmentedType() ? GetLastParent() : this;
    if (IsVulnerableEnemy() && !m_dead && Random() % static_cast<uint32_t>(odds) == 0)
    {
        head->AddEntityFlags(EntityFlag::Frozen);
        head->ShareStatusWithSegments();
    }
    if (Type < EntNpcFirst || Type > EntNpcLast || NpcTraits::Has(Type, Variant, NpcTrait::Inactive) || m_dead ||
        !HasEntityFlags(EntityFlag::Frozen) || m_freezeCountdown >= 1 || !IsFrame(kFreezeThawFrames, 0))
        return;
    head->ClearEntityFlags(EntityFlag::Frozen);
    head->ShareStatusWithSegments();
    if (Velocity == Vector2())
        return;
    // A thawing NPC shakes itself free; one that stood inside the room stays inside.
    const Vector2 before = Position;
    Position.X += (Random() & 1) != 0 ? kThawJump : -kThawJump;
    Position.Y += (Random() & 1) != 0 ? kThawJump : -kThawJump;
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (grid != nullptr && grid->ClampPosition(before, 0.0f, 0.0f, 0.0f, 0.0f) == before)
        Position = grid->ClampPosition(Position, 0.0f, 0.0f, 0.0f, 0.0f);
}

void Entity_NPC::SpawnPoofAtEvent()
{
    if (!m_sprite.IsEventTriggered("poof02"))
        return;
    Entity* poof = ActiveRoom().Spawn(EntEffect, EffectSmallPoof, Position, Vector2(), this, 0, Random());
    if (poof == nullptr)
        return;
    if (const AnmFrame* null = m_sprite.GetCurrentNullFrame("poof02"))
    {
        poof->PositionOffset = Vector2(null->XPosition, null->YPosition);
        poof->GetSprite().Scale = Vector2(null->XScale, null->YScale) * 0.3f;
    }
    poof->DepthOffset = 10.0f;
    poof->SetColor(ColorMod(1.0f, 1.0f, 1.0f, 0.5f, 0, 0, 0), -1, 255, false, false);
}

// The fast-room challenge and a sped-up room move NPCs further each frame.
void Entity_NPC::ApplyRoomTimeShift(const StepFacts& facts)
{
    if (facts.Challenge == ChallengeFastMusic)
        Position += Velocity * 0.75f;
    else if (facts.RoomWatchState == 2)
        Position += Velocity * 0.5f;
}

void Entity_NPC::SpawnWaterRipple(const StepFacts& facts)
{
    // A dry room, the usual case, is told before anything of the entity is read.
    if (!facts.RoomHasWater)
        return;
    const bool walking = static_cast<int32_t>(m_gridCollisionClass) > 3;
    if (!walking || !Visible || Type < EntNpcFirst || Type > EntNpcLast ||
        NpcTraits::Has(Type, Variant, NpcTrait::Inactive) || m_dead || Velocity.Length() <= 1.0f ||
        !IsFrame(7, Index) || GetEntityCollisionClass() == EntityCollisionClass::None)
        return;
    Entity* ripple =
        ActiveRoom().Spawn(EntEffect, EffectWaterRipple, Position + Velocity, Velocity * 0.5f, this, 0, Random());
    if (ripple == nullptr)
        return;
    ripple->GetSprite().Scale = Vector2(1.0f, 1.0f) * (Size * 0.05f * m_scale);
    ripple->DepthOffset = -10.0f;
    ripple->Update();
}

void Entity_NPC::ApplySeedEffects(const StepFacts& facts)
{
    if (facts.HasSeedEffect(SeedShadowEnemies))
    {
        SetColor(ColorMod(0, 0, 0, 0, 0, 0, 0), -1, 255, false, false);
        ShadowSize = 0.0f;
    }
    if (facts.HasSeedEffect(SeedFloorCamouflageA) || facts.HasSeedEffect(SeedFloorCamouflageB))
        ApplyFloorCamouflage();
    const bool debugDrain = facts.HasDebugFlag(DebugFlagDrain);
    const bool drainSeed = facts.HasSeedEffect(SeedDrainBosses);
    if (!drainSeed && !debugDrain)
        return;
    if (drainSeed)
        m_invincible = true;
    if (!IsBoss() && !debugDrain)
    {
        if (ActiveRoom().RoomAliveBossCount() < 1)
            m_canShutDoors = false;
        return;
    }
    const float drain = SeedDrainPerFrame(facts, debugDrain);
    if (HitPoints > 0.0f)
        HitPoints -= drain;
    if (HitPoints > 0.0f)
        return;
    const int32_t bossId = facts.RoomBossID;
    const NpcTrait traits = NpcTraits::Of(Type, Variant);
    if (Contains(traits, NpcTrait::DiesWithBody) && GetEntityCollisionClass() != EntityCollisionClass::None)
    {
        // These parts of a larger boss die with their body and keep a sliver to show it.
        m_invincible = false;
        m_dead = true;
        HitPoints = 1.0f;
    }
    else if (debugDrain || Contains(traits, NpcTrait::DrainKills) || facts.RoomType == ROOM_BOSSRUSH ||
             bossId == BossWithoutWalls || (bossId == BossSplittingChargers && Type == NpcSplittingCharger))
    {
        m_invincible = false;
        TakeDamage(1.0f, 0, EntityRef(), 30);
        m_dead = true;
    }
    else
    {
        m_canShutDoors = false;
    }
}

// The floor's colour is taken as the NPC appears and refreshed now and then, so that a
// moving NPC slowly takes on the floor it walks over.
void Entity_NPC::ApplyFloorCamouflage()
{
    ZIRK::Graphics::Color pixel;
    const int32_t frame = CurrentStepFacts().FrameCount;
    if (frame - m_spawnFrame <= kCamouflageFirstFrames && ActiveRoom().RoomFloorPixel(Position, pixel))
    {
        m_camouflageColor = ColorMod(0.0f, 0.0f, 0.0f, kCamouflageAlpha, pixel.R * kFloorShade, pixel.G * kFloorShade,
                                     pixel.B * kFloorShade);
        m_sprite.Color = m_camouflageColor;
    }
    if ((frame + Index) % kCamouflageRefreshFrames < 2 && ActiveRoom().RoomFloorPixel(Position, pixel))
    {
        m_camouflageColor.Tint[3] += (kCamouflageAlpha - m_camouflageColor.Tint[3]) * 0.3f;
        const float shade[3] = {pixel.R * kFloorShade, pixel.G * kFloorShade, pixel.B * kFloorShade};
        for (int i = 0; i < 3; ++i)
            m_camouflageColor.Offset[i] += (shade[i] - m_camouflageColor.Offset[i]) * 0.5f;
    }
    m_sprite.Color = ColorMod::Lerp(m_sprite.Color, m_camouflageColor, 0.1f);
    m_sprite.Color.SetTint(0.02f, 0.02f, 0.02f, 1.0f);
}

float Entity_NPC::SeedDrainPerFrame(const StepFacts& facts, bool debugDrain) const
{
    const int32_t bossId = facts.RoomBossID;
    float drain = MaxHitPoints / 900.0f;
    if (NpcTraits::Has(Type, Variant, NpcTrait::DrainsTriple) || (Type == NpcSplittingCharger && bossId == BossSplittingChargers))
        drain *= 3.0f;
    if (NpcTraits::Has(Type, Variant, NpcTrait::DrainsThird))
        drain *= m_invincible ? 0.0f : 0.33333f;
    if (bossId == BossWithoutWalls)
        drain *= 4.0f;
    switch (facts.RoomType)
    {
    case ROOM_BOSSRUSH: drain *= 2.0f; break;
    case ROOM_MINIBOSS: drain *= 3.0f; break;
    case ROOM_BOSS: break;
    default: drain *= 6.0f; break;
    }
    return debugDrain ? drain * 100.0f : drain;
}
