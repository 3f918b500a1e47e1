/*
 * Brings a player's familiars in line with the items, effects, trinkets and forms held. For most
 * kinds it works out a target number and hands it to CheckFamiliar together with a random
 * generator; tables cover the plain cases, and helpers cover rings, merging sets and shape
 * changers. Shape changers are instead counted, removed and spawned here directly. After the
 * script callback, the familiar items held are totalled for an achievement. The whole pass runs on
 * each evaluation, so its steps set targets rather than add to earlier ones.
 */
#include "player/PlayerStats.h"

#include "player/PlayerView.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Math/Random.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/DamageIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarFamilyIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/SpecialFamiliarIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/EntityList.h"
#include "entity/FeedbackServices.h"
#include "entity/RoomServices.h"
#include "entity/RunStateServices.h"
#include "familiars/Entity_Familiar.h"
#include "items/ItemConfig.h"
#include "player/PlayerStatInputs.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

// A familiar variant fed by one collectible: as many as the copies and effects held.
struct FamiliarFeed
{
    // The kind of familiar whose number is being set.
    int32_t Variant;
    // Supplies both the target number and the generator handed to CheckFamiliar.
    int32_t Collectible;
};

// Pairs of variant and collectible: {1, 8} ties the number of variant 1 to collectible 8.
constexpr FamiliarFeed kFedBefore[] = {
    {1, 8},     {2, 113},   {3, 88},    {4, 99},    {5, 100},   {6, 95},    {7, 67},    {8, 188},
    {9, 163},   {10, 167},  {11, 174},  {20, 131},  {21, 94},   {22, 96},   {23, 98},   {30, 128},
    {31, 57},   {32, 112},  {17, 155},  {16, 170},  {25, 178},  {41, 11},   {42, 187},  {35, 172},
    {50, 264},  {53, 267},  {68, 206},  {51, 265},  {52, 266},  {54, 268},  {75, 321},  {57, 271},
    {56, 270},  {76, 319},  {77, 320},  {65, 279},  {55, 269},  {58, 272},  {59, 273},  {66, 280},
    {67, 281},  {74, 322},
};
// Kept apart from the first table because the capped variant 62 is checked between the two.
constexpr FamiliarFeed kFedAfter[] = {
    {79, 318},  {63, 277},  {61, 275},  {80, 360},  {81, 361},  {82, 362},  {83, 363},  {84, 364},
    {85, 365},  {86, 372},  {87, 384},  {88, 385},  {92, 390},  {89, 387},  {96, 417},  {91, 389},
    {93, 405},  {94, 403},  {95, 404},  {97, 435},  {98, 426},  {99, 430},  {101, 431}, {103, 474},
    {104, 473}, {105, 469}, {106, 468}, {107, 470}, {108, 471}, {109, 472}, {110, 467}, {111, 492},
    {112, 491}, {114, 500}, {116, 509}, {117, 508}, {118, 511}, {119, 518}, {122, 526}, {123, 528},
    {124, 539}, {125, 537}, {126, 542}, {127, 544}, {129, 543}, {130, 548},
};

// Familiars that only the temporary effect of their collectible brings.
constexpr FamiliarFeed kFedByEffect[] = {{48, 107}, {78, 325}, {115, 504}, {120, 516}};

// Rings of four: the first three variants show one to three parts, the fourth a whole ring.
struct Ring
{
    // Index 0 stands for one part, index 2 for three; FeedRing relies on this order.
    int32_t Parts[3];
    // Takes one familiar for each full four held.
    int32_t Whole;
    int32_t Collectible;
    int32_t Achievement;
};
// Both rings follow the same rule, so a further ring needs just a new row here.
constexpr Ring kRings[] = {
    {{44, 45, 46}, 47, 73, AchievementFullFlyRing},
    {{69, 70, 71}, 72, 207, AchievementFullSpiderRing},
};

// Only this familiar is counted per owner.
constexpr int32_t kOwnedFamiliar = 33;
constexpr int32_t kFamiliarHordeCount = 5;
// Left out of the total that CheckFamiliarHorde compares with the threshold.
constexpr int32_t kUncountedFamiliarItems[] = {CollectiblePrettyFly, CollectibleManyLives, CollectibleGlitchStats,
                                              CollectibleGiftOfHits};
// The game state flag and giant-book picture of the trio that merges into one familiar.
constexpr int32_t kTrioStateFlag = 37;
constexpr int32_t kTrioGiantBook = 38;
// The shape changers appear this far from the player, kept this far inside the room.
constexpr float kShapeChangerDistance = 20.0f;
constexpr float kShapeChangerMargin = 20.0f;
// The formed familiar's generator: a fixed state on every evaluation.
constexpr uint32_t kFormFamiliarSeed = 2853650767u;
constexpr uint32_t kFormFamiliarShiftIdx = 35;
constexpr int32_t kFormFamiliarForm = 12;

// Called even when the count is zero, so that CheckFamiliar also receives the target 0 after an
// item is lost.
void Feed(PlayerView& player, const PlayerStatInputs& in, const FamiliarFeed& feed)
{
    player.CheckFamiliar(feed.Variant, in.Held(feed.Collectible), player.GetCollectibleRNG(feed.Collectible));
}

// For callers that work out the target themselves, by a cap, a merge or an effect count.
void Feed(PlayerView& player, int32_t variant, int32_t target, int32_t collectible)
{
    player.CheckFamiliar(variant, target, player.GetCollectibleRNG(collectible));
}

void FeedRing(PlayerView& player, const PlayerStatInputs& in, const Ring& ring)
{
    // Split by four: 6 held give one whole ring and the two-part variant, while 4 held give one
    // whole ring and no part. At most one part variant has a target of 1, and the others are set
    // to 0.
    const int32_t held = in.Held(ring.Collectible);
    for (int32_t part = 0; part < 3; ++part)
        Feed(player, ring.Parts[part], held % 4 == part + 1 ? 1 : 0, ring.Collectible);
    Feed(player, ring.Whole, held / 4, ring.Collectible);
    if (held / 4 >= 1)
        Run::UnlockAchievement(ring.Achievement);
}

// Two angels held together merge into one familiar.
void FeedAngels(PlayerView& player, const PlayerStatInputs& in)
{
    // The merged familiar replaces the pair, so both single variants get a target of 0 and the
    // merged one gets 1, however many copies are held.
    if (in.Has(CollectibleAngelA) && in.Has(CollectibleAngelB))
    {
        Feed(player, 26, 0, CollectibleAngelA);
        Feed(player, 27, 0, CollectibleAngelB);
        Feed(player, 28, 1, CollectibleAngelA);
        Run::UnlockAchievement(AchievementAngelPair);
        Run::UnlockAchievement(AchievementAngelPairAlt);
        return;
    }
    // Clears the merged variant first, so that losing either item undoes the merge and the
    // remaining one is counted by itself again.
    Feed(player, 28, 0, CollectibleAngelA);
    Feed(player, 26, in.Held(CollectibleAngelA), CollectibleAngelA);
    Feed(player, 27, in.Held(CollectibleAngelB), CollectibleAngelB);
}

// Three items held together merge into one familiar, announced once per run.
void FeedTrio(PlayerView& player, const PlayerStatInputs& in)
{
    if (in.Has(CollectibleTrioPartC) && in.Has(CollectibleTrioPartB) && in.Has(CollectibleTrioPartA))
    {
        // The flag is set along with the picture and is not cleared here, so breaking up the trio
        // and completing it again does not replay the announcement.
        if (!RunState().GameStateFlag(kTrioStateFlag))
        {
            RunState().SetGameStateFlag(kTrioStateFlag);
            Feedback().PlayGiantBook(kTrioGiantBook, 0);
        }
        Feed(player, 102, 1, CollectibleTrioPartA);
        Feed(player, 90, 0, CollectibleTrioPartC);
        Feed(player, 64, 0, CollectibleTrioPartB);
        Feed(player, 24, 0, CollectibleTrioPartA);
        return;
    }
    // Same rule as for the angels: without the full set the merged variant goes to 0 and the parts
    // follow their own counts.
    Feed(player, 102, 0, CollectibleTrioPartA);
    Feed(player, 90, in.Held(CollectibleTrioPartC), CollectibleTrioPartC);
    Feed(player, 64, in.Held(CollectibleTrioPartB), CollectibleTrioPartB);
    Feed(player, 24, in.Held(CollectibleTrioPartA), CollectibleTrioPartA);
}

// The shape-changing familiars are told apart by their changing form, whatever their variant.
void CheckShapeChangers(PlayerView& player, int32_t wanted)
{
    // Familiars found first are kept up to the wanted number and the surplus is removed. With 3
    // present and 2 wanted, the third goes and the spawn loop below does nothing; with 1 present
    // it spawns one more.
    int32_t kept = 0;
    if (EntityList* list = ActiveRoom().RoomEntities())
        for (Entity* entity : list->QueryType(EntFamiliar, -1, -1, false, false))
        {
            Entity_Familiar* familiar = Entity_Familiar::FromEntity(entity);
            if (familiar == nullptr || !familiar->FormChanging)
                continue;
            if (kept < wanted)
                ++kept;
            else
                familiar->Remove();
        }
    const RoomGrid* grid = CurrentStepFacts().Grid;
    // The counter also advances when a spawn yields no familiar, so a failed attempt uses up its
    // turn and the loop still ends.
    for (; kept < wanted; ++kept)
    {
        // Scales the random number by a full turn in radians to pick a direction around the
        // player.
        const float angle = 6.2831853f * RandomFloat();
        Vector2 position = player.Position + Vector2(std::cos(angle), std::sin(angle)) * kShapeChangerDistance;
        // Without a grid the position is used as it is.
        if (grid != nullptr)
            position = grid->ClampPosition(position, kShapeChangerMargin, kShapeChangerMargin, kShapeChangerMargin, kShapeChangerMargin);
        // Drawn from the item's own generator, so spawns in the same pass take successive values.
        const uint32_t seed = player.GetCollectibleRNG(CollectibleShapeChangers).Next();
        Entity_Familiar* familiar = Entity_Familiar::FromEntity(
            ActiveRoom().Spawn(EntFamiliar, FamiliarShapeChanger, position, Vector2(), &player, 0, seed));
        if (familiar == nullptr)
            continue;
        familiar->SetPlayer(&player);
        // This mark is what the search above looks for; without it the next evaluation would miss
        // the familiar and spawn another.
        familiar->FormChanging = true;
        familiar->ChangeMirageFamiliarForm();
        familiar->Update();
    }
}

// Adds up held familiar items, with duplicates counting separately, and unlocks the achievement at
// five. Items with a zero count are skipped before their held number is read, and ids without a
// configuration entry are passed over.
void CheckFamiliarHorde(const PlayerStatInputs& in)
{
    const ItemConfig* items = Run::ItemConfiguration();
    if (items == nullptr)
        return;
    int32_t held = 0;
    // The merged item is the last collectible the game ships.
    for (int32_t id = 1; id <= CollectibleMerged; ++id)
    {
        const ItemConfig::Item* item = items->GetCollectible(id);
        if (in.Count(id) == 0 || item == nullptr || item->Type != ItemConfig::ITEM_FAMILIAR ||
            std::find(std::begin(kUncountedFamiliarItems), std::end(kUncountedFamiliarItems), id) !=
                std::end(kUncountedFamiliarItems))
            continue;
        held += in.Held(id);
    }
    if (held >= kFamiliarHordeCount)
        Run::UnlockAchievement(AchievementFamiliarHorde);
}

} // namespace

void PlayerStats::EvaluateFamiliars(PlayerView& player, const PlayerStatInputs& in)
{
    for (const FamiliarFeed& feed : kFedBefore)
        Feed(player, in, feed);
    // Extra copies of this item bring no further familiar.
    Feed(player, 62, std::min(1, in.Count(CollectibleHitImmune)), CollectibleHitImmune);
    for (const FamiliarFeed& feed : kFedAfter)
        Feed(player, in, feed);
    Feed(player, 121, in.Subject().BonusFamiliars, CollectibleHitFamiliarBoost);
    Feed(player, 100, in.Count(CollectibleDropperBoost), CollectibleDropperBoost);
    // Copies beyond the tenth add nothing.
    Feed(player, kOwnedFamiliar, std::min(10, in.Count(CollectiblePrettyFly)), CollectiblePrettyFly);
    // Rounds up to one familiar per nine: 1 to 9 give 1, 10 gives 2, and 0 gives none.
    Feed(player, 40, (in.Count(CollectibleManyLives) + 8) / 9, CollectibleManyLives);
    // Asks just whether the effect is present, so stacked effects still bring one familiar.
    Feed(player, 14, in.HasEffect(CollectibleHitCostumeEffect) ? 1 : 0, CollectibleHitCostumeEffect);
    Feed(player, 60, in.HasEffect(CollectibleHitEffect) ? 1 : 0, CollectibleHitEffect);
    for (const Ring& ring : kRings)
        FeedRing(player, in, ring);
    for (const FamiliarFeed& feed : kFedByEffect)
        Feed(player, feed.Variant, in.EffectCount(feed.Collectible), feed.Collectible);
    FeedAngels(player, in);
    FeedTrio(player, in);
    // Raised to at least 0, since the number is compared with a count that starts there.
    CheckShapeChangers(player, std::max(0, in.Held(CollectibleShapeChangers)));
    // A local generator, reseeded with the same constants on each evaluation, so this check does
    // not advance any of the player's item generators.
    RNG formRng;
    formRng.SetSeed(kFormFamiliarSeed, kFormFamiliarShiftIdx);
    player.CheckFamiliar(113, in.Form(kFormFamiliarForm) ? 1 : 0, formRng);
    player.CheckFamiliar(12, in.Trinket(TrinketFamiliarA) ? 1 : 0, player.GetTrinketRNG(TrinketFamiliarA));
    player.CheckFamiliar(13, in.Trinket(TrinketFamiliarB) ? 1 : 0, player.GetTrinketRNG(TrinketFamiliarB));
    player.CheckFamiliar(15, in.TrinketEffectCount(TrinketKillEffectB) > 0 ? 1 : 0,
                         player.GetTrinketRNG(TrinketKillEffectB));
    // Runs once the targets above have been applied, so scripts act on the finished set.
    LuaCallbacks::PostEvaluateItems(player.ToPlayer(), CacheFamiliars);
    CheckFamiliarHorde(in);
}
