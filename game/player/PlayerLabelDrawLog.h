#pragma once

#include "core/DrawLog.h"

// The off-screen player label (text, centre, scale, alpha), recorded while a test attaches a log.
using PlayerLabelDrawLog = DrawLog<struct PlayerLabelDrawLogTag>;
