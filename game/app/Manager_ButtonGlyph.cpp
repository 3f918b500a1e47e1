/*
 * Draws the picture of the button bound to an action on a gamepad. The device's binding becomes a
 * frame number, the controller's kind selects the animation, and false tells the caller that
 * nothing was drawn.
 */
#include "app/Manager.h"

#include <iterator>

#include "Input/DeviceGamepad.h"
#include "Input/InputButton.h"
#include "Input/Manager.h"

namespace {

using ZIRK::Input::InputButton;

constexpr int kKeyboardDevice = 0;
// Kinds above this one have no glyph set.
constexpr int kLastGlyphKind = 4;
constexpr int kNoGlyph = -1;

// Glyph frames of the gamepad's sixteen buttons, then of its eight stick directions.
constexpr int kButtonFrames[16] = {7, 6, 5, 4, 1, 2, 3, 0, 10, 12, 8, 11, 13, 9, 25, 24};
constexpr int kStickFrames[8] = {19, 18, 17, 16, 23, 22, 21, 20};

int GlyphFrame(InputButton binding)
{
    // Buttons index the table directly: button 4 shows frame 1.
    if (binding < std::size(kButtonFrames))
        return kButtonFrames[binding];
    // The lower bound is tested first, so the subtraction cannot go below zero. The third
    // direction, kStickBase + 2, shows frame 17.
    if (binding >= ZIRK::Input::kStickBase && binding - ZIRK::Input::kStickBase < std::size(kStickFrames))
        return kStickFrames[binding - ZIRK::Input::kStickBase];
    return kNoGlyph;
}

const char* GlyphSet(int controllerKind)
{
    // Kinds 0 and 1 take the default set; the caller has already turned away kinds above 4.
    switch (controllerKind)
    {
    case 2:
    case 3:
        return "PS4";
    case 4:
        return "WiiU";
    default:
        return "XboxOne";
    }
}

} // namespace

bool Manager::GetButtonGlyph(int device, int action, int slot, const ZIRK::Math::Vector2& position)
{
    // The slot indexes the two-element bindings array below, so other values have to stop here.
    if (device == kKeyboardDevice || slot < 0 || slot > 1)
        return false;
    const ZIRK::Input::Manager& input = ZIRK::Input::g_InputManager;
    const auto* gamepad = dynamic_cast<const ZIRK::Input::DeviceGamepad*>(input.FindDevice(device));
    if (gamepad == nullptr || gamepad->GetControllerKind() > kLastGlyphKind)
        return false;
    InputButton bindings[2] = {ZIRK::Input::kButtonNone, ZIRK::Input::kButtonNone};
    input.GetActionBindings(action, device, bindings);
    const int frame = GlyphFrame(bindings[slot]);
    if (frame == kNoGlyph)
        return false;
    m_buttonGlyphs.SetFrame(GlyphSet(gamepad->GetControllerKind()), static_cast<float>(frame));
    m_buttonGlyphs.Render(position);
    return true;
}
