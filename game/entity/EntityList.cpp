#include "entity/EntityList.h"

#include <algorithm>
#include <tuple>

#include "Graphics/ImageBase.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/RenderTargetStack.h"
#include "Platform/Clock.h"
#include "System/Log.h"
#include "core/Run.h"
#include "core/WindowLayout.h"
#include "entity/CollisionGroup.h"
#include "entity/Entity.h"

using ZIRK::Graphics::g_GraphicsManager;
using ZIRK::Graphics::ImageBase;
using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kSortPasses = 3;
constexpr const char* kShadowImagePath = "gfx/shadow.png";
// Shadows smaller than this are not drawn.
constexpr float kMinShadowSize = 0.001f;

static_assert(CollisionGroup::WithCells == (1u << EntityList::kPartitionCount) - 1,
              "one cell space per collision group with cells");

// The order in which a radius query walks the collision groups, with the mask bit of each.
struct QueryPartition
{
    EntityPartition bit;
    uint32_t group;
};

constexpr QueryPartition kQueryOrder[] = {
    {EntityPartition::Familiar, CollisionGroup::Familiars},
    {EntityPartition::TearOrKnife, CollisionGroup::TearsAndKnives},
    {EntityPartition::BombOrEnemy, CollisionGroup::BombsAndNPCs},
    {EntityPartition::EnemyProjectile, CollisionGroup::EnemyProjectiles},
    {EntityPartition::PickupOrSlot, CollisionGroup::PickupsAndSlots},
};

bool HasBit(uint32_t mask, EntityPartition bit)
{
    return (mask & static_cast<uint32_t>(bit)) != 0;
}

bool IsWithin(const Entity* entity, const Vector2& position, float radius)
{
    const float reach = entity->Size + radius;
    return reach * reach > entity->Position.DistanceSquared(position);
}

// One shadow, centred under the entity's drawn position.
void RenderShadow(ImageBase& image, const Entity& entity, const Vector2& offset, const Vector2& shake)
{
    const float size = entity.ShadowSize * entity.GetSpriteScale().X;
    if (size < kMinShadowSize)
        return;
    const Vector2 centre = WorldToScreenPoint(entity.Position + entity.PositionOffset, true) + offset + shake;
    const Vector2 half(size * static_cast<float>(image.GetWidth()) * 0.5f,
                       size * static_cast<float>(image.GetHeight()) * 0.5f);
    image.RenderDest(ZIRK::Graphics::Quad(centre.X - half.X, centre.Y - half.Y, centre.X + half.X, centre.Y + half.Y),
                     ZIRK::Graphics::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

class QueryClock
{
public:
    explicit QueryClock(uint64_t& total) : m_total(total), m_start(ZIRK::Platform::GetMilliseconds()) {}
    ~QueryClock() { m_total += ZIRK::Platform::GetMilliseconds() - m_start; }

private:
    uint64_t& m_total;
    uint32_t m_start;
};

} // namespace

EntityList::EL::EL(uint32_t capacity)
    : IsView(false)
    , Data(new Entity*[capacity])
    , Capacity(capacity)
    , Count(0)
{
}

EntityList::EL& EntityList::EL::operator=(const EL& other)
{
    if (this != &other)
        MakeView(other);
    return *this;
}

EntityList::EL::~EL()
{
    ReleaseBuffer();
}

void EntityList::EL::ReleaseBuffer()
{
    if (!IsView)
        delete[] Data;
    IsView = true;
    Data = nullptr;
}

bool EntityList::EL::PushBack(Entity* entity)
{
    if (Count + 1 > Capacity)
    {
        Log(LOG_ASSERT, "EL: not enough space for push_back\n");
        return false;
    }
    Data[Count++] = entity;
    return true;
}

bool EntityList::EL::Insert(uint32_t index, Entity* entity)
{
    if (Count + 1 > Capacity)
    {
        Log(LOG_ASSERT, "EL: not enough space for insert\n");
        return false;
    }
    if (index > Count)
    {
        Log(LOG_ASSERT, "EL: invalid index for insert\n");
        return false;
    }
    std::copy_backward(Data + index, Data + Count, Data + Count + 1);
    Data[index] = entity;
    ++Count;
    return true;
}

void EntityList::EL::Remove(Entity* entity)
{
    Count = static_cast<uint32_t>(std::remove(Data, Data + Count, entity) - Data);
}

void EntityList::EL::MakeView(const EL& other)
{
    MakeSubView(other, 0, other.Count);
    Capacity = other.Capacity;
}

void EntityList::EL::MakeSubView(const EL& other, uint32_t start, uint32_t count)
{
    ReleaseBuffer();
    IsView = true;
    Data = other.Data + start;
    Capacity = count;
    Count = count;
}

void EntityList::EL::CopyFrom(const EL& other)
{
    Count = 0;
    for (Entity* entity : other)
    {
        if (!PushBack(entity))
            break;
    }
}

bool EntityList::EL::Contains(const Entity* entity) const
{
    return std::find(begin(), end(), entity) != end();
}

EntityList::EntityList()
    : m_Room(kRoomCapacity)
    , m_Persistent(kPersistentCapacity)
    , m_Update(kUpdateCapacity)
    , m_Render(kRenderCapacity)
    , m_Effects(kEffectsCapacity)
    , m_Query(kQueryCapacity)
    , m_Results(kResultsCapacity)
    , m_QueryMarks(kUpdateCapacity)
{
    for (CellSpace*& space : m_CellSpaces)
        space = new CellSpace(this);
    m_QueryCache.reserve(kQueryCacheCapacity);
    m_ShadowImage = ZIRK::Graphics::g_ImageManager.LoadImage(Run::ResolveResourcePath(kShadowImagePath).c_str());
    Reset();
}

EntityList::~EntityList()
{
    Log(LOG_INFO, "CPU time spent on enemy queries: %.2f seconds.\n",
        static_cast<double>(m_QueryMilliseconds) / 1000.0);
    for (CellSpace*& space : m_CellSpaces)
    {
        delete space;
        space = nullptr;
    }
    DetachAll(m_Room);
    DetachAll(m_Persistent);
    m_ShadowImage = ZIRK::Graphics::ImageHandle();
}

void EntityList::DetachAll(EL& list)
{
    for (Entity* entity : list)
    {
        entity->ClearReferences();
        entity->SetInList(false);
        entity->Remove();
    }
    list.Clear();
}

bool EntityList::Matches(const Entity* entity, int32_t type, int32_t variant, int32_t subtype)
{
    return entity->Type == type && (variant < 0 || entity->Variant == variant) &&
           (subtype < 0 || entity->SubType == subtype);
}

void EntityList::Reset()
{
    m_Update.Clear();
    m_Render.Clear();
    m_Effects.Clear();
    for (Entity* entity : m_Room)
    {
        if (entity->HasEntityFlags(EntityFlag::KeepOnRoomChange))
        {
            m_Update.PushBack(entity);
            m_Render.PushBack(entity);
            continue;
        }
        entity->ClearReferences();
        entity->SetInList(false);
        entity->Remove();
    }
    m_Room.CopyFrom(m_Update);
    for (Entity* entity : m_Persistent)
    {
        m_Update.PushBack(entity);
        m_Render.PushBack(entity);
    }
    m_RenderCursor = 0;
    m_EnemiesAdded = 0;
    m_EnemyCount = 0;
    m_BossesAdded = 0;
    m_BossCount = 0;
    m_BossHealthPeak = 0.0f;
    ClearQueryCache();
}

bool EntityList::Add(Entity* entity)
{
    const bool updated = !entity->HasEntityFlags(EntityFlag::FloorDecal);
    if (entity->IsInList())
    {
        // Moves to the end of the update list.
        m_Update.Remove(entity);
    }
    else
    {
        EL& home = entity->StaysWithPlayers() ? m_Persistent : m_Room;
        if (home.IsFull() || m_Render.IsFull() || (updated && m_Update.IsFull()))
        {
            Log(LOG_ASSERT, "EL: not enough space for push_back\n");
            return false;
        }
        home.PushBack(entity);
        CountAddedEnemy(entity);
        entity->SetInList(true);
        InsertByDepth(entity);
    }
    if (updated)
        m_Update.PushBack(entity);
    InvalidateQueryCache(entity->Type, entity->Variant, entity->SubType);
    return true;
}

void EntityList::SetDecalSurfaces(const ZIRK::Graphics::ProceduralImageHandle& floor,
                                  const ZIRK::Graphics::ProceduralImageHandle& wall, const Vector2& origin)
{
    m_FloorSurface = floor;
    m_WallSurface = wall;
    m_DecalOrigin = origin;
}

void EntityList::InsertByDepth(Entity* entity)
{
    const uint32_t depth = entity->GetRenderZ();
    uint32_t index = 0;
    while (index < m_Render.Count && m_Render.Data[index]->GetRenderZ() < depth)
        ++index;
    m_Render.Insert(index, entity);
}

void EntityList::CountAddedEnemy(const Entity* entity)
{
    if (!entity->CanShutDoors())
        return;
    ++m_EnemiesAdded;
    if (entity->IsBoss())
        ++m_BossesAdded;
}

void EntityList::Update()
{
    ClearQueryCache();
    BossTally tally;
    bool removed = false;
    if (m_Update.Count == 0)
        Log(LOG_ASSERT, "EntityList: e_update is empty!\n");
    else
    {
        removed = UpdateEntities(tally);
        UpdatePlayersAgain();
    }
    m_EnemyCount = m_EnemiesAdded + tally.Enemies;
    m_EnemiesAdded = 0;
    m_BossCount = m_BossesAdded + tally.Bosses;
    m_BossesAdded = 0;
    UpdateBossBar(tally);
    removed = StampDecals() || removed;
    if (removed)
        PurgeRemoved();
    UpdateCollisions();
    SortRenderList();
}

bool EntityList::UpdateEntities(BossTally& tally)
{
    const int32_t frame = Run::FrameCount();
    // Entities added during the pass wait for the next frame.
    const Entity* last = m_Update.Data[m_Update.Count - 1];
    bool removed = false;
    for (uint32_t i = 0; i < m_Update.Count; ++i)
    {
        Entity* entity = m_Update.Data[i];
        if (entity->Exists() && (!entity->HasEntityFlags(EntityFlag::FloorDecal) ||
                                 entity->HasEntityFlags(EntityFlag::KeepAfterDecal)))
            entity->Update();
        if (!entity->Exists())
            removed = true;
        else if (entity->CanShutDoors())
        {
            ++tally.Enemies;
            if (entity->IsBoss() && !entity->HasEntityFlags(EntityFlag::BossDeathHandled))
            {
                ++tally.Bosses;
                if (frame > entity->GetSpawnFrame() && !entity->HasEntityFlags(EntityFlag::NoBossHealthCount))
                {
                    tally.Health += std::max(entity->HitPoints, 0.0f);
                    tally.MaxHealth += entity->MaxHitPoints;
                }
            }
        }
        if (entity == last)
            break;
    }
    return removed;
}

void EntityList::UpdatePlayersAgain()
{
    if (Run::IsInterpolationEnabled() || !Run::HasGame())
        return;
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
    {
        Entity* player = Run::Player(i);
        player->AddEntityFlags(EntityFlag::InterpolationUpdate);
        player->Update();
        player->PlayerCollideWithGrid(false);
        player->ClearEntityFlags(EntityFlag::InterpolationUpdate);
    }
}

void EntityList::UpdateBossBar(const BossTally& tally)
{
    float fraction = -1.0f;
    if (tally.Bosses > 0)
    {
        m_BossHealthPeak = std::max(tally.MaxHealth, m_BossHealthPeak);
        // Bosses configured without hit points show an empty bar rather than dividing by 0.
        fraction = m_BossHealthPeak > 0.0f ? tally.Health / m_BossHealthPeak : 0.0f;
    }
    else
        m_BossHealthPeak = 0.0f;
    Run::ShowBossHealth(fraction);
}

// Floor and wall decals are drawn into the room's backdrop surfaces, where they stay; their
// entities retire once drawn unless kept. A room without a surface draws nothing but retires
// them all the same.
bool EntityList::StampDecals()
{
    uint64_t stamped = 0;
    for (const Entity* entity : m_Render)
    {
        if (entity->Exists())
            stamped |= entity->GetEntityFlags() & (EntityFlag::FloorDecal | EntityFlag::WallDecal);
    }
    if (stamped == 0)
        return false;
    const Vector2 offset(-SnapToFramebufferPixel(m_DecalOrigin.X), -SnapToFramebufferPixel(m_DecalOrigin.Y));
    ZIRK::Graphics::PushRenderTarget();
    g_GraphicsManager.SetBlendMode(ZIRK::Graphics::BlendMode::MODE_ALPHA);
    bool removed = false;
    if ((stamped & static_cast<uint64_t>(EntityFlag::FloorDecal)) != 0)
        removed = StampInto(m_FloorSurface.Get(), EntityFlag::FloorDecal,
                            EntityFlag::WallDecal | EntityFlag::KeepAfterDecal, offset);
    if ((stamped & static_cast<uint64_t>(EntityFlag::WallDecal)) != 0)
        removed = StampInto(m_WallSurface.Get(), EntityFlag::WallDecal,
                            static_cast<uint64_t>(EntityFlag::KeepAfterDecal), offset) ||
                  removed;
    ZIRK::Graphics::PopRenderTarget();
    return removed;
}

bool EntityList::StampInto(ZIRK::Graphics::ProceduralImageBase* surface, EntityFlag decal, uint64_t keep,
                           const Vector2& offset)
{
    // The surfaces are laid out in their own pixels, one game pixel each.
    if (surface != nullptr)
        g_GraphicsManager.SetRenderTarget(surface, false);
    bool removed = false;
    for (Entity* entity : m_Render)
    {
        if (!entity->Exists() || !entity->HasEntityFlags(decal))
            continue;
        if (surface != nullptr)
            entity->Render(offset);
        if (!entity->HasEntityFlags(keep))
        {
            entity->Remove();
            removed = true;
        }
    }
    if (surface != nullptr)
        g_GraphicsManager.Present();
    return removed;
}

void EntityList::PurgeRemoved()
{
    const auto gone = [](const Entity* entity) { return !entity->Exists(); };
    m_Update.Count = static_cast<uint32_t>(std::remove_if(m_Update.begin(), m_Update.end(), gone) - m_Update.Data);
    m_Render.Count = static_cast<uint32_t>(std::remove_if(m_Render.begin(), m_Render.end(), gone) - m_Render.Data);
    DropFromHome(m_Room);
    DropFromHome(m_Persistent);
}

void EntityList::DropFromHome(EL& list)
{
    uint32_t kept = 0;
    for (uint32_t i = 0; i < list.Count; ++i)
    {
        Entity* entity = list.Data[i];
        if (entity->Exists())
        {
            list.Data[kept++] = entity;
            continue;
        }
        entity->SetInList(false);
        entity->ClearReferences();
        if (&list == &m_Persistent && entity->IsOwnedByPersistentList())
            delete entity;
    }
    list.Count = kept;
}

void EntityList::UpdateCollisions()
{
    m_Effects.Clear();
    for (CellSpace* space : m_CellSpaces)
        space->Clear();
    int32_t count = 0;
    for (Entity* entity : m_Update)
    {
        entity->SetCollisionIndex(-1);
        entity->SetEntityContact(false);
        if (entity->GetEntityCollisionClass() == EntityCollisionClass::None)
            continue;
        const uint32_t groups = entity->GetCollisionGroups();
        InsertIntoPartitions(entity, groups);
        if ((groups & (CollisionGroup::WithCells | CollisionGroup::Players)) != 0)
            entity->SetCollisionIndex(count++);
        if ((groups & CollisionGroup::Effects) != 0)
            m_Effects.PushBack(entity);
    }
    m_CollisionIndexCount = count;
    m_CollisionPairs.Reset(count);
    CollidePartitions();
    CollideWithRoomGrid();
}

void EntityList::InsertIntoPartitions(Entity* entity, uint32_t groups)
{
    for (uint32_t partition = 0; partition < kPartitionCount; ++partition)
    {
        if ((groups & (1u << partition)) != 0)
            m_CellSpaces[partition]->insert(entity);
    }
}

void EntityList::SortRenderList()
{
    for (uint32_t pass = 0; pass < kSortPasses; ++pass)
    {
        uint32_t swaps = 0;
        for (uint32_t i = 0; i + 1 < m_Render.Count; ++i)
        {
            if (m_Render.Data[i]->GetRenderZ() > m_Render.Data[i + 1]->GetRenderZ())
            {
                std::swap(m_Render.Data[i], m_Render.Data[i + 1]);
                ++swaps;
            }
        }
        if (swaps < m_Render.Count / 10 + 1)
            break;
    }
}

void EntityList::RenderUntil(uint32_t depth, const Vector2& offset)
{
    while (m_RenderCursor < m_Render.Count && m_Render.Data[m_RenderCursor]->GetRenderZ() < depth)
        m_Render.Data[m_RenderCursor++]->Render(offset);
}

void EntityList::RenderRemaining(const Vector2& offset)
{
    while (m_RenderCursor < m_Render.Count)
        m_Render.Data[m_RenderCursor++]->Render(offset);
    for (Entity* entity : m_Render)
        entity->PostRender();
    // The pass is complete: the next frame draws from the front again.
    m_RenderCursor = 0;
}

void EntityList::Render(const Vector2& offset)
{
    ImageBase* image = m_ShadowImage.Get();
    if (image == nullptr)
        return;
    const Vector2 shake = Run::ScreenShakeOffset();
    image->StartBatch(true);
    for (Entity* entity : m_Render)
    {
        if (entity->IsVisible() && !entity->IsDead() && !entity->RenderShadowLayer(offset))
            RenderShadow(*image, *entity, offset, shake);
    }
    image->EndBatch();
}

EntityList::EL EntityList::QueryRadius(const Vector2& position, float radius, uint32_t partitions)
{
    QueryClock clock(m_QueryMilliseconds);
    m_Query.Clear();
    const Vector2 halfExtents(radius, radius);
    for (const QueryPartition& entry : kQueryOrder)
    {
        if (HasBit(partitions, entry.bit))
            m_CellSpaces[CollisionGroup::CellsOf(entry.group)]->Query(m_Query, position, halfExtents, m_QueryMarks.data(),
                                                  m_CollisionIndexCount);
    }
    if (HasBit(partitions, EntityPartition::Player))
    {
        for (int32_t i = 0; i < Run::NumPlayers(); ++i)
            m_Query.PushBack(Run::Player(i));
    }
    m_Query.Count = static_cast<uint32_t>(
        std::remove_if(m_Query.begin(), m_Query.end(),
                       [&](const Entity* entity) { return !IsWithin(entity, position, radius); }) -
        m_Query.Data);
    if (HasBit(partitions, EntityPartition::Effect))
    {
        for (Entity* effect : m_Effects)
        {
            if (IsWithin(effect, position, radius))
                m_Query.PushBack(effect);
        }
    }
    return HandOut(m_Query);
}

EntityList::EL EntityList::QueryType(int32_t type, int32_t variant, int32_t subtype, bool useCache,
                                     bool skipFriendly)
{
    QueryClock clock(m_QueryMilliseconds);
    if (useCache)
    {
        if (const CachedQuery* cached = FindCachedQuery(type, variant, subtype))
            return cached->Result;
    }
    m_Query.Clear();
    for (Entity* entity : m_Update)
    {
        if (!Matches(entity, type, variant, subtype))
            continue;
        if (skipFriendly && entity->HasEntityFlags(EntityFlag::Friendly))
            continue;
        m_Query.PushBack(entity);
    }
    EL result = HandOut(m_Query);
    if (useCache)
        StoreCachedQuery(type, variant, subtype, result);
    return result;
}

EntityList::EL EntityList::HandOut(const EL& source)
{
    if (m_Results.Count + source.Count > m_Results.Capacity)
    {
        Log(LOG_ASSERT, "EL: invalid sublist\n");
        m_Results.Count = 0;
    }
    EL view;
    view.MakeSubView(m_Results, m_Results.Count, source.Count);
    std::copy(source.begin(), source.end(), view.Data);
    m_Results.Count += source.Count;
    return view;
}

int32_t EntityList::CountByType(int32_t type, int32_t variant, int32_t subtype) const
{
    return static_cast<int32_t>(std::count_if(m_Update.begin(), m_Update.end(), [&](const Entity* entity) {
        return Matches(entity, type, variant, subtype);
    }));
}

int32_t EntityList::CountEntities(const Entity* spawner, int32_t type, int32_t variant, int32_t subtype) const
{
    if (spawner == nullptr)
        return CountByType(type, variant, subtype);
    return static_cast<int32_t>(std::count_if(m_Update.begin(), m_Update.end(), [&](const Entity* entity) {
        return entity->GetSpawnerEntity() == spawner && (type == 0 || entity->Type == type) &&
               (variant < 0 || entity->Variant == variant) && (subtype < 0 || entity->SubType == subtype);
    }));
}

void EntityList::AddPersistentEntity(Entity* entity)
{
    if (m_Persistent.Count + kPersistentReserve >= m_Persistent.Capacity)
    {
        Log(LOG_INFO, "[warn] Can't add more persistent entities, persistent list is full!\n");
        return;
    }
    m_Room.Remove(entity);
    if (!m_Persistent.Contains(entity))
        m_Persistent.PushBack(entity);
}

const EntityList::CachedQuery* EntityList::FindCachedQuery(int32_t type, int32_t variant, int32_t subtype) const
{
    const auto key = std::make_tuple(type, variant, subtype);
    const auto found = std::lower_bound(m_QueryCache.begin(), m_QueryCache.end(), key,
                                        [](const CachedQuery& entry, const std::tuple<int32_t, int32_t, int32_t>& k) {
                                            return std::make_tuple(entry.Type, entry.Variant, entry.SubType) < k;
                                        });
    if (found == m_QueryCache.end() || std::make_tuple(found->Type, found->Variant, found->SubType) != key)
        return nullptr;
    return &*found;
}

void EntityList::StoreCachedQuery(int32_t type, int32_t variant, int32_t subtype, const EL& result)
{
    EraseCachedQuery(type, variant, subtype);
    // A full cache only means the next identical query scans again.
    if (m_QueryCache.size() >= kQueryCacheCapacity)
        return;
    const auto key = std::make_tuple(type, variant, subtype);
    const auto position = std::lower_bound(m_QueryCache.begin(), m_QueryCache.end(), key,
                                           [](const CachedQuery& entry, const std::tuple<int32_t, int32_t, int32_t>& k) {
                                               return std::make_tuple(entry.Type, entry.Variant, entry.SubType) < k;
                                           });
    m_QueryCache.insert(position, CachedQuery{type, variant, subtype, result});
}

void EntityList::EraseCachedQuery(int32_t type, int32_t variant, int32_t subtype)
{
    const CachedQuery* found = FindCachedQuery(type, variant, subtype);
    if (found != nullptr)
        m_QueryCache.erase(m_QueryCache.begin() + (found - m_QueryCache.data()));
}

void EntityList::InvalidateQueryCache(int32_t type, int32_t variant, int32_t subtype)
{
    EraseCachedQuery(type, variant, subtype);
    EraseCachedQuery(type, variant, -1);
    EraseCachedQuery(type, -1, -1);
}

void EntityList::ClearQueryCache()
{
    m_QueryCache.clear();
    m_Results.Count = 0;
}

int32_t EntityList::GetAliveEnemiesCount() const
{
    return std::max(0, m_EnemiesAdded + m_EnemyCount);
}

int32_t EntityList::GetAliveBossesCount() const
{
    return std::max(0, m_BossesAdded + m_BossCount);
}
