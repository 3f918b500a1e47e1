/*
 * Draws the character page from the choice, wheel and seed state that the update side keeps.
 * Render works from bottom to top: the card and its widgets, the difficulty overlays, the wheel,
 * the texts, and last the paper that may cover them. Most parts share one origin moved by the
 * camera, while the paper stays fixed to the screen. Drawing is not free of side effects: each
 * call moves the overlay fades one step and sets the visibility of widget layers, so how often
 * Render runs decides how fast the overlays fade.
 */
#include "ui/CharacterMenu.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "Graphics/DisplayValues.h"
#include "core/Difficulty.h"
#include "mods/ModManager.h"
#include "ui/MenuHost.h"
#include "save/PersistentGameData.h"
#include "ui/MenuDrawLog.h"
#include "ui/MenuFrame.h"

namespace {

using ZIRK::Math::Vector2;

const ZIRK::Graphics::Color kInk(54.0f / 255.0f, 47.0f / 255.0f, 45.0f / 255.0f, 1.0f);
const ZIRK::Graphics::Color kCountInk(61.0f / 255.0f, 50.0f / 255.0f, 52.0f / 255.0f, 1.0f);
constexpr float kOverlayStep = 0.05f;
constexpr int kEggsMarkLayer = 3;
constexpr int kEggsKeyHintLayer = 4;
constexpr int kChooseSeedsAction = 24;
constexpr int kTokenEntry = 10;
constexpr int kTokenCounter = 21;

struct SlotRecord
{
    int entry;
    Vector2 position;
    float scale;
};

float StepTowards(float value, bool up)
{
    // Clamped at both ends, so a full fade takes about 20 calls at 0.05 each and can turn back
    // midway without a jump.
    return up ? std::min(1.0f, value + kOverlayStep) : std::max(0.0f, value - kOverlayStep);
}

// Locked but shown entries wear their locked look (frame 1).
bool ShowsLockedLook(int entry)
{
    // This entry also looks locked when its achievement is earned but no token is left.
    if (entry == kTokenEntry)
        return !CharacterMenu::IsEntryUnlocked(entry);
    switch (entry)
    {
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
    case 12:
    case 14:
        return !CharacterMenu::IsEntryUnlocked(entry);
    // Entries 5, 11, 13 and 15 need no locked look because SlotEntry leaves them off the wheel
    // until they are earned. Mod entries and the random entry have none either.
    default:
        return false;
    }
}

} // namespace

void CharacterMenu::Render()
{
    MenuFrame& menus = *g_MenuFrame;
    const Vector2 p = m_origin + menus.CameraOffset;
    if (Selected >= kBuiltInEntries)
        g_ModManager.RenderCharacterMenuSprite(RunPlayerType(Selected), p);
    else if (m_sprite.Loaded)
        m_sprite.Render(p);
    // The completion marks belong to built-in characters only, so the random entry and mod entries
    // are drawn without them.
    if (Selected != 0 && Selected < kBuiltInEntries)
        m_completion.Render(p + Vector2(80.0f, 50.0f), Vector2(1.0f, 1.0f));
    if (m_difficultyWidget.Loaded)
        m_difficultyWidget.Render(p + Vector2(365.0f, 120.0f));
    if (m_seedWidget.Loaded)
        m_seedWidget.Render(p + Vector2(350.0f, 45.0f));
    // Placed 480 units to the right of the card, so it comes into view when the camera moves over
    // to the seed page.
    if (m_seedEntry.Loaded)
        m_seedEntry.Render(p + Vector2(480.0f, 0.0f));
    RenderWinStreak(p);
    // The two overlays fade separately, so a change of difficulty can bring one in while the other
    // is still going out.
    m_bloodStainAlpha = StepTowards(m_bloodStainAlpha, Difficulty == DifficultyHard || Difficulty == DifficultyWaveHard);
    m_waveAlpha = StepTowards(m_waveAlpha, IsWaveDifficulty(Difficulty));
    if (m_bloodStain.Loaded && m_bloodStainAlpha > 0.0f)
    {
        m_bloodStain.SetColor(ColorMod(1.0f, 1.0f, 1.0f, m_bloodStainAlpha, 0.0f, 0.0f, 0.0f));
        m_bloodStain.Render(p);
    }
    if (m_wave.Loaded && m_waveAlpha > 0.0f)
    {
        m_wave.SetColor(ColorMod(1.0f, 1.0f, 1.0f, m_waveAlpha, 0.0f, 0.0f, 0.0f));
        m_wave.Render(p);
    }
    if (g_MenuHost != nullptr)
        RenderWheel(p);
    RenderSeedField(p);
    RenderNames(p);
    // Shows the same counter that a run with this entry draws on, just above the name.
    if (Selected == kTokenEntry && g_MenuHost != nullptr && menus.Font12.IsLoaded())
    {
        char tokens[48];
        std::snprintf(tokens, sizeof(tokens), "Player9 Tokens: %u",
                      g_MenuHost->GetPersistentGameData().GetEventCounter(kTokenCounter));
        menus.Font12.DrawStringUTF8(tokens, p.X, p.Y + 215.0f, kInk, 480, true);
    }
    RenderSeedSelection(p);
    RenderPaper();
    // The logged front entry comes from the wheel's rotation and so can be compared with Selected:
    // 12 slots at position 11 give slot 1. The test on SlotCount avoids a remainder by zero.
    MenuDrawLog::Write("character selected %d difficulty %d state %d seed '%s' front %d", Selected, Difficulty, State,
                       SeedText.c_str(), SlotCount > 0 ? SlotEntry((SlotCount - WheelPos) % SlotCount) : -1);
}

// Back slots first, so the front ones cover them; far slots fade towards the paper.
void CharacterMenu::RenderWheel(const Vector2& origin)
{
    SlotRecord records[64];
    // The records live in a fixed array, so at most 64 slots are drawn.
    const int count = std::min(SlotCount, 64);
    // Entry, position and scale are copied together because sorting would otherwise separate them
    // from their slot index.
    for (int i = 0; i < count; ++i)
        records[i] = {SlotEntry(i), SlotPositions[i], SlotScales[i]};
    std::sort(records, records + count,
              [](const SlotRecord& a, const SlotRecord& b) { return a.position.Y < b.position.Y; });
    for (int i = 0; i < count; ++i)
    {
        const SlotRecord& record = records[i];
        const float d = record.scale;
        // The scale also sets the brightness. At 1 the portrait keeps its colours; at 0.5 they are
        // halved and about 0.45 of red is added, so dark and light parts both move towards the
        // paper's tone.
        const ColorMod fade(d, d, d, 1.0f, (1.0f - d) * 231.0f / 255.0f, (1.0f - d) * 221.0f / 255.0f,
                            (1.0f - d) * 220.0f / 255.0f);
        if (record.entry >= kBuiltInEntries)
            g_ModManager.RenderCharacterPortrait(RunPlayerType(record.entry), origin + record.position, fade, d);
        if (record.entry >= kBuiltInEntries || !m_portraits.Loaded)
            continue;
        // One sprite serves all built-in portraits, so animation, frame, scale and colour must be
        // set anew for each slot or it would show the values of the one before.
        m_portraits.SetAnimation(AnimName(record.entry));
        m_portraits.SetFrame(ShowsLockedLook(record.entry) ? 1.0f : 0.0f);
        m_portraits.SetScale(Vector2(d, d));
        m_portraits.SetColor(fade);
        m_portraits.Render(origin + record.position);
        MenuDrawLog::Write("portrait %s at %.1f %.1f scale %.3f", AnimName(record.entry), record.position.X,
                           record.position.Y, d);
    }
}

// The selected character's name under the wheel and the difficulty beside its mark.
void CharacterMenu::RenderNames(const Vector2& origin)
{
    MenuFrame& menus = *g_MenuFrame;
    if (!menus.Font16Bold.IsLoaded() || g_MenuHost == nullptr)
        return;
    constexpr const char* kDifficulties[] = {"Normal", "Hard", "Wave", "Hard Wave"};
    // Entry 0 needs its own text: RunPlayerType gives 18 for it, the same type as the first mod
    // character.
    const char* name = Selected == 0 ? "Random" : g_MenuHost->PlayerName(RunPlayerType(Selected));
    menus.Font16Bold.DrawString(name, origin.X, origin.Y + 226.0f, kInk, 480, true);
    if (Difficulty >= 0 && Difficulty < 4 && menus.Font12.IsLoaded())
        menus.Font12.DrawString(kDifficulties[Difficulty], origin.X + 325.0f, origin.Y + 146.0f, kInk, 80, true);
}

void CharacterMenu::RenderSeedField(const Vector2& origin)
{
    MenuFrame& menus = *g_MenuFrame;
    AnmLayerState* prompt = m_seedWidget.GetLayer(1);
    AnmLayerState* keyHint = m_seedWidget.GetLayer(2);
    if (!SeedText.empty())
    {
        if (prompt != nullptr)
            prompt->Visible = false;
        if (keyHint != nullptr)
            keyHint->Visible = false;
        if (menus.Font12.IsLoaded())
            menus.Font12.DrawString(SeedText.c_str(), origin.X + 300.0f, origin.Y + 57.0f, kInk, 200, true);
        if (menus.Font20Bold.IsLoaded())
        {
            // The typed seed is two groups of four with a separator at index 4, which is skipped
            // here. The buffer is zeroed because copy adds no terminator.
            char group[5] = {};
            SeedText.copy(group, 4, 0);
            menus.Font20Bold.DrawString(group, origin.X + 665.0f, origin.Y + 35.0f, kInk, 0, false);
            // Nothing of the second group exists until there are more than five characters, and
            // copy throws if it starts beyond the end of the text.
            if (SeedText.size() > 5)
            {
                // Cleared so that a short second group does not keep the end of the first: after
                // "ABCD", a second group of "EF" would otherwise read "EFCD".
                std::fill(std::begin(group), std::end(group), '\0');
                SeedText.copy(group, 4, 5);
                menus.Font20Bold.DrawString(group, origin.X + 665.0f, origin.Y + 60.0f, kInk, 0, false);
            }
        }
        return;
    }
    // The prompt was hidden while a seed was present, so it has to be turned on again once the
    // text is empty.
    if (prompt != nullptr)
        prompt->Visible = true;
    const bool glyph = g_MenuHost != nullptr &&
                       g_MenuHost->GetButtonGlyph(menus.ActiveDevice, 26, 0, origin + Vector2(415.0f, 58.0f));
    // The key hint on the widget stands in only when there is no button glyph for the active
    // device.
    if (keyHint != nullptr)
        keyHint->Visible = !glyph;
}

// Shown once the slot has a special seed to choose: the eggs, the key that opens the choice,
// the mark of a seed that keeps the run from counting, and how many seeds are chosen.
void CharacterMenu::RenderSeedSelection(const Vector2& p)
{
    MenuFrame& menus = *g_MenuFrame;
    if (g_MenuHost == nullptr || g_MenuHost->GetPersistentGameData().CountSpecialSeeds() <= 0 ||
        !m_seedSelectionWidget.Loaded)
        return;
    const Vector2 at = p + Vector2(404.0f, 238.0f);
    bool glyph = false;
    if (const AnmFrame* icon = m_seedSelectionWidget.GetCurrentNullFrame("ButtonIcon"))
        glyph = g_MenuHost->GetButtonGlyph(menus.ActiveDevice, kChooseSeedsAction, 0,
                                              at + Vector2(icon->XPosition, icon->YPosition));
    // The layers are set before the widget is drawn, so a change of device or of the chosen seeds
    // shows in this same frame.
    if (AnmLayerState* keyHint = m_seedSelectionWidget.GetLayer(kEggsKeyHintLayer))
        keyHint->Visible = !glyph;
    if (AnmLayerState* flag = m_seedSelectionWidget.GetLayer(kEggsMarkLayer))
        flag->Visible = menus.NextRunSeeds.HasFlaggedSeedEffect();
    m_seedSelectionWidget.Render(at);
    const int chosen = menus.NextRunSeeds.CountSeedEffects();
    if (chosen > 0 && menus.Font12.IsLoaded())
    {
        const std::string count = std::to_string(chosen);
        menus.Font12.DrawString(count.c_str(), at.X - 18.0f, at.Y - 10.0f, kCountInk, 0, false);
    }
    MenuDrawLog::Write("seed selection eggs %d count %d flagged %d glyph %d", m_seedSelectionWidget.IsPlaying("Eggs"),
                       chosen, menus.NextRunSeeds.HasFlaggedSeedEffect(), glyph);
}

void CharacterMenu::RenderPaper()
{
    if (Paper == PAPER_CLOSED)
        return;
    const float w = ZIRK::Graphics::ScreenWidth;
    const float h = ZIRK::Graphics::ScreenHeight;
    if (m_seedUnlockPaper.Loaded)
        m_seedUnlockPaper.Render(Vector2(w * 0.5f, h * 0.5f));
    MenuFrame& menus = *g_MenuFrame;
    // The text appears only while the paper is fully shown; during the appearing and leaving
    // phases the sheet is drawn blank.
    if (Paper != PAPER_SHOWN || !menus.Font12.IsLoaded())
        return;
    char title[64] = {};
    // Cut to 63 characters so that the last zero remains as terminator. The cast to unsigned char
    // is needed because toupper is undefined for negative values, which bytes above 127 can be.
    for (size_t i = 0; i < PaperTitle.size() && i + 1 < sizeof(title); ++i)
        title[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(PaperTitle[i])));
    menus.Font12.DrawString(title, 0.0f, h * 0.5f - 26.0f, kInk, static_cast<uint32_t>(w), true);
    menus.Font12.DrawString(PaperText.c_str(), 0.0f, h * 0.5f, kInk, static_cast<uint32_t>(w), true);
}
