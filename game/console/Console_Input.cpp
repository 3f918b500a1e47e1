/*
 * Turns key states polled in each update into edits of the input line, scrolling, history recall,
 * pasting and the opening or closing of the console. Update leads the way and handles input only
 * in the open state; typed text comes separately through OnCharacter. The edits share m_input and
 * m_cursor, an offset from 0 to the input's length, and a change of the text has to be followed by
 * RewrapInput, since the renderer cuts the input at the stored row starts. Resetting m_blinkTimer
 * shows the cursor at once.
 */
#include <algorithm>

#include "console/Console.h"
#include "console/ConsoleHost.h"

namespace {

// Window-library key codes.
constexpr int32_t kKeyV = 86;
constexpr int32_t kKeyEscape = 256;
constexpr int32_t kKeyEnter = 257;
constexpr int32_t kKeyBackspace = 259;
constexpr int32_t kKeyDelete = 261;
constexpr int32_t kKeyRight = 262;
constexpr int32_t kKeyLeft = 263;
constexpr int32_t kKeyDown = 264;
constexpr int32_t kKeyUp = 265;
constexpr int32_t kKeyPageUp = 266;
constexpr int32_t kKeyPageDown = 267;
constexpr int32_t kKeyHome = 268;
constexpr int32_t kKeyEnd = 269;
constexpr int32_t kKeyPadMinus = 333;
constexpr int32_t kKeyPadPlus = 334;
constexpr int32_t kKeyPadEnter = 335;
constexpr int32_t kKeyLeftControl = 341;
constexpr int32_t kKeyLeftSuper = 343;
constexpr int32_t kKeyRightControl = 345;
constexpr int32_t kKeyRightAlt = 346;
// Held this many updates, a key repeats on every second update.
constexpr int32_t kRepeatDelay = 19;

} // namespace

// One key is tracked at a time, so two held keys keep resetting the count and neither repeats. A
// newly pressed key starts at count 0, fires through IsKeyTriggered, and fires again at counts 20,
// 22, 24. Callers test this before their cursor condition, so the count runs even when the edit is
// not possible.
bool Console::IsKeyRepeated(int32_t key)
{
    if (!m_host->IsKeyHeld(key))
    {
        if (m_repeatKey == key)
        {
            m_repeatKey = -1;
            m_repeatCount = 0;
        }
        return false;
    }
    if (m_repeatKey != key)
    {
        m_repeatKey = key;
        m_repeatCount = 0;
    }
    else
        ++m_repeatCount;
    return m_host->IsKeyTriggered(key) || (m_repeatCount > kRepeatDelay && m_repeatCount % 2 == 0);
}

// A key combination the window reports as Control with right Alt can leave Control down.
void Console::ReleaseStuckControl()
{
    const bool control = m_host->IsKeyHeld(kKeyLeftControl);
    const bool alt = m_host->IsKeyHeld(kKeyRightAlt);
    // Both were down in the last update and only right Alt has gone up, which marks Control as the
    // stuck half of the pair.
    if (m_controlWasHeld && m_altWasHeld && control && !alt)
        m_host->ReleaseKey(kKeyLeftControl);
    // Read again rather than taken from control, because the release above may have changed it.
    m_controlWasHeld = m_host->IsKeyHeld(kKeyLeftControl);
    m_altWasHeld = alt;
}

void Console::Update()
{
    if (m_host == nullptr)
        return;
    ReleaseStuckControl();
    if (m_state == kStateClosed)
    {
        if (m_host->AnyModEnabled() && m_host->IsOpenRequested())
            Open();
        return;
    }
    if (m_state == kStateOpen)
        HandleOpenInput();
}

void Console::HandleOpenInput()
{
    const bool control = m_host->IsKeyHeld(kKeyLeftControl) || m_host->IsKeyHeld(kKeyLeftSuper) ||
                         m_host->IsKeyHeld(kKeyRightControl);
    if (IsKeyRepeated(kKeyPageUp))
        ScrollRows(1);
    if (IsKeyRepeated(kKeyPageDown))
        ScrollRows(-1);
    if (IsKeyRepeated(kKeyLeft) && m_cursor > 0)
    {
        --m_cursor;
        m_blinkTimer = 0;
    }
    if (IsKeyRepeated(kKeyRight) && m_cursor < m_input.size())
    {
        ++m_cursor;
        m_blinkTimer = 0;
    }
    if (m_host->IsKeyTriggered(kKeyEnd))
    {
        if (control)
            m_scroll = GetBottomPosition();
        else
            m_cursor = m_input.size();
    }
    if (m_host->IsKeyTriggered(kKeyHome))
    {
        if (control)
        {
            m_scroll = GetTopPosition();
            ClampScroll();
        }
        else
            m_cursor = 0;
    }
    if (control)
        HandleControlKeys();
    else
        HandleEditKeys();
    if (m_host->IsKeyHeld(kKeyEscape))
        Close();
}

void Console::HandleEditKeys()
{
    if (IsKeyRepeated(kKeyBackspace) && m_cursor > 0)
    {
        m_input.erase(--m_cursor, 1);
        RewrapInput();
        m_blinkTimer = 0;
    }
    if (IsKeyRepeated(kKeyDelete) && !m_input.empty())
    {
        // At the end of the input Delete takes the last character instead: with "abc" and the
        // cursor at 3 it erases index 2 and leaves the cursor at 2. The input is not empty here,
        // so the decrement cannot pass below 0.
        if (m_cursor < m_input.size())
            m_input.erase(m_cursor, 1);
        else
            m_input.erase(--m_cursor, 1);
        RewrapInput();
        m_blinkTimer = 0;
    }
    if (m_host->IsKeyTriggered(kKeyEnter) || m_host->IsKeyTriggered(kKeyPadEnter))
        PressEnter();
    if (m_host->IsKeyTriggered(kKeyUp))
        RecallOlder();
    if (m_host->IsKeyTriggered(kKeyDown))
        RecallNewer();
    UpdateAutocomplete();
}

void Console::HandleControlKeys()
{
    if (m_host->IsKeyTriggered(kKeyV))
        Paste();
    if (m_host->IsKeyTriggered(kKeyPadPlus))
        ChangeFont(std::max(m_host->GetConsoleFont() - 1, 0));
    if (m_host->IsKeyTriggered(kKeyPadMinus))
        ChangeFont(std::min(m_host->GetConsoleFont() + 1, 1));
}

void Console::ChangeFont(int32_t font)
{
    m_host->SetConsoleFont(font);
    Relayout();
    UpdateAutocomplete();
}

void Console::PressEnter()
{
    if (m_input.empty())
        Close();
    else
        ExecuteCommand(false);
}

// m_historyCursor counts the steps taken back, so the entry on show is the one at m_historyCursor
// - 1, and 0 means none. With two entries, Up twice shows entries 0 and 1; Down then returns to
// entry 0, and Down again clears the input.
void Console::RecallOlder()
{
    if (m_historyCursor >= m_history.size())
        return;
    m_input = m_history[m_historyCursor++];
    m_cursor = m_input.size();
    RewrapInput();
}

void Console::RecallNewer()
{
    if (m_historyCursor == 0)
        return;
    --m_historyCursor;
    if (m_historyCursor == 0)
        m_input.clear();
    else
        m_input = m_history[m_historyCursor - 1];
    m_cursor = m_input.size();
    RewrapInput();
}

void Console::InsertAtCursor(std::string_view text)
{
    m_input.insert(m_cursor, text);
    m_cursor += text.size();
}

// Every complete line of the clipboard runs as if typed; the rest stays in the input.
void Console::Paste()
{
    const std::string text = m_host->GetClipboardText();
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        if (i > 0)
        {
            InsertAtCursor(std::string_view(text).substr(from, i - from));
            PressEnter();
        }
        // Skipping the line feed of a pair keeps it from counting as an empty line, and PressEnter
        // closes the console on an empty input.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        from = i + 1;
    }
    InsertAtCursor(std::string_view(text).substr(std::min(from, text.size())));
    m_cursor = m_input.size();
    RewrapInput();
    m_blinkTimer = 0;
    UpdateAutocomplete();
}

void Console::OnCharacter(uint32_t codepoint)
{
    if (m_state != kStateOpen || codepoint < 32 || codepoint > 127)
        return;
    const char character = static_cast<char>(codepoint);
    InsertAtCursor(std::string_view(&character, 1));
    m_blinkTimer = 0;
    RewrapInput();
}

void Console::Open()
{
    if (m_state != kStateClosed || m_host == nullptr)
        return;
    m_state = kStateOpening;
    m_stateTimer = 0;
    m_scroll = GetBottomPosition();
    m_host->SetGlobalKeysEnabled(false);
    // Installed once for all openings; OnCharacter itself drops what arrives while the console is
    // not open.
    if (!m_characterInputInstalled)
    {
        m_host->InstallCharacterInput(*this);
        m_characterInputInstalled = true;
    }
}

void Console::Close()
{
    // A console that is still opening cannot be closed; UpdateHeight first has to make it open.
    if (m_state <= kStateOpening || m_host == nullptr)
        return;
    m_state = kStateClosing;
    m_stateTimer = 0;
    m_host->SetGlobalKeysEnabled(true);
    SaveHistory();
}
