/*
 * Builds one table of traits by tear variant and answers lookups in it. MakeRows() gives all rows
 * common defaults, then small helpers overwrite single fields for lists of variants, so a later
 * call wins where two name the same variant and field. GetTearVariantTraits() builds the table on
 * its first call and returns references into static storage, which callers may keep until the
 * program ends.
 */
#include "weapons/Entity_Tear_Variants.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace {

// Variants 0 to 38. The helpers index rows without a bounds check, so a higher number in a list
// needs this raised first.
constexpr int32_t kVariantRows = 39;
// Lets colour offsets be written as bytes: 85 * kByte is about 0.33.
constexpr float kByte = 1.0f / 255.0f;

using Rows = std::array<TearVariantTraits, kVariantRows>;

void SetAnimation(Rows& rows, TearAnimation animation, std::initializer_list<int32_t> variants)
{
    for (int32_t v : variants)
        rows[v].Animation = animation;
}

void SetSplash(Rows& rows, TearSplash splash, std::initializer_list<int32_t> variants)
{
    for (int32_t v : variants)
        rows[v].Splash = splash;
}

void SetTint(Rows& rows, const ColorMod& tint, std::initializer_list<int32_t> variants)
{
    for (int32_t v : variants)
        rows[v].SplashTint = tint;
}

// Field is a pointer to a bool member, so one helper serves all the flags. It can only set them;
// unlisted variants keep false.
template <class Field>
void Mark(Rows& rows, Field field, std::initializer_list<int32_t> variants)
{
    for (int32_t v : variants)
        rows[v].*field = true;
}

Rows MakeRows()
{
    Rows rows;
    for (TearVariantTraits& row : rows)
    {
        // Rows in the table start from Regular and BySize, not from the struct's own Idle and
        // None, which remain the answer for variants outside it.
        row.Animation = TearAnimation::Regular;
        row.Splash = TearSplash::BySize;
    }
    SetAnimation(rows, TearAnimation::Blood, {1, 12, 15, 17, 25, 34});
    SetAnimation(rows, TearAnimation::Tooth, {2, 30});
    SetAnimation(rows, TearAnimation::Stone, {22, 26, 27, 28, 29});
    SetAnimation(rows, TearAnimation::Idle, {4});
    SetAnimation(rows, TearAnimation::Sideways, {5, 6, 7, 20});
    SetAnimation(rows, TearAnimation::SlowSpin, {8});
    SetAnimation(rows, TearAnimation::Spin, {9});

    SetSplash(rows, TearSplash::Blood, {1, 12, 15, 17, 25, 33, 34, 35, 37, 38});
    SetSplash(rows, TearSplash::Tooth, {2});
    SetSplash(rows, TearSplash::DarkTooth, {30});
    SetSplash(rows, TearSplash::Bone, {29});
    SetSplash(rows, TearSplash::Coin, {8});
    SetSplash(rows, TearSplash::StoneChips, {18});
    SetSplash(rows, TearSplash::StoneShards, {13, 23, 28});
    SetSplash(rows, TearSplash::Gold, {20});
    // Has to be listed, because an unlisted row splashes by size.
    SetSplash(rows, TearSplash::None, {4, 9, 22});

    Mark(rows, &TearVariantTraits::Oriented, {11, 12, 13, 14, 15, 23, 31, 33, 34});
    // Both variants are in the Oriented list too, as the quarter turn is added to that one.
    Mark(rows, &TearVariantTraits::TurnedQuarter, {14, 15});
    Mark(rows, &TearVariantTraits::Droplets, {0, 16, 24, 27, 33, 34, 35, 36, 37, 38});
    Mark(rows, &TearVariantTraits::ScattersShots, {35, 37, 38});
    Mark(rows, &TearVariantTraits::KeepsSpriteWhenGuided, {2, 22, 26, 27, 28, 29, 30});
    Mark(rows, &TearVariantTraits::SmallSplash, {14, 15});

    SetTint(rows, ColorMod(0.3f, 0.3f, 0.3f, 1.0f, 0.0f, 0.0f, 0.0f), {3, 38});
    SetTint(rows, ColorMod(1.5f, 0.7f, 0.2f, 1.0f, 0.0f, 0.0f, 0.0f), {5});
    SetTint(rows, ColorMod(0.1f, 0.1f, 0.1f, 1.0f, 0.0f, 0.0f, 0.0f), {6, 31});
    SetTint(rows, ColorMod(0.5f, 1.0f, 0.4f, 1.0f, 0.0f, 0.0f, 0.0f), {7});
    SetTint(rows, ColorMod(0.02f, 0.5f, 0.02f, 1.0f, 0.0f, 85 * kByte, 0.0f), {4});
    SetTint(rows, ColorMod(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 70 * kByte, 255 * kByte), {18});
    SetTint(rows, ColorMod(1.0f, 1.0f, 1.0f, 1.0f, 230 * kByte, 230 * kByte, 0.0f), {20});
    SetTint(rows, ColorMod(0.2f, 1.0f, 0.3f, 1.0f, 0.0f, 0.0f, 0.0f), {26});
    SetTint(rows, ColorMod(0.5f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f), {27});
    return rows;
}

} // namespace

const TearVariantTraits& GetTearVariantTraits(int32_t variant)
{
    static const Rows rows = MakeRows();
    // Variants outside the table play "Idle" and end without a splash.
    static const TearVariantTraits beyond;
    // The sign is tested before the cast, which would turn a negative variant into a huge index.
    if (variant < 0 || variant >= kVariantRows)
        return beyond;
    return rows[static_cast<size_t>(variant)];
}
