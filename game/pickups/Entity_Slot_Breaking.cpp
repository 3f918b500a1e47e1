/*
 * Decides what an explosion does to a slot, what a broken one drops, and how the wardrobe mixes a
 * player's costumes. TakeDamage handles the donation and restock kinds first, since they do not
 * break here; other kinds are marked broken and go on to DropLoot, which tries special cases in
 * order before DropGeneralLoot. Throw directions in DropLoot come from a generator seeded by
 * InitSeed, while most loot rolls use m_dropRNG, so adding, removing or reordering a draw changes
 * the results that follow. ShuffleCostumes gathers what the player holds, lets
 * ChooseWardrobeCostumes pick, then applies the choice.
 */
#include "pickups/Entity_Slot.h"

#include <algorithm>

#include "Math/Random.h"
#include "core/ids/EffectIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityList.h"
#include "entity/FloorServices.h"
#include "items/PoolServices.h"
#include "entity/RunRecordServices.h"
#include "entity/RunStateServices.h"
#include "items/ItemConfig.h"
#include "pickups/Entity_Pickup_PlayerCalls.h"
#include "pickups/Entity_Pickup_Rules.h"

using ZIRK::Math::Vector2;
using namespace PickupRules;

namespace {

constexpr int32_t kStateBroken = 3;
constexpr uint32_t kExplosionFlag = 4;
constexpr uint32_t kLootShiftIdx = 3;
constexpr uint32_t kWardrobeShiftIdx = 31;
constexpr int32_t kEventDonations = 20;
constexpr int32_t kEventReelsBroken = 18;
constexpr int32_t kStateDonationBlown = 30;
constexpr int32_t kLevelBeggarKilled = 0;
constexpr int32_t kLevelDevilBeggarKilled = 1;
constexpr int32_t kDonationBreak = 1000;
constexpr int32_t kWardrobeItems[] = {29, 30, 31, 39, 41, 200, 110, 217, 228, 355};
constexpr int32_t kWardrobeFallback = 30;

// The position in this table is the form's index in the player's form counters, so entries must
// keep their order. Index 2, for example, gives null item 20 in list B.
constexpr SlotFormCostume kForms[] = {{5, false},  {3, false},  {20, true}, {21, false}, {22, true},
                                      {23, true},  {24, true},  {25, true}, {26, false}, {27, true},
                                      {37, true},  {38, true},  {39, true}};

// Includes the shell game, so it bleeds and is removed like the beggars when it is blown up.
bool IsFigure(int32_t variant)
{
    return variant == SlotBeggar || variant == SlotDevilBeggar || variant == SlotKeyBeggar ||
           variant == SlotBombBeggar || variant == SlotShellGame;
}

} // namespace

bool Entity_Slot::TakeDamage(float, uint32_t flags, EntityRef, int32_t)
{
    // Damage without the explosion bit has no effect on any slot.
    if ((flags & kExplosionFlag) == 0)
        return false;
    if (Variant == SlotDonation)
    {
        RunState().SetGameStateFlag(kStateDonationBlown);
        // Working on the remainder keeps a loss from crossing a multiple of 1000. With a counter
        // of 2004 and a roll of 5, c is 4 and k is cut to 4: the counter falls to 2000, the
        // display shows 000 and three pennies fly out. At exactly 2000, k is 0 and nothing is
        // taken.
        const int32_t c = Records().EventCounter(kEventDonations) % kDonationBreak;
        const int32_t k = std::min(static_cast<int32_t>(m_dropRNG.Next() & 3u) + 3, c);
        if (k == 0)
            return false;
        Records().IncreaseEventCounter(kEventDonations, -k);
        // A jammed machine gets a jam animation again instead of the counter, since its digits are
        // not on show.
        if (State == kStateBroken)
            StartAnimation(RandomJamAnimation());
        else
        {
            m_sprite.SetFrame("Prize", 0.0f);
            if (m_sprite.Loaded)
                ShowCounter(c - k);
        }
        for (int32_t i = 1; i < k; ++i)
            ThrowWith(Launch(m_dropRNG), PickupCoin, CoinPenny);
        return false;
    }
    if (Variant == SlotWaveDonation)
        return false;
    // An explosion does not break this kind; it starts WiggleEnd, and Update calls Restock when
    // that ends.
    if (Variant == SlotRestock)
    {
        if (State != kStateBroken)
            m_sprite.Play("WiggleEnd", true);
        return false;
    }
    // A second explosion stops here, so loot drops once.
    if (State == kStateBroken)
        return false;
    State = kStateBroken;
    if (Variant == SlotReels)
        Records().IncreaseEventCounter(kEventReelsBroken, 1);
    if (IsFigure(Variant))
    {
        if (Entity* blood = ActiveRoom().Spawn(EntEffect, EffectBloodBurst, Position, Vector2(), nullptr, 0, Random()))
            blood->GetSprite().SetOffset(Vector2(0, -10));
        BloodExplode();
        // DropLoot still runs after this and reads Position, InitSeed and m_dropRNG from the
        // removed slot.
        Remove();
        if (Variant == SlotBeggar)
            Floor().SetLevelStateFlag(kLevelBeggarKilled, true);
        else if (Variant == SlotDevilBeggar)
            Floor().SetLevelStateFlag(kLevelDevilBeggarKilled, true);
    }
    if (Variant == SlotCostume)
        m_sprite.Play("Broken", true);
    DropLoot();
    return true;
}

// Each coin takes its own direction from the given generator; a count of 0 throws nothing.
void Entity_Slot::ThrowLootCoins(RNG& directions, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        ThrowWith(Launch(directions), PickupCoin);
}

void Entity_Slot::DropLoot()
{
    RNG directions;
    directions.SetSeed(InitSeed, kLootShiftIdx);
    Entity_Player* first = FirstPlayer();
    if (Variant == SlotRestock)
    {
        // Gives 0 to 3 coins.
        ThrowLootCoins(directions, static_cast<int32_t>(m_dropRNG.Next() & 3u));
        return;
    }
    if (Variant == SlotBloodDonation)
    {
        const int32_t picks = static_cast<int32_t>(m_dropRNG.Next() & 1u) + 1;
        for (int32_t pick = 0; pick < picks; ++pick)
        {
            // Each pick is a heart or 1 to 4 coins, at even odds. With the trinket held, four of
            // five heart picks become coins instead. The trinket's generator advances only when
            // the first roll came out as a heart.
            if (m_dropRNG.Next() % 2 == 1 &&
                !(first != nullptr && first->Inventory.HasTrinket(TrinketFewerHearts) &&
                  first->GetTrinketRNG(TrinketFewerHearts).Next() % 5 != 0))
                ThrowWith(Launch(directions), PickupHeart);
            else
                ThrowLootCoins(directions, static_cast<int32_t>(m_dropRNG.Next() & 3u) + 1);
        }
        return;
    }
    if (Variant == SlotCostume)
    {
        RNG wardrobe;
        wardrobe.SetSeed(InitSeed, kWardrobeShiftIdx);
        // One time in a hundred the wardrobe leaves a collectible and vanishes; otherwise it drops
        // 1 to 4 pills and stays broken.
        if (wardrobe.Next() % 100 == 0)
        {
            const int32_t id = Pools().DrawCollectibleFromList(
                kWardrobeItems, static_cast<int32_t>(std::size(kWardrobeItems)), wardrobe.Next(), kWardrobeFallback);
            Entity* item = ActiveRoom().Spawn(EntPickup, PickupCollectible, Position, Vector2(), nullptr,
                                              id != 0 ? id : kWardrobeFallback, wardrobe.Next());
            if (item != nullptr)
            {
                if (item->GetSprite().SetOverlayAnimation("Alternates"))
                    item->GetSprite().SetOverlayFrame("Alternates", 9.0f);
                item->Update();
            }
            Remove();
            return;
        }
        const int32_t pills = static_cast<int32_t>(wardrobe.Next() & 3u) + 1;
        for (int32_t i = 0; i < pills; ++i)
            ActiveRoom().Spawn(EntPickup, PickupPill, Position, Launch(directions), nullptr, 0, wardrobe.Next());
        return;
    }
    if (CurrentStepFacts().Stage == StageEleven)
    {
        // The spawn seed is drawn in a statement of its own, ahead of the pool draw. Two draws
        // inside one argument list would have no fixed order.
        const uint32_t spawnSeed = m_dropRNG.Next();
        const int32_t id = Pools().TakeCollectibleFromPool(PoolChestTreasure, m_dropRNG.Next());
        ActiveRoom().Spawn(EntPickup, PickupCollectible, Position, Vector2(), nullptr, id, spawnSeed);
        Remove();
        return;
    }
    // One in five drops ends here with a slow trinket or pill. Each chest test then takes 1% of
    // what is left, so about 78% of drops (0.8 x 0.99 x 0.99) reach the general loot.
    if (m_dropRNG.RandomInt(5) == 0)
    {
        const Vector2 velocity = Launch(directions) * 0.4f;
        ThrowWith(velocity, m_dropRNG.Next() % 2 == 0 ? PickupTrinket : PickupPill);
        return;
    }
    if (m_dropRNG.RandomFloat() < 0.01f)
    {
        ActiveRoom().Spawn(EntPickup, PickupChest, Position, Vector2(), nullptr, 0, m_dropRNG.Next());
        return;
    }
    if (m_dropRNG.RandomFloat() < 0.01f)
    {
        ActiveRoom().Spawn(EntPickup, PickupLockedChest, Position, Vector2(), nullptr, 0, m_dropRNG.Next());
        return;
    }
    DropGeneralLoot(directions);
}

void Entity_Slot::DropGeneralLoot(RNG& directions)
{
    Entity_Player* first = FirstPlayer();
    // Rolls of 0, 1 and 2 all give 2 picks, and a roll of 3 gives 3.
    int32_t n = std::max(static_cast<int32_t>(m_dropRNG.RandomInt(4)), 2);
    // In two of three cases the first player's trinkets can add to the loot. They are tried in
    // table order, each held one with an even chance, and the first success ends the loop, so at
    // most one bonus appears. The extra pick below also depends on this roll.
    if (m_dropRNG.RandomInt(3) != 0)
    {
        // Drawn even if no bonus follows, so the directions of the later throws do not depend on
        // the trinkets.
        const Vector2 velocity = Launch(directions);
        struct Bonus
        {
            int32_t Trinket;
            int32_t Variant;
        };
        constexpr Bonus kBonuses[] = {{TrinketCardBonus, PickupCard}, {TrinketPillBonus, PickupPill},
                                      {TrinketBombBonus, PickupBomb}, {TrinketHeartBonus, PickupHeart},
                                      {TrinketKeyBonus, PickupKey}};
        for (const Bonus& bonus : kBonuses)
        {
            if (first == nullptr || !first->Inventory.HasTrinket(bonus.Trinket))
                continue;
            RNG& trinketRng = first->GetTrinketRNG(bonus.Trinket);
            if (trinketRng.RandomInt(2) != 0)
                continue;
            if (bonus.Variant == PickupHeart && !FewerHeartsAllows(first))
                continue;
            ActiveRoom().Spawn(EntPickup, bonus.Variant, Position, velocity, nullptr, 0, trinketRng.Next());
            break;
        }
        if (first != nullptr && first->Inventory.HasTrinket(TrinketExtraLoot))
            ++n;
    }
    for (int32_t pick = 0; pick < n; ++pick)
    {
        // The bands are 35% for 1 to 3 coins, 20% for a heart, 15% for a key and 30% for a bomb. A
        // heart that is not allowed becomes a key.
        const float r = m_dropRNG.RandomFloat();
        if (r < 0.35f)
            ThrowLootCoins(directions, static_cast<int32_t>(m_dropRNG.Next() % 3) + 1);
        else if (r < 0.55f)
        {
            if (!FewerHeartsAllows(first))
                ThrowWith(Launch(directions), PickupKey);
            else
            {
                ThrowWith(Launch(directions), PickupHeart);
                // Half of the hearts cost a pick: with n at 2, a heart on the first pick can lower
                // n to 1 and end the loop.
                if (m_dropRNG.Next() % 2 == 0)
                    --n;
            }
        }
        else if (r < 0.7f)
            ThrowWith(Launch(directions), PickupKey);
        else
            ThrowWith(Launch(directions), PickupBomb);
    }
}

// Works on plain lists and changes no player; the caller applies the result. Each form with a
// counter of 3 or more is listed for removal, and at most one comes back. Empty lists are tested
// before a draw, so there is no modulo by zero, and the number of draws depends on which lists are
// filled.
WardrobeChoice ChooseWardrobeCostumes(const int32_t* formCounters, int32_t formCount, const std::vector<int32_t>& flying,
                                      const std::vector<int32_t>& others, RNG& rng)
{
    WardrobeChoice choice;
    std::vector<int32_t> listA;
    std::vector<int32_t> listB;
    for (int32_t form = 0; form < std::min<int32_t>(formCount, static_cast<int32_t>(std::size(kForms))); ++form)
        if (formCounters[form] >= 3)
        {
            (kForms[form].ListB ? listB : listA).push_back(kForms[form].NullItem);
            choice.Removed.push_back(kForms[form].NullItem);
        }
    bool formAdded = false;
    // List A wins whenever it has an entry; list B is used only without it, and then half the
    // time.
    if (!listA.empty())
    {
        choice.AddedForm = listA[rng.Next() % listA.size()];
        formAdded = true;
    }
    else if (!listB.empty() && rng.Next() % 2 == 0)
    {
        choice.AddedForm = listB[rng.RandomInt(static_cast<uint32_t>(listB.size()))];
        formAdded = true;
    }
    // A flying costume is certain when no form was added and has an even chance otherwise.
    if (!flying.empty() && (!formAdded || rng.Next() % 2 == 0))
        choice.AddedFlying = flying[rng.RandomInt(static_cast<uint32_t>(flying.size()))];
    // Takes 3 to 5 picks, capped by the list size, so an empty list gives none. Picks are not
    // taken out of the list, so with two entries the same id can come up twice.
    const int32_t k = std::min<int32_t>(static_cast<int32_t>(rng.Next() % 3) + 3, static_cast<int32_t>(others.size()));
    for (int32_t i = 0; i < k; ++i)
        choice.AddedItems.push_back(others[rng.RandomInt(static_cast<uint32_t>(others.size()))]);
    return choice;
}

void Entity_Slot::ShuffleCostumes(Entity_Player& player)
{
    StartAnimation("Use");
    player.Position = Position + Vector2(0, 40);
    player.Velocity = Vector2();
    // The pause goes to the first player, who need not be the player passed in.
    if (Entity_Player* first = FirstPlayer())
        first->AddControlsCooldown(30);
    if (Entity* poof = ActiveRoom().Spawn(EntEffect, EffectPoof, player.Position, Vector2(), nullptr, 0, Random()))
        poof->Update();
    if (EntityList* list = ActiveRoom().RoomEntities(); list != nullptr)
        for (Entity* familiar : list->QueryType(EntFamiliar, -1, -1, false, false))
            familiar->Position = Position + Vector2(0, -20);
    Run::PlaySound(SoundChestOpen, 1.0f, 2, false, 1.0f);

    std::vector<int32_t> flying;
    std::vector<int32_t> others;
    const ItemConfig* items = Run::ItemConfiguration();
    // Without a configuration the limit is 0, so the loop does not run and items is never
    // dereferenced.
    const int32_t last = items != nullptr ? static_cast<int32_t>(items->GetCollectibles().size()) : 0;
    for (int32_t id = 1; id < last; ++id)
    {
        if (!player.Inventory.HasCollectible(id))
            continue;
        // The costume comes off before the filter below, so active items and id 12 lose theirs and
        // are not among the candidates to get one back.
        PickupPlayerCalls::RemoveCostume(player, id, false);
        const ItemConfig::Item* item = items->GetCollectible(id);
        if (id == 12 || item == nullptr || item->Type == ItemConfig::ITEM_ACTIVE)
            continue;
        (item->Costume.IsFlying ? flying : others).push_back(id);
    }
    const WardrobeChoice choice =
        ChooseWardrobeCostumes(player.Inventory.PlayerFormCounters, PlayerInventory::kPlayerFormCount, flying, others,
                               m_dropRNG);
    // Removal must come before adding: the chosen form is also in the removed list and would be
    // stripped again in the other order.
    for (int32_t nullItem : choice.Removed)
        PickupPlayerCalls::RemoveCostume(player, nullItem, true);
    if (choice.AddedForm != 0)
        PickupPlayerCalls::AddCostume(player, choice.AddedForm, true);
    if (choice.AddedFlying != 0)
        PickupPlayerCalls::AddCostume(player, choice.AddedFlying, false);
    for (int32_t id : choice.AddedItems)
        PickupPlayerCalls::AddCostume(player, id, false);
}
