/*
 * Decides whether the floor's off-grid deal room is a devil or an angel room, then draws and
 * places its layout. InitializeDevilAngelRoom leads the work: it settles the type, seeds the
 * record, picks a layout whose doors suit the last boss room, and for a devil room rolls the
 * surprise miniboss. These steps share m_devilAngelRoomRNG, so their order and number of draws
 * determine the result for a given seed. The boss room must be placed beforehand, because the door
 * checks read its layout.
 */
#include <bit>

#include "Math/Random.h"
#include "System/Log.h"
#include "core/Difficulty.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/DailyDateIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/TrinketIds.h"
#include "level/FloorDraws.h"
#include "level/Level.h"
#include "room/RoomConfig.h"
#include "room/RoomHost.h"
#include "room/RunningGame.h"

namespace {

constexpr int32_t kDevilRoomIdx = -1;
// The copy generator of the extra angel chance draws with the triple (1, 11, 16).
constexpr uint32_t kShiftIdx11116 = 5;
// Upper limit of layout draws when the doors don't fit the boss room.
constexpr int32_t kLayoutTries = 10;
constexpr StageID kWaveStageSet = 18;
// Last stage that passes CanSpawnDevilRoom outside the alternative stage type, and the one stage
// that can use the special variant.
constexpr int32_t kLastDevilStage = 8;

// Floor state flags the slot entities set: one of variant 5 destroyed, one of variant 4 or
// of variant 5 paid out a collectible and left.
constexpr int32_t kFlagSlot5Destroyed = 1;
constexpr int32_t kFlagSlot4PaidOut = 3;
constexpr int32_t kFlagSlot5PaidOut = 4;
// Run state flags.
constexpr int32_t kRunFlagDevilDoorSeen = 5;
constexpr int32_t kRunFlagDevilMiniboss = 29;

// Compared with a strict greater-than, so the tenth donation is the first that counts.
constexpr int32_t kDonationsForAngel = 9;
constexpr uint32_t kMinibossOdds = 20;

} // namespace

// A labyrinth floor counts as the later of its two stages: stage 7 under the curse is treated as
// 8.
int32_t Level::StageCountingLabyrinth() const
{
    return m_stage + ((GetCurses() & kCurseLabyrinth) != 0 ? 1 : 0);
}

bool Level::CanSpawnDevilRoom() const
{
    FloorGenerationInputs inputs;
    Program().FillFloorInputs(inputs);
    return CanSpawnDevilRoom(inputs);
}

// Alternative stages skip both stage limits; others are refused on stage 1, except on the special
// daily date, and beyond stage 8. The boss room condition holds for all of them.
bool Level::CanSpawnDevilRoom(const FloorGenerationInputs& inputs) const
{
    const int32_t stage = StageCountingLabyrinth();
    if (m_stageType != StageTypeAlternative)
    {
        if (stage == 1 && inputs.DailySpecialDate != DateDevilRoom)
            return false;
        if (stage > kLastDevilStage)
            return false;
    }
    // A floor without a boss room has no door for the devil room to stand behind.
    const RoomDescriptor* boss = GetRoomInSlot(m_lastBossRoomListIdx);
    if (boss == nullptr || boss->Data == nullptr)
        return false;
    // Only the low eight bits are door slots. A boss layout with a single door has none to spare
    // beside its entrance.
    return std::popcount(boss->Data->Doors & 0xFFu) >= 2;
}

// Collects independent chances for an angel room, then lets the floor's angel chance confirm the
// result or the run's history veto it. The always-angel collectible overrides everything.
bool Level::DecideAngel(const FloorGenerationInputs& inputs)
{
    uint32_t x[8];
    // All eight values are drawn up front, so the generator advances equally whatever the player
    // holds.
    for (uint32_t& draw : x)
        draw = m_devilAngelRoomRNG.Next();
    const bool slot5Destroyed = m_stateFlags.test(kFlagSlot5Destroyed);
    const bool slot4PaidOut = m_stateFlags.test(kFlagSlot4PaidOut);
    const bool slot5PaidOut = m_stateFlags.test(kFlagSlot5PaidOut);
    bool angel = false;
    angel |= x[0] % 4 == 0 && inputs.HasCollectible(CollectibleAngelA);
    angel |= x[1] % 4 == 0 && inputs.HasCollectible(CollectibleAngelB);
    // This roll has no condition: even with nothing held, half of the draws favour an angel. An
    // extra one-in-two roll, such as the donations, raises that to 1 - 1/2 * 1/2 = 3/4.
    angel |= x[2] % 2 == 0;
    angel |= x[3] % 2 == 0 && inputs.HasTrinket(TrinketAngel);
    angel |= x[4] % 2 == 0 && inputs.AngelDonationCounter > kDonationsForAngel;
    angel |= x[5] % 4 == 0 && slot5Destroyed;
    const bool beforePayouts = angel;
    angel |= x[6] % 10 == 0 && slot4PaidOut;
    // With only the variant 5 payout, one draw in ten cancels an angel already won.
    const bool keep = !(x[7] % 10 == 0 && slot5PaidOut);
    // The two payout flags count only alone: both set is as neither.
    angel = slot4PaidOut != slot5PaidOut ? angel && keep : beforePayouts;

    bool byChance = false;
    if (m_angelRoomChance > 0.0f)
    {
        RNG copy;
        // Rolling on a copy leaves the state of m_devilAngelRoomRNG as it was, whether or not
        // there is a chance to test.
        copy.SetSeed(m_devilAngelRoomRNG.GetSeed(), kShiftIdx11116);
        byChance = m_angelRoomChance > copy.RandomFloat();
    }
    if (byChance)
        angel = true;
    else
        angel = angel && inputs.GetStateFlag(kRunFlagDevilDoorSeen) && inputs.DevilRoomDeals == 0;
    return angel || inputs.HasCollectible(CollectibleAlwaysAngel);
}

// In a challenge or daily run the route flag must agree with the angel decision and the goal must
// still lie ahead: with a challenge ending on stage 8, stage 8 already counts as ended and the
// answer is false.
bool Level::UsesSpecialDevilVariant(bool angel, const FloorGenerationInputs& inputs) const
{
    const int32_t stage = StageCountingLabyrinth();
    const bool challenge = inputs.Challenge != 0;
    const bool daily = inputs.DailyRunActive;
    bool plainRun = !challenge && !daily;
    if (!plainRun)
    {
        const bool route = (challenge && inputs.ChallengeRouteFlag) || (daily && inputs.DailyRouteFlag);
        const bool ended =
            (challenge && stage >= inputs.ChallengeEndStage) || (daily && stage >= inputs.DailyGoalStage);
        plainRun = route == angel && !ended;
    }
    return stage == kLastDevilStage && plainRun && !inputs.IsAchievementUnlocked(AchievementSpecialDevilRoom);
}

// Counts boss door slots that have an opposite door in the layout. Slots 0 and 4 both look for
// door 2, so one layout door can count twice.
int32_t Level::CountFacingBossDoors(const RoomConfig::Room& layout) const
{
    const RoomDescriptor* boss = GetRoomInSlot(m_lastBossRoomListIdx);
    if (boss == nullptr || boss->Data == nullptr)
        return 0;
    // The draw only ever set the order of the count, which does not change it; it is kept so
    // that the shared generator stays in step.
    Random();
    int32_t count = 0;
    for (int32_t slot = 0; slot < 8; ++slot)
        if (boss->Data->HasDoor(slot) && layout.HasDoor((slot + 2) % 4))
            ++count;
    return count;
}

// Prefers a layout with at least two facing doors, but returns the tenth draw even if it doesn't
// fit. Where CanSpawnDevilRoom says no, the first draw is accepted.
const RoomConfig::Room* Level::DrawDevilAngelLayout(RoomConfig& config, const FloorGenerationInputs& inputs,
                                                    int32_t type, bool special)
{
    const StageID stageSet = IsWaveDifficulty(inputs.Difficulty) ? kWaveStageSet : 0;
    // Equal bounds pin the special case to exactly one variant.
    const int32_t minVariant = special ? DealRoomLayoutSpecial : 0;
    const int32_t maxVariant = special ? DealRoomLayoutSpecial : DealRoomLayoutLastPlain;
    const RoomConfig::Room* layout = nullptr;
    for (int32_t attempt = 0; attempt < kLayoutTries; ++attempt)
    {
        layout = config.GetRandomRoom(m_devilAngelRoomRNG.Next(), true, stageSet, type, ROOM_SHAPE_ANY, minVariant,
                                      maxVariant, 1, kMaxDifficulty, 0, -1);
        // Without any such layout another draw finds none either.
        if (layout == nullptr || !CanSpawnDevilRoom(inputs) || CountFacingBossDoors(*layout) >= 2)
            break;
    }
    return layout;
}

void Level::RollDevilSurpriseMiniboss(RoomDescriptor& record, bool special, FloorGenerationInputs& inputs)
{
    if (!inputs.IsAchievementUnlocked(AchievementDevilMiniboss) || inputs.GetStateFlag(kRunFlagDevilMiniboss))
        return;
    const bool dailyDate = inputs.DailySpecialDate == DateDevilRoom;
    // Out of 20: 1 normally, 4 after a deal, and 10 more on the special date, giving 11 or 14.
    const uint32_t odds = (inputs.DevilRoomDeals > 0 ? 4u : 1u) + (dailyDate ? 10u : 0u);
    // The draw stands before the special test, so a special room consumes it as well.
    if (m_devilAngelRoomRNG.Next() % kMinibossOdds >= odds || special)
        return;
    record.SetSurpriseMiniboss(true);
    // This flag limits the miniboss to one per run; the special date leaves it unset.
    if (!dailyDate)
        inputs.SetStateFlag(kRunFlagDevilMiniboss, true);
}

void Level::InitializeDevilAngelRoom(bool forceAngel, bool forceDevil)
{
    FloorGenerationInputs inputs;
    RoomConfig* config = Running().Rooms();
    if (config == nullptr || !Program().FillFloorInputs(inputs))
        return;
    InitializeDevilAngelRoom(forceAngel, forceDevil, *config, inputs);
    // Writes back the run flag that the miniboss roll may have set; otherwise the once-per-run
    // limit would be lost.
    Program().StoreFloorInputs(inputs);
}

void Level::InitializeDevilAngelRoom(bool forceAngel, bool forceDevil, RoomConfig& config,
                                     FloorGenerationInputs& inputs)
{
    RoomDescriptor& record = GetRoomByIdx(kDevilRoomIdx);
    // A room already drawn is kept, so repeated calls change nothing.
    if (record.Data != nullptr)
        return;
    // Called even when the type is forced, so that forcing doesn't alter the later draws.
    const bool angel = DecideAngel(inputs);
    const bool special = UsesSpecialDevilVariant(angel, inputs);
    // forceDevil wins over both forceAngel and the roll.
    const int32_t type = !forceDevil && (angel || forceAngel) ? ROOM_ANGEL : ROOM_DEVIL;
    SeedRecord(record, m_devilAngelRoomRNG);
    const RoomConfig::Room* layout = DrawDevilAngelLayout(config, inputs, type, special);
    if (layout == nullptr)
    {
        // The record stays empty, so a later call tries again.
        Log(LOG_ERROR, "Level: no layout for the room of type %d\n", type);
        return;
    }
    PlaceOffGridLayout(kDevilRoomIdx, layout);
    if (type == ROOM_DEVIL)
        RollDevilSurpriseMiniboss(record, special, inputs);
}
