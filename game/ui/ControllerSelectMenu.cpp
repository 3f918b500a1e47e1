/*
 * Lists the connected input devices and passes the chosen one to the key configuration screen.
 * Update rebuilds m_entries from the input manager each time, so devices that come or go show up
 * at once, and it fits the cursor to the new list before reading any input. Render draws the names
 * and then the highlight at the cursor's line.
 */
#include "ui/ControllerSelectMenu.h"

#include <cstdio>
#include <cstring>

#include "Input/Manager.h"
#include "ui/MenuHost.h"
#include "ui/MenuDrawLog.h"
#include "ui/MenuInput.h"
#include "ui/MenuFrame.h"

namespace {

constexpr const char* kSpritePath = "gfx/ui/main menu/ControllerSelectMenu.anm2";
constexpr int kHighlightLayer = 2;
constexpr size_t kLongestName = 18;
constexpr size_t kShortenedLength = 16;
const ZIRK::Graphics::Color kInk(0.211765f, 0.184314f, 0.176471f, 1.0f);

} // namespace

void ControllerSelectMenu::Init(const ZIRK::Math::Vector2& position)
{
    Reload();
    Reset();
    m_layoutPosition = position;
}

void ControllerSelectMenu::Reload()
{
    if (m_sprite.Load(kSpritePath))
        m_sprite.Play("Idle", true);
}

void ControllerSelectMenu::Reset()
{
    m_cursor = 0;
    m_entryCount = 0;
    m_verticalHeldFrames = 0;
}

// A name of up to 18 characters stays whole; one of 20 keeps its first 16 and gets "..", 18 in
// all. A null name becomes empty text.
void ControllerSelectMenu::ShortenName(const char* name, char (&out)[kNameSize])
{
    std::snprintf(out, sizeof(out), "%s", name != nullptr ? name : "");
    if (std::strlen(out) > kLongestName)
        std::snprintf(out + kShortenedLength, sizeof(out) - kShortenedLength, "..");
}

void ControllerSelectMenu::ReadDevices()
{
    m_entryCount = 0;
    ZIRK::Input::ManagerBase& input = ZIRK::Input::g_InputManager;
    // position and m_entryCount advance separately, since a position whose device is not found is
    // skipped without leaving a gap in the entries. A negative index ends the list.
    for (int position = 0; m_entryCount < kMaxEntries; ++position)
    {
        const int device = input.GetDeviceIndexAt(position);
        if (device < 0)
            break;
        const ZIRK::Input::InputDeviceBase* found = input.FindDevice(device);
        if (found == nullptr)
            continue;
        Entry& entry = m_entries[m_entryCount++];
        ShortenName(found->GetName(), entry.Name);
        entry.Device = device;
    }
}

void ControllerSelectMenu::Update()
{
    if (m_sprite.Loaded)
        m_sprite.Update();
    ReadDevices();
    // With no devices the cursor becomes -1, which the confirm test below rejects. Once a device
    // appears, down leads from -1 to the first entry and up to the last.
    if (m_cursor >= m_entryCount)
        m_cursor = m_entryCount - 1;
    MenuFrame& menus = *g_MenuFrame;
    const bool up = MenuInput::Pressed(MenuInput::ACTION_UP);
    const bool down = MenuInput::Pressed(MenuInput::ACTION_DOWN);
    if (MenuInput::Triggered(MenuInput::ACTION_CONFIRM) && m_cursor >= 0)
    {
        // The entry holds the manager's device index, which can differ from the line number, so
        // the index is what is handed on.
        menus.ActiveDevice = m_entries[m_cursor].Device;
        menus.SetScreen(MENU_KEYCONFIG);
        g_MenuHost->SetGlobalKeysEnabled(false);
    }
    else if (MenuInput::Triggered(MenuInput::ACTION_BACK))
        menus.SetScreen(MENU_OPTIONS);
    else if (down && MenuInput::Repeats(m_verticalHeldFrames) && m_entryCount > 0)
        m_cursor = (m_cursor + 1) % m_entryCount;
    else if (up && MenuInput::Repeats(m_verticalHeldFrames) && m_entryCount > 0)
        m_cursor = m_cursor <= 0 ? m_entryCount - 1 : m_cursor - 1;
    // Updated after the tests above, so a new press is tested at 0; letting go of both directions
    // starts the count again.
    m_verticalHeldFrames = (up || down) ? m_verticalHeldFrames + 1 : 0;
}

// Each line sits 4 points left of the one above, following the slant of the paper.
void ControllerSelectMenu::Render()
{
    MenuFrame& menus = *g_MenuFrame;
    const ZIRK::Math::Vector2 org = menus.CameraOffset + m_layoutPosition;
    AnmLayerState* highlight = m_sprite.GetLayer(kHighlightLayer);
    // Hidden for the full render, then drawn alone below at the cursor's offset.
    if (highlight != nullptr)
        highlight->Visible = false;
    if (m_sprite.Loaded)
        m_sprite.Render(org);
    for (int i = 0; i < m_entryCount && menus.Font12.IsLoaded(); ++i)
        menus.Font12.DrawStringUTF8(m_entries[i].Name, org.X + 265.0f - 4.0f * static_cast<float>(i),
                                    org.Y + 60.0f + 20.0f * static_cast<float>(i), kInk, 0, false);
    if (highlight != nullptr && m_sprite.Loaded)
    {
        highlight->Visible = true;
        m_sprite.RenderLayer(kHighlightLayer, org + ZIRK::Math::Vector2(-4.0f * static_cast<float>(m_cursor),
                                                                         20.0f * static_cast<float>(m_cursor)));
    }
    MenuDrawLog::Write("controllers %d cursor %d", m_entryCount, m_cursor);
}
