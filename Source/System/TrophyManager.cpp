#include "System/TrophyManager.h"

namespace ZIRK::System {

TrophyManager g_TrophyManager;

} // namespace ZIRK::System
