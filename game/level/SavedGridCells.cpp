/*
 * Gives a room's saved cells storage at the first write that needs it, with deep copies and a
 * shared empty array for reads before that.
 */
#include "level/SavedGridCells.h"

namespace {

const SavedGridCells::Cells kEmptyCells{};

} // namespace

SavedGridCells::SavedGridCells(const SavedGridCells& other)
    : m_cells(other.m_cells != nullptr ? std::make_unique<Cells>(*other.m_cells) : nullptr)
{
}

SavedGridCells& SavedGridCells::operator=(const SavedGridCells& other)
{
    if (this == &other)
        return *this;
    // An empty source frees the cells here; otherwise existing storage is reused, and memory is
    // allocated only when there is none.
    if (other.m_cells == nullptr)
        m_cells.reset();
    else if (m_cells != nullptr)
        *m_cells = *other.m_cells;
    else
        m_cells = std::make_unique<Cells>(*other.m_cells);
    return *this;
}

void SavedGridCells::Set(size_t index, const GridEntity::Desc& cell)
{
    // Once cells exist, an empty cell must be written too, or the old one would remain.
    if (m_cells == nullptr && cell == GridEntity::Desc())
        return;
    Own()[index] = cell;
}

const SavedGridCells::Cells& SavedGridCells::Read() const
{
    return m_cells != nullptr ? *m_cells : kEmptyCells;
}

SavedGridCells::Cells& SavedGridCells::Own()
{
    if (m_cells == nullptr)
        m_cells = std::make_unique<Cells>();
    return *m_cells;
}
