/*
 * Runs what happens when a room is entered: first-visit sounds, markers and ambient creatures,
 * then the reward, the visit count and falling leaves. RunEntrySteps drives it and needs a
 * descriptor, which it uses unchecked. On a first visit one generator seeded from the room's spawn
 * seed decides the dice face and the creature counts, so the order of its draws matters. Positions
 * and effect seeds come from the general random functions instead.
 */
#include <algorithm>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "core/Difficulty.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity.h"
#include "entity/FirstPlayer.h"
#include "entity/FloorServices.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "room/Backdrop.h"
#include "room/Room.h"
#include "room/RunningGame.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kAmbienceShiftIdx = 35;
constexpr int32_t kEventArcadeVisits = 9;
constexpr int32_t kDiceFloorFaces = 6;
constexpr int32_t kFallingLeaves = 10;
constexpr float kFallingLeafRise = 100.0f;
constexpr uint32_t kCurseDarkness = 1u << 0;

Entity* SpawnSettled(int32_t variant, const Vector2& position, int32_t subtype, uint32_t seed)
{
    Entity* effect = ActiveRoom().Spawn(EntEffect, variant, position, Vector2(), nullptr, subtype, seed);
    // The new effect gets one update at once, so it has taken its first step before the caller
    // sees it. A failed spawn returns null.
    if (effect != nullptr)
        effect->Update();
    return effect;
}

void SpawnAmbient(const Room& room, int32_t variant, int32_t subtype, int count, bool atCorner)
{
    const Vector2 topLeft = room.GetTopLeftPos();
    const Vector2 size = room.GetBottomRightPos() - topLeft;
    for (int i = 0; i < count; ++i)
    {
        Vector2 position(1.0f, 1.0f);
        if (!atCorner)
        {
            // Separate statements fix the order of the two draws; as arguments of one call their
            // order would be unspecified.
            const float u1 = RandomFloat();
            const float u2 = RandomFloat();
            position = topLeft + Vector2(u2 * size.X, u1 * size.Y);
        }
        SpawnSettled(variant, position, subtype, Random());
    }
}

// The floor's stage and stage type, a wave floor standing for its normal one.
int32_t MappedStage()
{
    const int32_t stage = CurrentStepFacts().Stage;
    if (!CurrentStepFacts().IsWaveMode())
        return stage;
    // Wave floors 1 to 4 become stages 1, 3, 5 and 7, and the fifth becomes 10. Others give 0,
    // which matches none of the stage tests below.
    if (stage >= 1 && stage <= 4)
        return 2 * stage - 1;
    return stage == 5 ? 10 : 0;
}

// Wave floors count as type 0, so they can pass the tests below that ask for it.
int32_t MappedStageType()
{
    return CurrentStepFacts().IsWaveMode() ? 0 : CurrentStepFacts().StageType;
}

} // namespace

// The entry steps that follow the room's completion, most of them only on the first visit.
void Room::RunEntrySteps(const RoomConfig::Room& layout)
{
    // This has to be tested before the count goes up, or the first-visit steps would never run.
    if (m_descriptor->VisitedCount == 0)
        RunFirstVisitSteps(layout);
    SpawnChallengeStartReward();
    ++m_descriptor->VisitedCount;
    // The count has just been raised, so 1 means this was the first visit, and the room is scored
    // once.
    if (m_descriptor->VisitedCount == 1)
        Records().ScoreRoomExplored(Type, GetRoomShape());
    if ((MappedStage() == 1 || MappedStage() == 2) && MappedStageType() == StageTypeThirdLook)
    {
        // Each leaf starts 100 units above a random point of the room. Unlike the ambience, leaves
        // come on every visit.
        for (int i = 0; i < kFallingLeaves; ++i)
            SpawnSettled(EffectFallingAsh, GetRandomPosition(0.0f) - Vector2(0.0f, kFallingLeafRise), 0, Random());
    }
    SpawnStartRoomSlot();
}

void Room::RunFirstVisitSteps(const RoomConfig::Room& layout)
{
    RNG rng;
    rng.SetSeed(m_descriptor->SpawnSeed, kAmbienceShiftIdx);
    const Vector2 centre = GetCenterPos();
    switch (layout.Type)
    {
    case ROOM_BOSS:
        Run::PlaySound(SoundBossRoomEnter, 1.0f, 2, false, 1.0f);
        break;
    case ROOM_ARCADE:
        Records().IncreaseEventCounter(kEventArcadeVisits, 1);
        break;
    case ROOM_VEMORS:
    case ROOM_BARREN:
        SpawnSettled(EffectTrapdoorMarker, centre, 0, Random());
        break;
    case ROOM_DICE:
    {
        // The face, 0 to 5, comes from the seeded generator and is passed on as the button's
        // subtype. This extra draw also shifts the ambience counts of dice rooms.
        const int32_t face = static_cast<int32_t>(rng.Next() % kDiceFloorFaces);
        SpawnSettled(EffectFloorButton, centre, face, Random());
        break;
    }
    default:
        break;
    }
    SpawnAmbience(layout, rng);
}

// The critters and motes of a room seen for the first time; fewer in the start room.
void Room::SpawnAmbience(const RoomConfig::Room& layout, RNG& rng)
{
    const int32_t stage = MappedStage();
    // A draw with its lowest bit set means no ambience, except on stage 9. The draw comes first in
    // the condition, so it is used up on stage 9 too.
    if (!((rng.Next() & 1u) == 0 || stage == 9) || BossID == BossWithoutWalls || Type == ROOM_DUNGEON)
        return;
    // Either item makes k 1, both together no more than that; it doubles most of the limits below.
    const uint32_t k = FirstPlayer::HasCollectible(CollectibleThickerAmbience) || FirstPlayer::HasCollectible(CollectibleSpiderOnKill);
    const Level* level = Running().CurrentLevel();
    const bool startRoom = level != nullptr && level->GetCurrentRoomIndex() == level->GetStartingRoomIndex();
    const uint32_t divisor = startRoom ? 2 : 1;
    // Two nested draws favour small numbers, since the first only sets the limit of the second.
    // The + 1 keeps that limit above zero, and in the start room the result is halved, rounding
    // down.
    auto count = [&](uint32_t most) { return static_cast<int>(rng.RandomInt(rng.RandomInt(most) + 1) / divisor); };
    const int insects = count(15 * (k + 1));
    int flies = count(10 * (k + 1));
    int crawlers = count(10 * (k + 1));
    // These draws feed no spawn, but they advance the generator; without them the later counts for
    // the same seed would change.
    const uint32_t a = rng.RandomInt(10 * (k + 2));
    rng.RandomInt(rng.RandomInt(a + 1) + 1);
    // Crawlers need a painted backdrop with walls. Their count is drawn before being dropped, so
    // the draws that follow stay the same.
    if (m_view.GetPaintedBackdrop() == nullptr || m_view.GetPaintedBackdrop()->GetCurrentConfig().Walls == 0)
        crawlers = 0;
    if (stage == 9)
        flies = std::max(flies, 5);
    SpawnAmbient(*this, EffectCrawlingInsect, 0, insects, false);
    SpawnAmbient(*this, EffectAmbientFly, 0, flies, false);
    // Crawlers are all placed at the fixed point (1, 1) instead of being scattered.
    SpawnAmbient(*this, EffectWallCrawler, 0, crawlers, true);
    // One branch at most adds a stage's own creatures. Stage 9 has a floor of 5 here, as it has
    // for flies.
    if (stage == 3 || stage == 7 || stage == 8 || stage == 9)
        SpawnAmbient(*this, EffectWormGib, 1, stage == 9 ? std::max(count(15 * (k + 1)), 5) : count(15 * (k + 1)), false);
    else if (stage == 10 && MappedStageType() == 0)
        SpawnAmbient(*this, EffectWormGib, 2, count(15 * (k + 1)), false);
    else if (stage == 5 || stage == 6)
        SpawnAmbient(*this, EffectWalkingFly, 0, count(15 * (k + 1)), false);
    // Tested apart from the branches above, so motes can join them. Their limit is 50, or 70 when
    // k is 1.
    if ((stage == 11 && MappedStageType() == 0) || layout.Type == ROOM_SECRET || (Floor().Curses() & kCurseDarkness) != 0)
        SpawnAmbient(*this, EffectDriftingMote, 0, count(20 * k + 50), false);
}

