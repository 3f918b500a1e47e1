/*
 * Lets a player made of two halves change over to the other half. The two player objects stay
 * where they are in memory and trade health, type and firing state, so the active object carries
 * on as its twin. Depending on the type it has become, it then leaves a body behind or travels to
 * the one left earlier. Last, the effects, stats and skin that depend on health or type are
 * brought up to date, which is why the exchange has to come before them.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "Math/Random.h"
#include "core/ids/CoopIds.h"
#include "core/ids/DamageIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PlayerHookIds.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"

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

float UnitDraw()
{
    // Maps a 32-bit draw onto 0 to 1; 2147483648 becomes 0.5.
    return static_cast<float>(Random()) * kTwoToMinus32;
}

} // namespace

bool Entity_Player::SwapWithSubPlayer()
{
    Entity_Player* twin = SubPlayer;
    if (twin == nullptr || (PlayerType != PlayerTypeBoneHalf && PlayerType != PlayerTypeSoulHalf) ||
        DropCooldown >= 1)
        return false;
    // The twin's hearts are about to become this player's, so a twin without red, soul or bone
    // hearts would leave the player with no health.
    const PlayerHealth& other = twin->Health;
    if (other.Hearts <= 0 && other.SoulHearts <= 0 && other.BoneHearts <= 0)
        return false;
    // Blocks a further swap for as long as the value is 1 or more.
    DropCooldown = kSwapCooldown;
    // Done while PlayerType still names the half whose skin is being worn.
    Costumes.RemoveSkin();
    // Must be read before the exchange; afterwards Health.Hearts holds the twin's value.
    const bool lowHealthBefore = Inventory.HasCollectible(CollectibleLowHealthBoost) && Health.Hearts <= 1;
    ExchangeWithTwin(*twin);
    // PlayerType is already the new type here: becoming the soul half leaves a body, becoming the
    // bone half returns to one if it still exists.
    if (PlayerType == PlayerTypeSoulHalf)
    {
        SpawnLinkedBody();
        SetColor(ComputeColor(), kColorFrames, 255, true, false);
    }
    else if (Entity* body = LinkedBody.Get())
        StepIntoBody(*body);
    FollowNewHealth(lowHealthBefore);
    Stats.CacheFlags = PlayerStats::kAllCacheFlags;
    EvaluateItems();
    for (PlayerCostumes::Entry& costume : Costumes.Entries)
        costume.Played = false;
    UpdateSkinSprite();
    UpdatePurityState();
    return true;
}

void Entity_Player::ExchangeWithTwin(Entity_Player& twin)
{
    // Swapped field by field, so inventory, position and anything else not listed stays with its
    // object. A new health field that should follow its half has to be added here.
    std::swap(Health.Hearts, twin.Health.Hearts);
    std::swap(Health.MaxHearts, twin.Health.MaxHearts);
    std::swap(Health.SoulHearts, twin.Health.SoulHearts);
    std::swap(Health.BlackHearts, twin.Health.BlackHearts);
    std::swap(Health.EternalHearts, twin.Health.EternalHearts);
    std::swap(Health.BoneHearts, twin.Health.BoneHearts);
    std::swap(Health.BoneHeartMask, twin.Health.BoneHeartMask);
    std::swap(Health.GoldenHearts, twin.Health.GoldenHearts);
    std::swap(Health.GoldenHeartsShown, twin.Health.GoldenHeartsShown);
    std::swap(Health.TemporaryHeartContainers, twin.Health.TemporaryHeartContainers);
    std::swap(PlayerType, twin.PlayerType);
    std::swap(Stats.FireDelay, twin.Stats.FireDelay);
    std::swap(Weapons.EyeSide, twin.Weapons.EyeSide);
    std::swap(Weapons.WeaponCharge, twin.Weapons.WeaponCharge);
}

// The bone half walks over to where its body stood, leaving a trail, and crushes what stands
// on the body's spot.
void Entity_Player::StepIntoBody(Entity& body)
{
    const Vector2 delta = body.Position - Position;
    const float distance = delta.Length();
    // A tenth of the distance, capped at 4: 30 units give a speed of 3, while 100 would give 10
    // and is scaled down. At zero distance the test fails, so there is no division by zero.
    Vector2 velocity = delta * 0.1f;
    if (velocity.Length() > kTrailSpeed)
        velocity = velocity * (kTrailSpeed / velocity.Length());
    // One puff per 20 units within the limits: 100 units give 5, 300 would give 15 and are cut to
    // 12, and very short trips still get 4.
    const int32_t count = std::clamp(static_cast<int32_t>(std::lround(distance / kTrailStep)), kMinTrail, kMaxTrail);
    for (int32_t k = 1; k <= count; ++k)
    {
        // Dividing by count + 1 keeps the puffs off both ends: five of them sit at 1/6 to 5/6 of
        // the way.
        const float share = static_cast<float>(k) / static_cast<float>(count + 1);
        const float reach = kTrailScatter * UnitDraw();
        const float angle = 2.0f * std::numbers::pi_v<float> * UnitDraw();
        const Vector2 at = Position + delta * share + Vector2(std::cos(angle), std::sin(angle)) * reach;
        Entity* trail = ActiveRoom().Spawn(EntEffect, CoopEffectTrail, at, velocity * (0.5f + 0.5f * UnitDraw()),
                                           this, 0, Random());
        if (trail != nullptr)
        {
            // Puffs grow towards the body, since the random 0.3 to 0.6 is multiplied by the share.
            const float scale = (0.3f + 0.3f * UnitDraw()) * share;
            trail->GetSprite().Scale = Vector2(scale, scale);
        }
    }
    ActiveRoom().Spawn(EntEffect, CoopEffectSmallPoof, Position, velocity, this, CoopTrailPoofSubtype, Random());
    // A body that appeared 10 frames ago or less crushes nothing.
    if (CurrentStepFacts().FrameCount - body.GetSpawnFrame() > kSettledBodyFrames)
        CrushUnder(body);
    SetPositionWithFamiliars(body.Position);
    Velocity = Vector2();
    // The body goes last because its position is needed above. Clearing the link keeps a later
    // swap from walking to a body that is gone.
    body.Remove();
    SetTracked(LinkedBody, nullptr);
    SetColor(ComputeColor(), kColorFrames, 255, true, false);
}

void Entity_Player::CrushUnder(const Entity& body)
{
    EntityList* entities = ActiveRoom().RoomEntities();
    if (entities == nullptr)
        return;
    for (Entity* entity : entities->QueryRadius(body.Position, body.Size + kCrushReach, kStandingPartition))
    {
        // Height is negative upwards: something at -60 or exactly -50 is passed over, at -49 it is
        // crushed.
        if (entity == this || entity->IsDead() || entity->PositionOffset.Y <= kCrushHeight)
            continue;
        entity->Velocity = Vector2();
        entity->Kill();
    }
}

// The items whose effects follow the health take the exchanged health into account.
void Entity_Player::FollowNewHealth(bool lowHealthBefore)
{
    TemporaryEffects& effects = GetEffects();
    // Every low health effect is taken off and counted, and the one owed to the old health is left
    // out when they are put back. With three counted and lowHealthBefore set, two return.
    int32_t lowHealthEffects = effects.GetCollectibleEffectNum(CollectibleLowHealthBoost);
    for (int32_t i = 0; i < lowHealthEffects; ++i)
        effects.RemoveCollectibleEffect(CollectibleLowHealthBoost);
    if (lowHealthBefore)
        lowHealthEffects = std::max(lowHealthEffects - 1, 0);
    for (int32_t i = 0; i < lowHealthEffects; ++i)
        effects.AddCollectibleEffect(CollectibleLowHealthBoost);
    // Reached with no such effect left, so the costume is cleared and a new effect is added only
    // if the new red health is low too.
    if (Inventory.HasCollectible(CollectibleLowHealthBoost) && !effects.HasCollectibleEffect(CollectibleLowHealthBoost))
    {
        Costumes.TryRemoveCollectible(CollectibleLowHealthBoost, false);
        if (Health.Hearts <= 1)
            effects.AddCollectibleEffect(CollectibleLowHealthBoost, true);
    }
    // Removed whatever the health was before, then added back if the new half has no red hearts.
    effects.RemoveCollectibleEffect(CollectibleNoRedFlight);
    if (Inventory.HasCollectible(CollectibleNoRedFlight) && Health.Hearts <= 0)
        effects.AddCollectibleEffect(CollectibleNoRedFlight, true);
    FollowNewHealthCrowns();
}

// The bright crown glows only at full red health not hurt in this room; the dark crown only
// at one red heart.
void Entity_Player::FollowNewHealthCrowns()
{
    TemporaryEffects& effects = GetEffects();
    if (Inventory.HasCollectible(CollectibleGlowCrown))
    {
        const bool boneless = PlayerType == PlayerTypeSoulOnly || PlayerType == PlayerTypeGhost ||
                              PlayerType == PlayerTypeSoulHalf;
        // In half hearts: a MaxHearts of 4 and one bone heart make 6. The boneless types are
        // measured by their containers alone.
        const int32_t capacity = Health.MaxHearts + (boneless ? 0 : 2 * Health.BoneHearts);
        if (DamagedInRoom || Health.Hearts < capacity)
        {
            effects.RemoveCollectibleEffect(CollectibleGlowCrown);
            GlowCrownSprite.Play("FloatNoGlow", true);
        }
        else if (!effects.HasCollectibleEffect(CollectibleGlowCrown))
        {
            effects.AddCollectibleEffect(CollectibleGlowCrown, true);
            GlowCrownSprite.Play("FloatGlow", true);
        }
    }
    if (!Inventory.HasCollectible(CollectibleDarkCrown))
        return;
    if (Health.Hearts == kDarkCrownRedHalves)
    {
        // Once, as the per-frame check keeps it: a second would outlast the glow.
        if (!effects.HasCollectibleEffect(CollectibleDarkCrown))
            effects.AddCollectibleEffect(CollectibleDarkCrown, true);
        DarkCrownSprite.Play("FloatGlow", true);
    }
    else
    {
        effects.RemoveCollectibleEffect(CollectibleDarkCrown);
        DarkCrownSprite.Play("FloatNoGlow", true);
    }
    // Raised by 7 only while both crowns are held; otherwise the offset returns to zero.
    DarkCrownSprite.SetOffset(Inventory.HasCollectible(CollectibleGlowCrown) ? Vector2(0.0f, kCrownLift) : Vector2());
}
