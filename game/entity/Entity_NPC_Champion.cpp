/*
 * Decides which NPCs become champions or coloured bosses, applies the stats, scale and tint of
 * that choice, and hands out the reward when a champion dies. LoadConfig sends bosses to the boss
 * colours and lets the others roll for champion status, passing one random stream on to the colour
 * draw. Morph clears the old champion effects and goes through LoadConfig again, while
 * MakeChampion converts an NPC without it. The champion colour index links the steps: while
 * negative it is still to be drawn, and afterwards stats, tint and drops follow from it.
 */
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "System/Log.h"
#include "core/Difficulty.h"
#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SeedEffectIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcColorTable.h"
#include "entity/NpcTraits.h"
#include "entity/PickupNeeds.h"
#include "roomgrid/RoomGrid.h"
#include "entity/FirstPlayer.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kChampionShiftIdx = 1;
constexpr uint32_t kBossColorShiftIdx = 5;
constexpr uint32_t kMakeChampionShiftIdx = 33;
constexpr uint32_t kLayoutNoChampions = 4;
constexpr int32_t kLateStage = 5;
constexpr float kTwoPi = 6.2831855f;
constexpr int32_t kMidColors[3] = {3, 4, 12};
constexpr int32_t kLateRareColors[3] = {8, 9, 11};
constexpr int32_t kSizeColors[6] = {14, 15, 16, 17, 18, 19};
constexpr int32_t kLateColors[4] = {20, 21, 22, 23};
constexpr int32_t kCommonColors[7] = {0, 1, 2, 5, 7, 10, 13};

bool IsHardDifficulty()
{
    const int32_t difficulty = CurrentStepFacts().Difficulty;
    return difficulty == 1 || difficulty == 3;
}

// A placeholder type and the kind it stands for on normal and on hard difficulty.
struct Placeholder
{
    int32_t Type;
    int32_t NormalType;
    int32_t NormalVariant;
    int32_t HardType;
    int32_t HardVariant;
};

// Type 302, for example, turns into 208 on normal and 257 on hard. Type 231 stands for itself, so
// for it only the variant changes, to 0.
constexpr Placeholder kPlaceholders[] = {
    {231, 231, 0, 231, 0}, {300, 27, 0, 27, 0},   {301, 32, 0, 32, 0}, {302, 208, 0, 257, 0},
    {303, 29, 1, 250, 0},  {304, 240, 0, 242, 0}, {305, 29, 0, 29, 0},
};

// The trinket and active-item doublings that both chances share.
float DoubledByLuck(float chance)
{
    // The active item counts only together with the trinket: 0.2 becomes 0.4 with the trinket
    // alone and 0.8 with both.
    if (!FirstPlayer::HasTrinket(TrinketChampionLuck))
        return chance;
    chance *= 2.0f;
    if (FirstPlayer::ActiveItem() == CollectibleTrinketBoost)
        chance *= 2.0f;
    return chance;
}

Vector2 RandomUnit()
{
    const float angle = RandomFloat() * kTwoPi;
    return Vector2(std::cos(angle), std::sin(angle));
}

} // namespace

// One draw picks the band, and a second draw picks within it. The limits are cumulative, so the
// order of the tests matters. A draw of 0.03 gives a rare colour from stage 5 on, but at stage 4
// it falls through to the middle colours.
int32_t Entity_NPC::DrawChampionColor(RNG& rng, int32_t stage, bool allowLate)
{
    const float r = rng.RandomFloat();
    const bool late = stage >= kLateStage;
    if (r < 0.01f && late)
        return 6;
    if (r < 0.05f && late)
        return kLateRareColors[rng.RandomInt(3)];
    if (r < 0.15f)
        return kMidColors[rng.RandomInt(3)];
    if (r < 0.3f)
        return kSizeColors[rng.RandomInt(6)];
    // When this band is closed, its 5 % goes to the common colours below.
    if (r < 0.35f && late && allowLate)
        return kLateColors[rng.RandomInt(4)];
    return kCommonColors[rng.RandomInt(7)];
}

void Entity_NPC::LoadConfig()
{
    RNG rng;
    // Seeding from InitSeed makes the rolls repeatable for the same NPC under the same conditions.
    rng.SetSeed(InitSeed, kChampionShiftIdx);
    m_isBoss = false;
    Entity::LoadConfig();
    if (m_config == nullptr)
    {
        Log(LOG_WARN, "No entity config for NPC %d.%d\n", Type, Variant);
        return;
    }
    if (!m_config->Anm2Path.empty())
        LoadSprite(m_config->Anm2Path);
    m_canShutDoors = m_config->ShutDoors;
    m_isBoss = m_config->Boss;
    // Bosses leave here, so they take neither the champion roll nor the champion set-up.
    if (m_isBoss)
    {
        ApplyBossColor();
        return;
    }
    if (m_config->Champion && !m_isChampion && !ActiveRoom().IsRoomInitialized() &&
        !ActiveRoom().RoomHasLayoutFlags(kLayoutNoChampions))
    {
        // The && skips the draw on later visits, and the lap draw happens only on a victory lap.
        // The colour is drawn from the same stream afterwards, so reordering these tests changes
        // which colours a given seed yields.
        const bool firstVisit = ActiveRoom().IsRoomFirstVisit() && ChampionChance() > rng.RandomFloat();
        const bool lap = Run::VictoryLap() >= 1 && rng.RandomFloat() < 0.25f;
        if (firstVisit || CurrentStepFacts().Challenge == ChallengeAllChampions || lap)
            m_isChampion = true;
    }
    // A champion already (one that morphed or took its spawner's state) gets its set-up too.
    if (m_isChampion)
        ApplyChampionSetup(rng);
}

// A sprite that already holds this file is not loaded again; the changes made to it in play are
// undone by hand instead. Both paths then end at scale 1 and, if there is a default animation,
// stopped on its first frame. A failed load leaves early, before any of that.
void Entity_NPC::LoadSprite(const std::string& path)
{
    if (!m_sprite.Loaded || m_sprite.Filename != path)
    {
        if (!m_sprite.Load(path, true))
            return;
    }
    else
    {
        m_sprite.RemoveOverlay();
        m_sprite.FlipX = false;
        m_sprite.FlipY = false;
        m_sprite.Rotation = 0.0f;
        m_sprite.Offset = Vector2();
        m_sprite.PlaybackSpeed = 1.0f;
    }
    m_sprite.Scale = Vector2(1.0f, 1.0f);
    if (!m_sprite.DefaultAnimation.empty() && m_sprite.SetAnimation(m_sprite.DefaultAnimation))
    {
        m_sprite.SetFrame(0.0f);
        m_sprite.Stop();
    }
}

// The order of the steps counts: the stage's 0.75 replaces what was added up before it, and the
// luck doubling comes after. Hard difficulty with the collectible gives 0.35, or 0.7 with the
// trinket. Results above 1 do no harm, as the chance is only compared with a random draw.
float Entity_NPC::ChampionChance() const
{
    const StepFacts facts = CurrentStepFacts();
    float chance = FirstPlayer::HasCollectible(CollectibleMoreChampions) ? 0.2f : 0.05f;
    if (IsHardDifficulty())
        chance += 0.15f;
    if (facts.Stage == StageTwelve)
        chance = 0.75f;
    chance = DoubledByLuck(chance);
    if (facts.HasSeedEffect(SeedAllChampions))
        chance = 1.0f;
    return chance;
}

// Only a boss with subtype 0 rolls for a colour; one that arrives with a subtype keeps it and just
// gets the matching look and stats. The roll writes its result into SubType, so a later call finds
// the colour already chosen.
void Entity_NPC::ApplyBossColor()
{
    const StepFacts facts = CurrentStepFacts();
    const std::vector<BossColor>& colors = m_config->BossColors;
    const int32_t count = static_cast<int32_t>(colors.size());
    if (count == 0)
        return;
    if (SubType == 0 && Run::IsAchievementUnlocked(AchievementBossColors))
    {
        float chance = Run::IsAchievementUnlocked(AchievementMoreBossColors) ? 0.3f : 0.1f;
        if (facts.Difficulty == DifficultyWaveHard)
            chance = 0.6f;
        chance = DoubledByLuck(chance);
        if (facts.Challenge == ChallengeAllChampions || Run::VictoryLap() >= 1)
            chance = 1.0f;
        RNG rng;
        // The seed belongs to the room, not to the NPC, so bosses in one room that have the same
        // chance and number of colours roll alike.
        rng.SetSeed(ActiveRoom().RoomSpawnSeed(), kBossColorShiftIdx);
        if (chance > rng.RandomFloat())
            SubType = static_cast<int32_t>(rng.RandomInt(static_cast<uint32_t>(count))) + 1;
        if (Type == NpcWithoutSecondColor && SubType == BossColorSecond && facts.Challenge == ChallengeFear)
            SubType = 0;
    }
    // Subtype 0 is the plain look; colour n sits in slot n - 1.
    const int32_t slot = SubType - 1;
    if (slot < 0 || slot >= count)
        return;
    const BossColor& color = colors[static_cast<size_t>(slot)];
    // The config counts colours from 1 and the table from 0; -1 stands for no boss colour, which
    // ResetColor relies on.
    m_bossColorIdx = color.Index - 1;
    if (m_bossColorIdx < 0 || m_bossColorIdx >= NpcColorTable::kBossRows)
    {
        Log(LOG_ERROR, "Invalid boss color idx: %d\n", m_bossColorIdx);
        m_bossColorIdx = -1;
        ResetColor();
        return;
    }
    m_sprite.Scale = m_sprite.Scale * color.Scale;
    m_scale = color.Scale;
    MaxHitPoints *= color.HitPointFactor;
    ResetColor();
}

// Doubles the health first, so the colour factors build on that: colour 19 ends at 3 times the
// config's health and colour 22 at 6 times. A colour that is already set, such as one given by
// Morph, is kept and nothing is drawn.
void Entity_NPC::ApplyChampionSetup(RNG& rng)
{
    MaxHitPoints *= 2.0f;
    // An NPC that does no contact damage stays harmless here, unless its colour sets the damage
    // below.
    if (CollisionDamage > 0.0f)
        CollisionDamage = 2.0f;
    if (m_championColor < 0)
        m_championColor = DrawChampionColor(rng, CurrentStepFacts().Stage, true);
    if (m_championColor == 12 && NpcTraits::Has(Type, Variant, NpcTrait::NeverRegenerates))
        m_championColor = 0;
    ResetColor();
    ApplyChampionScale();
    // Colours 22 and 23 are not among the shared stats, so they get past this return.
    if (ApplyChampionStats())
        return;
    switch (m_championColor)
    {
    case 22: MaxHitPoints *= 3.0f; break;
    case 23: CollisionDamage = 4.0f; break;
    default: break;
    }
}

// Colour 18 halves the collision size along with the sprite; colour 19 and the rest change only
// the drawn scale. Size is halved from its current value, so a second call without a reset in
// between would halve it again.
void Entity_NPC::ApplyChampionScale()
{
    float factor = 1.15f;
    if (m_championColor == 18)
    {
        factor = 0.5f;
        SetSize(Size * 0.5f, SizeMulti, m_config != nullptr ? m_config->NumGridCollisionPoints : -1);
    }
    else if (m_championColor == 19)
    {
        factor = 1.5f;
    }
    m_scale = factor;
    m_sprite.Scale = Vector2(1.0f, 1.0f) * factor;
}

// The stats that the colours share whichever way the NPC became a champion; false for a
// colour with none of them.
bool Entity_NPC::ApplyChampionStats()
{
    switch (m_championColor)
    {
    case 0: MaxHitPoints *= 1.333f; break;
    case 1: m_speedMultiplier = 1.333f; break;
    case 4: m_speedMultiplier = 0.8f; break;
    case 7: MaxHitPoints *= 0.333f; m_speedMultiplier = 0.8f; break;
    case 8: m_gridCollisionClass = EntityGridCollisionClass::Walls; break;
    // Gives 60 to 89 updates before the first fade.
    case 9: m_fadeTimer = static_cast<int32_t>(Random() % 30) + 60; break;
    case 10: m_championTimer = static_cast<int32_t>(Random() % 20) + 40; break;
    case 11:
        if (Entity* ring = ActiveRoom().Spawn(EntEffect, EffectPullRing, Position, Vector2(), this, 0, Random()))
            ring->SetParent(this);
        break;
    case 18: MaxHitPoints *= 0.333f; m_speedMultiplier *= 1.333f; break;
    case 19: MaxHitPoints *= 1.5f; m_speedMultiplier *= 0.9f; CollisionDamage = 4.0f; break;
    default: return false;
    }
    return true;
}

// Does nothing to an NPC that is a champion already, so the health cannot be doubled twice. It
// repeats the set-up steps with the caller's seed and without the late colours 20 to 23.
void Entity_NPC::MakeChampion(uint32_t seed)
{
    if (m_isChampion)
        return;
    m_isChampion = true;
    CollisionDamage = 2.0f;
    MaxHitPoints *= 2.0f;
    RNG rng;
    rng.SetSeed(seed, kMakeChampionShiftIdx);
    if (m_championColor < 0)
        m_championColor = DrawChampionColor(rng, CurrentStepFacts().Stage, false);
    ApplyChampionScale();
    // Colour 17 has no shared stats, so the call returns false for it and the guard is spawned.
    if (!ApplyChampionStats() && m_championColor == 17)
    {
        if (Entity* guard = ActiveRoom().Spawn(NpcCornFly, 0, Position, Vector2(), this, 0, Random()))
            guard->SetParent(this);
    }
    // The refill comes after the last health factor, so the NPC starts at its new full health.
    HitPoints = MaxHitPoints;
    ResetColor();
}

// Returns false when nothing would change. Placeholders are resolved first, so the comparison sees
// the kind the NPC would really become. A negative colour means keep the present champion state.
bool Entity_NPC::Morph(int32_t type, int32_t variant, int32_t subtype, int32_t championColor)
{
    ResolvePlaceholderEntityType(type, variant);
    if (type == Type && variant == Variant && subtype == SubType &&
        (championColor < 0 || championColor == m_championColor))
        return false;
    Type = type;
    Variant = variant;
    SubType = subtype;
    if (championColor >= 0)
    {
        // Colours beyond the table are cut to its last entry.
        m_championColor = std::min(championColor, kChampionColorCount - 1);
        m_isChampion = true;
    }
    EntityConfig* store = GetEntityConfig();
    const EntityConfig::Entity* record = store != nullptr ? store->GetEntity(type, variant, subtype) : nullptr;
    // Must come before LoadConfig, which gives the champion set-up to whatever still carries the
    // flag.
    if (record == nullptr || !record->Champion)
    {
        m_championColor = -1;
        m_isChampion = false;
    }
    // The champion set-up changes only the fields its colour needs, and some of them by
    // multiplying, so leftovers from the old colour have to be cleared before LoadConfig runs.
    m_fadeTimer = 0;
    m_fadeState = 0;
    m_fadeAlpha = 1.0f;
    m_speedMultiplier = 1.0f;
    m_championTimer = 0;
    m_regenFrame = 0;
    ResetColor();
    m_scale = 1.0f;
    m_sprite.Scale = Vector2(1.0f, 1.0f);
    LoadConfig();
    // Health carries over but is capped: 50 points with a new maximum of 30 become 30, while 10
    // stay 10.
    HitPoints = std::min(HitPoints, MaxHitPoints);
    Pathfinder.Reset();
    if (m_config != nullptr && m_config->Bestiary)
        m_encounterRecorded = true;
    return true;
}

// Champion colour wins over boss colour, and that over the base colour. Call it after changing any
// of these, since the tint does not follow by itself.
void Entity_NPC::ResetColor()
{
    if (m_isChampion)
        m_sprite.Color = NpcColorTable::Champion(m_championColor);
    else if (m_bossColorIdx >= 0)
        m_sprite.Color = NpcColorTable::Boss(m_bossColorIdx);
    else
        m_sprite.Color = BaseColor;
}

void Entity_NPC::SpawnChampionDrop(int32_t variant, int32_t subtype)
{
    if (FirstPlayer::CarriesItem(CollectibleNeededDrops))
        ReplaceByNeededPickup(variant, subtype);
    const RoomGrid* grid = CurrentStepFacts().Grid;
    const Vector2 position = grid != nullptr ? grid->FindFreeTilePosition(Position, 40.0f) : Position;
    ActiveRoom().Spawn(EntPickup, variant, position, Vector2(), this, subtype, m_dropRNG.Next());
}

// Both arguments are rewritten in place; without a description of the needs they keep the drop the
// colour had chosen.
void Entity_NPC::ReplaceByNeededPickup(int32_t& variant, int32_t& subtype) const
{
    PickupNeeds needs;
    if (!FirstPlayer::DescribePickupNeeds(needs))
        return;
    EntityList* list = ActiveRoom().RoomEntities();
    needs.TrinketInRoom = list != nullptr && list->CountByType(EntPickup, PickupTrinket, -1) > 0;
    ChooseNeededPickup(needs, variant, subtype);
}

// Each tint component moves 30 % of the way toward the floor's colour under the NPC, a little
// darker, so the champion fades into the floor as it walks.
void Entity_NPC::TakeFloorColor()
{
    ZIRK::Graphics::Color pixel;
    if (!ActiveRoom().RoomFloorPixel(Position, pixel))
        return;
    // With a floor value of 0.5 the goal is 0.45, so a tint of 1.0 goes to 0.835 and then to about
    // 0.72.
    const float floor[4] = {pixel.R, pixel.G, pixel.B, pixel.A};
    for (int i = 0; i < 4; ++i)
        m_sprite.Color.Tint[i] += (floor[i] * 0.9f - m_sprite.Color.Tint[i]) * 0.3f;
}

void Entity_NPC::ChampionDeathEffects()
{
    const StepFacts facts = CurrentStepFacts();
    // Drawn even where the result goes unused, so the drop stream advances equally on every
    // difficulty.
    const uint32_t draw = m_dropRNG.Next();
    const int32_t difficulty = facts.Difficulty;
    // Difficulty 1 lets one death in three drop something, difficulties 2 and 3 none.
    bool drops = !(difficulty == 1 && draw % 3 != 0) && Run::VictoryLap() < 1 &&
                 facts.Challenge != ChallengeAllChampions && SpawnerType != NpcPlaceholderByStage &&
                 difficulty != 2 && difficulty != 3;
    // This comes on top of the test above: on difficulty 1 about one death in 60 still pays.
    if (drops && facts.Stage == StageTwelve)
        drops = m_dropRNG.Next() % 20 == 0;
    // These effects do not depend on the drop roll. Colours 15 and 17 end here, while 13 fires its
    // shots and may drop a pickup as well.
    switch (m_championColor)
    {
    case 15:
        for (int i = 0; i < 2; ++i)
            ActiveRoom().Spawn(Type, Variant, Position + RandomUnit() * 14.0f, Vector2(), this, 0, m_dropRNG.Next());
        return;
    case 17:
        ActiveRoom().Spawn(NpcFlyGuard, 0, Position, Vector2(), this, 0, Random());
        return;
    case 13:
        FireProjectiles(Position, Vector2(7.0f, 0.0f), 8, ProjectileParams());
        break;
    default:
        break;
    }
    if (!drops)
        return;
    switch (m_championColor)
    {
    case 0: case 20: SpawnChampionDrop(10, 1); break;
    case 1: SpawnChampionDrop(90, 0); break;
    case 2: SpawnChampionDrop(70, 0); break;
    case 3:
        for (uint32_t i = Random() % 3 + 1; i > 0; --i)
            SpawnChampionDrop(20, 0);
        break;
    case 4:
        for (int i = 0; i < 3; ++i)
            FirstPlayer::AddBlueFly(nullptr);
        break;
    case 5: SpawnChampionDrop(40, 0); break;
    case 6: SpawnChampionDrop(10, 4); break;
    case 7: SpawnChampionDrop(30, 0); break;
    case 8: SpawnChampionDrop(60, 0); break;
    case 9: SpawnChampionDrop(360, 0); break;
    case 11: SpawnChampionDrop(350, 0); break;
    case 12: SpawnChampionDrop(10, 5); break;
    case 13: SpawnChampionDrop(10, 2); break;
    case 14: SpawnChampionDrop(300, 0); break;
    case 21:
        // Four to six flies.
        for (uint32_t i = m_dropRNG.RandomInt(3) + 4; i > 0; --i)
            FirstPlayer::AddBlueFly(nullptr);
        break;
    case 22:
        for (uint32_t i = m_dropRNG.RandomInt(2) + 2; i > 0; --i)
            SpawnChampionDrop(0, 4);
        break;
    default:
        break;
    }
}

// Returns false and leaves both arguments alone when the type is no placeholder or the achievement
// has switched the replacement off. The result is not looked up a second time.
bool ResolvePlaceholderEntityType(int32_t& type, int32_t& variant)
{
    if (Run::IsAchievementUnlocked(AchievementNoPlaceholders))
        return false;
    const bool hard = IsHardDifficulty();
    for (const Placeholder& placeholder : kPlaceholders)
    {
        if (placeholder.Type != type)
            continue;
        type = hard ? placeholder.HardType : placeholder.NormalType;
        variant = hard ? placeholder.HardVariant : placeholder.NormalVariant;
        return true;
    }
    return false;
}
