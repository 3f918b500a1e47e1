// The turning eye: fixed to its cell, it turns towards its target at a limited rate (faster
// when the target is near) and fires a laser along its facing when nearly aimed and in view.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "System/Log.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/Entity_NPC.h"
#include "entity/FeedbackServices.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

constexpr int32_t kStateOpening = 3;
constexpr int32_t kStateTurning = 4;
constexpr int32_t kStateFiring = 8;
constexpr float kDegrees = 57.2957795f;
constexpr uint64_t kNoFireFlag = 0x200;
constexpr uint64_t kNoFireAnyFlags = 0x1000800;
// Sprite units to world units.
constexpr float kSpriteUnit = 0.65f;

float WrapDegrees(float angle)
{
    angle = std::fmod(angle, 360.0f);
    if (angle > 180.0f)
        angle -= 360.0f;
    else if (angle < -180.0f)
        angle += 360.0f;
    return angle;
}

void SetUpEye(Entity_NPC& npc, int32_t cell)
{
    npc.TargetPosition = npc.Position;
    npc.State = kStateOpening;
    npc.V1.X = 0.0f;
    ANM2& sprite = npc.GetSprite();
    if (npc.Variant == TurningEyeBall)
    {
        if (sprite.SetAnimation("Rotate"))
        {
            sprite.MainAnimation.SetFrame(0.0f);
            sprite.MainAnimation.Playing = false;
        }
    }
    else if (sprite.SetAnimation("Eye Open"))
    {
        sprite.MainAnimation.Restart();
        sprite.MainAnimation.Playing = true;
    }
    npc.RenderZOffset = -3000;
    if (cell >= 0)
        ActiveRoom().DestroyGridAt(cell, false);
}

bool MayFire(Entity_NPC& npc)
{
    return Random() % 10 == 0 && !npc.HasEntityFlags(kNoFireFlag) && (npc.GetEntityFlags() & kNoFireAnyFlags) == 0 &&
           Feedback().IsOnCameraScreen(npc.Position);
}

// Moves the pupil, or picks the eyeball's frame, to show the facing.
void ShowFacing(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (npc.Variant == TurningEyeBall)
    {
        const float f = WrapDegrees(npc.V1.X + 105.0f);
        if (sprite.MainAnimation.Data != nullptr)
        {
            const float frames = static_cast<float>(sprite.MainAnimation.GetFrameCount());
            sprite.MainAnimation.SetFrame(std::trunc((f + 180.0f) / 360.0f * frames));
        }
        return;
    }
    const float a = npc.V1.X / kDegrees;
    if (AnmLayerState* pupil = sprite.GetLayer(1))
        pupil->Offset = Vector2(std::cos(a), std::sin(a)) * 6.0f;
    else
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", sprite.Filename.c_str(), 1);
}

void Turn(Entity_NPC& npc)
{
    const Vector2 d = npc.Position - npc.CalcTargetPosition(0.0f);
    const Entity* target = npc.GetPlayerTarget();
    Vector2 e = d - (target != nullptr ? target->Velocity * 2.0f : Vector2());
    if (e.Y == 0.0f)
        e.Y = 0.001f;
    const float m = std::max(0.0f, static_cast<float>(npc.Variant + 1) * 3.0f + 3.0f - d.Length() / 330.0f);
    const float wanted = WrapDegrees(std::atan2(e.Y, e.X) * kDegrees - npc.V1.X + 180.0f);
    const float turn = std::clamp(wanted, -m, m);
    if (std::fabs(turn) < m * 0.5f && MayFire(npc))
    {
        npc.State = kStateFiring;
        npc.StateFrame = 0;
    }
    npc.V1.X += turn;
    ShowFacing(npc);
}

Vector2 PupilOffset(Entity_NPC& npc)
{
    const AnmLayerState* pupil = npc.GetSprite().GetLayer(1);
    return pupil != nullptr ? pupil->Offset : Vector2();
}

void FireAlongFacing(Entity_NPC& npc)
{
    Entity_Laser* laser = nullptr;
    if (npc.Variant == TurningEyeBall)
    {
        const AnmFrame* null = npc.GetSprite().GetCurrentNullFrame("PupilPos");
        const Vector2 pupil = null != nullptr ? Vector2(null->XPosition, null->YPosition) / kSpriteUnit : Vector2();
        laser = ShootAngle(LaserBeam, npc.Position + pupil + Vector2(0.0f, 20.0f), npc.V1.X, 8, Vector2(0.0f, -20.0f),
                           &npc);
    }
    else
    {
        laser = ShootAngle(LaserLight, npc.Position + PupilOffset(npc) * 2.5f, npc.V1.X, 3, Vector2(), &npc);
    }
    if (laser == nullptr)
        return;
    laser->DepthOffset = 3000.0f;
    laser->Update();
}

void Fire(Entity_NPC& npc)
{
    const bool ball = npc.Variant == TurningEyeBall;
    if (npc.StateFrame == (ball ? 8 : 9))
        FireAlongFacing(npc);
    if (npc.StateFrame == (ball ? 27 : 23))
        npc.State = kStateTurning;
    ++npc.StateFrame;
}

} // namespace

void AI_Type60(Entity_NPC& npc)
{
    const int32_t cell = CellAt(npc.Position);
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUpEye(npc, cell);
        return;
    }
    npc.Friction *= 0.8f;
    npc.Velocity = npc.TargetPosition - npc.Position;
    MarkCell(cell, kCellStanding);
    if (npc.State == kStateTurning)
    {
        Turn(npc);
    }
    else if (npc.State == kStateFiring)
    {
        Fire(npc);
    }
    else if (npc.State == kStateOpening && npc.GetSprite().IsFinished(""))
    {
        npc.State = kStateTurning;
        if (npc.Variant != TurningEyeBall)
            npc.GetSprite().Play("Eye Opened", false);
    }
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcTurningEye, &AI_Type60);

} // namespace
