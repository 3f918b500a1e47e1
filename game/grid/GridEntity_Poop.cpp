/*
 * Takes a destructible pile from load to breakage. LoadGraphics sets the look, collision and path
 * value from the saved State and Variant; Update then renews the collision class each frame, and
 * Hurt raises State until it reaches kStateBroken and calls Break, which opens the cell and hands
 * out drops by colour. A red pile goes round again: breaking it starts ReviveTimer, and Update
 * makes it whole when that runs out. Sheet, flip and drop rolls come from generators seeded with
 * SpawnSeed, while passing effects such as particles roll on Random().
 */
#include "grid/GridEntity_Poop.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "Math/Random.h"
#include "System/Log.h"
#include "core/Run.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/EventCounterIds.h"
#include "core/ids/GridIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SeedEffectIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/FeedbackServices.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"
#include "player/Entity_Player.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

// Look and drops are both seeded from SpawnSeed; the different shift indices keep their two number
// sequences apart.
constexpr uint32_t kLookShiftIdx = 35;
constexpr uint32_t kDropShiftIdx = 1;
// SetPath writes the whole value at load and regrowth and the broken one at the moment of
// breaking.
constexpr int32_t kPathWhole = 1500;
constexpr int32_t kPathBroken = 900;
// The pile lets out a walking player standing closer than this.
constexpr float kUnderDistance = 20.0f;
// One unit wider than kUnderDistance. That ring, from 20 up to 21, is where UpdateUnderPlayer
// notices that the player has stepped off and clears UnderPlayer.
constexpr float kTrailDistance = 21.0f;
// The particle height that keeps each piece's own.
constexpr float kOwnHeight = 100000.0f;
// Added to the player's own Size, so a player of size 10 is in the aura at distances below 80.
constexpr float kAuraReach = 70.0f;
// The player form whose three collectibles are the piles' own; reached, piles give a half heart.
constexpr int32_t kPileForm = 9;
constexpr int32_t kPileFormForHeart = 3;
// What a breaking pile spawns, whose sounds are loaded with the pile.
constexpr int32_t kSpawnedKinds[][2] = {{EntEffect, EffectPoopBurst}, {EntEffect, EffectPoopGib},
                                        {EntPickup, PickupHeart}, {EntPickup, PickupCoin}};

// Null when there are no players, so callers test the result or go through Holds, which accepts
// null.
Entity_Player* FirstPlayer()
{
    return Run::NumPlayers() > 0 ? Entity_Player::From(Run::Player(0)) : nullptr;
}

bool Holds(const Entity_Player* player, int32_t trinket)
{
    return player != nullptr && player->Inventory.HasTrinket(trinket);
}

// Not held, or the trinket's own generator rolls 0 out of n.
bool AllowedBy(Entity_Player* player, int32_t trinket, uint32_t n)
{
    // A trinket that isn't held ends the test before its generator is touched, which also covers a
    // null player. When it is held, n = 5 lets one case in five through.
    return !Holds(player, trinket) || player->GetTrinketRNG(trinket).RandomInt(n) == 0;
}

// States count from 0 but the animations from 1: state 0 plays "State1" and the broken state 4
// plays "State5".
std::string StateName(int32_t state)
{
    return "State" + std::to_string(state + 1);
}

ColorMod Colorized(float r, float g, float b, float a)
{
    ColorMod color;
    color.SetColorize(r, g, b, a);
    return color;
}

Entity* SpawnAt(int32_t type, int32_t variant, int32_t subtype, const Vector2& position, const Vector2& velocity,
                uint32_t seed)
{
    return ActiveRoom().Spawn(type, variant, position, velocity, nullptr, subtype, seed);
}

} // namespace

ColorMod GridEntity_Poop::GetTrailColor() const
{
    switch (m_desc.Variant)
    {
    case Red:
        return ColorMod::FromRGB(147.0f / 255, 18.0f / 255, 28.0f / 255);
    case Gold:
        return ColorMod::FromRGB(216.0f / 255, 129.0f / 255, 0.0f);
    case Rainbow:
    {
        constexpr float kBands[6][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1}};
        // Rolled on each call. UpdateUnderPlayer asks on each update while the player is over the
        // pile, so a rainbow trail keeps changing between the six bands.
        const float* band = kBands[Random() % 6];
        return ColorMod::FromRGB(band[0], band[1], band[2]);
    }
    case Black:
        return ColorMod::FromRGB(20.0f / 255, 20.0f / 255, 20.0f / 255);
    case White:
        return ColorMod::FromRGB(113.0f / 255, 190.0f / 255, 210.0f / 255);
    default:
        return ColorMod::FromRGB(39.0f / 255, 25.0f / 255, 22.0f / 255);
    }
}

// Normal, corn and rainbow piles get an unchanged ColorMod. Rainbow pieces are coloured one by one
// in SpawnParticles instead.
ColorMod GridEntity_Poop::ParticleColor() const
{
    switch (m_desc.Variant)
    {
    case Red:
        return Colorized(1.0f, 0.0f, 0.0f, 0.9f);
    case Gold:
    {
        ColorMod color;
        color.SetTint(0.5f, 0.5f, 0.5f, 1.0f);
        color.SetOffset(0.55f, 0.45f, 0.0f);
        return color;
    }
    case Black:
        return Colorized(0.3f, 0.3f, 0.3f, 1.0f);
    case White:
    {
        ColorMod color = Colorized(1.9f, 2.0f, 2.0f, 1.0f);
        color.SetOffset(0.1f, 0.3f, 0.4f);
        return color;
    }
    default:
        return ColorMod();
    }
}

// A pile without a grid, or with an index outside it, drops the value silently, so callers needn't
// check first.
void GridEntity_Poop::SetPath(int32_t value)
{
    if (m_grid != nullptr && m_gridIndex >= 0 && m_gridIndex < RoomGrid::kMaxGridSize)
        m_grid->SetGridPath(m_gridIndex, value);
}

// Jumps to the end of the current state's animation, so the pile looks settled instead of playing
// the hit again. Without animation data it falls back to frame 0.
void GridEntity_Poop::ShowStateEnd()
{
    const std::string name = StateName(m_desc.State);
    const AnimationData* data = m_sprite.GetAnimationData(name);
    m_sprite.SetFrame(name, data != nullptr ? static_cast<float>(data->FrameNum) : 0.0f);
}

void GridEntity_Poop::LoadGraphics()
{
    UnderPlayer = false;
    ReducedSpawnRate = false;
    const Vector2 position = GetPosition();
    const Entity_Player* player = FirstPlayer();
    // Compares squares, so a player within 400 squared units counts as standing on the pile. The
    // pile then starts without collision, as a solid one would trap that player.
    if (player != nullptr && player->Position.DistanceSquared(position) < kUnderDistance * kUnderDistance &&
        !player->IsFlying())
        UnderPlayer = true;
    // A broken pile blocks nothing, also before its first update.
    const bool solid = !UnderPlayer && m_desc.State < kStateBroken;
    SetCollisionClass(solid ? GridCollisionClass::Solid : GridCollisionClass::None);
    if (m_desc.Variant == Corn && m_desc.State < kStateBroken)
    {
        if (auto* fly = Entity_NPC::From(SpawnAt(NpcCornFly, 0, 0, position, Vector2(), Random())))
            fly->State = 0;
    }
    // ReviveTimer is cleared on load, so a red pile saved as broken would never grow back; it is
    // made whole instead. This has to precede SetPath, which picks its value from State.
    if (m_desc.Variant == Red && m_desc.State >= kStateBroken)
        m_desc.State = 0;
    ReviveTimer = 0;
    SetPath(m_desc.State < kStateBroken ? kPathWhole : 0);
    m_sprite.Load("gfx/grid/grid_poop.anm2", false);
    PreloadSoundsOf(kSpawnedKinds, static_cast<int32_t>(std::size(kSpawnedKinds)));
    LoadSheet();
    // A pile that turns up in a running room plays its entrance; one loaded along with the room is
    // shown settled in its saved state.
    if (ActiveRoom().IsRoomInitialized())
        m_sprite.Play("Appear", true);
    else
        ShowStateEnd();
    // Needs LoadSheet to have run, because that seeds m_rng. The flip is the next roll after the
    // sheet's, so the same SpawnSeed and variant give the same sheet and flip on each load.
    m_sprite.SetFlipX(m_rng.Next() % 2 == 0);
    if (m_desc.Variant == White)
        LoadWhiteGlow();
}

void GridEntity_Poop::LoadSheet()
{
    // Reseeding here makes the sheet number depend on SpawnSeed alone, however often the pile is
    // loaded. Where a colour has several sheets, 1 + RandomInt(3) gives 1, 2 or 3.
    m_rng.SetSeed(m_desc.SpawnSeed, kLookShiftIdx);
    std::string sheet;
    switch (m_desc.Variant)
    {
    case Normal:
        sheet = "gfx/grid/grid_poop_" + std::to_string(1 + m_rng.RandomInt(3)) + ".png";
        break;
    case Red:
        sheet = "gfx/grid/grid_poop_red_" + std::to_string(1 + m_rng.RandomInt(3)) + ".png";
        break;
    case Corn:
        sheet = "gfx/grid/grid_poop_corn.png";
        break;
    case Gold:
        sheet = "gfx/grid/grid_poop_gold.png";
        break;
    case Rainbow:
        sheet = "gfx/grid/grid_poop_rainbow.png";
        break;
    case Black:
        sheet = "gfx/grid/grid_poop_black.png";
        break;
    case White:
        sheet = "gfx/grid/grid_poop_white_" + std::to_string(1 + m_rng.RandomInt(3)) + ".png";
        break;
    default:
        // An unknown colour keeps the file's own sheet.
        Log(LOG_ASSERT, "Unknown poop variant: %d", static_cast<int>(m_desc.Variant));
        break;
    }
    if (!sheet.empty())
        m_sprite.ReplaceSpritesheet(0, sheet);
    // Comes after the swap, so that the sheet chosen for the colour is the one loaded.
    m_sprite.LoadGraphics();
}

// Tints the "Spawn" layer whatever the state, but gives a glow to unbroken piles alone.
void GridEntity_Poop::LoadWhiteGlow()
{
    if (AnmLayerState* layer = m_sprite.GetLayerByName("Spawn"))
    {
        layer->Color.SetColorize(1.9f, 2.0f, 2.0f, 1.0f);
        layer->Color.SetOffset(0.1f, 0.3f, 0.4f);
    }
    if (m_desc.State >= kStateBroken)
        return;
    Entity* glow = SpawnAt(EntEffect, EffectWhitePoopGlow, 0, GetPosition(), Vector2(), Random());
    if (glow == nullptr)
        return;
    // While the room is still loading the pile skips its entrance, and the glow likewise goes
    // straight to "Idle".
    if (!ActiveRoom().IsRoomInitialized())
        glow->GetSprite().Play("Idle", true);
    glow->PositionOffset = Vector2(0.0f, -4.0f);
    glow->RenderZOffset = 10000;
}

// Order matters here. The variant changes first, so LoadGraphics picks a normal sheet and doesn't
// apply its reset for broken red piles: a broken pile stays broken. ShowStateEnd then replaces the
// "Appear" animation LoadGraphics starts in a running room, and the saved flip is put back over
// the new one.
void GridEntity_Poop::TurnNormal()
{
    const bool flip = m_sprite.GetFlipX();
    ReviveTimer = 0;
    SetVariant(Normal);
    LoadGraphics();
    ShowStateEnd();
    m_sprite.SetFlipX(flip);
    SpawnAt(EntEffect, EffectPoof, 0, GetPosition(), Vector2(), Random());
}

void GridEntity_Poop::Update()
{
    // Comes before the countdown: TurnNormal zeroes ReviveTimer, so a broken pile that turns
    // normal on this frame can't grow back.
    if (m_desc.Variant == Red && ActiveRoom().RoomPressurePlatesTriggered())
        TurnNormal();
    // A timer set to 120 reaches 0 on the 120th update. State becomes 0 at that point, so the
    // collision step just below makes the pile solid in the same update.
    if (ReviveTimer > 0 && --ReviveTimer == 0)
    {
        m_sprite.Play("Appear", true);
        m_desc.State = 0;
        SetPath(kPathWhole);
    }
    // Rewritten on each update. UpdateUnderPlayer may open the cell again for a player still
    // standing on it and so must run after this.
    if (m_desc.State >= kStateBroken)
        SetCollisionClass(GridCollisionClass::None);
    else
    {
        SetCollisionClass(GridCollisionClass::Solid);
        if (m_desc.Variant == Red)
        {
            HurtEntitiesInRange(22.0f, 18.0f, {16.0f, 1, kDamagePoison, true});
            // The first colour channel swings between 0.9 and 1.1, one full swing taking about 25
            // frames (2 * pi / 0.25).
            const float pulse = 1.0f - 0.1f * std::sin(0.25f * static_cast<float>(CurrentStepFacts().FrameCount));
            m_sprite.SetColor(ColorMod::FromRGB(pulse, 1.0f, 1.0f));
        }
    }
    if (m_sprite.IsFinished("Appear"))
        m_sprite.Play("State1", true);
    Entity_Player* player = FirstPlayer();
    if (player != nullptr)
        UpdateUnderPlayer(player);
    if (m_desc.Variant == White && m_desc.State < kStateBroken)
    {
        // Unlike the trail and the walk-out, which follow the first player, the aura reaches each
        // player in range and is refreshed on every update until the pile breaks.
        for (int32_t i = 0; i < Run::NumPlayers(); ++i)
        {
            auto* other = Entity_Player::From(Run::Player(i));
            if (other != nullptr && other->Position.Distance(GetPosition()) < other->Size + kAuraReach)
                other->RefreshPoopBoost();
        }
    }
    m_sprite.Update();
}

void GridEntity_Poop::UpdateUnderPlayer(Entity_Player* player)
{
    // Only a player over the pile is told anything; one further off leaves UnderPlayer set.
    const float distance = player->Position.Distance(GetPosition());
    if (distance >= kTrailDistance)
        return;
    ColorMod trail = GetTrailColor();
    trail.SetA(1.0f);
    player->SetTrailColor(trail, false);
    if (!UnderPlayer || player->IsFlying())
        return;
    // Update has just made a whole pile solid. Below 20 units that is undone for this frame; from
    // 20 to 21 the flag drops, and the pile stays solid from then on.
    if (distance < kUnderDistance)
        SetCollisionClass(GridCollisionClass::None);
    else
        UnderPlayer = false;
}

// Returns true when the hit moved State on, and false for a broken pile, a hit that gold shrugged
// off or damage that ends at 0 or less.
bool GridEntity_Poop::Hurt(int32_t damage)
{
    if (m_desc.State >= kStateBroken)
        return false;
    // One hit in three is strengthened, with the cap applied before the addition: 1 becomes 2, 3
    // becomes 4, and 10 also becomes 4, just enough to break a fresh pile.
    if (Random() % 3 == 0)
        damage = std::min(damage, 3) + 1;
    if (m_desc.Variant == Gold)
    {
        // Gold takes two off the damage but never goes below 1: 1 gives 1, 4 gives 2, 5 gives 3.
        // Two hits in three are then ignored altogether.
        damage = std::max(damage, 3) - 2;
        if (Random() % 3 != 0)
            return false;
    }
    else if (m_desc.Variant == Normal && Random() % 3 == 0)
        damage = std::min(damage, 3) + 1;
    if (damage <= 0)
        return false;
    // The sum is made in 64 bits, so a huge damage value can't overflow before it is cut to
    // kStateBroken.
    m_desc.State = static_cast<int32_t>(std::min<int64_t>(int64_t{m_desc.State} + damage, kStateBroken));
    m_sprite.Play(StateName(m_desc.State), true);
    if (m_desc.State == kStateBroken || Random() % 2 == 0)
    {
        // Gives 1 to State pieces, so up to 4 on the breaking hit. State is at least 1 by now
        // because damage was above 0, which keeps the modulo from dividing by zero.
        int32_t count = static_cast<int32_t>(Random() % static_cast<uint32_t>(m_desc.State)) + 1;
        if (CurrentStepFacts().HasSeedEffect(SeedMoreGibs))
            count *= 3;
        SpawnParticles(count);
    }
    if (m_desc.State < kStateBroken)
        return true;
    // State is already kStateBroken here. Should the blast in GrantItemBonuses hit this same pile,
    // Hurt returns at its first test, so Break doesn't run twice.
    Break();
    return true;
}

// Rainbow piles colour each piece on its own; the others throw pieces of their one colour.
void GridEntity_Poop::SpawnParticles(int32_t count) const
{
    const Vector2 position = GetPosition();
    if (m_desc.Variant != Rainbow)
    {
        ActiveRoom().SpawnColoredParticles(position, EffectPoopGib, count, RandomFloat() + 2.0f, ParticleColor(),
                                           kOwnHeight);
        return;
    }
    constexpr float kColours[5][3] = {{1, 0, 0}, {0, 1, 0}, {0.5f, 0.5f, 1}, {1, 0, 1}, {1, 1, 0}};
    for (int32_t i = 0; i < count; ++i)
    {
        const float* c = kColours[Random() % 5];
        const ColorMod color = Colorized(c[0], c[1], c[2], 1.0f);
        // Separate statements fix the order of the rolls; as call arguments, C++ would leave that
        // order open. Vertical speed is halved below: speed 2.5 along (0.6, 0.8) gives (1.5, 1.0).
        const float speed = 2.0f + RandomFloat();
        const uint32_t seed = Random();
        const Vector2 direction = RandomVector();
        Entity* piece = SpawnAt(EntEffect, EffectPoopGib, 0, position,
                                Vector2(speed * direction.X, 0.5f * speed * direction.Y), seed);
        if (piece == nullptr)
            continue;
        piece->SetColor(color, -1, 255, false, true);
        piece->Update();
    }
}

void GridEntity_Poop::Break()
{
    const Vector2 position = GetPosition();
    Run::PlaySound(SoundPoopBurst, 0.9f, 2, false, 1.0f);
    Records().IncreaseEventCounter(EventPoopBroken, 1);
    Entity* burst = SpawnAt(EntEffect, EffectPoopBurst, 0, position, Vector2(), Random());
    // These are the colours for which ParticleColor returns a tint; for the others the burst keeps
    // its own look.
    if (burst != nullptr && (m_desc.Variant == Red || m_desc.Variant == Gold || m_desc.Variant == Black ||
                             m_desc.Variant == White))
        burst->SetColor(ParticleColor(), -1, 255, false, true);
    SetPath(kPathBroken);
    // Opens the cell at once instead of waiting for the next Update.
    SetCollisionClass(GridCollisionClass::None);
    DropByColour();
    GrantItemBonuses();
}

void GridEntity_Poop::DropByColour()
{
    // Seeded afresh at each break, so the rolls start from the same point for a given SpawnSeed,
    // whatever was rolled elsewhere in the meantime.
    RNG drops;
    drops.SetSeed(m_desc.SpawnSeed, kDropShiftIdx);
    switch (m_desc.Variant)
    {
    case Red:
        // A red pile drops nothing; it starts the countdown that Update runs.
        ReviveTimer = kReviveFrames;
        break;
    case Gold:
        DropGold(drops);
        break;
    case Rainbow:
        DropRainbow();
        break;
    case Black:
        DropBlack(drops);
        break;
    case Normal:
    case Corn:
    case White:
        DropPlain(drops);
        break;
    default:
        break;
    }
}

void GridEntity_Poop::DropGold(RNG& drops) const
{
    const Vector2 position = GetPosition();
    // The pool is touched only after the one-in-three roll succeeds. If the trinket is no longer
    // there to remove, the pile pays out coins as usual.
    if (drops.RandomInt(3) == 0 && Pools().RemoveTrinketFromPool(TrinketGoldPoop))
    {
        SpawnAt(EntPickup, PickupTrinket, TrinketGoldPoop, position, Vector2(), drops.Next());
        return;
    }
    const RoomGrid* grid = m_grid != nullptr ? m_grid : CurrentStepFacts().Grid;
    // Gives 5 to 7 coins.
    const uint32_t coins = 5 + drops.RandomInt(3);
    for (uint32_t i = 0; i < coins; ++i)
    {
        Vector2 velocity;
        // Tries up to ten directions for one whose line, seven times the velocity long, passes the
        // grid check. If none does, the last one is used, so the coin still appears.
        for (int attempt = 0; attempt < 10; ++attempt)
        {
            velocity = RandomVector() * 5.0f;
            if (grid == nullptr || grid->CheckLine(position, position + velocity * 7.0f, 1, 0, false, false))
                break;
        }
        SpawnAt(EntPickup, PickupCoin, 0, position, velocity, drops.Next());
    }
}

void GridEntity_Poop::DropRainbow() const
{
    Feedback().PlayGiantBook(GiantBookRainbowPoop, 0);
    Run::PlaySound(SoundRainbowPoop, 1.0f, 2, false, 1.0f);
    Records().IncreaseEventCounter(EventRainbowPoopBroken, 1);
    // Heals all players, not just the first.
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        if (auto* player = Entity_Player::From(Run::Player(i)))
            player->Health.SetFullHearts();
    }
}

void GridEntity_Poop::DropBlack(RNG& drops) const
{
    if (EntityList* entities = ActiveRoom().RoomEntities())
    {
        // Distance doesn't matter: each vulnerable enemy in the room is damaged and confused.
        for (Entity* entity : entities->GetRoomList())
        {
            if (!entity->IsVulnerableEnemy())
                continue;
            entity->TakeDamage(10.0f, 0, EntityRef{}, 30);
            entity->AddConfusion(EntityRef{}, 60, false);
        }
    }
    ColorMod dark;
    dark.SetTint(0.01f, 0.01f, 0.01f, 1.0f);
    dark.SetColorize(0.0f, 0.0f, 0.0f, 1.0f);
    ActiveRoom().StartRoomPooClouds(dark);
    // The roll is taken only while the trinket is held, and then succeeds one time in twenty.
    if (Holds(FirstPlayer(), TrinketBlackPoopHeart) && drops.RandomInt(20) == 0)
        SpawnAt(EntPickup, PickupHeart, HeartBlended, GetPosition(), Vector2(), drops.Next());
}

void GridEntity_Poop::DropPlain(RNG& drops) const
{
    Entity_Player* player = FirstPlayer();
    const Vector2 position = GetPosition();
    const bool luck = Holds(player, TrinketPoopLuck);
    const bool moreHearts = Holds(player, TrinketMoreHearts);
    // The values don't add up: with both trinkets held, the 0.5 of TrinketPoopLuck replaces the
    // 0.3.
    float chance = moreHearts ? 0.3f : 0.1f;
    if (luck)
        chance = 0.5f;
    if (luck || moreHearts)
        chance /= static_cast<float>(player->Inventory.GetTrinketMultiplier());
    const float roll = drops.RandomFloat();
    // The second roll comes first in its test, so it is used up with or without ReducedSpawnRate
    // and the later rolls stay the same. With the flag set, one winning roll in a hundred still
    // passes: 0.1 shrinks to 0.001.
    if (roll < chance && (drops.RandomFloat() < 0.01f || !ReducedSpawnRate))
    {
        // With neither heart trinket held and TrinketPoopLuck still in the pool, a winning roll
        // gives the trinket in 5% of cases, a heart in 23.75% and a coin in 71.25%.
        if (drops.RandomInt(20) == 0 && Pools().RemoveTrinketFromPool(TrinketPoopLuck))
            SpawnAt(EntPickup, PickupTrinket, TrinketPoopLuck, position, Vector2(), Random());
        else if (drops.RandomFloat() < 0.25f && AllowedBy(player, TrinketFewerHearts, 5) &&
                 AllowedBy(player, TrinketMoreHearts, 3))
            SpawnAt(EntPickup, PickupHeart, 0, position, Vector2(), drops.Next());
        else
            SpawnAt(EntPickup, PickupCoin, 0, position, Vector2(), drops.Next());
        return;
    }
    // A second chance at a heart, reached when the first roll gave nothing. It rolls on the
    // collectible's own generator, and in a boss room one success in a hundred survives.
    // Elsewhere, a chance of 0.1 comes to 0.1 * 0.25 = 0.025 before the trinket test.
    if (player != nullptr && player->Inventory.HasCollectible(CollectiblePoopHearts) &&
        player->GetCollectibleRNG(CollectiblePoopHearts).RandomFloat() < chance &&
        (drops.RandomFloat() < 0.01f || CurrentStepFacts().RoomType != RoomTypeBoss) && drops.RandomFloat() < 0.25f &&
        AllowedBy(player, TrinketFewerHearts, 5))
        SpawnAt(EntPickup, PickupHeart, 0, position, Vector2(), drops.Next());
}

// Runs after the colour's own drops and looks at the first player alone.
void GridEntity_Poop::GrantItemBonuses() const
{
    Entity_Player* player = FirstPlayer();
    if (player == nullptr)
        return;
    const uint32_t colour = m_desc.Variant;
    if (colour == Normal || colour == Corn || colour == Gold || colour == White)
    {
        const int32_t picked = player->Inventory.PlayerFormCounters[kPileForm];
        if (picked >= kPileFormForHeart && CurrentStepFacts().Challenge != ChallengeNoPoopHearts)
            player->Health.AddHearts(1);
    }
    // Red piles grow back, so without this stop the flies and the blast could be had again and
    // again from one pile.
    if (colour == Red)
        return;
    // Scales both bonuses below: a multiplier of 2 gives two flies and a blast damage of 120.
    const int32_t multiplier = player->Inventory.GetTrinketMultiplier();
    const Vector2 position = GetPosition();
    if (player->Inventory.HasTrinket(TrinketPoopFlies))
        player->AddBlueFlies(multiplier, position, nullptr);
    if (player->Inventory.HasTrinket(TrinketPoopBlast))
    {
        SpawnAt(EntEffect, EffectExplosion, 0, position, Vector2(), Random());
        SpawnAt(EntEffect, EffectCrater, 0, position, Vector2(), Random());
        ActiveRoom().BombDamage(position, 60.0f * static_cast<float>(multiplier), 50.0f, false, 0, 0x204);
    }
}

// Sets the broken state directly instead of going through Break, so there is no sound, counter,
// drop or bonus. A countdown already running starts again from the full 120.
void GridEntity_Poop::RespawnRedPoop()
{
    if (m_desc.Variant != Red)
        return;
    m_desc.State = kStateBroken;
    ReviveTimer = kReviveFrames;
    SetCollisionClass(GridCollisionClass::None);
    ShowStateEnd();
}

// Call this after the pile has loaded, because LoadGraphics clears the flag.
void GridEntity_Poop::ReduceSpawnRate()
{
    ReducedSpawnRate = true;
}
