#pragma once

#include <cstdint>

// Rules that whole kinds of NPCs share, kept as data: a row of the table names a range of
// types and variants and the traits they have. The NPC base asks the table instead of
// branching on type numbers, so a new kind with an old rule adds a row.
enum class NpcTrait : uint64_t
{
    None = 0,
    // Never an active enemy, and stays in its room when charmed.
    Inactive = 1ull << 0,
    // Its segments form one body with its parent and children.
    SegmentedBody = 1ull << 1,
    // Segments of one body never push each other.
    PushlessSegment = 1ull << 2,
    // Members of the worm family pass through each other.
    WormFamily = 1ull << 3,
    IgnoresTears = 1ull << 4,
    // Harmless to a player who carries the spider friend.
    SpiderFriendly = 1ull << 5,
    // Dies in a spider burst.
    SpiderBurst = 1ull << 6,
    // Dies in a vermin burst.
    VerminBurst = 1ull << 7,
    // A special death that flushes its remains away.
    FlushesOnDeath = 1ull << 8,
    // Its death burst sounds heavy.
    HeavyDeath = 1ull << 9,
    // A large boss whose death burst keeps the plain large sound.
    PlainLargeDeath = 1ull << 10,
    // A poop burst heals it instead of hurting it.
    PoopHealed = 1ull << 11,
    // A part of a larger boss: dies with its body, keeping a sliver, without a burst of its own.
    DiesWithBody = 1ull << 12,
    // The draining seed kills it outright once its health runs out.
    DrainKills = 1ull << 13,
    // The draining seed drains it three times as fast.
    DrainsTriple = 1ull << 14,
    // The draining seed drains it a third as fast, and not at all while invincible.
    DrainsThird = 1ull << 15,
    // Slowed with the room even when immune to status effects or friendly.
    AlwaysSlowed = 1ull << 16,
    // Holds its course when feared or shrunk.
    NeverFlees = 1ull << 17,
    // Never rerolled into another kind.
    NeverRerolled = 1ull << 18,
    // Never rerolled while it has a parent.
    NeverRerolledAsChild = 1ull << 19,
    // Shielded on the side its animation faces.
    ShieldFacesAnimation = 1ull << 20,
    // Shielded on the side it moves toward.
    ShieldFacesMotion = 1ull << 21,
    // Tells the mods of its kill once dead.
    NotifiesKillWhenDead = 1ull << 22,
    // Drops the point it was heading for when it comes back to life.
    ForgetsTargetOnRevival = 1ull << 23,
    // Sheds lumps of flesh while it bleeds to death.
    ShedsChunks = 1ull << 24,
    // Showers shots when its death ends in an explosion.
    ShowersOnBurst = 1ull << 25,
    // Kept in its room while the players are away.
    SavedWithRoom = 1ull << 26,
    // Kept in its room only when nothing spawned it.
    SavedUnlessSpawned = 1ull << 27,
    // Comes back with the hit points it had when the room was left.
    SavesHitPoints = 1ull << 28,
    // Glows warm white over the light map.
    Glows = 1ull << 29,
    // Glows orange, like embers.
    GlowsEmber = 1ull << 30,
    // Glows violet.
    GlowsViolet = 1ull << 31,
    // A part of a larger boss, or the imitating boss itself: never imitated.
    NeverImitated = 1ull << 32,
    // Its parts form a chain whose head takes the status effects and colours for all.
    ChainedParts = 1ull << 33,
    // Never becomes the regenerating champion.
    NeverRegenerates = 1ull << 34,
};

constexpr NpcTrait operator|(NpcTrait a, NpcTrait b)
{
    return static_cast<NpcTrait>(static_cast<uint64_t>(a) | static_cast<uint64_t>(b));
}

// Whether a set of traits holds the trait.
constexpr bool Contains(NpcTrait traits, NpcTrait trait)
{
    return (static_cast<uint64_t>(traits) & static_cast<uint64_t>(trait)) != 0;
}

// One row of the table: every type in FirstType..LastType with a variant in
// FirstVariant..LastVariant has Traits.
struct NpcTraitRow
{
    int32_t FirstType;
    int32_t LastType;
    int32_t FirstVariant;
    int32_t LastVariant;
    NpcTrait Traits;
};

class NpcTraits
{
public:
    // The traits of every row that holds the type and variant, together.
    static NpcTrait Of(int32_t type, int32_t variant);
    static bool Has(int32_t type, int32_t variant, NpcTrait trait)
    {
        return Contains(Of(type, variant), trait);
    }
};
