#pragma once

namespace ZIRK::System {

// The platform leaderboard service. Least form: no board is ever found.
class LeaderboardManager
{
public:
    void Init() {}
};

extern LeaderboardManager g_LeaderboardManager;

} // namespace ZIRK::System
