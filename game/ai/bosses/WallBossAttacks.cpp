// The wall boss's choice of attack and the attacks of its body besides the volleys: the charge
// beam, the head smash, the hide with its waves of earlier bosses, and the summons.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/WallBoss.h"
#include "animation/ANM2.h"
#include "core/Run.h"
#include "core/ids/LaterBossIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/RoomRuleIds.h"
#include "core/ids/WallBossIds.h"
#include "entity/EntityConfig.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;

namespace WallBoss {
namespace {

// Draws the body's next attack at random by weight and runs the attacks that are not volleys.
// While the boss is idle, ChooseAttack waits until the hands are free, gets the weights from
// AttackWeights, and Take turns the drawn number into a new state for the body or orders for the
// hands. The last two attacks, in I2 and V2.X, shift the weights so that repeats become rare. Each
// attack routine is then called once per update, follows its animation and the step byte, and puts
// the boss back to idle at the end. Hide and Summon both place their enemies through SpawnRow.
constexpr int32_t kChoiceEvery = 30;
constexpr uint32_t kChoiceChance = 70;
constexpr int32_t kBusyShots = 5;
constexpr int32_t kRevealStep = 10;

struct Entry
{
    int32_t Type;
    int32_t Variant;
};

// A row of entries placed along the bottom of the room; Places is n of the placing rule.
struct Row
{
    // Entries beyond Count are zero-filled and must not be read. Places can be smaller than Count:
    // the crawlers have four entries and one place.
    Entry Entries[4];
    int32_t Count;
    int32_t Places;
};

// The hide waves by phase and step 1..3; a count of 0 ends the hide.
constexpr Row kWaves[3][3] = {
    {{{{NpcHeadlessFloaterBoss, 0}, {NpcHeadShedderBoss, 0}}, 2, 2},
     {{{NpcLaneDasherBoss, 0}, {NpcSlowingSummonerBoss, 0}}, 2, 2},
     {{}, 0, 0}},
    {{{{NpcSplittingBlobBoss, WallBossDarkSummon}}, 1, 1},
     {{{NpcChaserBoss, WallBossDarkSummon}, {NpcBomberBoss, WallBossDarkSummon}}, 2, 2},
     {{{NpcLaneShooterBoss, WallBossDarkSummon},
       {NpcWanderingAttackerBoss, WallBossDarkSummon},
       {NpcCrossLaserBoss, WallBossDarkSummon},
       {NpcBellyLaserShooter, WallBossDarkSummon}},
      4,
      4}},
    {{{{NpcAngelBossA, WallBossDarkSummon}}, 1, 1}, {{{NpcAngelBossB, WallBossDarkSummon}}, 1, 1}, {{}, 0, 0}},
};

// The summon groups by g = Random % 5; the last one is four small crawlers from one place.
constexpr Row kSummons[5] = {
    {{{NpcChaserBoss, 0}}, 1, 1},
    {{{NpcWanderingAttackerBoss, 0}, {NpcCrossLaserBoss, 0}}, 2, 2},
    {{{NpcBellyLaserShooter, 0}, {NpcSplittingBlobBoss, 0}}, 2, 2},
    {{{NpcLaneShooterBoss, 0}, {NpcBomberBoss, 0}}, 2, 2},
    {{{NpcSegmentedCrawler, WallBossCrawlerSummon},
      {NpcSegmentedCrawler, WallBossCrawlerSummon},
      {NpcSegmentedCrawler, WallBossCrawlerSummon},
      {NpcSegmentedCrawler, WallBossCrawlerSummon}},
     4,
     1},
};

// The fraction is dropped, so small weights can vanish: 25 by 0.1 gives 2, and 2 by 0.1 gives 0.
int32_t Scaled(int32_t weight, float factor)
{
    return static_cast<int32_t>(static_cast<float>(weight) * factor);
}

// A missing hand counts as ready, otherwise the boss could not attack until it had grown back.
bool HandReady(const Entity_NPC* hand)
{
    return hand == nullptr || hand->State == kStateIdle || hand->State == kStateHide;
}

int32_t ShotsNear(const Entity_NPC& npc)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return 0;
    return list->QueryRadius(npc.Position, 360.0f, static_cast<uint32_t>(EntityPartition::EnemyProjectile)).Count;
}

// The second form, which has only volleys, also waits until at most kBusyShots enemy projectiles
// are left within 360 of it. That puts gaps between its volleys.
bool IsReady(const Entity_NPC& npc, const Found& found)
{
    if (!HandReady(found.Left) || !HandReady(found.Right))
        return false;
    return npc.Type == NpcWallBoss || ShotsNear(npc) <= kBusyShots;
}

// The beam goes straight down, so it is considered only with the player less than 120 to the side,
// and never as the first attack. At distance 170 after a two-handed attack the weight is 20 + 20 +
// 50 = 90; at 200 after another beam it is 2.
int32_t BeamWeight(int32_t last, int32_t before, float distance, float dx)
{
    if (!(dx < 120.0f) || last == kCodeNone)
        return 0;
    int32_t w = distance > 300.0f ? 40 : 20;
    if (distance < 180.0f)
        w += 20;
    if (last == kCodeBothHands)
        w += 50;
    if (last == kStateHeadSmash)
        w += 30;
    if (last == kStateBeam)
        w = Scaled(w, 0.1f);
    if (before == kStateBeam)
        w = Scaled(w, 0.6f);
    return w;
}

// The opening weight of 175 makes volleys the likely first attack. After one volley attack the
// weight is 25 by 0.1 = 2, after two in a row 0, so the first form never draws a third.
int32_t VolleyWeight(int32_t last, int32_t before)
{
    int32_t w = last == kCodeNone ? 175 : 25;
    if (last == kStateBeam)
        w += 30;
    if (last == kStateHeadSmash)
        w += 30;
    if (last == kStateVolleys)
        w = Scaled(w, 0.1f);
    if (before == kStateVolleys)
        w = Scaled(w, 0.1f);
    return w;
}

// Without hands the weight stays 0, because the bonus for a near player needs a hand to begin
// with. Both hands and a near player give 41, cut to 10 once the last two attacks were both of
// this kind.
int32_t OneHandWeight(const Found& found, int32_t last, int32_t before, float distance)
{
    int32_t w = (found.Right != nullptr ? 12 : 0) + (found.Left != nullptr ? 9 : 0);
    if (w > 0 && distance < 260.0f)
        w += 20;
    if (last == kCodeOneHand && before == kCodeOneHand)
        w = Scaled(w, 0.25f);
    return w;
}

Vector2 RowPlace(int32_t i, int32_t n)
{
    const Vector2 tl = BossHelpers::RoomTopLeft();
    const Vector2 br = BossHelpers::RoomBottomRight();
    // Spreads n places evenly between 60 from the left and 60 from the right. With walls at 0 and
    // 640 and n = 4 they are at 60, 233, 407 and 580. A single place is at the left end, and the
    // max keeps its division from being by zero.
    const float u = std::clamp(static_cast<float>(i) / static_cast<float>(std::max(n - 1, 1)), 0.0f, 1.0f);
    const float left = tl.X + 60.0f;
    return Vector2(left + (br.X - 60.0f - left) * u, br.Y - 60.0f);
}

// Off the nearest player by the entry's collision reach, the small crawlers aside.
Vector2 AwayFromPlayer(const Entry& entry, const Vector2& place)
{
    const Entity* player = CharacterHelpers::NearestPlayer(place);
    const EntityConfig* store = GetEntityConfig();
    const EntityConfig::Entity* config = store != nullptr ? store->GetEntity(entry.Type, entry.Variant, 0) : nullptr;
    if (entry.Type == NpcSegmentedCrawler || player == nullptr || config == nullptr)
        return place;
    // The reach uses the wider of the two axes: radius 20 with multipliers 1 and 1.5 and a player
    // of size 10 gives 30 + 10 + 40 = 80.
    const float reach = config->CollisionRadius * std::max(config->CollisionRadiusXMulti, config->CollisionRadiusYMulti) +
                        player->Size + 40.0f;
    if (!((place - player->Position).Length() < reach))
        return place;
    // Searches from the player outwards with the same reach, no longer from the place in the row.
    return ActiveRoom().FreePickupSpawnPosition(player->Position, reach, false);
}

// Spawns the row; the summons' crawlers each start from the place before them.
void SpawnRow(Entity_NPC& npc, const Row& row, bool updateAtOnce)
{
    Vector2 place = RowPlace(0, row.Places);
    for (int32_t i = 0; i < row.Count; ++i)
    {
        const Entry& entry = row.Entries[i];
        // With one place for several entries, each search starts from where the previous entry
        // ended up.
        const Vector2 start = row.Places == 1 && i > 0 ? place : RowPlace(i, row.Places);
        place = AwayFromPlayer(entry, ActiveRoom().FreePickupSpawnPosition(start, 0.0f, false));
        Entity* spawned = CharacterHelpers::Spawn(entry.Type, entry.Variant, place, Vector2(), &npc);
        if (spawned != nullptr && updateAtOnce)
            spawned->Update();
    }
}

void OrderHand(Entity_NPC* hand, int32_t state, int32_t frame)
{
    if (hand == nullptr)
        return;
    hand->State = state;
    hand->StateFrame = frame;
}

void OrderOneHand(Entity_NPC& npc, const Found& found)
{
    Entity_NPC* hand = Random() % 10 < 6 ? found.Right : found.Left;
    // The right hand is meant in six of ten draws; if the drawn hand is missing, the other one
    // takes the order. OneHandWeight is 0 without hands, so one of them is there.
    if (hand == nullptr)
        hand = found.Right != nullptr ? found.Right : found.Left;
    OrderHand(hand, kStateBeam, 0);
    npc.PlaySound(SoundWallBossGroan, 0.6f, 2, false, 1.0f);
}

void StartState(Entity_NPC& npc, int32_t state, int32_t step)
{
    npc.State = state;
    npc.StateFrame = 0;
    SetStep(npc, step);
}

// Expects r in 0..total-1 and takes the weights off in the order of Weights until r falls below
// zero. With 20, 25, 41, 20, 8 and 15, r = 50 goes to 30, then 5, then -36, which picks the
// one-hand attack. A weight of 0 can never be picked.
void Take(Entity_NPC& npc, const Found& found, const Weights& w, int32_t r)
{
    if ((r -= w.Beam) < 0)
    {
        StartState(npc, kStateBeam, 0);
        npc.I2 = kStateBeam;
    }
    else if ((r -= w.Volleys) < 0)
    {
        StartState(npc, kStateVolleys, npc.Type == NpcWallBoss ? 0 : 1);
        npc.I2 = kStateVolleys;
    }
    else if ((r -= w.OneHand) < 0)
    {
        // The hand attacks leave the body idle and its StateFrame untouched. ChooseAttack stops at
        // IsReady until the hands are done, and then draws again at once, still on the same
        // multiple of 30.
        OrderOneHand(npc, found);
        npc.I2 = kCodeOneHand;
    }
    else if ((r -= w.HeadSmash) < 0)
    {
        // Gives step 1, 3 or 5, from which HeadSmash picks its animation and the number of shots.
        StartState(npc, kStateHeadSmash, 1 + 2 * static_cast<int32_t>(Random() % 3));
        npc.I2 = kStateHeadSmash;
    }
    else if ((r -= w.Summon) < 0)
    {
        StartState(npc, kStateSummon, 0);
        // Passing the hand's own StateFrame back keeps its count running, unlike the other orders,
        // which set it anew.
        OrderHand(found.Left, kStateSummon, found.Left != nullptr ? found.Left->StateFrame : 0);
        OrderHand(found.Right, kStateSummon, found.Right != nullptr ? found.Right->StateFrame : 0);
        npc.I2 = kStateSummon;
    }
    else if (w.BothHands > 0)
    {
        OrderHand(found.Right, kStateVolleys, 0);
        // Starts the left hand's count 18 below the right one's, so the two do not act in step.
        OrderHand(found.Left, kStateVolleys, -18);
        npc.PlaySound(SoundWallBossShow, 1.0f, 2, false, 1.0f);
        npc.I2 = kCodeBothHands;
    }
}

} // namespace

Weights AttackWeights(const Entity_NPC& npc, const Found& found, float distance, float dx)
{
    Weights w;
    if (npc.Type != NpcWallBoss)
    {
        w.Volleys = 100000;
        return w;
    }
    const int32_t last = npc.I2;
    const int32_t before = AttackBefore(npc);
    w.Beam = BeamWeight(last, before, distance, dx);
    w.Volleys = VolleyWeight(last, before);
    w.OneHand = OneHandWeight(found, last, before, distance);
    w.HeadSmash = last == kStateBeam ? 40 : 20;
    if (last == kStateHeadSmash)
        w.HeadSmash = Scaled(w.HeadSmash, 0.1f);
    // Far from the player the full weight of 8 becomes 12.
    w.Summon = distance > 300.0f ? Scaled(found.SummonWeight, 1.5f) : found.SummonWeight;
    if (found.Left != nullptr && found.Right != nullptr)
        w.BothHands = last == kStateVolleys ? 30 : 15;
    return w;
}

void ChooseAttack(Entity_NPC& npc, const Found& found)
{
    if (!IsReady(npc, found))
        return;
    // A draw comes up when StateFrame reaches 30, 60 and so on, and goes through seven times in
    // ten. On the other updates the count just goes on; while the boss is not ready it stands
    // still.
    if (npc.StateFrame <= 0 || npc.StateFrame % kChoiceEvery != 0 || Random() % 100 >= kChoiceChance)
    {
        npc.StateFrame += 1;
        return;
    }
    const Vector2 target = CharacterHelpers::TargetPositionOf(npc);
    const Weights w = AttackWeights(npc, found, (target - npc.Position).Length(), std::fabs(target.X - npc.Position.X));
    const int32_t total = w.Total();
    const int32_t r = total > 0 ? static_cast<int32_t>(Random() % static_cast<uint32_t>(total)) : 0;
    // Must come before Take, which overwrites I2, and after AttackWeights, which still needs the
    // older value.
    SetAttackBefore(npc, npc.I2);
    Take(npc, found, w, r);
}

// Step 0 charges and step 1 shoots. The step is needed because both parts run in the same state,
// and the shot begins on the update after the charge has finished.
void ChargeBeam(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (Step(npc) == 0)
    {
        sprite.Play("Charging", false);
        npc.PlaySound(SoundWallBossCharge, 1.2f, 60, false, 1.0f);
        if (sprite.IsFinished("Charging"))
            SetStep(npc, 1);
        return;
    }
    sprite.Play("Shoot1", false);
    if (sprite.IsEventTriggered("Shoot"))
    {
        if (Entity_Laser* beam = CharacterHelpers::ShootAngle(LaserWallBossBeam, npc.Position, 90.0f, 40,
                                                              Vector2(0.0f, 40.0f), &npc))
            beam->DepthOffset = 10000.0f;
    }
    if (sprite.IsFinished("Shoot1"))
        StartState(npc, kStateIdle, 0);
}

void HeadSmash(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    const int32_t step = Step(npc);
    // The step stays fixed for the whole attack. It selects both the animation and the shots per
    // "Smash" event: 50 for step 1, 25 for step 3, 20 for step 5.
    sprite.Play(step == 5 ? "SmashHead5" : step == 3 ? "SmashHead3" : "SmashHead", false);
    if (sprite.IsEventTriggered("Smash"))
    {
        Run::ShakeScreen(12);
        npc.PlaySound(SoundWallBossSmash, 0.4f, 2, false, 1.0f);
        Entity_NPC::ProjectileParams params;
        params.BulletFlags |= 0x80;
        params.HeightModifier = 10.0f;
        params.VelocityMulti = 1.2f;
        params.Scale = 1.5f;
        npc.FireBossProjectiles(step == 5 ? 20 : step == 3 ? 25 : 50, Vector2(), 0.0f, params);
    }
    if (sprite.IsFinished(""))
    {
        npc.State = kStateIdle;
        npc.StateFrame = 0;
    }
}

// Step 0 is the retreat, steps 1 to 9 are for the waves and kRevealStep is the return. In phase 0
// two waves are spawned, the empty third row ends the hide, and step 3 jumps to 10.
void Hide(Entity_NPC& npc, const Found& found)
{
    npc.SetInvincible(true);
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    ANM2& sprite = npc.GetSprite();
    if (Step(npc) == 0)
    {
        sprite.Play("Hide", false);
        if (!sprite.IsFinished("Hide"))
            return;
        SetStep(npc, 1);
    }
    const int32_t step = Step(npc);
    if (step >= 1 && step < kRevealStep)
    {
        sprite.Play("Hiding", false);
        // The next wave, or the return, has to wait until no other door-shutting enemy is left.
        // The count was made earlier in the same update.
        if (found.OtherEnemies > 0)
            return;
        const int32_t phase = std::clamp(Phase(npc), 0, 2);
        // Phase 1 fills all three rows, so its step reaches 4; the null pointer ends the hide
        // there without reading past the table.
        const Row* wave = step <= 3 ? &kWaves[phase][step - 1] : nullptr;
        if (wave != nullptr && wave->Count > 0)
        {
            SpawnRow(npc, *wave, true);
            SetStep(npc, step + 1);
            return;
        }
        SetStep(npc, kRevealStep);
        for (Entity_NPC* hand : {found.Left, found.Right})
            if (hand != nullptr)
                hand->StateFrame = 2;
        return;
    }
    sprite.Play("Reveal", false);
    if (sprite.IsFinished("Reveal"))
    {
        npc.State = kStateIdle;
        // Only now does CheckPhase look at the next mark. Raising the phase earlier would make
        // this hide pick its waves from the wrong row.
        SetByte(npc, 0, Phase(npc) + 1);
        npc.SetInvincible(false);
        npc.SetEntityCollisionClass(EntityCollisionClass::All);
    }
}

void Summon(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("Summon", false);
    if (sprite.IsEventTriggered("Summon"))
    {
        npc.PlaySound(SoundWallBossRoar, 1.0f, 120, false, 1.0f);
        // The group is drawn when the event fires, not when the attack is chosen. Unlike the hide
        // waves, these enemies get no extra first update.
        SpawnRow(npc, kSummons[Random() % 5], false);
    }
    if (sprite.IsFinished("Summon"))
    {
        npc.State = kStateIdle;
        npc.StateFrame = 0;
    }
}

} // namespace WallBoss
