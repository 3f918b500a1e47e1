#pragma once

#include "core/DrawLog.h"

// The quads a beam's strip, start piece and shadow draw, recorded while a test attaches a log.
using LaserDrawLog = DrawLog<struct LaserDrawLogTag>;
