/*
 * Runs the menu screen on which a save slot is chosen, deleted or given imported progress. Init
 * loads the sprites and ends in Reset, which sets the cursor from the host's current slot and
 * redraws the slots by loading them in turn. Update then takes at most one menu action a frame,
 * and Animate finishes what it began: several states end when a closing animation has run out, not
 * when the button is pressed. The handlers share m_state, m_cursor and m_choice, where choice 0 is
 * Yes and 1 is No. Slots count from 0 in the cursor and arrays, but from 1 towards the host.
 */
#include "ui/SaveSelectMenu.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "Graphics/DisplayValues.h"
#include "System/Log.h"
#include "app/Options.h"
#include "core/ids/AchievementIds.h"
#include "ui/MenuHost.h"
#include "save/OlderProgressImport.h"
#include "save/PersistentGameData.h"
#include "ui/MenuDrawLog.h"
#include "ui/MenuInput.h"
#include "ui/MenuFrame.h"

namespace {

// Four sprites load this same file: the menu, the two buttons and the delete question. Reset hides
// and shows layers so that they don't draw the same part twice.
constexpr const char* kMenuPath = "gfx/ui/main menu/SaveSelectMenu.anm2";
constexpr const char* kDrawingPath = "gfx/ui/main menu/SaveSelectMenu_Drawing.anm2";
constexpr const char* kDrawingFolder = "gfx/ui/main menu/SaveDrawings/";
constexpr const char* kImportPromptPath = "gfx/ui/main menu/Prompt_TessaryData.anm2";
constexpr int kImportChoiceLayer = 1;
// The outcome lines of an import ("Save #n: ..."); Japanese has one line for both outcomes.
constexpr const char* kImportedLine = "Save #%d: Imported successfully!\n";
constexpr const char* kImportFailedLine = "Save #%d: Failed to import!\n";
// ImportMessage passes these lines to snprintf as the format with one int, so a changed or added
// line must keep exactly one %d.
constexpr const char* kKrImportedLine = "\xEC\x84\xB8\xEC\x9D\xB4\xEB\xB8\x8C #%d: "
                                        "\xEA\xB0\x80\xEC\xA0\xB8\xEC\x98\xA4\xEA\xB8\xB0 \xEC\x84\xB1\xEA\xB3\xB5!\n";
constexpr const char* kKrImportFailedLine = "\xEC\x84\xB8\xEC\x9D\xB4\xEB\xB8\x8C #%d: "
                                            "\xEA\xB0\x80\xEC\xA0\xB8\xEC\x98\xA4\xEA\xB8\xB0 \xEC\x8B\xA4\xED\x8C\xA8!\n";
constexpr const char* kJpImportLine = "\xE3\x82\xBB\xE3\x83\xBC\xE3\x83\x96 #%d: "
                                      "\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x9D\xE3\x83\xBC\xE3\x83\x88"
                                      "\xE3\x82\x92\xE7\xB5\x82\xE3\x81\x88\xE3\x81\xBE\xE3\x81\x97\xE3\x81\x9F\n";
// Indexed by m_cursor, which must be below kSlotCount here; the two button positions lie past the
// end of these tables.
constexpr const char* kSelect[] = {"File1Select", "File2Select", "File3Select"};
constexpr const char* kDeselect[] = {"File1Deselect", "File2Deselect", "File3Deselect"};
constexpr const char* kDrawingNulls[] = {"Drawing1", "Drawing2", "Drawing3"};
constexpr int kDeleteLayer = 5;
// The layer whose frame number follows m_choice while the delete question is up.
constexpr int kChoiceLayer = 8;
constexpr int kConfirmLayer = 9;
constexpr int kImportLayer = 10;
// The Import button's left edge, beside Delete towards the third slot.
constexpr float kImportButtonX = 295.0f;
// Also the number of heart layers in the drawing file, which ApplyDrawing addresses as layers 2 to
// 12.
constexpr int kMaxHearts = 11;
const ZIRK::Graphics::Color kInk(0.211765f, 0.184314f, 0.176471f, 1.0f);
const ZIRK::Graphics::Color kMarkerInk(0.77f, 0.23f, 0.17f, 1.0f);

// Achievements whose picture a slot shows, in the order they are tested.
struct AchievementPicture
{
    int achievement;
    const char* picture;
};

// Indexed by counter 11 held to at most 5. The first entry is used when counter 13 alone has
// brought the slot here.
constexpr const char* kPhotos[] = {"12_PhotoOutline.png", "12_Photo1Piece.png", "11_Photo2Pieces.png",
                                   "10_Photo3Pieces.png", "09_Photo4Pieces.png", "08_PhotoFull.png"};
// Indexed by counter 13 in the same way. The empty first entry makes ApplyDrawing hide the
// negative's layer.
constexpr const char* kNegatives[] = {"", "12_Negative1Piece.png", "11_Negative2Pieces.png",
                                      "10_Negative3Pieces.png", "09_Negative4Pieces.png", "08_NegativeFull.png"};

// A missing layer is logged and answered with false instead of being dereferenced, so callers may
// ask for layers that a file lacks.
bool ShowLayer(ANM2& sprite, int layer, bool visible)
{
    AnmLayerState* state = sprite.GetLayer(layer);
    if (state == nullptr)
    {
        Log(LOG_ERROR, "%s: No layer with Id %d\n", sprite.GetFilename().c_str(), layer);
        return false;
    }
    state->Visible = visible;
    return true;
}

} // namespace

// The first test that holds decides the picture, so the order of the tests is the ranking and a
// new picture must be placed by rank. Invalid data is tested first, which keeps unreadable
// progress from being judged by its counters and achievements.
SaveSelectMenu::DrawingChoice SaveSelectMenu::ChooseDrawing(const PersistentGameData& data)
{
    DrawingChoice choice;
    const auto counter = [&data](int id) { return data.GetEventCounter(id); };
    const auto unlocked = [&data](int id) { return data.IsAchievementUnlocked(id); };
    if (!data.IsValid)
        choice.Main = "CorruptData.png";
    else if (unlocked(339))
        choice.Main = "Achievement339.png";
    else if (unlocked(235))
        choice.Main = "17_Achievement235.png";
    else if (unlocked(84))
        choice.Main = "15_Achievement84.png";
    else if (unlocked(69))
        choice.Main = "14_Achievement69.png";
    else if (counter(26) > 0)
        choice.Main = "16_KillVaduViruz.png";
    else if (unlocked(41))
        choice.Main = "07_Achievement41.png";
    else if (unlocked(155))
        choice.Main = "13_Ending6Skull.png";
    else if (counter(11) > 0 || counter(13) > 0)
    {
        // The clamp keeps the index inside the six entries. With counter 11 at 2 and counter 13 at
        // 0 the slot shows "11_Photo2Pieces.png" and no negative; with 0 and 7 it shows the
        // outline and the full negative.
        choice.Main = kPhotos[std::min<uint32_t>(counter(11), 5)];
        choice.Negative = kNegatives[std::min<uint32_t>(counter(13), 5)];
    }
    else if (unlocked(32))
        choice.Main = "06_Player4.png";
    else if (unlocked(11))
        choice.Main = "05_Fetus.png";
    else if (unlocked(33))
        choice.Main = "04_Achievement33.png";
    else if (counter(1) != 0)
    {
        choice.Main = "03_Heart.png";
        // A counter of 3 gives three hearts, and one of 30 gives 11, the number of layers there
        // are to show.
        choice.Hearts = static_cast<int>(std::min<uint32_t>(counter(1), kMaxHearts));
    }
    else if (unlocked(4))
        choice.Main = "02_Stage6BossKill.png";
    else
        choice.Main = "01_Backdrop01.png";
    return choice;
}

// The number of completed slots picks the picture, and the slot itself matters only when all three
// are complete: slot index 0 then gives "Complete1.png". Other counts give an empty name, which
// ApplyCompletion avoids by returning early at zero.
std::string SaveSelectMenu::CompletionPicture(int completeSlots, int slot)
{
    switch (completeSlots)
    {
    case 1:
        return "2SaveFilesToGo.png";
    case 2:
        return "Achievement339.png";
    case 3:
        return "Complete" + std::to_string(slot + 1) + ".png";
    default:
        return {};
    }
}

// Takes a slot index from 0. It swaps sheets and layer visibility; callers run LoadGraphics on the
// drawing afterwards.
void SaveSelectMenu::ApplyDrawing(int slot, const DrawingChoice& choice)
{
    ANM2& drawing = m_drawings[slot];
    m_drawingPictures[slot] = choice.Main;
    drawing.ReplaceSpritesheet(0, kDrawingFolder + choice.Main);
    ShowLayer(drawing, 0, true);
    if (!choice.Negative.empty())
        drawing.ReplaceSpritesheet(1, kDrawingFolder + choice.Negative);
    // Set in both directions, because the sprite is reused and may still show the negative of an
    // earlier choice.
    ShowLayer(drawing, 1, !choice.Negative.empty());
    // Hearts at 3 shows layers 2, 3 and 4 and hides 5 to 12, which also clears hearts left from
    // before.
    for (int heart = 0; heart < kMaxHearts; ++heart)
        ShowLayer(drawing, 2 + heart, heart < choice.Hearts);
}

// Must run after ApplyDrawing, since it replaces the main picture chosen there. It needs the flags
// of the other slots too: the picture of one completed slot depends on how many are complete.
void SaveSelectMenu::ApplyCompletion()
{
    const int complete = static_cast<int>(std::count(std::begin(m_slotComplete), std::end(m_slotComplete), true));
    if (complete == 0)
        return;
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        if (!m_slotComplete[slot])
            continue;
        m_drawingPictures[slot] = CompletionPicture(complete, slot);
        m_drawings[slot].ReplaceSpritesheet(0, kDrawingFolder + m_drawingPictures[slot]);
        ShowLayer(m_drawings[slot], 0, true);
    }
}

void SaveSelectMenu::Init(const ZIRK::Math::Vector2& origin)
{
    m_position = origin;
    // Cleared before loading, because Reset fills the flags again through RefreshDrawings, which
    // does nothing while no host is set.
    std::fill(std::begin(m_slotComplete), std::end(m_slotComplete), false);
    LoadGraphics();
}

void SaveSelectMenu::LoadGraphics()
{
    m_menuAnm.Load(kMenuPath);
    m_deleteAnm.Load(kMenuPath);
    m_deleteConfirmAnm.Load(kMenuPath);
    m_importAnm.Load(kMenuPath);
    m_importPromptAnm.Load(kImportPromptPath);
    m_damagedPrompt.Load(false);
    // The drawings get their pictures later: Reset calls RefreshDrawings, which replaces the
    // sheets and then loads the graphics.
    for (ANM2& drawing : m_drawings)
    {
        drawing.Load(kDrawingPath, false);
        if (drawing.GetAnimationData("Idle") != nullptr)
            drawing.SetFrame("Idle", 0.0f);
    }
    Reset();
}

void SaveSelectMenu::UnloadGraphics()
{
    m_menuAnm.Reset();
    m_deleteAnm.Reset();
    m_deleteConfirmAnm.Reset();
    m_importAnm.Reset();
    m_importPromptAnm.Reset();
    for (ANM2& drawing : m_drawings)
        drawing.Reset();
}

// Each of the sprites of the one file shows its own part.
void SaveSelectMenu::Reset()
{
    Log(LOG_INFO, "Menu Save Reset\n");
    m_state = STATE_CHOOSING;
    m_deleteAnm.Play("Idle", true);
    m_importAnm.Play("Idle", true);
    m_deleteConfirmAnm.Play("Idle", true);
    // Both button sprites are blanked completely first, then get back the single layer they are to
    // draw.
    for (uint32_t layer = 0; layer < m_deleteAnm.GetLayerCount(); ++layer)
        ShowLayer(m_deleteAnm, static_cast<int>(layer), false);
    for (uint32_t layer = 0; layer < m_importAnm.GetLayerCount(); ++layer)
        ShowLayer(m_importAnm, static_cast<int>(layer), false);
    if (m_importAnm.Loaded)
        ShowLayer(m_importAnm, kImportLayer, true);
    if (m_deleteAnm.Loaded)
    {
        ShowLayer(m_deleteAnm, kDeleteLayer, true);
        // The menu sprite gives up the two button layers, since the button sprites draw and
        // animate them separately.
        ShowLayer(m_menuAnm, kDeleteLayer, false);
        ShowLayer(m_menuAnm, kImportLayer, false);
        ShowLayer(m_menuAnm, kConfirmLayer, true);
        ShowLayer(m_deleteConfirmAnm, kConfirmLayer, false);
    }
    m_holdFrames = 0;
    m_choice = 0;
    // Without a host, slot 0 stands for no slot and the cursor falls on the first card.
    const int slot = g_MenuHost != nullptr ? g_MenuHost->GetCurrentSaveSlot() : 0;
    // Slots 0 and 1 give cursor 0, slot 2 gives 1, and slot 3 or above gives 2, so PlaySlotSelect
    // below gets a valid index.
    m_cursor = slot < 2 ? 0 : std::min(slot, kSlotCount) - 1;
    PlaySlotSelect();
    RefreshDrawings();
    // Comes last, because the offer replaces the state and choice set above. The cursor stays on a
    // slot here, unlike when the Import button opens the prompt.
    if (g_MenuHost != nullptr && g_MenuHost->GetOptions().TryImportSave != 0)
        OpenImportPrompt(false);
}

// Needs m_cursor on a slot, not on a button. The chosen slot's drawing moves while MoveSideways
// and MoveDown put the drawings back to "Idle".
void SaveSelectMenu::PlaySlotSelect()
{
    m_menuAnm.Play(kSelect[m_cursor], true);
    m_drawings[m_cursor].Play("Animated", true);
}

// Each slot is loaded in turn to draw its progress; the slot loaded before is loaded again.
void SaveSelectMenu::RefreshDrawings()
{
    if (g_MenuHost == nullptr)
        return;
    // Remembered before the loop, as loading a slot changes which one is current.
    const int remembered = g_MenuHost->GetCurrentSaveSlot();
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        g_MenuHost->LoadPersistentGameData(slot + 1);
        const PersistentGameData& data = g_MenuHost->GetPersistentGameData();
        ApplyDrawing(slot, ChooseDrawing(data));
        m_slotComplete[slot] = data.IsAchievementUnlocked(AchievementComplete);
    }
    // Waits until the loop has read all three flags, because the pictures depend on their total.
    ApplyCompletion();
    // Done after the last sheet change, so that the graphics loaded are those of the final
    // pictures.
    for (ANM2& drawing : m_drawings)
        drawing.LoadGraphics();
    g_MenuHost->LoadPersistentGameData(remembered);
}

// Brings one card up to date from the progress already in memory, without loading the slots in
// turn as RefreshDrawings does. A current slot outside 1 to 3 has no card and is ignored.
void SaveSelectMenu::OnEnterFromGame()
{
    if (g_MenuHost == nullptr)
        return;
    const int slot = g_MenuHost->GetCurrentSaveSlot();
    if (slot < 1 || slot > kSlotCount)
        return;
    const PersistentGameData& data = g_MenuHost->GetPersistentGameData();
    ApplyDrawing(slot - 1, ChooseDrawing(data));
    m_slotComplete[slot - 1] = data.IsAchievementUnlocked(AchievementComplete);
    ApplyCompletion();
    m_drawings[slot - 1].LoadGraphics();
}

// A slot whose progress cannot be read never reaches the game screen.
void SaveSelectMenu::SelectSlot(int slot)
{
    // The load comes first because IsValid then speaks for the chosen slot. That slot also stays
    // current, which FinishDamagedPrompt relies on.
    g_MenuHost->LoadPersistentGameData(slot);
    if (g_MenuHost->GetPersistentGameData().IsValid)
        g_MenuFrame->SetScreen(MENU_GAME);
    else
        OpenDamagedPrompt();
}

void SaveSelectMenu::OpenDamagedPrompt()
{
    m_backupDate = g_MenuHost->GetPersistentGameData().FindLatestBackupDate();
    // The date is one number with the year first, then month and day: 20011231 prints as
    // "12/31/2001". A value below 1 means that no backup was found, and the prompt then offers a
    // reset instead.
    if (m_backupDate >= 1)
    {
        char line[64];
        std::snprintf(line, sizeof(line), "There is a backup from %02d/%02d/%4d.", m_backupDate / 100 % 100,
                      m_backupDate % 100, m_backupDate / 10000 % 10000);
        m_damagedPrompt.SetTexts("The save data in this slot", "is corrupted!", line, "Do you want to restore the slot",
                                 "using that backup?");
    }
    else
        m_damagedPrompt.SetTexts("The save data in this slot", "is corrupted!", "There is no backup for this slot.",
                                 "Do you want to reset it?", nullptr);
    // The prompt must be up once the state is STATE_DAMAGED: Update checks its visibility later in
    // the same frame and would otherwise finish it unanswered.
    m_damagedPrompt.Show();
    m_state = STATE_DAMAGED;
}

// Yes restores the newest copy, or starts the slot over when there is none; no and Back leave
// the slot as it is.
void SaveSelectMenu::FinishDamagedPrompt()
{
    m_state = STATE_CHOOSING;
    if (m_damagedPrompt.Answer == YesNoPrompt::kAnswerYes)
    {
        // The damaged slot is still the loaded one, so the repair goes to it. The screen stays on
        // the cards, and the slot has to be chosen again to enter it.
        PersistentGameData& data = g_MenuHost->GetPersistentGameData();
        if (m_backupDate >= 1)
            data.RestoreBackup(m_backupDate);
        else
            data.ResetAndSave(true);
    }
    LoadSlotDrawing(g_MenuHost->GetCurrentSaveSlot());
}

// Takes a slot from 1. The current slot is drawn from memory without a new load; another slot is
// loaded just for its picture, and the current one is then loaded again.
void SaveSelectMenu::LoadSlotDrawing(int slot)
{
    if (g_MenuHost == nullptr || slot < 1 || slot > kSlotCount)
        return;
    const int current = g_MenuHost->GetCurrentSaveSlot();
    if (slot != current)
        g_MenuHost->LoadPersistentGameData(slot);
    ApplyDrawing(slot - 1, ChooseDrawing(g_MenuHost->GetPersistentGameData()));
    m_drawings[slot - 1].LoadGraphics();
    if (slot != current)
        g_MenuHost->LoadPersistentGameData(current);
}

void SaveSelectMenu::Update()
{
    // Held directions are read here, not fresh presses, so that Repeats can time them. When both
    // are held, left wins.
    const bool left = MenuInput::Pressed(MenuInput::ACTION_LEFT);
    const bool right = MenuInput::Pressed(MenuInput::ACTION_RIGHT);
    // The damaged-slot prompt answers by itself; Back closes it.
    if (m_state == STATE_DAMAGED)
    {
        // Starts the closing animation and leaves the state alone; the check at the end of Update
        // finishes the prompt once it is hidden. Confirm outranks Back when both come in one
        // frame.
        if (MenuInput::Triggered(MenuInput::ACTION_BACK) && !MenuInput::Triggered(MenuInput::ACTION_CONFIRM))
            m_damagedPrompt.Sprite.Play("Dissappear", true);
    }
    else if (MenuInput::Triggered(MenuInput::ACTION_CONFIRM))
        Confirm();
    else if ((left || right) && MenuInput::Repeats(m_holdFrames))
        MoveSideways(left ? -1 : 1);
    else if (MenuInput::Triggered(MenuInput::ACTION_DOWN))
        MoveDown();
    else if (MenuInput::Triggered(MenuInput::ACTION_UP))
        MoveUp();
    else if (MenuInput::Triggered(MenuInput::ACTION_BACK))
        Back();
    // Counted after its use above, so the first frame of a press is judged with 0. Letting go of
    // both directions starts the count over.
    m_holdFrames = (left || right) ? m_holdFrames + 1 : 0;
    Animate();
    m_damagedPrompt.Update(m_state == STATE_DAMAGED);
    // Tested after the prompt's own update, so the answer is acted on in the frame in which the
    // prompt disappears.
    if (m_state == STATE_DAMAGED && !m_damagedPrompt.IsVisible())
        FinishDamagedPrompt();
}

void SaveSelectMenu::Confirm()
{
    switch (m_state)
    {
    // The cursor is on a slot here, because MoveDown and MoveUp leave it alone in this state and
    // MoveSideways wraps within the slots.
    case STATE_PICK_DELETE:
        m_state = STATE_CONFIRM_DELETE;
        m_deleteConfirmAnm.Play("DeleteConfirmationAppear", true);
        m_choice = 0;
        break;
    case STATE_CONFIRM_DELETE:
        // A press counts only while the question rests. Presses during its appearing or closing
        // animation are dropped, so one question cannot delete twice.
        if (!m_deleteConfirmAnm.IsPlaying("DeleteConfirmationIdle"))
            break;
        if (m_choice == 0)
        {
            g_MenuHost->DeleteSaveSlot(m_cursor + 1);
            // Redraws all the cards, as losing a completed slot can change the pictures of the
            // others.
            RefreshDrawings();
            g_MenuFrame->ResetCharacterScreen();
        }
        // Runs for Yes and No alike. Animate returns to STATE_CHOOSING when this animation has
        // finished.
        m_deleteConfirmAnm.Play("DeleteConfirmationDissapear", true);
        break;
    case STATE_IMPORT:
        ConfirmImport();
        break;
    // In practice this is STATE_CHOOSING, since Update keeps STATE_DAMAGED away from Confirm.
    default:
        if (m_cursor < kSlotCount)
            SelectSlot(m_cursor + 1);
        else if (m_cursor == CURSOR_DELETE)
        {
            m_state = STATE_PICK_DELETE;
            // The same cursor now picks the slot to delete, so it leaves the button for the first
            // card. Animate starts that card's select animation.
            m_cursor = 0;
            m_deleteAnm.Play("DeleteDeselect", true);
        }
        else
            OpenImportPrompt(true);
        break;
    }
}

void SaveSelectMenu::MoveSideways(int step)
{
    if (m_state == STATE_CONFIRM_DELETE || m_state == STATE_IMPORT)
    {
        // With two answers, either direction means the other one: 0 becomes 1 and 1 becomes 0.
        m_choice = 1 - m_choice;
        return;
    }
    // Either way from one button reaches the other.
    if (m_cursor == CURSOR_DELETE)
    {
        m_deleteAnm.Play("DeleteDeselect", true);
        m_importAnm.Play("ImportSelect", true);
        m_cursor = CURSOR_IMPORT;
        return;
    }
    if (m_cursor == CURSOR_IMPORT)
    {
        m_importAnm.Play("ImportDeselect", true);
        m_deleteAnm.Play("DeleteSelect", true);
        m_cursor = CURSOR_DELETE;
        return;
    }
    // Just the deselect starts here; Animate plays the new card's select animation when this one
    // has run out.
    m_menuAnm.Play(kDeselect[m_cursor], true);
    for (ANM2& drawing : m_drawings)
        drawing.Play("Idle", true);
    // Adding kSlotCount keeps a step to the left from going negative: from 0 it gives (0 - 1 + 3)
    // % 3 = 2, and from 2 a step to the right gives 6 % 3 = 0.
    m_cursor = (m_cursor + step + kSlotCount) % kSlotCount;
}

void SaveSelectMenu::MoveDown()
{
    // While a slot is being picked for deletion the buttons are out of reach, which keeps the
    // cursor a valid slot index for DeleteSaveSlot.
    if (m_state != STATE_CHOOSING || m_cursor >= kSlotCount)
        return;
    m_menuAnm.Play(kDeselect[m_cursor], true);
    for (ANM2& drawing : m_drawings)
        drawing.Play("Idle", true);
    // The third card leads down to Import, the button on its side; the first two lead to Delete.
    if (m_cursor == kSlotCount - 1)
    {
        m_cursor = CURSOR_IMPORT;
        m_importAnm.Play("ImportSelect", true);
        return;
    }
    m_cursor = CURSOR_DELETE;
    m_deleteAnm.Play("DeleteSelect", true);
}

// The way up is fixed and doesn't remember the card left: Delete leads to the second card and
// Import to the third, so going down from the first card and up again ends on the second.
void SaveSelectMenu::MoveUp()
{
    if (m_state == STATE_IMPORT)
        return;
    if (m_cursor == CURSOR_DELETE)
    {
        m_deleteAnm.Play("DeleteDeselect", true);
        m_cursor = 1;
    }
    else if (m_cursor == CURSOR_IMPORT)
    {
        m_importAnm.Play("ImportDeselect", true);
        m_cursor = kSlotCount - 1;
    }
    else
        return;
    PlaySlotSelect();
}

// The two open questions are closed by animation and change state when it ends, while picking a
// slot to delete is dropped at once with the cursor left on its card. Backing out of the delete
// question leads to choosing, not to picking.
void SaveSelectMenu::Back()
{
    if (m_state == STATE_CONFIRM_DELETE)
        m_deleteConfirmAnm.Play("DeleteConfirmationDissapear", true);
    else if (m_state == STATE_PICK_DELETE)
        m_state = STATE_CHOOSING;
    else if (m_state == STATE_IMPORT)
        m_importPromptAnm.Play(m_importPromptAnm.IsPlaying("ShowBlank") ? "DisappearBlank" : "Disappear", true);
    else
        g_MenuFrame->SetScreen(MENU_TITLE);
}

void SaveSelectMenu::Animate()
{
    // Sprites advance on even frames only, while the transitions below are checked in every frame.
    if (MenuInput::EvenFrame())
    {
        m_menuAnm.Update();
        for (ANM2& drawing : m_drawings)
            drawing.Update();
        m_deleteAnm.Update();
        m_importAnm.Update();
        const ColorMod marked(1.0f, 0.6f, 0.4f, 1.0f, 0.0f, 0.0f, 0.0f);
        m_deleteAnm.SetColor(m_state == STATE_PICK_DELETE ? marked : ColorMod());
        m_importAnm.SetColor(m_state == STATE_IMPORT ? marked : ColorMod());
        if (m_state == STATE_CONFIRM_DELETE)
            m_deleteConfirmAnm.Update();
        if (m_state == STATE_IMPORT)
            m_importPromptAnm.Update();
    }
    // The range test must come first, because kSelect has no entry for the buttons. The last test
    // keeps a finished select animation from being restarted again and again.
    if (m_cursor < kSlotCount && m_menuAnm.IsFinished("") && !m_menuAnm.IsPlaying(kSelect[m_cursor]))
        PlaySlotSelect();
    else if (m_cursor == CURSOR_DELETE && m_deleteAnm.IsFinished("DeleteDeselect"))
        m_deleteAnm.Play("Idle", true);
    else if (m_cursor == CURSOR_IMPORT && m_importAnm.IsFinished("ImportDeselect"))
        m_importAnm.Play("Idle", true);
    if (m_state == STATE_IMPORT)
        AnimateImportPrompt();
    if (m_state != STATE_CONFIRM_DELETE)
        return;
    // Set after the sprite's update, so that the marker layer shows the current choice and not the
    // frame the animation would give it.
    m_deleteConfirmAnm.SetLayerFrame(kChoiceLayer, m_choice);
    if (m_deleteConfirmAnm.IsFinished("DeleteConfirmationAppear"))
        m_deleteConfirmAnm.Play("DeleteConfirmationIdle", true);
    else if (m_deleteConfirmAnm.IsFinished("DeleteConfirmationDissapear"))
        m_state = STATE_CHOOSING;
}

void SaveSelectMenu::RenderLabels(const ZIRK::Math::Vector2& base)
{
    ZIRK::Graphics::Font& font = g_MenuFrame->Font12;
    if (!font.IsLoaded())
        return;
    // Offsets from the screen's base, one per card and 145 apart.
    constexpr float kCardX[kSlotCount] = {40.0f, 185.0f, 330.0f};
    char label[16];
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        std::snprintf(label, sizeof(label), "Save %d", slot + 1);
        font.DrawString(label, base.X + kCardX[slot], base.Y + 64.0f, kInk, 110, true);
    }
    // The red ink marks the button whose action is in progress, not the one under the cursor.
    font.DrawString("Delete", base.X + 205.0f, base.Y + 212.0f, m_state == STATE_PICK_DELETE ? kMarkerInk : kInk, 70,
                    true);
    font.DrawString("Import", base.X + kImportButtonX, base.Y + 212.0f, m_state == STATE_IMPORT ? kMarkerInk : kInk, 70,
                    true);
    font.DrawString(m_state == STATE_PICK_DELETE ? "Which save?" : "Choose a save", base.X + 140.0f, base.Y + 18.0f,
                    kInk, 200, true);
}

// Draws from back to front: the menu with its drawings, the buttons, the labels, then the
// questions on top.
void SaveSelectMenu::Render()
{
    const ZIRK::Math::Vector2 base = m_position + g_MenuFrame->CameraOffset;
    if (m_menuAnm.Loaded)
    {
        ShowLayer(m_menuAnm, 4, true);
        m_menuAnm.Render(base);
        for (int slot = 0; slot < kSlotCount; ++slot)
        {
            // The menu animation carries a null per card that says where the drawing sits, so the
            // drawing follows the card's movement. If the null is absent, that drawing is left out
            // for the frame.
            if (const AnmFrame* null = m_menuAnm.GetCurrentNullFrame(kDrawingNulls[slot]))
            {
                m_drawings[slot].Render(base + ZIRK::Math::Vector2(null->XPosition, null->YPosition));
                MenuDrawLog::Write("drawing %d at %.0f %.0f", slot + 1, null->XPosition, null->YPosition);
            }
        }
    }
    if (m_deleteAnm.Loaded)
        m_deleteAnm.Render(base);
    if (m_importAnm.Loaded)
        m_importAnm.Render(base);
    RenderLabels(base);
    if (m_state == STATE_CONFIRM_DELETE && m_deleteConfirmAnm.Loaded)
    {
        m_deleteConfirmAnm.Render(base);
        ZIRK::Graphics::Font& font = g_MenuFrame->Font12;
        if (font.IsLoaded())
        {
            font.DrawString("Delete this save?", base.X + 140.0f, base.Y + 110.0f, kInk, 200, true);
            font.DrawString("Yes", base.X + 165.0f, base.Y + 148.0f, kInk, 50, true);
            font.DrawString("No", base.X + 265.0f, base.Y + 148.0f, kInk, 50, true);
        }
    }
    if (m_state == STATE_IMPORT)
        RenderImportPrompt();
    m_damagedPrompt.Render();
    MenuDrawLog::Write("save state %d cursor %d choice %d drawings %s %s %s", m_state, m_cursor, m_choice,
                       m_drawingPictures[0].c_str(), m_drawingPictures[1].c_str(), m_drawingPictures[2].c_str());
}

void SaveSelectMenu::OpenImportPrompt(bool force)
{
    m_state = STATE_IMPORT;
    m_importPromptAnm.Play("Appear", force);
    // The offer opens on No, whereas the delete question opens on Yes.
    m_choice = 1;
    // The button is deselected while the prompt is up; AnimateImportPrompt selects it again if the
    // cursor is still on it.
    m_importAnm.Play("ImportDeselect", force);
}

// Yes on the offer imports and shows the outcome; a second confirm closes the outcome.
void SaveSelectMenu::ConfirmImport()
{
    // Presses count only while the offer rests or the outcome shows, so a press during the
    // appearing or closing animations starts nothing.
    if (m_importPromptAnm.IsPlaying("Idle"))
    {
        if (m_choice == 0)
            ImportFirstEdition();
        else
            m_importPromptAnm.Play("Disappear", true);
    }
    else if (m_importPromptAnm.IsPlaying("ShowBlank"))
        m_importPromptAnm.Play("DisappearBlank", true);
}

// Takes a slot from 1: slot 2 with a failed import gives "Save #2: Failed to import!" in languages
// other than "kr" and "jp". The line break at the end serves the log, and RenderImportPrompt
// removes it before drawing.
std::string SaveSelectMenu::ImportMessage(int slot, bool imported, const std::string& language)
{
    const char* format = imported ? kImportedLine : kImportFailedLine;
    if (language == "kr")
        format = imported ? kKrImportedLine : kKrImportFailedLine;
    else if (language == "jp")
        format = kJpImportLine;
    char line[kImportMessageSize];
    std::snprintf(line, sizeof(line), format, slot);
    return line;
}

// Every slot takes over the first edition's progress of the same number: from the cloud when
// the slots live there, else from the first edition's folder beside the save folder. A slot
// whose old progress is missing or unreadable keeps its own.
void SaveSelectMenu::ImportFirstEdition()
{
    const int remembered = g_MenuHost->GetCurrentSaveSlot();
    const bool cloud = g_MenuHost->UseCloudSaves();
    bool imported[kSlotCount] = {};
    for (int slot = 1; slot <= kSlotCount; ++slot)
    {
        // The loaded slot is saved before the next load replaces it. In the second round that is
        // slot 1 with whatever it has just taken over.
        if (cloud)
            g_MenuHost->GetPersistentGameData().Save(true);
        g_MenuHost->LoadPersistentGameData(slot);
        PersistentGameData& data = g_MenuHost->GetPersistentGameData();
        if (cloud)
        {
            char name[kImportMessageSize];
            // Slot 2 asks for "persistentgamedata2.dat".
            std::snprintf(name, sizeof(name), "persistentgamedata%d.dat", slot);
            imported[slot - 1] = data.ImportFirstEditionCloudSave(name);
            continue;
        }
        const std::string path = OlderProgressImport::FirstEditionPath(data.LocalPath);
        // With no path the entry stays false, and the slot is reported as failed.
        if (!path.empty())
            imported[slot - 1] = data.ImportFirstEditionSave(path);
    }
    // The cards are redrawn if at least one slot took something over.
    if (std::find(std::begin(imported), std::end(imported), true) != std::end(imported))
        RefreshDrawings();
    // Needed even after RefreshDrawings, which brings back the slot that was current when it was
    // called: here the loop's last one, not the player's.
    g_MenuHost->LoadPersistentGameData(remembered);
    g_MenuFrame->ResetCharacterScreen();
    const std::string language = g_MenuHost->GetOptions().GetLanguage();
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        m_importMessages[slot] = ImportMessage(slot + 1, imported[slot], language);
        Log(LOG_INFO, "%s", m_importMessages[slot].c_str());
    }
    // Changes the note from offer to outcome while the state stays STATE_IMPORT, so the next
    // confirm or Back closes it.
    m_importPromptAnm.Play("ShowBlank", true);
}

void SaveSelectMenu::AnimateImportPrompt()
{
    if (m_importPromptAnm.IsFinished("Appear"))
        m_importPromptAnm.Play("Idle", true);
    else if (m_importPromptAnm.IsFinished("Disappear") || m_importPromptAnm.IsFinished("DisappearBlank"))
    {
        m_state = STATE_CHOOSING;
        // When Reset opened the prompt, the cursor is on a card and the button must stay
        // unselected.
        if (m_cursor == CURSOR_IMPORT)
            m_importAnm.Play("ImportSelect", true);
    }
    // Checked after the change to "Idle" above, so the marker is right from the first frame of the
    // resting offer.
    if (m_importPromptAnm.IsPlaying("Idle"))
        m_importPromptAnm.SetLayerFrame(kImportChoiceLayer, m_choice);
}

// The offer and its yes/no marker; then, on the blank note, the outcome of each slot once the
// note's "ShowText" has fired, faded by its guide.
void SaveSelectMenu::RenderImportPrompt()
{
    // Placed by the screen's centre, without the menu's position or camera offset.
    const ZIRK::Math::Vector2 centre(ZIRK::Graphics::ScreenWidth / 2.0f, ZIRK::Graphics::ScreenHeight / 2.0f);
    if (m_importPromptAnm.Loaded)
        m_importPromptAnm.Render(centre);
    ZIRK::Graphics::Font& font = g_MenuFrame->LanguageFont();
    const bool blank = m_importPromptAnm.IsPlaying("ShowBlank") || m_importPromptAnm.IsPlaying("DisappearBlank");
    MenuDrawLog::Write("import prompt %s choice %d",
                       std::string(m_importPromptAnm.MainAnimation.GetName()).c_str(), m_choice);
    if (!blank)
    {
        if (!font.IsLoaded())
            return;
        font.DrawString("Import the progress of", centre.X - 100.0f, centre.Y - 40.0f, kInk, 200, true);
        font.DrawString("the first edition?", centre.X - 100.0f, centre.Y - 24.0f, kInk, 200, true);
        font.DrawString("Yes", centre.X - 75.0f, centre.Y + 10.0f, kInk, 50, true);
        font.DrawString("No", centre.X + 25.0f, centre.Y + 10.0f, kInk, 50, true);
        return;
    }
    // Holds the text back only while the note is opening; during "DisappearBlank" the lines are
    // drawn on so that they can fade with it.
    if (m_importPromptAnm.IsPlaying("ShowBlank") && !m_importPromptAnm.WasEventTriggered("ShowText"))
        return;
    const AnmFrame* guide = m_importPromptAnm.GetCurrentNullFrame("AlphaPosGuide");
    // Without the guide the alpha is 0, which leaves the lines invisible rather than at full
    // strength.
    const float alpha = guide != nullptr ? guide->Color.Tint[3] : 0.0f;
    const ZIRK::Graphics::Color colour(0.3f, 0.3f, 0.3f, alpha);
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        // A copy, so that the stored message keeps its line break.
        std::string line = m_importMessages[slot];
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        // The three lines sit at -45, -15 and +15 from the centre.
        const float y = centre.Y - 45.0f + 30.0f * static_cast<float>(slot);
        MenuDrawLog::Write("import line '%s' at %.0f alpha %.2f", line.c_str(), y, alpha);
        if (font.IsLoaded())
            font.DrawStringUTF8(line.c_str(), centre.X - static_cast<float>(font.GetStringWidthUTF8(line.c_str()) / 2),
                                y, colour, 0, false);
    }
}
