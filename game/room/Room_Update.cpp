/*
 * Advances a room by one frame and decides when it counts as cleared. Update runs a fixed
 * sequence: grid cells first, then the ambush, the entities, the clear check, and last the
 * effects, wave countdown and timers. The steps share the room's descriptor, its timers and the
 * living-enemy count, so their order decides which frame's state each one sees. Once the room
 * stays quiet, UpdateClearCheck opens the doors and hands an uncleared room to HandleClear, which
 * scores it and spawns exits and rewards. InterpolationUpdate is a separate, lighter pass that
 * moves entities without running the room's own logic.
 */
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "System/Log.h"
#include "audio/Music.h"
#include "core/Difficulty.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/GridIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/RoomRuleIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/Entity.h"
#include "entity/EntityFlag.h"
#include "entity/Entity_NPC.h"
#include "entity/FirstPlayer.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "player/PlayerManager.h"
#include "room/Ambush.h"
#include "room/Room.h"
#include "room/RunningGame.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int kDoorSlotCount = 8;
constexpr int32_t kPathDecayFrames = 3;
constexpr int32_t kMaxBloodPerFrame = 32;
constexpr float kBloodSpeed = 5.0f;
constexpr float kTwoPi = 6.28318530718f;
constexpr float kFallingEffectY = -10.0f;
constexpr float kWaterRise = 0.1f;
constexpr int32_t kBombShowerEvery = 5;
// UpdateWaveMode cuts a countdown to this value only from 20 up, so the cut cannot repeat within
// one countdown.
constexpr int32_t kWaveWaveHold = 19;
constexpr int32_t kWaveFinalStage = 7;
constexpr float kWaveFinalTriggerY = 320.0f;
constexpr int32_t kLevelFlagWaveFinal = 12;
// Under the boss room start challenge, the sixth floor's last boss room opens every door it has.
constexpr int32_t kMazeConnectStage = 6;

// The normal floor that a wave-mode floor stands for.
int32_t NormalStageOfWave(int32_t stage)
{
    // Stages 1 to 4 map to 1, 3, 5 and 7.
    if (stage <= 4)
        return 2 * stage - 1;
    // The values 10 and 0 match none of the falling effect rules, so those floors get no effect.
    return stage == 5 ? 10 : 0;
}

// The falling effect of this frame's stage rules, 0 when no roll succeeds.
int32_t RollFallingEffect(int32_t s, int32_t t)
{
    const bool s34 = s == 3 || s == 4;
    const bool s78 = s == 7 || s == 8;
    // Random is drawn only when the stage test before it holds, so stages without a rule leave the
    // random sequence untouched.
    if (((s34 && t == 0) || s78 || ((s == 5 || s == 6) && t == 2)) && Random() % 30 == 0)
        return EffectFallingDroplet;
    if (s34 && t == 2 && Random() % 6 == 0)
        return EffectFallingDroplet;
    // These stages have already failed the 1 in 30 roll above, so this is a second chance of 1 in
    // 8 and the two together give about 15 percent per frame.
    if (s78 && t == 2 && (Random() & 7u) == 0)
        return EffectFallingDroplet;
    if ((s == 1 || s == 2) && t == 2 && Random() % 20 == 0)
        return EffectFallingAsh;
    return 0;
}

// The last wave is beaten: the room's challenge is done and pays its award.
void BookAmbushWin(Room& room, RoomDescriptor* descriptor)
{
    // Without a descriptor there is nowhere to note the win, so nothing is scored or paid either.
    if (descriptor == nullptr)
        return;
    descriptor->SetChallengeDone(true);
    const Level* level = Running().CurrentLevel();
    // The ambush win is scored here directly and leaves ClearCount alone, unlike the ordinary
    // clear in CountClear.
    Records().ScoreRoomCleared(room.Type, room.GetRoomShape(), level != nullptr && level->HasBossChallenge());
    if (Music* music = Run::RunningMusic())
    {
        music->Crossfade(MusicAmbushWon);
        music->Queue(MusicCleared);
    }
    room.ClearAward().SpawnClearAward();
    if (PlayerManager* players = Run::Players())
        players->TriggerRoomClear();
    Run::PlaySound(SoundRoomClear, 1.0f, 2, false, 1.0f);
}

// The dust or leaves that fall from the ceiling of some stages, one at most per frame.
void SpawnFallingEffect(const Room& room)
{
    const StepFacts facts = CurrentStepFacts();
    int32_t stage = facts.Stage;
    int32_t stageType = facts.StageType;
    // Wave floors are numbered differently, so they are translated before the roll. Wave stage 2
    // becomes stage 3 with type 0, which has the 1 in 30 droplet; wave stage 1 becomes stage 1
    // with type 0, which has none.
    if (IsWaveDifficulty(facts.Difficulty))
    {
        stage = NormalStageOfWave(stage);
        stageType = 0;
    }
    const int32_t variant = RollFallingEffect(stage, stageType);
    if (variant == 0)
        return;
    // The seed is drawn before the horizontal position; swapping the two would change both for the
    // same random sequence.
    const uint32_t seed = Random();
    const Vector2 topLeft = room.GetTopLeftPos();
    const float x = topLeft.X + RandomFloat() * (room.GetBottomRightPos().X - topLeft.X);
    if (Entity* effect = ActiveRoom().Spawn(EntEffect, variant, Vector2(x, kFallingEffectY), Vector2(), nullptr, 0,
                                            seed))
        effect->Update();
}

// While the flood lasts the water rises; pits of a room with water are drawn as water
// once it is nearly full.
void UpdateRisingWater(Room& room)
{
    if (!FirstPlayer::HasCollectibleEffect(CollectibleFlood))
        return;
    room.View().WaterAmount += kWaterRise;
    // The narrow window makes the pits reload once rather than on each flooded frame. From 0, nine
    // steps of 0.1 reach about 0.9, the next reaches 1.0, and the cap below then holds the level
    // outside the window. A range is used because repeated float additions do not land exactly on
    // 0.9.
    if (room.View().WaterAmount > 0.89f && room.View().WaterAmount < 0.91f && room.HasWaterPits())
    {
        // The outermost rows and columns are left out, since the border holds no pits to redraw in
        // a plain rectangular room.
        for (int row = 1; row < room.GetGridHeight() - 1; ++row)
        {
            for (int column = 1; column < room.GetGridWidth() - 1; ++column)
            {
                GridEntity* entity = room.GetGridEntityAt(column, row);
                if (entity == nullptr || entity->GetType() != GridEntityType::Pit)
                    continue;
                entity->ReloadGraphics();
                entity->PostInit();
            }
        }
    }
    room.View().WaterAmount = std::min(room.View().WaterAmount, 1.0f);
}

// The level's record of the wave wave counter takes the counter's value.
void RecordWaveWavesCleared()
{
    if (Level* level = Running().CurrentLevel())
        level->SetWaveWavesCleared(level->GetWaveModeWave());
}

// On the last wave floor, walking up into the boss room wakes its boss and shuts the room.
void TriggerWaveFinalFloor(Room& room)
{
    Level* level = Running().CurrentLevel();
    Entity* player = Run::NumPlayers() > 0 ? Run::Player(0) : nullptr;
    // Each condition must hold before anything is changed. The level flag is tested here and set
    // below, so the boss wakes once per flag setting even though this runs on each wave-mode
    // frame.
    if (level == nullptr || player == nullptr || room.GetDescriptor() == nullptr || room.GetDescriptor()->Data == nullptr ||
        CurrentStepFacts().Stage != kWaveFinalStage || room.Type != ROOM_BOSS || room.GetDescriptor()->Data->Variant != 0 ||
        player->Position.Y >= kWaveFinalTriggerY || level->GetStateFlag(kLevelFlagWaveFinal))
        return;
    if (Music* music = Run::RunningMusic())
        music->Play(MusicBoss);
    room.GetDescriptor()->SetFlag(RoomDescriptor::kFlagCoin, false);
    level->SetStateFlag(kLevelFlagWaveFinal, true);
    if (Entity* boss = ActiveRoom().Spawn(NpcHoppingBoss, 0, player->Position, Vector2(), nullptr, -1, Random()))
    {
        boss->ClearEntityFlags(EntityFlag::Appearing);
        boss->Update();
    }
    // Marking the room as not clear lets UpdateClearCheck run HandleClear again after the boss is
    // dead; without it the doors would reopen but no reward would follow.
    room.SetClear(false);
    for (int slot = 0; slot < kDoorSlotCount; ++slot)
    {
        if (GridEntity_Door* door = room.GetDoor(slot))
            door->Close(false);
    }
}

int CountCollectibles(Room& room)
{
    int count = 0;
    for (Entity* entity : room.GetEntities()->GetRoomList())
        count += entity->Type == EntPickup && entity->Variant == PickupCollectible ? 1 : 0;
    return count;
}

} // namespace

// The entity update comes before the clear check, so enemies that die this frame are already
// missing from its count. The wave countdown comes after it, so a wave that starts this frame has
// set its new delay before the next clear check.
void Room::Update()
{
    m_interpolationDone = false;
    // Removal comes ahead of the cell updates, so cells already due for deletion are not updated
    // once more.
    DeletePendingGridEntities();
    UpdateGridEntities();
    if (CurrentStepFacts().FrameCount % kPathDecayFrames == 0)
        m_grid.DecayGridPaths();
    UpdateAmbush();
    if (m_roomCard)
        UpdateRoomCard();
    const int32_t bosses = GetAliveBossesCount();
    // BossesRemaining still holds the count stored on the previous frame unless other code has
    // lowered it since. Finding it positive with no boss alive means a death went by without that
    // bookkeeping, and the case is logged before the value is overwritten.
    if (bosses == 0 && BossesRemaining > 0)
        Log(LOG_WARN, "[warn] last boss died without triggering the deathspawn.\n");
    BossesRemaining = bosses;
    // The hold spans the whole entity update and is paired with the release after it; an early
    // exit added between them would have to release as well.
    HoldStepFacts();
    m_entityList.Update();
    ReleaseStepFacts();
    m_view.GetFXLayers().Update(m_view.GetFxScene());
    if (Backdrop* backdrop = m_view.GetPaintedBackdrop())
        backdrop->UpdateSprite();
    UpdateEnemyMark();
    UpdateClearCheck();
    UpdatePressurePlates();
    CheckDoorPassage();
    SpawnFallingEffect(*this);
    m_view.AgeShockwaves();
    EmitWallBlood();
    UpdateRisingWater(*this);
    CheckFloorBlast();
    if (m_slowDownDuration > 0)
        --m_slowDownDuration;
    UpdateWaveMode();
    UpdateAmbientSounds();
    m_shop.UpdateShopRestock();
    if (Type == ROOM_SHOP)
        UpdateSaleReroll();
    UpdateBombRain();
}

// Players get a full update under a flag that tells their code which pass is running, followed by
// grid collision, while other entities merely move. The flag must be cleared again before the next
// regular Update, or that update would be taken for an interpolation pass.
void Room::InterpolationUpdate()
{
    for (Entity* entity : m_entityList.GetUpdateList())
    {
        if (entity == nullptr)
            continue;
        if (!entity->IsPlayer())
        {
            entity->UpdateMovement();
            continue;
        }
        entity->AddEntityFlags(EntityFlag::InterpolationUpdate);
        entity->Update();
        entity->PlayerCollideWithGrid(false);
        entity->ClearEntityFlags(EntityFlag::InterpolationUpdate);
    }
    m_interpolationDone = true;
}

// The boss rush holds its ambush until its pedestals are taken; challenge rooms run theirs.
void Room::UpdateAmbush()
{
    Ambush* ambush = Running().RunningAmbush();
    if (ambush == nullptr)
        return;
    const Level* level = Running().CurrentLevel();
    // The floor is passed on each frame before the ambush can start or update, so both work with
    // the current stage.
    if (level != nullptr)
        ambush->SetFloor(level->GetStage(), level->GetStageType(), level->HasBossChallenge());
    // This start has a single chance, on the room's fourth frame: the frame count must equal 4 and
    // no collectible may be present. A boss rush already marked done does not start again.
    if (FirstPlayer::HasCollectible(CollectibleStartRoomPrize) && m_initialized && GetFrameCount() == 4 &&
        Type == ROOM_BOSSRUSH && m_descriptor != nullptr && !m_descriptor->GetChallengeDone() &&
        CountCollectibles(*this) == 0)
        ambush->Start();
    // Update is reached only while the ambush is active, and its true result is what triggers the
    // payout.
    if ((Type == ROOM_CHALLENGE || Type == ROOM_BOSSRUSH) && ambush->IsActive() && ambush->Update())
        BookAmbushWin(*this, m_descriptor);
}




void Room::UpdateBombRain()
{
    if (m_bombRainTimer <= 0)
        return;
    // A timer of 12 drops bombs when it reads 10 and 5, so two in all; zero is caught by the
    // return above and drops none.
    if (m_bombRainTimer % kBombShowerEvery == 0)
    {
        // The position draws first, then the seed.
        const Vector2 position = GetRandomSpawnPosition();
        ActiveRoom().Spawn(EntBomb, BombDropped, position, Vector2(), nullptr, 0, Random());
    }
    --m_bombRainTimer;
}

// A countdown with no enemy left is cut to its last 19 frames, and the wave counter is
// recorded as cleared.
void Room::UpdateWaveMode()
{
    if (!IsWaveDifficulty(CurrentStepFacts().Difficulty))
        return;
    // A delay of -1, which SpawnWaveModeWave sets for waves without a countdown, skips this block,
    // so no next wave comes by itself.
    if (m_waveWaveDelay > 0)
    {
        --m_waveWaveDelay;
        // The delay is lowered first and then tested. With no enemy left, 200 becomes 199 and is
        // cut to 19, so the next wave comes 19 frames later. A delay already at 19 or less runs on
        // unchanged and records nothing here.
        if (GetAliveEnemiesCount() == 0 && m_waveWaveDelay >= kWaveWaveHold + 1)
        {
            RecordWaveWavesCleared();
            m_waveWaveDelay = kWaveWaveHold;
        }
        // Reaching zero starts the next wave even when enemies of the last one still live. The
        // call sets a fresh delay in the same frame, so the clear check does not find a gap
        // between two timed waves.
        if (m_waveWaveDelay == 0)
            ActiveRoom().SpawnWaveModeWave();
    }
    TriggerWaveFinalFloor(*this);
}



// Blood spurts from random points of the walkable area's border.
void Room::EmitWallBlood()
{
    // The duration counts down even when the count per frame is zero.
    if (m_bloodFromWallsDuration <= 0)
        return;
    --m_bloodFromWallsDuration;
    const ZIRK::Math::Vector2 topLeft = GetTopLeftPos();
    const ZIRK::Math::Vector2 bottomRight = GetBottomRightPos();
    const float w = bottomRight.X - topLeft.X;
    const float h = bottomRight.Y - topLeft.Y;
    const int count = std::min(m_bloodFromWallsCount, kMaxBloodPerFrame);
    for (int i = 0; i < count; ++i)
    {
        // One number picks a point along the whole perimeter, so longer walls get proportionally
        // more blood. With w = 520 and h = 280 the range is 1600: 600 lies on the right wall 80
        // below the top, 900 on the bottom wall 100 from the left, and 1400 on the left wall 80
        // below the top.
        const float r = RandomFloat() * (2.0f * w + 2.0f * h);
        const uint32_t seed = Random();
        const float angle = RandomFloat() * kTwoPi;
        ZIRK::Math::Vector2 position;
        if (r < w)
            position = ZIRK::Math::Vector2(topLeft.X + r, topLeft.Y);
        else if (r < w + h)
            position = ZIRK::Math::Vector2(bottomRight.X, topLeft.Y + r - w);
        else if (r < 2.0f * w + h)
            position = ZIRK::Math::Vector2(topLeft.X + r - w - h, bottomRight.Y);
        else
            position = ZIRK::Math::Vector2(topLeft.X, topLeft.Y + r - 2.0f * w - h);
        const ZIRK::Math::Vector2 velocity(std::cos(angle) * kBloodSpeed, std::sin(angle) * kBloodSpeed);
        if (Entity* blood = ActiveRoom().Spawn(EntEffect, EffectGib, position, velocity, nullptr, 0, seed))
            blood->Update();
    }
}

void Room::UpdateGridEntities()
{
    const int cells = GetGridSize();
    for (int index = 0; index < cells; ++index)
    {
        if (m_gridEntities[index] != nullptr)
            m_gridEntities[index]->Update();
    }
}

// The doors open after ten frames in a row without a living enemy, a running ambush or a
// pending wave wave; the first time, the room is marked clear and rewarded.
void Room::UpdateClearCheck()
{
    const Ambush* ambush = Running().RunningAmbush();
    // Any activity restarts the full wait, so a short gap between two groups of enemies does not
    // open the doors. A positive wave delay counts as activity, whereas -1 lets the room open once
    // its enemies are gone.
    if ((ambush != nullptr && ambush->IsActive()) || GetAliveEnemiesCount() > 0 || m_waveWaveDelay > 0)
    {
        m_keepDoorsClosedTimer = kKeepDoorsClosedFrames;
        return;
    }
    // Each quiet frame takes one off, and the doors open on the first quiet frame that finds the
    // timer at zero.
    if (m_keepDoorsClosedTimer > 0)
    {
        --m_keepDoorsClosedTimer;
        return;
    }
    if (Music* music = Run::RunningMusic())
        music->DisableLayer();
    // This repeats on each quiet frame while the room stays clear, so Open must tolerate a door
    // that is already open.
    for (int slot = 0; slot < kDoorSlots; ++slot)
    {
        if (GridEntity_Door* door = GetDoor(slot))
            door->Open();
    }
    // HandleClear uses the descriptor without a check of its own and relies on this test.
    // CountClear sets the clear state at once, so the next frame does not come in here again.
    if (m_descriptor != nullptr && !IsClear())
        HandleClear();
}

void Room::HandleClear()
{
    const StepFacts facts = CurrentStepFacts();
    // The clear state is set before doors and rewards are made, so whatever they call already sees
    // a cleared room.
    CountClear();
    if (facts.Challenge == ChallengeBossRoomStart && IsCurrentRoomLastBoss() &&
        LabyrinthAdjustedStage() == kMazeConnectStage)
        SpawnConnectedDoors();
    TrySpawnDevilRoomDoor(true);
    Run::PlaySound(SoundRoomClear, 1.0f, 2, false, 1.0f);
    const bool wave = IsWaveDifficulty(facts.Difficulty);
    // Wave mode skips these exits, while the devil room door above is tried in either mode.
    if (!wave)
        TrySpawnExitDoors();
    if (!m_descriptor->GetNoReward())
        RewardClear();
    // The cut in UpdateWaveMode records timed waves; this records the ones without a countdown,
    // which end through the ordinary clear.
    if (wave && Type == ROOM_DEFAULT)
        RecordWaveWavesCleared();
}

bool Room::IsCurrentRoomLastBoss() const
{
    const Level* level = Running().CurrentLevel();
    // The test for a negative index keeps a room outside the level's list from matching a level
    // whose last boss index is negative too.
    return level != nullptr && m_descriptor != nullptr && m_descriptor->ListIndex >= 0 &&
           m_descriptor->ListIndex == level->GetLastBossRoomListIndex();
}

// The stage, one deeper on a floor under the labyrinth curse (two floors in one).
int32_t Room::LabyrinthAdjustedStage() const
{
    const Level* level = Running().CurrentLevel();
    if (level == nullptr)
        return 0;
    // Stage 5 under the curse counts as 6, and stage 6 without it does as well.
    return level->GetStage() + ((level->GetCurses() & Level::kCurseLabyrinth) != 0 ? 1 : 0);
}

void Room::CountClear()
{
    SetClear(true);
    // ClearCount rises on each clear but the score is booked on the first alone. Wave rooms reach
    // this repeatedly, because each new wave marks the room as not clear.
    if (++m_descriptor->ClearCount != 1)
        return;
    const Level* level = Running().CurrentLevel();
    Records().ScoreRoomCleared(Type, GetRoomShape(), level != nullptr && level->HasBossChallenge());
}

// The players' clear hook (not for a wave-mode wave room) and the award.
void Room::RewardClear()
{
    // In those rooms PayWaveCoins has already fired the hook when the wave was paid, so firing it
    // here would trigger it twice.
    if (!(IsWaveDifficulty(CurrentStepFacts().Difficulty) && Type == ROOM_DEFAULT))
    {
        if (PlayerManager* players = Run::Players())
            players->TriggerRoomClear();
    }
    m_clearAward.SpawnClearAward();
}

void Room::UpdatePressurePlates()
{
    if (m_descriptor == nullptr || m_descriptor->GetPressurePlatesTriggered())
        return;
    int plates = 0;
    int unpressed = 0;
    const int cells = GetGridSize();
    for (int index = 0; index < cells; ++index)
    {
        const GridEntity* entity = m_gridEntities[index].get();
        if (entity == nullptr || entity->GetType() != GridEntityType::PressurePlate ||
            entity->GetVariant() != PlatePlain)
            continue;
        ++plates;
        unpressed += entity->GetState() == 0 ? 1 : 0;
    }
    // This is set as soon as the room has a plain plate, pressed or not. Once the plates have
    // triggered, the early return leaves it at its last value.
    m_triggerPressurePlates = plates > 0;
    // A room without plates must leave here, or having none unpressed would count as success.
    // Three plates with one still in state 0 also wait.
    if (plates == 0 || unpressed > 0)
        return;
    m_descriptor->SetPressurePlatesTriggered(true);
    // Fire places the plates kept burning (variants 1 and 3) turn into their plain kinds.
    for (Entity* entity : m_entityList.GetRoomList())
    {
        auto* npc = Entity_NPC::From(entity);
        if (npc == nullptr || npc->Type != NpcFireplace || (npc->Variant != FireplaceRed && npc->Variant != FireplacePurple))
            continue;
        // Subtracting one turns variant 1 into 0 and 3 into 2. The state is then reset and updated
        // at once, so the new kind is set up within this frame.
        npc->Morph(NpcFireplace, npc->Variant - 1, 0, -1);
        npc->State = Entity_NPC::kStateInit;
        npc->Update();
    }
}
