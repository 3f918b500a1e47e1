/*
 * Compares the names a Lua script can reach with tables of expected names. The fixture's tests
 * walk the tables, paste each name into a short piece of Lua, run it in a freshly opened engine
 * and compare the text that comes back, so a mismatch is reported by name and the walk goes on.
 * Classes are looked up by path; members are probed on objects, which a test must first store in a
 * global called after the row's name plus Object. The last test runs the seed functions for their
 * results instead of their presence.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <lua.hpp>

#include "Graphics/Color.h"
#include "Graphics/Font.h"
#include "Math/RNG.h"
#include "Math/Vector2.h"
#include "TempDir.h"
#include "animation/ANM2.h"
#include "animation/ColorMod.h"
#include "audio/Music.h"
#include "audio/SFXManager.h"
#include "app/Game.h"
#include "entity/Entity.h"
#include "entity/Entity_NPC.h"
#include "familiars/Entity_Familiar.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "lua/LuaEngine.h"
#include "lua/bind/ObjectHeader.h"
#include "lua/bind/Stack.h"
#include "player/Entity_Player.h"
#include "player/TemporaryEffects.h"
#include "room/RoomConfig.h"
#include "items/ItemConfig.h"
#include "items/ItemPool.h"
#include "level/RoomDescriptor.h"
#include "pickups/Entity_Effect.h"
#include "pickups/Entity_Pickup.h"
#include "save/Seeds.h"
#include "weapons/Entity_Tear.h"

// The scripting interface as scripts see it: every class, namespace and global function the
// game registers, each name either present or in the explicit list of names still pending.
// A pending name that appears, or a present one that disappears, fails the test; the issue
// that builds a member moves it out of the pending lists.
namespace {

// One class to look for. The row says where, and the test derives the expected Lua type from the
// path, so a class whose global name is a function needs no extra field here.
struct ClassRow
{
    // Dot-separated table keys starting from the globals, so ItemConfig.Card means the key Card
    // inside the global ItemConfig. The text is pasted into Lua source between single quotes and
    // must not contain one.
    const char* path;
    // When true the path has to give nil, and the test fails as soon as something stands there.
    bool pending;
};

// The 64 classes in registration order, by the path scripts reach their static tables through.
const ClassRow kClasses[] = {
    {"EntityPtr", false},
    {"Vector", false},
    {"ZColor", false},
    {"Font", false},
    {"Color", false},
    {"Sprite", false},
    {"EntityRef", false},
    {"RNG", false},
    {"ProjectileParams", false},
    {"PathFinder", false},
    {"ItemConfig.Card", false},
    {"ItemConfig.PillEffect", false},
    {"ItemConfig.Item", false},
    {"ItemConfig.Costume", false},
    {"CppContainer.Vector.CardConfigList", false},
    {"CppContainer.Vector.PillConfigList", false},
    {"CppContainer.Vector.ItemConfigList", false},
    {"CppContainer.Vector.CostumeConfigList", false},
    {"ItemConfig.Config", false},
    {"TearParams", false},
    {"QueueItemData", false},
    {"CppContainer.Vector.VectorList", false},
    {"TemporaryEffect", false},
    {"CppContainer.Vector.EffectList", false},
    {"TemporaryEffects", false},
    {"CppContainer.EntityList", false},
    {"PlayerTypes.PosVel", false},
    {"PlayerTypes.ActiveItemDesc", false},
    {"Entity", false},
    {"EntityTear", false},
    {"EntityPlayer", false},
    {"EntityPickup", false},
    {"EntityEffect", false},
    {"EntityFamiliar", false},
    {"EntityProjectile", false},
    {"EntityNPC", false},
    {"EntityBomb", false},
    {"EntityLaser", false},
    {"EntityKnife", false},
    {"GridEntityDesc", false},
    {"GridEntity", false},
    {"GridEntityDoor", false},
    {"GridEntityPoop", false},
    {"GridEntityPit", false},
    {"GridEntityRock", false},
    {"GridEntityTNT", false},
    {"GridEntityPressurePlate", false},
    {"GridEntitySpikes", false},
    {"ShockwaveParams", false},
    {"CppContainer.ArrayProxy.RoomConfigEntries", false},
    {"CppContainer.ArrayProxy.RoomConfigSpawns", false},
    {"RoomConfig.Entry", false},
    {"RoomConfig.Spawn", false},
    {"RoomConfig.Room", false},
    {"RoomDescriptor", false},
    {"Room", false},
    {"CppContainer.ArrayProxy.RoomDescriptor", false},
    {"CppContainer.ArrayProxy.intValues", false},
    {"Level", false},
    {"Seeds", false},
    {"ItemPool", false},
    // The static tables of these three are replaced by the global functions of their names.
    {"Game", false},
    {"SFXManager", false},
    {"MusicManager", false},
};

// Globals that must be functions. The list has a second use: a class path that also appears here,
// as Game, SFXManager and MusicManager do, is expected to be a function instead of a table, so
// removing a name changes the class test too.
const char* const kFunctionGlobals[] = {"Random", "RandomVector", "Game", "SFXManager", "MusicManager",
                                        "GetPtrHash", "require", "print"};

// The names probed in the Vemor table. This array drives the loop, so a name put only into the
// built set below is not probed at all; a new function has to be entered in both.
const char* const kVemor[] = {
    "DebugString",        "GetPlayer",           "GetFrameCount",         "Spawn",
    "GridSpawn",          "RenderText",          "RenderScaledText",      "GetTextWidth",
    "GetRandomPosition",  "GetFreeNearPosition", "Explode",               "AddPillEffectToPool",
    "GetRoomEntities",    "GetChallenge",        "GetEntityTypeByName",   "GetEntityVariantByName",
    "GetItemIdByName",    "GetPlayerTypeByName", "GetCardIdByName",       "GetPillEffectByName",
    "GetTrinketIdByName", "GetChallengeIdByName", "GetCostumeIdByPath",   "GetCurseIdByName",
    "GetSoundIdByName",   "GetMusicIdByName",    "GetTime",               "ExecuteCommand",
    "ConsoleOutput",      "GetItemConfig",       "FindInRadius",          "FindByType",
    "CountEntities",      "CountBosses",         "CountEnemies",          "RegisterMod",
    "AddCallback",        "RemoveCallback",      "SaveModData",           "LoadModData",
    "HasModData",         "RemoveModData",       "ScreenToWorld",         "WorldToScreen",
    "WorldToScreenDistance", "WorldToRenderPosition", "ScreenToWorldDistance",
};
// Names in kVemor that must be functions now. It works the other way round from kInputPending: a
// name left out here is expected to be nil, while a name left out there is expected to be a
// function.
const std::set<std::string> kVemorBuilt = {
    "RegisterMod",         "AddCallback",     "RemoveCallback",        "WorldToRenderPosition", "GetItemConfig",
    "DebugString",         "GetPlayer",       "GetFrameCount",         "Spawn",                 "GetRandomPosition",
    "GetFreeNearPosition", "GetRoomEntities", "AddPillEffectToPool",   "GetChallenge",          "GetTime",
    "ExecuteCommand",      "ConsoleOutput",   "FindInRadius",          "FindByType",            "CountEntities",
    "CountBosses",         "CountEnemies",    "WorldToScreenDistance", "ScreenToWorldDistance", "SaveModData",
    "LoadModData",         "HasModData",      "RemoveModData",         "GetItemIdByName",       "GetCardIdByName",
    "GetPillEffectByName", "GetTrinketIdByName", "ScreenToWorld",         "WorldToScreen",
    "GridSpawn",           "Explode",         "RenderText",            "RenderScaledText",      "GetTextWidth",
    "GetEntityTypeByName", "GetEntityVariantByName", "GetPlayerTypeByName", "GetChallengeIdByName",
    "GetCostumeIdByPath",  "GetCurseIdByName", "GetMusicIdByName",     "GetSoundIdByName"};

const char* const kInput[] = {"IsButtonTriggered", "IsButtonPressed", "GetButtonValue", "IsActionTriggered",
                              "IsActionPressed",   "GetActionValue",  "IsMouseBtnPressed", "GetMousePosition"};
// Being empty, it makes the test demand a function for each name in kInput. An entry turns the
// expectation for that name into nil.
const std::set<std::string> kInputPending = {};

// The members of the value classes, read on an object (methods, properties) or on the static
// table (statics); metamethods are tried as operations.
struct MemberRow
{
    // Held as a bare pointer, so it has to point at text that outlives the row. The string
    // literals in the tables below do; the characters of a temporary std::string would not.
    const char* name;
    char kind; // 'm' method or property, 's' static, 'o' operator
    // When true the probe has to answer false, so the row must change once the member is built.
    bool pending;
};

// A class probed in three ways: its constructor is called, its object members and operators are
// tried on an instance, and its statics are read from the class table itself.
struct ValueClass
{
    // Must match the name given to SetInstance in the test: Vector here needs VectorObject there,
    // or the member probes index a nil global.
    const char* global;
    // True means that calling the class from a script must fail. For Seeds that is the standing
    // answer rather than work to come.
    bool constructorPending;
    std::vector<MemberRow> members;
};

// Turns plain names into rows marked as present, all of one kind: methods and properties unless
// another letter is passed. Pending members can't be made here; they have to be pushed as full
// rows, the way the statics and operators below are. The rows keep the pointers they are given, so
// pass string literals.
std::vector<MemberRow> Built(std::initializer_list<const char*> names, char kind = 'm')
{
    std::vector<MemberRow> rows;
    for (const char* name : names)
        rows.push_back({name, kind, false});
    return rows;
}

// Builds the tables afresh on each call, since some of the member vectors are extended after
// construction with rows of another kind. The order of the classes doesn't matter to the test, but
// each one needs an instance under its name.
std::vector<ValueClass> ValueClasses()
{
    std::vector<ValueClass> classes;
    ValueClass vector{"Vector", false,
                      Built({"X", "Y", "Normalize", "Normalized", "Dot", "Cross", "Lerp", "Distance",
                               "DistanceSquared", "Rotated", "GetAngleDegrees", "Resize", "Resized", "Clamp",
                               "Clamped", "Length", "LengthSquared"})};
    // Kind s sends the probe to the class table, so this reads Vector.FromAngle and not
    // VectorObject.FromAngle.
    vector.members.push_back({"FromAngle", 's', false});
    // The first four are written between two operands as they stand. The name unm is Lua's
    // metamethod for unary minus, which has no such form, so the probe treats it apart from the
    // others.
    for (const char* op : {"+", "-", "*", "/", "unm"})
        vector.members.push_back({op, 'o', false});
    classes.push_back(vector);
    ValueClass color{"Color", false,
                     Built({"R", "G", "B", "A", "RO", "GO", "BO", "Reset", "SetTint", "SetColorize", "SetOffset"})};
    // Color's Lerp is a static while Vector's Lerp is a method, so the two are read from different
    // places: Color.Lerp and VectorObject.Lerp.
    color.members.push_back({"Lerp", 's', false});
    color.members.push_back({"*", 'o', false});
    classes.push_back(color);
    classes.push_back({"ZColor", false, Built({"Red", "Green", "Blue", "Alpha"})});
    classes.push_back(
        {"Sprite", false,
         Built({"Load", "Reload", "LoadGraphics", "IsLoaded", "GetFilename", "Reset", "Update", "Render",
                  "RenderLayer", "ReplaceSpritesheet", "Play", "PlayRandom", "SetAnimation", "SetFrame",
                  "SetLastFrame", "GetFrame", "SetLayerFrame", "Stop", "IsPlaying", "IsFinished", "PlayOverlay",
                  "SetOverlayAnimation", "SetOverlayFrame", "GetOverlayFrame", "SetOverlayRenderPriority",
                  "RemoveOverlay", "IsOverlayPlaying", "IsOverlayFinished", "IsEventTriggered",
                  "WasEventTriggered", "GetLayerCount", "GetDefaultAnimation", "GetDefaultAnimationName",
                  "GetTexel", "Offset", "Scale", "Rotation", "Color", "FlipX", "FlipY", "PlaybackSpeed"})});
    classes.push_back({"Font", false,
                       Built({"Load", "Unload", "IsLoaded", "DrawString", "DrawStringUTF8", "DrawStringScaled",
                                "DrawStringScaledUTF8", "GetStringWidth", "GetStringWidthUTF8",
                                "GetCharacterWidth", "GetLineHeight", "GetBaselineHeight", "SetMissingCharacter"})});
    classes.push_back({"RNG", false, Built({"GetSeed", "SetSeed", "Next", "RandomInt", "RandomFloat"})});
    // Handed out by the game, never made by a script: there is no constructor.
    ValueClass seeds{"Seeds", true, {}};
    // These names are read on SeedsObject, those of the next loop on the Seeds table. Moving a
    // name from one loop to the other changes what scripts must write: IsSeedComboBanned belongs
    // here because the last test demands that the Seeds table lacks it.
    for (const char* name : {"SetStartSeed", "ClearStartSeed", "IsCustomRun", "Restart", "Reset", "IsInitialized",
                             "GetStartSeed", "GetStartSeedString", "GetNextSeed", "GetStageSeed", "GetPlayerInitSeed",
                             "ForgetStageSeed", "HasSeedEffect", "AddSeedEffect", "RemoveSeedEffect",
                             "RemoveBlockingSeedEffects", "ClearSeedEffects", "CanAddSeedEffect", "CountSeedEffects",
                             "IsSeedComboBanned"})
        seeds.members.push_back({name, 'm', false});
    for (const char* name : {"String2Seed", "Seed2String", "IsStringValidSeed", "GetSeedEffect", "IsSpecialSeed",
                             "InitSeedInfo", "CountUnlockedSeedEffects"})
        seeds.members.push_back({name, 's', false});
    classes.push_back(seeds);
    // As with Seeds, the constructor flag is set, so calling ItemPool from a script has to fail;
    // the object for the member probes is made from C++.
    ValueClass pool{"ItemPool", true, {}};
    for (const char* name : {"GetCollectible", "RemoveCollectible", "RemoveTrinket", "ResetTrinkets", "GetTrinket",
                             "GetCard", "GetPill", "GetPillEffect", "IdentifyPill", "IsPillIdentified",
                             "ForceAddPillEffect", "GetLastPool", "GetPoolForRoom", "ResetRoomBlacklist",
                             "AddRoomBlacklist", "AddBibleUpgrade"})
        pool.members.push_back({name, 'm', false});
    classes.push_back(pool);
    return classes;
}

// The members of Entity, EntityRef and EntityPtr, each with the names still pending.
struct ObjectClass
{
    // Used with Object added, as the name of the global the probes index; it need not be the path
    // of a class table.
    const char* global;
    std::vector<MemberRow> members;
};

std::vector<ObjectClass> EntityClasses()
{
    // These rows are probed with a fallback that assigns a property to itself, because links such
    // as Parent, Child and Target may read nil on an entity that has none; a plain nil check would
    // call them absent.
    return {
        {"Entity",
         Built({"GetColor", "IsEnemy", "IsActiveEnemy", "IsVulnerableEnemy", "IsFlying", "GetEntityFlags",
                "HasEntityFlags", "Exists", "IsDead", "IsVisible", "IsInvincible", "CanShutDoors", "IsBoss",
                "GetBossID", "ToPlayer", "ToEffect", "ToNPC", "ToPickup", "ToFamiliar", "ToBomb", "ToKnife",
                "ToLaser", "ToTear", "ToProjectile", "GetData", "Update", "Render", "RenderShadowLayer",
                "PostRender", "TakeDamage", "HasMortalDamage", "Kill", "Die", "Remove", "BloodExplode",
                "AddVelocity", "MultiplyFriction", "SetColor", "SetSpriteFrame", "SetSpriteOverlayFrame", "SetSize",
                "CollidesWithGrid", "AddEntityFlags", "ClearEntityFlags", "HasFullHealth", "AddHealth", "AddPoison",
                "AddFreeze", "AddSlowing", "AddCharmed", "AddConfusion", "AddGoldFreeze", "AddFear", "AddBurn",
                "AddShrink", "RemoveStatusEffects", "GetLastParent", "GetLastChild", "HasCommonParentWithEntity",
                "IsFrame", "GetDropRNG", "GetSprite", "Friction", "Position", "Velocity", "Color", "Variant",
                "SubType", "SpawnerType", "SpawnerVariant", "SplatColor", "Visible", "PositionOffset",
                "RenderZOffset", "FlipX", "SpriteOffset", "SpriteScale", "SpriteRotation", "Size", "SizeMulti",
                "Mass", "MaxHitPoints", "HitPoints", "TargetPosition", "GridCollisionClass", "EntityCollisionClass",
                "CollisionDamage", "Parent", "Child", "Target", "SpawnerEntity", "DepthOffset", "Type", "Index",
                "SpawnGridIndex", "FrameCount", "InitSeed", "DropSeed"})},
        {"EntityRef", Built({"Type", "Variant", "SpawnerType", "SpawnerVariant", "Position", "IsCharmed", "IsFriendly",
                             "Entity"})},
        {"EntityPtr", Built({"SetReference", "Ref"})},
    };
}

// The members of the game and floor classes and of the player's records, in registration order.
std::vector<ObjectClass> GameClasses()
{
    // The names are prefixes for the test's globals, not class paths: Layout is a
    // RoomConfig::Room, Item an ItemConfig::Item and Config an ItemConfig. Each needs a matching
    // global such as LayoutObject, set in the test before its loop. A few Entity names, such as
    // IsBoss and CanShutDoors, come again under EntityNPC and are then read on that type.
    return {
        {"Game",
         Built({"Update", "Render", "IsPaused", "Spawn", "SpawnEntityDesc", "BombDamage", "BombExplosionEffects",
                "BombTearflagEffects", "Fart", "CharmFart", "ButterBeanFart", "RerollEnemy", "SpawnParticles",
                "GetFont", "GetLevel", "GetRoom", "GetPlayer", "GetNearestPlayer", "GetRandomPlayer", "GetNumPlayers",
                "GetItemHistory", "GetItemPool", "GetItemOverlay", "GetSeeds", "End", "ShowFortune", "ShowRule",
                "StartRoomTransition", "ChangeRoom", "StartStageTransition", "MoveToRandomRoom", "GetFrameCount",
                "GetStateFlag", "SetStateFlag", "BossRushParTime", "DadoZaduParTime", "SetLastDevilRoomStage",
                "GetLastDevilRoomStage", "AddTreasureRoomsVisited", "GetTreasureRoomVisitCount",
                "AddStageWithoutHeartsPicked", "ClearStagesWithoutHeartsPicked", "GetStagesWithoutHeartsPicked",
                "AddStageWithoutDamage", "ClearStagesWithoutDamage", "GetStagesWithoutDamage", "AddDevilRoomDeal",
                "DonateWave", "DonateAngel", "GetDevilRoomDeals", "GetDonationModWave", "GetDonationModAngel",
                "ClearDonationModWave", "ClearDonationModAngel", "SetLastLevelWithDamage", "GetLastLevelWithDamage",
                "AddEncounteredBoss", "GetNumEncounteredBosses", "HasEncounteredBoss", "GetWaveWavesNum",
                "GetWaveBossWaveNum", "SetLastLevelWithoutHalfHp", "GetLastLevelWithoutHalfHp", "ShakeScreen",
                "ScreenShakeOffset", "GetScreenShakeCountdown", "Darken", "GetDarknessModifier", "GetTargetDarkness",
                "Challenge", "Difficulty", "GetVictoryLap", "NextVictoryLap", "IsWaveMode", "RerollLevelCollectibles",
                "RerollLevelPickups", "FinishChallenge", "AddPixelation", "ShowHallucination", "HasHallucination",
                "UpdateStrangeAttractor", "GetAmbush", "Fadein", "Fadeout", "TimeCounter"})},
        {"Level",
         Built({"Update", "SetStage", "SetNextStage", "GetName", "CanStageHaveCurseOfLabyrinth", "GetCurseName",
                "ShowName", "GetStateFlag", "SetStateFlag", "GetCurrentRoom", "GetPreviousRoomIndex",
                "GetCurrentRoomIndex", "GetRoomCount", "GetRandomRoomIndex", "GetNonCompleteRoomIndex", "GetRoomByIdx",
                "GetCurrentRoomDesc", "GetLastRoomDesc", "GetRooms", "GetStartingRoomIndex", "QueryRoomTypeIndex",
                "GetLastBossRoomListIndex", "CanOpenChallengeRoom", "EnterDoor", "LeaveDoor", "GetEnterPosition",
                "DungeonReturnPosition", "DungeonReturnRoomIndex", "ChangeRoom", "ForceHorsemanBoss", "GetStage",
                "GetCurses", "IsAltStage", "GetStageType", "HasBossChallenge", "IsDevilRoomDisabled",
                "DisableDevilRoom", "UpdateVisibility", "ApplyMapEffect", "ApplyBlueMapEffect", "ApplyCompassEffect",
                "RemoveCompassEffect", "ShowMap", "SetHeartPicked", "GetHeartPicked", "GetCanSeeEverything",
                "SetCanSeeEverything", "AddCurse", "RemoveCurses", "RemoveCurse", "GetDungeonPlacementSeed",
                "GetDevilAngelRoomRNG", "CanSpawnDevilRoom", "InitializeDevilAngelRoom", "UncoverHiddenDoor",
                "WaveModeWave", "SetRedHeartDamage", "IsNextStageAvailable", "GetAbsoluteStage", "AddAngelRoomChance",
                "GetAngelRoomChance"})},
        {"TearParams",
         Built({"TearVariant", "BombVariant", "TearColor", "TearFlags", "TearDamage", "TearScale", "TearHeight"})},
        {"QueueItemData", Built({"Item", "Charge", "Touched"})},
        {"TemporaryEffect", Built({"Item", "Count", "Cooldown"})},
        {"PosVel", Built({"Position", "Velocity"})},
        {"ActiveItemDesc", Built({"Item", "Charge", "BatteryCharge", "Lock"})},
        {"PathFinder",
         Built({"Reset", "MoveRandomly", "MoveRandomlyBoss", "MoveRandomlyAxisAligned", "FindGridPath", "HasDirectPath",
                "HasPathToPos", "EvadeTarget", "GetEvadeMovementCountdown", "ResetMovementTarget", "GetGridIndex",
                "UpdateGridIndex", "SetCanCrushRocks"})},
        {"TemporaryEffects",
         Built({"GetCollectibleEffect", "GetTrinketEffect", "GetNullEffect", "GetEffectsList"})},
        {"EntityPlayer", Built({"QueuedItem", "SecondaryActiveItem", "GetTearHitParams", "GetMultiShotParams",
                                "GetMultiShotPositionVelocity", "GetActiveItem", "NeedsCharge",
                                "AreOpposingShootDirectionsPressed", "GetBombFlags", "GetBombVariant", "GetNumBombs",
                                "GetNumKeys", "HasGoldenKey", "GetNumCoins", "GetTearRangeModifier",
                                "GetTrinketMultiplier", "HasWeaponType", "GetActiveWeaponEntity",
                                "IsExtraAnimationFinished", "GetZodiacEffect", "GetFlyingOffset",
                                "GetWaveDonationBreakChance", "GetLaserOffset", "GetTearMovementInheritance",
                                "GetCostumeNullPos", "IsSubPlayer", "RenderGlow", "RenderBody", "RenderHead",
                                "RenderTop", "AnimateCollectible", "AnimateTrinket", "AnimateCard", "AnimatePill",
                                "AnimateAppear", "AnimateTeleport", "AnimateHappy", "AnimateSad", "AnimatePitfallIn",
                                "AnimatePitfallOut", "StopExtraAnimation", "PlayExtraAnimation",
                                "QueueExtraAnimation", "IsFullSpriteRendering", "InitBabySkin",
                                "ClearTemporaryEffects", "SetActiveCharge", "DischargeActiveItem", "FullCharge",
                                "AddCacheFlags", "EvaluateItems", "RespawnFamiliars", "GetMovementJoystick",
                                "GetShootingJoystick", "UseActiveItem", "Revive", "AddControlsCooldown",
                                "ResetDamageCooldown", "SetMinDamageCooldown", "AreControlsEnabled",
                                "SetShootingCooldown", "SetTargetTrapDoor", "FireDelayedBloodBeam", "FireTear",
                                "FireBomb", "FireBloodBeam", "FireTechLaser", "FireCircleLaser", "FireKnife",
                                "GetCollectibleRNG", "GetTrinketRNG", "GetPillRNG", "GetCardRNG", "IsPosInSpotLight",
                                "WillPlayerRevive", "GetMovementInput", "GetShootingInput", "HasTimedItem",
                                "CanTurnHead", "CheckFamiliar", "UpdateCanShoot", "ResetItemState", "SpawnVoidRing",
                                "ShootRedCandle", "DoZitEffect", "SwapActiveItems", "GetName", "GetJarFlies",
                                "GetActiveCharge", "GetBatteryCharge", "GetActiveSubCharge", "GetMovementDirection",
                                "GetFireDirection", "GetHeadDirection", "GetAimDirection", "GetMovementVector",
                                "GetRecentMovementVector", "GetLastDirection", "GetVelocityBeforeUpdate",
                                "GetSmoothBodyRotation", "GetHearts", "GetMaxHearts", "GetSoulHearts",
                                "GetBlackHearts", "GetEternalHearts", "HasGoldenBomb", "GetGoldenHearts",
                                "GetPlayerType", "GetTrinket", "GetNumBlueFlies", "GetNumBlueSpiders", "GetItemState",
                                "GetLastDamageFlags", "GetTotalDamageTaken", "GetBabySkin", "GetLastActionTriggers",
                                "GetBoneHearts", "GetJarHearts", "ControlsEnabled", "ControlsCooldown", "FireDelay",
                                "MaxFireDelay", "ShotSpeed", "Damage", "TearHeight", "TearFallingSpeed",
                                "TearFallingAcceleration", "MoveSpeed", "TearFlags", "TearColor", "LaserColor",
                                "CanFly", "Luck", "BabySkin", "ItemHoldCooldown", "HeadFrameDelay",
                                "ControllerIndex", "GetPocketItem", "CanAddCollectible", "GetTearPoisonDamage",
                                "GetTractorBeam", "GetDamageCooldown", "GetLastDamageSource", "CanShoot",
                                "IsP2Appearing", "IsItemQueueEmpty", "DonateLuck", "GetNPCTarget", "AnimateTrapdoor",
                                "AnimateLightTravel", "GetSubPlayer", "TearsOffset", "FriendBallEnemy",
                                "SpriteScale"})},
        {"EntityNPC", Built({"Pathfinder", "IsBoss", "GetBossColorIdx", "GetChampionColorIdx",
                             "CanBeDamagedFromVelocity", "CanReroll", "IsChampion", "GetAliveEnemyCount", "Morph",
                             "KillUnique", "GetPlayerTarget", "CalcTargetPosition", "ResetPathFinderTarget",
                             "MakeChampion", "PlaySound", "MakeSplat", "FireProjectiles", "FireBossProjectiles",
                             "AnimWalkFrame", "CanShutDoors", "Scale", "EntityRef", "StateFrame", "State",
                             "ProjectileCooldown", "ProjectileDelay", "V1", "V2", "I1", "I2", "GroupIdx",
                             "QueryNPCsType", "QueryNPCsSpawnerType", "QueryNPCsGroup"})},
        {"EntityFamiliar",
         Built({"AddCoins", "AddHearts", "AddKeys", "PickEnemyTarget", "FollowParent", "FollowPosition",
                "GetOrbitPosition", "Shoot", "FireProjectile", "PlayChargeAnim", "PlayShootAnim", "PlayFloatAnim",
                "MoveDelayed", "MoveDiagonally", "RecalculateOrbitOffset", "AddToFollowers", "AddToDelayed",
                "AddToOrbit", "RemoveFromFollowers", "RemoveFromDelayed", "RemoveFromOrbit", "Player", "Coins",
                "Hearts", "Keys", "FireCooldown", "HeadFrameDelay", "MoveDirection", "ShootDirection",
                "LastDirection", "OrbitAngleOffset", "OrbitDistance", "OrbitSpeed", "OrbitLayer", "State",
                "RoomClearCount", "IsDelayed", "IsFollower"})},
        {"EntityPickup", Built({"IsShopItem", "GetCoinValue", "CanReroll", "Morph", "PlayDropSound",
                                "PlayPickupSound", "AppearFast", "TryOpenChest", "Charge", "Price", "Timeout",
                                "Touched", "ShopItemId", "TheresOptionsPickup", "Wait", "AutoUpdatePrice",
                                "State"})},
        {"EntityEffect", Built({"SetTimeout", "FollowParent", "SetDamageSource", "SetRadii", "Rotation", "Scale",
                                "FallingSpeed", "FallingAcceleration", "m_Height", "State", "MinRadius",
                                "MaxRadius", "Timeout", "LifeSpan", "IsFollowing", "ParentOffset",
                                "DamageSource"})},
        {"ProjectileParams",
         Built({"GridCollision", "HeightModifier", "FallingSpeedModifier", "FallingAccelModifier", "VelocityMulti",
                "Scale", "CircleAngle", "HomingStrength", "CurvingStrength", "Acceleration", "Spread", "Color",
                "BulletFlags", "PositionOffset", "TargetPosition", "FireDirectionLimit", "DotProductLimit",
                "WiggleFrameOffset", "ChangeFlags", "ChangeVelocity", "ChangeTimeout", "DepthOffset", "Variant"})},
        {"Item", Built({"IsCollectible", "IsTrinket", "IsNull", "Type", "ID", "Name", "Description", "GfxFileName",
                        "AchievementID", "CacheFlags", "AddMaxHearts", "AddHearts", "AddSoulHearts", "AddBlackHearts",
                        "AddBombs", "AddKeys", "AddCoins", "MaxCharges", "MaxCooldown", "Special", "DevilPrice",
                        "Costume", "Discharged"})},
        {"Card", Built({"ID", "AchievementID", "Name", "Description", "HudAnim", "WaveModeAllowed"})},
        {"PillEffect", Built({"ID", "AchievementID", "Name", "WaveModeAllowed"})},
        {"Costume", Built({"ID", "Anm2Path", "Priority", "HasOverlay", "IsFlying", "HasSkinAlt", "SkinColor",
                           "OverwriteColor"})},
        {"Config", Built({"GetCollectible", "GetTrinket", "GetNullItem", "GetCard", "GetPillEffect",
                          "GetCollectibles", "GetTrinkets", "GetNullItems", "GetCostumes", "GetCards",
                          "GetPillEffects"})},
        {"RoomDescriptor",
         Built({"GridIndex", "SafeGridIndex", "ListIndex", "Data", "OverrideData", "AllowedDoors", "DisplayFlags",
                "VisitedCount", "Clear", "ClearCount", "PressurePlatesTriggered", "SacrificeDone", "ChallengeDone",
                "SurpriseMiniboss", "HasWater", "NoReward", "PoopCount", "PitsCount", "DecorationSeed", "SpawnSeed",
                "AwardSeed", "ShopItemIdx", "ShopItemDiscountIdx", "MirageDistance"})},
        {"Entry", Built({"Type", "Variant", "Subtype", "Weight"})},
        {"Spawn", Built({"PickEntry", "X", "Y", "Entries", "EntryCount", "SumWeights"})},
        {"Layout", Built({"StageID", "Type", "Variant", "Subtype", "Name", "Difficulty", "InitialWeight", "Weight",
                          "Doors", "Spawns", "SpawnCount", "Width", "Height", "Shape"})},
        {"SFXManager", Built({"Play", "AdjustVolume", "AdjustPitch", "Stop", "StopLoopingSounds", "Preload",
                              "IsPlaying", "SetAmbientSound", "GetAmbientSoundVolume"})},
        {"MusicManager", Built({"Play", "Fadein", "Crossfade", "Queue", "Fadeout", "Pause", "Resume", "EnableLayer",
                                "DisableLayer", "IsLayerEnabled", "Enable", "Disable", "IsEnabled", "PitchSlide",
                                "ResetPitch", "VolumeSlide", "UpdateVolume", "GetCurrentMusicID",
                                "GetQueuedMusicID"})},
    };
}

// Gives each test its own Lua engine and its own working directory. GoogleTest builds a new
// fixture object for each test, so globals set by one test can't be seen by another. The engine
// outlives the locals of a test body, which is why tests that hand out pointers to locals clear
// those globals before they return.
class ApiSurfaceTest : public ::testing::Test
{
protected:
    // The old directory is saved before the switch, as the current path belongs to the whole
    // process and would carry over to later tests in the same run. The engine opens after the
    // switch, so relative paths it uses resolve inside the temporary directory. The state is
    // fetched last because it comes from the opened engine.
    void SetUp() override
    {
        m_oldDirectory = std::filesystem::current_path();
        std::filesystem::current_path(m_work.Path());
        m_engine.Open(false);
        L = m_engine.GetState();
    }
    // Closes the engine while the temporary directory is still current, then goes back. This runs
    // before the fixture's members are destroyed, so the process is out of the directory by the
    // time m_work ends.
    void TearDown() override
    {
        m_engine.Close();
        std::filesystem::current_path(m_oldDirectory);
    }

    // Probes are passed as complete chunks that end in a return, and the answer comes back as
    // text. Tests therefore compare with true, false, nil or a type name as strings.
    std::string Execute(const std::string& text) { return m_engine.ExecuteString(text.c_str()); }

    // Stores an object of T in a script global. PushCopy gets no value, so the test has no C++
    // object to keep alive for it; lua_setglobal pops what was pushed and leaves the stack level.
    // For an object owned by the test, push a T* instead, and clear the global before the owner
    // goes.
    template <class T>
    void SetInstance(const char* global)
    {
        LuaBind::PushCopy<T>(L);
        lua_setglobal(L, global);
    }

    // Declared first and so destroyed last, after the engine.
    TempDir m_work;
    std::filesystem::path m_oldDirectory;
    LuaEngine m_engine;
    // Borrowed from m_engine, so use it only between SetUp and the close in TearDown.
    lua_State* L = nullptr;
};

// Walks each path from the globals table one key at a time. For ItemConfig.Card the pattern gives
// ItemConfig and then Card, and the type of the last value is the answer. The check inside the
// loop returns nil when a parent isn't a table, so a path below an absent parent reads as pending
// instead of raising an error.
TEST_F(ApiSurfaceTest, EveryClassStandsAtItsPathOrIsPending)
{
    const std::set<std::string> functions(std::begin(kFunctionGlobals), std::end(kFunctionGlobals));
    for (const ClassRow& row : kClasses)
    {
        const std::string path = row.path;
        // Pending is asked first, so it wins over the function list. After that Game, being in
        // both lists, must be a function, whereas Entity, which is not in the function list, must
        // be a table.
        const std::string expected = row.pending ? "nil" : (functions.count(path) != 0 ? "function" : "table");
        EXPECT_EQ(Execute("local t = _G for part in ('" + path + "'):gmatch('[^.]+') do "
                          "if type(t) ~= 'table' then return 'nil' end t = t[part] end return type(t)"),
                  expected)
            << path;
    }
    // The comparison is by address, so it relies on InfoOf giving the same record for a type at
    // each call. Tear, player and NPC have to name Entity as their base and the door GridEntity,
    // while Entity ends its chain with a null base.
    EXPECT_EQ(LuaBind::InfoOf<Entity_Tear>().Base, &LuaBind::InfoOf<Entity>());
    EXPECT_EQ(LuaBind::InfoOf<Entity_Player>().Base, &LuaBind::InfoOf<Entity>());
    EXPECT_EQ(LuaBind::InfoOf<Entity_NPC>().Base, &LuaBind::InfoOf<Entity>());
    EXPECT_EQ(LuaBind::InfoOf<GridEntity_Door>().Base, &LuaBind::InfoOf<GridEntity>());
    EXPECT_EQ(LuaBind::InfoOf<Entity>().Base, nullptr);
}

TEST_F(ApiSurfaceTest, GlobalFunctionsAndNamespaces)
{
    for (const char* name : kFunctionGlobals)
        EXPECT_EQ(Execute(std::string("return type(") + name + ")"), "function") << name;
    // With no game set up in this test, calling Game has to come back as empty text. The next line
    // wraps its value in tostring, so there the answer is the word nil.
    EXPECT_EQ(Execute("return Game()"), "") << "no game object exists";
    EXPECT_EQ(Execute("return tostring(EntityPtr().Ref)"), "nil") << "an EntityPtr of nothing";
    for (const char* name : kVemor)
    {
        // Absence from the built set means that nil is demanded, so a function that gets built
        // without being entered there fails here by name.
        const bool built = kVemorBuilt.count(name) != 0;
        EXPECT_EQ(Execute(std::string("return type(Vemor.") + name + ")"), built ? "function" : "nil") << name;
    }
    for (const char* name : kInput)
        EXPECT_EQ(Execute(std::string("return type(Input.") + name + ")"),
                  kInputPending.count(name) != 0 ? "nil" : "function")
            << name;
    // Checks the four namespaces at once. Each adds the word table, so one that is gone would put
    // nil into the joined text, and its position in the failure output tells which.
    EXPECT_EQ(Execute("return type(ItemConfig) .. type(PlayerTypes) .. type(RoomConfig) .. type(CppContainer)"),
              "tabletabletabletable");
}

// Puts one object of each class into a global, then picks the form of each probe by the row's
// kind. Methods and properties are only tested for a value that is not nil, with no fallback to an
// assignment, so a property added to these tables has to read non-nil on the object SetInstance
// makes.
TEST_F(ApiSurfaceTest, ValueClassMembersArePresentOrPending)
{
    // The globals are the names in ValueClasses plus Object. The C++ type behind a script name can
    // be called something else: Color is a ColorMod, ZColor a Graphics::Color and Sprite an ANM2.
    SetInstance<ZIRK::Math::Vector2>("VectorObject");
    SetInstance<ColorMod>("ColorObject");
    SetInstance<ZIRK::Graphics::Color>("ZColorObject");
    SetInstance<ANM2>("SpriteObject");
    SetInstance<ZIRK::Graphics::Font>("FontObject");
    SetInstance<RNG>("RNGObject");
    SetInstance<Seeds>("SeedsObject");
    SetInstance<ItemPool>("ItemPoolObject");
    for (const ValueClass& value : ValueClasses())
    {
        const std::string cls = value.global;
        const std::string object = cls + "Object";
        // One call with seven zeros serves for each class, however many arguments it reads. pcall
        // turns a raised error into false, and the extra parentheses cut its results to the first,
        // so the created object or the error message doesn't reach the answer.
        EXPECT_EQ(Execute("return (pcall(" + cls + ", 0, 0, 0, 0, 0, 0, 0))"), value.constructorPending ? "false" : "true")
            << cls << " constructor";
        for (const MemberRow& member : value.members)
        {
            std::string probe;
            if (member.kind == 's')
                probe = "return " + cls + "." + member.name + " ~= nil";
            else if (member.kind == 'o' && std::string(member.name) == "unm")
                probe = "return (pcall(function() return -" + object + " end))";
            else if (member.kind == 'o')
            {
                // A vector is scaled by a number; the other operators take two objects.
                const bool scales = cls == "Vector" && (std::string(member.name) == "*" || std::string(member.name) == "/");
                // Vector with * gives VectorObject * 2, and Color with * gives ColorObject *
                // ColorObject. The probe tells whether the operation raises an error; the value it
                // produces is not looked at.
                probe = "return (pcall(function() return " + object + " " + member.name + " " +
                        (scales ? std::string("2") : object) + " end))";
            }
            else
                probe = "return " + object + "." + member.name + " ~= nil";
            EXPECT_EQ(Execute(probe), member.pending ? "false" : "true") << cls << "." << member.name;
        }
    }
}

// A name is present when it reads as a value or, for a property that reads nil, takes its own value.
TEST_F(ApiSurfaceTest, EntityMembersArePresentOrPending)
{
    // The Entity row is probed on a tear pushed as an Entity*, so the names asked for are those of
    // the base class.
    Entity_Tear tear;
    LuaBind::Stack<Entity*>::Push(L, &tear);
    lua_setglobal(L, "EntityObject");
    // EntityRef is built from nil, so its members are probed on a reference to nothing, and any
    // that read nil depend on the assignment. EntityPtr is given the tear, so Ref has an entity to
    // answer with.
    Execute("EntityRefObject = EntityRef(nil) EntityPtrObject = EntityPtr(EntityObject)");
    for (const ObjectClass& cls : EntityClasses())
    {
        const std::string object = std::string(cls.global) + "Object";
        for (const MemberRow& member : cls.members)
        {
            const std::string name = object + "." + member.name;
            // For Parent the source compares EntityObject.Parent with nil and, failing that, tries
            // EntityObject.Parent = EntityObject.Parent under pcall. A name that reads as a value
            // stops at the first half, so methods are not assigned to. A property that reads nil
            // is given nil back, which succeeds; an unknown name raises an error there and the
            // answer is false. A property that reads nil and refuses assignment would count as
            // absent, so the object needs a value for it beforehand.
            EXPECT_EQ(Execute("return tostring(" + name + " ~= nil or (pcall(function() " + name + " = " + name +
                              " end)))"),
                      member.pending ? "false" : "true")
                << cls.global << "." << member.name;
        }
    }
    // A control for the probe above: if unknown names accepted an assignment, the rows would pass
    // whatever the engine registers.
    EXPECT_EQ(Execute("return tostring(EntityObject.Unknown ~= nil or (pcall(function() EntityObject.Unknown = 1 end)))"),
              "false")
        << "the probe tells a missing name";
    // The engine lives until TearDown, but the tear ends with this body, so EntityObject is
    // dropped and collected while the tear still exists.
    Execute("EntityObject = nil collectgarbage()");
}

TEST_F(ApiSurfaceTest, GameFloorAndRecordMembersArePresentOrPending)
{
    // These objects are declared ahead of the pushes and stay alive through the loop, because the
    // globals made from them are pushed as pointers. None of them is set up any further, so the
    // probes meet default-constructed state and many links may well read nil.
    Game game;
    Entity_NPC npc;
    Entity_Player player;
    Entity_Familiar familiar;
    Entity_Pickup pickup;
    Entity_Effect effect;
    LuaBind::Stack<Game*>::Push(L, &game);
    lua_setglobal(L, "GameObject");
    // The level belongs to the game and the effects below belong to the player, so these globals
    // are good for as long as game and player are.
    LuaBind::Stack<Level*>::Push(L, &game.GetLevel());
    lua_setglobal(L, "LevelObject");
    LuaBind::Stack<TemporaryEffects*>::Push(L, &player.GetEffects());
    lua_setglobal(L, "TemporaryEffectsObject");
    // Player, NPC, familiar, pickup and effect go in as Entity*. The members of their own classes
    // are probed after the To calls further down have replaced each global by the converted
    // object.
    LuaBind::Stack<Entity*>::Push(L, &player);
    lua_setglobal(L, "EntityPlayerObject");
    LuaBind::Stack<Entity*>::Push(L, &npc);
    lua_setglobal(L, "EntityNPCObject");
    LuaBind::Stack<Entity*>::Push(L, &familiar);
    lua_setglobal(L, "EntityFamiliarObject");
    LuaBind::Stack<Entity*>::Push(L, &pickup);
    lua_setglobal(L, "EntityPickupObject");
    LuaBind::Stack<Entity*>::Push(L, &effect);
    lua_setglobal(L, "EntityEffectObject");
    // Plain records are handed over as copies, so unlike the pointer globals they are not cleared
    // at the end.
    SetInstance<PlayerWeapons::TearParams>("TearParamsObject");
    SetInstance<Entity_Player::QueueItemData>("QueueItemDataObject");
    SetInstance<TemporaryEffect>("TemporaryEffectObject");
    SetInstance<PlayerWeapons::PosVel>("PosVelObject");
    SetInstance<Entity_Player::ActiveItemDesc>("ActiveItemDescObject");
    // The pathfinder is copied from the one inside npc. PushCopy is called directly because
    // SetInstance has no parameter for the value to copy.
    LuaBind::PushCopy<NPCAI_Pathfinder>(L, npc.Pathfinder);
    lua_setglobal(L, "PathFinderObject");
    ItemConfig config;
    LuaBind::Stack<ItemConfig*>::Push(L, &config);
    lua_setglobal(L, "ConfigObject");
    SetInstance<ItemConfig::Item>("ItemObject");
    SetInstance<ItemConfig::Card>("CardObject");
    SetInstance<ItemConfig::PillEffect>("PillEffectObject");
    SetInstance<ItemConfig::Costume>("CostumeObject");
    SetInstance<RoomDescriptor>("RoomDescriptorObject");
    // Pushed by pointer under the name Layout, which is what its row in GameClasses is called,
    // although scripts know the class by the path RoomConfig.Room.
    RoomConfig::Room layout;
    LuaBind::Stack<RoomConfig::Room*>::Push(L, &layout);
    lua_setglobal(L, "LayoutObject");
    SetInstance<RoomConfig::Spawn>("SpawnObject");
    SetInstance<RoomConfig::Entry>("EntryObject");
    SFXManager sounds;
    Music music;
    LuaBind::Stack<SFXManager*>::Push(L, &sounds);
    lua_setglobal(L, "SFXManagerObject");
    LuaBind::Stack<Music*>::Push(L, &music);
    lua_setglobal(L, "MusicManagerObject");
    // Each entity global is replaced by its own conversion, for example EntityNPCObject by
    // EntityNPCObject:ToNPC(). This has to come after the pushes and before the loop; a conversion
    // that gave nil would leave the probes indexing nil. ProjectileParams is made by its script
    // constructor here, so its rows also depend on that constructor working.
    Execute("EntityPlayerObject = EntityPlayerObject:ToPlayer() EntityNPCObject = EntityNPCObject:ToNPC() "
            "ProjectileParamsObject = ProjectileParams() "
            "EntityFamiliarObject = EntityFamiliarObject:ToFamiliar() EntityPickupObject = EntityPickupObject:ToPickup() "
            "EntityEffectObject = EntityEffectObject:ToEffect()");
    // Uses the same probe as the entity rows, so a property that reads nil passes by taking its
    // own value. That matters for records made without content, such as a QueueItemData whose Item
    // may be nil.
    for (const ObjectClass& cls : GameClasses())
    {
        const std::string object = std::string(cls.global) + "Object";
        for (const MemberRow& member : cls.members)
        {
            const std::string name = object + "." + member.name;
            EXPECT_EQ(Execute("return tostring(" + name + " ~= nil or (pcall(function() " + name + " = " + name +
                              " end)))"),
                      member.pending ? "false" : "true")
                << cls.global << "." << member.name;
        }
    }
    // Clears the globals that came from locals of this body and collects them while those locals
    // exist, since the engine isn't closed until TearDown. A new pointer global has to be added to
    // this list. The copies made by SetInstance are left for the engine's close.
    Execute("GameObject = nil LevelObject = nil TemporaryEffectsObject = nil EntityPlayerObject = nil "
            "EntityNPCObject = nil PathFinderObject = nil ConfigObject = nil LayoutObject = nil SFXManagerObject = nil "
            "MusicManagerObject = nil EntityFamiliarObject = nil EntityPickupObject = nil EntityEffectObject = nil "
            "collectgarbage()");
    // These two are in no row above: they are read on the class table ItemConfig.Config instead of
    // on ConfigObject, and they must be functions, not just any value.
    for (const char* name : {"IsValidCollectible", "ShouldAddCostumeOnPickup"})
        EXPECT_EQ(Execute(std::string("return type(ItemConfig.Config.") + name + ")"), "function") << name;
}

// Works on one Seeds object kept in the global seeds, beside the class table Seeds. The steps
// share that object, so the effect count further down relies on nothing earlier having added an
// effect.
TEST_F(ApiSurfaceTest, ScriptsReadAndChangeTheRunsSeeds)
{
    SetInstance<Seeds>("seeds");
    // A round trip: 123456789 becomes a text of nine characters and has to turn back into the same
    // number. The comparison is made inside Lua, so the answer joins true and the length 9.
    EXPECT_EQ(Execute("local text = Seeds.Seed2String(123456789) "
                      "return tostring(Seeds.String2Seed(text) == 123456789) .. ' ' .. #text"),
              "true 9");
    // The first character is replaced by A, or by B if it already is A, so the altered text
    // differs from the valid one in one place and keeps its length.
    EXPECT_EQ(Execute("local text = Seeds.Seed2String(123456789) "
                      "local other = (text:sub(1, 1) == 'A') and 'B' or 'A' "
                      "return tostring(Seeds.IsStringValidSeed(other .. text:sub(2)))"),
              "false")
        << "a changed character fails the check";
    // The text made from 987654321 is given to the object and the number is read back. The answer
    // joins three results: the start seed, the custom-run flag and whether stage 3 has a seed
    // other than 0.
    EXPECT_EQ(Execute("seeds:SetStartSeed(Seeds.Seed2String(987654321)) "
                      "return seeds:GetStartSeed() .. ' ' .. tostring(seeds:IsCustomRun()) .. ' ' .. "
                      "tostring(seeds:GetStageSeed(3) ~= 0)"),
              "987654321 false true")
        << "setting the start seed leaves the custom-run flag as it was";
    // One effect added to an object that had none gives the count 1 and the flag true, joined as
    // 1true; an effect counted twice would give 2true.
    EXPECT_EQ(Execute("seeds:AddSeedEffect(17) return seeds:CountSeedEffects() .. tostring(seeds:HasSeedEffect(17))"),
              "1true");
    // The first half reads the object and the second the class table, so both hold only when the
    // name is registered as a method and kept out of the statics.
    EXPECT_EQ(Execute("return tostring(seeds.IsSeedComboBanned ~= nil and Seeds.IsSeedComboBanned == nil)"), "true")
        << "a method in scripts, though the game answers it without an object";
    // pcall turns the refusal into false; a binding that quietly took the table for a text would
    // answer true.
    EXPECT_EQ(Execute("return (pcall(Seeds.String2Seed, {}))"), "false") << "a seed text must be a string";
}

} // namespace
