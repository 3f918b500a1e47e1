/*
 * Carries out the active items that bring something into the room: flies, spiders, familiars,
 * befriended enemies and spawned effects. UseSummoningItem is the entry. It first takes the ids
 * that have their own rule for who may use them, then passes main players on to UseMainOnlySummon.
 * True means that the id was recognised, even when nothing came of the use. Random numbers come
 * partly from the item's own generator, got with GetCollectibleRNG, and partly from the shared
 * Random, so adding or reordering a draw changes what the later draws give.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "Math/Random.h"
#include "ai/bosses/MirageParts.h"
#include "core/ids/ActiveItemIds.h"
#include "core/ids/ActiveLateIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/Run.h"
#include "core/ids/RoomIds.h"
#include "entity/EntityFlag.h"
#include "entity/FeedbackServices.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"
#include "items/ItemConfig.h"
#include "player/ActiveItemEffects.h"
#include "player/Entity_Player.h"

using ZIRK::Math::Vector2;

namespace {

// The familiar items the friends item lends one of for the room.
constexpr int32_t kLentFamiliars[] = {8,   73,  10,  57,  67,  88,  95,  99,  100, 112, 113, 128, 264, 265,
                                      266, 267, 268, 269, 270, 273, 275, 277, 279, 280, 318, 320, 207};
// Measured against all familiars in the room, not just the copies made here.
constexpr int32_t kFamiliarLimit = 60;
constexpr float kCompanionDamage = 100.0f;
constexpr uint32_t kCompanionHitFlags = 4;
constexpr int32_t kHitCountdown = 30;
constexpr int32_t kMarkTimeout = 75;
// Free pickups beyond this number stay in the room unchanged.
constexpr int32_t kAllyPickupCapacity = 128;
constexpr int32_t kHallucinationFrames = 25;

// Type and Variant go to Spawn as they are; Count is how many are spawned from a single draw, each
// at its own spot.
struct Friend
{
    int32_t Type;
    int32_t Variant;
    int32_t Count;
};

// The enemies the hallucination item brings as friends, one entry drawn per use.
constexpr Friend kImaginedFriends[] = {
    {20, 0, 1},  {19, 0, 3},  {28, 0, 1},  {36, 0, 1},  {43, 0, 1},  {62, 1, 1},  {63, 0, 1},  {64, 0, 1},
    {65, 0, 1},  {66, 0, 1},  {67, 0, 1},  {68, 0, 1},  {69, 0, 1},  {74, 0, 1},  {79, 0, 1},  {71, 0, 1},
    {43, 1, 1},  {79, 1, 1},  {28, 1, 1},  {82, 0, 1},  {81, 0, 1},  {19, 1, 3},  {28, 2, 1},  {99, 0, 1},
    {67, 1, 1},  {68, 1, 1},  {69, 1, 1},  {79, 2, 1},  {71, 1, 1},  {100, 0, 1}, {97, 0, 1},  {100, 1, 1},
    {62, 0, 1},  {65, 1, 1},  {101, 0, 1}, {101, 1, 1}, {260, 0, 1}, {261, 0, 1}, {262, 0, 1}, {263, 0, 1},
    {264, 0, 1}, {265, 0, 1}, {266, 0, 1}, {267, 0, 1}, {268, 0, 1}, {269, 0, 1}, {270, 0, 1}, {274, 0, 1},
    {237, 0, 1}, {401, 0, 1}, {402, 0, 1}, {403, 0, 1}, {404, 0, 1}, {405, 0, 1}, {407, 0, 1}, {261, 1, 1},
    {237, 1, 1}, {62, 2, 1},  {409, 0, 1}, {410, 0, 1}, {411, 0, 1},
};

// These must stay the same ids as the cases of UseMainOnlySummon. UseSummoningItem reads this list
// for players that are not main ones, and a case missing here would be reported to its caller as
// an unknown item.
constexpr int32_t kMainOnlyIds[] = {123, 145, 288, 357, 434, 480, 510, 527};

void UseSummonedEffect(Entity_Player& player, const ActiveUse& use)
{
    PlayActiveSound(ActiveSoundSummon);
    if (Entity* effect =
            ActiveRoom().Spawn(EntEffect, ActiveEffectSummoned, player.Position, Vector2(), &player, 0, Random()))
        effect->Update();
    PlayPickupAnimation(player, use);
}

void LendFamiliar(Entity_Player& player, const ActiveUse& use)
{
    PlayActiveSound(ActiveSoundFriends, 0.7f);
    RNG& rng = player.GetCollectibleRNG(use.Id);
    const int32_t id = kLentFamiliars[rng.RandomInt(static_cast<uint32_t>(std::size(kLentFamiliars)))];
    // The two fly items come once or twice: RandomInt(2) gives 0 or 1, plus 1. For other ids the
    // second number is not drawn at all.
    const uint32_t copies = id == ActiveRefTwoFliesA || id == ActiveRefTwoFliesB ? rng.RandomInt(2) + 1 : 1;
    for (uint32_t i = 0; i < copies; ++i)
        player.GetEffects().AddCollectibleEffect(id, true);
}

// Every familiar item held comes once more for the room, while the room has space for them.
void CopyHeldFamiliars(Entity_Player& player)
{
    const EntityList* list = ActiveRoom().RoomEntities();
    const ItemConfig* items = player.Items();
    if (list == nullptr || items == nullptr)
        return;
    // Starts from the familiars already present, so the limit holds for old and new together.
    int32_t count = list->CountByType(EntFamiliar, -1, -1);
    bool added = false;
    for (const auto& item : items->GetCollectibles())
    {
        if (item == nullptr || item->Type != ItemConfig::ITEM_FAMILIAR || player.GetCollectibleNum(item->ID) <= 0)
            continue;
        // With 58 familiars present and three kinds held, the first copy makes 59, the second 60,
        // and the third would make 61, which ends the loop. A kind held several times still gives
        // one copy, since the loop runs over the item list and not over the player's stock.
        if (++count > kFamiliarLimit)
            break;
        player.GetEffects().AddCollectibleEffect(item->ID, true);
        added = true;
    }
    // The fallback is for a player without familiar items. When the loop stopped at the limit
    // before adding one, count is already above 60 and nothing is added.
    if (!added && count < kFamiliarLimit)
        player.GetEffects().AddCollectibleEffect(ActiveRefFallbackFamiliar, true);
}

// The companion is hurt when it is there; otherwise it comes.
void CallCompanion(Entity_Player& player)
{
    // The matches are gathered first and hurt afterwards, so whatever the damage does to the
    // update list cannot disturb the walk over it. A companion with 1 hit point or less, or in its
    // first frames, does not count as present.
    std::vector<Entity*> companions;
    if (EntityList* list = ActiveRoom().RoomEntities())
        for (Entity* entity : list->GetUpdateList())
            if (entity->Type == ActiveNpcCompanion && entity->SubType == ActiveNpcCompanionKind && entity->HitPoints > 1.0f &&
                entity->GetFrameCount() > 1)
                companions.push_back(entity);
    for (Entity* companion : companions)
        companion->TakeDamage(kCompanionDamage, kCompanionHitFlags, EntityRef::FromEntity(&player), kHitCountdown);
    // Hurting and calling exclude each other: one use does either.
    if (!companions.empty())
        return;
    // A random direction, half a unit long, keeps the companion from appearing at exactly the
    // player's position.
    const float angle = RandomFloat() * 6.2831853f;
    const Vector2 at = player.Position + Vector2(std::cos(angle), std::sin(angle)) * 0.5f;
    ActiveRoom().Spawn(ActiveNpcCompanion, 0, at, Vector2(), &player, ActiveNpcCompanionKind, Random());
}

// The sturdiest of the room, hurtable enemies before the others.
Entity* SturdiestTarget(EntityList& list)
{
    Entity* best = nullptr;
    bool vulnerableChosen = false;
    for (Entity* entity : list.GetUpdateList())
    {
        // Enemies that cannot be hurt compete only until a vulnerable one has taken the lead;
        // fireplaces never compete by this route.
        const bool anyEnemy = entity->IsEnemy() && entity->Type != NpcFireplace && !vulnerableChosen;
        const bool candidate =
            ((entity->IsVulnerableEnemy() || anyEnemy) && !entity->IsDead()) || entity->Type == EntPlayer;
        // A later candidate needs strictly more hit points, so on a tie the earlier one in the
        // list stays. With 20, 35 and 35 the second wins.
        if (best != nullptr && (!candidate || entity->HitPoints <= best->HitPoints))
            continue;
        best = entity;
        vulnerableChosen = vulnerableChosen || entity->IsVulnerableEnemy();
    }
    return best;
}

void StrikeSturdiest(Entity_Player& player, const ActiveUse& use)
{
    EntityList* list = ActiveRoom().RoomEntities();
    Entity* target = list != nullptr ? SturdiestTarget(*list) : nullptr;
    // Without a target there is no strike and no animation either.
    if (target == nullptr)
        return;
    if (Entity* strike =
            ActiveRoom().Spawn(EntEffect, ActiveEffectStrike, target->Position, Vector2(), nullptr, 0, Random()))
    {
        // The target is set before the first update, so the strike already knows whom it follows
        // when it first runs.
        strike->SetTarget(target);
        strike->Update();
    }
    PlayUseAnimation(player, use);
}

// The room's free pickups that a reroll could change turn into blue spiders and flies.
void TurnFreePickupsIntoAllies(Entity_Player& player, RNG& rng)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    // The spawns below may query the list again, so the pickups are taken out of its results first.
    Entity* pickups[kAllyPickupCapacity];
    int32_t count = 0;
    for (Entity* pickup : list->QueryType(EntPickup, -1, -1, false, false))
        if (pickup->IsFreeRerollablePickup() && count < kAllyPickupCapacity)
            pickups[count++] = pickup;
    for (int32_t i = 0; i < count; ++i)
    {
        // The position is read before the pickup is removed, because the ally appears in its
        // place.
        const Vector2 at = pickups[i]->Position;
        pickups[i]->Remove();
        if (rng.RandomInt(2) == 0)
            player.AddBlueSpider(at);
        else
            player.AddBlueFlies(1, at, nullptr);
    }
}

// Every blue fly and spider the player has comes twice over; without any, one of either.
void DoubleAllies(Entity_Player& player, const ActiveUse& use)
{
    RNG& rng = player.GetCollectibleRNG(use.Id);
    // Both counts are read before anything is added, so the new allies cannot raise the numbers
    // they are made from. With 3 flies and 2 spiders, 3 more flies and 2 more spiders come.
    const int32_t flies = player.NumBlueFlies;
    const int32_t spiders = player.NumBlueSpiders;
    if (flies <= 0 && spiders <= 0)
    {
        if (rng.RandomInt(2) == 0)
            player.AddBlueSpider(player.Position);
        else
            player.AddBlueFlies(1, player.Position, nullptr);
    }
    else
    {
        if (flies > 0)
            player.AddBlueFlies(flies, player.Position, nullptr);
        for (int32_t i = 0; i < spiders; ++i)
            player.AddBlueSpider(player.Position);
    }
    // Comes last, so allies made from pickups are not doubled in the same use.
    TurnFreePickupsIntoAllies(player, rng);
}

// The friend and the rest of its chain wear the pale looks of the shape-taking boss's forms.
void BefriendImagined(Entity* npc)
{
    npc->AddCharmed(-1);
    // A friend must not keep the room's doors shut as an enemy would.
    if (auto* monster = Entity_NPC::From(npc))
        monster->SetCanShutDoors(false);
    AI_Mirage_LoadFormSprite(npc->GetSprite(), npc->Type, npc->Variant, true);
    npc->Update();
    npc->AddEntityFlags(EntityFlag::NoBossHealthCount);
    // Bounded, so a chain that loops back on itself cannot hang the use.
    constexpr int kMaxChainParts = 64;
    // Starts at the top of the chain and goes down through the children, so parts above the friend
    // are reached as well as those below. The friend itself is passed over, having got its looks
    // above.
    Entity* part = npc->GetLastParent();
    for (int steps = 0; part != nullptr && steps < kMaxChainParts; ++steps, part = part->GetChild())
        if (part != npc && Entity_NPC::From(part) != nullptr)
            AI_Mirage_LoadFormSprite(part->GetSprite(), part->Type, part->Variant, true);
}

void SummonImaginedFriends(Entity_Player& player, const ActiveUse& use)
{
    RNG& rng = player.GetCollectibleRNG(use.Id);
    // One draw settles the kind for the whole use. The entry {19, 0, 3} gives three friends of
    // type 19, variant 0, each with a seed of its own from the same generator.
    const Friend& drawn = kImaginedFriends[rng.RandomInt(static_cast<uint32_t>(std::size(kImaginedFriends)))];
    for (int32_t i = 0; i < drawn.Count; ++i)
        if (Entity* npc =
                ActiveRoom().Spawn(drawn.Type, drawn.Variant, FreeSpot(player), Vector2(), nullptr, 0, rng.Next()))
            BefriendImagined(npc);
    // A hallucination that is already running is left as it is rather than started again.
    if (!Run::HasHallucination())
        Feedback().ShowHallucination(kHallucinationFrames, BackdropRandom);
}

// A carrier bound to the player, holding a dark-tinted mark that fades after its timeout.
void PlaceCarrier(Entity_Player& player, const ActiveUse& use)
{
    const uint32_t seed = player.GetCollectibleRNG(use.Id).Next();
    Entity* carrier = ActiveRoom().Spawn(EntEffect, EffectCarrier, player.Position, Vector2(), &player, 0, seed);
    if (carrier == nullptr)
        return;
    carrier->SetParent(&player);
    // The mark has the carrier as its spawner, not the player, and the timeout below is set on the
    // mark alone.
    Entity* mark = ActiveRoom().Spawn(EntEffect, EffectTargetMark, player.Position, Vector2(), carrier, 0, Random());
    if (mark != nullptr)
    {
        mark->SetTimeout(kMarkTimeout);
        const ColorMod tint(0.0f, 0.0f, 0.0f, 1.0f, -200.0f / 255.0f, 150.0f / 255.0f, 1.0f);
        mark->SetColor(tint, -1, 255, false, true);
        carrier->SetTarget(mark);
    }
    // Runs after the mark is attached, so the first update already sees the target. If the mark
    // could not be spawned, the carrier is updated without one.
    carrier->Update();
}

// Effects of main players only; a baby gets no animation.
bool UseMainOnlySummon(Entity_Player& player, ActiveUse& use)
{
    switch (use.Id)
    {
    case 123:
        LendFamiliar(player, use);
        PlayUseAnimation(player, use);
        return true;
    case 145:
        // RandomInt(3) gives 0 to 2, so two to four flies come.
        player.AddBlueFlies(static_cast<int32_t>(player.GetCollectibleRNG(use.Id).RandomInt(3)) + 2, player.Position,
                            nullptr);
        PlayUseAnimation(player, use);
        return true;
    case 288:
        // The lowest two bits give 0 to 3, so one to four spiders are thrown.
        for (uint32_t i = (Random() & 3u) + 1; i > 0; --i)
            player.ThrowBlueSpider(player.Position, Vector2());
        PlayUseAnimation(player, use);
        return true;
    case 357:
        CopyHeldFamiliars(player);
        PlayUseAnimation(player, use);
        return true;
    case 434:
        // An empty jar still counts as a handled use, but without an animation.
        if (player.JarFlies <= 0)
            return true;
        player.AddBlueFlies(player.JarFlies, player.Position, nullptr);
        // Cleared after the release, or the same flies could be let out again by the next use.
        player.JarFlies = 0;
        PlayPickupAnimation(player, use);
        return true;
    case 480:
        DoubleAllies(player, use);
        PlayUseAnimation(player, use);
        return true;
    case 510:
        SummonImaginedFriends(player, use);
        PlayUseAnimation(player, use);
        return true;
    case 527:
        PlaceCarrier(player, use);
        if (use.Animate)
            PlayLift(player, use);
        return true;
    default:
        return false;
    }
}

} // namespace

bool UseSummoningItem(Entity_Player& player, ActiveUse& use)
{
    if (use.Id == 56)
    {
        UseSummonedEffect(player, use);
        return true;
    }
    if (use.Id == ActiveRefNeverCopied)
    {
        CallCompanion(player);
        PlayUseAnimation(player, use);
        return true;
    }
    if (use.Id == 86)
    {
        // The id is claimed for every player, though only a main one strikes.
        if (IsMainPlayer(player))
            StrikeSturdiest(player, use);
        return true;
    }
    if (use.Id == ActiveLateRaiser)
    {
        RaiseRecentDead(player, use);
        return true;
    }
    if (use.Id == ActiveLateSacrifice)
    {
        // A player that is not a main one gives up no familiars and sees just the animation.
        if (IsMainPlayer(player))
            SacrificeFamiliars(player, use);
        else
            PlayUseAnimation(player, use);
        return true;
    }
    // For such a player the main-only ids are claimed without doing anything; other ids are
    // answered with false.
    if (!IsMainPlayer(player))
        return std::find(std::begin(kMainOnlyIds), std::end(kMainOnlyIds), use.Id) != std::end(kMainOnlyIds);
    return UseMainOnlySummon(player, use);
}
