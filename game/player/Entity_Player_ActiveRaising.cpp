// The summoning items that give up familiars for an item and call the room's dead back.
#include <algorithm>
#include <iterator>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/ActiveItemIds.h"
#include "core/ids/ActiveLateIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PickupIds.h"
#include "entity/EntityFlag.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/FeedbackServices.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "player/ActiveItemEffects.h"
#include "player/Entity_Player.h"

using ZIRK::Math::Vector2;

namespace {

struct Sacrifice
{
    int32_t Variant;
    // The collectible given up; a negative value names a trinket, 0 nothing.
    int32_t Item;
};

// Being listed is what makes a familiar eligible, so a row with item 0, such as {48, 0}, still
// lets variant 48 be sacrificed but takes nothing from the inventory. The row {12, -54} takes
// trinket 54. Lookup stops at the first match, so a second row for the same variant would have no
// effect.
constexpr Sacrifice kSacrifices[] = {
    {1, 8},     {2, 113},   {3, 88},    {4, 99},    {5, 100},   {6, 95},    {7, 67},    {8, 188},   {9, 163},
    {10, 167},  {11, 174},  {12, -54},  {13, -57},  {14, 117},  {15, -60},  {17, 155},  {22, 96},   {24, 144},
    {30, 128},  {31, 57},   {32, 112},  {33, 10},   {44, 73},   {45, 73},   {46, 73},   {47, 73},   {48, 0},
    {50, 264},  {51, 265},  {53, 267},  {54, 268},  {55, 269},  {56, 270},  {58, 272},  {59, 273},  {60, 274},
    {61, 275},  {62, 276},  {63, 277},  {64, 278},  {65, 279},  {66, 280},  {67, 281},  {69, 207},  {70, 207},
    {71, 207},  {72, 207},  {74, 322},  {76, 319},  {77, 320},  {79, 318},  {80, 360},  {81, 361},  {83, 363},
    {84, 364},  {85, 365},  {87, 384},  {88, 385},  {90, 388},  {92, 390},  {94, 403},  {95, 404},  {96, 417},
    {97, 435},  {98, 426},  {99, 430},  {101, 431}, {102, 0},   {104, 473}, {106, 468}, {107, 470}, {108, 471},
    {109, 472}, {111, 492}, {112, 491}, {113, 0},   {115, 0},   {116, 509}, {86, 372},  {119, 518}, {125, 537},
};

// What a sacrifice may bring.
constexpr int32_t kSacrificeRewards[] = {34,  477, 526, 408, 391, 420, 412, 216, 241, 278, 259, 113,
                                         409, 225, 215, 519, 79,  433, 51,  172, 468, 417, 122, 230,
                                         118, 442, 237, 462, 360, 311, 82,  399, 114, 80,  159};

// Familiars that stand for several copies of their item.
struct Multiple
{
    int32_t Variant;
    int32_t Copies;
};
constexpr Multiple kMultiples[] = {{45, 2}, {70, 2}, {46, 3}, {71, 3}, {47, 4}, {72, 4}};
// Familiars that leave two blended hearts behind.
constexpr int32_t kHeartLeavers[] = {32, 83, 92};
constexpr int32_t kMaxSacrifices = 2;
// Size of the stack array in SacrificeFamiliars. ConvertBlueFamiliars stops adding at this number,
// so the two must use the same constant.
constexpr int32_t kMaxCandidates = 64;
constexpr float kNearSpotStep = 1.0f;
constexpr float kSacrificeDarkness = 1.0f;
constexpr int32_t kSacrificeDarkFrames = 75;

constexpr int32_t kMaxRaised = 8;
constexpr int32_t kMaxDeaths = 32;
constexpr float kRaisedKickSpeed = 8.0f;
constexpr int32_t kRaiseParticleCount = 4;
constexpr int32_t kRaiseDoneDelay = 20;
constexpr uint32_t kRaisedFamiliarCleared = 0x4;
constexpr uint64_t kRaiseBurstFlag = 0x10000;

// Returns a pointer into the static table, or null when the variant cannot be sacrificed.
// ConvertBlueFamiliars uses the null as its eligibility test.
const Sacrifice* FindSacrifice(int32_t variant)
{
    for (const Sacrifice& entry : kSacrifices)
        if (entry.Variant == variant)
            return &entry;
    return nullptr;
}

// Variants without a row count as one copy. Variants 44 to 47 share item 73, and this number tells
// them apart: giving up variant 47 costs four copies of it, variant 44 one.
int32_t CopiesOf(int32_t variant)
{
    for (const Multiple& entry : kMultiples)
        if (entry.Variant == variant)
            return entry.Copies;
    return 1;
}

bool LeavesHearts(int32_t variant)
{
    return std::find(std::begin(kHeartLeavers), std::end(kHeartLeavers), variant) != std::end(kHeartLeavers);
}

// Blue flies and spiders become pennies; the familiars with an item behind them are gathered.
bool ConvertBlueFamiliars(Entity_Player& player, Entity** candidates, int32_t& count)
{
    EntityList* list = ActiveRoom().RoomEntities();
    // Without a list the count stays 0, so the caller picks nothing and the item is kept.
    if (list == nullptr)
        return false;
    bool converted = false;
    for (Entity* familiar : list->GetUpdateList())
    {
        if (familiar->Type != EntFamiliar || familiar->IsDead())
            continue;
        // Skipped before both branches below, so for this player type the familiar is neither
        // converted nor gathered.
        if (familiar->Variant == FamiliarWeaponCopier && player.PlayerType == PlayerTypeFamiliarTwin)
            continue;
        // These are turned into coins on the spot and do not count towards the two sacrifices.
        // Converting one is enough for the use to succeed, even with no candidate.
        if (familiar->Variant == FamiliarAllyFly || familiar->Variant == FamiliarAllySpider)
        {
            // Seeded from the familiar itself, so the conversions leave the item's generator
            // untouched and do not shift the later picks.
            ActiveRoom().Spawn(EntPickup, PickupCoin, familiar->Position, Vector2(), familiar, CoinPenny,
                               familiar->GetDropSeed());
            familiar->Die();
            converted = true;
        }
        else if (FindSacrifice(familiar->Variant) != nullptr && count < kMaxCandidates)
        {
            candidates[count++] = familiar;
        }
    }
    return converted;
}

// The variant must have a row in kSacrifices, because the lookup result is used without a null
// test. Candidates meet this, as they were gathered by the same lookup.
void GiveUpItemOf(Entity_Player& player, const Entity& familiar, RNG& rng)
{
    const int32_t item = FindSacrifice(familiar.Variant)->Item;
    if (item > 0)
    {
        // Stops at the number of copies the familiar stands for or when the player runs out,
        // whichever comes first. Variant 46 stands for three copies of item 73, so a player
        // holding two loses two.
        for (int32_t copy = CopiesOf(familiar.Variant); copy > 0 && player.Inventory.HasCollectible(item); --copy)
            player.RemoveCollectible(item);
    }
    else if (item < 0 && player.Inventory.HasTrinket(-item))
    {
        player.Inventory.TryRemoveTrinket(-item);
    }
    if (LeavesHearts(familiar.Variant))
        for (int32_t i = 0; i < 2; ++i)
        {
            const Vector2 at = ActiveRoom().FreePickupSpawnPosition(familiar.Position, kNearSpotStep, false);
            ActiveRoom().Spawn(EntPickup, PickupHeart, at, Vector2(), &player, HeartBlended, rng.Next());
        }
}

// The reward and the hearts draw from the item's generator, while the blood burst uses the general
// one. A familiar that leaves hearts uses two more draws before its reward is chosen, so the order
// of these calls decides which collectible appears.
void SacrificeOne(Entity_Player& player, Entity& familiar, RNG& rng)
{
    if (Entity* burst = ActiveRoom().Spawn(EntEffect, EffectBloodBurst, familiar.Position, Vector2(), nullptr, 0,
                                           Random()))
        burst->Update();
    familiar.Remove();
    GiveUpItemOf(player, familiar, rng);
    const int32_t reward = Pools().TakeCollectibleFromList(kSacrificeRewards, std::size(kSacrificeRewards),
                                                           rng.Next(), ActiveLateSacrificeFallback);
    const Vector2 at = ActiveRoom().FreePickupSpawnPosition(familiar.Position, kNearSpotStep, false);
    ActiveRoom().Spawn(EntPickup, PickupCollectible, at, Vector2(), &familiar, reward, rng.Next());
}

// One remembered death comes back as a charmed bony fighter now and then, else as a summoned
// familiar, in a burst of bones.
void RaiseOne(Entity_Player& player, const Vector2& at, RNG& rng)
{
    // One raise in five is a fighter, and one fighter in three is type A. Over fifteen raises that
    // averages one A, two B and twelve familiars.
    if (rng.RandomInt(5) == 0)
    {
        const int32_t type = rng.RandomInt(3) == 0 ? ActiveLateRaisedBoneA : ActiveLateRaisedBoneB;
        if (Entity* raised = ActiveRoom().Spawn(type, 0, at, Vector2(), &player, 0, Random()))
        {
            raised->AddCharmed(-1);
            raised->Update();
            if (auto* npc = Entity_NPC::From(raised))
                npc->SetCanShutDoors(false);
            // The maximum is doubled first and then copied, so the fighter starts at full health:
            // 10 points become 20 of 20.
            raised->MaxHitPoints *= 2.0f;
            raised->HitPoints = raised->MaxHitPoints;
        }
        PlayActiveSound(ActiveLateRaiseSoundNpc);
    }
    else if (Entity* familiar = player.SpawnItemFamiliar(at))
    {
        // The random direction is scaled by a factor between 0 and 8, so familiars raised together
        // scatter at different speeds.
        familiar->Velocity = RandomVector() * (RandomFloat() * kRaisedKickSpeed);
        familiar->ClearEntityFlags(kRaisedFamiliarCleared);
    }
    // One speed between 2 and 5 is rolled per raise and shared by the particles and the bones.
    const float speed = 2.0f + RandomFloat() * 3.0f;
    ActiveRoom().SpawnParticles(at, ActiveLateRaiseParticle, kRaiseParticleCount, speed);
    // Gives two or three bones.
    const int32_t bones = static_cast<int32_t>(Random() % 2) + 2;
    for (int32_t i = 0; i < bones; ++i)
    {
        const Vector2 direction = RandomVector();
        // The vertical part is halved, which flattens the spread. At speed 4 a bone thrown
        // sideways moves at 4, one thrown straight down at 2.
        const Vector2 velocity(direction.X * speed, direction.Y * 0.5f * speed);
        if (Entity* bone = ActiveRoom().Spawn(EntEffect, ActiveLateRaiseEffect, at, velocity, nullptr, 1, Random()))
        {
            bone->AddEntityFlags(kRaiseBurstFlag);
            bone->Update();
        }
    }
}

} // namespace

// ConvertBlueFamiliars runs first because it fills the candidate array and count that the picks
// below depend on. Up to two candidates are then exchanged, and the item is used up if anything
// changed.
void SacrificeFamiliars(Entity_Player& player, const ActiveUse& use)
{
    Entity* candidates[kMaxCandidates];
    int32_t count = 0;
    bool changed = ConvertBlueFamiliars(player, candidates, count);
    RNG& rng = player.GetCollectibleRNG(use.Id);
    int32_t previous = -1;
    for (int32_t pick = 0; pick < std::min(kMaxSacrifices, count); ++pick)
    {
        int32_t index = static_cast<int32_t>(rng.RandomInt(static_cast<uint32_t>(count)));
        // Redraws until the second pick differs from the first. With one candidate the outer loop
        // runs once, so this cannot spin forever. Remembering a single index is enough for two
        // picks; a higher kMaxSacrifices would need to remember all earlier ones.
        while (index == previous)
            index = static_cast<int32_t>(rng.RandomInt(static_cast<uint32_t>(count)));
        previous = index;
        SacrificeOne(player, *candidates[index], rng);
        changed = true;
    }
    // A use that found nothing keeps the item and still plays its animation.
    if (changed)
    {
        player.RemoveCollectible(ActiveLateSacrifice);
        Feedback().Darken(kSacrificeDarkness, kSacrificeDarkFrames);
        PlayActiveSound(ActiveSoundFriends);
        player.Costumes.AddNull(ActiveLateSacrificeCostume);
    }
    PlayUseAnimation(player, use);
}

// Places and keys are parallel arrays: entry i of one belongs to entry i of the other. The place
// says where to raise, the key lets the room forget that death.
void RaiseRecentDead(Entity_Player& player, const ActiveUse& use)
{
    Vector2 places[kMaxDeaths];
    int32_t keys[kMaxDeaths];
    const int32_t count = ActiveRoom().RecentDeaths(places, keys, kMaxDeaths);
    RNG& rng = player.GetCollectibleRNG(use.Id);
    int32_t raised = 0;
    for (int32_t i = 0; i < count && raised < kMaxRaised; ++i)
    {
        // The first death is raised without a roll, so a use with any recent death raises at least
        // one. Later ones are passed over one time in three, and those are not forgotten here.
        if (i > 0 && rng.RandomInt(3) == 0)
            continue;
        RaiseOne(player, places[i], rng);
        // Forgetting the death keeps a later use from raising it again.
        ActiveRoom().ForgetRecentDeath(keys[i]);
        ++raised;
    }
    if (raised > 0)
        Run::PlaySound(ActiveLateRaiseSoundDone, 1.0f, kRaiseDoneDelay, false, 1.0f);
    PlayUseAnimation(player, use);
}
