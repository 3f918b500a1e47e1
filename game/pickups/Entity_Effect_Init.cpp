/*
 * Brings an effect slot into its starting state and holds the small sprite helpers the other steps
 * rely on. Init lets the base class set the identity, finds or loads the sprite, resets what the
 * slot's last effect left behind, and then runs two rounds of set-up by Variant. The order counts:
 * the rounds overwrite the defaults, and the pictures are fetched after them, when the sheets have
 * been chosen. Script callbacks run last, on the finished effect. The helpers check for a missing
 * animation or layer, so an incomplete sheet leaves the look as it was.
 */
#include "pickups/Entity_Effect.h"

#include <cstdio>
#include <iterator>

#include "Graphics/BlendMode.h"
#include "Graphics/PC/Manager.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "core/LuaCallbacks.h"
#include "core/ids/EffectFamilyIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kShiftIdx597 = 35;
constexpr int32_t kCreepTimeout = 125;
constexpr int32_t kGrowingCreepTimeout = 290;
constexpr int32_t kCreepDepth = 2000;
// Factor on Scale for player creep while the first player holds the matching trinket.
constexpr float kPlayerCreepGrowth = 1.75f;
constexpr float kFallingAcceleration = 1.3f;
// Heights are negative above the ground, so pieces start 23 units up.
constexpr float kGibStartHeight = -23.0f;
constexpr int32_t kRenderLayerFloor = 0;
constexpr int32_t kRenderLayerTop = 1;
// Counts the spawns of the bling effect across the whole program, to cycle its looks.
int32_t s_blingCounter = 0;

// The pentagram burns like a fire but lies on the floor like creep.
bool IsCreepVariant(int32_t variant)
{
    return Entity_Effect::FamilyOf(variant) == EffectFamily::Creep || variant == EffectPentagram;
}

// The name at index, or null outside the table.
const char* NameAt(const char* const* names, size_t count, int32_t index)
{
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. A table may hold null itself, which callers treat like an index outside it.
    return index >= 0 && static_cast<size_t>(index) < count ? names[index] : nullptr;
}

// These creeps get the longer timeout in SetUpFirstGroup.
bool IsGrowingCreep(int32_t variant)
{
    return variant == EffectGrowingCreep || variant == EffectGrowingCreepAlt || variant == EffectGrowingCreepThird ||
           variant == EffectHarmlessCreep;
}

// Marks that Init flags as floor decals and draws on the floor layer.
bool IsFloorDecalVariant(int32_t variant)
{
    return variant == EffectBloodSplat || variant == EffectCrater || variant == EffectHazeDecal ||
           variant == EffectFinalDecal;
}

} // namespace

void Entity_Effect::Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed)
{
    // The base call comes first because the code below reads Variant, SubType and InitSeed.
    Entity::Init(type, variant, subtype, seed);
    LoadConfiguredSprite();
    // A pool slot keeps the last effect's placement of the sprite.
    m_sprite.Scale = Vector2(1.0f, 1.0f);
    m_sprite.Rotation = 0.0f;
    m_sprite.FlipX = false;
    m_sprite.FlipY = false;
    MaxHitPoints = 0.0f;
    // The resets stand before both rounds of set-up, because some variants start elsewhere: the
    // poop glow at -1, the summoning circle at 1.
    State = 0;
    m_timeout = -1;
    // One rather than zero, since the blue flame divides its age by this.
    m_lifeSpan = 1;
    ParentOffset = Vector2();
    Rotation = 0.0f;
    IsFollowing = false;
    Scale = 1.0f;
    Chain.Direction = Vector2();
    Orb.TearFlags = 0;
    m_height = 0.0f;
    FallingSpeed = 0.0f;
    FallingAcceleration = 0.0f;
    m_minRadius = 0.0f;
    m_maxRadius = 0.0f;
    DamageSource = 0;
    CarryKind = 0;
    CarryGridIndex = -1;
    m_pausePosition = Vector2();
    m_rubble = 0;
    LinkValue = 0;

    SetUpFirstGroup();
    if (IsFloorDecalVariant(variant))
    {
        AddEntityFlags(EntityFlag::FloorDecal);
        SetRenderLayer(kRenderLayerFloor);
    }
    if (variant == EffectPoofSpawn)
    {
        SetRenderLayer(kRenderLayerFloor);
        m_sprite.FlipX = (Random() & 1) != 0;
    }
    // These defaults must stay ahead of SetUpSecondGroup. Flames, the hook, the insect and the
    // trapdoor marker, among others, replace them there and would lose their collision if the
    // lines were swapped.
    m_gridCollisionClass = variant == EffectGib ? EntityGridCollisionClass::Walls : EntityGridCollisionClass::None;
    m_entityCollisionClass = EntityCollisionClass::None;
    SetUpSecondGroup();
    if (IsPlayerCreep(variant))
    {
        // The first player's trinket alone decides, whichever player the creep came from. Scale
        // was reset to 1 above, so the creep ends at 1.75 unless a set-up changed it.
        const Entity* first = Run::FirstPlayerIfAny();
        if (first != nullptr && first->HoldsTrinket(TrinketLargerCreep))
            Scale *= kPlayerCreepGrowth;
    }
    if (variant == EffectBling)
    {
        char name[16];
        // Cycles through Bling1 to Bling5: counts 0 to 4 give 1 to 5, and count 5 gives Bling1
        // again.
        std::snprintf(name, sizeof(name), "Bling%d", 1 + s_blingCounter % 5);
        ++s_blingCounter;
        PlayIfPresent(name, true);
        SetLayerAdditive(0);
    }
    // Left until here so that a sheet swapped in during set-up is the one whose pictures are
    // fetched.
    LoadMissingGraphics();
    // Comes last so that scripts see the finished effect and their changes are not overwritten by
    // the set-up.
    LuaCallbacks::PostEffectInit(this);
}

// Looks for the configured animation file in the current sprite, then in the spare one, and loads
// it only if neither holds it. An effect with no configured file returns early and leaves both
// sprites as they are.
void Entity_Effect::LoadConfiguredSprite()
{
    const EntityConfig::Entity* config = GetConfig();
    m_drawsSprite = config != nullptr && !config->Anm2Path.empty();
    if (!m_drawsSprite)
        return;
    if (m_sprite.Loaded && m_sprite.Filename == config->Anm2Path)
        ResetReusedLayers();
    else if (m_spareSprite.Loaded && m_spareSprite.Filename == config->Anm2Path)
    {
        // Swapping keeps the displaced sprite as the new spare, so a slot that alternates between
        // two files needs no further load.
        m_sprite.Swap(m_spareSprite);
        ResetReusedLayers();
    }
    else
    {
        // The sprite in use becomes the spare, and the old spare is the one overwritten. With A in
        // use and B spare, a request for C leaves C in use and A spare. A sprite that never loaded
        // is not worth keeping and is overwritten directly.
        if (m_sprite.Loaded)
            m_sprite.Swap(m_spareSprite);
        // The false leaves the pictures out for now; LoadMissingGraphics asks for them at the end
        // of Init.
        m_sprite.Load(config->Anm2Path, false);
    }
    // The forced start puts a reused sprite back to the beginning of its default animation.
    if (m_sprite.Loaded)
        PlayIfPresent(m_sprite.GetDefaultAnimation().c_str(), true);
}

// A kept sprite drops what the slot's last effect changed in its layers.
void Entity_Effect::ResetReusedLayers()
{
    for (uint32_t id = 0; id < m_sprite.GetLayerCount(); ++id)
    {
        AnmLayerState& layer = m_sprite.LayerStates[id];
        // Only a layer whose sheet was swapped gets its own one back; the others keep what they
        // have.
        if (layer.SpritesheetPath != layer.GetFileSpritesheetPath())
            m_sprite.ReplaceSpritesheet(static_cast<int32_t>(id), layer.GetFileSpritesheetPath());
        layer.FlipX = false;
        layer.FlipY = false;
        layer.Rotation = 0.0f;
        // Undoes, among others, the glow set by SetLayerAdditive, which would otherwise carry over
        // to the slot's next effect.
        layer.BlendMode = ZIRK::Graphics::BlendMode();
    }
}

// A kept sprite already holds its pictures; asking again would fetch them anew.
void Entity_Effect::LoadMissingGraphics()
{
    if (!m_sprite.Loaded)
        return;
    for (const AnmLayerState& layer : m_sprite.LayerStates)
        if (!layer.Image)
        {
            // LoadGraphics serves the whole sprite, so the first layer without a picture settles
            // it and the search ends.
            m_sprite.LoadGraphics();
            return;
        }
}

// First round: craters, creep and two kinds of decal. It runs before the collision defaults are
// set and before SetUpSecondGroup, which may replace values given here.
void Entity_Effect::SetUpFirstGroup()
{
    const int32_t backdrop = ActiveRoom().CurrentBackdropType();
    if (Variant == EffectCrater)
    {
        // The crater draws from a generator seeded with InitSeed, not from Random(), so the same
        // seed gives the same frame and alpha again.
        RNG rng;
        rng.SetSeed(InitSeed, kShiftIdx597);
        const int32_t frames = CurrentFrameCount();
        if (frames > 0)
            m_sprite.SetFrame(static_cast<float>(rng.RandomInt(static_cast<uint32_t>(frames))));
        // Alpha lies between 0.8 and 1.
        m_sprite.Color.SetA(0.8f + rng.RandomFloat() * 0.2f);
        if (backdrop == BackdropBricks)
            SetSpritesheet("gfx/effects/effect_017_bombradius_backdrop16.png");
    }
    else if (IsCreepVariant(Variant))
    {
        // Creep is drawn on the floor layer. The pentagram takes this branch too, through
        // IsCreepVariant, and so shares the depth and timeout.
        SetRenderLayer(kRenderLayerFloor);
        RenderZOffset = kCreepDepth;
        m_imageBatch = true;
        if (IsGrowingCreep(Variant))
            SetTimeout(kGrowingCreepTimeout);
        else
            m_timeout = kCreepTimeout;
        // Splashes are darkened to half brightness on these two backdrops.
        if (Variant == EffectSplash && (backdrop == BackdropSinew || backdrop == BackdropVeins))
            m_sprite.Color.SetTint(0.5f, 0.5f, 0.5f, 1.0f);
    }
    else if (Variant == EffectHazeDecal)
    {
        // Null keeps the default animation started at loading; only the frame is random.
        ShowRandomFrame(nullptr);
        m_sprite.Color.SetTint(1.0f, 1.0f, 1.0f, 0.3f);
    }
    else if (Variant == EffectFinalDecal)
    {
        PlayIfPresent("Final", true);
        // Multiplies the decal into what is already drawn: the result is the floor colour times
        // (source + 1 - source alpha). A fully transparent pixel leaves the floor unchanged, and
        // an opaque black one turns it black.
        if (AnmLayerState* layer = m_sprite.GetLayer(0))
            layer->BlendMode = ZIRK::Graphics::BlendMode(ZIRK::Graphics::BlendMode::FACTOR_DST_COLOR,
                                                         ZIRK::Graphics::BlendMode::FACTOR_ONE_MINUS_SRC_ALPHA,
                                                         ZIRK::Graphics::BlendMode::FACTOR_DST_COLOR,
                                                         ZIRK::Graphics::BlendMode::FACTOR_ONE_MINUS_SRC_ALPHA);
        m_sprite.Color.SetTint(1.0f, 1.0f, 1.0f, 0.66f);
    }
}

// Second round, for the variants with a look, timing or collision of their own. It runs after the
// resets and the collision defaults, so what it sets stands.
void Entity_Effect::SetUpSecondGroup()
{
    switch (Variant)
    {
    case EffectExplosion:
    case EffectFart:
        m_sprite.FlipX = (Random() & 1) != 0;
        if (Variant == EffectFart)
        {
            if (SubType == EffectLookAlt)
                SetSpritesheet("gfx/effects/effect_fart_red.png");
            Run::PlaySound(SoundEffectFart, 1.0f, 20, false, 1.0f);
            RenderZOffset = 1000;
        }
        break;
    case EffectBloodBurst:
    {
        static const char* const kPoofs[] = {nullptr, "Poof_Small", "Poof", "Poof_Large1", "Poof_Large2"};
        // Subtype 0 and subtypes beyond the table yield null, and the default animation keeps
        // running.
        if (const char* name = NameAt(kPoofs, std::size(kPoofs), SubType))
            PlayIfPresent(name, true);
        m_imageBatch = true;
        break;
    }
    case EffectRockGib:
    case EffectRubble:
    case EffectGibAlt:
    case EffectGibThird:
    case EffectGibFourth:
    case EffectGibFifth:
    case EffectGibSixth:
        SetUpFallingPiece();
        break;
    case EffectUnderlay:
        DepthOffset = -40.0f;
        break;
    case EffectBlueFlame:
    case EffectOrangeFlame:
        // Replaces the default of no grid collision set in Init, so flames are bound by the grid.
        m_gridCollisionClass = EntityGridCollisionClass::NoPits;
        break;
    case EffectSplatter:
    case EffectSplatterAlt:
    case EffectSplatterThird:
    case EffectSplatterFourth:
        // A quarter turn picked at random: 0, 90, 180 or 270 degrees.
        Rotation = static_cast<float>(Random() % 4) * 90.0f;
        m_imageBatch = true;
        break;
    case EffectPoof:
    {
        static const char* const kPoofs[] = {nullptr, "Poof_Small", "Poof", "Poof_Large"};
        if (const char* name = NameAt(kPoofs, std::size(kPoofs), SubType))
            PlayIfPresent(name, true);
        RenderZOffset = 8000;
        break;
    }
    case EffectSpotlight:
        CollisionDamage = 20.0f;
        break;
    case EffectCrawlingInsect:
        SetRenderLayer(kRenderLayerTop);
        Mass = 1.0f;
        // The insect takes part in collisions with entities, unlike the default for effects, and
        // gets a mass to go with it.
        m_entityCollisionClass = EntityCollisionClass::All;
        m_imageBatch = true;
        break;
    case EffectFallingDroplet:
        SetUpDroplet();
        break;
    case EffectCreep:
        // Replaces any timeout given in the first round, since this switch runs later.
        m_timeout = 25;
        break;
    case EffectSummoningCircle:
        PlayIfPresent("SummonFlesh", true);
        State = 1;
        CollisionDamage = 1.0f;
        break;
    case EffectFollowerGlow:
        PlayIfPresent("Effect", true);
        SetRenderLayer(kRenderLayerFloor);
        break;
    case EffectPoopGib:
        FallingAcceleration = kFallingAcceleration;
        m_height = kGibStartHeight;
        SetLayerRotation(0, RandomFloat() * 360.0f);
        {
            static const char* const kGibs[] = {"Gib01", "Gib02", "Gib03", "Gib04", "Gib05"};
            PlayRandomOf(kGibs, 5, false);
        }
        // Between 5 and -25. Negative speeds throw the piece upwards, against the positive falling
        // acceleration.
        FallingSpeed = 5.0f - RandomFloat() * 30.0f;
        break;
    case EffectCloudPuff:
        // The whole set-up depends on the sheet having the animation; without it the puff keeps
        // its normal scale and depth. Dig spot clouds are spawned with subtype 0 and take the
        // light look.
        if (m_sprite.GetAnimationData(SubType == 0 ? "Clouds" : "BlackClouds") != nullptr)
        {
            ShowRandomFrame(SubType == 0 ? "Clouds" : "BlackClouds");
            m_sprite.FlipX = (Random() & 1) != 0;
            m_sprite.Rotation = RandomFloat() * 360.0f - 180.0f;
            // The puff starts at a tenth of its size.
            m_sprite.Scale = Vector2(0.1f, 0.1f);
            RenderZOffset = 8000;
        }
        break;
    case EffectDriftingMote:
    case EffectFlyingDroplet:
    case EffectStompGib:
    case EffectFallingAsh:
    case EffectWaterRipple:
        SetUpParticleLooks();
        break;
    case EffectCrackRing:
        // The crack effects are never drawn themselves at the start; they carry a timeout and, for
        // the ring and cone, a range of radii.
        Visible = false;
        m_timeout = 20;
        m_minRadius = 20.0f;
        m_maxRadius = 95.0f;
        break;
    case EffectCrackCone:
        Visible = false;
        m_timeout = 50;
        m_minRadius = 45.0f;
        m_maxRadius = 320.0f;
        break;
    case EffectCrackLine:
        Visible = false;
        m_timeout = 120;
        // Init's own resets do not cover TargetPosition, so it is cleared here, as for the
        // grabbing hand.
        TargetPosition = Vector2();
        break;
    case EffectCrackBurst:
        Visible = false;
        m_timeout = 8;
        break;
    case EffectGrabbingHand:
        TargetPosition = Vector2();
        CollisionDamage = 300.0f;
        break;
    case EffectFallingBomb:
        SetFrameIfPresent("Falling", 0.0f);
        break;
    case EffectGroundBreak:
        m_sprite.FlipX = (Random() & 1) != 0;
        SetGroundBreakSheet();
        break;
    case EffectBeamSwirl:
        m_timeout = 90;
        m_sprite.Rotation = RandomFloat() * 360.0f - 180.0f;
        break;
    case EffectTrapdoorMarker:
        SetRenderLayer(kRenderLayerFloor);
        m_gridCollisionClass = EntityGridCollisionClass::Walls;
        m_entityCollisionClass = EntityCollisionClass::PlayerOnly;
        if (ActiveRoom().RoomType() == RoomTypeBarren)
            SetSpritesheet("gfx/effects/carpet_barren.png");
        break;
    case EffectFloorButton:
    {
        // Subtypes past the fifth share the last look.
        static const char* const kButtons[] = {"1", "2", "3", "4", "5"};
        // Subtypes 0 to 4 show the looks 1 to 5, so subtype 2 shows 3. A negative subtype also
        // ends at the last look.
        const char* name = NameAt(kButtons, std::size(kButtons), SubType);
        PlayIfPresent(name != nullptr ? name : "6", true);
        SetRenderLayer(kRenderLayerFloor);
        break;
    }
    case EffectLightBeam:
    case EffectStartRoomSecret:
        AddEntityFlags(EntityFlag::DontOverwrite);
        if (Variant == EffectStartRoomSecret)
        {
            PlayIfPresent("Idle", true);
            RenderZOffset = 10000;
        }
        break;
    case EffectWhitePoopGlow:
        SetLayerAdditive(0);
        PlayIfPresent("Appear", true);
        // Tells UpdatePoopGlow that the grid cell still has to be found on its first update.
        State = -1;
        break;
    case EffectDigSpot:
        PlayIfPresent("Idle", true);
        AddEntityFlags(EntityFlag::DontOverwrite);
        SetRenderLayer(kRenderLayerFloor);
        // State and DamageSource start equal, so UpdateDigSpot sees no change until something digs
        // the spot.
        State = 0;
        DamageSource = 0;
        if (ActiveRoom().CurrentBackdropType() == BackdropBricks)
            SetSpritesheet("gfx/effects/dirtpatch_backdrop16.png");
        break;
    case EffectCloudOfPlayer:
        PlayIfPresent("PoofStart", true);
        RenderZOffset = 1000;
        break;
    case EffectPoisonCloud:
        PlayIfPresent("Appear", true);
        RenderZOffset = 1000;
        PositionOffset.Y = -20.0f;
        break;
    case EffectVortex:
        if (SubType != 0)
            PlayIfPresent("Idle", true);
        else
        {
            PositionOffset.Y = -32.0f;
            PlayIfPresent("Throw", true);
        }
        break;
    case EffectCarrier:
        // A reused slot may still hold the sprite its last effect carried.
        CarrySprite.Reset();
        State = 0;
        break;
    case EffectTearOrb:
        PlayIfPresent("Appear", true);
        break;
    case EffectSparkle:
        if (SubType == EffectLookAlt)
            SetSpritesheet("gfx/effects/effect_088_purpleball.png");
    {
        // The number is drawn even when no sprite is loaded, so the effect's random sequence does
        // not depend on its graphics.
        const uint32_t pick = Random();
        if (m_sprite.Loaded)
            m_sprite.PlayRandom(pick);
    }
        RenderZOffset = -1000;
        m_sprite.FlipX = (Random() & 1) != 0;
        break;
    case EffectScatter:
        Rotation = static_cast<float>(Random() % 4) * 90.0f;
        m_imageBatch = true;
        m_sprite.FlipX = (Random() & 1) != 0;
        break;
    case EffectAppearingMark:
        PlayIfPresent("Appear", true);
        break;
    case EffectFireworks:
        SetUpFireworkPiece();
        break;
    case EffectDrift:
        PlayIfPresent("Poof", true);
        break;
    case EffectLaserCross:
        m_timeout = 60;
        m_sprite.Rotation = RandomFloat() * 360.0f - 180.0f;
        break;
    // The stomps and exits.
    case EffectGrabStomp:
        PlayIfPresent("JumpDown", true);
        Run::PlaySound(SoundStompRise, 1.0f, 2, false, 1.0f);
        break;
    case EffectHook:
        m_gridCollisionClass = EntityGridCollisionClass::Walls;
        PlayIfPresent("Rotate", true);
        PositionOffset = Vector2(0.0f, -20.0f);
        break;
    case EffectCaptureBall:
        m_height = 0.0f;
        PositionOffset = Vector2(0.0f, -60.0f);
        m_gridCollisionClass = EntityGridCollisionClass::NoPits;
        break;
    case EffectLinkedHole:
        if (SubType == EffectLookAlt)
            SetSpritesheet("gfx/effects/fleshhole_orange.png");
        break;
    case EffectFadingGhost:
    {
        // Tints above 1 brighten the sprite, and the small offsets push it towards blue.
        static const ColorMod kGhost(1.5f, 1.7f, 2.0f, 1.0f, 0.05f, 0.12f, 0.2f);
        m_sprite.Color = kGhost;
        PlayIfPresent("LostDeath", true);
        State = 0;
        break;
    }
    default:
        break;
    }
}

// The launcher is unseen; a rocket flies up in a colour of its own, a burst flashes, and the
// sparks and trails show one of four specks, all glowing.
void Entity_Effect::SetUpFireworkPiece()
{
    if (SubType == FireworkLauncher)
        Visible = false;
    if (SubType == FireworkRocket)
    {
        PlayIfPresent("Projectile", true);
        // A rocket starts between 12 and 16 units above the ground.
        m_height = -(12.0f + RandomFloat() * 4.0f);
        const float r = RandomFloat();
        const float g = RandomFloat();
        const float b = RandomFloat();
        // Dividing by the sum makes the three channels add up to 1, so no rocket is much brighter
        // than another: 0.2, 0.4 and 0.2 become 0.25, 0.5 and 0.25. If all three are zero, the
        // colour stays as it was.
        const float sum = r + g + b;
        if (sum > 0.0f)
            m_sprite.Color.SetTint(r / sum, g / sum, b / sum, m_sprite.Color.Tint[3]);
    }
    else
    {
        if (SubType == FireworkBurst)
            PlayIfPresent("Explode", true);
        else if (SubType != FireworkLauncher)
        {
            static const char* const kSpecks[] = {"Particle1", "Particle2", "Particle3", "Particle4"};
            PlayRandomOf(kSpecks, 4, false);
        }
        // The unseen launcher passes through here too and gets a rotation, but no animation.
        m_sprite.Rotation = RandomFloat() * 360.0f - 180.0f;
    }
    SetLayerAdditive(0);
}

// Stages 3 to 6 have sheets of their own, one for each pair; elsewhere the animation file's own
// sheet stays.
void Entity_Effect::SetGroundBreakSheet()
{
    const int32_t stage = CurrentStepFacts().Stage;
    if (stage == 3 || stage == 4)
        SetSpritesheet("gfx/effects/effect_062_groundbreakbackdrop04.png");
    else if (stage == 5 || stage == 6)
        SetSpritesheet("gfx/effects/effect_062_groundbreakbackdrop07.png");
}

void Entity_Effect::SetUpFallingPiece()
{
    FallingAcceleration = kFallingAcceleration;
    m_height = kGibStartHeight;
    // The drawing offset matches the height from the start, so the piece does not show on the
    // ground before its first update.
    PositionOffset.Y = kGibStartHeight;
    // Between -5 and -15, so a piece rises first and the falling acceleration then pulls it down.
    FallingSpeed = -5.0f - RandomFloat() * 10.0f;
    if (Variant == EffectRubble)
    {
        static const char* const kGibs[] = {"Gib1", "Gib2", "Gib3", "Gib4"};
        // Rubble shows a still first frame. Rock gibs match neither branch and keep their look for
        // the spawner to choose, as ThrowDigSpotDebris does.
        PlayRandomOf(kGibs, 4, true);
    }
    else if (Variant != EffectRockGib)
    {
        static const char* const kGibs[] = {"Gib01", "Gib02", "Gib03", "Gib04"};
        // The third kind always plays its animation and draws no number for that choice. The
        // others play it two times in three and otherwise show its first frame, held still.
        const bool played = Variant == EffectGibThird || Random() % 3 != 0;
        PlayRandomOf(kGibs, 4, !played);
    }
}

void Entity_Effect::SetUpDroplet()
{
    const StepFacts facts = CurrentStepFacts();
    // Later stages use blood droplets; stages 5 and 6 change the sheet only in their third look.
    if (facts.Stage > 6)
        SetSpritesheet("gfx/effects/effect_blooddroplets.png");
    else if ((facts.Stage == 5 || facts.Stage == 6) && facts.StageType == StageTypeThirdLook)
        SetSpritesheet("gfx/effects/effect_dankdroplets.png");
    // State keeps the kind of drop: 0, one case in three, is a large one with a random scale from
    // 0.5 to 1, while 1 and 2 are small ones at full scale.
    State = static_cast<int32_t>(Random() % 3);
    if (State == 0)
    {
        PlayIfPresent("LargeDrop", true);
        m_sprite.Scale = Vector2(1.0f, 1.0f) * (0.5f + RandomFloat() * 0.5f);
    }
    else
        PlayIfPresent("SmallDrop", true);
    m_height = -10.0f;
    m_sprite.FlipX = (Random() & 1) != 0;
}

void Entity_Effect::SetUpParticleLooks()
{
    const StepFacts facts = CurrentStepFacts();
    switch (Variant)
    {
    case EffectDriftingMote:
        // Motes are red only on stage 11 with stage type 0.
        PlayIfPresent(facts.Stage == 11 && facts.StageType == 0 ? "Red" : "Blue", true);
        // Lifts the mote up to 50 units above its position.
        PositionOffset.Y = RandomFloat() * -50.0f;
        m_sprite.Scale = Vector2(1.0f, 1.0f) * (0.5f + RandomFloat() * 0.5f);
        SetLayerAdditive(0);
        break;
    case EffectFlyingDroplet:
    {
        const int32_t frame = static_cast<int32_t>(Random() % 3);
        SetFrameIfPresent("Droplets", static_cast<float>(frame));
        FallingAcceleration = kFallingAcceleration;
        ShadowSize = 0.04f;
        // Between 1 and -14, so a droplet may start falling slowly or be thrown upwards.
        FallingSpeed = 1.0f - RandomFloat() * 15.0f;
        break;
    }
    case EffectStompGib:
        m_timeout = 50;
        FallingAcceleration = kFallingAcceleration;
        FallingSpeed = 0.5f;
        PlayIfPresent("Gib", true);
        break;
    case EffectFallingAsh:
        SetLayerAdditive(0);
        break;
    case EffectWaterRipple:
    {
        const bool bloody = ActiveRoom().CurrentBackdropType() == BackdropBlood;
        // An amount of 100 on the scale of 255, about 0.39, added to the colour channels to
        // lighten clear water; blood gets no such lift.
        const float lift = 100.0f / 255.0f;
        // A non-zero subtype is a drop thrown up from the water, with a fall of its own. Subtype 0
        // is the ripple, which is fainter, stays where it is set and makes the splash sound.
        if (SubType != 0)
        {
            FallingAcceleration = 0.5f;
            m_height = -10.0f;
            FallingSpeed = -1.0f - RandomFloat() * 2.0f;
            m_sprite.Scale = Vector2(1.0f, 1.0f) * (0.5f + RandomFloat() * 0.5f);
            const float alpha = 0.1f + RandomFloat() * 0.3f;
            m_sprite.Color = bloody ? ColorMod(1.0f, 0.5f, 0.5f, alpha, 0.0f, 0.0f, 0.0f)
                                    : ColorMod(0.5f, 0.5f, 1.0f, alpha, lift, lift, lift);
        }
        else
        {
            const float alpha = 0.05f + RandomFloat() * 0.15f;
            const float b = bloody ? 0.8f : 1.0f;
            const float offset = bloody ? 0.0f : lift;
            m_sprite.Color = ColorMod(1.0f, b, b, alpha, offset, offset, offset);
            m_sprite.FlipX = (Random() & 1) != 0;
            m_sprite.Scale = Vector2(1.0f, 1.0f) * (0.5f + RandomFloat() * 0.2f);
            Run::PlaySound(SoundEffectWaterSplash, 0.5f + RandomFloat() * 0.5f, 2, false, 1.0f + RandomFloat() * 2.0f);
        }
        break;
    }
    default:
        break;
    }
}

// A missing layer is logged only for a loaded sprite; without one there are no layers to expect
// and the call does nothing.
void Entity_Effect::SetLayerRotation(int32_t layerId, float degrees)
{
    if (AnmLayerState* layer = m_sprite.GetLayer(layerId))
        layer->Rotation = degrees;
    else if (m_sprite.Loaded)
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", m_sprite.Filename.c_str(), layerId);
}

// The blend mode follows the graphics manager's setting for premultiplied alpha. The change stays
// in the layer until ResetReusedLayers clears it for the slot's next effect.
void Entity_Effect::SetLayerAdditive(int32_t layerId)
{
    if (AnmLayerState* layer = m_sprite.GetLayer(layerId))
        layer->BlendMode =
            ZIRK::Graphics::BlendMode(ZIRK::Graphics::BlendMode::MODE_ADDITIVE, ZIRK::Graphics::g_GraphicsManager.GetPremultipliedAlpha());
    else if (m_sprite.Loaded)
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", m_sprite.Filename.c_str(), layerId);
}

// A name the sheet lacks leaves the current animation running. Code that then waits for the
// missing one has to handle this itself, for which AnimationDone exists.
void Entity_Effect::PlayIfPresent(const char* name, bool force)
{
    if (m_sprite.GetAnimationData(name) != nullptr)
        m_sprite.Play(name, force);
}

// A look the sheet lacks counts as played out, so the effect still ends.
bool Entity_Effect::AnimationDone(const char* name) const
{
    return m_sprite.GetAnimationData(name) == nullptr || m_sprite.IsFinished(name);
}

void Entity_Effect::SetFrameIfPresent(const char* name, float tick)
{
    if (m_sprite.GetAnimationData(name) != nullptr)
        m_sprite.SetFrame(name, tick);
}

// If the named animation is missing, the random frame comes from the one already current. The
// check on the count keeps the remainder from dividing by zero.
void Entity_Effect::ShowRandomFrame(const char* animation)
{
    if (animation != nullptr)
        PlayIfPresent(animation, true);
    const int32_t frames = CurrentFrameCount();
    if (frames > 0)
        m_sprite.SetFrame(static_cast<float>(Random() % static_cast<uint32_t>(frames)));
}

// Count must be at least 1, as it is the divisor for the random pick. With stopped set, the chosen
// animation stands still at its first frame instead of playing.
void Entity_Effect::PlayRandomOf(const char* const* names, uint32_t count, bool stopped)
{
    const char* name = names[Random() % count];
    if (stopped)
    {
        SetFrameIfPresent(name, 0.0f);
        m_sprite.Stop();
    }
    else
        PlayIfPresent(name, true);
}

int32_t Entity_Effect::CurrentFrameCount() const
{
    return m_sprite.MainAnimation.GetFrameCount();
}

// Swaps the sheet of layer 0 and no other, and does nothing when the sprite has no such layer.
void Entity_Effect::SetSpritesheet(const char* path)
{
    if (m_sprite.GetLayer(0) != nullptr)
        m_sprite.ReplaceSpritesheet(0, path);
}
