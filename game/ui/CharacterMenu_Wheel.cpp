/*
 * Turns the character wheel, places its slots and shows the card of the selected entry.
 * UpdateWheel settles CanStart first because ShowCardLayers depends on it, then lets TurnStep
 * bring WheelAngle towards the angle of WheelPos, and only then has PlaceSlots derive positions
 * and scales from that angle. A spin uses the same steps and ends by starting the run.
 */
#include "ui/CharacterMenu.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "System/Log.h"
#include "ui/MenuHost.h"
#include "save/PersistentGameData.h"
#include "ui/MenuFrame.h"

namespace {

// Card layer pairs that stay hidden while their achievement is locked.
struct CardLayers
{
    int entry;
    int firstLayer;
    int achievement;
};
// The pair is firstLayer and the one after it: entry 1 hides layers 7 and 8 until achievement 29
// is unlocked. An entry may have several rows.
constexpr CardLayers kLockedCardLayers[] = {
    {1, 7, 29},   {2, 12, 332}, {3, 12, 245}, {6, 14, 248}, {7, 14, 334},  {9, 12, 331},
    {11, 7, 250}, {11, 12, 148}, {13, 7, 236}, {13, 12, 237},
};
constexpr int kFirstCardLayer = 4;
constexpr int kLastCardLayer = 15;
constexpr int kLockedCardLayer = 16;
constexpr int kFrameLayer = 3;

void ShowCardLayer(ANM2& sprite, int layer, bool visible)
{
    AnmLayerState* state = sprite.GetLayer(layer);
    if (state == nullptr)
    {
        Log(LOG_ERROR, "%s: No layer with Id %d\n", sprite.GetFilename().c_str(), layer);
        return;
    }
    state->Visible = visible;
}

} // namespace

void CharacterMenu::UpdateWheel()
{
    CanStart = Selected >= kBuiltInEntries || IsEntryUnlocked(Selected);
    if (Selected < kBuiltInEntries && m_sprite.Loaded)
        ShowCardLayers();
    m_repeatEnabled = false;
    // One step per slot, so a wheel with more slots turns further in each update. The loop stops
    // as soon as a step starts the run.
    for (int i = 0; i < SlotCount && State != STATE_STARTING; ++i)
        TurnStep();
    PlaceSlots();
    if (Selected < kBuiltInEntries)
    {
        m_completion.PlayerType = IndexToPlayerType(Selected);
        m_completion.Update();
    }
}

void CharacterMenu::ShowCardLayers()
{
    // Shows the whole range first, so that pairs hidden for the previous entry come back before
    // this entry's are hidden.
    for (int layer = kFirstCardLayer; layer <= kLastCardLayer; ++layer)
        ShowCardLayer(m_sprite, layer, CanStart);
    ShowCardLayer(m_sprite, kLockedCardLayer, !CanStart);
    if (CanStart)
    {
        for (const CardLayers& pair : kLockedCardLayers)
        {
            if (pair.entry != Selected || g_MenuHost->GetPersistentGameData().IsAchievementUnlocked(pair.achievement))
                continue;
            ShowCardLayer(m_sprite, pair.firstLayer, false);
            ShowCardLayer(m_sprite, pair.firstLayer + 1, false);
        }
    }
    ShowCardLayer(m_sprite, kFrameLayer, true);
}

// One step towards the slot's angle, the short way round; a spin moves on an entry whenever
// it lands, slowing over its last 60 steps.
void CharacterMenu::TurnStep()
{
    const float target = 360.0f / static_cast<float>(SlotCount) * static_cast<float>(WheelPos);
    float speed = TurnSpeed;
    if (State == STATE_SPINNING)
    {
        // k is 0 down to 60 steps left and reaches 1 at none: with 30 left the speed is halfway
        // between SpinSpeed and TurnSpeed / 6.
        const float k = std::clamp((60.0f - static_cast<float>(SpinSteps)) / 60.0f, 0.0f, 1.0f);
        speed = (TurnSpeed / 6.0f - SpinSpeed) * k + SpinSpeed;
    }
    if (target > WheelAngle)
    {
        // The step is capped at the distance left, so the angle lands exactly on the target and
        // the equality branches below can be reached.
        const float d = target - WheelAngle;
        WheelAngle += d < 180.0f ? std::min(d, speed) : -std::min(d, speed);
    }
    else if (target < WheelAngle)
    {
        const float d = WheelAngle - target;
        WheelAngle += d < 180.0f ? -std::min(d, speed) : std::min(d, speed);
    }
    else if (State == STATE_SPINNING)
    {
        // With SpinSteps at 2, two landings move on and the third starts the run.
        if (--SpinSteps < 0)
        {
            g_MenuFrame->StartRun(ZIRK::Graphics::Color(0.0f, 0.0f, 0.0f, 1.0f));
            State = STATE_STARTING;
            g_MenuFrame->SetCharacterScroll(0);
        }
        else
            MoveRight(false);
    }
    else
        m_repeatEnabled = true;
    // Crossing an end jumps to the other and drops the excess: 358 plus a step of 5 becomes 0, not
    // 3.
    if (WheelAngle < 0.0f)
        WheelAngle = 360.0f;
    else if (WheelAngle > 360.0f)
        WheelAngle = 0.0f;
}

// Slots on an ellipse seen from above: the far side smaller, the front at scale 1.
void CharacterMenu::PlaceSlots()
{
    const float pi = std::numbers::pi_v<float>;
    const float phi = (90.0f - WheelAngle) * pi / 180.0f;
    for (int i = 0; i < SlotCount; ++i)
    {
        const float theta = -static_cast<float>(i) * 2.0f * pi / static_cast<float>(SlotCount);
        const float sy = std::sin(phi + theta);
        const float cx = std::cos(phi + theta);
        // depth is 0 at the front and 1 at the back. With DepthScale 2 the front slot sits at y
        // 113 with scale 1, the back one at y 71 with scale 0.5.
        const float depth = std::clamp((1.0f - sy) * 0.5f, 0.0f, 1.0f);
        const float f = (DepthScale - 1.0f) * depth + 1.0f;
        SlotScales[i] = 1.0f / f;
        SlotPositions[i] = ZIRK::Math::Vector2(240.0f + WheelWidth * 70.0f * cx / f, 85.0f + 0.4f * 70.0f * sy / f);
    }
}
