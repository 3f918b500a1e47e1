#include "player/Entity_Player.h"

#include "Math/Random.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/SeedEffectIds.h"
#include "core/ids/SoundIds.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

namespace {

// The special seeds colour the player for ever, at the top priority.
constexpr int32_t kSeedColorPriority = 255;

// Special seeds that hurt: standing still after the run's first 60 frames, a hit every 1350
// frames with beeps before it, a hit from frame 53999 on.
constexpr int32_t kStandingHurtsFrom = 60;
constexpr int32_t kPeriodicHurtFrames = 1350;
constexpr int32_t kLateHurtFrame = 53999;
constexpr uint32_t kSeedDamageFlags = 0x20000;
constexpr int32_t kSeedDamageCountdown = 30;
constexpr int32_t kBeepSound = 35;

// The seeded poop trail: cells of the room's inner grid, and how near the cell's centre the
// player stands.
constexpr int32_t kPoopTrailCells = 448;
constexpr float kPoopTrailReach = 20.0f;
constexpr float kHurtPitch = 8.0f;
constexpr float kBeepPitch = 4.0f;
constexpr int32_t kPeriodicBeeps = 150;
constexpr int32_t kLateLoudBeeps = 900;
constexpr int32_t kLateSoftBeeps = 300;

// A loud beep on the multiples of 30 up to loudUntil frames before the hit, a soft one on the
// other multiples of 15 up to softUntil.
void Beep(int32_t left, int32_t loudUntil, int32_t softUntil)
{
    if (left % 30 == 0 && left <= loudUntil)
        Run::PlaySound(kBeepSound, 1.0f, 0, false, kBeepPitch);
    else if (left % 15 == 0 && left <= softUntil)
        Run::PlaySound(kBeepSound, 0.8f, 0, false, kBeepPitch);
}

} // namespace

void Entity_Player::ApplySeedColors()
{
    const StepFacts facts = CurrentStepFacts();
    if (facts.HasSeedEffect(SeedPlayerCamouflage) || facts.HasSeedEffect(SeedFloorCamouflageB))
    {
        ColorMod ground = ColorMod::Lerp(m_sprite.Color, ColorMod::Lerp(FootprintColorB, FootprintColorA, 0.5f), 0.1f);
        ground.SetTint(0.02f, 0.02f, 0.02f, 1.0f);
        m_sprite.Color = ground;
    }
    // In this order, so that with several the last one shows.
    if (facts.HasSeedEffect(SeedBlackPlayer))
        ShowSeedColor(ColorMod::FromRGB(0.0f, 0.0f, 0.0f));
    if (facts.HasSeedEffect(SeedInvisiblePlayer))
    {
        ColorMod none;
        none.SetTint(0.0f, 0.0f, 0.0f, 0.0f);
        ShowSeedColor(none);
        ShadowSize = 0.0f;
    }
    if (facts.HasSeedEffect(SeedWhitePlayer))
    {
        ColorMod white;
        white.SetColorize(1.0f, 1.0f, 1.0f, 1.0f);
        ShowSeedColor(white);
    }
}

void Entity_Player::LayPoopTrail(const StepFacts& facts)
{
    if (facts.Grid == nullptr || facts.RoomType == ROOM_DUNGEON)
        return;
    const int32_t index = facts.Grid->GetGridIndex(Position);
    if (index < 0 || index >= kPoopTrailCells)
        return;
    if ((Position - facts.Grid->GetGridPosition(index)).Length() >= kPoopTrailReach - Size * 0.5f)
        return;
    RoomServices& room = ActiveRoom();
    const GridEntityType type = room.GridTypeInCell(index);
    // A pile that was cleared away (state 4 on) no longer collides.
    const bool open = type == GridEntityType::Null || type == GridEntityType::Decoration ||
                      type == GridEntityType::Web ||
                      (type == GridEntityType::Poop && room.GridCollisionInCell(index) == GridCollisionClass::None);
    if (!open)
        return;
    room.SpawnGridEntityAt(index, GridEntityType::Poop, 0, GetCollectibleRNG(CollectiblePoopTrailSeeds).Next(), 0);
    Run::PlaySound(SoundEffectFart, 0.3f, 2, false, 1.0f);
}

void Entity_Player::ApplySeedHazards()
{
    const StepFacts facts = CurrentStepFacts();
    if (facts.HasSeedEffect(SeedPoopTrail))
        LayPoopTrail(facts);
    const int32_t frame = facts.FrameCount;
    const EntityRef none;
    if (facts.HasSeedEffect(SeedStandingHurts) && frame > kStandingHurtsFrom && ActiveRoom().RoomFrameCount() > 10 &&
        Look.IsExtraAnimationFinished() && VelocityBeforeUpdate.Length() < 0.2f &&
        (RecentMovementVector.Length() < 0.1f || CollidesWithGrid()))
        TakeDamage(1.0f, kSeedDamageFlags, none, kSeedDamageCountdown);
    if (HasEntityFlags(EntityFlag::InterpolationUpdate))
        return;
    if (facts.HasSeedEffect(SeedPeriodicHurt))
    {
        const int32_t left = kPeriodicHurtFrames - 1 - frame % kPeriodicHurtFrames;
        if (left == 0)
        {
            TakeDamage(1.0f, kSeedDamageFlags, none, kSeedDamageCountdown);
            Run::PlaySound(kBeepSound, 1.0f, 0, false, kHurtPitch);
        }
        else
            Beep(left, kPeriodicBeeps, kPeriodicBeeps);
    }
    if (facts.HasSeedEffect(SeedLateHurt))
    {
        const int32_t left = kLateHurtFrame - frame;
        if (left < 1)
        {
            if (Look.IsExtraAnimationFinished() && TakeDamage(1.0f, kSeedDamageFlags, none, kSeedDamageCountdown))
                Run::PlaySound(kBeepSound, 1.0f, 0, false, kHurtPitch);
        }
        else
            Beep(left, kLateLoudBeeps, kLateSoftBeeps);
    }
}

void Entity_Player::ShowSeedColor(const ColorMod& color)
{
    SetColor(color, -1, kSeedColorPriority, false, true);
    m_sprite.Color = color;
}
