#pragma once

#include "core/DrawLog.h"

// What a beam draws (strip, start piece, shadow, straight pieces), recorded while a test attaches a log.
using LaserDrawLog = DrawLog<struct LaserDrawLogTag>;
