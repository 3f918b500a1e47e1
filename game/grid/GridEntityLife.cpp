/*
 * One file-local total, raised by each destructor run and never reset here.
 */
#include "grid/GridEntityLife.h"

namespace {

uint64_t g_destroyedGridEntities = 0;

} // namespace

GridEntityLife::~GridEntityLife()
{
    ++g_destroyedGridEntities;
}

uint64_t GridEntityLife::GetDestroyedCount()
{
    return g_destroyedGridEntities;
}
