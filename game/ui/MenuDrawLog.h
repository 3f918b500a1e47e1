#pragma once

#include "core/DrawLog.h"

// What the menus draw, recorded while a test attaches a log.
using MenuDrawLog = DrawLog<struct MenuDrawLogTag>;
