/*
 * Works out the floor bar as a list of animation names, frames and x positions. Compute gets the
 * slot count from CountSlots, centres the row on the screen and passes the pieces to Add in
 * drawing order. When stage 9 has no icon its slot is left out and the later slots move one place
 * left.
 */
#include "core/ids/ChallengeIds.h"
#include "core/ids/RoomIds.h"
#include "cutscene/NightmareBar.h"

#include <algorithm>

namespace {

constexpr float kSlotWidth = 27.0f;
constexpr int kWaveSlots = 7;
constexpr int kSkippableSlot = 8;
constexpr int kSkippableStage = 9;

} // namespace

int NightmareBar::IconFrame(int s, int t)
{
    if (t == StageTypeAlternative)
    {
        if (s <= 4)
            return 3 * (s - 1);
        if (s == 5)
            return 13;
        return s == 6 || s == 7 ? 16 : 17;
    }
    // Integer division pairs the stages: 3 and 4 both give 3 * 1 + t, so type 2 shows frame 5.
    if (s <= 9)
        return 3 * ((s - 1) / 2) + t;
    if (s == 10)
        return 13 + t;
    if (s == 11)
        return 15 + t;
    if (s == 12)
        return 18 + t;
    return 17 + t;
}

int NightmareBar::CountSlots(const Input& in)
{
    if (in.wave)
        return kWaveSlots;
    int c = in.longBar || in.position > 7 || (in.position == 6 && in.param == 0) ? 8 : 6;
    // Later tests win: the end stage overrides the length chosen above, and being on stage 9
    // overrides both.
    if (in.endStage == 6)
        c = 6;
    else if (in.endStage > 7)
        c = 8;
    if (in.currentStage == kSkippableStage)
        c = 9;
    return c;
}

void NightmareBar::Add(const char* animation, int frame, float x)
{
    if (itemCount < kMaxItems)
        items[itemCount++] = {animation, frame, x};
}

NightmareBar NightmareBar::Compute(const Input& in)
{
    NightmareBar bar;
    const int c = CountSlots(in);
    // The row grows when the position lies beyond the counted slots.
    const int n = std::max(c, in.position + 1);
    const bool skipped = in.stageIcons[kSkippableStage] == kNoIcon;
    const float w = in.position > 8 && skipped ? kSlotWidth * n - 27.0f : kSlotWidth * n - 4.0f;
    // With 8 slots on a 480 wide screen, w is 212 and base is 240 - 106 + 11.5 = 145.5.
    const float base = in.screenWidth / 2.0f - w / 2.0f + 11.5f;
    bar.slotCount = c;
    bar.shownSlots = n;
    bar.base = base;
    const auto leftOut = [&](int slot) { return skipped && slot == kSkippableSlot; };
    const auto slotX = [&](int slot) { return base + kSlotWidth * static_cast<float>(skipped && slot > 8 ? slot - 1 : slot); };

    for (int slot = 0; slot < n - 1; ++slot)
        if (!leftOut(slot))
            bar.Add("Connector", 0, slotX(slot) + 13.5f);
    for (int slot = 0; slot <= in.position; ++slot)
        if (!leftOut(slot))
            bar.Add("Levels", in.stageIcons[std::min(slot + 1, kStages - 1)], slotX(slot));
    for (int slot = 0; slot < in.position; ++slot)
        if (!leftOut(slot))
            bar.Add("ClearFloor", 0, slotX(slot));
    for (int slot = in.position + 1; slot < n; ++slot)
        if (!(leftOut(slot) && in.position == 9))
            bar.Add("NotClearFloor", 0, slotX(slot));

    if (in.position < c)
    {
        // Each offset is the last slot's: 5 * 27 = 135 for six slots, 6 * 27 = 162 for a wave run.
        const float offset = c == 6 ? 135.0f : (c == 9 ? 216.0f : (in.wave ? 162.0f : 189.0f));
        bar.Add(in.wave ? "WaveIndicator" : "BossIndicator", 0, base + offset);
    }
    // The test for a positive par time also guards the division below.
    const bool clockShown = !in.wave && in.challenge != ChallengeBossRoomStart && in.position < 6 && in.parTime > 0 &&
                            in.parTime >= in.runTime;
    // The clock goes from the first slot to the sixth as the run time nears par; at half of par it
    // stands at 67.5.
    if (clockShown)
        bar.Add("Clock", 0, base + 135.0f * static_cast<float>(in.runTime) / static_cast<float>(in.parTime));

    float x = base + kSlotWidth * static_cast<float>(in.position) - (in.position > 8 && skipped ? 27.0f : 0.0f);
    if (in.param == 0)
    {
        const int m = std::clamp(in.sceneFrame, 10, 40);
        // The marker slides one slot width between scene frames 10 and 40; at frame 25 it is still
        // 13.5 away.
        const float d = (1.0f - static_cast<float>(m - 10) / 30.0f) * 27.0f;
        x = in.challenge == ChallengeBossRoomStart ? x + d : x - d;
    }
    bar.Add("VemorIndicator", (in.frame / 2) % std::max(1, in.indicatorFrames), x);
    return bar;
}
