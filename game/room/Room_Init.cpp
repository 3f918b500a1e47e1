#include "Math/RNG.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "audio/Music.h"
#include "animation/AnmCache.h"
#include "room/Ambush.h"
#include "entity/Entity.h"
#include "entity/EntityConfig.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"
#include "room/RoomShape.h"
#include "entity/WorldServices.h"
#include "room/RoomHost.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kDecorationShiftIdx = 35;
constexpr uint32_t kSpawnShiftIdx = 11;
constexpr uint32_t kDecorationSeedMask = 0x7FFFFFFFu;
constexpr int kOneScreenWidth = 13;
constexpr int kOneScreenHeight = 7;
constexpr int32_t kDifficultyGreed = 2;
constexpr int32_t kDifficultyGreedier = 3;
constexpr int32_t kMaxShopLevel = 5;
// The achievements that raise the shop to levels 2, 3, 4 and 5.
constexpr int32_t kShopUpgradeAchievements[] = {151, 152, 153, 154};
// The greed modes' last floor with a shop.
constexpr int32_t kGreedShopStage = 6;
constexpr int32_t kMusicLayerEnemies = 6;
constexpr int32_t kMusicLayerStage = 10;
constexpr uint32_t kWaterShiftIdx = 6;
// Backdrops that always stand in water, and the grotto that sometimes does.
constexpr int32_t kBackdropFlooded = 6;
constexpr int32_t kBackdropWetGrotto = 12;
// Backdrops whose floors take no decorations.
constexpr int32_t kBackdropNoDecorationsA = 16;
constexpr int32_t kBackdropNoDecorationsB = 18;
// The boss whose cleared room turns gold in the greedier mode.
constexpr int32_t kBossGold = 62;

} // namespace

bool Room::Init(const RoomConfig::Room* layout, RoomDescriptor* descriptor)
{
    ResetEntryState();
    if (layout != nullptr)
        Log(LOG_INFO, "Room %d.%d(%s)\n", layout->Type, layout->Variant, layout->Name.c_str());
    Program().ResetRoomBlacklist();
    Reset();
    if (descriptor == nullptr || !ApplyLayout(layout))
        return false;
    LoadLightSprites();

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
    UpdateShopLevel();
    m_shopRestockTimer = -1;
    m_shopRestockCount = 0;
    ChooseOrPaintBackdrop();
    m_keepDoorsClosedTimer = 0;
    descriptor->PitsCount = 0;
    descriptor->PoopCount = 0;
    RestoreSavedGrid();
    SpawnLayout(*layout);
    for (int slot = 0; slot < kDoorSlots; ++slot)
    {
        if ((descriptor->AllowedDoors & (1u << slot)) != 0)
            SpawnDoor(slot);
    }
    TrySpawnFinalRoomDoor();
    SpawnChallengeReturnDoor(*layout);
    MakeWalls();
    PlaceCrawlSpaceRock();
    SpawnDecorationsOfType(*layout);
    for (GridEntity* entity : m_gridEntities)
    {
        if (entity != nullptr)
            entity->PostInit();
    }
    RestoreSavedEntities();
    for (const SavedEntity& effect : descriptor->PersistentEffects)
        World().Spawn(effect.Type, effect.Variant, effect.Position, Vector2(), nullptr, effect.SubType, effect.InitSeed);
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
    BrokenWatchState = 0;
    m_initialized = true;
    RunEntrySteps(*layout);
    if (GetAliveEnemiesCount() == 0 && m_keepDoorsClosedTimer == 0 && !IsClear())
        SetClear(true);
    // Many monsters, or any on the deep floors, bring in the music's extra layer.
    Music* music = Run::RunningMusic();
    if (music != nullptr && (GetAliveEnemiesCount() >= kMusicLayerEnemies || (Run::Stage() >= kMusicLayerStage && !IsClear())))
        music->EnableLayer();
    ShowMinibossTitle(*layout);
    if (IsClear())
        m_markFailed = true;
    m_redHeartDamage = false;
    RollWaterAmount(GetBackdropType());
    for (ShockwaveParams& ring : m_shockwaves)
        ring.Age = ring.LifeSpan;
    g_AnmCache.PurgeUnusedImages();
    Program().CollectScriptGarbage();
    if (BossID == kBossGold && Run::Difficulty() == kDifficultyGreedier && IsClear())
        TurnGold();
    return true;
}

// Decorations, or in a crawl space its own fill; then the greed modes' decorations, which
// continue the same stream.
void Room::SpawnDecorationsOfType(const RoomConfig::Room& layout)
{
    RNG rng;
    rng.SetSeed((m_descriptor->DecorationSeed & kDecorationSeedMask) + static_cast<uint32_t>(m_descriptor->ListIndex),
                kDecorationShiftIdx);
    const int32_t backdrop = GetBackdropType();
    if (layout.Type == ROOM_DUNGEON)
        FillCrawlSpace();
    else if (backdrop != kBackdropNoDecorationsA && backdrop != kBackdropNoDecorationsB)
        SpawnDecorations(layout, rng);
    SpawnGreedDecorations(layout, rng);
}

void Room::RollWaterAmount(int32_t backdropType)
{
    WaterAmount = 0.0f;
    if (backdropType == kBackdropFlooded)
    {
        WaterAmount = 1.0f;
        return;
    }
    if (backdropType != kBackdropWetGrotto || m_descriptor == nullptr || m_descriptor->PitsCount > 0 ||
        m_descriptor->Data == nullptr || m_descriptor->Data->Type != ROOM_DEFAULT)
        return;
    RNG rng;
    rng.SetSeed(m_descriptor->DecorationSeed, kWaterShiftIdx);
    if (rng.Next() % 5 == 0)
        WaterAmount = 1.0f;
}

void Room::UpdateShopLevel()
{
    const int32_t difficulty = Run::Difficulty();
    if (difficulty != kDifficultyGreed && difficulty != kDifficultyGreedier)
    {
        m_shopLevel = 1;
        for (int32_t level = kMaxShopLevel; level > 1; --level)
        {
            if (Run::IsAchievementUnlocked(kShopUpgradeAchievements[level - 2]))
            {
                m_shopLevel = level;
                break;
            }
        }
        return;
    }
    const int32_t stage = Run::Stage();
    if (stage >= 1 && stage < kGreedShopStage)
        m_shopLevel = stage;
    else if (stage == kGreedShopStage)
        m_shopLevel = Type == ROOM_DEFAULT ? kMaxShopLevel : 1;
}

void Room::Reset()
{
    m_entityList.Reset();
    for (int index = 0; index < kMaxGridSize; ++index)
    {
        delete m_gridEntities[index];
        m_gridEntities[index] = nullptr;
    }
    for (GridEntity_Door*& door : m_doors)
        door = nullptr;
    m_grid.Clear();
    m_grid.SetShape(ROOM_SHAPE_SMALL, kOneScreenWidth + 2, kOneScreenHeight + 2);
    m_entityCounter = 0;
    BossesRemaining = 0;
    AmbientVolumeA = 0.0f;
    AmbientVolumeB = 0.0f;
    if (Ambush* ambush = Program().RunningAmbush())
        ambush->MakeInactive();
    m_greedWaveDelay = -1;
    HintSoundTimer = -1;
    WallColor = ColorMod();
    FloorColor = ColorMod();
    PoopCardActive = false;
    m_initialized = false;
    m_firstVisit = false;
    m_descriptor = nullptr;
    RenderScrollOffset = Vector2();
    Type = 0;
    BossID = 0;
    m_secondBossID = 0;
    m_tintedRockIdx = -1;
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
    if (defect == nullptr && !m_grid.SetShape(layout->Shape, layout->Width + 2, layout->Height + 2))
        defect = "the grid cannot hold its size";
    if (defect != nullptr)
    {
        Log(LOG_ERROR, "Room %d.%d cannot be built: %s\n", layout->Type, layout->Variant, defect);
        return false;
    }
    for (int slot = 0; slot < kDoorSlots; ++slot)
        m_doorGridIndices[slot] = RoomGrid::GetDoorGridIndex(slot, GetGridWidth(), GetGridHeight(), layout->Shape);
    return true;
}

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

void Room::RollFirstVisitFlags()
{
    RNG rng;
    rng.SetSeed(m_descriptor->DecorationSeed, kDecorationShiftIdx);
    const uint32_t r1 = rng.Next();
    const int32_t stage = Run::Stage();
    const int32_t stageType = Run::StageType();
    const bool even = (r1 & 1u) == 0;
    const bool water = ((stage == 7 || stage == 8) && (even || stageType == 2)) ||
                       ((stage == 3 || stage == 4) && even && stageType != 2);
    const bool waterWithoutSurface = (stage == 3 || stage == 4) && stageType == 2 && !Program().WaterSurfaceEnabled();
    if (water || waterWithoutSurface)
        m_descriptor->SetHasWater(true);
    const uint32_t r2 = rng.Next();
    m_descriptor->SetFlag(RoomDescriptor::kFlagCoin, (r2 & 1u) == 0);
}

void Room::RestoreSavedGrid()
{
    const int cells = GetGridSize();
    for (int index = 0; index < cells; ++index)
    {
        const GridEntity::Desc& saved = m_descriptor->SavedGrid[index];
        if (saved.Type == GridEntityType::Null)
            continue;
        DeleteGridEntity(index);
        // A saved kind outside 1..22 (a damaged save) leaves the cell empty.
        GridEntity* entity = PutGridEntity(index, saved.Type);
        if (entity == nullptr)
            continue;
        entity->Restore(saved);
        if (saved.Type == GridEntityType::Pit)
            ++m_descriptor->PitsCount;
        else if (saved.Type == GridEntityType::Poop)
            ++m_descriptor->PoopCount;
    }
}

void Room::SpawnLayout(const RoomConfig::Room& layout)
{
    Log(LOG_INFO, "SpawnRNG seed: %u\n", m_descriptor->SpawnSeed);
    RNG rng;
    rng.SetSeed(m_descriptor->SpawnSeed, kSpawnShiftIdx);
    m_tintedRockIdx = GetRandomTileIndex(rng.Next());
    for (const RoomLayoutSpawn& spawn : layout.Spawns)
    {
        const uint32_t value = rng.Next();
        if (spawn.Entries.empty())
            continue;
        const RoomLayoutEntry& entry = spawn.PickEntry(static_cast<float>(value) * RNG::kUnitScale);
        const int column = spawn.X + 1;
        const int row = spawn.Y + 1;
        const int index = GetGridIndexAt(column, row);
        if (index < 0)
        {
            Log(LOG_WARN, "Room: spawn at %d, %d lies outside the room\n", spawn.X, spawn.Y);
            continue;
        }
        if (!m_descriptor->ConsumedSpawns.test(static_cast<size_t>(index)))
            SpawnLayoutEntry(index, entry, value);
    }
}

void Room::SpawnDecorations(const RoomConfig::Room& layout, RNG& rng)
{
    const uint32_t low = rng.Next() & 3u;
    uint32_t count = low + rng.Next() % 5u;
    const bool wide = layout.Width > kOneScreenWidth;
    const bool tall = layout.Height > kOneScreenHeight;
    if (wide != tall)
        count += rng.Next() % 9u;
    else if (wide && tall)
    {
        count += rng.Next() % 9u;
        count += rng.Next() % 18u;
    }
    // An empty cell costs two draws, an occupied one a single draw.
    for (uint32_t draws = 0; draws < 2 * count;)
    {
        const int index = GetRandomTileIndex(rng.Next());
        if (index >= 0 && GetGridEntity(index) == nullptr)
        {
            SpawnGridEntity(index, GridEntityType::Decoration, 0, Random(), 0);
            draws += 2;
        }
        else
            draws += 1;
    }
}

int32_t Room::GetFrameCount() const
{
    return m_initialized ? Run::FrameCount() - m_enterFrame : -1;
}
