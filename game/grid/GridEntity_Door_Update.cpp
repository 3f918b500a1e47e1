/*
 * Runs a door from update to update and draws it. Update first brings the sheet, the collision and
 * the held-open animation in line with the door's state, then deals curse damage and shuts
 * challenge doors that may not be entered. These steps read the sprite as the last update left it;
 * the sprites advance after them, and the screen shake comes last because it reacts to events of
 * that advance.
 */
#include <cmath>

#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/RunRuleIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity.h"
#include "entity/FirstPlayer.h"
#include "entity/FloorServices.h"
#include "entity/RoomServices.h"
#include "grid/GridEntity_Door.h"

using ZIRK::Math::Vector2;

namespace {

// The closing door thuds on this frame of its close animation.
constexpr int32_t kCloseSoundFrame = 2;
constexpr int32_t kCloseSoundDelay = 10;
constexpr int32_t kShakeFrames = 4;
constexpr float kShakeSoundPitch = 0.33f;
// Squared distance from the cell centre within which a curse door hurts.
constexpr float kCurseDamageDistanceSq = 225.0f;
constexpr uint32_t kCurseDamageFlags = 0x10000;
constexpr int32_t kCurseDamageCountdown = 30;

} // namespace

void GridEntity_Door::Update()
{
    FollowRoomBackdrop();
    UpdateCollision();
    UpdateOpenedAnimation();
    UpdateCurseDamage();
    // This runs on every update, but Close(false) returns at once for a closed door, so the
    // closing animation isn't restarted.
    if (TargetRoomType == ROOM_CHALLENGE && !IsSecretType(CurrentRoomType) && m_desc.Variant != VARIANT_UNLOCKED &&
        !Floor().CanOpenChallengeRoom(TargetRoomIndex) && !FirstPlayer::HasCollectibleEffect(CollectibleChallengeKey))
        Close(false);
    if (m_sprite.Loaded)
        m_sprite.Update();
    if (ExtraSprite.Loaded)
        ExtraSprite.Update();
    UpdateScreenShake();
}

void GridEntity_Door::UpdateCollision()
{
    // While the first player's item state is this collectible, an open door keeps the wall class.
    const bool opening = IsOpen() && FirstPlayer::ItemState() != CollectibleWalksThroughDoors;
    // These doors let nobody through before their opening has played out.
    const bool waits = TargetRoomIndex == RoomIndexSealedVault || Floor().CurrentRoomIndex() == RoomIndexSealedVault ||
                       IsSealedBossDoor();
    if (opening && (!waits || m_sprite.IsFinished(m_sprite.MainAnimation.GetName())))
    {
        SetCollisionClass(GridCollisionClass::WallExceptPlayer);
        return;
    }
    SetCollisionClass(GridCollisionClass::Wall);
    // A looping animation would pass the sound frame again and again, so it is left out.
    if (m_sprite.IsPlaying(CloseAnimation) && !m_sprite.MainAnimation.IsLooping() &&
        m_sprite.GetFrame() == kCloseSoundFrame)
        Run::PlaySound(SoundDoorClose, 1.0f, kCloseSoundDelay, false, 1.0f);
}

void GridEntity_Door::UpdateOpenedAnimation()
{
    if ((IsTargetRoomArcade() || TargetRoomType == ROOM_WAVE_EXIT) && CurrentRoomType == ROOM_DEFAULT)
    {
        if (m_sprite.IsFinished(m_sprite.MainAnimation.GetName()))
            m_sprite.Play("Opened", false);
        return;
    }
    // These doors change to "Opened" only after OpenAnimation itself has finished; a finished
    // closing animation is left alone.
    const bool holdsOpen = IsSecretRoomDoor() || (TargetRoomType == ROOM_BOSS && !Floor().IsRoomIndexClear(TargetRoomIndex));
    if (holdsOpen && m_sprite.IsFinished(OpenAnimation))
        m_sprite.Play("Opened", false);
}

void GridEntity_Door::UpdateCurseDamage()
{
    const bool curseMaze = (Floor().Curses() & kCurseOfTheMaze) != 0 && CurrentRoomType == ROOM_DEFAULT &&
                           TargetRoomType == ROOM_DEFAULT;
    if (!(IsRoomType(ROOM_CURSE) && !IsSecretRoomDoor()) && !curseMaze)
        return;
    Entity* player = Run::Player(0);
    if (player == nullptr)
        return;
    const Vector2 toPlayer = player->Position - GetCellCentre();
    // Both sides are squared, which saves a root: 225 stands for 15 units, and a player exactly 15
    // away isn't hurt.
    if (toPlayer.X * toPlayer.X + toPlayer.Y * toPlayer.Y >= kCurseDamageDistanceSq)
        return;
    // A player whose grid collision class isn't Ground is spared, except inside the curse room or
    // under the maze curse.
    if (player->GetGridCollisionClass() == EntityGridCollisionClass::Ground ||
        CurrentStepFacts().RoomType == ROOM_CURSE || curseMaze)
        player->TakeDamage(1.0f, kCurseDamageFlags, EntityRef(), kCurseDamageCountdown);
}

void GridEntity_Door::UpdateScreenShake()
{
    // Stop is tested first, so it wins when both events are reported.
    if (m_sprite.WasEventTriggered("ScreenshakeStop"))
    {
        Run::ShakeScreen(0);
        return;
    }
    if (!m_sprite.WasEventTriggered("ScreenshakeStart"))
        return;
    Run::ShakeScreen(kShakeFrames);
    // The shake is renewed whenever WasEventTriggered holds, while the sound also needs
    // IsEventTriggered.
    if (m_sprite.IsEventTriggered("ScreenshakeStart"))
        Run::PlaySound(SoundDoorShake, 1.0f, 2, false, kShakeSoundPitch);
}

void GridEntity_Door::Render(const Vector2& offset)
{
    // Repeated here so that a backdrop changed since the last Update is picked up before drawing.
    FollowRoomBackdrop();
    // The offset is the room's scroll; the sprite adds the screen shake itself.
    const Vector2 position = GetRenderPosition() + offset;
    m_sprite.Render(position);
    if (ExtraVisible)
        ExtraSprite.Render(position);
}
