/*
 * Keeps what the player can see of a floor: the display flags of its rooms, its curses and its
 * name. The map effects mark rooms by type through MarkRooms and note themselves in state flags,
 * from which RemoveCompassEffect can rebuild the picture. UpdateVisibility marks the current room
 * and passes each door that leads to a grid room to RevealNeighbour. Curse changes end in
 * ApplyChallengeCurses, so the challenge has the last word.
 */
#include <bit>

#include "Math/Random.h"
#include "System/Log.h"
#include "System/TextHelpers.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SeedEffectIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity.h"
#include "entity/FeedbackServices.h"
#include "entity/RoomServices.h"
#include "entity/RunStateServices.h"
#include "grid/GridEntity_Door.h"
#include "level/Level.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "room/RoomConfig.h"

namespace {

// Display flags of a room record.
constexpr uint32_t kShown = 1;
// A room may carry the icon bit without kShown, as after the compass or the blue map.
constexpr uint32_t kIcon = 4;

// Floor state flags of the map effects.
constexpr int32_t kFlagCompassPermanent = 7;
// These flags outlive the marking itself, so that lost marks can be put back.
constexpr int32_t kFlagMap = 8;
constexpr int32_t kFlagBlueMap = 9;
constexpr int32_t kFlagWholeMap = 10;

bool IsSecretType(int32_t type)
{
    return type == ROOM_SECRET || type == ROOM_SUPERSECRET;
}

} // namespace

// Adds bits to each grid room whose type passes the filter. Bits are never taken away here, so
// effects can be applied in any order or twice. Records off the grid are not visited.
template <typename Filter>
void Level::MarkRooms(uint32_t bits, Filter filter)
{
    for (int32_t slot = 0; slot < m_roomCount; ++slot)
    {
        RoomDescriptor& record = m_rooms[slot];
        if (record.Data == nullptr)
        {
            Log(LOG_ASSERT, "[error] Room %d is not initialized\n", slot);
            continue;
        }
        if (filter(record.Data->Type))
            record.DisplayFlags |= bits;
    }
}

void Level::ApplyMapEffect()
{
    MarkRooms(kShown, [](int32_t type) { return !IsSecretType(type); });
    SetStateFlag(kFlagMap, true);
    Feedback().RefreshMinimap();
}

void Level::ApplyBlueMapEffect()
{
    MarkRooms(kIcon, [](int32_t type) { return IsSecretType(type); });
    SetStateFlag(kFlagBlueMap, true);
    Feedback().RefreshMinimap();
}

// Only a permanent compass leaves a flag; a temporary one is gone after RemoveCompassEffect.
void Level::ApplyCompassEffect(bool permanent)
{
    MarkRooms(kIcon, [](int32_t type) { return type != ROOM_DEFAULT && !IsSecretType(type); });
    if (permanent)
        SetStateFlag(kFlagCompassPermanent, true);
    Feedback().RefreshMinimap();
}

void Level::ShowMap()
{
    // The secret room is included here, but the super secret room stays hidden.
    MarkRooms(kShown | kIcon, [](int32_t type) { return type != ROOM_SUPERSECRET; });
    SetStateFlag(kFlagWholeMap, true);
    Feedback().RefreshMinimap();
}

// Takes back the compass marks, then applies again each effect that is still noted. This is needed
// because the blue map uses the same bit, and clearing wipes its marks too.
void Level::RemoveCompassEffect()
{
    for (int32_t slot = 0; slot < m_roomCount; ++slot)
        if (m_rooms[slot].DisplayFlags == kIcon)
            m_rooms[slot].DisplayFlags = 0;
    if (GetStateFlag(kFlagMap))
        ApplyMapEffect();
    if (GetStateFlag(kFlagBlueMap))
        ApplyBlueMapEffect();
    if (GetStateFlag(kFlagCompassPermanent))
        ApplyCompassEffect(true);
    if (GetStateFlag(kFlagWholeMap))
        ShowMap();
    Feedback().RefreshMinimap();
}

void Level::ApplyChallengeCurses(const FloorGenerationInputs& inputs)
{
    // Blocked curses are removed last, so a curse that is both forced and blocked stays off.
    // Without a challenge nothing changes.
    if (inputs.Challenge != 0)
        m_curses = (m_curses | inputs.ChallengeForcedCurses) & ~inputs.ChallengeBlockedCurses;
}

void Level::AddCurse(uint32_t curses, bool showName, const FloorGenerationInputs& inputs, const RoomConfig& config)
{
    // The name is shown before the challenge rules run, so it is the name of what was asked for,
    // not of what remains.
    m_curses |= curses;
    // The name of the lowest curse added: curse n is bit n - 1.
    if (showName && curses != 0)
        Feedback().ShowHudText(config.GetCurseName(std::countr_zero(curses) + 1));
    ApplyChallengeCurses(inputs);
}

void Level::RemoveCurse(uint32_t curses, const FloorGenerationInputs& inputs)
{
    // A curse forced by the challenge comes straight back in the next step.
    m_curses &= ~curses;
    ApplyChallengeCurses(inputs);
}

void Level::RemoveCurses(const FloorGenerationInputs& inputs)
{
    // Tested before the mask below, which would wipe the bit that tells whether darkness has to be
    // lifted.
    if ((m_curses & kCurseDarkness) != 0)
        Feedback().LiftCurseDarkness();
    // The labyrinth curse stays, because the room count and boss rooms of the floor were already
    // built for it.
    m_curses &= kCurseLabyrinth;
    ApplyChallengeCurses(inputs);
}

// Gives the name of the lowest active curse, or an empty text without one, which ShowName takes as
// a sign that there is no curse to show.
std::string Level::GetCurseName(const RoomConfig& config) const
{
    const uint32_t curses = GetCurses();
    std::string name;
    // The store's names are numbered from 1; curse n is bit n - 1.
    const int32_t known = static_cast<int32_t>(config.GetCurseCount()) - 1;
    for (int32_t bit = 0; bit < known && bit < 32; ++bit)
    {
        if ((curses & (1u << bit)) != 0)
        {
            name = config.GetCurseName(bit + 1);
            break;
        }
    }
    return CurrentStepFacts().HasSeedEffect(SeedGarbledNames) ? GarbleString(name) : name;
}

std::string Level::GetName(const RoomConfig& config) const
{
    return GetStageDisplayName(config, m_stage, m_stageType, GetCurses(), RunState().SeedFloorCounter(),
                               CurrentStepFacts().HasSeedEffect(SeedGarbledNames));
}

void Level::ShowName(const RoomConfig& config, bool animate) const
{
    const std::string curse = GetCurseName(config);
    Feedback().ShowFloorName(GetName(config), curse, animate, !curse.empty());
}

// Builds the name in a fixed order: stage name, floor counter with its joke, then one suffix.
// Garbling comes last and so covers all of it.
std::string Level::GetStageDisplayName(const RoomConfig& config, int32_t stage, int32_t stageType, uint32_t curses,
                                       int32_t floorCounter, bool garble)
{
    if (stage == 0)
        return std::string();
    std::string name = config.GetStageName(GetStageID(stage, stageType));
    if (floorCounter > 0)
        name += " " + RomanNumeral(floorCounter) + FloorCounterJoke(floorCounter);
    if (stageType != StageTypeAlternative)
    {
        if ((curses & kCurseLabyrinth) != 0)
            name += " XL";
        else if (floorCounter == 0 && stage >= 1 && stage <= 8)
            name += (stage & 1) != 0 ? " I" : " II";
    }
    return garble ? GarbleString(name) : name;
}

std::string Level::FloorCounterJoke(int32_t counter)
{
    std::string joke;
    if (counter == 3)
        joke = "?";
    else if (counter == 4)
        joke = "?!";
    else if (counter == 5)
        joke = "...";
    else if (counter == 1001)
        joke = " Spikes";
    // The largest divisor is tested first, so 500 gets its own ending and not that of 100 or 50. A
    // counter of 0 would match as well, but the caller only passes values above 0.
    if (counter % 1000 == 0)
        joke += "... Please stop.";
    else if (counter % 500 == 0)
        joke += "!V";
    else if (counter % 100 == 0)
        joke += "!!!";
    else if (counter % 50 == 0)
        joke += "!!";
    else if (counter % 10 == 0)
        joke += "!";
    return joke;
}

// Takes the largest fitting value again and again. Pairs such as CM are entries of their own, so
// 1994 becomes M, CM, XC, IV. Zero or less gives an empty text.
std::string RomanNumeral(int32_t number)
{
    static constexpr struct
    {
        int32_t Value;
        const char* Text;
    } kNumerals[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                     {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    std::string text;
    for (const auto& numeral : kNumerals)
    {
        for (; number >= numeral.Value; number -= numeral.Value)
            text += numeral.Text;
    }
    return text;
}

namespace {

// Map bits of a neighbour: drawn with its icon, or drawn as known but not visited.
constexpr uint32_t kShownWithIcon = 5;
// The value 5 is kShown with kIcon; 3 has kShown and bit 2 but no icon bit.
constexpr uint32_t kShownUnvisited = 3;
constexpr int32_t kSecretDoorRevealEffect = 36;

// Returns null when there are no players, so callers must check it.
Entity_Player* MapPlayer()
{
    return Run::NumPlayers() > 0 ? Entity_Player::From(Run::Player(0)) : nullptr;
}

// Held in any slot, borrowed, or among the passive items.
bool HoldsFullMapItem(const Entity_Player* player)
{
    if (player == nullptr)
        return false;
    return player->GetActiveItem(0) == CollectibleWideLight || player->Actives.SecondaryActiveItem.Item == CollectibleWideLight ||
           // The temporary effect of an active item borrowed for a while.
           (player->GetEffects().HasCollectibleEffect(CollectibleBorrowedSlot) &&
            player->Actives.BorrowedActiveItem == CollectibleWideLight) ||
           player->Inventory.CollectibleNum[CollectibleWideLight] > 0;
}

// The neighbour's bits for a door that does not touch a secret room.
uint32_t PlainNeighbourBits(int32_t type, bool fullMap)
{
    // The full map item overrides the list below, so these rooms too appear with their icon.
    if (fullMap)
        return kShownWithIcon;
    switch (type)
    {
    case ROOM_SHOP: case ROOM_MINIBOSS: case ROOM_LIBRARY: case ROOM_SACRIFICE: case ROOM_VEMORS: case ROOM_BARREN:
    case ROOM_CHEST: case ROOM_DICE:
        return kShownUnvisited;
    default:
        return kShownWithIcon;
    }
}

} // namespace

// The current room is marked even without a loaded room, but neighbours are found through the
// doors of m_room.
void Level::UpdateVisibility()
{
    RoomDescriptor& current = GetRoomByIdx(m_currentRoomIdx);
    current.DisplayFlags |= kShownWithIcon;
    if (m_room != nullptr)
    {
        const int32_t type = current.Data != nullptr ? current.Data->Type : 0;
        for (int32_t slot = 0; slot < 8; ++slot)
            if (GridEntity_Door* door = m_room->GetDoor(slot); door != nullptr && door->TargetRoomIndex >= 0)
                RevealNeighbour(*door, type);
    }
    Feedback().RefreshMinimap();
}

// Marks the room behind one door. When either side is a secret room, it is shown only if the door
// is broken open or the player has an item or state that reveals it.
void Level::RevealNeighbour(GridEntity_Door& door, int32_t currentType)
{
    RoomDescriptor& neighbour = GetRoomByIdx(door.TargetRoomIndex);
    // Only a room the floor holds is marked: the blank record of an empty cell stays blank.
    if (neighbour.Data == nullptr)
        return;
    const int32_t type = neighbour.Data->Type;
    const Entity_Player* player = MapPlayer();
    const bool fullMap = HoldsFullMapItem(player);
    // Shows secret doors.
    const bool secretSight = (player != nullptr && player->Inventory.HasCollectible(CollectibleSeeRooms)) || m_canSeeEverything != 0;
    if (!IsSecretType(type) && !IsSecretType(currentType))
    {
        neighbour.DisplayFlags |= PlainNeighbourBits(type, fullMap);
        return;
    }
    // A hidden door is uncovered only once: the variant is unset below, so the next visit fails
    // this test.
    if (secretSight && (m_stage == StageEleven || door.CanBlowOpen()) &&
        door.GetDoorVariant() == GridEntity_Door::VARIANT_HIDDEN)
    {
        const int32_t width = m_room->GetGridWidth();
        const int32_t cell = door.GetGridIndex();
        // Turns the grid index into a position with cells of 40: in a room 15 wide, cell 17 is
        // column 2, row 1, so (120, 160).
        const ZIRK::Math::Vector2 position(static_cast<float>((cell % width) * 40 + 40),
                                           static_cast<float>((cell / width) * 40 + 120));
        if (Entity* effect = ActiveRoom().Spawn(EntEffect, kSecretDoorRevealEffect, position, ZIRK::Math::Vector2(),
                                                nullptr, 0, Random()))
            effect->GetSprite().Rotation = static_cast<float>((door.Slot % 4 - 1) * 90);
        door.SetDoorVariant(GridEntity_Door::VARIANT_UNSET);
        Run::PlaySound(SoundSecretReveal, 0.75f, 10, false, 1.0f);
    }
    const bool hasFullMapCollectible = player != nullptr && player->Inventory.HasCollectible(CollectibleWideLight);
    // Without one of these the neighbour's flags stay untouched, and the secret room remains off
    // the map.
    if (door.Busted || secretSight || hasFullMapCollectible)
        neighbour.DisplayFlags |= fullMap ? kShownWithIcon : kShownUnvisited;
}
