#include "System/LeaderboardManager.h"

namespace ZIRK::System {

LeaderboardManager g_LeaderboardManager;

} // namespace ZIRK::System
