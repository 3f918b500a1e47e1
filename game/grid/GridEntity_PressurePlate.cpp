/*
 * Runs floor plates that the first player sets off by standing close. Update sends wave plates to
 * UpdateWave and the other variants to UpdatePlain: a plain press goes from kOff to kOn when its
 * animation ends, while a wave plate passes through kPressed or kReleased and can return to kOff
 * for the next wave. On wave plates ChooseWaveAnimation leaves a name in NextWaveAnimation, which
 * the end of UpdateWave puts on the sprite. The room's wave delay decides between the red and the
 * ordinary look and feeds the countdown drawn by Render.
 */
#include "grid/GridEntity_PressurePlate.h"

#include <cstdio>

#include "Graphics/Font.h"
#include "core/Run.h"
#include "core/ids/SoundIds.h"
#include "entity/FloorServices.h"
#include "entity/RoomServices.h"
#include "grid/GridFirstPlayer.h"

using ZIRK::Math::Vector2;

namespace {

// Values of m_desc.State. kPressed means the player pushed a wave plate down, kReleased that it
// went down by itself because the room was no longer clear; both end in kOn.
constexpr int32_t kOff = 0;
constexpr int32_t kPressed = 1;
constexpr int32_t kReleased = 2;
constexpr int32_t kOn = 3;
constexpr int32_t kAmbushRunning = 4;
constexpr float kPressDistanceSquared = 900.0f;
// A wave plate is pressed within 25 units but comes up again only beyond 30, so a player at the
// edge doesn't make it flicker.
constexpr float kWaveNearSquared = 625.0f;
constexpr float kWaveFarSquared = 900.0f;
constexpr int32_t kPathWhileOff = 300;
constexpr uint32_t kWaveShift = 31;
// The ambush comes back on this frame of a new visit.
constexpr int32_t kAmbushReturnFrame = 4;
constexpr int32_t kTakesNoWaveDamage = 10;
constexpr int32_t kFlagWaveDamageAvoided = 11;
constexpr uint32_t kDamageSpikes = 0x80;
constexpr float kTimerOffset = 21.0f;
constexpr float kCountdownOffset = 13.0f;

// A wave wave starts: every player's speed ramp runs again.
void StartWaveWave()
{
    ActiveRoom().SpawnWaveModeWave();
    for (int32_t i = 0; i < Run::NumPlayers(); ++i)
        if (auto* player = Entity_Player::From(Run::Player(i)))
            player->RestartSpeedRampEffect();
}

} // namespace

void GridEntity_PressurePlate::LoadGraphics()
{
    m_sprite.Load("gfx/grid/grid_pressureplate.anm2", false);
    NextWaveAnimation.clear();
    if (m_desc.Variant == PLATE_PLAIN)
    {
        m_sprite.ReplaceSpritesheet(0, "gfx/grid/grid_pressureplate_silver.png");
        // Holds the doors from the moment of loading; UpdatePlain renews this on each frame until
        // the plate is pressed.
        if (m_desc.State == kOff)
            ActiveRoom().KeepRoomDoorsClosed();
    }
    if (m_desc.Variant == PLATE_WAVE)
    {
        TimerPlate.Load("gfx/grid/timerplate.anm2", true);
        TimerPlate.Play("Idle", true);
    }
    m_sprite.LoadGraphics();
    if (m_desc.Variant == PLATE_WAVE)
    {
        ChooseWaveAnimation(false);
        m_sprite.Play(NextWaveAnimation, true);
    }
    else
    {
        // States other than kOff, a running ambush included, show the plate as down.
        m_sprite.Play(m_desc.State == kOff ? "Off" : "On", true);
    }
    WaveModeRNG.SetSeed(m_desc.SpawnSeed, kWaveShift);
}

void GridEntity_PressurePlate::Update()
{
    m_sprite.Update();
    if (m_desc.Variant == PLATE_WAVE)
        UpdateWave();
    else
        UpdatePlain();
    // Raises the path value to at least 300 while the plate is up and leaves a higher one alone.
    if (m_desc.State == kOff && GetCellPath() < kPathWhileOff)
        SetCellPath(kPathWhileOff);
}

void GridEntity_PressurePlate::UpdatePlain()
{
    const Entity_Player* player = GridFirstPlayer();
    const bool pressing = m_desc.State == kOff && player != nullptr &&
                          player->Position.DistanceSquared(GetPosition()) < kPressDistanceSquared;
    if (pressing)
    {
        // Asked before Play, so the sound comes as the press begins and not on each frame the
        // player stands there.
        if (!m_sprite.IsPlaying("Switched"))
            Run::PlaySound(SoundPlatePress, 1.0f, 2, false, 1.0f);
        m_sprite.Play("Switched", false);
    }
    if (HasPressFinished(pressing) && m_desc.State == kOff)
    {
        // Set before Reward is called, so that a state Reward itself chooses isn't overwritten.
        m_desc.State = kOn;
        m_sprite.Play("On", true);
        if (m_desc.Variant == PLATE_REWARD)
            Reward();
    }
    if (m_desc.Variant == PLATE_PLAIN && m_desc.State == kOff)
        ActiveRoom().KeepRoomDoorsClosed();
    if (m_desc.Variant == PLATE_REWARD && m_desc.State == kAmbushRunning && ActiveRoom().IsRoomInitialized())
    {
        const int32_t frame = ActiveRoom().RoomFrameCount();
        // An exact match, so the ambush is started once per visit. The room counts as cleared only
        // on later frames; otherwise it could pass as won before the ambush had returned.
        if (frame == kAmbushReturnFrame)
            Reward();
        else if (frame > kAmbushReturnFrame && ActiveRoom().IsRoomClear())
            m_desc.State = kOn;
    }
}

void GridEntity_PressurePlate::UpdateWave()
{
    const int32_t delay = ActiveRoom().RoomWaveWaveDelay();
    const bool red = delay > 0;
    Entity_Player* player = GridFirstPlayer();
    // Without a player the distance is 901, just past the far limit, so the plate can't be pressed
    // but may still come up.
    const float distance = player != nullptr ? player->Position.DistanceSquared(GetPosition()) : kWaveFarSquared + 1.0f;
    const bool near = distance < kWaveNearSquared;
    // Has to come before State changes to kPressed, so that an early press costs its damage once.
    // A near distance implies that player isn't null.
    if (red && near && m_desc.State == kOff)
    {
        if (player->PlayerType == kTakesNoWaveDamage)
            Floor().SetLevelStateFlag(kFlagWaveDamageAvoided, true);
        else
            player->TakeDamage(1.0f, kDamageSpikes, EntityRef{}, 30);
    }
    if (m_desc.State == kOff && near)
    {
        m_desc.State = kPressed;
        if (!m_sprite.IsPlaying("Switched"))
            Run::PlaySound(SoundPlatePress, 1.0f, 2, false, 1.0f);
        ChooseWaveAnimation(red);
    }
    if (HasPressFinished(m_desc.State == kPressed))
    {
        if (m_desc.State == kPressed)
        {
            // With a delay still pending, the press sets it to -1; otherwise the wave is started
            // right here.
            if (red)
                ActiveRoom().SetRoomWaveWaveDelay(-1);
            else
                StartWaveWave();
            m_desc.State = kOn;
        }
        else if (m_desc.State == kReleased)
        {
            m_desc.State = kOn;
        }
        ChooseWaveAnimation(red);
    }
    // Read again because the press handled above may have changed the delay.
    const int32_t delayNow = ActiveRoom().RoomWaveWaveDelay();
    const int32_t lastWave = CurrentStepFacts().Difficulty == DifficultyWaveHard ? 12 : 11;
    // Comes up when the player has stepped away, waves remain, and the room is clear or a delay is
    // running. With a limit of 11 this still happens at wave 10, but at wave 11 the plate stays
    // down.
    if (m_desc.State == kOn && distance > kWaveFarSquared && Floor().WaveModeWave() < lastWave &&
        (delayNow > 0 || ActiveRoom().IsRoomClear()))
    {
        m_desc.State = kOff;
        ChooseWaveAnimation(delayNow > 0);
    }
    else if (m_desc.State == kOff && delayNow <= 0 && !ActiveRoom().IsRoomClear())
    {
        m_desc.State = kReleased;
        ChooseWaveAnimation(false);
    }
    // Lets "OffRedStart" play out before the chosen animation takes over, and skips Play when that
    // one is already showing.
    if (NextWaveAnimation != m_sprite.MainAnimation.GetName() && !m_sprite.IsPlaying("OffRedStart"))
        m_sprite.Play(NextWaveAnimation, false);
}

bool GridEntity_PressurePlate::HasPressFinished(bool pressing) const
{
    // Without its animations a plate counts a press as done at once, but only a press.
    if (m_sprite.MainAnimation.Data == nullptr)
        return pressing;
    return m_sprite.IsFinished("");
}

// Red outranks pentagram, and pentagram outranks skull; kOn has no red form. Other states give
// null, on which ChooseWaveAnimation leaves the current choice alone.
const char* GridEntity_PressurePlate::WaveAnimationName(int32_t state, bool red, bool skull, bool pentagram)
{
    switch (state)
    {
    case kOff:
        return red ? "OffRed" : pentagram ? "OffPentagram" : skull ? "OffSkull" : "Off";
    case kPressed:
    case kReleased:
        return red ? "SwitchedRed" : pentagram ? "SwitchedPentagram" : skull ? "SwitchedSkull" : "Switched";
    case kOn:
        return pentagram ? "OnPentagram" : skull ? "OnSkull" : "On";
    default:
        return nullptr;
    }
}

void GridEntity_PressurePlate::ChooseWaveAnimation(bool red)
{
    // The look announces the wave to come: outside the hard mode, the skull shows from wave 8 on,
    // since next is then 9.
    const int32_t next = Floor().WaveModeWave() + 1;
    const bool hard = CurrentStepFacts().Difficulty == DifficultyWaveHard;
    const bool skull = CurrentStepFacts().IsWaveMode() && next >= (hard ? 10 : 9);
    const bool pentagram = CurrentStepFacts().IsWaveMode() && next >= (hard ? 12 : 11);
    const char* name = WaveAnimationName(m_desc.State, red, skull, pentagram);
    if (name == nullptr)
        return;
    if (red && m_desc.State == kOff)
        m_sprite.Play("OffRedStart", true);
    NextWaveAnimation = name;
}

void GridEntity_PressurePlate::FormatCountdown(int32_t delay, char* text, size_t size)
{
    // Takes 30 frames to a second: a delay of 1830 gives 1829 / 30 = 60 and prints "01:00", while
    // 30 already prints "00:00". Delays of 0 and -1 also give 0, as integer division rounds
    // towards zero.
    const int32_t seconds = (delay - 1) / 30;
    std::snprintf(text, size, "%02d:%02d", seconds / 60, seconds % 60);
}

bool GridEntity_PressurePlate::IsCountdownGrey(int32_t delay, int32_t frame)
{
    // True for delays from 1 to 30, during which the text is grey for two frames in every four.
    const bool lastSecond = (delay - 1) / 30 == 0;
    return delay <= 0 || (lastSecond && frame % 4 <= 1);
}

void GridEntity_PressurePlate::Render(const Vector2& offset)
{
    RenderSprite(offset);
    const Vector2 position = GetRenderPosition() + offset;
    if (TimerPlate.Loaded)
        TimerPlate.Render(position + Vector2(0.0f, kTimerOffset));
    if (m_desc.Variant == PLATE_WAVE)
        RenderCountdown(position);
}

void GridEntity_PressurePlate::RenderCountdown(const Vector2& position) const
{
    ZIRK::Graphics::Font* font = Run::DebugFont();
    if (font == nullptr)
        return;
    const int32_t delay = ActiveRoom().RoomWaveWaveDelay();
    char text[16];
    FormatCountdown(delay, text, sizeof(text));
    const float grey = IsCountdownGrey(delay, CurrentStepFacts().FrameCount) ? 0.3f : 1.0f;
    const Vector2 shake = Run::ScreenShakeOffset();
    // Half the text width is taken off to centre the countdown on the plate.
    const float x = position.X - static_cast<float>(font->GetStringWidth(text) / 2) + shake.X;
    const float y = position.Y + kCountdownOffset + shake.Y;
    font->DrawStringScaled(text, x, y, 1.0f, 1.0f, ZIRK::Graphics::Color(grey, grey, grey, 1.0f), 0, false);
}
