#pragma once

#include "core/DrawLog.h"

// What the charge bars draw, recorded while a test attaches a log.
using ChargeBarDrawLog = DrawLog<struct ChargeBarDrawLogTag>;
