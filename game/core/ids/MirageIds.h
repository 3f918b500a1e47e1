#pragma once

#include <cstdint>

// The form-changing boss: the same type the collision rules know as the mimic (NpcMimic), the
// forms its routine treats apart, what it clears behind a form, and its sounds.
enum eMirageType : int32_t
{
    NpcMirage = 412,
};

// Forms with a set-up of their own at a form change or in their frames.
enum eMirageFormType : int32_t
{
    MirageFormSegmentedBoss = 28,
    MirageFormAnchoredBoss = 36,
    MirageFormDoorFramedBoss = 45,
    MirageFormBurrowingWorm = 62,
    MirageFormSplitterTwin = 65,
    MirageFormPairedBoss = 69,
    MirageFormHeartBoss = 78,
    MirageFormBodyAndHead = 79,
    MirageFormTransformer = 84,
    MirageFormMaskedDasher = 97,
    MirageFormStomper = 101,
    MirageFormBeamBoss = 102,
    MirageFormRootedBoss = 262,
    MirageFormRootedTwin = 263,
    MirageFormWallFace = 266,
    MirageFormAnchoredShooter = 270,
    MirageFormSwarmSplitter = 273,
    MirageFormFloorFace = 407,
    MirageFormLaserTwins = 410,
    MirageFormHoleDweller = 411,
    MirageFormFadingSummoner = 413,
};

// Variants of those forms that the routine names.
enum eMirageFormVariant : int32_t
{
    MirageFormTransformerVariant = 10,
    MirageFormDoorFramedVariant = 10,
    MirageFormSwarmSplitterBody = 10,
    MirageFormPairedBossSecond = 1,
    MirageFormSplitterTwinSecond = 1,
    MirageFormHoleDwellerHole = 1,
    MirageFormBodyAndHeadPart = 20,
    // A form's second part stands at its variant plus this.
    MirageFormPartVariantStep = 10,
};

// What a worn form may leave behind in the room.
enum eMirageLeftover : int32_t
{
    MirageLeftoverCornFly = 96,
    MirageLeftoverFloorFaceEffect = 101,
};

// The effect that marks a form change; its subtype is the form's size class.
enum eMirageEffect : int32_t
{
    EffectMirageFormChange = 15,
};

enum eMirageSound : int32_t
{
    SoundMirageScream = 167,
    SoundMirageTeleport = 214,
    SoundMirageDoorFrameRise = 101,
};

// The hallucination backdrops of the dying flashes: the last one, and the others.
enum eMirageBackdrop : int32_t
{
    MirageBackdropLastFlash = 17,
    MirageBackdropFlash = 30,
};

// Champion colours that pitch the teleport sound up or down.
enum eMirageChampionColor : int32_t
{
    MirageChampionHighPitch = 18,
    MirageChampionLowPitch = 19,
};
