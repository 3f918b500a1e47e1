// The form-changing boss runs a worn form's own routine, up to three times a frame as it loses
// health, advancing the animation and the movement to match; some forms also roll extra attack
// starts on every run. A fresh form waits a few frames first.
#include <algorithm>
#include <cmath>

#include "Math/Interpolation.h"
#include "Math/Random.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/MirageParts.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoleDwellerIds.h"
#include "core/ids/LaterBossIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/RoomRuleIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/SplittingBossIds.h"
#include "entity/Entity_NPC.h"

using ZIRK::Math::Vector2;

namespace {

// The timer word's fields this step reads: boost frames and frames since the form was taken.
constexpr int kBoostShift = 7;
// The boost is eight bits wide and sits in bits 7 to 14 of the word.
constexpr uint64_t kBoostMask = 0xFF;
constexpr int kCounterShift = 25;
constexpr uint64_t kCounterMask = 0x3FF;
constexpr uint64_t kLowHalfMask = 0xFFFFFFFFull;
constexpr int32_t kTopSteps = 3;
constexpr int32_t kWaitPerStep = 4;
constexpr int32_t kFreshFormFrames = 30;
constexpr int32_t kCooldownClearFrames = 60;

constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateMove = 4;
constexpr int32_t kStateJump = 6;
constexpr int32_t kStateAttack1 = 8;
constexpr int32_t kStateAttack2 = 9;
constexpr int32_t kStateAttack3 = 10;
constexpr int32_t kStateAttack4 = 13;
constexpr int32_t kStateAttack5 = 14;
constexpr int32_t kStateHidden = 16;

constexpr int32_t kDasherStill = 10;
constexpr int32_t kSharingDasher = 1;
constexpr int32_t kSecondSwarmKeeper = 1;
constexpr int32_t kLaserSplitJumper = 1;
constexpr int32_t kFastBrute = 2;
constexpr int32_t kStomperLeg = 10;
constexpr int32_t kSummonerBody = 30;
constexpr int32_t kSummonerMinion = 10;
constexpr int32_t kGruntSounds = 3;

// How one frame is run: F is the health fraction, L the level from it, S the number of extra
// passes, N the limit on routine runs, A the extra animation steps, D the odds divisor for extra
// attacks, and Step the movement added per extra pass.
struct Speed
{
    float F = 1.0f;
    int32_t L = 0;
    int32_t S = 0;
    int32_t N = 1;
    int32_t A = 0;
    int32_t D = 3;
    Vector2 Step;

    // Sets passes, routine runs and animation together but leaves D and Step alone. It also
    // replaces a boosted S.
    void SetLevel(int32_t level)
    {
        L = level;
        S = level;
        N = level + 1;
        A = level;
    }
    // Two thirds of the steps: the level over the lower two thirds of health.
    int32_t TwoThirdsLevel() const { return static_cast<int32_t>(static_cast<uint32_t>(2.0f - 2.0f * F)); }
    // Truncation makes the thresholds: 60 percent health gives 1.2 and so level 1, 30 percent
    // gives 2.1 and so level 2.
    int32_t FullLevel() const { return static_cast<int32_t>(static_cast<uint32_t>(3.0f - 3.0f * F)); }
    // Reads S as it is at this moment, so the order against SetLevel matters. With a factor of 0.6
    // and S at 2, each extra pass moves by 0.4 of the velocity.
    void Scale(const Vector2& velocity, float factor) { Step = velocity * (factor * static_cast<float>(S) / 3.0f); }
};

Speed SpeedFromHealth(const Entity_NPC& npc)
{
    Speed speed;
    // A zero maximum logs through the lerp and leaves the form at one end of the range.
    speed.F = std::clamp(ZIRK::Math::InverseLerp(0.0f, npc.MaxHitPoints, npc.HitPoints), 0.0f, 1.0f);
    speed.SetLevel(speed.FullLevel());
    // Fixed here from health: 3 at level 0, 1 at level 2. Later level changes by the form rules do
    // not alter the attack odds.
    speed.D = kTopSteps - speed.L;
    return speed;
}

bool OneIn(int32_t d)
{
    // The clamp keeps a negative divisor from turning into a huge unsigned range.
    return RandomInt(static_cast<uint32_t>(std::max(d, 0))) == 0;
}

// The range is cut to a whole number: an exponent of 3 gives 1000, one of 1.5 gives 31.
bool OneInPowerOfTen(float exponent)
{
    return RandomInt(static_cast<uint32_t>(std::pow(10.0f, exponent))) == 0;
}

// The hopping forms stay out of their leaps while fresh; leaping slows them to one extra run.
void HoldLeapWhileFresh(Entity_NPC& npc, Speed& speed, int32_t counter, bool leaping, int32_t calmState)
{
    // The level becomes 1 whatever the health, so even an unhurt fresh form gets one extra pass.
    // The state is reset before the form's routine runs this frame.
    if (counter < kFreshFormFrames)
    {
        if (leaping)
            npc.State = calmState;
        speed.SetLevel(1);
    }
    else if (leaping)
    {
        speed.SetLevel(1);
    }
}

void ApplyFormRules(Entity_NPC& npc, Speed& speed, int32_t counter)
{
    const Vector2 v = npc.Velocity;
    // Forms without a rule of their own move by their full velocity on each extra pass. The
    // velocity is read once, before the routine runs, so later passes do not pick up changes to
    // it.
    speed.Step = v;
    switch (npc.Type)
    {
    case NpcSegmentedCrawler:
    case NpcSwallower:
    case NpcMaskedDasher:
    case NpcSlidingSpitter:
    case NpcLeapingSpawnerBoss:
    case NpcTrailChargerWorm:
    case NpcDarkeningChargerBoss: speed.Scale(v, 0.2f); break;
    case NpcHoppingBoss:
    case NpcLobbingPartnerBoss: speed.Scale(v, 0.4f); break;
    case NpcAnchoredSpawnerBoss:
    case NpcLaserHopperBoss:
    case NpcBeatingHeart:
    case NpcPinnedSpitterBoss:
        // Must come before Scale, which then uses the held level.
        HoldLeapWhileFresh(npc, speed, counter, npc.State == kStateAttack1, kStateIdle);
        speed.Scale(v, 0.4f);
        break;
    case NpcDoorFramedBoss:
        // This form gets no extra passes. Low health speeds it up through more frequent cooldown
        // resets instead, and none happen in its first 60 frames.
        if (counter > kCooldownClearFrames && OneIn(speed.D))
            npc.ProjectileCooldown = 0;
        speed.SetLevel(0);
        break;
    case NpcBurrowingWorm: speed.Scale(v, npc.Variant == 0 ? 0.2f : 1.0f); break;
    case NpcHeadlessFloaterBoss: speed.Scale(v, 1.5f); break;
    case NpcLaneDasherBoss:
        speed.Scale(v, npc.Variant == kDasherStill ? 0.0f : (npc.Variant == kSharingDasher ? 0.4f : 1.5f));
        break;
    case NpcSwarmKeeperBoss:
        if (npc.Variant == kSecondSwarmKeeper)
            speed.Scale(v, 0.4f);
        break;
    case NpcSplittingJumperBoss:
        if (npc.Variant == kLaserSplitJumper)
            HoldLeapWhileFresh(npc, speed, counter, npc.State == kStateAttack2 || npc.State == kStateAttack3,
                               kStateIdle);
        break;
    case NpcTeleportingTwinBoss: speed.Scale(v, 1.0f); break;
    case NpcSplittingLeaperBoss: speed.Scale(v, 0.6f); break;
    case NpcBodyAndHeadBoss: speed.Scale(v, npc.Variant == kFastBrute ? 0.1f : 0.2f); break;
    case NpcLeapingLaserBoss:
        speed.Scale(v, 0.6f);
        // This frame's level is already worked out; the next frame measures health against the
        // lowered maximum.
        npc.MaxHitPoints = npc.HitPoints;
        break;
    case NpcTransformingBoss:
        if (npc.Variant == kStomperLeg)
        {
            if (OneIn(speed.D))
                npc.StateFrame = 0;
            speed.SetLevel(speed.TwoThirdsLevel());
            speed.Scale(v, 0.2f);
        }
        else
        {
            speed.Scale(v, 0.0f);
            speed.SetLevel(speed.FullLevel());
        }
        break;
    // The routine still runs extra times, but the animation gets no extra steps.
    case NpcStompingBoss: speed.A = 0; break;
    case NpcFlyHost:
        speed.SetLevel(speed.TwoThirdsLevel());
        speed.Scale(v, 0.6f);
        break;
    case NpcSlidingSummonerBoss:
        speed.Scale(v, 0.2f);
        // A ceiling, not a promise: with S at 0 there is only one pass and so one run.
        speed.N = 2;
        break;
    case NpcPinnedLaserBoss:
        // Put back on its target position each frame, even during the opening wait; extra passes
        // then move it against its velocity.
        npc.Position = npc.TargetPosition;
        speed.Scale(v, -1.0f);
        break;
    case NpcRollingBoss:
        if (npc.State == kStateJump)
            speed.SetLevel(0);
        break;
    case NpcScreamingFlyerBoss:
        speed.Scale(v, 0.2f);
        // The step above was scaled with the earlier S and is kept. At 30 percent health without a
        // boost it was scaled for two passes, while outside the attack state only one extra pass
        // now runs.
        speed.SetLevel(npc.State == kStateAttack1 ? 0 : speed.TwoThirdsLevel());
        break;
    case NpcAngelBossA:
    case NpcAngelBossB:
    case NpcSplittingSwarmBoss:
        speed.Scale(v, 0.2f);
        // Low health makes these forms move, animate and roll more often, while their routine runs
        // once a frame.
        speed.N = 1;
        break;
    case NpcFadingSummoner: speed.Scale(v, 1.0f); break;
    case NpcBombThrower:
        speed.Scale(v, 1.0f);
        speed.SetLevel(speed.TwoThirdsLevel());
        break;
    case NpcLaserTwin:
        speed.Scale(v, 0.6f);
        speed.SetLevel(speed.TwoThirdsLevel());
        break;
    case NpcHeadThrower: speed.Scale(v, 0.4f); break;
    case NpcDarkBoss: speed.SetLevel(0); break;
    default: break;
    }
}

void PlayAttack(Entity_NPC& npc, const char* name)
{
    BossHelpers::Restart(npc.GetSprite(), name);
}

// Starts an attack only from idle, so a running one is never cut short. State and animation are
// set together, before the routine runs in the same pass.
void RollLeapOrTaunt(Entity_NPC& npc, const Speed& speed)
{
    if (npc.State != kStateIdle || !OneIn(speed.D))
        return;
    if (Random() % 2 == 0)
    {
        npc.State = kStateAttack1;
        PlayAttack(npc, "Taunt");
        return;
    }
    npc.State = kStateJump;
    npc.PlaySound(SoundBossLeap, 1.0f, 2, false, 1.0f);
    PlayAttack(npc, "JumpUp");
}

void RollHeadShedder(Entity_NPC& npc, const Speed& speed)
{
    // One in 1000 per roll at level 0, one in 10 at level 2. Extra passes roll again, so the rate
    // climbs with falling health in two ways.
    if (npc.State != kStateMove || !OneInPowerOfTen(static_cast<float>(speed.D)))
        return;
    npc.StateFrame = 0;
    const bool headless = npc.I1 != 0;
    if (Random() % 2 == 0)
    {
        npc.State = kStateAttack4;
        PlayAttack(npc, headless ? "HeadlessAttack2" : "Attack2");
    }
    else
    {
        npc.State = kStateAttack1;
        PlayAttack(npc, headless ? "HeadlessAttack1" : "Attack1");
    }
}

void RollLaneDasher(Entity_NPC& npc, const Speed& speed)
{
    if (npc.State != kStateMove || npc.Variant == kDasherStill || !OneInPowerOfTen(static_cast<float>(speed.D)))
        return;
    if (Random() % 2 == 0)
    {
        npc.State = kStateAttack1;
        npc.StateFrame = 0;
        PlayAttack(npc, "Attack1");
        return;
    }
    // The mask of 3 picks one of four sounds with consecutive ids.
    npc.PlaySound(SoundBurrowGrowlFirst + static_cast<int32_t>(Random() & kGruntSounds), 1.0f, 2, false, 1.0f);
    npc.State = kStateJump;
    npc.StateFrame = 0;
    PlayAttack(npc, "Attack2");
}

void RollSlowingSummoner(Entity_NPC& npc, const Speed& speed)
{
    if (npc.State != kStateMove || npc.Variant == kSummonerMinion)
        return;
    const bool body = npc.Variant == kSummonerBody;
    // At level 2 the body starts an attack about once in 316 rolls, the other variants about once
    // in 3. The body has a single attack here, the others choose among three.
    if (!OneInPowerOfTen((body ? 2.5f : 0.5f) * static_cast<float>(speed.D)))
        return;
    constexpr int32_t kChoices[] = {kStateAttack4, kStateAttack1, kStateAttack5};
    npc.State = body ? kStateAttack4 : kChoices[Random() % 3];
    npc.StateFrame = 0;
}

void RollExtraAttack(Entity_NPC& npc, const Speed& speed)
{
    switch (npc.Type)
    {
    case NpcHoppingBoss:
    case NpcLaserHopperBoss: RollLeapOrTaunt(npc, speed); break;
    case NpcSwallower:
        // The roll comes last, so no random number is drawn unless the form could start the
        // attack.
        if (npc.Variant == 0 && npc.State == kStateMove && npc.StateFrame == 0 && OneIn(speed.D))
            npc.State = kStateAttack4;
        break;
    case NpcHeadShedderBoss: RollHeadShedder(npc, speed); break;
    case NpcLaneDasherBoss: RollLaneDasher(npc, speed); break;
    case NpcSlowingSummonerBoss: RollSlowingSummoner(npc, speed); break;
    case NpcSplittingLeaperBoss:
        // Not a roll: the hidden state is swapped for idle before the routine can act on it.
        if (npc.State == kStateHidden)
            npc.State = kStateIdle;
        break;
    default: break;
    }
}

void AdvanceSprite(Entity_NPC& npc)
{
    if (npc.GetSprite().Loaded)
        npc.GetSprite().Update();
}

void StoreTimer(Entity_NPC& npc, uint64_t boost)
{
    // The old field is cleared before the new value is merged, or leftover bits would mix into the
    // count.
    const uint64_t word = npc.MirageStateBits & ~(kBoostMask << kBoostShift);
    npc.MirageStateBits = (word | (boost << kBoostShift)) & kLowHalfMask;
}

} // namespace

void AI_Mirage_FormAttacks(Entity_NPC& npc)
{
    // Leaves before anything is touched, the stored boost included.
    if (npc.HitPoints == 0.0f)
        return;
    Speed speed = SpeedFromHealth(npc);
    uint64_t boost = (npc.MirageStateBits >> kBoostShift) & kBoostMask;
    const int32_t counter = static_cast<int32_t>((npc.MirageStateBits >> kCounterShift) & kCounterMask);
    if (boost != 0)
    {
        --boost;
        // Only the passes rise to 3. Routine runs and animation steps keep the level from health,
        // so a boost mostly adds movement and attack rolls.
        speed.S = kTopSteps;
    }
    // Comes before the wait because the wait's length depends on S. State, position and cooldown
    // changes made by the form rules therefore apply on waiting frames as well.
    ApplyFormRules(npc, speed, counter);
    // With S at 2 the form waits through counters 0 to 8, with S at 0 only through 0. Returning
    // here skips StoreTimer, so waiting uses up no boost.
    if (counter <= kWaitPerStep * speed.S)
    {
        AdvanceSprite(npc);
        return;
    }
    // Pass 0 is the ordinary frame and adds no step or animation of its own. With S at 3 and both
    // N and A from level 1, pass 1 animates, moves and runs the routine, while passes 2 and 3 only
    // roll and move.
    for (int32_t i = 0; i <= speed.S; ++i)
    {
        RollExtraAttack(npc, speed);
        if (i > 0)
        {
            if (i <= speed.A)
                AdvanceSprite(npc);
            npc.Position += speed.Step;
        }
        if (i < speed.N)
            npc.UpdateAI();
    }
    StoreTimer(npc, boost);
}
