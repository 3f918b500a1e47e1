/*
 * Counts a player's progress towards its forms and hands out what reaching one brings.
 * AddCollectible passes in an id newly taken, and the table of forms decides which counters rise.
 * The third item gives the gift and the announcement; from the third on, the cache flags,
 * achievements and costume are applied each time. Flags set here take effect when AddCollectible
 * evaluates the stats afterwards.
 */
#include "player/Entity_Player.h"

#include <algorithm>
#include <initializer_list>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/SoundIds.h"
#include "entity/FeedbackServices.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

// HasPlayerForm holds its own 3, and RunPickupRules tests the small form against a plain 3, so the
// threshold has to change in all three places.
constexpr int32_t kFormReached = 3;

enum class FormGift
{
    None,
    Pill,
    Container,
    BlackHearts,
    SoulHearts,
    FamiliarCache,
};

// A player form: the collectibles that count towards it, what every item at or past the
// third gives, and what the third gives once.
struct PlayerForm
{
    const char* Key;
    // Index into Inventory.PlayerFormCounters, which need not match the row's place in the table:
    // the row for counter 4 comes third.
    int32_t Counter;
    std::initializer_list<int32_t> Items;
    uint32_t CacheFlags;
    std::initializer_list<int32_t> Achievements;
    FormGift Gift;
    // Its announcement also shows a burst over the player.
    bool Burst;
};

// In the order the forms are visited.
const PlayerForm kPlayerForms[] = {
    {"Transform_Form0", 0, {81, 133, 134, 145, 187, 212}, 0xA0, {65}, FormGift::None, false},
    {"Transform_Form1",
     1,
     {9, 10, 57, 128, 148, 151, 248, 264, 272, 274, 279, 320, 364, 365, 426, 430, 434, 511},
     0x80,
     {178, 352},
     FormGift::None,
     false},
    {"Transform_Form4", 4, {42, 140, 149, 273}, 0, {}, FormGift::None, false},
    {"Transform_Form5", 5, {13, 14, 70, 143, 240, 345, 493, 496}, 0x11, {}, FormGift::Pill, false},
    {"Transform_Form6",
     6,
     {29, 30, 31, 39, 41, 55, 102, 110, 114, 139, 195, 199, 200, 217, 228, 355, 508},
     0,
     {},
     FormGift::None,
     false},
    {"Transform_Form2", 2, {11, 12, 71, 120, 121, 342, 398}, 0, {}, FormGift::Container, false},
    {"Transform_Form7", 7, {8, 67, 100, 167, 268, 269, 322}, 0x3, {}, FormGift::None, false},
    {"Transform_Form8", 8, {51, 79, 80, 83, 118, 159, 230, 399}, 0x80, {}, FormGift::BlackHearts, false},
    {"Transform_Form3", 3, {33, 72, 101, 112, 173, 184, 185, 313, 363}, 0x80, {}, FormGift::SoulHearts, false},
    {"Transform_Form9", 9, {36, 236, 291}, 0, {}, FormGift::None, true},
    {"Transform_Form10", 10, {33, 34, 35, 58, 65, 78, 97, 123, 192, 282, 287, 292, 545}, 0, {}, FormGift::None, true},
    {"Transform_Form12", 12, {89, 153, 171, 211, 288, 403}, 0, {}, FormGift::FamiliarCache, true},
};
// This form has no row in the table; RunPickupRules raises its counter and calls
// AnnouncePlayerForm itself.
constexpr const char* kSmallFormKey = "Transform_Form13";
constexpr int32_t kSmallForm = 13;

constexpr uint32_t kFamiliarCacheFlag = 0x200;
constexpr int32_t kBlackHeartsGift = 4;
constexpr int32_t kSoulHeartsGift = 6;
constexpr float kBurstDrop = 5.0f;

} // namespace

// One item can raise more than one counter: 33 is listed for both counters 3 and 10. An item that
// takes a counter from 2 to 3 brings everything the row holds; the next brings the flags,
// achievements and costume again, but no gift or announcement.
void Entity_Player::RaisePlayerForms(int32_t id)
{
    for (const PlayerForm& form : kPlayerForms)
    {
        if (std::find(form.Items.begin(), form.Items.end(), id) == form.Items.end())
            continue;
        const int32_t counter = ++Inventory.PlayerFormCounters[form.Counter];
        if (counter == kFormReached)
            GivePlayerFormGift(static_cast<int32_t>(form.Gift));
        if (counter >= kFormReached)
        {
            Stats.CacheFlags |= form.CacheFlags;
            for (int32_t achievement : form.Achievements)
                Run::UnlockAchievement(achievement);
            Costumes.AddPlayerForm(form.Counter);
        }
        if (counter == kFormReached)
            AnnouncePlayerForm(form.Counter);
    }
}

// The gift travels as a plain integer because FormGift is known only inside this file.
void Entity_Player::GivePlayerFormGift(int32_t gift)
{
    switch (static_cast<FormGift>(gift))
    {
    case FormGift::Pill: SpawnPickupNear(PickupPill, 0, GetCollectibleRNG(CollectibleFormPillSeed)); break;
    case FormGift::Container:
        Health.AddMaxHearts(2, false);
        if (CurrentStepFacts().Challenge != ChallengeNoItemHearts)
            Health.AddHearts(2);
        break;
    case FormGift::BlackHearts: Health.AddBlackHearts(kBlackHeartsGift); break;
    case FormGift::SoulHearts: Health.AddSoulHearts(kSoulHeartsGift); break;
    case FormGift::FamiliarCache:
        Stats.CacheFlags |= kFamiliarCacheFlag;
        // Evaluates at once, so this gift does not wait for the evaluation near the end of
        // AddCollectible.
        EvaluateItems();
        break;
    case FormGift::None: break;
    }
}

void Entity_Player::AnnouncePlayerForm(int32_t form)
{
    // The small form gets its key here and no burst, since no row matches it. A number with
    // neither a row nor this key shows nothing.
    const char* key = form == kSmallForm ? kSmallFormKey : nullptr;
    bool burst = false;
    for (const PlayerForm& entry : kPlayerForms)
        if (entry.Counter == form)
        {
            key = entry.Key;
            burst = entry.Burst;
        }
    if (key == nullptr)
        return;
    Feedback().ShowStreakText(key);
    Run::PlaySound(SoundFormReached, 1.0f, 2, false, 1.0f);
    if (burst)
        ActiveRoom().Spawn(EntEffect, EffectCrumble, Position + Vector2(0.0f, kBurstDrop), Vector2(), this,
                           CrumbleSubTypeFormBurst, Random());
}
