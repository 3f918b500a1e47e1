#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Graphics/ImageManager.h"
#include "Math/Vector2.h"
#include "entity/CellSpace.h"
#include "entity/CollisionPairSet.h"
#include "entity/EntityFlag.h"
#include "entity/EntityPartition.h"

class Entity;

// The dynamic entities of one room, in fixed-capacity pointer lists: every room entity, those
// that follow the players between rooms, those updated each frame, those drawn in depth order.
// It runs the per-frame update and answers the spatial and type queries. Query results are
// views into an arena that the next update empties.
class EntityList
{
public:
    // A pointer list over a fixed buffer that never grows. A copy is a view of the same
    // buffer; only the list that allocated the buffer frees it.
    class EL
    {
    public:
        EL() = default;
        explicit EL(uint32_t capacity);
        EL(const EL& other) { MakeView(other); }
        EL& operator=(const EL& other);
        ~EL();

        bool PushBack(Entity* entity);
        bool Insert(uint32_t index, Entity* entity);
        // Removes every occurrence, keeping the order of the rest.
        void Remove(Entity* entity);
        void MakeView(const EL& other);
        // The first count entries of other from start on.
        void MakeSubView(const EL& other, uint32_t start, uint32_t count);
        // Replaces the entries by other's, as many as fit.
        void CopyFrom(const EL& other);
        Entity* Get(uint32_t index) const { return index < Count ? Data[index] : nullptr; }
        bool Contains(const Entity* entity) const;
        // The entry nearest to (x, y) other than skip (which may be null); of equally near
        // entries the earlier wins; null when none is left.
        Entity* FindNearest(const Entity* skip, float x, float y) const;
        bool IsFull() const { return Count >= Capacity; }
        void Clear() { Count = 0; }

        // The entry a few places after index, or null: a walk through the list starts loading
        // it early, as entities lie far apart and no hardware prefetcher guesses the next.
        const Entity* Ahead(uint32_t index) const
        {
            constexpr uint32_t kAhead = 4;
            return index + kAhead < Count ? Data[index + kAhead] : nullptr;
        }

        Entity** begin() const { return Data; }
        Entity** end() const { return Data + Count; }

        bool IsView = true;
        Entity** Data = nullptr;
        uint32_t Capacity = 0;
        uint32_t Count = 0;

    private:
        void ReleaseBuffer();
    };

    static constexpr uint32_t kRoomCapacity = 16384;
    static constexpr uint32_t kPersistentCapacity = 256;
    static constexpr uint32_t kUpdateCapacity = 2048;
    static constexpr uint32_t kRenderCapacity = 16384;
    static constexpr uint32_t kEffectsCapacity = 16384;
    static constexpr uint32_t kQueryCapacity = 16384;
    static constexpr uint32_t kResultsCapacity = 32768;
    static constexpr uint32_t kPartitionCount = 7;
    static constexpr uint32_t kQueryCacheCapacity = 256;
    // Room the persistent list keeps free for the players' own entities.
    static constexpr uint32_t kPersistentReserve = 50;

    EntityList();
    ~EntityList();
    EntityList(const EntityList&) = delete;
    EntityList& operator=(const EntityList&) = delete;

    void Reset();
    // False when a list it belongs in is full; the entity is then in none of them.
    bool Add(Entity* entity);
    void Update();
    void UpdateCollisions();
    void SortRenderList();
    // Draws the entities of the render list from the cursor on while their depth is below depth.
    void RenderUpTo(uint32_t depth, const ZIRK::Math::Vector2& offset);
    // Draws the rest, then lets every entity finish its drawing; the next pass starts anew.
    void RenderRemaining(const ZIRK::Math::Vector2& offset);
    // The shadow pass, before any entity is drawn: one shadow image under every visible, living
    // entity that does not draw its own, in render order.
    void RenderShadows(const ZIRK::Math::Vector2& offset);
    // Where decal entities are drawn for good: the room's floor and wall surfaces (null for
    // none) and the screen position of their top-left corner.
    void SetDecalSurfaces(const ZIRK::Graphics::ProceduralImageHandle& floor,
                          const ZIRK::Graphics::ProceduralImageHandle& wall, const ZIRK::Math::Vector2& origin);

    EL QueryRadius(const ZIRK::Math::Vector2& position, float radius, uint32_t partitions);
    // variant and subtype below 0 match anything.
    EL QueryType(int32_t type, int32_t variant, int32_t subtype, bool useCache, bool skipFriendly);
    // Every entity of the room's list that match accepts, pushed onto the shared results: a full
    // result list keeps what fits. A view like the other queries' results.
    template <class Match>
    EL QueryRoomWhere(const Match& match)
    {
        const uint32_t start = m_results.Count;
        for (Entity* entity : m_room)
        {
            if (match(entity) && !m_results.PushBack(entity))
                break;
        }
        EL view;
        view.MakeSubView(m_results, start, m_results.Count - start);
        return view;
    }
    int32_t CountByType(int32_t type, int32_t variant, int32_t subtype) const;
    // Entities the spawner made; type 0 matches any type. A null spawner counts by type.
    int32_t CountEntities(const Entity* spawner, int32_t type, int32_t variant, int32_t subtype) const;
    void AddPersistentEntity(Entity* entity);
    void InvalidateQueryCache(int32_t type, int32_t variant, int32_t subtype);
    void ClearQueryCache();
    void CountAddedEnemy(const Entity* entity);

    int32_t GetAliveEnemiesCount() const;
    int32_t GetAliveBossesCount() const;
    float GetBossHealthPeak() const { return m_bossHealthPeak; }
    // The boss health bar measures the next boss against its own maximum.
    void ForgetBossHealthPeak() { m_bossHealthPeak = 0.0f; }
    int32_t GetCollisionIndexCount() const { return m_collisionIndexCount; }
    uint64_t GetQueryMilliseconds() const { return m_queryMilliseconds; }

    const EL& GetRoomList() const { return m_room; }
    const EL& GetPersistentList() const { return m_persistent; }
    // The entities updated each frame (scripts see these as the room's entities).
    const EL& GetUpdateList() const { return m_update; }
    const EL& GetRenderList() const { return m_render; }
    const EL& GetEffectsList() const { return m_effects; }
    const CellSpace& GetCellSpace(uint32_t partition) const { return *m_cellSpaces[partition]; }
    CollisionPairSet& GetCollisionPairs() { return m_collisionPairs; }

private:
    struct CachedQuery
    {
        int32_t Type;
        int32_t Variant;
        int32_t SubType;
        EL Result;
    };

    struct BossTally
    {
        int32_t Enemies = 0;
        int32_t Bosses = 0;
        float Health = 0.0f;
        float MaxHealth = 0.0f;
    };

    static bool Matches(const Entity* entity, int32_t type, int32_t variant, int32_t subtype);
    void InsertByDepth(Entity* entity);
    bool UpdateEntities(BossTally& tally);
    // Without interpolation the players get their in-between update within the logic step.
    void UpdatePlayersAgain();
    void UpdateBossBar(const BossTally& tally);
    bool StampDecals();
    // Draws the existing entities carrying decal into the surface (none without one) and
    // removes those without any bit of keep; true when any was removed.
    bool StampInto(ZIRK::Graphics::ProceduralImageBase* surface, EntityFlag decal, uint64_t keep,
                   const ZIRK::Math::Vector2& offset);
    void PurgeRemoved();
    void DropFromHome(EL& list);
    // Into the cells of each group of the mask that has cells.
    void InsertIntoPartitions(Entity* entity, uint32_t groups);
    // The partition pairs in their fixed order, then every entity against the room grid.
    void CollidePartitions();
    void CollideWithRoomGrid();
    EL HandOut(const EL& source);
    const CachedQuery* FindCachedQuery(int32_t type, int32_t variant, int32_t subtype) const;
    void StoreCachedQuery(int32_t type, int32_t variant, int32_t subtype, const EL& result);
    void EraseCachedQuery(int32_t type, int32_t variant, int32_t subtype);
    void DetachAll(EL& list);

    CellSpace* m_cellSpaces[kPartitionCount];
    EL m_room;
    EL m_persistent;
    EL m_update;
    EL m_render;
    EL m_effects;
    EL m_query;
    EL m_results;
    uint32_t m_renderCursor = 0;
    int32_t m_enemiesAdded = 0;
    int32_t m_enemyCount = 0;
    int32_t m_bossesAdded = 0;
    int32_t m_bossCount = 0;
    float m_bossHealthPeak = 0.0f;
    int32_t m_collisionIndexCount = 0;
    CollisionPairSet m_collisionPairs;
    std::vector<uint8_t> m_queryMarks;
    // The sort keys of m_render, each depth taken once per sort, and the order before it. Left
    // unwritten until a sort fills them, so a room of few entities touches a page of each.
    std::unique_ptr<uint64_t[]> m_renderKeys;
    std::unique_ptr<Entity*[]> m_renderBefore;
    std::vector<CachedQuery> m_queryCache;
    uint64_t m_queryMilliseconds = 0;
    ZIRK::Graphics::ImageHandle m_shadowImage;
    ZIRK::Graphics::ProceduralImageHandle m_floorSurface;
    ZIRK::Graphics::ProceduralImageHandle m_wallSurface;
    ZIRK::Math::Vector2 m_decalOrigin;
};
