/*
 * Shows a character's completion marks as layers of one animation. Load prepares the sprite,
 * Update turns the save's event counters into marks through ReadMarks and sets each layer's frame,
 * and Render draws the result. Marks are stored by layer, not by kind.
 */
#include "ui/CompletionWidget.h"

#include "core/ids/EntityTypeIds.h"
#include "ui/MenuHost.h"
#include "save/PersistentGameData.h"
#include "ui/MenuInput.h"

namespace {

constexpr const char* kWidgetPath = "gfx/ui/completion_widget.anm2";
constexpr const char* kPauseSheet = "gfx/ui/completion_widget_pause.png";
// Base counters of the tracked kinds, and the layer that shows each.
constexpr int kBaseCounters[CompletionWidget::kKindCount] = {27, 41, 55, 69, 83, 97, 116, 130, 144, 173};
// Each layer from 0 to 9 occurs once, so no mark overwrites another; the last kind goes to layer
// 0.
constexpr int kLayers[CompletionWidget::kKindCount] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};

} // namespace

void CompletionWidget::Load(bool pauseVariant)
{
    m_widgetAnm.Load(kWidgetPath, false);
    if (pauseVariant)
    {
        // The sheets are swapped before LoadGraphics, so that it loads the pause sheet.
        for (int layer = 0; layer < kKindCount; ++layer)
        {
            if (m_widgetAnm.GetLayer(layer) != nullptr)
                m_widgetAnm.ReplaceSpritesheet(layer, kPauseSheet);
        }
    }
    m_widgetAnm.LoadGraphics();
    if (!m_widgetAnm.IsPlaying("Idle"))
        m_widgetAnm.Play("Idle", true);
    m_markCount = 0;
}

int CompletionWidget::ReadMarks(const PersistentGameData& data, int playerType, int (&marks)[kKindCount])
{
    int count = 0;
    for (int kind = 0; kind < kKindCount; ++kind)
    {
        // A player type out of range gives 0 for every layer, which clears marks left from an
        // earlier call.
        int mark = 0;
        if (playerType >= 0 && playerType <= PlayerTypeLast)
            mark = static_cast<int>(
                data.GetEventCounter(PersistentGameData::GetCompletionCounterIndex(kBaseCounters[kind], playerType)));
        marks[kLayers[kind]] = mark;
        // Counts kinds, not values: marks of 1 and 2 add one each.
        if (mark != 0)
            ++count;
    }
    return count;
}

void CompletionWidget::Update()
{
    if (!MenuInput::EvenFrame())
        return;
    if (m_widgetAnm.Loaded)
        m_widgetAnm.Update();
    if (g_MenuHost == nullptr)
        return;
    m_markCount = ReadMarks(g_MenuHost->GetPersistentGameData(), PlayerType, m_marks);
    if (m_widgetAnm.GetAnimationData("Idle") == nullptr)
        return;
    // Set after the animation has advanced, so the frame that stays is the mark.
    for (int layer = 0; layer < kKindCount; ++layer)
        m_widgetAnm.SetLayerFrame(layer, m_marks[layer]);
}

void CompletionWidget::Render(const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& scale)
{
    m_widgetAnm.SetScale(scale);
    if (m_widgetAnm.Loaded)
        m_widgetAnm.Render(position);
}
