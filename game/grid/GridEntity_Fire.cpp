/*
 * Runs a fireplace that burns down in steps as it is hit. The state in m_desc counts the damage
 * from 0 up to kStateOut, and flame, logs, collision and shooting all derive from it on every
 * update. Hurt raises the state and calls PutOut on the hit that ends the fire. Embers live in a
 * small packed array that Update fills and ages and Render draws. The red variant is settled in
 * LoadGraphics, before the tints that depend on it.
 */
#include "grid/GridEntity_Fire.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "Math/Random.h"
#include "System/Log.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/Entity.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Projectile.h"
#include "entity/RoomServices.h"
#include "entity/FirstPlayer.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kPathLit = 1400;
constexpr int32_t kPathOut = 900;
constexpr uint32_t kRedFireOdds = 40;
constexpr uint32_t kRedShotFlag = 0x8000;
constexpr float kShotRange = 160.0f;
// Red fires hold their fire for the first seconds of a room.
constexpr int32_t kShotQuietFrames = 60;
constexpr const char* kBurning[3] = {"Flickering", "Flickering2", "Flickering3"};
constexpr const char* kOut[3] = {"NoFire", "NoFire2", "NoFire3"};
constexpr const char* kFlameStages[4] = {"FireStage00", "FireStage01", "FireStage02", "FireStage03"};
// What a fire going out spawns, whose sounds are loaded with the fire.
constexpr int32_t kSpawnedKinds[][2] = {{EntEffect, EffectPoof}, {EntPickup, PickupHeart}, {EntPickup, PickupCoin}};

// One draw of the global generator scaled into [0, 1].
float Unit()
{
    return RandomFloat();
}

} // namespace

void GridEntity_Fire::SetPath(int32_t value)
{
    // Without a grid or with an index outside it, the call does nothing.
    if (m_grid != nullptr && m_gridIndex >= 0 && m_gridIndex < RoomGrid::kMaxGridSize)
        m_grid->SetGridPath(m_gridIndex, value);
}

void GridEntity_Fire::LoadGraphics()
{
    // The roll is made only on the first spawn of a plain fire, so one that comes back later keeps
    // its kind.
    if (m_desc.SpawnCount <= 1 && m_desc.Variant == 0 && Random() % kRedFireOdds == 0)
        SetVariant(FireplaceRed);
    SetPath(kPathLit);
    // The class follows the state from here on, as every update sets it.
    SetCollisionClass(IsBurning() ? GridCollisionClass::Object : GridCollisionClass::None);
    m_sprite.Load("gfx/grid/grid_fireplace.anm2", true);
    m_sprite.Play("Flickering", true);
    FlameSprite.Load("gfx/grid/effect_005_fire.anm2", true);
    FlameSprite.Play("FireStage00", true);
    PreloadSoundsOf(kSpawnedKinds, static_cast<int32_t>(std::size(kSpawnedKinds)));
    if (m_desc.Variant == FireplaceRed)
    {
        ColorMod red;
        red.SetTint(168.0f / 255, 6.0f / 255, 6.0f / 255, 1.0f);
        FlameSprite.SetColor(red);
    }
    ShotCooldown = 0;
    // One index serves both kBurning and kOut, so the logs keep their look when the fire goes out.
    AnimIndex = static_cast<int32_t>(Random() % 3);
    EmberSprite.Load("gfx/grid/Effect_Ember.anm2", true);
    EmberSprite.Play("Idle", true);
    if (m_desc.Variant == FireplaceRed)
    {
        ColorMod glow;
        glow.SetTint(1.0f, 0.15f, 0.15f, 1.0f);
        EmberSprite.SetColor(glow);
    }
    m_emberCount = 0;
}

void GridEntity_Fire::UpdateFlame()
{
    if (IsBurning())
    {
        // States 0 to 3 each have their own flame; the clamp keeps a negative state from reading
        // outside the table.
        FlameSprite.Play(kFlameStages[std::clamp(m_desc.State, 0, 3)], false);
        return;
    }
    FlameSprite.Stop();
    // Render goes on drawing FlameSprite after the fire is out, so hiding the layer is what makes
    // the flame vanish.
    if (AnmLayerState* layer = FlameSprite.GetLayer(0))
        layer->Visible = false;
    else
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", FlameSprite.GetFilename().c_str(), 0);
}

void GridEntity_Fire::Update()
{
    UpdateFlame();
    if (IsBurning())
    {
        m_sprite.Play(kBurning[AnimIndex], false);
        HurtEntitiesInRange(38.0f, 38.0f, {16.0f, 1, kDamageFire, true});
        SetCollisionClass(GridCollisionClass::Object);
    }
    else
    {
        m_sprite.Play(kOut[AnimIndex], false);
        SetCollisionClass(GridCollisionClass::None);
    }
    FlameSprite.Update();
    m_sprite.Update();
    TryShoot();
    // AddEmber doesn't check for room itself, so the count must be tested here.
    if (Random() % 7 == 0 && m_emberCount < kMaxEmbers)
        AddEmber();
    MoveEmbers();
}

void GridEntity_Fire::TryShoot()
{
    // The tests run from left to right, so the random draw is made only for a burning red fire
    // that has cooled down. This 1 in 5 and the 1 in 15 below make about one shot in 75 updates
    // while the player is in range and in line.
    const bool ready = m_desc.Variant == FireplaceRed && ShotCooldown <= 0 && IsBurning() && Random() % 5 == 0 &&
                       ActiveRoom().RoomFrameCount() > kShotQuietFrames;
    if (!ready)
    {
        // The cooldown counts down only here, on updates when the fire isn't ready.
        if (ShotCooldown > 0)
            --ShotCooldown;
        return;
    }
    const Entity* player = Run::NumPlayers() > 0 ? Run::Player(0) : nullptr;
    const RoomGrid* grid = m_grid != nullptr ? m_grid : CurrentStepFacts().Grid;
    if (player == nullptr || grid == nullptr)
        return;
    const Vector2 position = GetPosition();
    const Vector2 towards = player->Position - position;
    const Vector2 aim = towards.Normalized();
    // The shot and its line check start 25 units towards the player: with the player 100 to the
    // right, that is 25 to the right of the fire, and the shot moves at 5.
    const Vector2 start = position + aim * 25.0f;
    // Giving up here leaves ShotCooldown at 0, so the next update may try again.
    if (towards.Length() >= kShotRange || !grid->CheckLine(start, player->Position, 3, 0, false, false) ||
        Random() % 15 != 0)
        return;
    Entity* shot = ActiveRoom().Spawn(EntProjectile, 0, start, aim * 5.0f, nullptr, 0, Random());
    // A mod may have made it something else; then it keeps what it was spawned with.
    if (auto* projectile = Entity_Projectile::From(shot))
        projectile->AddProjectileFlags(kRedShotFlag);
    ShotCooldown = kShotCooldown;
}

void GridEntity_Fire::AddEmber()
{
    // Needs m_emberCount below kMaxEmbers, or the write lands past the array.
    Ember& ember = m_embers[m_emberCount++];
    ember.Lifetime = static_cast<int32_t>(Random() % 30);
    // Up is negative: the ember starts 15 to 30 above the fire and rises by 0.8 to 2.4 per update.
    ember.VelocityY = -0.8f - 1.6f * Unit();
    ember.VelocityX = 0.4f * Unit() - 0.2f;
    ember.Y = -15.0f - 15.0f * Unit();
    ember.X = 16.0f * Unit() - 8.0f;
    ember.Age = 0;
}

void GridEntity_Fire::MoveEmbers()
{
    for (int32_t i = 0; i < m_emberCount;)
    {
        Ember& ember = m_embers[i];
        // The position moves with the old velocity; the jitter and damping take effect in the next
        // update.
        ember.X += ember.VelocityX;
        ember.Y += ember.VelocityY;
        const float a = 0.1f * Unit() - 0.05f;
        const float b = 0.4f * Unit() - 0.2f;
        ember.VelocityX = (ember.VelocityX + b) * 0.98f;
        ember.VelocityY = (ember.VelocityY + a) * 0.97f;
        ++ember.Age;
        // Age is raised before this test, so an ember given a lifetime of 0 or 1 is removed in the
        // same update that added it and is never drawn.
        if (ember.Age < ember.Lifetime)
        {
            ++i;
            continue;
        }
        // The next ember moves into this place and is handled next.
        std::copy(m_embers + i + 1, m_embers + m_emberCount, m_embers + i);
        // The index isn't advanced after a removal, or the ember that moved into its place would
        // be skipped.
        --m_emberCount;
    }
}

void GridEntity_Fire::Render(const Vector2& offset)
{
    const Vector2 position = GetRenderPosition() + offset;
    if (m_sprite.Loaded)
        m_sprite.Render(position);
    if (FlameSprite.Loaded)
        FlameSprite.Render(position);
    if (!IsBurning() || !EmberSprite.Loaded)
        return;
    const int32_t frames = EmberSprite.MainAnimation.GetFrameCount();
    for (int32_t i = 0; i < m_emberCount; ++i)
    {
        const Ember& ember = m_embers[i];
        // The share of life passed picks the frame: age 10 of 20 with 12 frames gives frame 6. The
        // zero check avoids a division by zero.
        const float age = ember.Lifetime > 0 ? static_cast<float>(ember.Age) / static_cast<float>(ember.Lifetime) : 0.0f;
        EmberSprite.SetFrame(static_cast<float>(static_cast<int32_t>(age * static_cast<float>(frames))));
        EmberSprite.Render(position + Vector2(ember.X, ember.Y));
    }
}

bool GridEntity_Fire::Hurt(int32_t damage)
{
    // One hit in three is changed to at most 3 plus 1: damage 1 becomes 2, and damage 10 becomes
    // 4.
    if (Random() % 3 == 0)
        damage = std::min(damage, 3) + 1;
    if (damage <= 0 || !IsBurning())
        return false;
    // The sum is made in 64 bits so that huge damage can't overflow, then capped: state 2 plus
    // damage 5 gives 4, which is out.
    m_desc.State = static_cast<int32_t>(std::min<int64_t>(int64_t{m_desc.State} + damage, kStateOut));
    if (IsBurning())
        return true;
    // Reached once per fire, since later hits are turned away above; the drop is therefore rolled
    // only once.
    PutOut();
    return true;
}

void GridEntity_Fire::PutOut()
{
    const Vector2 position = GetPosition();
    Run::PlaySound(SoundFireOut, 0.85f, 2, false, 1.0f);
    ActiveRoom().Spawn(EntEffect, EffectPoof, Vector2(position.X, position.Y - 10.0f), Vector2(), nullptr, 0, Random());
    SetPath(kPathOut);
    // One fire in ten leaves something, and a quarter of those drops are hearts: about 2.5 percent
    // hearts and 7.5 percent coins. The trinket lets only one heart in five through, and the rest
    // become coins.
    if (RandomFloat() >= 0.1f)
        return;
    const bool heart = RandomFloat() < 0.25f && (!FirstPlayer::HasTrinket(TrinketFewerHearts) || Random() % 5 == 0);
    ActiveRoom().Spawn(EntPickup, heart ? PickupHeart : PickupCoin, position, Vector2(), nullptr, 0, Random());
}
