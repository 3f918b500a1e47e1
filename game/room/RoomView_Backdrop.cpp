/*
 * Switches the room's backdrop to a given type, or picks one from the current level and the run's
 * difficulty as a room is built.
 */
#include "room/RoomView.h"

#include "entity/RoomServices.h"
#include "room/Backdrop.h"
#include "room/Room.h"
#include "room/RunningGame.h"

void RoomView::SetBackdropType(int32_t type, const Level& level)
{
    Backdrop& backdrop = GetBackdrop();
    m_backdropType = type;
    backdrop.Init(type, DescribeForBackdrop(level, false));
    // Read after Init, so the view holds the surfaces as the new type left them.
    SetBackdropSurfaces(backdrop.GetFloorSurface(), backdrop.GetWallSurface());
}

void RoomView::ChooseOrPaintBackdrop()
{
    const Level* level = Running().CurrentLevel();
    if (level == nullptr)
        return;
    const int32_t difficulty = CurrentStepFacts().Difficulty;
    const bool waveMode = difficulty == 2 || difficulty == 3;
    if (HasBackdrop())
        InitBackdrop(*level, waveMode, false);
    else
        m_backdropType = ChooseBackdropType(*level, waveMode);
}
