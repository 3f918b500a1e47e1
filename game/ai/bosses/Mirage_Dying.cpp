// The form-changing boss's death: the room is cleared of its forms' leftovers, then it flashes
// through hallucinations a few times and screams before it goes.
#include "ai/bosses/Mirage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/BossRoutines.h"
#include "ai/bosses/MirageParts.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MirageIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/FeedbackServices.h"
#include "entity/RunRecordServices.h"

using ZIRK::Math::Vector2;
using namespace Mirage;

namespace {

// Drives the boss's last two phases from shared fields: MiragePhase says which update is due, and
// FormTimer counts down flashes first and idle loops after. StartDying must run before either
// update, because it puts the boss back into its base type and sets both fields. UpdateFlashes
// then hands over to UpdateScream, which ends in Die.
constexpr uint16_t kFlashCount = 5;
constexpr uint16_t kScreamLoops = 10;

void RestartIdle(ANM2& sprite)
{
    BossHelpers::MakeCurrent(sprite, "Idle");
}

void ClearRoomForDeath(Entity_NPC& npc)
{
    for (Entity* other : UpdateList())
    {
        if (other == &npc)
            continue;
        if (other->CanShutDoors())
            other->Kill();
        if (other->Type == EntProjectile)
            other->Die();
    }
}

} // namespace

namespace Mirage {

void StartDying(Entity_NPC& npc)
{
    // The leftovers are looked up from the worn form and its companion, so this comes before
    // ReInit changes the boss back to NpcMirage.
    AI_Mirage_RemoveFormLeftovers(npc.FormType, npc.FormVariant, npc, CompanionOf(npc));
    ClearRoomForDeath(npc);
    npc.CancelDeath();
    ReInit(npc, NpcMirage, 0);
    RestartIdle(npc.GetSprite());
    npc.MiragePhase = kPhaseFlashes;
    npc.FormTimer = kFlashCount;
    npc.Velocity = Vector2();
    npc.HitPoints = 1.0f;
    npc.SetInvincible(true);
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
}

void UpdateFlashes(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (sprite.Loaded)
    {
        sprite.MainAnimation.Update();
        sprite.OverlayAnimation.Update();
    }
    if (!Run::HasHallucination() && npc.FormTimer > 0)
    {
        // Flashes get shorter as the timer falls from 5 to 1: 2.0, 1.6, 1.2, 0.8 and 0.4 seconds.
        const int32_t frames = static_cast<int32_t>(npc.FormTimer * 0.4 * kFramesPerSecond);
        Feedback().ShowHallucination(frames, npc.FormTimer == 1 ? MirageBackdropLastFlash : MirageBackdropFlash);
        --npc.FormTimer;
    }
    // Reached in the same frame that starts the last flash, so the scream sound begins together
    // with it.
    if (npc.FormTimer == 0)
    {
        npc.MiragePhase = kPhaseScream;
        npc.FormTimer = kScreamLoops;
        npc.PlaySound(SoundMirageScream, 5.0f, 2, false, 0.1f);
        RestartIdle(sprite);
    }
    npc.Velocity = Vector2();
}

void UpdateScream(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsPlaying("Idle"))
    {
        sprite.Update();
        sprite.Update();
    }
    if (sprite.MainAnimation.Data != nullptr && sprite.MainAnimation.IsEventTriggered("IdleFinished"))
    {
        // From 10, nine events restart Idle and the tenth reaches 0 and plays Scream.
        if (npc.FormTimer > 0)
            --npc.FormTimer;
        if (npc.FormTimer > 0)
            RestartIdle(sprite);
        else
            sprite.Play("Scream", false);
    }
    else if (sprite.IsFinished("Scream"))
    {
        npc.Die();
    }
    npc.Velocity = Vector2();
}

} // namespace Mirage
