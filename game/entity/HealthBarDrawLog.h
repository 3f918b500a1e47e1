#pragma once

#include "core/DrawLog.h"

// What the NPCs' health bars draw, recorded while a test attaches a log.
using HealthBarDrawLog = DrawLog<struct HealthBarDrawLogTag>;
