/*
 * Drives two familiars: a shooter whose look and tears are drawn from seeds, and an egg that
 * hatches into a charmed creature. The shooter's step picks a skin once, counts its cooldown down,
 * fires while the player holds a shooting direction, and then follows its parent. Both of its
 * generators start from InitSeed mixed with the floor's placement seed but use different shift
 * indices, so the draws for the look do not shift those for the shots. The egg waits for an event
 * in its own animation, picks a hatchling from a table row chosen by RoomClearCount, and sets that
 * count back to zero.
 */
#include "familiars/Entity_Familiar.h"

#include <iterator>

#include "Math/Directions.h"
#include "Math/RNG.h"
#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarFamilyIds.h"
#include "core/ids/FamiliarIds.h"
#include "core/ids/TearFlagIds.h"
#include "entity/EntityConfig.h"
#include "entity/Entity_NPC.h"
#include "entity/FloorServices.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

// The seeded shooter's looks and shots.
constexpr uint32_t kLookShiftIdx = 7;
constexpr uint32_t kShotShiftIdx = 8;
constexpr int32_t kLookTries = 10;
constexpr int32_t kFallbackBabyRecord = 59;
constexpr int32_t kTearVariants[] = {0,  1,  2,  3,  5,  6,  7,  8,  10, 11, 13, 14, 15,
                                     16, 18, 19, 20, 22, 23, 24, 26, 27, 29, 30, 31, 32};
// -1 is the row without a flag.
constexpr int32_t kFirstFlags[] = {-1, 0, 1, 2, 7, 6, 8, 10, 16, 17, 18, 19, 21, 23, 25, 26, 27, 31, 36, 43, 44, 49, 53};
constexpr int32_t kSecondFlags[] = {-1, 3,  4,  5,  9,  13, 14, 15, 20, 22, 32, 35,
                                    37, 38, 39, 41, 45, 46, 47, 50, 51, 52, 54};
const char* const kHeadNames[] = {"Left", "Up", "Right", "Down"};
// A shot sets HeadFrameDelay to this value. The firing frame shows while the delay is above
// kHeldPoseFrames, so from 18 down to 9, which makes ten steps.
constexpr int32_t kShootPoseFrames = 18;
constexpr int32_t kHeldPoseFrames = 8;
constexpr float kShotSpeed = 10.0f;
constexpr float kPlayerSpeedShare = 1.2f;
constexpr float kTearScale = 0.8f;
const ColorMod kPurpleShot(0.4f, 0.15f, 0.38f, 1.0f, 55.0f / 255.0f, 5.0f / 255.0f, 95.0f / 255.0f);

// The egg's hatchlings: the later rows after more rooms cleared since the last hatch.
constexpr int32_t kHatchRow0[] = {13, 18, 217, 85, 21, 231, 77};
constexpr int32_t kHatchRow1[] = {80, 14, 214, 249, 61, 256, 94, 29, 11, 12, 281, 244, 92, 40};
constexpr int32_t kHatchRow2[] = {220, 246, 228, 215, 206, 240, 255, 289, 16, 22, 205, 288,
                                  54,  10,  284, 226, 26,  248, 229, 208, 211, 15, 23,  32,
                                  89,  27,  53,  38,  24,  279, 280, 58,  243, 305, 234};
constexpr int32_t kHatchRow3[] = {238, 251, 253, 25,  278, 227, 221, 252, 57,  59,  55,  56,  259, 258, 257, 254,
                                  41,  216, 210, 224, 219, 86,  90,  300, 283, 286, 35,  34,  304, 303, 301, 242};
constexpr int32_t kHatchRow4[] = {87, 88, 230, 204, 60, 276, 213, 225, 282, 209, 277, 91};
constexpr int32_t kHatchRow5[] = {285, 237, 223, 306, 241, 39};
struct HatchRow
{
    const int32_t* Types;
    uint32_t Count;
};
constexpr HatchRow kHatchRows[] = {
    {kHatchRow0, std::size(kHatchRow0)}, {kHatchRow1, std::size(kHatchRow1)}, {kHatchRow2, std::size(kHatchRow2)},
    {kHatchRow3, std::size(kHatchRow3)}, {kHatchRow4, std::size(kHatchRow4)}, {kHatchRow5, std::size(kHatchRow5)},
};
constexpr int32_t kRoomsPerRow = 3;
constexpr float kHatchlingHealth = 1.5f;
constexpr float kShellLift = -14.0f;

// Scales a 32-bit draw to the range 0 to 1. The division runs in double, but narrowing the very
// largest draws to float can round them up to exactly 1.
float Draw(RNG& rng)
{
    return static_cast<float>(static_cast<double>(rng.Next()) / 4294967296.0);
}

// The -1 rows of the flag tables give an empty mask here, so OR-ing one in changes nothing and
// TearFlagBit is not asked for a negative bit.
uint64_t FlagOf(int32_t bit)
{
    return bit < 0 ? 0 : TearFlagBit(bit);
}

// Row 0 is for no cleared rooms, then three rooms share a row: 1 to 3 give row 1, 4 to 6 give row
// 2, and 13 or more stay on row 5. Seven rooms give (7 - 1) / 3 + 1 = 3.
const HatchRow& HatchRowFor(int32_t roomsCleared)
{
    const int32_t row = roomsCleared <= 0 ? 0 : (roomsCleared - 1) / kRoomsPerRow + 1;
    return kHatchRows[std::min<int32_t>(row, static_cast<int32_t>(std::size(kHatchRows)) - 1)];
}

// The record whose skin the shooter wears: a random unlocked one, else one from the fallback on.
const BabyConfig* PickBabyLook(RNG& rng)
{
    const EntityConfig* store = GetEntityConfig();
    if (store == nullptr || store->Babies.empty())
        return nullptr;
    const auto count = static_cast<uint32_t>(store->Babies.size());
    for (int32_t tries = 0; tries < kLookTries; ++tries)
    {
        const BabyConfig& baby = store->Babies[rng.Next() % count];
        // A negative Achievement marks a record that needs no unlocking.
        if (baby.Achievement < 0 || Run::IsAchievementUnlocked(baby.Achievement))
            return &baby;
    }
    // The fallback does not test achievements. With 100 records it draws from 59 to 99; a table of
    // 59 or fewer has nothing past the fallback index, so the whole table is used and the modulo
    // below cannot be by zero.
    if (count <= static_cast<uint32_t>(kFallbackBabyRecord))
        return &store->Babies[rng.Next() % count];
    return &store->Babies[kFallbackBabyRecord + rng.Next() % (count - kFallbackBabyRecord)];
}

} // namespace

void Entity_Familiar::UpdateRandomShooter()
{
    const uint32_t seed = InitSeed ^ Floor().FloorDungeonPlacementSeed();
    // SubType doubles as the "look chosen" mark. It becomes 1 even when no record was found, so
    // the default skin then stays and the pick is not repeated each step.
    if (SubType == 0)
    {
        RNG looks;
        looks.SetSeed(seed, kLookShiftIdx);
        if (const BabyConfig* baby = PickBabyLook(looks))
        {
            for (uint32_t layer = 0; layer < m_sprite.GetLayerCount(); ++layer)
                m_sprite.ReplaceSpritesheet(static_cast<int32_t>(layer), baby->Skin);
            m_sprite.LoadGraphics();
        }
        SubType = 1;
    }
    const Entity* player = GetPlayer();
    if (player != nullptr && !player->IsDead())
    {
        if (FireCooldown > 0)
            --FireCooldown;
        const int32_t direction = player->ShootDirection();
        if (direction < 0)
        {
            // Counts on after the player lets go: from the held value 8 it takes nine steps to
            // reach -1, where the head turns down once. Below zero the first test stops the count.
            if (HeadFrameDelay >= 0 && --HeadFrameDelay < 0)
            {
                m_sprite.SetFrame("Down", 0.0f);
                m_sprite.Stop();
            }
        }
        else
        {
            // Firing comes before the pose is worked out, because FireSeededTear raises
            // HeadFrameDelay and the firing frame should show in the same step.
            if (FireCooldown < 1)
                FireSeededTear(direction);
            const bool shooting = HeadFrameDelay > kHeldPoseFrames;
            if (shooting)
                --HeadFrameDelay;
            else
                HeadFrameDelay = kHeldPoseFrames;
            m_sprite.SetFrame(kHeadNames[direction & 3], shooting ? 2.0f : 0.0f);
            m_sprite.Stop();
        }
    }
    FollowParent();
}

// Needs a living link to the player, which UpdateRandomShooter has checked. The generator is
// seeded afresh for each shot, so while both seeds stay the same, the variant, damage, colour,
// speed and cooldown repeat from tear to tear.
void Entity_Familiar::FireSeededTear(int32_t direction)
{
    Entity* player = GetPlayer();
    RNG shots;
    shots.SetSeed(InitSeed ^ Floor().FloorDungeonPlacementSeed(), kShotShiftIdx);
    const float flagChance = Draw(shots) + 0.3f;
    const uint32_t variantRow = shots.Next() % std::size(kTearVariants);
    const uint32_t firstRow = shots.Next() % std::size(kFirstFlags);
    const uint32_t secondRow = shots.Next() % std::size(kSecondFlags);
    // The rows above are drawn even if this bit makes the shot plain. That keeps the number of
    // draws fixed, so the later values do not depend on it; adding or moving a draw changes what a
    // seed yields.
    const bool plain = (shots.Next() & 1u) != 0;
    int32_t tearVariant = 0;
    uint64_t flags = 0;
    if (!plain)
    {
        tearVariant = kTearVariants[variantRow];
        flags = FlagOf(kFirstFlags[firstRow]);
        // This roll comes from the shared random source, so the second flag can differ between
        // shots of the same seed. flagChance runs from 0.3 to 1.3 against a roll scaled by 2.7,
        // which is about 11 to 48 percent for an even roll from 0 to 1.
        if (RandomFloat() * 2.7f < flagChance)
            flags |= FlagOf(kSecondFlags[secondRow]);
    }
    // Damage lies between 2 and 6, or 4 and 12 with the doubling item.
    const float damage = (Draw(shots) * 4.0f + 2.0f) * (PlayerHolds(CollectibleFamiliarPower) ? 2.0f : 1.0f);
    const float fallOffset = Draw(shots) * 0.4f - 0.2f;
    const float red = Draw(shots);
    const float green = Draw(shots);
    const float blue = Draw(shots);
    const float speedFactor = Draw(shots) * 0.6f + 0.7f;
    const Vector2 aim = DirectionToVector(direction);
    // The factor of 0.7 to 1.3 gives 7 to 13 units of speed along the aim, on top of 1.2 times the
    // player's own velocity.
    const Vector2 velocity = player->Velocity * kPlayerSpeedShare + aim * kShotSpeed * speedFactor;
    auto* tear = Entity_Tear::From(
        ActiveRoom().Spawn(EntTear, tearVariant, Position + aim * kShotSpeed, velocity, this, 0, Random()));
    if (tear != nullptr)
    {
        tear->FallingSpeed = RandomFloat() * 0.2f + fallOffset;
        tear->FallingAcceleration = 0.0f;
        tear->CollisionDamage = tear->BaseDamage = damage;
        tear->SetTearFlags(flags);
        tear->Scale = tear->BaseScale = kTearScale;
        tear->ResetSpriteScale();
        tear->SetParent(this);
        tear->SetColor(ColorMod(red, green, blue, 1.0f, 0.0f, 0.0f, 0.0f), -1, 255, false, false);
        tear->TearIndex = static_cast<int32_t>(Random() & 1u);
        // The purple colour replaces the random one set above. A tear that already seeks from its
        // drawn flags keeps its random colour.
        if (PlayerHoldsTrinket(TrinketPurpleShots) && !tear->HasTearFlag(TearFlagSeekTarget))
        {
            tear->SetTearFlags(tear->TearFlags | TearFlagBit(TearFlagSeekTarget));
            tear->SetColor(kPurpleShot, -1, 255, false, false);
        }
    }
    HeadFrameDelay = kShootPoseFrames;
    // The last seeded draw gives 12 to 25 steps. It is set even if the tear could not be spawned.
    FireCooldown = static_cast<int32_t>(shots.Next() % 14 + 12);
}

void Entity_Familiar::UpdateEgg()
{
    if (m_sprite.IsEventTriggered("Spawn"))
        HatchEgg();
    if (m_sprite.IsFinished("Crack"))
        Visible = false;
    // Once the crack animation has ended the egg is hidden and stops following.
    if (Visible)
        FollowParent();
}

void Entity_Familiar::HatchEgg()
{
    const HatchRow& row = HatchRowFor(RoomClearCount);
    const int32_t type = row.Types[m_dropRNG.RandomInt(row.Count)];
    Entity* hatchling =
        ActiveRoom().Spawn(type, 0, Position, Vector2(), this, 0, m_dropRNG.GetSeed());
    if (hatchling != nullptr)
    {
        hatchling->AddCharmed(-1);
        if (auto* npc = Entity_NPC::From(hatchling); npc != nullptr && PlayerHolds(CollectibleFamiliarPower))
            npc->MakeChampion(m_dropRNG.GetSeed());
        // Scaling after MakeChampion means that health changed by the champion form is raised by
        // half as well.
        hatchling->MaxHitPoints *= kHatchlingHealth;
        hatchling->HitPoints *= kHatchlingHealth;
    }
    Run::PlaySound(SoundEggHatch, 1.0f, Index % 11, false, 1.0f);
    BloodExplode();
    if (Entity* shell = ActiveRoom().Spawn(EntEffect, EffectEggShell, Position, Vector2(), nullptr,
                                           EffectEggShellSubType, Random()))
    {
        shell->SetColor(ColorMod(1.0f, 1.0f, 1.0f, 1.0f, 0.8f, 0.8f, 0.8f), -1, 255, false, false);
        shell->PositionOffset = Vector2(0.0f, kShellLift);
        shell->Update();
    }
    // The next hatchling is again chosen by rooms cleared from here on, starting at the first row.
    RoomClearCount = 0;
}
