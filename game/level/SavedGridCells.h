#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "grid/GridEntity.h"

// The cells a room kept of itself when it was left. Most records of a floor (and the copies
// the run state keeps of them) never hold a room that was left, so the 14 KiB of cells are
// made at the first write; until then every cell reads as an empty one.
class SavedGridCells
{
public:
    static constexpr size_t kCells = 448;
    using Cells = std::array<GridEntity::Desc, kCells>;

    SavedGridCells() = default;
    SavedGridCells(const SavedGridCells& other);
    SavedGridCells& operator=(const SavedGridCells& other);
    SavedGridCells(SavedGridCells&& other) noexcept = default;
    SavedGridCells& operator=(SavedGridCells&& other) noexcept = default;
    ~SavedGridCells() = default;

    static constexpr size_t size() { return kCells; }

    const GridEntity::Desc& operator[](size_t index) const { return Read()[index]; }
    // Writable access makes the cells.
    GridEntity::Desc& operator[](size_t index) { return Own()[index]; }

    const GridEntity::Desc* begin() const { return Read().data(); }
    const GridEntity::Desc* end() const { return Read().data() + kCells; }
    GridEntity::Desc* begin() { return Own().data(); }
    GridEntity::Desc* end() { return Own().data() + kCells; }

    // Stores cell without making the cells when it is an empty one and none were made.
    void Set(size_t index, const GridEntity::Desc& cell);
    bool HasCells() const { return m_cells != nullptr; }

private:
    const Cells& Read() const;
    Cells& Own();

    std::unique_ptr<Cells> m_cells;
};
