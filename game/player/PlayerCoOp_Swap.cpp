/*
 * Exchanges the bone half and the soul half between the controlled player object and its twin,
 * then brings the rest of the player in line with the type and health it received.
 * SwapWithSubPlayer runs the sequence: facts about the outgoing half are read first,
 * ExchangeWithTwin trades the state, and what follows sees the new half. LinkedBody tracks the
 * body from the moment the soul half takes over until the bone half returns to it. Temporary
 * effects tied to red hearts are settled last.
 */
#include "player/PlayerCoOp.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "Math/Random.h"
#include "core/StepFacts.h"
#include "core/ids/CoopIds.h"
#include "core/ids/DamageIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PlayerHookIds.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "player/PlayerCostumes.h"
#include "player/PlayerHealth.h"
#include "player/PlayerInventory.h"
#include "player/PlayerLook.h"
#include "player/PlayerStats.h"
#include "player/PlayerView.h"
#include "player/TemporaryEffects.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kSwapCooldown = 15;
constexpr int32_t kColorFrames = 8;
constexpr float kTrailStep = 20.0f;
constexpr int32_t kMinTrail = 4;
constexpr int32_t kMaxTrail = 12;
constexpr float kTrailSpeed = 4.0f;
constexpr float kTrailScatter = 15.0f;
constexpr int32_t kSettledBodyFrames = 10;
constexpr float kCrushReach = 25.0f;
constexpr float kCrushHeight = -50.0f;
constexpr uint32_t kStandingPartition = 2;
constexpr float kTwoToMinus32 = 1.0f / 4294967296.0f;
// The dark crown glows at exactly one red heart; the bright crown's overlay lifts it.
constexpr int32_t kDarkCrownRedHalves = 2;
constexpr float kCrownLift = -7.0f;

// Maps a 32-bit draw onto 0 to 1: 2147483648 gives 0.5. Float rounding can bring the very largest
// draws to exactly 1.
float UnitDraw()
{
    return static_cast<float>(Random()) * kTwoToMinus32;
}

} // namespace

bool PlayerCoOp::SwapWithSubPlayer()
{
    PlayerView* twin = m_owner.SubPlayerView();
    const int32_t type = m_owner.GetPlayerType();
    // The swap shares the drop cooldown counter: a value of 1 or more refuses it, and success sets
    // it to 15.
    if (twin == nullptr || (type != PlayerTypeBoneHalf && type != PlayerTypeSoulHalf) ||
        m_owner.DropCooldownFrames() >= 1)
        return false;
    const PlayerHealth& other = twin->GetHealth();
    // The twin needs red, soul or bone hearts to take over; BlackHearts and EternalHearts alone do
    // not count.
    if (other.Hearts <= 0 && other.SoulHearts <= 0 && other.BoneHearts <= 0)
        return false;
    m_owner.DropCooldownFrames() = kSwapCooldown;
    // RemoveSkin looks the costume up by the current player type, so it has to run before the
    // exchange replaces that type.
    m_owner.GetCostumes().RemoveSkin();
    // Taken from the outgoing half; after the exchange the same field holds the twin's count.
    const bool lowHealthBefore =
        m_owner.GetInventory().HasCollectible(CollectibleLowHealthBoost) && m_owner.GetHealth().Hearts <= 1;
    ExchangeWithTwin(*twin);
    // The type is read again, as it now belongs to the half that has just arrived. An arriving
    // bone half stays where it is when no body is tracked.
    if (m_owner.GetPlayerType() == PlayerTypeSoulHalf)
    {
        SpawnLinkedBody();
        m_owner.SetColor(m_owner.ComputeColor(), kColorFrames, 255, true, false);
    }
    else if (Entity* body = LinkedBody.Get())
        StepIntoBody(*body);
    FollowNewHealth(lowHealthBefore);
    m_owner.GetStats().CacheFlags = PlayerStats::kAllCacheFlags;
    m_owner.EvaluateItems();
    // Clears the mark on the whole list, even on entries that draw no slot, so no animation of the
    // old half can count as finished.
    for (PlayerCostumes::Entry& costume : m_owner.GetCostumes().Entries)
        costume.Played = false;
    UpdateSkinSprite();
    m_owner.UpdatePurityState();
    return true;
}

// Trades the listed fields and leaves both objects in place, so references to either stay valid.
// Whatever is not named here stays with its object.
void PlayerCoOp::ExchangeWithTwin(PlayerView& twin)
{
    PlayerHealth& health = m_owner.GetHealth();
    PlayerHealth& twinHealth = twin.GetHealth();
    std::swap(health.Hearts, twinHealth.Hearts);
    std::swap(health.MaxHearts, twinHealth.MaxHearts);
    std::swap(health.SoulHearts, twinHealth.SoulHearts);
    std::swap(health.BlackHearts, twinHealth.BlackHearts);
    std::swap(health.EternalHearts, twinHealth.EternalHearts);
    std::swap(health.BoneHearts, twinHealth.BoneHearts);
    std::swap(health.BoneHeartMask, twinHealth.BoneHeartMask);
    std::swap(health.GoldenHearts, twinHealth.GoldenHearts);
    std::swap(health.GoldenHeartsShown, twinHealth.GoldenHeartsShown);
    std::swap(health.TemporaryHeartContainers, twinHealth.TemporaryHeartContainers);
    const int32_t type = m_owner.GetPlayerType();
    m_owner.SetPlayerType(twin.GetPlayerType());
    twin.SetPlayerType(type);
    std::swap(m_owner.GetStats().FireDelay, twin.GetStats().FireDelay);
    m_owner.SwapWeaponStateWith(twin);
}

// The bone half walks over to where its body stood, leaving a trail, and crushes what stands
// on the body's spot.
void PlayerCoOp::StepIntoBody(Entity& body)
{
    const Vector2 delta = body.Position - m_owner.Position;
    const float distance = delta.Length();
    // A tenth of the way, capped at 4: a body 30 away gives speed 3, one 100 away gives 10, cut to
    // 4. At zero distance the test fails, so nothing is divided by zero.
    Vector2 velocity = delta * 0.1f;
    if (velocity.Length() > kTrailSpeed)
        velocity = velocity * (kTrailSpeed / velocity.Length());
    // One puff for every 20 units, held between 4 and 12: distance 100 gives 5, distance 30 rounds
    // to 2 and becomes 4, distance 300 becomes 12.
    const int32_t count = std::clamp(static_cast<int32_t>(std::lround(distance / kTrailStep)), kMinTrail, kMaxTrail);
    for (int32_t k = 1; k <= count; ++k)
    {
        // Dividing by count + 1 keeps both ends free: 5 puffs centre on 1/6 to 5/6 of the way. The
        // share also scales their size, so the trail grows towards the body.
        const float share = static_cast<float>(k) / static_cast<float>(count + 1);
        const float reach = kTrailScatter * UnitDraw();
        const float angle = 2.0f * std::numbers::pi_v<float> * UnitDraw();
        const Vector2 at = m_owner.Position + delta * share + Vector2(std::cos(angle), std::sin(angle)) * reach;
        Entity* trail = ActiveRoom().Spawn(EntEffect, CoopEffectTrail, at, velocity * (0.5f + 0.5f * UnitDraw()),
                                           &m_owner, 0, Random());
        if (trail != nullptr)
        {
            const float scale = (0.3f + 0.3f * UnitDraw()) * share;
            trail->GetSprite().Scale = Vector2(scale, scale);
        }
    }
    ActiveRoom().Spawn(EntEffect, CoopEffectSmallPoof, m_owner.Position, velocity, &m_owner, CoopTrailPoofSubtype,
                       Random());
    // A body 10 frames old crushes nothing, one of 11 does. Its position and size are still
    // needed, so this precedes the removal.
    if (CurrentStepFacts().FrameCount - body.GetSpawnFrame() > kSettledBodyFrames)
        CrushUnder(body);
    SetPositionWithFamiliars(body.Position);
    m_owner.Velocity = Vector2();
    body.Remove();
    // Dropping the tracked body keeps a later swap from stepping into a removed entity.
    Entity::SetTracked(LinkedBody, nullptr);
    m_owner.SetColor(m_owner.ComputeColor(), kColorFrames, 255, true, false);
}

void PlayerCoOp::CrushUnder(const Entity& body)
{
    EntityList* entities = ActiveRoom().RoomEntities();
    if (entities == nullptr)
        return;
    for (Entity* entity : entities->QueryRadius(body.Position, body.Size + kCrushReach, kStandingPartition))
    {
        // An offset of -50 or less counts as high enough to escape; -49 is still hit.
        if (entity == &m_owner || entity->IsDead() || entity->PositionOffset.Y <= kCrushHeight)
            continue;
        entity->Velocity = Vector2();
        entity->Kill();
    }
}

// The items whose effects follow the health take the exchanged health into account.
void PlayerCoOp::FollowNewHealth(bool lowHealthBefore)
{
    TemporaryEffects& effects = m_owner.GetEffects();
    const PlayerInventory& inventory = m_owner.GetInventory();
    const PlayerHealth& health = m_owner.GetHealth();
    // All effects of this collectible are taken off and put back, less one if the outgoing half
    // was at low health. Of 3 effects 2 then return; of 1, none.
    int32_t lowHealthEffects = effects.GetCollectibleEffectNum(CollectibleLowHealthBoost);
    for (int32_t i = 0; i < lowHealthEffects; ++i)
        effects.RemoveCollectibleEffect(CollectibleLowHealthBoost);
    if (lowHealthBefore)
        lowHealthEffects = std::max(lowHealthEffects - 1, 0);
    for (int32_t i = 0; i < lowHealthEffects; ++i)
        effects.AddCollectibleEffect(CollectibleLowHealthBoost);
    // No effect may be left here, as TryRemoveCollectible keeps a costume while its effect lasts.
    // The arriving half then earns the effect anew with one red half or none.
    if (inventory.HasCollectible(CollectibleLowHealthBoost) && !effects.HasCollectibleEffect(CollectibleLowHealthBoost))
    {
        m_owner.GetCostumes().TryRemoveCollectible(CollectibleLowHealthBoost, false);
        if (health.Hearts <= 1)
            effects.AddCollectibleEffect(CollectibleLowHealthBoost, true);
    }
    // Removing before adding keeps swaps between two halves without red hearts from stacking the
    // effect.
    effects.RemoveCollectibleEffect(CollectibleNoRedFlight);
    if (inventory.HasCollectible(CollectibleNoRedFlight) && health.Hearts <= 0)
        effects.AddCollectibleEffect(CollectibleNoRedFlight, true);
    FollowNewHealthCrowns();
}

// The bright crown glows only at full red health not hurt in this room; the dark crown only
// at one red heart.
void PlayerCoOp::FollowNewHealthCrowns()
{
    TemporaryEffects& effects = m_owner.GetEffects();
    PlayerLook& look = m_owner.GetLook();
    const PlayerInventory& inventory = m_owner.GetInventory();
    const PlayerHealth& health = m_owner.GetHealth();
    if (inventory.HasCollectible(CollectibleGlowCrown))
    {
        const int32_t type = m_owner.GetPlayerType();
        const bool boneless = type == PlayerTypeSoulOnly || type == PlayerTypeGhost || type == PlayerTypeSoulHalf;
        // Each bone heart adds two halves, except for the three types above: MaxHearts 6 with one
        // bone heart gives 8, so 6 red halves are not enough to glow. A capacity of 0 is met by 0
        // red halves.
        const int32_t capacity = health.MaxHearts + (boneless ? 0 : 2 * health.BoneHearts);
        if (m_owner.WasDamagedInRoom() || health.Hearts < capacity)
        {
            effects.RemoveCollectibleEffect(CollectibleGlowCrown);
            look.GlowCrownSprite.Play("FloatNoGlow", true);
        }
        else if (!effects.HasCollectibleEffect(CollectibleGlowCrown))
        {
            effects.AddCollectibleEffect(CollectibleGlowCrown, true);
            look.GlowCrownSprite.Play("FloatGlow", true);
        }
    }
    if (!inventory.HasCollectible(CollectibleDarkCrown))
        return;
    if (health.Hearts == kDarkCrownRedHalves)
    {
        // Once, as the per-frame check keeps it: a second would outlast the glow.
        if (!effects.HasCollectibleEffect(CollectibleDarkCrown))
            effects.AddCollectibleEffect(CollectibleDarkCrown, true);
        look.DarkCrownSprite.Play("FloatGlow", true);
    }
    else
    {
        effects.RemoveCollectibleEffect(CollectibleDarkCrown);
        look.DarkCrownSprite.Play("FloatNoGlow", true);
    }
    look.DarkCrownSprite.SetOffset(inventory.HasCollectible(CollectibleGlowCrown) ? Vector2(0.0f, kCrownLift)
                                                                                 : Vector2());
}
