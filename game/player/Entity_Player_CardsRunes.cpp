/*
 * Carries out the cards numbered 32 to 41. UseRune picks the effect by number, runs it through the
 * local helpers, CardEffects or the room and floor services, and returns true; other numbers
 * return false and leave the player and the rng untouched. The cards from 32 to 39 also show a
 * giant book picture after their effect, while 40 hands over to another card and 41 runs a longer
 * sequence of its own.
 */
#include "player/Entity_Player.h"

#include "Math/Random.h"
#include "core/ids/CardPillIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/PocketCardIds.h"
#include "entity/FeedbackServices.h"
#include "entity/FloorActionServices.h"
#include "entity/FloorChangeServices.h"
#include "entity/RoomServices.h"
#include "player/CardEffects.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

using namespace CardEffects;

constexpr int32_t kBlueFlies = 3;
constexpr int32_t kBlueSpiders = 3;
constexpr float kSpiderThrowDistance = 40.0f;
constexpr int32_t kWingsFrames = 900;
constexpr uint32_t kConversionCacheFlags = 0x41F;
// The pickups of one room that the night rune turns into flies.
constexpr int32_t kMaxFlyPlaces = 64;

// Every grid entity off the outer ring of cells breaks.
void BreakInnerCells()
{
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    if (grid == nullptr)
        return;
    // The bounds leave out the first and last row and column. A grid 15 wide and 9 high gives rows
    // 1 to 7 and columns 1 to 13, and row 2, column 3 becomes cell 3 + 2 * 15 = 33. With fewer
    // than three rows or columns nothing breaks.
    for (int32_t row = 1; row + 1 < grid->GetHeight(); ++row)
        for (int32_t column = 1; column + 1 < grid->GetWidth(); ++column)
            ActiveRoom().DestroyGridAt(column + row * grid->GetWidth(), false);
}

void ThrowSpiders(Entity_Player& player)
{
    player.AddBlueFlies(kBlueFlies, player.Position, nullptr);
    for (int32_t i = 0; i < kBlueSpiders; ++i)
    {
        const float distance = RandomFloat() * kSpiderThrowDistance;
        player.ThrowBlueSpider(player.Position + RandomVector() * distance, Vector2());
    }
}

// Each converted collectible raises two random stats a step; the other free pickups turn
// into blue flies.
bool ConvertPickups(Entity_Player& player, RNG& rng)
{
    Vector2 places[kMaxFlyPlaces];
    int32_t placeCount = 0;
    // Two results come back: the return value drives the stat raises, and placeCount says how many
    // entries of places were filled. kMaxFlyPlaces is passed as the capacity and must match the
    // array size.
    const int32_t converted = ActiveRoom().ConvertFreePickups(places, kMaxFlyPlaces, placeCount);
    for (int32_t i = 0; i < converted; ++i)
    {
        int order[PlayerStats::kStatCount];
        for (int stat = 0; stat < PlayerStats::kStatCount; ++stat)
            order[stat] = stat;
        // Taking the first two entries of a shuffled index list guarantees two different stats for
        // one collectible. The list is rebuilt for the next one, so the same stat can rise again.
        ShuffleInts(order, order + PlayerStats::kStatCount, rng);
        ++player.Stats.StatSteps[order[0]];
        ++player.Stats.StatSteps[order[1]];
    }
    for (int32_t i = 0; i < placeCount; ++i)
        player.AddBlueFlies(1, places[i], nullptr);
    return converted > 0;
}

void UseNightRune(Entity_Player& player, RNG& rng)
{
    const bool converted = ConvertPickups(player, rng);
    player.AddCacheFlags(kConversionCacheFlags);
    // Must follow ConvertPickups and AddCacheFlags, so that the evaluation sees the raised stat
    // steps and knows what to recompute.
    player.EvaluateItems();
    UseItem(player, CollectibleCardBook);
    const int32_t roomType = ActiveRoom().RoomType();
    // An ambush needs at least one converted collectible; pickups that only became flies do not
    // start it.
    if (converted && (roomType == RoomTypeCardAmbushA || roomType == RoomTypeCardAmbushB))
        FloorActions().StartRoomAmbush();
}

} // namespace

bool CardEffects::UseRune(Entity_Player& player, int32_t card, RNG& rng)
{
    switch (card)
    {
    case 32:
        BreakInnerCells();
        Feedback().PlayGiantBook(20, 0);
        return true;
    case 33:
        ActiveRoom().CopyFreePickups(&player);
        Feedback().PlayGiantBook(21, 0);
        return true;
    case 34:
        UseItem(player, CollectibleCardRoomShift);
        Feedback().PlayGiantBook(22, 0);
        return true;
    case 35:
        FloorActions().RemoveLevelCurses();
        player.Health.AddSoulHearts(2);
        Feedback().PlayGiantBook(23, 0);
        return true;
    case 36:
        FloorChanges().ShowLevelMap();
        FloorChanges().ApplyBlueMapEffect();
        Feedback().PlayGiantBook(24, 0);
        return true;
    case 37:
        UseItem(player, CollectibleCardReroll);
        Feedback().PlayGiantBook(25, 0);
        return true;
    case 38:
        ThrowSpiders(player);
        Feedback().PlayGiantBook(26, 0);
        return true;
    case 39:
        LendCollectible(player, CollectibleCardWingsA, kWingsFrames);
        Feedback().PlayGiantBook(27, 0);
        return true;
    case 40:
        // One use in four leaves a new copy of this card. That branch takes an extra rng draw
        // before the rune is chosen, so reordering the two steps changes which rune a given seed
        // yields.
        if (rng.RandomInt(4) == 0)
            SpawnPickupNear(player, PickupCard, CardNumberNothingRune, rng.Next());
        // RandomInt(8) gives 0 to 7, so the card used is one of eight consecutive ids starting at
        // CardRuneFirst.
        player.Pocket.UseCard(player, CardRuneFirst + static_cast<int32_t>(rng.RandomInt(8)));
        return true;
    case 41: UseNightRune(player, rng); return true;
    default: return false;
    }
}
