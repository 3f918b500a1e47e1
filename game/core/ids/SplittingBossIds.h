#pragma once

#include <cstdint>

// The ids of the splitting bosses: their types, forms, sounds, creeps and the floor of their twin rule.

// The splitting bosses: a leaper that splits in two, each half again in two, each quarter leaving
// a hopper behind; and a jumper that sheds bouncing pieces of itself as it is hurt.
enum eSplittingBossType : int32_t
{
    NpcSplittingJumperBoss = 68,
    NpcSplittingLeaperBoss = 74,
    NpcSplittingLeaperHalf = 75,
    NpcSplittingLeaperQuarter = 76,
};

// The splitting jumper's forms: rings, or paired lasers; a shed piece's variant is its owner's
// plus SplittingJumperPiece.
enum eSplittingJumperVariant : int32_t
{
    SplittingJumperRings = 0,
    SplittingJumperLasers = 1,
    SplittingJumperPiece = 10,
};

// The ring jumper's subtypes: one that creeps and rests more, one that sheds both pieces at once.
enum eSplittingJumperSubType : int32_t
{
    SplittingJumperCreeping = 1,
    SplittingJumperShedAtOnce = 2,
};

// Sounds of the splitting bosses.
enum eSplittingBossSound : int32_t
{
    SoundSplitBurst = 30,
    SoundJumperGurgle = 15,
    SoundJumperSpew = 149,
    SoundPieceShed = 237,
};

// The hostile creeps the splitting jumper leaves: red under the laser form, yellow under the others.
enum eJumperCreep : int32_t
{
    EffectRedHostileCreep = 22,
    EffectYellowHostileCreep = 24,
};

// The floor on which a challenge pairs the laser jumper with a twin.
enum eTwinJumperStage : int32_t
{
    StageSix = 6,
};
