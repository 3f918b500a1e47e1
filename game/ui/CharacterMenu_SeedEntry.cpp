/*
 * Runs the seed text entry of the character menu and the paper that announces a special seed.
 * OpenSeedEntry switches State and turns the host's global keys off; HandleSeedEntryInput then
 * edits SeedText until confirm or back, which both turn the keys on again. Typed and pasted
 * characters alike pass through TypeSeedChar, which filters them and puts in the space between the
 * groups. ConfirmSeedText writes the outcome to NextRunSeeds and may set Paper, which UpdatePaper
 * then carries from appearing to closed.
 */
#include "ui/CharacterMenu.h"

#include <cctype>
#include <cstring>

#include "Graphics/PC/Manager.h"
#include "System/Log.h"
#include "ui/MenuHost.h"
#include "save/PersistentGameData.h"
#include "save/SeedValues.h"
#include "ui/MenuInput.h"
#include "ui/MenuFrame.h"
#include "ui/SpecialSeedsMenu.h"

namespace {

// Letter and digit keys are reached as first key plus offset, so each run of codes must be
// consecutive: 65 + 2 is the key typed as C.
constexpr ZIRK::Input::InputButton kKeyA = 65;
constexpr ZIRK::Input::InputButton kKey0 = 48;
constexpr ZIRK::Input::InputButton kKeypad0 = 320;
constexpr ZIRK::Input::InputButton kKeyV = 86;
constexpr ZIRK::Input::InputButton kKeyBackspace = 259;
constexpr ZIRK::Input::InputButton kModifierKeys[] = {341, 345, 343, 347};
constexpr size_t kGroupLength = 4;
constexpr int kPaperShownFrames = 60;

// Letters the seed alphabet lacks, entered as the symbol they are read as.
struct LookAlike
{
    char typed;
    char entered;
};
// No entered symbol is itself a typed one, so the order of the pairs does not matter and nothing
// is replaced twice.
constexpr LookAlike kLookAlikes[] = {{'I', '1'}, {'O', '0'}, {'V', 'W'}};

void SetGlobalKeys(bool enabled)
{
    if (g_MenuHost != nullptr)
        g_MenuHost->SetGlobalKeysEnabled(enabled);
}

} // namespace

void CharacterMenu::OpenSeedEntry()
{
    g_MenuHost->PlaySound(MenuFrame::kPageSound, 1.0f, 0, false, 1.0f);
    State = STATE_SEED_ENTRY;
    g_MenuFrame->SetCharacterScroll(1);
    SetGlobalKeys(false);
    SeedText.clear();
    g_MenuFrame->SetNextRunSeedText("");
}

void CharacterMenu::HandleSeedEntryInput()
{
    MenuFrame& menus = *g_MenuFrame;
    if (MenuInput::Triggered(MenuInput::ACTION_CONFIRM))
    {
        ConfirmSeedText();
        State = STATE_CHOOSING;
        menus.SetCharacterScroll(0);
        SetGlobalKeys(true);
        return;
    }
    if (MenuInput::Triggered(MenuInput::ACTION_BACK))
    {
        g_MenuHost->PlaySound(MenuFrame::kPageSound, 1.0f, 0, false, 1.0f);
        SeedText.clear();
        menus.NextRunSeeds.CustomRun = false;
        State = STATE_CHOOSING;
        menus.SetCharacterScroll(0);
        SetGlobalKeys(true);
        return;
    }
    bool modifier = false;
    for (ZIRK::Input::InputButton key : kModifierKeys)
        modifier = modifier || MenuInput::KeyPressed(key);
    // With a modifier held, V pastes and must not also be typed, where it would come out as W.
    if (modifier && MenuInput::KeyTriggered(kKeyV))
        PasteClipboard();
    else
        TypeFromKeys();
    Backspace();
}

// Keys of one frame go in a fixed order: letters, digits, keypad digits.
void CharacterMenu::TypeFromKeys()
{
    for (int letter = 0; letter < 26; ++letter)
    {
        if (SeedText.size() < kSeedTextLength && MenuInput::KeyTriggered(kKeyA + letter))
            TypeSeedChar(static_cast<char>('A' + letter));
    }
    for (ZIRK::Input::InputButton first : {kKey0, kKeypad0})
    {
        for (int digit = 0; digit < 10; ++digit)
        {
            if (SeedText.size() < kSeedTextLength && MenuInput::KeyTriggered(first + digit))
                TypeSeedChar(static_cast<char>('0' + digit));
        }
    }
}

void CharacterMenu::PasteClipboard()
{
    const std::string clipboard = ZIRK::Graphics::g_GraphicsManager.GetClipboardText();
    if (clipboard.empty())
        return;
    // A paste replaces the text, while an empty clipboard leaves it alone. Separators are dropped
    // and TypeSeedChar puts the space back, so only accepted characters use up the length.
    SeedText.clear();
    for (char c : clipboard)
    {
        if (SeedText.size() >= kSeedTextLength)
            break;
        TypeSeedChar(c);
    }
}

// The space the entry put in goes with the character before it.
void CharacterMenu::Backspace()
{
    if (SeedText.empty() || !MenuInput::KeyTriggered(kKeyBackspace))
        return;
    // From "ABCD E" the first press leaves "ABCD " at size 5 and the next cuts to size 3, "ABC".
    // Typing at size 5 instead adds no second space.
    SeedText.resize(SeedText.size() == kGroupLength + 1 ? kGroupLength - 1 : SeedText.size() - 1);
}

void CharacterMenu::TypeSeedChar(char c)
{
    if (SeedText.size() >= kSeedTextLength)
        return;
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!std::isalnum(static_cast<unsigned char>(c)))
        return;
    for (const LookAlike& pair : kLookAlikes)
    {
        if (c == pair.typed)
            c = pair.entered;
    }
    // strchr also matches the terminating zero, but the isalnum test has already turned a zero
    // character away.
    if (std::strchr(SeedValues::kAlphabet, c) == nullptr)
        return;
    if (SeedText.size() == kGroupLength)
        SeedText += ' ';
    SeedText += c;
}

// A special-seed code unlocks that seed and turns it on; any other text must be a valid seed.
void CharacterMenu::ConfirmSeedText()
{
    MenuFrame& menus = *g_MenuFrame;
    const int32_t id = Seeds::GetSeedEffect(SeedText);
    if (id != 0)
    {
        PersistentGameData& progress = g_MenuHost->GetPersistentGameData();
        // Read before the edit below, since it decides between the unlock and the enable title.
        const bool was = progress.GetRecord().SpecialSeeds[id] != 0;
        // A read-only record is not marked, yet the seed is still turned on for the next run.
        if (!progress.ReadOnly)
        {
            progress.EditRecord().SpecialSeeds[id] = 1;
            Log(LOG_INFO, "Seed %d added to SaveState\n", id);
            progress.EditRecord().SpecialSeeds[0] = 0;
            progress.Dirty = true;
        }
        progress.SaveLocal();
        menus.NextRunSeeds.RemoveBlockingSeedEffects(id);
        menus.NextRunSeeds.AddSeedEffect(id);
        SpecialSeedsMenu& list = menus.GetSpecialSeedsMenu();
        list.Refresh();
        PaperTitle = was ? list.GetEnableText() : list.GetUnlockText();
        PaperText = list.GetSeedName(id);
        Paper = PAPER_APPEARING;
        PaperTimer = 0;
        SeedText.clear();
        menus.NextRunSeeds.CustomRun = false;
        return;
    }
    if (Seeds::String2Seed(SeedText) != 0)
    {
        g_MenuHost->PlaySound(MenuFrame::kPageSound, 1.0f, 0, false, 1.0f);
        menus.SetNextRunSeedText(SeedText.c_str());
        menus.NextRunSeeds.CustomRun = true;
        return;
    }
    g_MenuHost->PlaySound(MenuFrame::kRefusalSound, 1.0f, 2, false, 1.0f);
    SeedText.clear();
    menus.NextRunSeeds.CustomRun = false;
}

// Closes the paper at once without its leaving animation; SeedText is not touched.
void CharacterMenu::ClearSeedText()
{
    Paper = PAPER_CLOSED;
    PaperTimer = 0;
    PaperTitle.clear();
    PaperText.clear();
}

void CharacterMenu::UpdatePaper()
{
    switch (Paper)
    {
    case PAPER_APPEARING:
        m_seedUnlockPaper.Play("Appear", false);
        // A sprite that is not loaded counts as finished, so the paper cannot get stuck in this
        // phase.
        if (m_seedUnlockPaper.IsFinished("") || !m_seedUnlockPaper.Loaded)
            Paper = PAPER_SHOWN;
        break;
    case PAPER_SHOWN:
        m_seedUnlockPaper.Play("Idle", false);
        // Counts even frames only and leaves on the 61st, the first count above 60.
        if (MenuInput::EvenFrame())
            ++PaperTimer;
        if (PaperTimer > kPaperShownFrames)
        {
            Paper = PAPER_LEAVING;
            PaperTimer = 0;
        }
        break;
    case PAPER_LEAVING:
        m_seedUnlockPaper.Play("Dissappear", false);
        if (m_seedUnlockPaper.IsFinished("") || !m_seedUnlockPaper.Loaded)
            Paper = PAPER_CLOSED;
        break;
    default:
        break;
    }
}
