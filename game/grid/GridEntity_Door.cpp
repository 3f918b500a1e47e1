/*
 * Sets up a door between two rooms: its lock variant, its sprite files and the animation for its
 * state. LoadGraphics resets the door; SetRoomTypes then stores the two room types, chooses a
 * variant if none is stored, loads the sprites and plays the matching animation. TargetRoomIndex
 * and Direction are read on that path, so they need their values after LoadGraphics and before
 * SetRoomTypes. The main sprite shows the door or a hole in the wall, while the extra sprite lies
 * over it as chains, cracks or bars. FollowRoomBackdrop reloads both when the room's backdrop
 * changes.
 */
#include "grid/GridEntity_Door.h"

#include <cmath>
#include <numbers>

#include "System/Log.h"
#include "core/Difficulty.h"
#include "core/RoomType.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/RunRuleIds.h"
#include "entity/FirstPlayer.h"
#include "entity/FloorServices.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

// The door sprite sits this far inward from the wall; a hole in the wall sits in it.
constexpr float kDoorInset = 15.0f;
// Frames after its arrival in which an opening door shows open at once.
constexpr int32_t kInstantOpenFrames = 10;
// The longer span applies to all doors but the sealed boss door.
constexpr int32_t kInstantOpenFramesLong = 30;
// Frames after its arrival after which bars slide in instead of standing there.
constexpr int32_t kBarsAppearAfter = 10;
// The path value written to the grid cell the door stands in.
constexpr int32_t kGridPathDoor = 1000;
// The wave exit opens after this many waves (one more at the harder difficulty).
constexpr int32_t kWaveExitWaves = 10;
constexpr int32_t kWaveHardExitWaves = 11;

constexpr const char* kNormalDoor = "gfx/grid/Door_01_NormalDoor.anm2";

// Pairs one backdrop number with the sheet that replaces every layer of the normal door.
struct BackdropSheet
{
    int32_t Backdrop;
    const char* Sheet;
};

// The normal door's sheet by the room's backdrop; other backdrops keep the file's sheets.
constexpr BackdropSheet kNormalDoorSheets[] = {
    {2, "gfx/grid/door_12_backdrop02.png"},     {3, "gfx/grid/door_01_backdrop03.png"},
    {6, "gfx/grid/door_27_backdrop06.png"},   {7, "gfx/grid/door_14_backdrop07.png"},
    {8, "gfx/grid/door_14_backdrop07.png"},     {9, "gfx/grid/door_14_backdrop07.png"},
    {13, "gfx/grid/door_14_backdrop07.png"},    {27, "gfx/grid/door_14_backdrop07.png"},
    {10, "gfx/grid/door_25_backdrop10.png"},  {11, "gfx/grid/door_25_backdrop10.png"},
    {24, "gfx/grid/door_25_backdrop10.png"},  {12, "gfx/grid/door_28_backdrop12.png"},
    {14, "gfx/grid/door_19_backdrop14.png"},     {15, "gfx/grid/door_22_backdrop15.png"},
    {16, "gfx/grid/door_21_backdrop16.png"},  {17, "gfx/grid/door_23_backdrop17.png"},
    {19, "gfx/grid/door_13_backdrop19.png"},   {20, "gfx/grid/door_13_backdrop19.png"},
};

// The hole in the wall's sheet by backdrop; null keeps the file's.
const char* HoleSheet(int32_t backdrop)
{
    switch (backdrop)
    {
    case 15: case 6:
        return "gfx/grid/door_08_holeinwall_backdrop15.png";
    case 7: case 14: case 9:
        return "gfx/grid/door_08_holeinwall_backdrop07.png";
    case 4:
        return "gfx/grid/door_08_holeinwall_backdrop04.png";
    case 10: case 11: case 12:
        return "gfx/grid/door_08_holeinwall_backdrop10.png";
    default:
        return nullptr;
    }
}

// Only names the new sheets; the caller has to call LoadGraphics on the sprite afterwards, once
// for all layers.
void ReplaceEverySheet(ANM2& sprite, const char* sheet)
{
    for (uint32_t layer = 0; layer < sprite.GetLayerCount(); ++layer)
        sprite.ReplaceSpritesheet(static_cast<int32_t>(layer), sheet);
}

} // namespace

// Puts the door back to its starting condition before the rooms on either side are known. An open
// door starts closed again, while a half unlocked or damaged one keeps its state.
void GridEntity_Door::LoadGraphics()
{
    if (m_desc.State == STATE_UNSET || m_desc.State == STATE_OPEN)
        m_desc.State = STATE_CLOSED;
    // A wall until its first update decides who may pass.
    SetCollisionClass(GridCollisionClass::Wall);
    // Starting with equal old and new values keeps a reload from looking like a change: a door
    // loaded half unlocked shows its one remaining chain instead of playing the key animation
    // again.
    PreviousState = m_desc.State;
    PreviousVariant = static_cast<int32_t>(m_desc.Variant);
    if (m_grid != nullptr && m_gridIndex >= 0 && m_gridIndex < RoomGrid::kMaxGridSize)
        m_grid->SetGridPath(m_gridIndex, kGridPathDoor);
    // A target type of 0 marks the door as not yet connected, and PlayStateAnimation plays nothing
    // for it.
    CurrentRoomType = 0;
    TargetRoomType = 0;
    TargetRoomIndex = -1;
    ExtraVisible = false;
    Busted = false;
    // The animations measure the door's age from this frame to tell a door met on arrival from one
    // that changes later.
    m_initFrame = CurrentStepFacts().FrameCount;
}

// Turns both sprites to face the given wall; direction 1 and unknown values stay unrotated. The
// inward offset is worked out from this rotation in LoadSprite alone, so turning a loaded door
// here does not move it.
void GridEntity_Door::SetDirection(int32_t direction)
{
    Direction = direction;
    float degrees = 0.0f;
    switch (direction)
    {
    case 0: degrees = -90.0f; break;
    case 2: degrees = 90.0f; break;
    case 3: degrees = 180.0f; break;
    default: break;
    }
    m_sprite.SetRotation(degrees);
    ExtraSprite.SetRotation(degrees);
}

// True when either side of the door has the type, so a door can look the same from both rooms.
bool GridEntity_Door::IsRoomType(int32_t roomType) const
{
    return CurrentRoomType == roomType || TargetRoomType == roomType;
}

bool GridEntity_Door::IsSecretType(int32_t type)
{
    return type == ROOM_SECRET || type == ROOM_SUPERSECRET;
}

bool GridEntity_Door::IsSecretRoomDoor() const
{
    return IsSecretType(CurrentRoomType) || IsSecretType(TargetRoomType);
}

// Covers both a room made for a miniboss and one where it turns up as a surprise.
bool GridEntity_Door::HasMinibossInRoom() const
{
    return CurrentRoomType == ROOM_MINIBOSS || ActiveRoom().RoomHasSurpriseMiniboss();
}

bool GridEntity_Door::IsSealedBossDoor() const
{
    return TargetRoomType == ROOM_BOSS && CurrentStepFacts().Stage == StageNine;
}

bool GridEntity_Door::WaveExitStillBarred() const
{
    if (!CurrentStepFacts().IsWaveMode() || TargetRoomType != ROOM_WAVE_EXIT)
        return false;
    const int32_t waves = CurrentStepFacts().Difficulty == DifficultyWaveHard ? kWaveHardExitWaves : kWaveExitWaves;
    // At the normal difficulty wave 9 is still barred and wave 10 is not; at the harder one wave
    // 10 is barred as well.
    return Floor().WaveModeWave() < waves;
}

bool GridEntity_Door::IsWaveTreasureTarget() const
{
    return TargetRoomType == ROOM_TREASURE && TargetRoomIndex == Floor().WaveTreasureRoomIndex();
}

// Wider than an arcade target: it selects every door that takes the arcade look. That includes
// shops, treasure rooms and libraries while the first player holds the pay to play item, and every
// target that is not secret in the challenge that locks everything.
bool GridEntity_Door::IsTargetRoomArcade() const
{
    const int32_t t = TargetRoomType;
    if (t == ROOM_ARCADE)
        return true;
    if ((t == ROOM_SHOP || t == ROOM_TREASURE || t == ROOM_LIBRARY) && FirstPlayer::HasCollectible(CollectiblePayToPlay))
        return true;
    return CurrentStepFacts().Challenge == ChallengeEverythingLocked && !IsSecretType(t);
}

// Falls back to the current room's grid when the door has none of its own, and to the zero vector
// when there is neither.
Vector2 GridEntity_Door::GetCellCentre() const
{
    const RoomGrid* grid = m_grid != nullptr ? m_grid : CurrentStepFacts().Grid;
    return grid != nullptr ? grid->GetGridPosition(m_gridIndex) : Vector2();
}

void GridEntity_Door::SetRoomTypes(int32_t currentType, int32_t targetType)
{
    CurrentRoomType = currentType;
    TargetRoomType = targetType;
    // A variant that is already stored is kept, so the rules in ChooseVariant apply only to a door
    // that has none yet.
    if (m_desc.Variant == VARIANT_UNSET)
        SetDoorVariant(ChooseVariant());
    LoadSprite();
    PlayStateAnimation();
}

// The rules are tried from top to bottom and the first match wins, so their order matters. A
// library entered from an ordinary room is locked, for example, but from a secret room the lock
// rules are skipped and the door ends up hidden.
GridEntity_Door::eVariant GridEntity_Door::ChooseVariant() const
{
    const StepFacts facts = CurrentStepFacts();
    const int32_t c = CurrentRoomType;
    const int32_t t = TargetRoomType;
    const bool wave = CurrentStepFacts().IsWaveMode();
    if (WaveExitStillBarred())
        return VARIANT_WAVE_BARS;
    // Doors leading out of secret and curse rooms are exempt from this group of locks.
    if (c != ROOM_SECRET && c != ROOM_SUPERSECRET && c != ROOM_CURSE)
    {
        if (t == ROOM_ARCADE || t == ROOM_LIBRARY)
            return VARIANT_LOCKED;
        // The treasure room of stage 1 is free to enter unless the challenge rule below locks it.
        if (t == ROOM_TREASURE && facts.Stage != 1 && !wave)
            return VARIANT_LOCKED;
        if (t == ROOM_SHOP && !wave)
            return VARIANT_LOCKED;
        if (IsSealedBossDoor())
            return VARIANT_LOCKED;
        if (facts.Challenge == ChallengeEverythingLocked && !IsSecretType(t))
            return VARIANT_LOCKED;
    }
    // Wave mode leaves treasure doors without a lock above, except for this one room, which is
    // locked from whichever side room it is reached.
    if (wave && IsWaveTreasureTarget())
        return VARIANT_LOCKED;
    if (!IsSecretType(c))
    {
        if (t == ROOM_VEMORS || t == ROOM_BARREN)
            return VARIANT_CRACKED;
        if (t == ROOM_CHEST || t == ROOM_DICE)
            return VARIANT_DOUBLE_LOCK;
    }
    // Bars are chosen only while the fight is still on, and a secret target is left out so that
    // bars do not give it away.
    if (HasMinibossInRoom() && !ActiveRoom().IsRoomClear() && !IsSecretType(t))
        return VARIANT_BARS;
    if (TargetRoomIndex == RoomIndexSealedVault)
        return VARIANT_KEY_FAMILIAR_TARGET;
    return IsSecretRoomDoor() ? VARIANT_HIDDEN : VARIANT_UNLOCKED;
}

void GridEntity_Door::LoadSprite()
{
    // Defaults first, since the loaders below overwrite these names for files that use others. The
    // extra sprite comes after the main one because bars need the door's closing animation to be
    // "Closed".
    OpenAnimation = "Open";
    CloseAnimation = "Close";
    const float distance = LoadMainSprite();
    LoadExtraSprite();
    // Loading a file resets a sprite's rotation, so both turn only once loaded.
    SetDirection(Direction);
    // The offset points from the wall into the room, a quarter turn from the sprite's rotation.
    // Direction 0 has -90 degrees, giving an angle of 0 and an offset of (15, 0); direction 3 has
    // 180, giving 270 and (0, -15). A hole in the wall has distance 0 and stays in place.
    const float radians = (m_sprite.GetRotation() + 90.0f) * std::numbers::pi_v<float> / 180.0f;
    const Vector2 offset(std::cos(radians) * distance, std::sin(radians) * distance);
    m_sprite.SetOffset(offset);
    ExtraSprite.SetOffset(offset);
    ExtraVisible = false;
}

// Does nothing for doors whose file does not depend on the backdrop. For the others the reload
// records the new backdrop, so the next call returns early until it changes again.
void GridEntity_Door::FollowRoomBackdrop()
{
    if (m_sheetBackdrop == kAnyBackdrop || !m_sprite.Loaded || ActiveRoom().CurrentBackdropType() == m_sheetBackdrop)
        return;
    // The poses and the visibility are saved first because LoadSprite loads the files anew and
    // hides the extra sprite.
    const SpritePose main = SpritePose::Of(m_sprite);
    const SpritePose extra = SpritePose::Of(ExtraSprite);
    const bool extraVisible = ExtraVisible;
    LoadSprite();
    main.ApplyTo(m_sprite);
    extra.ApplyTo(ExtraSprite);
    ExtraVisible = extraVisible;
}

GridEntity_Door::SpritePose GridEntity_Door::SpritePose::Of(const ANM2& sprite)
{
    SpritePose pose;
    pose.Name = sprite.MainAnimation.GetName();
    pose.Frame = sprite.GetFrame();
    pose.Playing = sprite.MainAnimation.Playing;
    return pose;
}

void GridEntity_Door::SpritePose::ApplyTo(ANM2& sprite) const
{
    // An empty name means no animation had been chosen, so there is nothing to restore.
    if (!sprite.Loaded || Name.empty())
        return;
    // The frame and the playing flag are set after Play, which starts the animation from the
    // beginning and would undo them.
    sprite.Play(Name, true);
    sprite.SetFrame(static_cast<float>(Frame));
    sprite.MainAnimation.Playing = Playing;
}

// Loads the file for the door's look and returns how far it sits inward. The tests run from the
// strongest look to the weakest, and the first match returns: a door between a curse room and an
// arcade gets the curse look. Branches also rename the animations where their file calls them
// something else.
float GridEntity_Door::LoadMainSprite()
{
    const int32_t backdrop = ActiveRoom().CurrentBackdropType();
    const int32_t current = Floor().CurrentRoomIndex();
    // Only the hole in the wall and the normal door change this, as their sheets follow the
    // backdrop.
    m_sheetBackdrop = kAnyBackdrop;
    if (IsSecretRoomDoor())
    {
        m_sheetBackdrop = backdrop;
        // The dark backdrop's hole comes as its own file.
        if (backdrop == 16)
        {
            m_sprite.Load("gfx/grid/door_08_holeinwall_backdrop16.anm2", true);
            return 0.0f;
        }
        m_sprite.Load("gfx/grid/Door_08_HoleInWall.anm2", false);
        if (const char* sheet = HoleSheet(backdrop))
            m_sprite.ReplaceSpritesheet(0, sheet);
        m_sprite.LoadGraphics();
        return 0.0f;
    }
    // Under the maze curse, doors between two default rooms take the look of a curse room door as
    // well.
    if (IsRoomType(ROOM_CURSE) || ((Floor().Curses() & kCurseOfTheMaze) != 0 && CurrentRoomType == ROOM_DEFAULT &&
                                   TargetRoomType == ROOM_DEFAULT))
    {
        m_sprite.Load("gfx/grid/Door_04_SelfSacrificeRoomDoor.anm2", true);
        return kDoorInset;
    }
    if (IsTargetRoomArcade())
    {
        // With a real arcade on either side the file's own sheets are right. Otherwise they are
        // replaced, so the graphics are not loaded until the new sheets are named.
        const bool sheetsReplaced = !IsRoomType(ROOM_ARCADE);
        m_sprite.Load("gfx/grid/Door_05_ArcadeRoomDoor.anm2", !sheetsReplaced);
        if (sheetsReplaced)
        {
            ReplaceEverySheet(m_sprite, "gfx/grid/door_26_paytoplaydoor.png");
            m_sprite.LoadGraphics();
        }
        LockedAnimation = "KeyClosed";
        OpenAnimation = "Open";
        OpenLockedAnimation = "KeyOpen";
        return kDoorInset;
    }
    if (TargetRoomType == ROOM_WAVE_EXIT)
    {
        m_sprite.Load("gfx/grid/Door_32_ExitDoor.anm2", true);
        OpenAnimation = "Open";
        return kDoorInset;
    }
    if (IsRoomType(ROOM_TREASURE))
    {
        const int32_t waveTreasure = Floor().WaveTreasureRoomIndex();
        // The wave look is for ordinary treasure doors; a door to or from the one wave treasure
        // room keeps the standard file.
        const bool waveDoor = CurrentStepFacts().IsWaveMode() && waveTreasure != TargetRoomIndex && waveTreasure != current;
        m_sprite.Load(waveDoor ? "gfx/grid/Door_31_TreasureRoomDoorWave.anm2" : "gfx/grid/Door_02_TreasureRoomDoor.anm2",
                      true);
        OpenAnimation = "Open";
        OpenLockedAnimation = "KeyOpen";
        LockedAnimation = "KeyClosed";
        return kDoorInset;
    }
    if (IsRoomType(ROOM_BOSSRUSH))
    {
        m_sprite.Load("gfx/grid/Door_15_BossRushDoor.anm2", true);
        OpenAnimation = "Opened";
        return kDoorInset;
    }
    if (TargetRoomIndex == RoomIndexHollow || current == RoomIndexHollow)
    {
        // The same door is shown in blue when seen from inside.
        const bool inside = current == RoomIndexHollow;
        m_sprite.Load("gfx/grid/door_29_doortohollow.anm2", !inside);
        if (inside)
        {
            ReplaceEverySheet(m_sprite, "gfx/grid/door_29_doortohollow_blue.png");
            m_sprite.LoadGraphics();
        }
        OpenAnimation = "Opened";
        return kDoorInset;
    }
    if (TargetRoomIndex == RoomIndexSealedVault || current == RoomIndexSealedVault)
    {
        m_sprite.Load("gfx/grid/door_24_sealedvaultdoor.anm2", true);
        CloseAnimation = "Closed";
        return kDoorInset;
    }
    if (IsRoomType(ROOM_BOSS))
    {
        // This file has no separate key animations, so the locked and unlocked names point to the
        // same ones.
        if (CurrentStepFacts().Stage == StageNine)
        {
            m_sprite.Load("gfx/grid/door_30_sealedbossdoor.anm2", true);
            CloseAnimation = "Closed";
            LockedAnimation = "Closed";
            OpenAnimation = "Opening";
            OpenLockedAnimation = "Opening";
            return kDoorInset;
        }
        m_sprite.Load("gfx/grid/Door_10_BossRoomDoor.anm2", true);
        if (AnmLayerState* key = m_sprite.GetLayerByName("Key"))
            key->Visible = TargetRoomType == ROOM_BOSS;
        return kDoorInset;
    }
    if (IsRoomType(ROOM_CHALLENGE))
    {
        m_sprite.Load(Floor().LevelHasBossChallenge() ? "gfx/grid/Door_09_BossAmbushRoomDoor.anm2"
                                                   : "gfx/grid/Door_03_AmbushRoomDoor.anm2",
                      true);
        return kDoorInset;
    }
    if (IsRoomType(ROOM_DEVIL))
    {
        m_sprite.Load("gfx/grid/Door_07_DevilRoomDoor.anm2", true);
        return kDoorInset;
    }
    if (IsRoomType(ROOM_ANGEL))
    {
        m_sprite.Load("gfx/grid/Door_07_HolyRoomDoor.anm2", true);
        return kDoorInset;
    }
    LoadNormalDoor();
    return kDoorInset;
}

void GridEntity_Door::LoadNormalDoor()
{
    const int32_t backdrop = ActiveRoom().CurrentBackdropType();
    m_sheetBackdrop = backdrop;
    m_sprite.Load(kNormalDoor, false);
    // Each backdrop is listed at most once, so the loop can run on without a break; an unlisted
    // one changes nothing.
    for (const BackdropSheet& entry : kNormalDoorSheets)
    {
        if (entry.Backdrop == backdrop)
            ReplaceEverySheet(m_sprite, entry.Sheet);
    }
    m_sprite.LoadGraphics();
    LockedAnimation = "KeyClosed";
    OpenLockedAnimation = "KeyOpen";
}

void GridEntity_Door::LoadExtraSprite()
{
    switch (m_desc.Variant)
    {
    case VARIANT_DOUBLE_LOCK:
        ExtraSprite.Load("gfx/grid/door_16_doublelock.anm2", true);
        break;
    case VARIANT_CRACKED:
        ExtraSprite.Load("gfx/grid/door_18_crackeddoor.anm2", true);
        break;
    case VARIANT_BARS:
    case VARIANT_WAVE_BARS:
        ExtraSprite.Load("gfx/grid/door_17_bardoor.anm2", true);
        CloseAnimation = "Closed";
        break;
    // Other variants leave the extra sprite as it is. Bars that were loaded earlier are still
    // needed for their "Vanish" animation once the door is no longer barred.
    default:
        break;
    }
}

// Starts the animations for the current state and variant, and compares them with those of the
// previous call to show a change only once.
void GridEntity_Door::PlayStateAnimation()
{
    if (!m_sprite.Loaded)
        return;
    ExtraVisible = false;
    if (AnmLayerState* layer = m_sprite.GetLayer(0))
        layer->Visible = true;
    if (TargetRoomType == 0)
        return;
    const int32_t age = CurrentStepFacts().FrameCount - m_initFrame;
    const bool golden = FirstPlayer::HasGoldenKey();
    // Every state not named here counts as open.
    if (m_desc.State == STATE_CLOSED || m_desc.State == STATE_HALF_UNLOCKED || m_desc.State == STATE_DAMAGED)
        PlayClosedAnimation(age, golden);
    else
        PlayOpenAnimation(age, golden);
    const bool barred = m_desc.Variant == VARIANT_BARS || m_desc.Variant == VARIANT_WAVE_BARS;
    // Comes after the open animation, which may have hidden the extra sprite, so the bars are
    // still seen to vanish.
    if (!barred && (PreviousVariant == VARIANT_BARS || PreviousVariant == VARIANT_WAVE_BARS))
    {
        ExtraVisible = true;
        ExtraSprite.Play("Vanish", true);
    }
    // Updated last, because the steps above compare against the old values.
    PreviousState = m_desc.State;
    PreviousVariant = static_cast<int32_t>(m_desc.Variant);
}

void GridEntity_Door::PlayClosedAnimation(int32_t age, bool golden)
{
    const uint32_t variant = m_desc.Variant;
    if (IsSecretRoomDoor() && variant == VARIANT_HIDDEN)
    {
        m_sprite.Play("Hidden", true);
        return;
    }
    if (variant == VARIANT_LOCKED)
    {
        m_sprite.Play(LockedAnimation, true);
        return;
    }
    if (variant == VARIANT_DOUBLE_LOCK || variant == VARIANT_CRACKED || variant == VARIANT_BARS ||
        variant == VARIANT_WAVE_BARS)
    {
        m_sprite.Play(CloseAnimation, true);
        if (!ExtraSprite.Loaded)
            return;
        ExtraVisible = true;
        if (variant == VARIANT_DOUBLE_LOCK && m_desc.State == STATE_HALF_UNLOCKED)
        {
            // The first call after one lock is undone plays the chain falling off; a later call in
            // the same state shows the single chain at rest.
            if (PreviousState == STATE_HALF_UNLOCKED)
                ExtraSprite.Play("OneChain", true);
            else
                ExtraSprite.Play(golden ? "GoldenKeyOpenChain1" : "KeyOpenChain1", true);
        }
        else if (variant == VARIANT_DOUBLE_LOCK)
            ExtraSprite.Play("TwoChains", true);
        else if (m_desc.State == STATE_DAMAGED)
            ExtraSprite.Play("Damaged", true);
        else if (variant != VARIANT_CRACKED && age > kBarsAppearAfter)
            ExtraSprite.Play("Appear", true);
        else
            ExtraSprite.Play("Idle", true);
        return;
    }
    if (CloseAnimation.empty())
        return;
    m_sprite.Play(CloseAnimation, true);
    if (ExtraSprite.Loaded && variant != VARIANT_UNLOCKED)
    {
        ExtraVisible = true;
        ExtraSprite.Play("Appear", true);
    }
}

void GridEntity_Door::PlayOpenAnimation(int32_t age, bool golden)
{
    if (m_desc.Variant == VARIANT_LOCKED)
    {
        // Arcade and challenge doors, and all doors while the pay to play item is held, keep their
        // usual opening even with a golden key.
        const bool goldenOpen = golden && !IsRoomType(ROOM_ARCADE) && !IsRoomType(ROOM_CHALLENGE) &&
                                !FirstPlayer::HasCollectible(CollectiblePayToPlay);
        m_sprite.Play(goldenOpen ? "GoldenKeyOpen" : OpenLockedAnimation, true);
    }
    else
    {
        if (m_desc.Variant == VARIANT_DOUBLE_LOCK)
        {
            ExtraVisible = true;
            ExtraSprite.Play(golden ? "GoldenKeyOpenChain2" : "KeyOpenChain2", true);
        }
        m_sprite.Play(OpenAnimation, true);
    }
    // A door that opens while the room is being entered shows open at once.
    if (age < kInstantOpenFrames || (age < kInstantOpenFramesLong && !IsSealedBossDoor()))
    {
        m_sprite.SetLastFrame();
        ExtraVisible = false;
    }
}
