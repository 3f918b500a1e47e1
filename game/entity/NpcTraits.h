#pragma once

#include <cstdint>

// Rules that whole kinds of NPCs share, kept as data: a row of the table names a range of
// types and variants and the traits they have. The NPC base asks the table instead of
// branching on type numbers, so a new kind with an old rule adds a row.
enum class NpcTrait : uint32_t
{
    None = 0,
    // Never an active enemy, and stays in its room when charmed.
    Inactive = 1u << 0,
    // Its segments form one body with its parent and children.
    SegmentedBody = 1u << 1,
    // Segments of one body never push each other.
    PushlessSegment = 1u << 2,
    // Members of the worm family pass through each other.
    WormFamily = 1u << 3,
    IgnoresTears = 1u << 4,
    // Harmless to a player who carries the spider friend.
    SpiderFriendly = 1u << 5,
    // Dies in a spider burst.
    SpiderBurst = 1u << 6,
    // Dies in a vermin burst.
    VerminBurst = 1u << 7,
    // A special death that flushes its remains away.
    FlushesOnDeath = 1u << 8,
    // Its death burst sounds heavy.
    HeavyDeath = 1u << 9,
    // A large boss whose death burst keeps the plain large sound.
    PlainLargeDeath = 1u << 10,
    // A poop burst heals it instead of hurting it.
    PoopHealed = 1u << 11,
    // A part of a larger boss: dies with its body, keeping a sliver, without a burst of its own.
    DiesWithBody = 1u << 12,
    // The draining seed kills it outright once its health runs out.
    DrainKills = 1u << 13,
    // The draining seed drains it three times as fast.
    DrainsTriple = 1u << 14,
    // The draining seed drains it a third as fast, and not at all while invincible.
    DrainsThird = 1u << 15,
    // Slowed with the room even when immune to status effects or friendly.
    AlwaysSlowed = 1u << 16,
    // Holds its course when feared or shrunk.
    NeverFlees = 1u << 17,
    // Never rerolled into another kind.
    NeverRerolled = 1u << 18,
    // Never rerolled while it has a parent.
    NeverRerolledAsChild = 1u << 19,
    // Shielded on the side its animation faces.
    ShieldFacesAnimation = 1u << 20,
    // Shielded on the side it moves toward.
    ShieldFacesMotion = 1u << 21,
    // Tells the mods of its kill once dead.
    NotifiesKillWhenDead = 1u << 22,
    // A part of a larger boss, or the imitating boss itself: never imitated.
    NeverImitated = 1u << 23,
    // Its parts form a chain whose head takes the status effects and colours for all.
    ChainedParts = 1u << 24,
    // Never becomes the regenerating champion.
    NeverRegenerates = 1u << 25,
};

constexpr NpcTrait operator|(NpcTrait a, NpcTrait b)
{
    return static_cast<NpcTrait>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

// Whether a set of traits holds the trait.
constexpr bool Contains(NpcTrait traits, NpcTrait trait)
{
    return (static_cast<uint32_t>(traits) & static_cast<uint32_t>(trait)) != 0;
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
