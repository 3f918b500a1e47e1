/*
 * Runs the character page as a small state machine: choosing, typing a seed, spinning to a random
 * entry, and starting the run. Two counters describe the choice and move in opposite directions:
 * Selected is the wheel entry, WheelPos the wheel's rotation in slots. Hidden entries take up no
 * slot, so a move steps WheelPos by one but may step Selected by two. Reset must run after the
 * sprites are loaded and whenever the slot's progress changes the set of visible entries, as it
 * sizes the wheel from them. Achievements, counters and the stored difficulty come from the
 * progress data behind g_MenuHost.
 */
#include "ui/CharacterMenu.h"

#include <cmath>

#include "Math/Random.h"
#include "System/Log.h"
#include "core/ids/AchievementIds.h"
#include "ui/MenuHost.h"
#include "save/PersistentGameData.h"
#include "ui/MenuInput.h"
#include "ui/GameMenu.h"
#include "ui/MenuFrame.h"

namespace {

constexpr const char* kCardPath = "gfx/ui/main menu/CharacterMenu.anm2";
constexpr const char* kPortraitPath = "gfx/ui/main menu/CharacterPortraits.anm2";
constexpr int kMoveLeftSound = 194;
constexpr int kMoveRightSound = 195;
constexpr int kRepeatFrames = 10;
constexpr int kTokenEntry = 10;
constexpr int kTokenCounter = 21;
constexpr int kWinStreakCounter = 22;
constexpr int kLossStreakCounter = 113;

// Entries that are hidden from the wheel until their achievement, lowest first.
struct HiddenEntry
{
    int entry;
    int achievement;
};
// Entries missing here stay on the wheel even when locked. SlotEntry repeats these four pairs in
// its own tests, so a change must be made in both places.
constexpr HiddenEntry kHiddenEntries[] = {{5, 32}, {11, 82}, {13, 251}, {15, 390}};

const PersistentGameData& Progress()
{
    // Needs g_MenuHost to be set, which is why Reset tests the pointer before each call that ends
    // up here.
    return g_MenuHost->GetPersistentGameData();
}

bool Unlocked(int achievement)
{
    return Progress().IsAchievementUnlocked(achievement);
}

} // namespace

namespace {

// The position in this array is the wheel entry, not the number in the name: entry 5 is
// "06_Player4" and entry 6 is "05_Player5". The order has to match kTypes and the cases of
// IsEntryUnlocked.
const char* const kCharacterAnimNames[CharacterMenu::kBuiltInEntries] = {
    "00_Random",   "01_Vemor",    "02_Vezozorod", "03_Player2",  "04_Player3",  "06_Player4",
    "05_Player5",  "07_Player6",  "08_Player7",   "09_Player8",  "10_Player9",  "11_Player10",
    "12_Player13", "13_Player14", "15_Player15",  "16_Player16",
};

} // namespace

const char* CharacterMenu::AnimName(int index)
{
    return (index >= 0 && index < kBuiltInEntries) ? kCharacterAnimNames[index] : "";
}

int CharacterMenu::IndexToPlayerType(int index)
{
    constexpr int kTypes[kBuiltInEntries] = {18, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 16};
    return (index >= 1 && index < kBuiltInEntries) ? kTypes[index] : kBuiltInPlayers;
}

int CharacterMenu::RunPlayerType(int index)
{
    // Mod entries follow the 16 built-in ones, while mod player types follow 18 built-in types,
    // hence the shift by 2: entry 16 starts type 18.
    return index >= kBuiltInEntries ? index + 2 : IndexToPlayerType(index);
}

bool CharacterMenu::IsEntryUnlocked(int index)
{
    switch (index)
    {
    case 2:
        return Unlocked(1);
    case 3:
        return Unlocked(2);
    case 4:
        return Unlocked(3);
    case 6:
        return Unlocked(42);
    case 7:
        return Unlocked(67);
    case 8:
        return Unlocked(79);
    case 9:
        return Unlocked(80);
    case 10:
        // The achievement alone is not enough for this entry: it also needs a token left, and
        // StartRequestedRun takes one for each run.
        return Unlocked(81) && Progress().GetEventCounter(kTokenCounter) > 0;
    case 12:
        return Unlocked(199);
    case 14:
        return Unlocked(340);
    case 15:
        return Unlocked(390);
    // Entries 5, 11 and 13 end up here and count as unlocked even while they are hidden, so a
    // caller that may meet them must check kHiddenEntries as well, as PickRandom does. Mod entries
    // need no achievement.
    default:
        return true;
    }
}

int CharacterMenu::SlotEntry(int slot)
{
    // Each test works on the entry already shifted by the ones before it, so they must stay in
    // ascending order. With all four hidden, slot 5 shows entry 6, slot 10 goes through 11 to 12,
    // and slot 11 goes through 12 and 13 to 14.
    int entry = slot;
    if (entry >= 5 && !Unlocked(32))
        ++entry;
    if (!Unlocked(82) && entry > 10)
        ++entry;
    if (!Unlocked(251) && entry > 12)
        ++entry;
    if (!Unlocked(390) && entry > 14)
        ++entry;
    return entry;
}

void CharacterMenu::Init(const ZIRK::Math::Vector2& origin)
{
    // The sprites come first because Reset plays animations on them.
    ReloadGraphics();
    m_bloodStainAlpha = m_waveAlpha = 0.0f;
    Reset();
    m_origin = origin;
}

void CharacterMenu::ReloadGraphics()
{
    m_sprite.Load(kCardPath);
    m_bloodStain.Load(kCardPath);
    m_bloodStain.Play("BloodStain", true);
    m_wave.Load(kCardPath);
    m_wave.Play("Wave", true);
    m_portraits.Load(kPortraitPath);
    m_seedEntry.Load("gfx/ui/main menu/SeedEntry.anm2");
    m_seedEntry.Play("Idle", true);
    m_difficultyWidget.Load("gfx/ui/main menu/DifficultyWidget.anm2");
    m_seedWidget.Load("gfx/ui/main menu/SeedWidget.anm2");
    m_seedWidget.Play("Idle", true);
    m_seedUnlockPaper.Load("gfx/ui/main menu/SeedUnlockPaper.anm2");
    m_winStreakWidget.Load("gfx/ui/main menu/WinStreakWidget.anm2");
    if (m_seedSelectionWidget.Load("gfx/ui/main menu/SeedSelectionWidget.anm2"))
        m_seedSelectionWidget.Play("NoEggs", true);
    m_completion.Load(false);
    PlaySelectedCard();
}

void CharacterMenu::PlaySelectedCard()
{
    // A mod entry has no animation on this card, so the last built-in one stays set; Render draws
    // the mod's own sprite instead.
    if (Selected >= 0 && Selected < kBuiltInEntries)
        m_sprite.Play(AnimName(Selected), false);
}

// The wheel is rebuilt for the entries the slot shows: its size, depth and turning speed.
void CharacterMenu::Reset()
{
    State = STATE_CHOOSING;
    const bool hardWave = g_MenuHost != nullptr && Unlocked(AchievementHardWave);
    m_difficultyWidget.Play(hardWave ? "KT+" : "Unlocked", true);
    if (g_MenuFrame != nullptr)
        g_MenuFrame->SetCharacterScroll(0);
    Selected = 1;
    ModdedCount = 0;
    if (g_MenuHost != nullptr)
        ModdedCount = std::max(0, g_MenuHost->PlayerCount() - kBuiltInPlayers);
    // Sixteen built-in entries less the four that can be hidden; the loop adds back those already
    // earned. The count is therefore at least 12, which keeps the divisions by it below valid.
    int slots = 12 + ModdedCount;
    for (const HiddenEntry& hidden : kHiddenEntries)
        slots += (g_MenuHost != nullptr && Unlocked(hidden.achievement)) ? 1 : 0;
    SlotCount = slots;
    const float n = static_cast<float>(SlotCount);
    const float extra = static_cast<float>(std::max(SlotCount - 10, 0));
    // Above ten slots the depth grows with the square of the excess: 12 slots give 2 + 0.01 * 4 =
    // 2.04.
    DepthScale = 2.0f + 0.01f * extra * extra;
    const float a = (DepthScale - 1.0f) * 0.5f;
    const float b = a + 1.0f;
    const float c = a / b;
    // With a and b both taken from DepthScale, this reduces to 1.15 times its square root: a depth
    // of 2.04 gives a width of about 1.64.
    WheelWidth = (b - c * a) * 1.15f / std::sqrt(1.0f - c * c);
    TurnSpeed = (360.0f / n) / (WheelWidth * 50.0f);
    // Both lists need one element per slot, since the wheel is drawn by indexing them up to
    // SlotCount.
    SlotPositions.assign(SlotCount, ZIRK::Math::Vector2(240.0f, 135.0f));
    SlotScales.assign(SlotCount, 1.0f);
    // The slot in front is (SlotCount - WheelPos) % SlotCount, so this start puts slot 1 there,
    // matching Selected = 1. With 12 slots that is position 11 at 330 degrees.
    WheelPos = SlotCount - 1;
    WheelAngle = static_cast<float>(SlotCount - 1) * 360.0f / n;
    CanStart = true;
    m_repeatEnabled = true;
    m_repeatDelay = kRepeatFrames;
    SpinSpeed = 0.0f;
    Difficulty = g_MenuHost != nullptr ? static_cast<int>(Progress().GetRecord().Settings) : 0;
    SeedText.clear();
    if (g_MenuFrame != nullptr)
        g_MenuFrame->SetNextRunSeedText("");
    PlaySelectedCard();
    if (g_MenuHost != nullptr)
        UpdateWheel();
    ClearSeedText();
}

void CharacterMenu::Update()
{
    if (MenuInput::EvenFrame())
    {
        for (ANM2* sprite :
             {&m_sprite, &m_difficultyWidget, &m_seedWidget, &m_winStreakWidget, &m_bloodStain,
              &m_seedSelectionWidget, &m_seedUnlockPaper})
        {
            if (sprite->Loaded)
                sprite->Update();
        }
        // The frame of this animation stands for the difficulty, so it is set again after the
        // sprite update above has advanced it.
        if (m_difficultyWidget.GetAnimationData("KT+") != nullptr)
            m_difficultyWidget.SetFrame(static_cast<float>(Difficulty));
        if (State == STATE_SEED_ENTRY && m_seedEntry.Loaded)
            m_seedEntry.Update();
    }
    UpdateSeedSelectionWidget();
    UpdateWinStreakWidget();
    // Input is read only in the last branch, so nothing can be changed during a spin or once a run
    // is starting. Typing a seed also goes through that branch, and HandleInput passes it on.
    if (State == STATE_STARTING)
        StartRequestedRun();
    else if (State == STATE_SPINNING)
        UpdateWheel();
    else
    {
        HandleInput();
        UpdateWheel();
    }
    UpdatePaper();
}

std::string CharacterMenu::WinStreakText(uint32_t wins, uint32_t losses)
{
    // Wins take precedence: 0 wins and 3 losses give "-3", 4 wins give "4", and no streak at all
    // gives "0".
    if (wins == 0 && losses != 0)
        return "-" + std::to_string(losses);
    return std::to_string(wins);
}

void CharacterMenu::UpdateSeedSelectionWidget()
{
    if (g_MenuFrame != nullptr && m_seedSelectionWidget.Loaded)
        m_seedSelectionWidget.Play(g_MenuFrame->NextRunSeeds.CountSeedEffects() > 0 ? "Eggs" : "NoEggs", false);
}

// A losing streak shows the bad face, a winning one the good face; neither keeps the last.
void CharacterMenu::UpdateWinStreakWidget()
{
    const PersistentGameData& progress = g_MenuHost->GetPersistentGameData();
    if (progress.GetEventCounter(kLossStreakCounter) > 0)
        m_winStreakWidget.Play("Bad", false);
    else if (progress.GetEventCounter(kWinStreakCounter) > 0)
        m_winStreakWidget.Play("Good", false);
}

void CharacterMenu::RenderWinStreak(const ZIRK::Math::Vector2& p)
{
    if (m_winStreakWidget.Loaded)
        m_winStreakWidget.Render(p + ZIRK::Math::Vector2(45.0f, 140.0f));
    ZIRK::Graphics::Font& font = g_MenuFrame->Font12;
    if (!font.IsLoaded())
        return;
    const PersistentGameData& progress = g_MenuHost->GetPersistentGameData();
    const std::string text =
        WinStreakText(progress.GetEventCounter(kWinStreakCounter), progress.GetEventCounter(kLossStreakCounter));
    // Right-aligned to its edge.
    font.DrawString(text.c_str(), p.X + 90.0f - static_cast<float>(font.GetStringWidth(text.c_str())), p.Y + 162.0f,
                    ZIRK::Graphics::Color(54.0f / 255.0f, 47.0f / 255.0f, 45.0f / 255.0f, 1.0f), 0, false);
}

// The run starts once the fade has covered the screen.
void CharacterMenu::StartRequestedRun()
{
    MenuFrame& menus = *g_MenuFrame;
    // An alpha of exactly 1 still waits; the run is requested on the first update that finds it
    // above 1.
    if (menus.FadeOutAlpha <= 1.0f)
        return;
    PersistentGameData& progress = g_MenuHost->GetPersistentGameData();
    // The token is spent here rather than on confirm, and before the save below so that the new
    // count is written with it.
    if (Selected == kTokenEntry)
        progress.IncreaseEventCounter(kTokenCounter, -1);
    // Starting anew while a saved run exists ends the win streak. The counter can only be changed
    // by a difference, so its own value is subtracted: a streak of 3 gets -3.
    if (g_MenuHost->HasSavedRun())
        progress.IncreaseEventCounter(kWinStreakCounter, -static_cast<int32_t>(progress.GetEventCounter(kWinStreakCounter)));
    progress.Save(true);
    g_MenuHost->RequestRunStart(RunPlayerType(Selected), 0, Difficulty, menus.NextRunSeeds);
    // Leaving the starting state keeps the next update from requesting the run and charging for it
    // again.
    State = STATE_CHOOSING;
}

// One action a frame, in a fixed order; the seed menu and the seed entry open after it.
void CharacterMenu::HandleInput()
{
    if (State == STATE_SEED_ENTRY)
    {
        HandleSeedEntryInput();
        return;
    }
    if (MenuInput::Triggered(MenuInput::ACTION_CONFIRM))
        Confirm();
    else if (MenuInput::Triggered(MenuInput::ACTION_UP))
        ChangeDifficulty(-1);
    else if (MenuInput::Triggered(MenuInput::ACTION_DOWN))
        ChangeDifficulty(1);
    else if (DirectionActs(MenuInput::ACTION_LEFT))
        MoveLeft();
    else if (DirectionActs(MenuInput::ACTION_RIGHT))
        MoveRight(true);
    else if (MenuInput::Triggered(MenuInput::ACTION_BACK))
    {
        g_MenuHost->GetPersistentGameData().Save(true);
        g_MenuFrame->SetScreen(MENU_GAME);
        return;
    }
    // A confirm above may have begun a spin or a start, and the seed screens must not open over
    // either.
    if (State != STATE_CHOOSING)
        return;
    if (MenuInput::Triggered(MenuInput::ACTION_MENU_L) && Progress().CountSpecialSeeds() > 0)
        g_MenuFrame->SetScreen(MENU_SPECIALSEED);
    if (MenuInput::Triggered(MenuInput::ACTION_MENU_TAB))
        OpenSeedEntry();
}

void CharacterMenu::Confirm()
{
    if (Selected == 0)
    {
        State = STATE_SPINNING;
        g_MenuFrame->SetCharacterScroll(0);
        PickRandom();
        g_MenuHost->AnyControllerConnected();
    }
    else if (CanStart)
    {
        g_MenuHost->SetLoadingDifficulty(Difficulty);
        g_MenuFrame->StartRun(ZIRK::Graphics::Color(0.0f, 0.0f, 0.0f, 1.0f));
        State = STATE_STARTING;
    }
    else
        g_MenuHost->PlaySound(MenuFrame::kRefusalSound, 1.0f, 2, false, 1.0f);
}

// Up and down walk the difficulties; the hard wave mode only once it is earned.
void CharacterMenu::ChangeDifficulty(int step)
{
    // Without the achievement the range is 0 to 2, otherwise 0 to 3, and both ends wrap: up from 0
    // goes to the last, down from the last to 0.
    const int last = Unlocked(AchievementHardWave) ? 3 : 2;
    int next = Difficulty + step;
    if (next < 0)
        next = last;
    else if (next > last)
        next = 0;
    Difficulty = next;
    PersistentGameData& progress = g_MenuHost->GetPersistentGameData();
    progress.EditRecord().Settings = static_cast<uint32_t>(Difficulty);
    // Only marks the progress as changed; leaving the page or starting a run writes it.
    progress.Dirty = true;
}

// Triggered, or held while the wheel stands still once the repeat countdown runs out.
bool CharacterMenu::DirectionActs(int action)
{
    if (MenuInput::Triggered(action))
        return true;
    if (!m_repeatEnabled || !MenuInput::Pressed(action))
        return false;
    // The test comes before the decrement, so a countdown of 10 refuses ten calls and lets the
    // eleventh act. The move then sets it back to 10.
    return m_repeatDelay-- <= 0;
}

void CharacterMenu::MoveLeft()
{
    WheelPos = WheelPos + 1 >= SlotCount ? 0 : WheelPos + 1;
    // Going left from entry 0 wraps to the last entry, 15 without mods. If that one is hidden the
    // loop below steps on to 14, while WheelPos still moves by a single slot because the hidden
    // entry has none.
    Selected = Selected - 1 < 0 ? ModdedCount + 15 : Selected - 1;
    m_repeatDelay = kRepeatFrames;
    for (int i = static_cast<int>(std::size(kHiddenEntries)) - 1; i >= 0; --i)
    {
        if (Selected == kHiddenEntries[i].entry && !Unlocked(kHiddenEntries[i].achievement))
            --Selected;
    }
    g_MenuHost->PlaySound(kMoveLeftSound, 1.0f, 0, false, 1.0f);
    PlaySelectedCard();
}

void CharacterMenu::MoveRight(bool resetRepeat)
{
    ++Selected;
    WheelPos = WheelPos - 1 < 0 ? SlotCount - 1 : WheelPos - 1;
    if (resetRepeat)
        m_repeatDelay = kRepeatFrames;
    for (const HiddenEntry& hidden : kHiddenEntries)
    {
        if (Selected == hidden.entry && !Unlocked(hidden.achievement))
            ++Selected;
    }
    // The wrap has to follow the skipping: without mods, a step right from 14 with 15 hidden
    // reaches 16 and only then returns to 0.
    if (Selected >= ModdedCount + kBuiltInEntries)
        Selected = 0;
    g_MenuHost->PlaySound(kMoveRightSound, 1.0f, 0, false, 1.0f);
    PlaySelectedCard();
}

// Three whole turns and then the random pick.
void CharacterMenu::PickRandom()
{
    std::vector<int> candidates;
    for (int entry = 1; entry < kBuiltInEntries + ModdedCount; ++entry)
    {
        // Both checks are needed, as some hidden entries pass the first one. Entry 0 is the random
        // choice itself and is left out; entry 1 always qualifies, so the list is never empty.
        bool candidate = IsEntryUnlocked(entry);
        for (const HiddenEntry& hidden : kHiddenEntries)
            candidate = candidate && !(entry == hidden.entry && !Unlocked(hidden.achievement));
        if (candidate)
            candidates.push_back(entry);
    }
    const int pick = candidates[Random() % candidates.size()];
    SpinSpeed = 360.0f / static_cast<float>(SlotCount) / 30.0f;
    // The spin starts from entry 0, so the steps are three turns plus the slot of the pick, and
    // the loop below turns entry into slot by taking off the hidden entries before it. With 12
    // slots and pick 14: 14 + 36 = 50, less 3 for entries 5, 11 and 13, gives 47, or three turns
    // and 11 slots.
    SpinSteps = pick + 3 * SlotCount;
    for (const HiddenEntry& hidden : kHiddenEntries)
    {
        if (pick > hidden.entry && !Unlocked(hidden.achievement))
            --SpinSteps;
    }
    Log(LOG_INFO, "random: %s\n", g_MenuHost->PlayerName(RunPlayerType(pick)));
}
