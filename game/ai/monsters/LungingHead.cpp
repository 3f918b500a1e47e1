// The walking body with a lunging head: a body walks after the player carrying its head, the
// head lunges at a near player on a sagging neck of eight pieces, and when one half dies the
// other goes on as a simpler monster.
#include <cmath>
#include <cstdlib>

#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

constexpr int32_t kStateWalk = 4;
constexpr int32_t kStateLunge = 8;
constexpr int32_t kNeckPieces = 8;
// The pair, both still alive, splits on its own about once in this many frames.
constexpr uint32_t kSplitChance = 1000;
// This is 130 squared, compared with a squared distance so that no root is needed.
constexpr float kLungeReachSquared = 16900.0f;
constexpr int32_t kLungeFrames = 30;
// All three kinds carry it.
constexpr uint64_t kPairFlag = 0x40000;

bool IsBody(const Entity_NPC& npc)
{
    return npc.Variant == 0 || npc.Variant == LungingBodyPale;
}

bool IsHead(const Entity_NPC& npc)
{
    return npc.Variant == LungingHeadPlain || npc.Variant == LungingHeadPale;
}

// Only sprite layer 0 is tinted. The plain tint is about 1.39 on red, green and blue, which
// brightens; the pale one is about 1.08 red against 0.88 green and blue.
void TintLayer(Entity_NPC& npc, bool pale)
{
    AnmLayerState* layer = npc.GetSprite().GetLayer(0);
    if (layer == nullptr)
        return;
    const float r = pale ? 275.0f / 255.0f : 354.0f / 255.0f;
    const float gb = pale ? 225.0f / 255.0f : 354.0f / 255.0f;
    layer->Color.SetTint(r, gb, gb, 1.0f);
}

// The body walks on as a wanderer once its head is gone.
void BodyBecomesWanderer(Entity_NPC& body, bool pale)
{
    body.Morph(NpcBleedingWanderer, 0, 0, body.IsChampion() ? body.GetChampionColorIdx() : -1);
    body.SetEntityCollisionClass(EntityCollisionClass::All);
    // The survivor starts over at full health, whatever damage it took as half of the pair.
    body.HitPoints = body.MaxHitPoints;
    TintLayer(body, pale);
}

void HeadBecomesFloater(Entity_NPC& head, int32_t variant, int32_t champion)
{
    head.ClearEntityFlags(kPairFlag);
    head.Morph(NpcDriftingShooter, variant, 0, champion);
    head.SetEntityCollisionClass(EntityCollisionClass::All);
    head.HitPoints = head.MaxHitPoints;
}

// The head becomes the body's parent and the body the head's child, while a neck piece has the
// body as its parent and reaches the head through it. If the head fails to spawn, the body has no
// head linked and UpdateBody turns it into a wanderer.
void SpawnParts(Entity_NPC& body)
{
    // The head's variant is the body's plus one, so the variant constants must keep that spacing
    // or IsHead will not recognise the head.
    if (Entity_NPC* head = SpawnNpc(NpcLungingHead, body.Variant + 1, body.Position, &body))
    {
        head->SetChild(&body);
        body.SetParent(head);
        head->SetEntityCollisionClass(EntityCollisionClass::PlayerObjects);
        head->SetGridCollisionClass(EntityGridCollisionClass::Walls);
        head->RenderZOffset = 100;
        head->Update();
    }
    for (int32_t i = 0; i < kNeckPieces; ++i)
    {
        Entity_NPC* neck = SpawnNpc(NpcLungingHead, LungingNeck, body.Position, &body);
        if (neck == nullptr)
            continue;
        neck->SetParent(&body);
        neck->ClearEntityFlags(EntityFlag::Appearing);
        neck->AddEntityFlags(kPairFlag);
        neck->SetEntityCollisionClass(EntityCollisionClass::None);
        neck->ShadowSize = 0.0f;
        neck->RenderZOffset = 2000;
        neck->Visible = false;
        // The piece's place in the chain, 0 to 7, from which UpdateNeck works out its position.
        neck->V1.X = static_cast<float>(i);
    }
}

void Lunge(Entity_NPC& head, Entity_NPC& body)
{
    if (!head.IsFrame(4, 0) || head.HasEntityFlags(kDisabled))
        return;
    const Entity* target = head.GetPlayerTarget();
    if (target == nullptr)
        return;
    const Vector2 aim = target->Position + target->Velocity * 3.0f;
    const Vector2 toAim = aim - head.Position;
    const RoomGrid* grid = Grid();
    // Sight is checked to where the player stands now, but reach to where it will be three frames
    // on. Without a grid the sight counts as clear.
    const bool inSight = grid == nullptr || grid->CheckLine(head.Position, target->Position, 2, 0);
    if (!(toAim.LengthSquared() < kLungeReachSquared) || !inSight)
        return;
    head.PlaySound(SoundLunge, 1.0f, 2, false, 1.0f);
    // The speed of 14 is divided by Friction, so 0.7 gives 20. At zero the head keeps its old
    // velocity, yet the lunge still begins.
    if (head.Friction != 0.0f)
        head.Velocity = UnitOrZero(toAim) * 14.0f / head.Friction;
    // Timer and state live on the body because both halves and the neck pieces go by them.
    body.ProjectileCooldown = kLungeFrames;
    body.State = kStateLunge;
}

void ReelIn(Entity_NPC& head, Entity_NPC& body)
{
    const Vector2 d = body.Position - head.Position;
    const float length = d.Length();
    // Without the timer test a lunge would end at once, while the head is still on the body. The
    // timer starts at 30 and drops by one before this check, so the sixteenth frame, at 14, is the
    // earliest that can end it.
    if (length < 5.0f && body.ProjectileCooldown < 15)
    {
        body.State = kStateWalk;
        return;
    }
    if (length > 0.0f && head.Friction != 0.0f)
        head.Velocity += d * (0.7f / length) / head.Friction;
    // Damping grows as the timer runs down: the factor is about 0.98 at 29, 0.9 at 0 and lower
    // still below zero, so the head flies out freely and then settles.
    head.Friction *= 0.9f + 0.0028f * static_cast<float>(body.ProjectileCooldown);
}

void UpdateHead(Entity_NPC& head)
{
    if (Random() % 10 == 0)
        head.MakeSplat(0.2f + 0.5f * RandomFloat());
    Entity_NPC* body = head.GetChildNPC();
    const bool splits = Random() % kSplitChance == 0;
    // While the pair holds together, the routine ends inside this branch; everything after it
    // breaks the pair up.
    if (!head.IsDead() && !splits && body != nullptr)
    {
        --body->ProjectileCooldown;
        if (body->State == kStateWalk)
            Lunge(head, *body);
        else if (body->State == kStateLunge)
            ReelIn(head, *body);
        return;
    }
    if (body != nullptr)
        BodyBecomesWanderer(*body, head.Variant == LungingHeadPale);
    // This has to come before the head is morphed, since it reads the pale variant and the
    // champion pitch.
    if (head.IsDead() && head.Variant == LungingHeadPale)
    {
        head.FireProjectiles(head.Position, Vector2(8.0f, 0.0f), 6, Entity_NPC::ProjectileParams());
        Run::PlaySound(SoundSpit, 1.0f, 2, false, ChampionPitch(head));
    }
    HeadBecomesFloater(head, head.Variant == LungingHeadPlain ? 0 : FloaterSecond,
                       head.IsChampion() ? head.GetChampionColorIdx() : -1);
}

void UpdateNeck(Entity_NPC& neck)
{
    const Entity_NPC* body = neck.GetParentNPC();
    // A body that has become a wanderer no longer has this type, so its neck pieces remove
    // themselves here.
    const Entity_NPC* head = body != nullptr && body->Type == NpcLungingHead ? body->GetParentNPC() : nullptr;
    if (head == nullptr)
    {
        neck.Remove();
        return;
    }
    neck.Visible = body->State == kStateLunge;
    if (!neck.Visible)
        return;
    const float i = neck.V1.X;
    const Vector2 d = body->Position - head->Position;
    // The pieces are spread along the line from body to head: piece 7 sits at the body, piece 0
    // seven eighths of the way to the head.
    const float t = (7.0f - i) / 8.0f;
    const float e = std::fabs(i - 4.0f);
    // The slack in the neck, which falls to zero at a distance of 100 so that a stretched neck
    // doesn't sag. At a distance of 50, piece 4 hangs 16 * 50 / 100 = 8 lower, while piece 0 gets
    // no sag.
    const float m = std::max(100.0f - d.Length(), 0.0f);
    neck.Position.X = body->Position.X - t * d.X;
    neck.Position.Y = body->Position.Y - t * d.Y - 31.0f + (16.0f - e * e) * m / 100.0f + i + 5.0f;
}

void UpdateBody(Entity_NPC& body)
{
    Entity_NPC* head = body.GetParentNPC();
    if (body.State == kStateWalk)
    {
        body.AnimWalkFrame("MawBodyHori", "MawBodyVert", 0.1f);
        if (!IsFearedOrShrunk(body))
        {
            body.Pathfinder.FindGridPath(body.CalcTargetPosition(0.0f), body.Variant == LungingBodyPale ? 0.8f : 0.6f,
                                         kCellStanding, true);
        }
        else
        {
            body.Pathfinder.EvadeTarget(TargetPositionOf(body));
            body.Friction *= 0.8f;
        }
        if (body.Variant == 0 && body.Pathfinder.HasDirectPath() && Random() % 3 == 0)
            body.PlaySound(SoundWalkerGrowl, 1.0f, 40, false, 1.0f);
        if (head != nullptr)
        {
            // This velocity carries the head to where the body is about to be. It is set only
            // while walking, as it would otherwise overwrite the velocity of a lunge.
            head->Velocity = body.Position + body.Velocity - head->Position;
            head->GetSprite().FlipX = body.GetSprite().FlipX;
        }
    }
    else
    {
        body.Friction *= 0.7f;
        body.GetSprite().MainAnimation.SetFrame(0.0f);
    }
    if (!body.IsDead() && head == nullptr)
    {
        BodyBecomesWanderer(body, body.Variant == LungingBodyPale);
    }
    else if (body.IsDead() && head != nullptr)
    {
        HeadBecomesFloater(*head, body.Variant == 0 ? 0 : FloaterSecond,
                           body.IsChampion() ? body.GetChampionColorIdx() : -1);
    }
}

} // namespace

void AI_Type35(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        // Heads and neck pieces share this routine, so without the test they would spawn further
        // parts in turn.
        if (IsBody(npc))
            SpawnParts(npc);
        npc.AddEntityFlags(kPairFlag);
        npc.State = kStateWalk;
        return;
    }
    if (IsHead(npc))
        UpdateHead(npc);
    else if (npc.Variant == LungingNeck)
        UpdateNeck(npc);
    else
        UpdateBody(npc);
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcLungingHead, &AI_Type35);

} // namespace
