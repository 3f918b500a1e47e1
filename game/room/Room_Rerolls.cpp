/*
 * Changes the loose contents of a room in bulk: pickups are rerolled, repriced, copied, gambled,
 * absorbed, stored or released, and rocks become other grid entities. The pickup methods, apart
 * from the release, walk the room through ForEachPickup, where a small predicate decides which
 * pickups a visit touches. Chance comes partly from the global generator and partly from an RNG
 * the caller passes in, so adding or reordering a draw changes later results for the same seed.
 * Storing and releasing form a pair that shares only the caller's list of StoredPickup records.
 */
#include "room/Room.h"

#include <algorithm>
#include <iterator>

#include "Math/Random.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/PocketCardIds.h"
#include "core/ids/TrinketIds.h"
#include "items/PoolServices.h"
#include "grid/GridEntity.h"
#include "level/RoomDescriptor.h"
#include "pickups/Entity_Pickup.h"
#include "player/Entity_Player.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kAbsorbedTimeout = 4;
constexpr float kCopySpotStep = 40.0f;

// Calls visit for each pickup of the room that was there before the walk began; what the visit
// spawns joins the list behind them.
template <typename Visit>
void ForEachPickup(Room& room, Visit visit)
{
    if (room.GetEntities() == nullptr)
        return;
    const auto& entities = room.GetEntities()->GetRoomList();
    // The count is taken once, so a visit that spawns copies does not go on to copy those as well.
    // The loop never checks it again, so a visit must not shorten the list.
    const uint32_t count = entities.Count;
    for (uint32_t i = 0; i < count; ++i)
        if (auto* pickup = Entity_Pickup::From(entities.Data[i]); pickup != nullptr && !pickup->IsDead())
            visit(room, *pickup);
}

bool IsPedestal(const Entity_Pickup& pickup)
{
    return pickup.Variant == PickupCollectible;
}

bool IsEmptyPedestal(const Entity_Pickup& pickup)
{
    return IsPedestal(pickup) && pickup.SubType == 0;
}

// For these variants subtype 0 means open. The flag widens the test to spiked and counting chests:
// storing passes true and leaves them behind when open, while duplicating and gambling pass false
// and still act on them.
bool IsOpenChest(const Entity_Pickup& pickup, bool withSpikedAndCounting)
{
    if (pickup.SubType != 0)
        return false;
    switch (pickup.Variant)
    {
    case PickupChest:
    case PickupBombChest:
    case PickupLockedChest:
    case PickupEternalChest: return true;
    case PickupSpikedChest:
    case PickupCountingChest: return withSpikedAndCounting;
    default: return false;
    }
}

Entity* SpawnPickup(Room& room, int32_t variant, int32_t subtype, const Vector2& at, Entity* spawner, uint32_t seed)
{
    return room.Spawn(EntPickup, variant, at, Vector2(), spawner, subtype, seed);
}

void Copy(Room& room, const Entity_Pickup& pickup, Entity* spawner, float step)
{
    // A trinket's subtype is not carried over, while other pickups keep theirs. The copy also
    // takes the original's InitSeed instead of a fresh one.
    const int32_t subtype = pickup.Variant == PickupTrinket ? 0 : pickup.SubType;
    SpawnPickup(room, pickup.Variant, subtype, room.FreePickupSpawnPosition(pickup.Position, step, false), spawner,
                pickup.InitSeed);
}

void LeavePoof(Room& room, const Vector2& at)
{
    room.Spawn(EntEffect, EffectPoof, at, Vector2(), nullptr, 0, Random());
}

// The kind an unpriced pickup turns into, drawn from the global generator; the trinket that
// favours other kinds makes a heart draw again most of the time.
int32_t DrawRerolledVariant(Entity_Player* player)
{
    for (;;)
    {
        // Gives 10 to 60 in steps of ten; a remainder of 3, for example, gives 40. The draws below
        // run in order and later ones overwrite earlier ones, so a pill can replace a card that
        // has just replaced a key.
        int32_t variant = 10 * static_cast<int32_t>(Random() % 6 + 1);
        if (variant == PickupLockedChest && Random() % 2 == 0)
            variant = PickupHeart;
        if (variant == PickupChest && Random() % 3 == 0)
            variant = PickupCoin;
        if (Random() % 10 == 0)
            variant = (Random() & 1) == 0 ? PickupKey : PickupBomb;
        if (Random() % 15 == 0)
            variant = PickupCard;
        if (Random() % 15 == 0)
            variant = PickupPill;
        // Returns at once, so a trinket replaces whatever was drawn before and skips the heart
        // check.
        if (Random() % 20 == 0)
            return PickupTrinket;
        // The trinket's own RNG advances only when the draw is a heart and the player holds the
        // trinket. Four results out of five send the loop round again; a null player never
        // redraws.
        const bool drawAgain = variant == PickupHeart && player != nullptr && player->Inventory.HasTrinket(TrinketFewerHearts) &&
                               player->GetTrinketRNG(TrinketFewerHearts).RandomInt(5) != 0;
        if (!drawAgain)
            return variant;
    }
}

// The shop's price of a priced pedestal, halved on the sale slot.
void PriceAgain(Room& room, Entity_Pickup& pickup)
{
    int32_t price = room.Shop().GetShopItemPrice(pickup.Variant, pickup.SubType);
    const RoomDescriptor* descriptor = room.GetDescriptor();
    // A room without a sale slot (-1) halves nothing, though its wares' slots read -1 too.
    if (descriptor != nullptr && descriptor->ShopItemDiscountIdx >= 0 &&
        descriptor->ShopItemDiscountIdx == pickup.ShopItemId)
        price = HalvePrice(price);
    pickup.SetPrice(price);
}

bool IsRockToReroll(const GridEntity& grid)
{
    switch (grid.GetType())
    {
    case GridEntityType::Rock:
    case GridEntityType::RockBlock:
    case GridEntityType::RockTinted:
    case GridEntityType::RockBomb:
    case GridEntityType::RockAlt:
    // Rock types without collision are left as they are.
    case GridEntityType::RockSuperSpecial: return grid.GetCollisionClass() != GridCollisionClass::None;
    default: return false;
    }
}

uint32_t DrawPoopVariant(RNG& rng)
{
    // The limits are cumulative, so each share is the gap between neighbours: 0.75 is past 0.6 but
    // under 0.8 and gives variant 2, a span of 0.2. The last line splits what remains above 0.97
    // between 4 and 3.
    const float f = rng.RandomFloat();
    if (f < 0.6f)
        return 0;
    if (f < 0.8f)
        return 2;
    if (f < 0.95f)
        return 1;
    if (f < 0.97f)
        return 5;
    return f < 0.98f ? 4 : 3;
}

void RerollRock(Room& room, int32_t cell, bool special, RNG& rng)
{
    const int32_t kind = static_cast<int32_t>(rng.RandomInt(6));
    GridEntityType type = GridEntityType::Rock;
    if (special)
        type = rng.RandomInt(20) == 0 && Run::IsAchievementUnlocked(AchievementSpecialRock)
                   ? GridEntityType::RockSuperSpecial
                   : GridEntityType::RockTinted;
    uint32_t variant = 0;
    constexpr GridEntityType kByKind[] = {GridEntityType::Poop, GridEntityType::RockBomb, GridEntityType::RockAlt,
                                          GridEntityType::RockBlock, GridEntityType::TNT};
    if (kind == 0)
        variant = DrawPoopVariant(rng);
    // Kinds 0 to 4 replace the type chosen above, even on the special cell. Only kind 5 keeps it,
    // which leaves a plain rock elsewhere.
    if (kind < 5)
        type = kByKind[kind];
    room.SetGridPath(cell, 0);
    room.RemoveGridEntity(cell, 0, false);
    room.SpawnGridEntity(cell, type, variant, rng.Next(), 0);
}

bool IsCopiedByTheCopier(const Entity_Pickup& pickup)
{
    switch (pickup.Variant)
    {
    case PickupBomb:
    case PickupKey:
    case PickupCoin:
    case PickupBombChest:
    case PickupEternalChest:
    case PickupCountingChest:
    case PickupSack:
    case PickupHeart:
    case PickupBattery:
    case PickupLockedChest:
    case PickupPill:
    case PickupSpikedChest:
    case PickupTrinket:
    case PickupChest: return true;
    // Cards are copied except this rune, so the copier cannot pick it from the floor.
    case PickupCard: return pickup.SubType != CardNumberCopyRune;
    default: return false;
    }
}

bool IsStorable(const Entity_Pickup& pickup)
{
    return pickup.CanReroll() && pickup.Price == 0 && !IsEmptyPedestal(pickup) && !IsOpenChest(pickup, true);
}

} // namespace

void Room::RerollRoomPedestals()
{
    // Done once ahead of the walk; inside the visit it would wipe the list between one pedestal
    // and the next.
    Pools().ResetRoomBlacklist();
    ForEachPickup(*this, [](Room&, Entity_Pickup& pickup) {
        // Empty pedestals stay empty, and a pedestal with the options flag is rerolled only while
        // its Timeout is negative.
        if (!IsPedestal(pickup) || pickup.SubType == 0 || (pickup.TheresOptionsPickup && pickup.Timeout >= 0))
            return;
        pickup.Morph(EntPickup, PickupCollectible, 0, true);
        pickup.Touched = false;
    });
}

void Room::RerollRoomPickups(Entity* player)
{
    // The shop is reshuffled first, so the walk below starts from the list as the reshuffle leaves
    // it.
    if (GetType() == ROOM_SHOP)
        m_shop.ShopReshuffle(true, true);
    auto* owner = Entity_Player::From(player);
    ForEachPickup(*this, [owner](Room& current, Entity_Pickup& pickup) {
        // A priced pedestal keeps its item and only gets a new price. Other priced pickups become
        // shop items, and unpriced ones, pedestals included, take a drawn kind if CanReroll allows
        // it.
        if (IsPedestal(pickup) && pickup.Price != 0)
            PriceAgain(current, pickup);
        else if (pickup.CanReroll())
            pickup.Morph(EntPickup, pickup.Price != 0 ? PickupShopItem : DrawRerolledVariant(owner), 0, true);
    });
}

void Room::RerollRoomRocks(RNG& rng)
{
    // Keeps the special cell off the outer ring: a width of 15 draws 0 to 12 and gives columns 1
    // to 13. Both grid sides must exceed 2. The cell is chosen without looking at its contents, so
    // a call may meet no special rock at all.
    const int32_t column = static_cast<int32_t>(rng.RandomInt(static_cast<uint32_t>(GetGridWidth() - 2))) + 1;
    const int32_t row = static_cast<int32_t>(rng.RandomInt(static_cast<uint32_t>(GetGridHeight() - 2))) + 1;
    const int32_t special = GetGridIndexAt(column, row);
    if (EntityList* list = GetEntities())
        for (Entity* entity : list->GetRoomList())
            if (entity->Type == NpcCornFly && entity->GetParent() == nullptr)
                entity->Remove();
    for (int32_t cell = 0; cell < GetGridSize(); ++cell)
        if (const GridEntity* grid = GetGridEntity(cell); grid != nullptr && IsRockToReroll(*grid))
            RerollRock(*this, cell, cell == special, rng);
    // A second pass, so that PostInit runs only once every rock has been replaced and neighbours
    // are final. It covers all grid entities except walls, not just the new ones.
    for (int32_t cell = 0; cell < GetGridSize(); ++cell)
        if (GridEntity* grid = GetGridEntity(cell); grid != nullptr && grid->GetType() != GridEntityType::Wall)
            grid->PostInit();
}

void Room::DuplicateRoomPickups(Entity* player, int32_t item)
{
    ForEachPickup(*this, [player, item](Room& room, Entity_Pickup& pickup) {
        // Pedestals holding the given item are skipped, so that item does not duplicate itself.
        if (!pickup.CanReroll() || (IsPedestal(pickup) && (pickup.SubType == item || pickup.SubType == 0)) ||
            IsOpenChest(pickup, false))
            return;
        Copy(room, pickup, player, kCopySpotStep);
    });
}

void Room::CopyRandomRoomPickup(RNG& rng)
{
    uint32_t count = 0;
    ForEachPickup(*this, [&count](Room&, Entity_Pickup& pickup) { count += IsCopiedByTheCopier(pickup) ? 1 : 0; });
    if (count == 0)
        return;
    // Picks evenly among the counted pickups by counting down. With three matches and a draw of 1,
    // the first match lowers it to 0 and the second is picked. Both walks must use the same
    // predicate, or picked could still be null at the spawn.
    uint32_t left = rng.RandomInt(count);
    Entity_Pickup* picked = nullptr;
    ForEachPickup(*this, [&left, &picked](Room&, Entity_Pickup& pickup) {
        if (picked == nullptr && IsCopiedByTheCopier(pickup) && left-- == 0)
            picked = &pickup;
    });
    // Unlike Copy, this keeps a trinket's subtype and draws a new seed.
    SpawnPickup(*this, picked->Variant, picked->SubType, FreePickupSpawnPosition(picked->Position, 0.0f, false),
                picked, rng.Next());
}

void Room::GambleRoomPickups(Entity* player, RNG& rng)
{
    if (player == nullptr)
        return;
    // An even toss: 0 copies the eligible pickups, 1 removes them and leaves a single penny near
    // the player.
    if (rng.RandomInt(2) == 0)
    {
        ForEachPickup(*this, [player](Room& current, Entity_Pickup& pickup) {
            if (pickup.CanReroll() && !IsOpenChest(pickup, false) && !IsEmptyPedestal(pickup))
                Copy(current, pickup, player, kCopySpotStep);
        });
        return;
    }
    ForEachPickup(*this, [](Room&, Entity_Pickup& pickup) {
        // Empty pedestals are not exempt here, though the copying branch skips them.
        if (pickup.CanReroll() && !IsOpenChest(pickup, false))
            pickup.Remove();
    });
    SpawnPickup(*this, PickupCoin, CoinPenny, FreePickupSpawnPosition(player->Position, 0.0f, false), nullptr,
                rng.Next());
}

int32_t Room::AbsorbRoomPedestals(int32_t* ids, int32_t capacity)
{
    int32_t count = 0;
    ForEachPickup(*this, [ids, capacity, &count](Room& room, Entity_Pickup& pickup) {
        // Once capacity is reached, the remaining pedestals stay untouched, so ids needs room for
        // capacity entries and no more.
        if (!IsPedestal(pickup) || pickup.Price != 0 || pickup.SubType == 0 || pickup.Timeout > 0 || count >= capacity)
            return;
        ids[count++] = pickup.SubType;
        LeavePoof(room, pickup.Position + Vector2(0.0f, 10.0f));
        // The pedestal is not removed here; the positive Timeout makes a further call pass it over
        // while it lasts.
        pickup.Timeout = kAbsorbedTimeout;
    });
    return count;
}

void Room::StoreRoomPickups(std::vector<StoredPickup>& store)
{
    bool optionsTaken = false;
    ForEachPickup(*this, [&store, &optionsTaken](Room& room, Entity_Pickup& pickup) {
        // One flag serves the whole room: after the first options pickup is stored, every other
        // one stays on the floor.
        if (!IsStorable(pickup) || (pickup.TheresOptionsPickup && optionsTaken))
            return;
        optionsTaken = optionsTaken || pickup.TheresOptionsPickup;
        // The record is filled before Remove. The seed is held signed and cast back on release, so
        // 4294967295 is kept as -1 and returns unchanged.
        store.push_back(StoredPickup{pickup.Type, pickup.Variant, pickup.SubType, pickup.Charge,
                                     static_cast<int32_t>(pickup.InitSeed)});
        const Vector2 position = pickup.Position;
        pickup.Remove();
        LeavePoof(room, position);
    });
}

void Room::ReleaseStoredPickups(const std::vector<StoredPickup>& store, Entity* player)
{
    if (player == nullptr)
        return;
    // The list is only read, so a caller that does not clear it will spawn the same pickups again
    // on the next call.
    for (const StoredPickup& stored : store)
    {
        // Asked again for each record, after the previous pickup has been spawned.
        const Vector2 at = FreePickupSpawnPosition(player->Position, 0.0f, false);
        auto* pickup = Entity_Pickup::From(Spawn(stored.Type, stored.Variant, at, Vector2(), player,
                                                                stored.SubType, static_cast<uint32_t>(stored.Seed)));
        if (pickup == nullptr)
            continue;
        pickup->Touched = true;
        // Written after the spawn, so the stored charge replaces whatever the new pickup started
        // with.
        pickup->Charge = stored.Charge;
    }
}
