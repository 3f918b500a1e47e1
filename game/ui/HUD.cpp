#include "ui/HUD.h"

namespace {

constexpr int32_t kBossBarTimer = 8;

} // namespace

void HUD::ShowBossHealth(float fraction)
{
    if (BossBarValue > fraction)
        BossBarDropTimer = kBossBarTimer;
    else if (fraction > BossBarValue && BossBarValue != -1.0f)
    {
        BossBarDropTimer = -1;
        BossBarRiseTimer = kBossBarTimer;
    }
    BossBarValue = fraction;
}
