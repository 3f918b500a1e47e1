#pragma once

#include "core/DrawLog.h"

// What the room draws, recorded while a test attaches a log.
using RoomDrawLog = DrawLog<struct RoomDrawLogTag>;
