/*
 * Ties each pill effect number to its handler and announcer line, and scrambles text into
 * unreadable letters. RowOf indexes the table directly, so a row's position is its effect number.
 * Inserting or reordering rows would hand effects the wrong handler and voice.
 */
#include "player/PillEffects.h"

#include <array>
#include <string>

#include "Math/Random.h"
#include "core/ids/PillIds.h"

namespace PillEffects {
namespace {

// Indexed by effect; the voice and its delay in frames.
const std::array<Row, PillEffectBuiltEnd> kRows = {{
    {Fart, 328, 0},
    {Hurt, 329, 60},
    {SoulHearts, 330, 70},
    {SwapKeysBombs, 332, 70},
    {BombShower, 339, 30},
    {FullHealth, 340, 70},
    {ContainersDown, 342, 55},
    {ContainersUp, 343, 70},
    {OddLook, 345, 50},
    {Spores, 357, 60},
    {FlyFriend, 356, 45},
    {RangeDown, 359, 60},
    {RangeUp, 360, 70},
    {SpeedDown, 363, 60},
    {SpeedUp, 364, 70},
    {TearsDown, 367, 60},
    {TearsUp, 368, 70},
    {LuckDown, 351, 60},
    {LuckUp, 352, 70},
    {RandomRoom, 369, 60},
    {Charge, 324, 50},
    {HeartSpill, 344, 0},
    {Daze, 353, 0},
    {RevealFloor, 362, 60},
    {Charm, 355, 40},
    {LostCurse, 326, 70},
    {Cloud, 350, 0},
    {SlantLook, 358, 60},
    {Ward, 406, 45},
    {Dizzy, 399, 40},
    {DungTrail, 409, 80},
    {DarkLook, 412, 60},
    {Grow, 405, 1},
    {Shrink, 411, 1},
    {SpidersFromPoop, 402, 30},
    {SpiderSwarm, 403, 5},
    {Rampage, 407, 5},
    {Blur, 410, 30},
    {FlySwarm, 452, 30},
    {SlipperyRing, 443, 30},
    {SlowRing, 444, 30},
    {SlowTime, 454, 30},
    {FastTime, 453, 30},
    {ActiveEcho, 451, 30},
    {HeavyTear, 448, 70},
    {ActiveStar, 446, 30},
    {RepeatPill, 445, 60},
}};

} // namespace

std::string Garble(const std::string& text)
{
    std::string garbled = text;
    // Digits and punctuation become lowercase letters too. Letters are drawn again on each call,
    // so a caller that needs a steady result has to keep the returned string.
    for (char& c : garbled)
        if (c != ' ')
            c = static_cast<char>('a' + RandomInt(26));
    return garbled;
}

const Row* RowOf(int32_t effect)
{
    // Both ends are checked before indexing, so callers must expect null for a negative number or
    // one at the end value.
    if (effect < 0 || effect >= PillEffectBuiltEnd)
        return nullptr;
    return &kRows[static_cast<size_t>(effect)];
}

} // namespace PillEffects
