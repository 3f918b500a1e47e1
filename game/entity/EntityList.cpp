/*
 * Keeps a room's entities in several lists and drives them through each frame. The room or
 * persistent list is an entity's home, the update list sets the order of updates, and the render
 * list approximates depth order. Update runs the entities, stamps decals, purges the removed,
 * rebuilds the collision cells and re-sorts the render list. Radius queries read the cells and
 * type queries scan the update list; both return views into one result buffer, which the next
 * Update empties.
 */
#include "entity/EntityList.h"

#include <algorithm>
#include <bit>
#include <tuple>

#include "Graphics/ImageBase.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/RenderTargetStack.h"
#include "Platform/Clock.h"
#include "System/Log.h"
#include "core/ResourcePaths.h"
#include "core/Run.h"
#include "core/WindowLayout.h"
#include "entity/CollisionGroup.h"
#include "entity/Entity.h"
#include "entity/RoomServices.h"

using ZIRK::Graphics::g_GraphicsManager;
using ZIRK::Graphics::ImageBase;
using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kSortPasses = 3;
constexpr const char* kShadowImagePath = "gfx/shadow.png";
// Shadows smaller than this are not drawn.
constexpr float kMinShadowSize = 0.001f;

// InsertIntoPartitions uses a group's bit number as the index of its cell space, so the groups
// with cells must occupy the lowest bits without a gap.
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

// The test is strict: with Size 10 and radius 20 the reach is 30, so a centre 29 away passes (900
// > 841) and one exactly 30 away does not.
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

// Adds its own lifetime to a running total. The destructor does the adding, so an early return,
// such as a cache hit in QueryType, is timed too.
class QueryClock
{
public:
    explicit QueryClock(uint64_t& total) : m_total(total), m_start(ZIRK::Platform::GetMilliseconds()) {}
    ~QueryClock() { m_total += ZIRK::Platform::GetMilliseconds() - m_start; }

private:
    uint64_t& m_total;
    uint32_t m_start;
};

// One bubble pass of the render sort over keys of depth (high half) and the entry's place
// before the sort (low half); the number of swaps. The pass carries the largest key so far
// and leaves the smaller of it and the next behind. Equal depths never swap, so entries of
// one depth keep the order of their places and comparing places decides ties as the pass
// would. The carried key is the only chain from one entry to the next: a maximum.
uint32_t SortPass(uint64_t* keys, uint32_t count)
{
    // Needs at least one key, as keys[0] is read unconditionally. Depths 3, 1, 2 become 1, 2, 3
    // with two swaps, while 3, 2, 1 become 2, 1, 3 and need another pass.
    uint32_t swaps = 0;
    uint64_t carried = keys[0];
    for (uint32_t i = 1; i < count; ++i)
    {
        const uint64_t next = keys[i];
        const bool swap = next < carried;
        keys[i - 1] = swap ? next : carried;
        carried = swap ? carried : next;
        swaps += swap ? 1u : 0u;
    }
    keys[count - 1] = carried;
    return swaps;
}

} // namespace

// The sort buffers may start uninitialised because SortRenderList writes the slots it uses before
// reading them. The query marks match the update list's capacity, since an update entry receives
// at most one collision index.
EntityList::EntityList()
    : m_room(kRoomCapacity)
    , m_persistent(kPersistentCapacity)
    , m_update(kUpdateCapacity)
    , m_render(kRenderCapacity)
    , m_effects(kEffectsCapacity)
    , m_query(kQueryCapacity)
    , m_results(kResultsCapacity)
    , m_queryMarks(kUpdateCapacity)
    , m_renderKeys(std::make_unique_for_overwrite<uint64_t[]>(kRenderCapacity))
    , m_renderBefore(std::make_unique_for_overwrite<Entity*[]>(kRenderCapacity))
{
    for (CellSpace*& space : m_cellSpaces)
        space = new CellSpace(this, kUpdateCapacity);
    m_queryCache.reserve(kQueryCacheCapacity);
    m_shadowImage = ResourcePaths::LoadImage(kShadowImagePath);
    Reset();
}

EntityList::~EntityList()
{
    Log(LOG_INFO, "CPU time spent on enemy queries: %.2f seconds.\n",
        static_cast<double>(m_queryMilliseconds) / 1000.0);
    for (CellSpace*& space : m_cellSpaces)
    {
        delete space;
        space = nullptr;
    }
    DetachAll(m_room);
    DetachAll(m_persistent);
    m_shadowImage = ZIRK::Graphics::ImageHandle();
}

void EntityList::DetachAll(EL& list)
{
    for (Entity* entity : list)
    {
        entity->ClearReferences();
        entity->SetInList(false);
        entity->Remove();
        // What the list owns goes with it, as it would at the next purge.
        if (&list == &m_persistent && entity->IsOwnedByPersistentList())
            delete entity;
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
    m_update.Clear();
    m_render.Clear();
    m_effects.Clear();
    for (Entity* entity : m_room)
    {
        if (entity->HasEntityFlags(EntityFlag::KeepOnRoomChange))
        {
            m_update.PushBack(entity);
            m_render.PushBack(entity);
            continue;
        }
        entity->ClearReferences();
        entity->SetInList(false);
        entity->Remove();
    }
    // At this point the update list holds just the kept room entities, so it doubles as the new
    // room list. The copy has to precede the next loop, which appends the persistent entities;
    // otherwise they would gain a second home.
    m_room.CopyFrom(m_update);
    for (Entity* entity : m_persistent)
    {
        m_update.PushBack(entity);
        m_render.PushBack(entity);
    }
    m_renderCursor = 0;
    m_enemiesAdded = 0;
    m_enemyCount = 0;
    m_bossesAdded = 0;
    m_bossCount = 0;
    m_bossHealthPeak = 0.0f;
    ClearQueryCache();
}

// Lists a new entity, or moves a listed one to the end of the update list. An entity flagged
// FloorDecal gets a home and a render entry but no update entry, so type queries pass over it.
bool EntityList::Add(Entity* entity)
{
    const bool updated = !entity->HasEntityFlags(EntityFlag::FloorDecal);
    if (entity->IsInList())
    {
        // Moves to the end of the update list.
        m_update.Remove(entity);
    }
    else
    {
        EL& home = entity->StaysWithPlayers() ? m_persistent : m_room;
        // All capacities are checked before the first insertion, so a refusal cannot leave the
        // entity in one list and missing from another.
        if (home.IsFull() || m_render.IsFull() || (updated && m_update.IsFull()))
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
        m_update.PushBack(entity);
    InvalidateQueryCache(entity->Type, entity->Variant, entity->SubType);
    return true;
}

void EntityList::SetDecalSurfaces(const ZIRK::Graphics::ProceduralImageHandle& floor,
                                  const ZIRK::Graphics::ProceduralImageHandle& wall, const Vector2& origin)
{
    m_floorSurface = floor;
    m_wallSurface = wall;
    m_decalOrigin = origin;
}

// The entity goes in front of the first entry at the same or a greater depth. Into depths 10, 20,
// 20, 30 a new 20 enters at index 1, before its equals.
void EntityList::InsertByDepth(Entity* entity)
{
    const uint32_t depth = entity->GetRenderZ();
    uint32_t index = 0;
    while (index < m_render.Count && m_render.Data[index]->GetRenderZ() < depth)
        ++index;
    m_render.Insert(index, entity);
}

void EntityList::CountAddedEnemy(const Entity* entity)
{
    if (!entity->CanShutDoors())
        return;
    ++m_enemiesAdded;
    if (entity->IsBoss())
        ++m_bossesAdded;
}

// Purging follows both updating and stamping, as each may remove entities, and precedes the
// collision pass, which refills the cells from the update list.
void EntityList::Update()
{
    ClearQueryCache();
    BossTally tally;
    bool removed = false;
    if (m_update.Count == 0)
        Log(LOG_ASSERT, "EntityList: e_update is empty!\n");
    else
    {
        removed = UpdateEntities(tally);
        UpdatePlayersAgain();
    }
    // UpdateEntities stops at the entry that was last when it began, so spawns made during the
    // pass come in through m_enemiesAdded. With 3 tallied and m_enemiesAdded at 2 the count is 5.
    m_enemyCount = m_enemiesAdded + tally.Enemies;
    m_enemiesAdded = 0;
    m_bossCount = m_bossesAdded + tally.Bosses;
    m_bossesAdded = 0;
    UpdateBossBar(tally);
    // StampDecals stands first because || would skip it once removed is true, and the decals would
    // go undrawn.
    removed = StampDecals() || removed;
    if (removed)
        PurgeRemoved();
    UpdateCollisions();
    SortRenderList();
}

bool EntityList::UpdateEntities(BossTally& tally)
{
    const int32_t frame = CurrentStepFacts().FrameCount;
    // Entities added during the pass wait for the next frame.
    const Entity* last = m_update.Data[m_update.Count - 1];
    bool removed = false;
    for (uint32_t i = 0; i < m_update.Count; ++i)
    {
        Entity* entity = m_update.Data[i];
        if (const Entity* next = m_update.Ahead(i))
            next->PrefetchStepLines();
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
                // A boss on its spawn frame is counted but adds no health yet, and one flagged
                // NoBossHealthCount adds none at any time.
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

// Gives each player a second update in the same step while interpolation is off. The flag is set
// just around it, marking it as the extra one.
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

// The divisor is the largest combined maximum seen since bosses were last absent, so a boss that
// dies lowers the bar instead of rescaling it. With two bosses of 100, one gone and the other at
// 50, the bar shows 50 / 200 = 0.25, not 0.5. Without bosses -1 is passed and the peak is
// forgotten.
void EntityList::UpdateBossBar(const BossTally& tally)
{
    float fraction = -1.0f;
    if (tally.Bosses > 0)
    {
        m_bossHealthPeak = std::max(tally.MaxHealth, m_bossHealthPeak);
        // Bosses configured without hit points show an empty bar rather than dividing by 0.
        fraction = m_bossHealthPeak > 0.0f ? tally.Health / m_bossHealthPeak : 0.0f;
    }
    else
        m_bossHealthPeak = 0.0f;
    Run::ShowBossHealth(fraction);
}

// Floor and wall decals are drawn into the room's backdrop surfaces, where they stay; their
// entities retire once drawn unless kept. A room without a surface draws nothing but retires
// them all the same.
bool EntityList::StampDecals()
{
    uint64_t stamped = 0;
    for (uint32_t i = 0; i < m_render.Count; ++i)
    {
        const Entity* entity = m_render.Data[i];
        if (const Entity* next = m_render.Ahead(i))
            next->PrefetchStepLines();
        if (entity->Exists())
            stamped |= entity->GetEntityFlags() & (EntityFlag::FloorDecal | EntityFlag::WallDecal);
    }
    if (stamped == 0)
        return false;
    const Vector2 offset(-SnapToFramebufferPixel(m_decalOrigin.X), -SnapToFramebufferPixel(m_decalOrigin.Y));
    ZIRK::Graphics::PushRenderTarget();
    g_GraphicsManager.SetBlendMode(ZIRK::Graphics::BlendMode::MODE_ALPHA);
    bool removed = false;
    // WallDecal is among the keep bits because the wall pass comes second and skips entities that
    // no longer exist; an entity with both decals has to survive this one.
    if ((stamped & static_cast<uint64_t>(EntityFlag::FloorDecal)) != 0)
        removed = StampInto(m_floorSurface.Get(), EntityFlag::FloorDecal,
                            EntityFlag::WallDecal | EntityFlag::KeepAfterDecal, offset);
    if ((stamped & static_cast<uint64_t>(EntityFlag::WallDecal)) != 0)
        removed = StampInto(m_wallSurface.Get(), EntityFlag::WallDecal,
                            static_cast<uint64_t>(EntityFlag::KeepAfterDecal), offset) ||
                  removed;
    ZIRK::Graphics::PopRenderTarget();
    return removed;
}

// With a null surface the drawing is skipped while the removal goes on. The result tells Update
// whether a purge is due.
bool EntityList::StampInto(ZIRK::Graphics::ProceduralImageBase* surface, EntityFlag decal, uint64_t keep,
                           const Vector2& offset)
{
    // The surfaces are laid out in their own pixels, one game pixel each.
    if (surface != nullptr)
        g_GraphicsManager.SetRenderTarget(surface, false);
    bool removed = false;
    for (Entity* entity : m_render)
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

// The update and render lists are compacted first: their test reads each entity, and DropFromHome
// may delete persistent ones. In the reverse order the test would read freed memory.
void EntityList::PurgeRemoved()
{
    const auto gone = [](const Entity* entity) { return !entity->Exists(); };
    m_update.Count = static_cast<uint32_t>(std::remove_if(m_update.begin(), m_update.end(), gone) - m_update.Data);
    m_render.Count = static_cast<uint32_t>(std::remove_if(m_render.begin(), m_render.end(), gone) - m_render.Data);
    DropFromHome(m_room);
    DropFromHome(m_persistent);
}

// Compacts in place and keeps the order: kept does not run ahead of i, so an entry is overwritten
// only after it was read.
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
        if (&list == &m_persistent && entity->IsOwnedByPersistentList())
            delete entity;
    }
    list.Count = kept;
}

// Rebuilds the cells, the effect list and the collision indices from the update list. Entities of
// class None keep index -1 and enter neither cells nor effects, so radius queries miss them,
// players excepted.
void EntityList::UpdateCollisions()
{
    m_effects.Clear();
    for (CellSpace* space : m_cellSpaces)
        space->Clear();
    int32_t count = 0;
    for (uint32_t i = 0; i < m_update.Count; ++i)
    {
        Entity* entity = m_update.Data[i];
        if (const Entity* next = m_update.Ahead(i))
            next->PrefetchStepLines();
        entity->SetCollisionIndex(-1);
        entity->SetEntityContact(false);
        if (entity->GetEntityCollisionClass() == EntityCollisionClass::None)
            continue;
        const uint32_t groups = entity->GetCollisionGroups();
        // The cells file their entities by this index, so it comes first.
        if ((groups & (CollisionGroup::WithCells | CollisionGroup::Players)) != 0)
            entity->SetCollisionIndex(count++);
        InsertIntoPartitions(entity, groups);
        if ((groups & CollisionGroup::Effects) != 0)
            m_effects.PushBack(entity);
    }
    m_collisionIndexCount = count;
    m_collisionPairs.Reset(count);
    CollidePartitions();
    CollideWithRoomGrid();
}

// bits & (bits - 1) clears the lowest set bit, whose number countr_zero has just given. Groups
// 0b101 go to space 0, leave 0b100, go to space 2 and end the loop.
void EntityList::InsertIntoPartitions(Entity* entity, uint32_t groups)
{
    // Only the set bits, lowest first, as the partitions are numbered.
    for (uint32_t bits = groups & ((1u << kPartitionCount) - 1u); bits != 0; bits &= bits - 1u)
        m_cellSpaces[static_cast<uint32_t>(std::countr_zero(bits))]->insert(entity);
}

void EntityList::SortRenderList()
{
    // No depth changes while sorting, so each is asked of its entity once.
    uint64_t* keys = m_renderKeys.get();
    Entity** entities = m_render.Data;
    const uint32_t count = m_render.Count;
    if (count == 0)
        return;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (const Entity* next = m_render.Ahead(i))
            next->PrefetchStepLines();
        keys[i] = uint64_t{entities[i]->GetRenderZ()} << 32 | i;
    }
    // A pass with few swaps ends the sort early, and what disorder is left waits for later frames:
    // 50 entries stop below 6 swaps, while fewer than 10 entries stop only at none.
    for (uint32_t pass = 0; pass < kSortPasses; ++pass)
    {
        if (SortPass(keys, count) < count / 10 + 1)
            break;
    }
    // The copy is needed since writing the new order in place would overwrite pointers still to be
    // fetched. Narrowing a key to 32 bits yields the old place.
    Entity** before = m_renderBefore.get();
    std::copy(entities, entities + count, before);
    for (uint32_t i = 0; i < count; ++i)
        entities[i] = before[static_cast<uint32_t>(keys[i])];
}

// Draws from where the last call stopped, so depths have to rise from call to call. With depth 500
// an entity at 499 is drawn and one at 500 waits. The loop stops at the first entry that is deep
// enough, so a lower one left behind it by the partial sort waits as well.
void EntityList::RenderUpTo(uint32_t depth, const Vector2& offset)
{
    while (m_renderCursor < m_render.Count && m_render.Data[m_renderCursor]->GetRenderZ() < depth)
        m_render.Data[m_renderCursor++]->Render(offset);
}

// Has to end each drawing pass, or the cursor stays where it is and the next pass starts midway.
// PostRender also covers the entities RenderUpTo drew.
void EntityList::RenderRemaining(const Vector2& offset)
{
    while (m_renderCursor < m_render.Count)
        m_render.Data[m_renderCursor++]->Render(offset);
    for (Entity* entity : m_render)
        entity->PostRender();
    // The pass is complete: the next frame draws from the front again.
    m_renderCursor = 0;
}

void EntityList::RenderShadows(const Vector2& offset)
{
    ImageBase* image = m_shadowImage.Get();
    if (image == nullptr)
        return;
    const Vector2 shake = Run::ScreenShakeOffset();
    image->StartBatch(true);
    for (Entity* entity : m_render)
    {
        // RenderShadowLayer answers true when the default shadow is to be left out; placed last,
        // it runs for visible, living entities only.
        if (entity->IsVisible() && !entity->IsDead() && !entity->RenderShadowLayer(offset))
            RenderShadow(*image, *entity, offset, shake);
    }
    image->EndBatch();
}

// Collects candidates from the cells by a box around the position, then keeps those whose own
// circle overlaps the radius. The cells are those filled by the last UpdateCollisions, while the
// distance test uses current positions.
EntityList::EL EntityList::QueryRadius(const Vector2& position, float radius, uint32_t partitions)
{
    QueryClock clock(m_queryMilliseconds);
    m_query.Clear();
    const Vector2 halfExtents(radius, radius);
    for (const QueryPartition& entry : kQueryOrder)
    {
        if (HasBit(partitions, entry.bit))
            m_cellSpaces[CollisionGroup::CellsOf(entry.group)]->Query(m_query, position, halfExtents, m_queryMarks.data(),
                                                  m_collisionIndexCount);
    }
    if (HasBit(partitions, EntityPartition::Player))
    {
        for (int32_t i = 0; i < Run::NumPlayers(); ++i)
            m_query.PushBack(Run::Player(i));
    }
    m_query.Count = static_cast<uint32_t>(
        std::remove_if(m_query.begin(), m_query.end(),
                       [&](const Entity* entity) { return !IsWithin(entity, position, radius); }) -
        m_query.Data);
    if (HasBit(partitions, EntityPartition::Effect))
    {
        for (Entity* effect : m_effects)
        {
            if (IsWithin(effect, position, radius))
                m_query.PushBack(effect);
        }
    }
    return HandOut(m_query);
}

// Results follow the update order. A cached answer is the same view as before, with no new scan,
// until Update, Reset or a matching Add drops it.
EntityList::EL EntityList::QueryType(int32_t type, int32_t variant, int32_t subtype, bool useCache,
                                     bool skipFriendly)
{
    QueryClock clock(m_queryMilliseconds);
    if (useCache)
    {
        if (const CachedQuery* cached = FindCachedQuery(type, variant, subtype))
            return cached->Result;
    }
    m_query.Clear();
    for (Entity* entity : m_update)
    {
        if (!Matches(entity, type, variant, subtype))
            continue;
        if (skipFriendly && entity->HasEntityFlags(EntityFlag::Friendly))
            continue;
        m_query.PushBack(entity);
    }
    EL result = HandOut(m_query);
    if (useCache)
        StoreCachedQuery(type, variant, subtype, result);
    return result;
}

// Copies a result out of the scratch list, which the next query reuses, to the end of the shared
// buffer. With 30 entries in use, a result of 5 takes places 30 to 34 and Count becomes 35.
// Callers must not keep a view past the next Update or Reset.
EntityList::EL EntityList::HandOut(const EL& source)
{
    if (m_results.Count + source.Count > m_results.Capacity)
    {
        Log(LOG_ASSERT, "EL: invalid sublist\n");
        m_results.Count = 0;
    }
    EL view;
    view.MakeSubView(m_results, m_results.Count, source.Count);
    std::copy(source.begin(), source.end(), view.Data);
    m_results.Count += source.Count;
    return view;
}

int32_t EntityList::CountByType(int32_t type, int32_t variant, int32_t subtype) const
{
    return static_cast<int32_t>(std::count_if(m_update.begin(), m_update.end(), [&](const Entity* entity) {
        return Matches(entity, type, variant, subtype);
    }));
}

// Type 0 means any type here, but a null spawner turns to CountByType, which takes the type
// literally.
int32_t EntityList::CountEntities(const Entity* spawner, int32_t type, int32_t variant, int32_t subtype) const
{
    if (spawner == nullptr)
        return CountByType(type, variant, subtype);
    return static_cast<int32_t>(std::count_if(m_update.begin(), m_update.end(), [&](const Entity* entity) {
        return entity->GetSpawnerEntity() == spawner && (type == 0 || entity->Type == type) &&
               (variant < 0 || entity->Variant == variant) && (subtype < 0 || entity->SubType == subtype);
    }));
}

// Changes the entity's home only; the update and render lists are left as they are. The reserve
// stays open to Add, which fills the list completely. With capacity 100 and a reserve of 10, this
// call refuses from 90 entries on.
void EntityList::AddPersistentEntity(Entity* entity)
{
    if (m_persistent.Count + kPersistentReserve >= m_persistent.Capacity)
    {
        Log(LOG_WARN, "[warn] Can't add more persistent entities, persistent list is full!\n");
        return;
    }
    m_room.Remove(entity);
    if (!m_persistent.Contains(entity))
        m_persistent.PushBack(entity);
}

const EntityList::CachedQuery* EntityList::FindCachedQuery(int32_t type, int32_t variant, int32_t subtype) const
{
    const auto key = std::make_tuple(type, variant, subtype);
    const auto found = std::lower_bound(m_queryCache.begin(), m_queryCache.end(), key,
                                        [](const CachedQuery& entry, const std::tuple<int32_t, int32_t, int32_t>& k) {
                                            return std::make_tuple(entry.Type, entry.Variant, entry.SubType) < k;
                                        });
    if (found == m_queryCache.end() || std::make_tuple(found->Type, found->Variant, found->SubType) != key)
        return nullptr;
    return &*found;
}

// The old entry of the same key goes first, so keys stay unique. The position is searched after
// that, since an erase moves the entries behind it.
void EntityList::StoreCachedQuery(int32_t type, int32_t variant, int32_t subtype, const EL& result)
{
    EraseCachedQuery(type, variant, subtype);
    // A full cache only means the next identical query scans again.
    if (m_queryCache.size() >= kQueryCacheCapacity)
        return;
    const auto key = std::make_tuple(type, variant, subtype);
    const auto position = std::lower_bound(m_queryCache.begin(), m_queryCache.end(), key,
                                           [](const CachedQuery& entry, const std::tuple<int32_t, int32_t, int32_t>& k) {
                                               return std::make_tuple(entry.Type, entry.Variant, entry.SubType) < k;
                                           });
    m_queryCache.insert(position, CachedQuery{type, variant, subtype, result});
}

void EntityList::EraseCachedQuery(int32_t type, int32_t variant, int32_t subtype)
{
    const CachedQuery* found = FindCachedQuery(type, variant, subtype);
    if (found != nullptr)
        m_queryCache.erase(m_queryCache.begin() + (found - m_queryCache.data()));
}

// Adding 10.2.1 drops the stored results of (10, 2, 1), (10, 2, -1) and (10, -1, -1), which would
// lack the new entity.
void EntityList::InvalidateQueryCache(int32_t type, int32_t variant, int32_t subtype)
{
    EraseCachedQuery(type, variant, subtype);
    EraseCachedQuery(type, variant, -1);
    EraseCachedQuery(type, -1, -1);
}

// Both go together: cached results are views into m_results, and later queries would write over
// what they show.
void EntityList::ClearQueryCache()
{
    m_queryCache.clear();
    m_results.Count = 0;
}

// Enemies added since the last Update are included, so a spawn counts at once instead of after the
// next step.
int32_t EntityList::GetAliveEnemiesCount() const
{
    return std::max(0, m_enemiesAdded + m_enemyCount);
}

int32_t EntityList::GetAliveBossesCount() const
{
    return std::max(0, m_bossesAdded + m_bossCount);
}
