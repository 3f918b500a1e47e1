#pragma once

#include "Graphics/Color.h"
#include "Input/InputButton.h"
#include "Math/Vector2.h"
#include "animation/ANM2.h"

// The actions of one input device, two bindings each: a pressed button replaces the chosen
// binding and leaves every other binding of the device. A controller the input layer does not
// know is mapped instead, action after action.
class KeyConfigMenu
{
public:
    static constexpr int kResetRow = 17;
    static constexpr int kMappingResetRow = 18;
    static constexpr int kKeyboardRows = 17;
    static constexpr int kControllerRows = 13;
    static constexpr int kMappingRows = 18;
    static constexpr ZIRK::Input::InputButton kUnbindableButton = 15;

    ~KeyConfigMenu();
    void Init(const ZIRK::Math::Vector2& position);
    void Reload();
    void Leave();
    void Update();
    void Render();
    // The view of a controller that is mapped action after action.
    void RenderMapping();
    // Every slot of the view's actions bound to button becomes unbound on the device.
    void UnbindButton(ZIRK::Input::InputButton button);

    // The action of a row of the normal and of the mapping view.
    static int RowAction(int row);
    static int MappingRowAction(int row);
    static const char* RowLabel(int row);
    // The menu action a mapped action also takes, -1 for none.
    static int CompanionAction(int action);

    bool IsWaitingForButton() const { return m_waitingForButton; }
    int GetCursor() const { return m_cursor; }
    int GetColumn() const { return m_column; }

private:
    int Device() const;
    bool IsKeyboard() const { return Device() == 0; }
    bool NeedsMapping() const;
    int ActionRows() const { return IsKeyboard() ? kKeyboardRows : kControllerRows; }
    bool TriggeredHere(int action) const;
    void UpdateMapping();
    void TakeButton(bool mapping);
    void TryLeave(bool checkBindings);
    void Follow(bool mapping);
    void RenderRows(const ZIRK::Math::Vector2& base);
    void RenderResetRow(const ZIRK::Math::Vector2& base, float spacing, int row);
    void RenderRowLabel(int row, const char* label, bool unbound, const ZIRK::Math::Vector2& base, float spacing,
                        float highlightRight, float highlightStep);
    void RenderBindingName(int action, int slot, float right, float y, const ZIRK::Graphics::Color& colour);
    bool IsUnbound(int action) const;

    bool m_waitingForButton = false;
    int m_cursor = 0;
    int m_column = 0;
    ZIRK::Math::Vector2 m_layoutPosition;
    ANM2 m_sprite;
};
