/*
 * Runs the change from one room to the next as a small state machine. Start records the target and
 * freezes the player; Update waits for the player's animation, paints the old room into one
 * surface, changes the room, paints the new one into a second surface and, where the type needs
 * it, waits for a last animation. Slides use the second half alone, fades use both, and a living
 * boss puts the versus screen in between by setting the state back to the first half. Render draws
 * from State and Progress and changes neither.
 */
#include "room/RoomTransition.h"

#include <algorithm>

#include "Graphics/DisplayValues.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/RenderTargetStack.h"
#include "Graphics/ShapeRenderer.h"
#include "System/Log.h"
#include "audio/Music.h"
#include "core/ContentXmlDocument.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/WindowLayout.h"
#include "core/ids/RoomIds.h"
#include "core/ids/RunRuleIds.h"
#include "core/ids/SoundIds.h"
#include "entity/FeedbackServices.h"
#include "entity/FloorServices.h"
#include "entity/PlayerConfig.h"
#include "entity/RoomServices.h"
#include "entity/RunStateServices.h"
#include "level/Level.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "room/RoomHost.h"
#include "room/RunningGame.h"
#include "room/StageID.h"

using ZIRK::Graphics::BlendMode;
using ZIRK::Graphics::Color;
using ZIRK::Graphics::Quad;
using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kSlowFadeFrames = 30;
constexpr int32_t kFadeFrames = 3;
constexpr int32_t kSlideFrames = 7;
constexpr int32_t kTeleportSoundFrame = 8;
constexpr int32_t kShootCooldownAfterVersus = 10;
// The player jumps out of an exit point unhurt for a moment.
constexpr int32_t kExitPointDamageCooldown = 35;
constexpr float kExitPointJumpFrame = 2.0f;
constexpr int32_t kExitPointSlots = 2;
// Three seconds of logic steps: longer than any extra animation of the player.
constexpr int32_t kMaxAnimationWaitFrames = 90;
// One cell of 40 units is 26 points on screen; a room screen is 13 by 7 cells.
constexpr float kCellPoints = 26.0f;
// Room indices on the floor are row * 13 + column.
constexpr int32_t kFloorColumns = 13;
constexpr int32_t kScreenColumns = 13;
constexpr int32_t kScreenRows = 7;
// Versus screen layers.
constexpr int32_t kLayerBossSpot = 2;
constexpr int32_t kLayerPlayerSpot = 3;
constexpr int32_t kLayerBossPortrait = 4;
constexpr int32_t kLayerPlayerPortrait = 5;
constexpr int32_t kLayerPlayerName = 6;
constexpr int32_t kLayerBossName = 7;
constexpr int32_t kLayerSecondBoss = 9;
constexpr int32_t kDoubleTroubleFirst = 3700;
constexpr int32_t kDoubleTroubleLast = 3849;
constexpr float kPortraitPivotX = 96.0f;
constexpr float kPortraitPivotY = 132.0f;

// The item a transition type hands the player at its end.
struct HeldReward
{
    int32_t Type;
    int32_t ItemId;
    bool Trinket;
};
// Looked up by the number of the transition type; a number missing here, such as 11, holds nothing
// up.
constexpr HeldReward kHeldRewards[] = {
    {5, 161, false}, {6, 81, false},   {7, 11, false},   {8, 212, false}, {9, 311, false},
    {10, 332, false}, {12, 422, false}, {13, 437, false}, {14, 23, true},
};

const HeldReward* RewardOfType(int32_t type)
{
    for (const HeldReward& reward : kHeldRewards)
        if (reward.Type == type)
            return &reward;
    return nullptr;
}

void PlayTransitionSound(int32_t id, float volume = 1.0f)
{
    Run::PlaySound(id, volume, 2, false, 1.0f);
}

Entity_Player* FirstPlayer()
{
    return Entity_Player::From(Run::Player(0));
}

} // namespace

RoomTransition::RoomTransition()
{
    CreateSurfaces();
}

void RoomTransition::CreateSurfaces()
{
    OldRoomSurface = ZIRK::Graphics::ProceduralImageHandle();
    NewRoomSurface = ZIRK::Graphics::ProceduralImageHandle();
    const Color clear(0.0f, 0.0f, 0.0f, 0.0f);
    OldRoomSurface = ZIRK::Graphics::g_ImageManager.CreateProceduralImage(
        ZIRK::Graphics::RenderTargetWidth, ZIRK::Graphics::RenderTargetHeight, "Old Room Surface", clear);
    NewRoomSurface = ZIRK::Graphics::g_ImageManager.CreateProceduralImage(
        ZIRK::Graphics::RenderTargetWidth, ZIRK::Graphics::RenderTargetHeight, "New Room Surface", clear);
}

// An empty surface does not fit, so a creation that failed is tried again when the next transition
// gets under way.
bool RoomTransition::SurfacesFitRenderSize() const
{
    const auto fits = [](const ZIRK::Graphics::ProceduralImageHandle& surface) {
        return surface.Get() != nullptr && surface->GetWidth() == ZIRK::Graphics::RenderTargetWidth &&
               surface->GetHeight() == ZIRK::Graphics::RenderTargetHeight;
    };
    return fits(OldRoomSurface) && fits(NewRoomSurface);
}

bool RoomTransition::LoadBossPortraits(const char* path)
{
    ContentXmlDocument document;
    if (!document.Open(path))
        return false;
    ReadBossPortraits(document);
    return true;
}

void RoomTransition::ReadBossPortraits(const ContentXmlDocument& document)
{
    const XmlNode root = document.Root("bosses");
    if (!root)
        return;
    const std::string prefix = root.String("root");
    VersusSprite.Load(prefix + root.String("anm2"), false);
    for (XmlNode node = root.FirstChild(); node; node = node.Next())
    {
        const int32_t id = node.Int("id", 0);
        // A node without an id reads as 0 and is skipped with the others outside 1 to
        // kPortraitCount - 1, which keeps the index inside the array.
        if (id < 1 || id >= kPortraitCount)
        {
                continue;
        }
        BossPortrait& record = m_bossPortraits[static_cast<size_t>(id)];
        record.ID = id;
        record.Name = node.String("name");
        record.NameImage = prefix + node.String("nameimage");
        record.Portrait = prefix + node.String("portrait");
        // The offset makes up for a pivot that differs from the usual 96 by 132: a pivotX of 80
        // gives 16. Without the attribute nothing is shifted.
        record.OffsetX = node.Has("pivotX") ? kPortraitPivotX - node.Float("pivotX", 0.0f) : 0.0f;
        record.OffsetY = node.Has("pivotY") ? kPortraitPivotY - node.Float("pivotY", 0.0f) : 0.0f;
    }
}

const RoomTransition::BossPortrait& RoomTransition::GetBossPortrait(int32_t id) const
{
    // A shared default record, so a caller can read the result for an id outside the table without
    // a check of its own.
    static const BossPortrait s_none;
    return id >= 0 && id < kPortraitCount ? m_bossPortraits[static_cast<size_t>(id)] : s_none;
}

bool RoomTransition::IsTeleport() const
{
    return Type == TransitionTeleport || Type == TransitionRewind || Type == TransitionTeleportWithItem;
}

bool RoomTransition::IsFade() const
{
    // A direction of -1 names no side to slide to, so it turns a transition of any type into a
    // fade.
    return Type == TransitionFade || Type == TransitionSlowFade || Type == TransitionExitPoint || Direction == -1;
}

float RoomTransition::GetFadeAlpha() const
{
    if (!IsFade())
        return 1.0f;
    if (State == STATE_FIRST_HALF)
        return 1.0f - Progress;
    if (State == STATE_SECOND_HALF)
        return Progress;
    return 1.0f;
}

void RoomTransition::Start(int32_t roomIndex, int32_t direction, int32_t type)
{
    // A request made during a stage change is dropped, not kept for later, unless it is a boss
    // room start.
    if (Run::IsStageTransitionRunning() && type != TransitionBossRoomStart)
        return;
    Frame = 0;
    Type = type;
    TargetRoomIndex = roomIndex;
    ShowVersus = false;
    // Going to the room the player is already in leaves no side to slide from, so it becomes a
    // fade.
    Direction = roomIndex == Floor().CurrentRoomIndex() ? -1 : direction;
    Entity_Player* player = FirstPlayer();
    if (IsTeleport())
    {
        if (player != nullptr)
            player->Look.PlayExtraAnimation("TeleportUp");
        PlayTransitionSound(SoundTeleportUp);
    }
    m_animationWaitFrames = 0;
    if (player != nullptr)
    {
        player->Velocity = Vector2();
        player->ControlsEnabled = false;
    }
    State = STATE_STARTING;
    // The length of one half. A slide has one half and a fade two, so a slow fade darkens for 30
    // steps and brightens for another 30.
    Duration = type == TransitionSlowFade ? kSlowFadeFrames : (Direction == -1 ? kFadeFrames : kSlideFrames);
    Progress = 0.0f;
    ScrollGap = Vector2();
}

void RoomTransition::MarkRedirected()
{
    // The direction stays, so a slide still slides. But change_room measures ScrollGap for the
    // plain slide alone, so after a redirect made before the change the pictures travel a full
    // screen.
    if (Type != TransitionSlide)
        return;
    Type = TransitionRedirected;
    PlayTransitionSound(SoundRedirected, 0.5f);
}

void RoomTransition::HandleSkipInput()
{
    // Stops the animation and nothing else; UpdateFirstHalf notices the end and restores music,
    // HUD and state in one place.
    if (ShowVersus && Feedback().IsSkipTriggered())
        VersusSprite.Stop();
}

void RoomTransition::Update()
{
    Entity_Player* player = FirstPlayer();
    switch (State)
    {
    case STATE_STARTING:
        UpdateStarting(player);
        break;
    case STATE_FIRST_HALF:
        UpdateFirstHalf();
        break;
    case STATE_SECOND_HALF:
        UpdateSecondHalf(player);
        break;
    case STATE_FINISHING:
        UpdateFinishing(player);
        break;
    default:
        return;
    }
    // Worked out after the state's step, so Render gets a Progress that matches the new Frame:
    // frame 3 of 7 gives about 0.43.
    Progress = Duration > 0 ? static_cast<float>(Frame) / static_cast<float>(Duration) : 0.0f;
    if (State == STATE_FIRST_HALF || State == STATE_SECOND_HALF)
        Feedback().RequestHudRefresh();
}

void RoomTransition::UpdateStarting(Entity_Player* player)
{
    // The player is stepped from here so that its animation can reach its end; a plain slide does
    // not wait for that and cuts it off.
    if (player != nullptr && !player->Look.IsExtraAnimationFinished())
    {
        if (Type == TransitionSlide)
            player->Look.StopExtraAnimation();
        player->Update();
        if (player->Actives.ItemState != 0)
        {
            player->Actives.ItemState = 0;
            player->Look.StopExtraAnimation();
        }
    }
    if (!PlayerAnimationEnded(player))
        return;
    if (Type == TransitionExitPoint && TargetRoomIndex == Floor().CurrentRoomIndex())
    {
        if (player != nullptr)
        {
            player->Visible = false;
            player->ControlsEnabled = true;
        }
        Frame = 0;
        State = STATE_IDLE;
        return;
    }
    Frame = 0;
    // Hidden before the old room is painted below, so the picture that goes away has no player in
    // it. A fade without direction leaves the player visible, unless it is a teleport or an exit
    // point.
    if (player != nullptr && (Direction != -1 || IsTeleport() || Type == TransitionExitPoint))
        player->Visible = false;
    if (!SurfacesFitRenderSize())
        CreateSurfaces();
    // Has to come before change_room, after which the current room is already the new one.
    DrawRoomInto(OldRoomSurface);
    if (IsFade() || Type == TransitionBossRoomStart)
    {
        State = STATE_FIRST_HALF;
        // The boss room is entered at once, with no fade out before it; with a living boss
        // change_room brings up the versus screen in this same half.
        if (Type == TransitionBossRoomStart)
            change_room();
        return;
    }
    // Set before change_room, which may put the state back to the first half for the versus
    // screen; in the other order that would be overwritten and the screen not drawn.
    State = STATE_SECOND_HALF;
    change_room();
}

void RoomTransition::UpdateFirstHalf()
{
    if (ShowVersus)
    {
        VersusSprite.Update();
        if (!VersusSprite.IsFinished(VersusSprite.MainAnimation.GetName()))
            return;
        ShowVersus = false;
        if (Room* room = Running().CurrentRoom())
            room->PlayMusic();
        Feedback().SetHudVisible(true);
        // The versus screen stands in for the second half: Frame at Duration gives a Progress of
        // 1, so the new room shows in full and the next step ends that half.
        Frame = Duration;
        State = STATE_SECOND_HALF;
        // No shot fired at the skip carries into the fight.
        if (Entity_Player* player = FirstPlayer())
            player->Stats.FireDelay = std::max(player->Stats.FireDelay, kShootCooldownAfterVersus);
        return;
    }
    if (Frame < Duration)
    {
        ++Frame;
        return;
    }
    // The second half counts from 0 again. The state is set ahead of change_room for the same
    // reason as in UpdateStarting.
    Frame = 0;
    State = STATE_SECOND_HALF;
    change_room();
}

void RoomTransition::UpdateSecondHalf(Entity_Player* player)
{
    if (Frame < Duration)
    {
        ++Frame;
        return;
    }
    Frame = 0;
    if (IsTeleport() && player != nullptr)
    {
        player->Look.AnimateTeleport(false);
        player->Visible = true;
    }
    // Called on a line of its own because the || below would skip it, and the animation with it,
    // for a teleport.
    const bool holdsUp = HoldUpReward(player);
    if (IsTeleport() || holdsUp || Type == TransitionFade || Type == TransitionSlowFade)
    {
        State = STATE_FINISHING;
        return;
    }
    if (player != nullptr)
    {
        player->Update();
        player->ControlsEnabled = true;
    }
    State = STATE_IDLE;
}

bool RoomTransition::HoldUpReward(Entity_Player* player) const
{
    const HeldReward* reward = RewardOfType(Type);
    if (reward == nullptr)
        return false;
    if (Type == TransitionChimedReward)
        PlayTransitionSound(SoundRewardChime);
    // True without a player too, so a reward type still passes through the finishing state, which
    // then ends on its first step.
    if (player == nullptr)
        return true;
    if (reward->Trinket)
        player->Look.AnimateTrinket(reward->ItemId, "Pickup", "PlayerPickupSparkle");
    else
        player->Look.AnimateCollectible(reward->ItemId, "Pickup", "PlayerPickupSparkle");
    return true;
}

void RoomTransition::UpdateFinishing(Entity_Player* player)
{
    // Tested before the increment, so the sound falls on the ninth step of this state; if the
    // animation ends sooner it is not played.
    if (Type == TransitionTeleport && Frame == kTeleportSoundFrame)
        PlayTransitionSound(SoundTeleportDown);
    ++Frame;
    if (player != nullptr && !player->Look.IsExtraAnimationFinished())
        player->Update();
    if (!PlayerAnimationEnded(player))
        return;
    State = STATE_IDLE;
    Frame = 0;
    if (player != nullptr)
    {
        player->ControlsEnabled = true;
        player->Visible = true;
    }
}

bool RoomTransition::PlayerAnimationEnded(Entity_Player* player)
{
    if (player == nullptr || player->Look.IsExtraAnimationFinished())
    {
        m_animationWaitFrames = 0;
        return true;
    }
    // Counts calls, so it has to be asked once per step. The first 89 answers during an animation
    // are false; the 90th stops the animation and lets the transition go on, so an animation that
    // does not end cannot lock the player.
    if (++m_animationWaitFrames < kMaxAnimationWaitFrames)
        return false;
    Log(LOG_WARN, "The player's animation ran past %d steps; the room transition goes on.\n",
        kMaxAnimationWaitFrames);
    player->Look.StopExtraAnimation();
    m_animationWaitFrames = 0;
    return true;
}

Vector2 RoomTransition::SlideDistance() const
{
    Level* level = Running().CurrentLevel();
    if (level == nullptr)
        return Vector2();
    const int32_t current = level->GetCurrentRoomIndex();
    // A negative index has no column or row to subtract, so the distance comes from a room's size.
    // Going left or up passes the width or height of the target, going right or down that of the
    // room being left. A target 13 cells wide on the left gives -13 * 26 = -338.
    if (current < 0 || TargetRoomIndex < 0)
    {
        // An off-grid room may have no layout yet: it slides by nothing.
        const RoomConfig::Room* target = level->GetRoomByIdx(TargetRoomIndex).Data;
        const RoomConfig::Room* here = level->GetRoomByIdx(current).Data;
        switch (Direction)
        {
        case 0: return Vector2(target != nullptr ? -kCellPoints * target->Width : 0.0f, 0.0f);
        case 1: return Vector2(0.0f, target != nullptr ? -kCellPoints * target->Height : 0.0f);
        case 2: return Vector2(here != nullptr ? kCellPoints * here->Width : 0.0f, 0.0f);
        case 3: return Vector2(0.0f, here != nullptr ? kCellPoints * here->Height : 0.0f);
        default: return Vector2();
        }
    }
    // From index 84 (column 6, row 6) to 98 (column 7, row 7) is one screen right and one down:
    // 338 and 182 points.
    const int32_t columns = TargetRoomIndex % kFloorColumns - current % kFloorColumns;
    const int32_t rows = TargetRoomIndex / kFloorColumns - current / kFloorColumns;
    return Vector2(static_cast<float>(columns * kScreenColumns) * kCellPoints,
                   static_cast<float>(rows * kScreenRows) * kCellPoints);
}

void RoomTransition::change_room()
{
    // The distance and the old scroll are read before the change, since both depend on the room
    // that is still current.
    const Vector2 slide = SlideDistance();
    Room* room = Running().CurrentRoom();
    const Vector2 oldScroll = room != nullptr ? room->RenderScrollOffset : Vector2();
    Entity_Player* player = FirstPlayer();
    if (player != nullptr)
        player->ControlsEnabled = true;
    if (Type == TransitionRewind)
        Program().RestoreRerunState(player);
    else
        Program().ChangeRoom(TargetRoomIndex);
    if (player != nullptr)
    {
        player->Velocity = Vector2();
        player->ControlsEnabled = false;
    }
    // Fetched again, because the change may have put another room object in place.
    room = Running().CurrentRoom();
    // RenderSlide adds the screen size back to the gap, which leaves the distance between the
    // rooms corrected by the scroll difference. With equal scrolls and a room one screen to the
    // right, slide.X is 338 and the pictures travel 338 points whatever the screen width.
    if (Type == TransitionSlide && room != nullptr)
    {
        const Vector2 newScroll = room->RenderScrollOffset;
        switch (Direction)
        {
        case 0: ScrollGap.X = (newScroll.X - oldScroll.X) - ScreenWidth - slide.X; break;
        case 1: ScrollGap.Y = (newScroll.Y - oldScroll.Y) - ScreenHeight - slide.Y; break;
        case 2: ScrollGap.X = (oldScroll.X - newScroll.X) - ScreenWidth + slide.X; break;
        case 3: ScrollGap.Y = (oldScroll.Y - newScroll.Y) - ScreenHeight + slide.Y; break;
        default: break;
        }
    }
    if (room != nullptr && room->BossID > 0 && room->GetAliveBossesCount() > 0)
        ShowVersusScreen(room->BossID, room->SecondBossID);
    else if (room != nullptr)
        room->PlayMusic();
    // Shown again before the new room is painted, so the player is in the picture; a teleported
    // one stays hidden until the landing animation starts.
    if (player != nullptr && !IsTeleport())
        player->Visible = true;
    if (Type == TransitionExitPoint)
        PlaceOnExitPoint(player);
    DrawRoomInto(NewRoomSurface);
}

void RoomTransition::PlaceOnExitPoint(Entity_Player* player)
{
    Level* level = Running().CurrentLevel();
    Room* room = Running().CurrentRoom();
    if (player == nullptr || level == nullptr || room == nullptr)
        return;
    const RoomGrid& grid = room->GetGrid();
    // Both slots are looked at; if both lead to this room, the later one sets the place.
    for (int32_t slot = 0; slot < kExitPointSlots; ++slot)
    {
        if (level->GetPortalRoomIndex(slot) != level->GetCurrentRoomIndex())
            continue;
        const int32_t cell = level->GetPortalGridIndex(slot);
        // Kept from an earlier room of another shape, the cell may lie outside this grid.
        if (cell < 0 || cell >= grid.GetSize())
        {
            Log(LOG_WARN, "The exit point at cell %d lies outside the room; the player stays put.\n", cell);
            continue;
        }
        player->Position = grid.GetGridPosition(cell);
        player->Look.PlayExtraAnimation("Jump");
        ANM2& body = player->GetSprite();
        if (body.Loaded)
            body.SetFrame(kExitPointJumpFrame);
        player->SetMinDamageCooldown(kExitPointDamageCooldown);
    }
}

void RoomTransition::ShowVersusScreen(int32_t bossId, int32_t secondBossId)
{
    const StepFacts facts = CurrentStepFacts();
    ShowVersus = true;
    if (Music* music = Run::RunningMusic())
        music->Play(MusicVersus);
    Feedback().SetHudVisible(false);
    const PlayerConfig& config = PlayerConfig::GetPlayer(RunState().PlayerType());
    if (config.Id >= 0)
    {
        VersusSprite.ReplaceSpritesheet(kLayerPlayerPortrait, config.Portrait);
        VersusSprite.ReplaceSpritesheet(kLayerPlayerName, config.NameImage);
    }
    else
        Log(LOG_WARN, "[warn] could not load player config for type %d.\n", RunState().PlayerType());
    const BossPortrait& boss = GetBossPortrait(bossId);
    VersusSprite.ReplaceSpritesheet(kLayerBossPortrait, boss.Portrait);
    // Set even when it is zero, or the offset of an earlier boss would stay on the layer.
    if (AnmLayerState* layer = VersusSprite.GetLayer(kLayerBossPortrait))
        layer->Offset = Vector2(boss.OffsetX, boss.OffsetY);
    // A single boss fills this layer as well, so no portrait of an earlier second boss remains.
    VersusSprite.ReplaceSpritesheet(kLayerSecondBoss,
                                    GetBossPortrait(secondBossId != 0 ? secondBossId : bossId).Portrait);
    VersusSprite.ReplaceSpritesheet(kLayerBossName, boss.NameImage);
    if (const RoomConfig* rooms = Running().Rooms())
    {
        const StageID stage = GetStageID(facts.Stage, facts.StageType);
        VersusSprite.ReplaceSpritesheet(kLayerPlayerSpot, rooms->GetPlayerSpot(stage));
        VersusSprite.ReplaceSpritesheet(kLayerBossSpot, rooms->GetBossSpot(stage));
    }
    if (AnmLayerState* spot = VersusSprite.GetLayer(kLayerBossSpot))
        spot->Visible = bossId != BossWithoutWalls;
    // Comes after the last sheet is replaced, so that the load covers the new pictures.
    VersusSprite.LoadGraphics();
    Level* level = Running().CurrentLevel();
    const RoomConfig::Room* layout = level != nullptr ? level->GetRoomByIdx(TargetRoomIndex).Data : nullptr;
    if (layout == nullptr)
        Log(LOG_ASSERT, "Room Data is NULL in RoomTransition::change_room.\n");
    const bool doubleTrouble = layout != nullptr && layout->Type == ROOM_BOSS &&
                               layout->Variant >= kDoubleTroubleFirst && layout->Variant <= kDoubleTroubleLast;
    VersusSprite.Play(doubleTrouble ? "DoubleTrouble" : "Scene", true);
    // Render draws the versus screen in the first half alone and UpdateFirstHalf steps it, so a
    // transition already in its second half is put back.
    State = STATE_FIRST_HALF;
}

void RoomTransition::DrawRoomInto(const ZIRK::Graphics::ProceduralImageHandle& surface)
{
    using ZIRK::Graphics::g_GraphicsManager;
    Room* room = Running().CurrentRoom();
    if (room == nullptr || surface.Get() == nullptr)
        return;
    // The game paints a room before its first frame; a room that was never shown has
    // nothing to slide in yet.
    if (!room->View().HasBackdrop())
        return;
    // Filled before the target is switched below, so that they are ready when the room itself is
    // drawn.
    room->View().RenderShadowAndLightSurfaces();
    // The early returns above lie before the push, which keeps push and pop paired.
    ZIRK::Graphics::PushRenderTarget();
    g_GraphicsManager.SetRenderTarget(surface.Get(), true);
    g_GraphicsManager.BeginFrame();
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_ALPHA);
    room->Render();
    g_GraphicsManager.Present();
    ZIRK::Graphics::PopRenderTarget();
}

void RoomTransition::Render()
{
    if (State != STATE_FIRST_HALF && State != STATE_SECOND_HALF)
        return;
    const float width = ScreenWidth;
    const float height = ScreenHeight;
    if (ShowVersus && State == STATE_FIRST_HALF)
    {
        VersusSprite.Render(Vector2(width * 0.5f, height * 0.5f));
        return;
    }
    if (IsFade())
        RenderFade(width, height);
    else
        RenderSlide(width, height);
}

void RoomTransition::RenderFade(float width, float height)
{
    using ZIRK::Graphics::g_GraphicsManager;
    const BlendMode previous = g_GraphicsManager.GetBlendMode();
    // Factors of one and zero copy the picture over whatever is on the screen, without regard to
    // its alpha.
    g_GraphicsManager.SetBlendFactors(BlendMode::FACTOR_ONE, BlendMode::FACTOR_ZERO, BlendMode::FACTOR_ONE,
                                      BlendMode::FACTOR_ZERO);
    const auto& surface = State == STATE_FIRST_HALF ? OldRoomSurface : NewRoomSurface;
    if (surface.Get() != nullptr)
        surface->RenderDest(Quad(0.0f, 0.0f, width, height), Color(1.0f, 1.0f, 1.0f, 1.0f));
    const uint32_t source =
        g_GraphicsManager.GetPremultipliedAlpha() ? BlendMode::FACTOR_ONE : BlendMode::FACTOR_SRC_ALPHA;
    g_GraphicsManager.SetBlendFactors(source, BlendMode::FACTOR_ONE_MINUS_SRC_ALPHA, BlendMode::FACTOR_ONE,
                                      BlendMode::FACTOR_ONE_MINUS_SRC_ALPHA);
    // White for the plain teleport, black for the other fades. The cover rises to 1 over the old
    // room and falls from 1 over the new one, so the pictures are swapped behind a full cover.
    const float shade = Type == TransitionTeleport ? 1.0f : 0.0f;
    const float alpha = State == STATE_FIRST_HALF ? Progress : 1.0f - Progress;
    const Color colour(shade, shade, shade, alpha);
    ZIRK::Graphics::g_ShapeRenderer.RenderQuad(Quad(0.0f, 0.0f, width, height), colour, colour, colour, colour);
    g_GraphicsManager.SetBlendFactors(previous.SrcRGB, previous.DstRGB, previous.SrcAlpha, previous.DstAlpha);
}

void RoomTransition::RenderSlide(float width, float height)
{
    const float p = Progress;
    // Smoothstep, slow at both ends: a Progress of 0.25 gives 2.5 * 0.0625, about 0.156, and 0.5
    // gives 0.5.
    const float e = (3.0f - 2.0f * p) * p * p;
    const float spanX = ScrollGap.X + width;
    const float spanY = ScrollGap.Y + height;
    Vector2 oldAt;
    Vector2 newAt;
    switch (Direction)
    {
    // The two pictures stay one span apart while both move against the walking direction. Going
    // right with a span of 338 and e at 0.5, the old one stands at -169 and the new one at 169.
    case 0: oldAt = Vector2(spanX * e, 0.0f); newAt = Vector2((e - 1.0f) * spanX, 0.0f); break;
    case 1: oldAt = Vector2(0.0f, spanY * e); newAt = Vector2(0.0f, (e - 1.0f) * spanY); break;
    case 2: oldAt = Vector2(-spanX * e, 0.0f); newAt = Vector2((1.0f - e) * spanX, 0.0f); break;
    case 3: oldAt = Vector2(0.0f, -spanY * e); newAt = Vector2(0.0f, (1.0f - e) * spanY); break;
    default: break;
    }
    ZIRK::Graphics::g_GraphicsManager.SetBlendMode(BlendMode::MODE_ALPHA);
    if (OldRoomSurface.Get() != nullptr)
        OldRoomSurface->RenderDest(Quad(oldAt, Vector2(width, height)), Color(1.0f, 1.0f, 1.0f, 1.0f - e));
    if (NewRoomSurface.Get() != nullptr)
        NewRoomSurface->RenderDest(Quad(newAt, Vector2(width, height)), Color(1.0f, 1.0f, 1.0f, e));
}
