/*
 * Opens or closes the stairs by how near the first player is, and starts the move to the crawl
 * space when open ones are stepped on. Update measures the distance once and hands it to both
 * steps. The opening step runs first and writes the state, so stairs whose animation has just
 * finished can take the player in the same update.
 */
#include "grid/GridEntity_Stairs.h"

#include "core/ids/EntityTypeIds.h"
#include "entity/EntityList.h"
#include "entity/FloorActionServices.h"
#include "entity/FloorServices.h"
#include "entity/RoomServices.h"
#include "grid/GridFirstPlayer.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kClosed = 0;
constexpr int32_t kOpen = 1;
constexpr float kNearDistance = 50.0f;
constexpr float kStepDistance = 21.0f;
// Past this frame an opening goes on while the player comes near.
constexpr int32_t kLastClosingFrame = 10;
constexpr int32_t kBlockingFamiliar = 900;
constexpr float kFamiliarReach = 20.0f;
constexpr uint32_t kFamiliarPartition = 1;
constexpr int32_t kDefaultRoom = 1;
constexpr int32_t kCrawlSpaceRoom = -4;
constexpr int32_t kTransitionStairs = 2;

bool IsWaveBlocked()
{
    const StepFacts facts = CurrentStepFacts();
    return facts.IsWaveMode() && facts.RoomType == kDefaultRoom && !ActiveRoom().IsRoomClear();
}

bool FamiliarStandsOn(const Vector2& position)
{
    EntityList* entities = ActiveRoom().RoomEntities();
    if (entities == nullptr)
        return false;
    for (Entity* entity : entities->QueryRadius(position, kFamiliarReach, kFamiliarPartition))
    {
        if (entity->Type == EntFamiliar && entity->Variant == kBlockingFamiliar)
            return true;
    }
    return false;
}

} // namespace

void GridEntity_Stairs::LoadGraphics()
{
    m_sprite.Load("gfx/grid/door_20_secrettrapdoor.anm2", true);
    m_desc.State = kClosed;
    m_sprite.Play("Closed", true);
}

void GridEntity_Stairs::Update()
{
    const Entity_Player* player = GridFirstPlayer();
    // Without a player the distance is 50, which just fails the test for being near, so the stairs
    // can still open.
    const float distance = player != nullptr ? player->Position.Distance(GetPosition()) : kNearDistance;
    UpdateOpening(distance);
    TryGoDown(distance);
    m_sprite.Update();
}

void GridEntity_Stairs::UpdateOpening(float distance)
{
    const bool near = distance < kNearDistance || FamiliarStandsOn(GetPosition());
    // Nearness counts up to frame 9 of the current animation, while a wave block shuts the stairs
    // at any frame, open ones included.
    if ((near && m_sprite.GetFrame() < kLastClosingFrame) || IsWaveBlocked())
    {
        m_sprite.Play("Closed", false);
        m_desc.State = kClosed;
        return;
    }
    m_sprite.Play("Open Animation", false);
    if (m_sprite.IsFinished("Open Animation"))
        m_desc.State = kOpen;
}

void GridEntity_Stairs::TryGoDown(float distance)
{
    const Entity_Player* player = GridFirstPlayer();
    if (distance >= kStepDistance || m_desc.State != kOpen || player == nullptr || !player->Look.IsExtraAnimationFinished())
        return;
    FloorActions().StartRoomTransition(kCrawlSpaceRoom, -1, kTransitionStairs);
    const int32_t room = Floor().CurrentRoomIndex();
    // An index of 0 or more is stored with the stairs' own position; for a negative one the
    // previous room is stored with a zero position.
    if (room >= 0)
        Floor().SetDungeonReturn(GetPosition(), room);
    else
        Floor().SetDungeonReturn(Vector2(), Floor().PreviousRoomIndex());
}
