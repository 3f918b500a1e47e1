/*
 * Turns what a player holds into statistics and into the things that follow from them.
 * EvaluateItems bundles the player's state into a PlayerStatSubject, wraps it in PlayerStatInputs
 * and lets Stats work out the values; callers first set the bits they need in Stats.CacheFlags.
 * The same inputs serve the count for the tear-rate achievement. CheckFamiliar brings the
 * familiars in the room to a wanted number, and GetMusicPitch picks the pitch the music should run
 * at.
 */
#include "player/Entity_Player.h"

#include <algorithm>
#include <iterator>

#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/DailyDateIds.h"
#include "core/ids/DamageIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PillIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/PocketCardIds.h"
#include "core/ids/SpecialFamiliarIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "player/PlayerStatInputs.h"

namespace {

// Collectibles whose copies count towards the tear-rate achievement, and the pill that does.
constexpr int32_t kTearRateItems[] = {1,   6,   32,  80,  90,  101, 120, 183, 196, 206, 222, 224, 228, 255,
                                      307, 309, 330, 341, 342, 370, 381, 394, 407, 438, 442, 443, 465};
constexpr int32_t kTearRateAchievementCount = 10;

constexpr int32_t kSlowMusicEffects[] = {232, 66};
constexpr float kSlowPitch = 0.7f;
constexpr float kFastPitch = 1.43f;

} // namespace

// The first player's trinkets and shooting count for every player; a player alone stands in
// for the first.
PlayerStatSubject StatSubjectOf(const Entity_Player& player)
{
    // The run may have no first player yet, or an entity that is not a player; in both cases the
    // given player is used, so first is never null.
    const Entity* firstEntity = Run::FirstPlayerIfAny();
    const Entity_Player* first =
        firstEntity != nullptr && firstEntity->IsPlayer() ? static_cast<const Entity_Player*>(firstEntity) : &player;
    return PlayerStatSubject{.PlayerType = player.PlayerType,
                             .BabySkin = player.CoOp.BabySkin,
                             .ZodiacEffect = player.ZodiacEffect,
                             .BonusFamiliars = player.BonusFamiliars,
                             .ChargeTimer = player.Weapons.ChargeTimer,
                             .ChargeTimerMax = player.Weapons.ChargeTimerMax,
                             .Inventory = player.Inventory,
                             .Actives = player.Actives,
                             .FirstTrinketMultiplier = first->Inventory.GetTrinketMultiplier(),
                             .FirstCanShoot = first->CanShootFlag};
}

PlayerStatSubject Entity_Player::StatSubject() const
{
    return StatSubjectOf(*this);
}

void Entity_Player::EvaluateItems()
{
    const PlayerStatInputs in(*this, StatSubjectOf(*this));
    Stats.Evaluate(*this, in, Weapons.WeaponTypes);
}

void Entity_Player::RespawnFamiliars()
{
    // The bit is added to the pending ones rather than replacing them, so statistics already
    // waiting are not lost.
    Stats.CacheFlags |= CacheFamiliars;
    EvaluateItems();
}

float Entity_Player::GetMusicPitch() const
{
    // The order decides which cause wins: a slowing effect beats the challenge, and the challenge
    // beats the room's state. When an effect ends, EndMusicEffect asks here for the pitch to slide
    // back to.
    if (std::any_of(std::begin(kSlowMusicEffects), std::end(kSlowMusicEffects),
                    [this](int32_t id) { return GetEffects().HasCollectibleEffect(id); }))
        return kSlowPitch;
    const StepFacts facts = CurrentStepFacts();
    if (facts.Challenge == ChallengeFastMusic)
        return kFastPitch;
    switch (facts.RoomWatchState)
    {
    case 1:
        return kSlowPitch;
    case 2:
        return kFastPitch;
    default:
        return 1.0f;
    }
}

void Entity_Player::CheckTearRateAchievement() const
{
    const PlayerStatInputs in(*this, StatSubjectOf(*this));
    // Pill uses and item copies go into one sum, so 3 pills and 7 copies reach the 10 just as 10
    // copies of one item do.
    int32_t copies = in.PillUses(PillEffectTearRate);
    for (int32_t id : kTearRateItems)
        copies += in.Count(id);
    if (copies >= kTearRateAchievementCount)
        Run::UnlockAchievement(AchievementManyTearsUps);
}

// Keeps the first familiars found up to the target, removes the surplus and spawns what is
// missing. With a target of 3 and one present, two are spawned; with a target of 1 and three
// present, two are removed. A negative target counts as 0.
void Entity_Player::CheckFamiliar(int32_t variant, int32_t targetCount, RNG& rng)
{
    const int32_t wanted = std::max(0, targetCount);
    EntityList* list = ActiveRoom().RoomEntities();
    int32_t kept = 0;
    if (list != nullptr)
    {
        for (Entity* entity : list->QueryType(EntFamiliar, variant, -1, false, false))
        {
            Entity_Familiar* familiar = Entity_Familiar::FromEntity(entity);
            // Familiars of other players and those changing form are neither counted nor removed.
            if (familiar == nullptr || familiar->FormChanging || !familiar->Exists() || familiar->GetPlayer() != this)
                continue;
            if (kept < wanted)
                ++kept;
            else
                familiar->Remove();
        }
    }
    for (; kept < wanted; ++kept)
    {
        const uint32_t seed = rng.Next();
        Entity_Familiar* familiar = Entity_Familiar::FromEntity(
            ActiveRoom().Spawn(EntFamiliar, variant, Position, ZIRK::Math::Vector2(), this, 0, seed));
        // A failed spawn still counts towards the loop, so it ends; the seed drawn for it is used
        // up.
        if (familiar == nullptr)
            continue;
        // The next check recognises its familiars by their owner, so one left without it would be
        // spawned again.
        familiar->SetPlayer(this);
        familiar->Position = familiar->GetPlacementPosition(true);
        familiar->Update();
    }
}
