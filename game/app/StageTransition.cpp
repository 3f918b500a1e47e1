/*
 * Runs a floor change as a small state machine stepped by Update. Start stops the player and
 * enters the wait; each state's handler then decides from m_frame and the player's animation when
 * to move on. The returned event tells the caller what to do at that moment, as nothing here
 * changes the floor itself. A null player is allowed: the waits for animations are skipped and the
 * fades still run.
 */
#include "app/StageTransition.h"

#include "Graphics/DisplayValues.h"
#include "Graphics/ShapeRenderer.h"
#include "core/ids/CollectibleIds.h"
#include "player/Entity_Player.h"

void StageTransition::Start(Entity_Player* player, bool sameStage, int32_t kind)
{
    m_player = player;
    m_sameStage = sameStage ? 1 : 0;
    m_kind = kind;
    m_state = STATE_WAITING;
    m_frame = 0;
    if (m_player == nullptr)
        return;
    m_player->Velocity = ZIRK::Math::Vector2();
    m_player->ControlsEnabled = false;
}

void StageTransition::Stop()
{
    m_state = STATE_IDLE;
    m_frame = 0;
    m_kind = KIND_NORMAL;
    m_player = nullptr;
}

void StageTransition::EndAtBossRoom()
{
    if (m_player != nullptr)
    {
        m_player->Look.ExtraAnimOnBody = false;
        m_player->Look.ExtraAnimOnCopy = false;
    }
    m_state = STATE_IDLE;
}

StageTransition::Event StageTransition::Update()
{
    Event event = Event::None;
    switch (m_state)
    {
    case STATE_WAITING:
        event = UpdateWaiting();
        break;
    case STATE_FADING_OUT:
        event = UpdateFadingOut();
        break;
    case STATE_FADING_IN:
        event = UpdateFadingIn();
        break;
    case STATE_ARRIVING:
        event = UpdateArriving();
        break;
    default:
        break;
    }
    // Counted after the handler, so one that resets m_frame to 0 leaves the next state starting at
    // 1.
    ++m_frame;
    return event;
}

StageTransition::Event StageTransition::UpdateWaiting()
{
    if (m_player != nullptr)
        m_player->Update();
    const bool itemPose = m_kind == KIND_ITEM_POSE;
    // An item pose neither waits for the animation nor hides the player. Otherwise m_frame keeps
    // counting during the animation, so one that ends at frame 30 is already past the 20-frame
    // wait and the fade begins at once.
    if (m_player != nullptr && !m_player->Look.IsExtraAnimationFinished() && !itemPose)
        return Event::None;
    if (!itemPose && m_player != nullptr)
        m_player->Visible = false;
    if (m_frame <= (itemPose ? kItemPoseWaitFrames : kWaitFrames))
        return Event::None;
    m_frame = 0;
    m_state = STATE_FADING_OUT;
    return Event::FadeoutStarted;
}

StageTransition::Event StageTransition::UpdateFadingOut()
{
    // Returned when m_frame is 49. Update then raises it to 50, so GetFadeAlpha gives 50 / 50 = 1
    // and the screen is fully black while the floor changes; the next update enters the fade-in.
    if (m_frame == kFadeFrames - 1)
        return Event::ChangeFloor;
    if (m_frame < kFadeFrames)
        return Event::None;
    m_frame = 0;
    m_state = STATE_FADING_IN;
    ShowPlayerArriving();
    return Event::EnterFloor;
}

void StageTransition::ShowPlayerArriving()
{
    if (m_player == nullptr)
        return;
    if (m_kind == KIND_ITEM_POSE)
        m_player->Look.AnimateCollectible(CollectibleArrivalPose, "Pickup", "PlayerPickupSparkle");
    else
        m_player->Look.PlayExtraAnimation("Appear");
    // The player may still be hidden from UpdateWaiting, and is updated once with the new
    // animation before being shown.
    m_player->Update();
    m_player->Visible = true;
}

StageTransition::Event StageTransition::UpdateFadingIn()
{
    if (m_frame < kFadeFrames)
        return Event::None;
    m_frame = 0;
    m_state = STATE_ARRIVING;
    return Event::FadedIn;
}

StageTransition::Event StageTransition::UpdateArriving()
{
    if (m_player != nullptr)
        m_player->Update();
    if (m_player != nullptr && !m_player->Look.IsExtraAnimationFinished())
        return Event::Arriving;
    m_state = STATE_IDLE;
    if (m_player != nullptr)
        m_player->ControlsEnabled = true;
    return Event::Arriving;
}

float StageTransition::GetFadeAlpha() const
{
    const float share = static_cast<float>(m_frame) / static_cast<float>(kFadeFrames);
    if (m_state == STATE_FADING_OUT)
        return share;
    if (m_state == STATE_FADING_IN)
        return 1.0f - share;
    return 0.0f;
}

void StageTransition::Render() const
{
    if (m_state != STATE_FADING_OUT && m_state != STATE_FADING_IN)
        return;
    using ZIRK::Graphics::Color;
    const Color black(0.0f, 0.0f, 0.0f, GetFadeAlpha());
    ZIRK::Graphics::g_ShapeRenderer.RenderQuad(
        ZIRK::Graphics::Quad(0.0f, 0.0f, ZIRK::Graphics::ScreenWidth, ZIRK::Graphics::ScreenHeight), black, black,
        black, black);
}
