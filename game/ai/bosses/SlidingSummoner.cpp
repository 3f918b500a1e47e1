// The sliding summoner: a boss that idles, whistles up minions, dances and spits, or winds up and
// slides across the room in a chain of dashes that leave trails and splat against the walls, then
// rests. The gassy variant slides faster and trails gas; the subtype chooses what it summons.
#include <cstdint>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "animation/ColorMod.h"
#include "core/Run.h"
#include "core/ids/DropperFamilyIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/GridIds.h"
#include "core/ids/LaterBossIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/GridEntityType.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;
using namespace BossHelpers;

namespace {

// npc.State holds one of these values after SetUp, and AI_Type261 dispatches on it. With a value
// outside the set the boss only drips splats and brakes.
constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateSlide = 4;
constexpr int32_t kStateSpit = 8;
constexpr int32_t kStateWhistle = 9;
constexpr int32_t kStateDance = 10;
constexpr int32_t kStateWindUp = 11;
constexpr int32_t kStateTired = 16;
// Hits carrying this flag never hurt the poop-whistling form.
constexpr uint32_t kPoisonHit = 0x200;
// I2 counts the poops that whistles have placed and is not lowered when one is destroyed, so this
// caps the whole fight. Poops dropped while sliding are not counted.
constexpr int32_t kMostWhistledPoops = 6;
// The blob- and spider-whistling forms call no more while this many enemies live.
constexpr int32_t kWhistleEnemyLimit = 5;
// A thrown blob starts in its darting state.
constexpr int32_t kBlobDarting = 4;

bool IsGassy(const Entity_NPC& npc)
{
    return npc.Variant == SlidingSummonerGassy;
}

// Without a target the difference is the zero vector, which leaves the sprite unflipped in Spit.
Vector2 TargetDelta(Entity_NPC& npc)
{
    const Entity* target = npc.GetPlayerTarget();
    return target != nullptr ? target->Position - npc.Position : Vector2();
}

// Slide uses this color for the splats of both variants; npc.SplatColor only colors the ones from
// DripSplats.
ColorMod TrailColor()
{
    return ColorMod::FromBytes(0, 0, 0, 255, 65, 41, 35);
}

// I1 counts the extra slides already granted in the current chain, and I2 the poops whistled up so
// far.
void SetUp(Entity_NPC& npc)
{
    npc.State = kStateIdle;
    npc.StateFrame = 0;
    npc.SplatColor = IsGassy(npc) ? ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 0.6f, 0.4f, 0.0f) : TrailColor();
    npc.I1 = 0;
    npc.I2 = 0;
}

// The poop form shrugs off poison hits; the frame's damage as it came stays readable.
void RefusePoisonHits(Entity_NPC& npc)
{
    if (npc.SubType != SlidingSummonerPoops)
        return;
    const auto& hits = npc.GetPendingDamage();
    for (size_t i = 0; i < hits.size(); ++i)
    {
        // One matching flag is enough: the whole hit drops to 0, whatever other flags it carries.
        if ((hits[i].Flags & kPoisonHit) != 0)
            npc.SetPendingDamageAmount(i, 0.0f);
    }
}

// A cell where a poop may be put: inside the grid, empty or holding only a decoration or a web.
bool IsFreeDropCell(int32_t cell)
{
    // A negative cell is turned away before it can be used as an index. In a room of type
    // RoomTypeWithoutClamp no cell counts as free.
    if (cell < 0 || ActiveRoom().RoomType() == RoomTypeWithoutClamp)
        return false;
    const GridEntityType kind = ActiveRoom().GridTypeInCell(cell);
    return kind == GridEntityType::Null || kind == GridEntityType::Decoration || kind == GridEntityType::Web;
}

// Returns true only if the grid entity was really spawned, which WhistleUp relies on for its
// count.
bool PutPoop(Entity_NPC& npc, const Vector2& at, uint32_t variant)
{
    const int32_t cell = CellAt(at);
    if (!IsFreeDropCell(cell))
        return false;
    return ActiveRoom().SpawnGridEntityAt(cell, GridEntityType::Poop, variant, npc.GetDropRNG().Next(), 0);
}

void Idle(Entity_NPC& npc, bool hurt)
{
    npc.GetSprite().Play("Idle", false);
    const int32_t wait = IsGassy(npc) ? 15 : 30;
    const uint32_t chance = IsGassy(npc) ? 10 : 20;
    const uint32_t hurtChance = IsGassy(npc) ? 5 : 10;
    // The old value is compared, so from a counter of 0 the plain form first rolls on its 32nd
    // idle frame and the gassy one on its 17th.
    const int32_t before = npc.StateFrame++;
    // A hurt frame gets a second roll if the first fails. For the plain form that lifts the chance
    // from 5% to 0.05 + 0.95 * 0.1 = 14.5%, for the gassy one from 10% to 28%.
    if (before <= wait || !(Random() % chance == 0 || (hurt && Random() % hurtChance == 0)))
        return;
    // Whistle, wind-up and dance each come out a third of the time. While kDisabled is set the
    // wind-up's share goes to the dance, so no slide can begin.
    if (Random() % 3 == 0)
        npc.State = kStateWhistle;
    else if ((Random() & 1u) == 0 && !npc.HasEntityFlags(kDisabled))
        npc.State = kStateWindUp;
    else
        npc.State = kStateDance;
}

void PlayThen(Entity_NPC& npc, const char* animation, int32_t next)
{
    npc.GetSprite().Play(animation, false);
    npc.PlaySound(SoundBloodSpurt, 0.6f, 60, false, 1.0f);
    if (!npc.GetSprite().IsFinished(""))
        return;
    // Slide takes a positive StateFrame for a pause, so the counter must be zero when the wind-up
    // hands over.
    npc.State = next;
    npc.StateFrame = 0;
}

// The poop form is limited by its own count, the others by how many enemies are alive at this
// moment.
bool WhistleHeldBack(const Entity_NPC& npc)
{
    if (npc.SubType == SlidingSummonerPoops)
        return npc.I2 >= kMostWhistledPoops;
    return AliveEnemies(npc) >= kWhistleEnemyLimit;
}

void ThrowBlobsAtTarget(Entity_NPC& npc)
{
    const int count = static_cast<int>(Random() & 1u) + 1;
    const Vector2 dir = UnitOrZero(npc.CalcTargetPosition(0.0f) - npc.Position);
    for (int i = 0; i < count; ++i)
    {
        const float spread = 10.0f * RandomFloat();
        Entity_NPC* blob = SpawnNpc(NpcDartingBlob, DartingBlobOrange, npc.Position + dir * 30.0f + RandomVector() * spread, &npc);
        if (blob == nullptr)
            continue;
        blob->AddVelocity(dir * 15.0f);
        WakeAtOnce(blob);
        // Written after the wake-up call, so whatever state that leaves is replaced by the dart.
        blob->State = kBlobDarting;
    }
}

// The subtype is tested before the variant, so a gassy boss with the poop or spider subtype
// summons those instead of throwing blobs.
void WhistleUp(Entity_NPC& npc)
{
    if (npc.SubType == SlidingSummonerPoops)
    {
        // A blocked cell places nothing and does not use up one of the six.
        if (PutPoop(npc, FreeSpotNear(npc.Position, 60.0f), PoopRed))
            ++npc.I2;
    }
    else if (npc.SubType == SlidingSummonerSpiders)
    {
        SpawnNpc(NpcSpider, 0, FreeSpotNear(npc.Position, 60.0f), &npc);
        if ((Random() & 1u) == 0)
            SpawnNpc(NpcSpider, 0, FreeSpotNear(npc.Position, 60.0f), &npc);
    }
    else if (IsGassy(npc))
    {
        ThrowBlobsAtTarget(npc);
    }
    else
    {
        // The enemy limit was checked once for the whole whistle, so with 4 enemies alive a pair
        // can still bring the total to 6.
        const int count = static_cast<int>(Random() & 1u) + 1;
        for (int i = 0; i < count; ++i)
            SpawnNpc(NpcDartingBlob, 0, FreeSpotNear(npc.Position, 60.0f), &npc);
    }
}

void Whistle(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Whistle", false);
    npc.PlaySound(IsGassy(npc) ? SoundGassyWhistle : SoundWhistle, 1.0f, 60, false, 1.0f);
    // A held-back whistle still plays to its end and leads on to the spit; only the summoning and
    // its sound are left out.
    if (sprite.IsEventTriggered("Spawn") && !WhistleHeldBack(npc))
    {
        WhistleUp(npc);
        npc.PlaySound(SoundBloodSpurt, 0.6f, 2, false, 1.0f);
    }
    if (!sprite.IsFinished(""))
        return;
    npc.State = kStateSpit;
    npc.StateFrame = 0;
}

void Spit(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Spit", false);
    const Vector2 d = TargetDelta(npc);
    if (sprite.IsEventTriggered("Shoot"))
    {
        Entity_NPC::ProjectileParams params;
        if (IsGassy(npc))
            params.Variant = ProjectileSplatter;
        // The spider form fires along a fixed vector wherever the target stands; the other forms
        // aim at the target with speed 10.
        if (npc.SubType == SlidingSummonerSpiders)
        {
            params.FallingSpeedModifier = -1.0f;
            params.FallingAccelModifier = 0.001f;
            npc.FireProjectiles(npc.Position, Vector2(10.0f, 0.0f), 8, params);
        }
        else
        {
            npc.FireProjectiles(npc.Position, UnitOrZero(d) * 10.0f, 2, params);
        }
        npc.PlaySound(SoundSlideSpit, 1.0f, 2, false, 1.0f);
    }
    // AI_Type261 clears FlipX on every frame, so the facing has to be set again on each frame
    // after the shot.
    if (sprite.WasEventTriggered("Shoot"))
        sprite.FlipX = d.X > 0.0f;
    if (!sprite.IsFinished(""))
        return;
    npc.State = kStateIdle;
    npc.StateFrame = 0;
}

// Counts the slides that follow the first: the poop form makes 4 in all, the spider form 1, and of
// the rest the gassy variant 2 and the plain one 3. The subtype outranks the variant.
int32_t ChainLength(const Entity_NPC& npc)
{
    if (npc.SubType == SlidingSummonerPoops)
        return 3;
    if (npc.SubType == SlidingSummonerSpiders)
        return 0;
    return IsGassy(npc) ? 1 : 2;
}

void LeaveTrailDrop(Entity_NPC& npc)
{
    // Only the first slide of a chain can leave a drop, one time in five. The sound plays even if
    // PutPoop found no free cell.
    if (npc.I1 != 0 || Random() % 5 != 0)
        return;
    if (IsGassy(npc))
        SpawnNpc(NpcPulseMine, 0, npc.Position, &npc);
    else
        PutPoop(npc, npc.Position, 0);
    npc.PlaySound(SoundEffectFart, 1.0f, 2, false, 1.0f);
}

void Lunge(Entity_NPC& npc)
{
    const bool spiders = npc.SubType == SlidingSummonerSpiders;
    npc.Velocity += UnitOrZero(TargetDelta(npc)) * (spiders ? 15.0f : 10.0f);
    npc.PlaySound(SoundSlideLunge, 1.0f, 30, false, 1.0f);
    LeaveTrailDrop(npc);
}

int32_t GasTrailVariant(const Entity_NPC& npc)
{
    // Slowed is tested first and so wins when the boss is also poisoned.
    if (npc.HasEntityFlags(EntityFlag::Slowed))
        return EffectSlowCreep;
    if (npc.HasEntityFlags(EntityFlag::Poisoned))
        return EffectGreenCreep;
    return EffectSlipperyCreep;
}

void KeepSliding(Entity_NPC& npc)
{
    const float push = npc.SubType == SlidingSummonerSpiders ? 1.5f : 1.0f;
    // The push follows the current velocity rather than the target, so after the lunge the boss
    // does not steer after a player who moves aside.
    npc.AddVelocity(UnitOrZero(npc.Velocity) * push);
    if (!IsGassy(npc))
        return;
    if (npc.IsFrame(2, npc.Index))
        ActiveRoom().FartFrom(npc.Position, npc.Size + 20.0f, &npc);
    SpawnEffect(GasTrailVariant(npc), npc.Position, &npc, 0, 0.75f + 0.25f * RandomFloat());
}

void NextSlideOrRest(Entity_NPC& npc)
{
    if (npc.I1 < ChainLength(npc))
    {
        // Sets a pause of 12 to 15 frames, which Slide counts down before the next slide of the
        // chain.
        npc.StateFrame = 12 + static_cast<int32_t>(Random() & 3u);
        ++npc.I1;
        return;
    }
    npc.State = kStateTired;
    npc.StateFrame = 0;
    npc.I1 = 0;
}

void HitWall(Entity_NPC& npc)
{
    npc.TargetPosition = RandomRoomSpot(npc.Position, 0.0f);
    npc.PlaySound(SoundBloodSpurt, 1.0f, 2, false, 1.0f);
    SplatOnWall(npc, 1.0f, 2.0f);
}

void Slide(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    // A pause between two slides of the chain.
    const bool pausing = npc.StateFrame > 0;
    if (pausing)
    {
        npc.Friction *= 0.9f;
        // The old value is compared: at 1 the counter drops to 0 and the animation starts over, so
        // the next frame takes the sliding branch.
        if (npc.StateFrame-- == 1)
            Restart(sprite, "Slide");
    }
    else
    {
        sprite.Play("Slide", false);
        if (sprite.IsEventTriggered("Slide"))
            Lunge(npc);
    }
    // Applies during the pause as well, where the two factors together give 0.9 * 0.98 = 0.882.
    npc.Friction *= 0.98f;
    if (sprite.WasEventTriggered("Slide"))
        KeepSliding(npc);
    sprite.FlipX = npc.Velocity.X > 0.0f;
    if (npc.IsFrame(2, npc.Index))
    {
        if (Entity* splat = npc.MakeSplat(0.2f + 0.5f * RandomFloat()))
            splat->SetColor(TrailColor(), -1, 255, false, true);
    }
    // The finished slide starts the pause only once, not again on every frame of it.
    if (!pausing && (sprite.IsFinished("") || npc.HasEntityFlags(kDisabled)))
        NextSlideOrRest(npc);
    if (npc.CollidesWithGrid())
        HitWall(npc);
}

void Rest(Entity_NPC& npc)
{
    npc.GetSprite().Play("Tired", false);
    const int32_t r = static_cast<int32_t>(Random() % 30);
    // The limit is rolled anew on each frame, from 60 to 89, or 30 to 44 for the gassy variant.
    // The rest therefore gets likelier to end as the counter climbs through that range and cannot
    // outlast it.
    const int32_t limit = IsGassy(npc) ? (r + 60) / 2 : r + 60;
    if (npc.StateFrame++ > limit)
    {
        npc.State = kStateIdle;
        npc.StateFrame = 0;
    }
}

void DripSplats(Entity_NPC& npc)
{
    if (npc.HasEntityFlags(EntityFlag::InterpolationUpdate) || Run::IsPaused())
        return;
    // Adding the index staggers the drips, so bosses with neighboring indices do not splat on the
    // same frame.
    if ((CurrentStepFacts().FrameCount + npc.Index) % 5 != 0)
        return;
    if (Entity* splat = npc.MakeSplat(0.2f + 0.5f * RandomFloat()))
        splat->SetColor(npc.SplatColor, -1, 255, false, true);
}

} // namespace

void AI_Type261(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUp(npc);
        return;
    }
    npc.GetSprite().FlipX = false;
    // Read before poison hits are refused, so a hit that does no harm can still hasten the choice
    // made in Idle.
    const bool hurt = npc.GetFrameDamage() > 0.0f;
    RefusePoisonHits(npc);
    switch (npc.State)
    {
    case kStateIdle:
        Idle(npc, hurt);
        break;
    case kStateWindUp:
        PlayThen(npc, "BeforeSlide", kStateSlide);
        break;
    case kStateDance:
        PlayThen(npc, "Dance", kStateSpit);
        break;
    case kStateWhistle:
        Whistle(npc);
        break;
    case kStateSpit:
        Spit(npc);
        break;
    case kStateSlide:
        Slide(npc);
        break;
    case kStateTired:
        Rest(npc);
        break;
    default:
        break;
    }
    DripSplats(npc);
    // Tests the state after its handler has run, so the frame that ends the wind-up is already
    // spared the heavy braking.
    if (npc.State != kStateSlide)
        npc.Friction *= 0.7f;
}

namespace {
// The registration happens as a side effect of static initialization; the constant itself is not
// read.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcSlidingSummonerBoss, &AI_Type261);
} // namespace
