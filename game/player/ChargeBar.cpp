/*
 * Works out how full the two charge bars are, picks their animations and draws them. Draw is the
 * way in: it turns the facts and the counter into percentages, lets ChooseAnimation set each bar's
 * animation and say whether it shows, and passes the shown ones to RenderBar. The progress of an
 * animation lives in the ANM2 objects, so what a call chooses depends on what the previous one
 * left there.
 */
#include "player/ChargeBar.h"

#include <algorithm>
#include <string_view>

#include "animation/ANM2.h"
#include "player/ChargeBarDrawLog.h"
#include "core/ids/WeaponIds.h"

using ZIRK::Math::Vector2;

namespace {

// The counter of the second bar is full at this many.
constexpr float kCounterFull = 150.0f;
constexpr int32_t kCounterShownFrom = 6;
constexpr float kBarX = 12.0f;
constexpr float kBarY = -35.0f;
// The second bar stands above the weapon bar while both show.
constexpr float kCounterRise = 13.0f;

void RenderBar(ANM2& bar, const char* which, const Vector2& at)
{
    const std::string_view name = bar.MainAnimation.GetName();
    // The name is a string view with no promised terminator, so its length is passed as the
    // precision.
    ChargeBarDrawLog::Write("%s %.*s frame %d at %.1f,%.1f", which, static_cast<int>(name.size()), name.data(),
                            static_cast<int>(bar.GetFrame()), at.X, at.Y);
    bar.Render(at);
}

int32_t Ratio(float charge, float span)
{
    return static_cast<int32_t>(std::min(100.0f, std::max(0.0f, charge * 100.0f / span)));
}

int32_t RatioAbove(int32_t charge, int32_t floor, float span)
{
    // The floor is a threshold and is not subtracted: charge 2 over floor 1 with span 30 gives 6
    // percent, not 3.
    return charge <= floor ? 0 : Ratio(static_cast<float>(charge), span);
}

int32_t RingPercent(int32_t charge, int32_t maxDelay)
{
    if (charge < maxDelay)
        return 0;
    const float m = static_cast<float>(maxDelay);
    // The first maxDelay frames do not count and the next two fill the ring: with maxDelay 10,
    // charge 10 gives 0, 20 gives 50 and 30 or more gives 100.
    const float held = static_cast<float>(std::min(charge, 3 * maxDelay)) - m;
    return static_cast<int32_t>(std::min(100.0f, std::max(0.0f, held / (2.0f * m) * 100.0f)));
}

bool Holds(const ChargeBar::Facts& facts, int32_t kind)
{
    return (facts.WeaponKinds & (1u << kind)) != 0;
}

} // namespace

int32_t ChargeBar::WeaponPercent(const Facts& facts)
{
    const int32_t c = facts.Charge;
    const float m = static_cast<float>(facts.MaxFireDelay);
    // Several kinds may be held at once; the first test that matches decides, so the order of
    // these tests is their priority.
    if (Holds(facts, WeaponTypeBloodBeam) || Holds(facts, WeaponTypeChargedBurst))
        return RatioAbove(c, 0, m);
    if (Holds(facts, WeaponTypeCircleLaser))
        return RingPercent(c, facts.MaxFireDelay);
    if (Holds(facts, WeaponTypeSwingingKnife))
    {
        const bool quickCharge = (facts.StreamItem || facts.BeamItem || facts.ScatterItem) && !facts.ChargeItem;
        return RatioAbove(c, 1, (quickCharge ? 2.0f : 3.0f) * m);
    }
    if (Holds(facts, WeaponTypeKnife))
        return RatioAbove(c, 1, 4.0f * m);
    if (Holds(facts, WeaponTypeTears))
    {
        // With SmallTearsItem the charge item is passed over, and StreamItem can still fill the
        // bar over twice the delay.
        if (facts.ChargeItem && !facts.SmallTearsItem)
            return RatioAbove(c, 0, m);
        if (facts.StreamItem)
            return RatioAbove(c, 0, 2.0f * m);
    }
    return 0;
}

int32_t ChargeBar::CounterPercent(int32_t counter)
{
    const int32_t percent = Ratio(static_cast<float>(counter), kCounterFull);
    // A counter of 8 truncates to 5 percent and counts as empty; 9 gives 6 and shows.
    return percent < kCounterShownFrom ? 0 : percent;
}

bool ChargeBar::ChooseAnimation(ANM2& bar, int32_t percent)
{
    Animation& track = bar.MainAnimation;
    if (percent == 0)
    {
        if (!track.GetName().empty())
            bar.Play("Disappear", false);
    }
    else if (percent == 100)
    {
        // A looping animation is the settled full bar: leave it be.
        if (!track.IsLooping())
        {
            if (track.GetName() != "StartCharged")
                bar.Play("StartCharged", false);
            else if (bar.IsFinished("StartCharged"))
                bar.Play("Charged", false);
        }
    }
    else
    {
        // The percentage is used directly as the frame number, so the bar follows the charge
        // instead of playing by itself.
        bar.SetFrame("Charging", static_cast<float>(percent));
        bar.Stop();
    }
    // A partly filled bar is held on a still frame, so percent keeps it shown; an empty one shows
    // only while its track is still playing.
    return track.Playing || percent > 0;
}

void ChargeBar::Draw(ANM2& weaponBar, ANM2& counterBar, const Facts& facts, int32_t counter,
                     const Vector2& screenPosition, float scale)
{
    const Vector2 weaponSpot(kBarX * scale, kBarY * scale);
    // Chosen before the counter bar, whose place depends on whether this one shows.
    const bool weaponShown = ChooseAnimation(weaponBar, WeaponPercent(facts));
    if (counter >= 0)
    {
        Vector2 counterSpot = weaponSpot;
        if (weaponShown)
            counterSpot.Y -= kCounterRise;
        if (ChooseAnimation(counterBar, CounterPercent(counter)))
            RenderBar(counterBar, "counter", screenPosition + counterSpot);
    }
    if (weaponShown)
        RenderBar(weaponBar, "weapon", screenPosition + weaponSpot);
}
