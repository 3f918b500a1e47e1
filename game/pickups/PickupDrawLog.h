#pragma once

#include "core/DrawLog.h"

// What the pickups draw besides their own sprites (the price tags), recorded while a test
// attaches a log.
using PickupDrawLog = DrawLog<struct PickupDrawLogTag>;
