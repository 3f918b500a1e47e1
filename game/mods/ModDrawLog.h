#pragma once

#include "core/DrawLog.h"

// What the mod manager draws for the characters and cards mods add, recorded while a test
// attaches a log.
using ModDrawLog = DrawLog<struct ModDrawLogTag>;
