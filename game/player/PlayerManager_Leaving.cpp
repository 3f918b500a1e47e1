/*
 * Takes a player out of the run. When the main player leaves, the run itself ends as a death and
 * nothing is removed; for a co-op player the skin is struck from the choices first, then the
 * player is removed and a poof appears in its place.
 */
#include "Math/Random.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/RunRuleIds.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"
#include "entity/RunStateServices.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"

namespace {

// The save's count of runs lost.
constexpr int32_t kDeathsCounter = 10;
constexpr float kPoofLift = 10.0f;

} // namespace

void PlayerManager::RemoveCoPlayer(Entity_Player* player)
{
    if (player == nullptr)
        return;
    if (player->Variant == PlayerMain)
    {
        Records().IncreaseEventCounter(kDeathsCounter, 1);
        RunState().EndRun(EndingDeath);
        return;
    }
    // The skin it wore is not offered to joining players again.
    if (player->CoOp.BabySkin != PlayerCoOp::BABY_BASIC || player->CoOp.RandomBaby)
    {
        const int32_t skin = player->CoOp.RandomBaby ? PlayerCoOp::kRandomBabySkin : player->CoOp.BabySkin;
        for (int32_t i = 0; i < m_babyChoiceCount; ++i)
            if (m_babyChoices[i] == skin)
            {
                // The last choice fills the gap, so order is not kept: with 5 choices, a match at
                // index 1 receives entry 4 and the count becomes 4.
                m_babyChoices[i] = m_babyChoices[--m_babyChoiceCount];
                break;
            }
    }
    // Worked out before RemovePlayer, so that the spawn afterwards does not read from a player
    // that has left.
    const ZIRK::Math::Vector2 position = player->Position - ZIRK::Math::Vector2(0.0f, kPoofLift);
    RemovePlayer(player);
    ActiveRoom().Spawn(EntEffect, EffectPoof, position, {}, nullptr, 0, Random());
}
