#pragma once

#include "Canvas.h"

// The 32 x 32 icon of collectible id, shared by the item files and the pages that list items.
Canvas CollectibleIcon(int id);
