/*
 * Edits the two binding slots that each action has on the device in g_MenuFrame->ActiveDevice.
 * Each Update picks one of two views through NeedsMapping, the normal list or the mapping list,
 * and both share the cursor, the column and the waiting flag. Confirm only sets the waiting flag;
 * on a later frame TakeButton strips the pressed button from the view's actions and writes it to
 * the chosen slot. Back goes through TryLeave, which returns to the controller screen and stores
 * the device's bindings. Rendering reads the same state and draws everything relative to the
 * camera offset plus the layout position.
 */
#include "ui/KeyConfigMenu.h"

#include "Input/DeviceGamepad.h"
#include "Input/Manager.h"
#include "Input/KeyConfigs.h"
#include "ui/MenuHost.h"
#include "ui/MenuDrawLog.h"
#include "ui/MenuInput.h"
#include "ui/MenuFrame.h"

namespace {

using ZIRK::Input::InputButton;

constexpr const char* kSpritePath = "gfx/ui/main menu/KeyConfigMenu.anm2";
constexpr int kHighlightLayer = 6;
// Indexed by row in step with kRowLabels: row 4 is action 6 and "ShootUp". A controller shows only
// the first 13 rows, so the actions offered to the keyboard alone must stay at the end.
constexpr int kRowActions[] = {2, 3, 0, 1, 6, 7, 4, 5, 8, 9, 10, 11, 13, 17, 16, 18, 12};
constexpr const char* kRowLabels[] = {"WalkUp",    "WalkDown",  "WalkLeft", "WalkRight", "ShootUp",    "ShootDown",
                                      "ShootLeft", "ShootRight", "Bomb",     "Item",      "PillCard",   "Drop",
                                      "Map",       "Fullscreen", "Restart",  "Mute",      "Pause"};
constexpr const char* kMappingLabels[] = {
    "Walk/Menu Up:", "Walk/Menu Down:", "Walk/Menu Left:", "Walk/Menu Right:", "Shoot Up:", "Shoot Down:",
    "Shoot Left:",   "Shoot Right:",    "Bomb:",           "Item:",            "Pill/Card:", "Drop:",
    "Map:",          "Pause/Join:",     "Menu Confirm:",   "Menu Back:",       "Menu L:",    "Menu R:"};
// Runs in step with kMappingLabels, so a change to one needs the same change to the other: row 13
// is "Pause/Join:" and action 12.
constexpr int kMappingActions[] = {2, 3, 0, 1, 6, 7, 4, 5, 8, 9, 10, 11, 13, 12, 14, 15, 24, 25};
const ZIRK::Graphics::Color kInk(0.211765f, 0.184314f, 0.176471f, 1.0f);
const ZIRK::Graphics::Color kUnboundRed(0.8f, 0.2f, 0.2f, 1.0f);
constexpr const char* kResetLabel = "ResetBindings";
// The highlight cell stands left of and below its anchor (it circles a binding that ends at the
// anchor's column); the reset row's anchor is so chosen that the cell circles its label.
constexpr float kHighlightLeft = 175.0f;
constexpr float kHighlightDrop = 58.0f;

ZIRK::Input::ManagerBase& Input()
{
    return ZIRK::Input::g_InputManager;
}

} // namespace

int KeyConfigMenu::RowAction(int row)
{
    // The reset row, 17, lies just past the table and so yields -1, as does row 18 in
    // MappingRowAction. Callers that act on a binding must handle the reset row first.
    return (row >= 0 && row < kKeyboardRows) ? kRowActions[row] : -1;
}

int KeyConfigMenu::MappingRowAction(int row)
{
    return (row >= 0 && row < kMappingRows) ? kMappingActions[row] : -1;
}

const char* KeyConfigMenu::RowLabel(int row)
{
    return (row >= 0 && row < kKeyboardRows) ? kRowLabels[row] : "";
}

// The results have no row of their own in the mapping view. Walking (0 to 3) brings along the
// menu's left, right, up and down (20 to 23), so a controller mapped for walking also moves the
// menu cursor.
int KeyConfigMenu::CompanionAction(int action)
{
    switch (action)
    {
    case 0:
        return 20;
    case 1:
        return 21;
    case 2:
        return 22;
    case 3:
        return 23;
    case 12:
        return 19;
    default:
        return -1;
    }
}

void KeyConfigMenu::Init(const ZIRK::Math::Vector2& position)
{
    Reload();
    m_layoutPosition = position;
    m_cursor = m_column = 0;
    m_waitingForButton = false;
    // -1890 is the camera height SetKeyConfigScroll gives for rows 0 to 2, so the list opens at
    // its top.
    if (g_MenuFrame != nullptr)
        g_MenuFrame->SetCameraEntryY(MENU_KEYCONFIG, -1890.0f);
}

KeyConfigMenu::~KeyConfigMenu()
{
    m_sprite.Reset();
}

void KeyConfigMenu::Reload()
{
    if (m_sprite.Load(kSpritePath))
        m_sprite.Play("Idle", true);
}

// Called by MenuManager's screen hooks on the way out, whichever path led there, so the next visit
// starts at the first row with the camera back at the top.
void KeyConfigMenu::Leave()
{
    m_cursor = m_column = 0;
    m_waitingForButton = false;
    g_MenuFrame->SetCameraEntryY(MENU_KEYCONFIG, -1890.0f);
}

int KeyConfigMenu::Device() const
{
    return g_MenuFrame != nullptr ? g_MenuFrame->ActiveDevice : 0;
}

bool KeyConfigMenu::NeedsMapping() const
{
    if (IsKeyboard())
        return false;
    // The cast yields null both for a missing device and for one that is not a gamepad, and null
    // counts as needing the mapping view.
    const auto* pad = dynamic_cast<const ZIRK::Input::DeviceGamepad*>(Input().FindDevice(Device()));
    return pad == nullptr || !pad->IsKnownController() ||
           pad->GetControllerKind() == ZIRK::Input::DeviceGamepad::kUnknownControllerKind;
}

// Confirm and back also answer to the keyboard, so a controller whose own buttons are not mapped
// yet can still be set up. The directions are asked without a device and so come from any of them.
bool KeyConfigMenu::TriggeredHere(int action) const
{
    return MenuInput::Triggered(action, Device()) || MenuInput::Triggered(action, MenuInput::kKeyboard);
}

// Walks the rows of the view in use, and both slots of each. Actions without a row keep the
// button: in the normal view, a key taken for Bomb still works as menu confirm (14) if it was
// bound to that.
void KeyConfigMenu::UnbindButton(InputButton button)
{
    const int rows = NeedsMapping() ? kMappingRows : ActionRows();
    for (int row = 0; row < rows; ++row)
    {
        const int action = NeedsMapping() ? MappingRowAction(row) : RowAction(row);
        InputButton bindings[2];
        Input().GetActionBindings(action, Device(), bindings);
        for (int slot = 0; slot < 2; ++slot)
        {
            if (bindings[slot] == button)
                Input().SetActionBinding(action, slot, ZIRK::Input::kButtonNone, Device());
        }
    }
}

void KeyConfigMenu::Update()
{
    // Follows the flag as the previous frame left it, so the global keys go off on the Update
    // after confirm, the first one in which TakeButton can run.
    g_MenuHost->SetGlobalKeysEnabled(!m_waitingForButton);
    // The device can vanish while its bindings are edited. The screen then closes without storing
    // them, and the global keys must come back on here because this Update does not run on the
    // next screen.
    if (!Input().DeviceExists(Device()))
    {
        m_cursor = 0;
        m_waitingForButton = false;
        g_MenuHost->SetGlobalKeysEnabled(true);
        g_MenuFrame->ActiveDevice = 0;
        g_MenuFrame->SetScreen(MENU_CONTROLLER);
        return;
    }
    // One branch runs per frame. The wait is tested before confirm and back, so while it lasts
    // those buttons can be bound like others instead of acting on the menu.
    if (NeedsMapping())
        UpdateMapping();
    else if (m_waitingForButton)
        TakeButton(false);
    else if (TriggeredHere(MenuInput::ACTION_CONFIRM))
    {
        if (m_cursor == kResetRow)
            Input().ResetBindings(Device());
        else
            m_waitingForButton = true;
    }
    else if (TriggeredHere(MenuInput::ACTION_BACK))
        TryLeave(true);
    else if (MenuInput::Triggered(MenuInput::ACTION_UP))
    {
        // The reset row is 17 on each device, but a controller's rows end at 12, so the cursor
        // jumps the gap: up from 17 lands on 12, and down from 12 lands on 17. On the keyboard 16
        // and 17 are neighbours and the same test gives a plain step.
        m_cursor = m_cursor == 0 ? kResetRow : (m_cursor == kResetRow ? ActionRows() - 1 : m_cursor - 1);
        Follow(false);
    }
    else if (MenuInput::Triggered(MenuInput::ACTION_DOWN))
    {
        m_cursor = m_cursor == kResetRow ? 0 : (m_cursor + 1 >= ActionRows() ? kResetRow : m_cursor + 1);
        Follow(false);
    }
    else if (MenuInput::Triggered(MenuInput::ACTION_LEFT))
        m_column = 1;
    else if (MenuInput::Triggered(MenuInput::ACTION_RIGHT))
        m_column = 0;
    m_sprite.SetLayerFrame(kHighlightLayer, 0);
}

// The next button pressed on the device takes the chosen binding; a controller's button 15
// is never taken.
void KeyConfigMenu::TakeButton(bool mapping)
{
    const InputButton button = Input().GetPressedButton(Device());
    // Without a press the wait simply goes on. Button 15 is passed over only in a controller's
    // normal view; the mapping view accepts it, and so does the keyboard.
    if (button == ZIRK::Input::kButtonNone || (!IsKeyboard() && !mapping && button == kUnbindableButton))
        return;
    m_waitingForButton = false;
    // Must come before the new binding is set, or it would clear that one too. A button that
    // another listed action held thus moves here and leaves the old slot empty.
    UnbindButton(button);
    const int action = mapping ? MappingRowAction(m_cursor) : RowAction(m_cursor);
    Input().SetActionBinding(action, m_column, button, Device());
    if (!mapping)
        return;
    // Only the mapping view gets this far. The companion takes the same slot as the action, so
    // both keep matching columns.
    if (const int companion = CompanionAction(action); companion >= 0)
        Input().SetActionBinding(companion, m_column, button, Device());
    // Moves on to the next action, but the wait stays off, so each row needs its own confirm.
    // After row 17 the cursor stays put rather than stepping onto the reset row.
    if (m_cursor + 1 < kMappingResetRow)
        ++m_cursor;
    Follow(true);
}

// Leaving stores the device's bindings; an action left without any binding refuses it.
void KeyConfigMenu::TryLeave(bool checkBindings)
{
    // The mapping view passes false, which ends the loop before its first pass, so a half mapped
    // controller can be left at any time.
    for (int row = 0; checkBindings && row < ActionRows(); ++row)
    {
        InputButton bindings[2];
        Input().GetActionBindings(RowAction(row), Device(), bindings);
        if (bindings[0] == ZIRK::Input::kButtonNone && bindings[1] == ZIRK::Input::kButtonNone)
        {
            g_MenuHost->PlaySound(MenuFrame::kRefusalSound, 1.0f, 2, false, 1.0f);
            return;
        }
    }
    // Kept now because Device() reads ActiveDevice, which becomes 0 below. Asking later would
    // store the keyboard in place of the edited controller.
    const int device = Device();
    m_cursor = 0;
    m_waitingForButton = false;
    g_MenuHost->SetGlobalKeysEnabled(true);
    g_MenuFrame->ActiveDevice = 0;
    g_MenuFrame->SetScreen(MENU_CONTROLLER);
    g_MenuHost->GetKeyConfigs().StoreDevice(device);
}

// The row heights must match the spacing used for drawing, or the camera drifts away from the
// cursor. A controller's reset row has cursor 17 but is drawn at row 13, so 13 is passed; being
// past 10, it gives -1890 - 27 * 10 = -2160.
void KeyConfigMenu::Follow(bool mapping)
{
    if (mapping)
        g_MenuFrame->SetKeyConfigScroll(m_cursor, 23, 18);
    else if (IsKeyboard())
        g_MenuFrame->SetKeyConfigScroll(m_cursor, 21, 12);
    else
        g_MenuFrame->SetKeyConfigScroll(m_cursor == kResetRow ? 13 : m_cursor, 27, 10);
}

// Keeps Update's order of tests. The reset row, 18, directly follows the last action here, so
// plain steps with a wrap at both ends are enough.
void KeyConfigMenu::UpdateMapping()
{
    if (m_waitingForButton)
        TakeButton(true);
    else if (TriggeredHere(MenuInput::ACTION_CONFIRM))
    {
        if (m_cursor == kMappingResetRow)
            Input().ResetBindings(Device());
        else
            m_waitingForButton = true;
    }
    else if (TriggeredHere(MenuInput::ACTION_BACK))
        TryLeave(false);
    else if (MenuInput::Triggered(MenuInput::ACTION_UP))
    {
        m_cursor = m_cursor == 0 ? kMappingResetRow : m_cursor - 1;
        Follow(true);
    }
    else if (MenuInput::Triggered(MenuInput::ACTION_DOWN))
    {
        m_cursor = m_cursor == kMappingResetRow ? 0 : m_cursor + 1;
        Follow(true);
    }
    else if (MenuInput::Triggered(MenuInput::ACTION_LEFT))
        m_column = 1;
    else if (MenuInput::Triggered(MenuInput::ACTION_RIGHT))
        m_column = 0;
    m_sprite.SetLayerFrame(kHighlightLayer, 0);
}

void KeyConfigMenu::Render()
{
    if (g_MenuHost == nullptr)
        return;
    const ZIRK::Math::Vector2 base = g_MenuFrame->CameraOffset + m_layoutPosition;
    if (m_sprite.Loaded)
        m_sprite.Render(base);
    if (NeedsMapping())
    {
        RenderMapping();
        return;
    }
    m_sprite.Play("Idle", false);
    RenderRows(base);
}

// The label in the row colour (red while the action has no binding) and the highlight of the
// chosen cell, at a distance of spacing per row.
void KeyConfigMenu::RenderRowLabel(int row, const char* label, bool unbound, const ZIRK::Math::Vector2& base,
                                   float spacing, float highlightRight, float highlightStep)
{
    ZIRK::Graphics::Font& font = g_MenuFrame->LanguageFont();
    const float y = base.Y + 58.0f + spacing * static_cast<float>(row);
    char translated[128];
    font.DrawStringUTF8(g_MenuHost->Translate(label, translated, sizeof(translated)), base.X + 80.0f, y,
                        unbound ? kUnboundRed : kInk, 0, false);
    if (row != m_cursor)
        return;
    // The anchor stands 80 points right of where the chosen name ends, in both columns and both
    // views: 480 against 400, and 490 - 110 = 380 against 300. Keyboard row 3 in column 1 gives
    // 380 and 21 * 3 + 2 = 65. The step must equal the distance between the name columns.
    const ZIRK::Math::Vector2 anchor(highlightRight - highlightStep * static_cast<float>(m_column),
                                     spacing * static_cast<float>(row) + 2.0f);
    // Written before the sprite check, so the position is logged even when the picture did not
    // load.
    MenuDrawLog::Write("keyconfig highlight at %.0f %.0f", anchor.X, anchor.Y);
    if (!m_sprite.Loaded)
        return;
    // The highlight fades to 0.686 while a button is awaited. The colour belongs to the whole
    // sprite, so it is put back afterwards, or the background and the reset highlight would be
    // drawn faded too.
    m_sprite.SetColor(ColorMod(1.0f, 1.0f, 1.0f, m_waitingForButton ? 0.686f : 1.0f, 0.0f, 0.0f, 0.0f));
    m_sprite.RenderLayer(kHighlightLayer, base + anchor);
    m_sprite.SetColor(ColorMod());
}

// The name of a binding, right-aligned to end at right.
void KeyConfigMenu::RenderBindingName(int action, int slot, float right, float y, const ZIRK::Graphics::Color& colour)
{
    ZIRK::Graphics::Font& font = g_MenuFrame->LanguageFont();
    const char* name = Input().GetBindingName(action, slot, Device());
    font.DrawString(name, right - static_cast<float>(font.GetStringWidth(name)), y, colour, 0, false);
}

bool KeyConfigMenu::IsUnbound(int action) const
{
    // Both entries start as none, so a slot the call leaves unwritten counts as unbound.
    InputButton bindings[2] = {ZIRK::Input::kButtonNone, ZIRK::Input::kButtonNone};
    Input().GetActionBindings(action, Device(), bindings);
    return bindings[0] == ZIRK::Input::kButtonNone && bindings[1] == ZIRK::Input::kButtonNone;
}

// Keys by name; a controller's buttons by their glyphs, or by name where it has none.
void KeyConfigMenu::RenderRows(const ZIRK::Math::Vector2& base)
{
    // The highlight is drawn along with the labels, so without a font only the background shows.
    if (!g_MenuFrame->LanguageFont().IsLoaded())
        return;
    const float spacing = IsKeyboard() ? 21.0f : 27.0f;
    for (int i = 0; i < ActionRows(); ++i)
    {
        const int action = RowAction(i);
        const bool unbound = IsUnbound(action);
        RenderRowLabel(i, RowLabel(i), unbound, base, spacing, 480.0f, 100.0f);
        const float y = base.Y + 58.0f + spacing * static_cast<float>(i);
        for (int slot = 0; slot < 2; ++slot)
        {
            // Slot 0 is the right-hand name and slot 1 the left-hand one, which is why the left
            // direction selects column 1.
            const float right = base.X + (slot == 0 ? 400.0f : 300.0f);
            if (i == m_cursor)
                MenuDrawLog::Write("keyconfig key %d ends at %.0f", slot, right - base.X);
            if (IsKeyboard())
                RenderBindingName(action, slot, right, y, kInk);
            else if (!g_MenuHost->GetButtonGlyph(Device(), action, slot,
                                                 ZIRK::Math::Vector2(right - 16.0f, base.Y + 65.0f + spacing * static_cast<float>(i))))
                RenderBindingName(action, slot, right, y, unbound ? kUnboundRed : kInk);
        }
    }
    // Placed by the number of rows drawn, 17 or 13, and not by kResetRow, so a controller's list
    // has no gap above it.
    RenderResetRow(base, spacing, ActionRows());
    MenuDrawLog::Write("keyconfig device %d cursor %d column %d waiting %d", Device(), m_cursor, m_column,
                       m_waitingForButton ? 1 : 0);
}

// The guided view of a controller the input layer does not know: every action with the names
// of its two raw buttons.
void KeyConfigMenu::RenderMapping()
{
    m_sprite.Play("Idle", false);
    m_sprite.Play("IdleUD", false);
    if (!g_MenuFrame->LanguageFont().IsLoaded())
        return;
    const ZIRK::Math::Vector2 base = g_MenuFrame->CameraOffset + m_layoutPosition;
    for (int i = 0; i < kMappingRows; ++i)
    {
        const int action = MappingRowAction(i);
        RenderRowLabel(i, kMappingLabels[i], IsUnbound(action), base, 23.0f, 490.0f, 110.0f);
        const float y = base.Y + 58.0f + 23.0f * static_cast<float>(i);
        RenderBindingName(action, 0, base.X + 410.0f, y, kInk);
        RenderBindingName(action, 1, base.X + 300.0f, y, kInk);
    }
    RenderResetRow(base, 23.0f, kMappingResetRow);
    MenuDrawLog::Write("keyconfig mapping device %d cursor %d column %d waiting %d", Device(), m_cursor, m_column,
                       m_waitingForButton ? 1 : 0);
}

// The reset button is a row below the actions: its label, and the highlight around it when chosen.
void KeyConfigMenu::RenderResetRow(const ZIRK::Math::Vector2& base, float spacing, int row)
{
    ZIRK::Graphics::Font& font = g_MenuFrame->LanguageFont();
    const float y = base.Y + 58.0f + spacing * static_cast<float>(row);
    char translated[128];
    font.DrawStringUTF8(g_MenuHost->Translate(kResetLabel, translated, sizeof(translated)), base.X + 80.0f, y, kInk, 0,
                        false);
    const bool chosen = m_cursor == (NeedsMapping() ? kMappingResetRow : kResetRow);
    if (!chosen || !m_sprite.Loaded)
        return;
    // The 58 in y and the drop of 58 cancel out, so relative to base the anchor is at 80 - 5 + 175
    // = 250 and spacing * row. For the keyboard that is 250 and 21 * 17 = 357.
    const ZIRK::Math::Vector2 anchor(base.X + 80.0f - 5.0f + kHighlightLeft, y - kHighlightDrop);
    m_sprite.RenderLayer(kHighlightLayer, anchor);
    MenuDrawLog::Write("keyconfig reset highlight at %.0f %.0f", anchor.X - base.X, anchor.Y - base.Y);
}
