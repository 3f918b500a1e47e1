#pragma once

#include <string>

#include "Math/Vector2.h"
#include "animation/ANM2.h"
#include "ui/YesNoPrompt.h"

class PersistentGameData;

// The three save slots, each with a drawing of its progress, and the Delete button.
class SaveSelectMenu
{
public:
    enum State : int
    {
        STATE_CHOOSING = 0,
        STATE_PICK_DELETE = 1,
        STATE_CONFIRM_DELETE = 2,
        // The offer to take over the first edition's progress, then the outcome of each slot.
        STATE_IMPORT = 3,
        // A slot whose progress cannot be read asks whether to restore its newest copy or to
        // start it over.
        STATE_DAMAGED = 4,
    };
    enum Cursor : int
    {
        CURSOR_DELETE = 3,
        CURSOR_IMPORT = 4,
    };
    static constexpr int kSlotCount = 3;
    static constexpr int kImportMessageSize = 64;

    void Init(const ZIRK::Math::Vector2& origin);
    void LoadGraphics();
    // Before a language change (and when the screen goes).
    void UnloadGraphics();
    void Reset();
    void Update();
    void Render();
    void OnEnterFromGame();
    void SelectSlot(int slot);
    // Redraws one slot from its progress, loading that slot for the while when it is not the
    // current one.
    void LoadSlotDrawing(int slot);

    // The main picture of a slot's drawing, and its extras, for the progress in data.
    struct DrawingChoice
    {
        std::string Main;
        std::string Negative;
        int Hearts = 0;
    };
    static DrawingChoice ChooseDrawing(const PersistentGameData& data);
    // The pictures the complete slots show instead, by how many slots are complete.
    static std::string CompletionPicture(int completeSlots, int slot);
    void ApplyDrawing(int slot, const DrawingChoice& choice);
    void ApplyCompletion();

    int GetState() const { return m_state; }
    int GetCursor() const { return m_cursor; }
    int GetChoice() const { return m_choice; }
    const std::string& GetDrawingPicture(int slot) const { return m_drawingPictures[slot]; }
    const YesNoPrompt& GetDamagedPrompt() const { return m_damagedPrompt; }
    const ANM2& GetImportPrompt() const { return m_importPromptAnm; }
    const std::string& GetImportMessage(int slot) const { return m_importMessages[slot]; }
    // The outcome line of one slot's import in a language.
    static std::string ImportMessage(int slot, bool imported, const std::string& language);

private:
    void RefreshDrawings();
    void Confirm();
    void MoveSideways(int step);
    void MoveDown();
    void MoveUp();
    void Back();
    void Animate();
    void PlaySlotSelect();
    void RenderLabels(const ZIRK::Math::Vector2& base);
    void OpenDamagedPrompt();
    void FinishDamagedPrompt();
    void OpenImportPrompt(bool force);
    void ConfirmImport();
    void ImportFirstEdition();
    void AnimateImportPrompt();
    void RenderImportPrompt();

    int m_state = STATE_CHOOSING;
    int m_cursor = 0;
    int m_choice = 0;
    int m_holdFrames = 0;
    ZIRK::Math::Vector2 m_position;
    ANM2 m_menuAnm;
    ANM2 m_drawings[kSlotCount];
    bool m_slotComplete[kSlotCount] = {};
    std::string m_drawingPictures[kSlotCount];
    ANM2 m_deleteAnm;
    ANM2 m_deleteConfirmAnm;
    ANM2 m_importAnm;
    ANM2 m_importPromptAnm;
    std::string m_importMessages[kSlotCount];
    YesNoPrompt m_damagedPrompt;
    // The newest copy of the damaged slot as YYYYMMDD; below 1 when there is none.
    int32_t m_backupDate = 0;
};
