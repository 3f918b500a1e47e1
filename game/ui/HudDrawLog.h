#pragma once

#include "core/DrawLog.h"

// What the HUD and the minimap draw, recorded while a test attaches a log.
using HudDrawLog = DrawLog<struct HudDrawLogTag>;
