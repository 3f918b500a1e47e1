/*
 * Builds a room from a layout and the descriptor that keeps its state between visits. Init empties
 * the previous room, sets the grid's shape, then fills it with saved and laid-out things, doors,
 * walls and decorations before it settles the clear state, music and water. The order matters,
 * because later steps read what earlier ones left, such as the descriptor, the room type and the
 * pit count. Decorations, water and the first-visit flags draw from generators seeded by the
 * descriptor's decoration seed, so equal inputs give equal rolls.
 */
#include "Math/RNG.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "animation/AnmCache.h"
#include "audio/Music.h"
#include "core/Difficulty.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/RoomIds.h"
#include "entity/Entity.h"
#include "entity/EntityConfig.h"
#include "entity/FeedbackServices.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "level/RoomDescriptor.h"
#include "room/Ambush.h"
#include "room/Room.h"
#include "room/RoomHost.h"
#include "room/RoomShape.h"
#include "room/RunningGame.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kDecorationShiftIdx = 35;
// Drops the top bit of the seed before the list index is added: a seed of 0x80000005 and an index
// of 3 give 8.
constexpr uint32_t kDecorationSeedMask = 0x7FFFFFFFu;
constexpr int kOneScreenWidth = 13;
constexpr int kOneScreenHeight = 7;
constexpr int32_t kEnemiesForMusicLayer = 6;
constexpr int32_t kFirstStageWithMusicLayer = 10;
constexpr uint32_t kWaterShiftIdx = 6;

} // namespace

// On failure it returns false with the old room already emptied and m_initialized still false, so
// GetFrameCount keeps answering -1.
bool Room::Init(const RoomConfig::Room* layout, RoomDescriptor* descriptor)
{
    ResetEntryState();
    if (layout != nullptr)
        Log(LOG_INFO, "Room %d.%d(%s)\n", layout->Type, layout->Variant, layout->Name.c_str());
    Pools().ResetRoomBlacklist();
    // Has to come before the assignments below, since it clears the descriptor, the type and the
    // boss IDs.
    Reset();
    // ApplyLayout refuses a null layout, which is why the code from here on can use the pointer
    // without a test.
    if (descriptor == nullptr || !ApplyLayout(layout))
        return false;
    m_view.LoadLightSprites();

    m_descriptor = descriptor;
    Type = descriptor->Data != nullptr ? descriptor->Data->Type : layout->Type;
    BossID = 0;
    m_secondBossID = 0;
    if (Type == ROOM_BOSS)
        FindBossIDs(*layout);
    FlagSurpriseMinibossDate();
    m_triggerPressurePlates = false;
    if (descriptor->VisitedCount == 0)
    {
        m_firstVisit = true;
        RollFirstVisitFlags();
        CountShopVisit();
    }
    m_shop.UpdateShopLevel();
    m_shop.ForgetRestocks();
    m_ladderGridIndex = -1;
    m_view.ChooseOrPaintBackdrop();
    m_keepDoorsClosedTimer = 0;
    // Both counts restart before the grid is filled. RollWaterAmount reads the pit count near the
    // end of Init.
    descriptor->PitsCount = 0;
    descriptor->PoopCount = 0;
    m_population.RestoreSavedGrid();
    m_population.SpawnLayout(*layout);
    for (int slot = 0; slot < kDoorSlots; ++slot)
    {
        // One bit per slot: a mask of 5 asks for doors in slots 0 and 2.
        if ((descriptor->AllowedDoors & (1u << slot)) != 0)
            SpawnDoor(slot);
    }
    TrySpawnHiddenFloorDoor();
    SpawnChallengeReturnDoor(*layout);
    MakeWalls();
    PlaceCrawlSpaceRock();
    SpawnDecorationsOfType(*layout);
    // Runs once the layout, doors, walls and decorations are in place, so an entity can rely on
    // its neighbours being there.
    for (const std::unique_ptr<GridEntity>& entity : m_gridEntities)
    {
        if (entity != nullptr)
            entity->PostInit();
    }
    m_population.RestoreSavedEntities();
    for (const SavedEntity& effect : descriptor->PersistentEffects)
        ActiveRoom().Spawn(effect.Type, effect.Variant, effect.Position, Vector2(), nullptr, effect.SubType,
                           effect.InitSeed);
    SpawnMarkers();
    SpawnStartRoomSecretEffect();
    CountRoomTypeEntry(*layout);
    if (layout->Type == ROOM_DUNGEON && descriptor->VisitedCount == 0)
        SealCrawlSpaceRocks();
    if (RemovesAllDoors())
    {
        for (int slot = 0; slot < kDoorSlots; ++slot)
            RemoveDoor(slot);
    }
    m_soundscape.BrokenWatchState = 0;
    // Set before the entry steps, so that GetFrameCount gives them a real count in place of -1.
    m_initialized = true;
    RunEntrySteps(*layout);
    // A room with nobody to fight counts as cleared on entry, unless a timer is holding its doors
    // closed.
    if (GetAliveEnemiesCount() == 0 && m_keepDoorsClosedTimer == 0 && !IsClear())
        SetClear(true);
    // Many monsters, or any on the deep floors, bring in the music's extra layer.
    Music* music = Run::RunningMusic();
    // Tested after the clear state is settled, so an empty room on a deep floor does not bring in
    // the layer.
    if (music != nullptr && (GetAliveEnemiesCount() >= kEnemiesForMusicLayer ||
                             (CurrentStepFacts().Stage >= kFirstStageWithMusicLayer && !IsClear())))
        music->EnableLayer();
    ShowMinibossTitle(*layout);
    if (IsClear())
        m_markFailed = true;
    m_redHeartDamage = false;
    RollWaterAmount(GetBackdropType());
    m_view.EndShockwaves();
    g_AnmCache.PurgeUnusedImages();
    Program().CollectScriptGarbage();
    if (BossID == BossGoldRoom && CurrentStepFacts().Difficulty == DifficultyWaveHard && IsClear())
        TurnGold();
    return true;
}

// Decorations, or in a crawl space its own fill; then the wave modes' decorations, which
// continue the same stream.
void Room::SpawnDecorationsOfType(const RoomConfig::Room& layout)
{
    RNG rng;
    rng.SetSeed((m_descriptor->DecorationSeed & kDecorationSeedMask) + static_cast<uint32_t>(m_descriptor->ListIndex),
                kDecorationShiftIdx);
    const int32_t backdrop = GetBackdropType();
    // The bricks and moss floors take no decorations.
    if (layout.Type == ROOM_DUNGEON)
        FillCrawlSpace();
    else if (backdrop != BackdropBricks && backdrop != BackdropMoss)
        m_population.SpawnDecorations(layout, rng);
    SpawnWaveDecorations(layout, rng);
}

// A bloody backdrop gets water only in a default room without pits, and then one roll in five: a
// draw of 10 floods it, 11 leaves it dry. The seed comes from the descriptor, so the roll is the
// same on later visits.
void Room::RollWaterAmount(int32_t backdropType)
{
    m_view.WaterAmount = 0.0f;
    // The drowned backdrop always stands in water, the bloody one sometimes does.
    if (backdropType == BackdropDrowned)
    {
        m_view.WaterAmount = 1.0f;
        return;
    }
    if (backdropType != BackdropBlood || m_descriptor == nullptr || m_descriptor->PitsCount > 0 ||
        m_descriptor->Data == nullptr || m_descriptor->Data->Type != ROOM_DEFAULT)
        return;
    RNG rng;
    rng.SetSeed(m_descriptor->DecorationSeed, kWaterShiftIdx);
    if (rng.Next() % 5 == 0)
        m_view.WaterAmount = 1.0f;
}


void Room::Reset()
{
    m_entityList.Reset();
    for (std::unique_ptr<GridEntity>& entity : m_gridEntities)
        entity.reset();
    // SpawnDoor refuses a slot whose cell is not kNoDoor, so a value left here would keep the next
    // room from getting that door.
    for (int32_t& door : m_doorCells)
        door = kNoDoor;
    m_grid.Clear();
    // Leaves a valid one-screen grid until a layout sets its own. The 2 added to each side length
    // make room for the walls, so 13 by 7 becomes 15 by 9.
    m_grid.SetShape(ROOM_SHAPE_SMALL, kOneScreenWidth + 2, kOneScreenHeight + 2);
    m_nextEntityIndex = 0;
    BossesRemaining = 0;
    m_soundscape.Silence();
    if (Ambush* ambush = Running().RunningAmbush())
        ambush->MakeInactive();
    m_waveWaveDelay = -1;
    m_view.WallColor = ColorMod();
    m_view.FloorColor = ColorMod();
    m_roomCard = false;
    m_initialized = false;
    m_firstVisit = false;
    m_descriptor = nullptr;
    RenderScrollOffset = Vector2();
    Type = 0;
    BossID = 0;
    m_secondBossID = 0;
    m_population.ForgetTintedRock();
    m_dungeonRockIdx = -1;
}

bool Room::ApplyLayout(const RoomConfig::Room* layout)
{
    if (layout == nullptr)
    {
        Log(LOG_ERROR, "Room: no layout to build\n");
        return false;
    }
    const char* defect = layout->FindDefect();
    // The shape is set only when the layout has no defect of its own, and a refusal here is
    // reported in the same way as one.
    if (defect == nullptr && !m_grid.SetShape(layout->Shape, layout->Width + 2, layout->Height + 2))
        defect = "the grid cannot hold its size";
    if (defect != nullptr)
    {
        Log(LOG_ERROR, "Room %d.%d cannot be built: %s\n", layout->Type, layout->Variant, defect);
        return false;
    }
    // Filled for all slots, whether or not the room has a door there.
    for (int slot = 0; slot < kDoorSlots; ++slot)
        m_doorGridIndices[slot] = RoomGrid::GetDoorGridIndex(slot, GetGridWidth(), GetGridHeight(), layout->Shape);
    return true;
}

// Walks the spawns from last to first and looks up the heaviest entry of each. Boss IDs 20, none
// and 31 in layout order make 31 the first boss and 20 the second. With more than two different
// IDs, the second ends up as the one nearest the front.
void Room::FindBossIDs(const RoomConfig::Room& layout)
{
    const EntityConfig* config = GetEntityConfig();
    if (config == nullptr)
        return;
    for (auto spawn = layout.Spawns.rbegin(); spawn != layout.Spawns.rend(); ++spawn)
    {
        const RoomLayoutEntry* heaviest = nullptr;
        for (const RoomLayoutEntry& entry : spawn->Entries)
        {
            // Of equal weights the earlier entry wins, and entries with a weight of zero or less
            // are not considered.
            if (entry.Weight > 0.0f && (heaviest == nullptr || entry.Weight > heaviest->Weight))
                heaviest = &entry;
        }
        if (heaviest == nullptr)
            continue;
        const EntityConfig::Entity* record = config->GetEntity(heaviest->Type, heaviest->Variant, heaviest->Subtype);
        if (record == nullptr || record->BossId <= 0)
            continue;
        if (BossID == 0)
            BossID = record->BossId;
        else if (record->BossId != BossID)
            m_secondBossID = record->BossId;
    }
}

// Runs only on the first visit and stores its results in the descriptor, which must be set by
// then.
void Room::RollFirstVisitFlags()
{
    const StepFacts facts = CurrentStepFacts();
    RNG rng;
    rng.SetSeed(m_descriptor->DecorationSeed, kDecorationShiftIdx);
    const uint32_t r1 = rng.Next();
    const int32_t stage = facts.Stage;
    const int32_t stageType = facts.StageType;
    const bool even = (r1 & 1u) == 0;
    const bool third = stageType == StageTypeThirdLook;
    // On stages 7 and 8 an even roll or the third look brings water; on 3 and 4 it takes an even
    // roll without the third look. On stage 3 with another look, a roll of 6 gives water and 7
    // does not.
    const bool water = ((stage == 7 || stage == 8) && (even || third)) || ((stage == 3 || stage == 4) && even && !third);
    const bool waterWithoutSurface = (stage == 3 || stage == 4) && third && !Feedback().WaterSurfaceEnabled();
    if (water || waterWithoutSurface)
        m_descriptor->SetHasWater(true);
    // Drawn whatever the water test decided, so the coin flag does not depend on the stage.
    // StartKeeperFight picks its music by this flag.
    const uint32_t r2 = rng.Next();
    m_descriptor->SetFlag(RoomDescriptor::kFlagCoin, (r2 & 1u) == 0);
}

int32_t Room::GetFrameCount() const
{
    // With the run at frame 1000 and the room entered at 940 this gives 60.
    return m_initialized ? CurrentStepFacts().FrameCount - m_enterFrame : -1;
}
