/*
 * Draws the floor's rooms into the surfaces of both map layers, ready to be shown on screen.
 * RenderRooms picks a window of cells around a centre room, outlines the displayed cells in a
 * first pass and, in a second, hands each room to DrawRoomFill, which paints it and passes it on
 * to DrawRoomIcons. The type rules and the saved pickups decide which icons appear. Along the way
 * the layer's extent and CurrentCentre are recorded for placing and cropping the map, so a change
 * of rooms shows only after RenderRooms has run again.
 */
#include "ui/Minimap.h"

#include <algorithm>
#include <cmath>

#include "Graphics/BlendMode.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/RenderTargetStack.h"
#include "Math/RNG.h"
#include "System/Log.h"
#include "core/RoomType.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "room/RoomShape.h"
#include "ui/HudDrawLog.h"

using ZIRK::Graphics::BlendMode;
using ZIRK::Graphics::g_GraphicsManager;
using ZIRK::Math::Vector2;

namespace {

// Bits of DisplayFlags. The first allows the unvisited fill, the second the padlock, the third the
// type icon; any nonzero value gives the room's cells an outline.
constexpr uint32_t kShownOnMap = 1u << 0;
constexpr uint32_t kShownLocked = 1u << 1;
constexpr uint32_t kIconShown = 1u << 2;
constexpr int32_t kShapeCount = 12;
// Shifts (1, 5, 16) of the generator that picks the room the disguised map centres on.
constexpr uint32_t kDisguisedMapShiftIdx = 1;
constexpr float kIconHalf = 6.0f;

// What the map shows of a room of one type: its icon, a padlock while never entered, and no
// unvisited fill for the hidden kinds.
struct RoomTypeRule
{
    int32_t RoomType;
    const char* Icon;
    bool LockedWhileUnvisited;
    bool HiddenUntilCleared;
};

constexpr RoomTypeRule kRoomTypeRules[] = {
    {ROOM_SHOP, "IconShop", true, false},          {ROOM_TREASURE, "IconTreasureRoom", false, false},
    {ROOM_BOSS, "IconBoss", false, false},         {ROOM_MINIBOSS, "IconMiniboss", false, false},
    {ROOM_SECRET, "IconSecretRoom", false, true},    {ROOM_SUPERSECRET, "IconSuperSecretRoom", false, true},
    {ROOM_ARCADE, "IconArcade", true, false},        {ROOM_CURSE, "IconCurseRoom", false, false},
    {ROOM_CHALLENGE, "IconAmbushRoom", false, false},  {ROOM_LIBRARY, "IconLibrary", true, false},
    {ROOM_SACRIFICE, "IconSacrificeRoom", false, false}, {ROOM_ANGEL, "IconAngelRoom", false, false},
    {ROOM_VEMORS, "IconVemorsRoom", true, false},   {ROOM_BARREN, "IconBarrenRoom", true, false},
    {ROOM_CHEST, "IconChestRoom", true, false},    {ROOM_DICE, "IconDiceRoom", true, false},
};

const RoomTypeRule* RuleOf(int32_t roomType)
{
    for (const RoomTypeRule& rule : kRoomTypeRules)
        if (rule.RoomType == roomType)
            return &rule;
    return nullptr;
}

// Cells a shape spans across and down, for the current room's centre.
Vector2 ShapeSize(int32_t shape)
{
    constexpr float kSizes[kShapeCount][2] = {{1, 1}, {1, 1}, {1, 1}, {1, 2}, {1, 2}, {2, 1},
                                              {2, 1}, {2, 2}, {0, 2}, {2, 2}, {2, 2}, {2, 2}};
    return shape >= 1 && shape <= kShapeCount ? Vector2(kSizes[shape - 1][0], kSizes[shape - 1][1]) : Vector2();
}

// Pickup kinds, in the order their icons follow the type icon.
enum PickupKind : int32_t
{
    KindHeart,
    KindItem,
    KindTrinket,
    KindChest,
    KindCard,
    KindPill,
    KindKey,
    KindBomb,
    KindCoin,
    KindBattery,
    KindSlot,
    KindCount,
};

// Entries follow the order of PickupKind. Hearts and chests take their icon from the Ranked entry
// that ReadPickupKinds kept, so their places here are not read.
constexpr const char* kKindIcons[KindCount] = {"",         "IconItem", "IconTrinket", "",          "IconCard",   "IconPill",
                                               "IconKey",  "IconBomb", "IconCoin",    "IconBattery", "IconSlot"};

struct Ranked
{
    int32_t Value;
    const char* Icon;
    int32_t Rank;
};

// Heart subtypes and chest variants, ranked: a room shows its best one.
constexpr Ranked kHeartIcons[] = {{2, "IconHalfHeart", 0}, {8, "IconHalfBlueHeart", 2}, {10, "IconBlendedHeart", 3},
                                  {3, "IconBlueHeart", 4}, {6, "IconBlackHeart", 5},   {11, "IconBoneHeart", 6},
                                  {7, "IconGoldHeart", 7}, {4, "IconWhiteHeart", 8}};
constexpr Ranked kDefaultHeart{0, "IconHeart", 1};
constexpr Ranked kChestIcons[] = {{52, "IconSpikedChest", 0}, {51, "IconStoneChest", 1}, {69, "IconSack", 2},
                                  {50, "IconChest", 3},       {54, "IconChest", 3},      {360, "IconRedChest", 4},
                                  {53, "IconEternalChest", 5}, {60, "IconGoldChest", 6}};

const Ranked* Find(const Ranked* table, size_t count, int32_t value)
{
    for (size_t i = 0; i < count; ++i)
        if (table[i].Value == value)
            return &table[i];
    return nullptr;
}

struct PickupKinds
{
    bool Has[KindCount] = {};
    const Ranked* Heart = nullptr;
    const Ranked* Chest = nullptr;
    int32_t Count = 0;

    // Counts kinds, not pickups: three coins raise Count by one, so a kind takes at most one icon
    // place.
    void Mark(PickupKind kind)
    {
        Count += Has[kind] ? 0 : 1;
        Has[kind] = true;
    }
    // Only a higher rank replaces the kept entry, so on a tie the first one seen stays.
    void Keep(const Ranked*& best, const Ranked* seen)
    {
        if (best == nullptr || seen->Rank > best->Rank)
            best = seen;
    }
};

// A saved pickup with a price is a shop's ware and shows no icon.
PickupKinds ReadPickupKinds(const RoomDescriptor& room)
{
    PickupKinds kinds;
    for (const SavedEntity& saved : room.SavedEntities)
    {
        if (saved.Type == EntSlot)
        {
            kinds.Mark(KindSlot);
            continue;
        }
        if (saved.Type != EntPickup || saved.Price != 0)
            continue;
        const int32_t variant = saved.Variant;
        if (variant == PickupHeart)
        {
            // Marking the kind and keeping an entry go together, here and for chests:
            // DrawRoomIcons uses the pointer without a null test once the kind is marked. Subtype
            // 2 followed by 1 keeps rank 0 first, then the default heart with rank 1.
            kinds.Mark(KindHeart);
            const Ranked* heart = Find(kHeartIcons, std::size(kHeartIcons), saved.SubType);
            kinds.Keep(kinds.Heart, heart != nullptr ? heart : &kDefaultHeart);
        }
        else if (const Ranked* chest = Find(kChestIcons, std::size(kChestIcons), variant))
        {
            kinds.Mark(KindChest);
            kinds.Keep(kinds.Chest, chest);
        }
        else
        {
            constexpr struct
            {
                int32_t Variant;
                PickupKind Kind;
            } kPlain[] = {{PickupCoin, KindCoin}, {PickupKey, KindKey},   {PickupBomb, KindBomb},
                          {PickupPill, KindPill}, {PickupBattery, KindBattery}, {PickupCollectible, KindItem},
                          {PickupCard, KindCard}, {PickupTrinket, KindTrinket}};
            for (const auto& plain : kPlain)
                if (plain.Variant == variant)
                    kinds.Mark(plain.Kind);
        }
    }
    return kinds;
}

// Gives null unless the room's icon bit is set and its type has a rule. Two cases override the
// table: in wave mode the treasure rooms other than the special one, and challenge rooms when the
// level has a boss challenge.
const char* TypeIcon(const Level& level, const RoomDescriptor& room, bool waveMode)
{
    if (room.Data == nullptr || (room.DisplayFlags & kIconShown) == 0)
        return nullptr;
    const int32_t roomType = room.Data->Type;
    const RoomTypeRule* rule = RuleOf(roomType);
    if (rule == nullptr)
        return nullptr;
    if (roomType == ROOM_TREASURE && waveMode &&
        room.GridIndex != level.GetSpecialTreasureRoomIndex())
        return "IconTreasureRoomWave";
    if (roomType == ROOM_CHALLENGE && level.HasBossChallenge())
        return "IconBossAmbushRoom";
    return rule->Icon;
}

// The slot centres of n icons in a room's box, in cells.
Vector2 IconSlot(int32_t count, int32_t index)
{
    if (count == 1)
        return Vector2(0.5f, 0.5f);
    if (count == 2)
        return Vector2(index == 0 ? 0.25f : 0.75f, 0.5f);
    // Three or four icons fill the quarters row by row: index 2 gives (0.25, 0.75). Index 4 would
    // land there too, so places are distinct only up to four icons.
    return Vector2(index % 2 == 0 ? 0.25f : 0.75f, index < 2 ? 0.25f : 0.75f);
}

// The icon box is one cell large. Moving it by half a cell centres it in a room two cells across:
// the middle of the box lands at 0.5 + 0.5 = 1 cell, which is the room's middle.
Vector2 IconBoxShift(int32_t shape)
{
    return Vector2(shape == ROOM_SHAPE_WIDE || shape == ROOM_SHAPE_BIG ? 0.5f : 0.0f,
                   shape == ROOM_SHAPE_TALL || shape == ROOM_SHAPE_BIG ? 0.5f : 0.0f);
}

void DrawFrame(ANM2& sprite, const char* animation, int32_t frame, const Vector2& position)
{
    HudDrawLog::Write("%s %d at %.0f,%.0f", animation, frame, position.X, position.Y);
    sprite.SetFrame(animation, static_cast<float>(frame));
    sprite.Render(position);
}

} // namespace

void Minimap::Refresh(const HudFrame& frame)
{
    RenderRooms(0, frame);
    RenderRooms(1, frame);
}

void Minimap::RenderRooms(int32_t index, const HudFrame& frame)
{
    // DrawRoomIcons reads WaveMode from m_frame, so the copy comes first. Without a floor, the
    // surface and the extent keep their earlier contents.
    m_frame = frame;
    if (m_frame.Floor == nullptr)
        return;
    MapLayer& layer = m_layers[index];
    HudDrawLog::Write("minimap layer %d", index);
    // The small map's frame leaves its fade on the shared sprite.
    layer.Sprite.SetColor(ColorMod());
    // Queued draws go out before the target changes, so they do not end up in the map surface. No
    // path returns between the push and the pop, which keeps the two paired.
    ZIRK::Graphics::FlushQueuedDraws();
    ZIRK::Graphics::PushRenderTarget();
    g_GraphicsManager.SetRenderTarget(layer.Surface.Get(), false);
    g_GraphicsManager.BeginFrame();
    const uint32_t source =
        g_GraphicsManager.GetPremultipliedAlpha() ? BlendMode::FACTOR_ONE : BlendMode::FACTOR_SRC_ALPHA;
    g_GraphicsManager.SetBlendFactors(source, BlendMode::FACTOR_ONE_MINUS_SRC_ALPHA, source,
                                      BlendMode::FACTOR_ONE_MINUS_SRC_ALPHA);
    Level& level = *m_frame.Floor;
    const int32_t currentIdx = level.GetCurrentRoomIndex();
    // Starts inverted, so the first outlined cell replaces both corners. If no cell is outlined it
    // stays that way, and RenderExpandedMap clamps the negative height to zero.
    layer.ExtentMin = Vector2(static_cast<float>(layer.SurfaceWidth()), static_cast<float>(layer.SurfaceHeight()));
    layer.ExtentMax = Vector2();
    if (currentIdx >= 0)
    {
        int32_t centreCell = currentIdx;
        if (m_frame.Challenge == ChallengeDisguisedItems && level.GetRoomCount() > 0)
        {
            // Seeding from the current room makes the pick repeatable, so the map does not jump
            // between redraws while the room and the room count stay the same. A null room or a
            // negative grid index leaves the current room as the centre.
            RNG rng;
            rng.SetSeed(level.GetCurrentRoomDesc().DecorationSeed, kDisguisedMapShiftIdx);
            const RoomDescriptor* shown = level.GetRoomInSlot(static_cast<int32_t>(rng.RandomInt(level.GetRoomCount())));
            if (shown != nullptr && shown->GridIndex >= 0)
                centreCell = shown->GridIndex;
        }
        const int32_t column = centreCell % kFloorCells;
        const int32_t row = centreCell / kFloorCells;
        // Centres the window but keeps it on the floor. If the floor were 13 cells wide and the
        // layer 5, column 12 would want 10 and get 8, showing 8 to 12, while column 1 would want
        // -1 and get 0.
        const int32_t firstColumn = std::max(0, std::min(kFloorCells - layer.Columns, column - layer.Columns / 2));
        const int32_t firstRow = std::max(0, std::min(kFloorCells - layer.Rows, row - layer.Rows / 2));
        const Vector2 step(layer.Spacing + layer.CellWidth, layer.Spacing + layer.CellHeight);
        // Positions count from the window's first cell, so a room anchored one column before it
        // gets a negative x, and only the part reaching into the window shows.
        const auto cellPosition = [&](int32_t c, int32_t r) {
            return Vector2(step.X * static_cast<float>(c - firstColumn), step.Y * static_cast<float>(r - firstRow));
        };
        const float border = 2.0f * (layer.Margin + layer.Spacing);
        // The first pass goes cell by cell, so a room of several cells is outlined at each
        // displayed cell in the window. It finishes before the fills begin, so no outline is drawn
        // over a neighbour's fill.
        for (int32_t r = firstRow; r < firstRow + layer.Rows; ++r)
        {
            for (int32_t c = firstColumn; c < firstColumn + layer.Columns; ++c)
            {
                const RoomDescriptor* room = level.GetRoomInSlot(level.GetGridSlot(r * kFloorCells + c));
                if (room == nullptr || room->Data == nullptr || room->DisplayFlags == 0)
                    continue;
                const Vector2 at = cellPosition(c, r);
                DrawFrame(layer.Sprite, "RoomOutline", 0, at);
                layer.ExtentMin = Vector2(std::min(layer.ExtentMin.X, at.X), std::min(layer.ExtentMin.Y, at.Y));
                layer.ExtentMax = Vector2(std::max(layer.ExtentMax.X, at.X + layer.CellWidth + border),
                                          std::max(layer.ExtentMax.Y, at.Y + layer.CellHeight + border));
            }
        }
        // One more row and column before the window, so rooms anchored just outside are drawn.
        const int32_t fromRow = std::max(firstRow - 1, 0);
        const int32_t fromColumn = std::max(firstColumn - 1, 0);
        for (int32_t r = fromRow; r < firstRow + layer.Rows; ++r)
        {
            for (int32_t c = fromColumn; c < firstColumn + layer.Columns; ++c)
            {
                const int32_t cell = r * kFloorCells + c;
                const RoomDescriptor* room = level.GetRoomInSlot(level.GetGridSlot(cell));
                if (room == nullptr || room->Data == nullptr)
                    continue;
                // The shape without its top-left cell is reached one cell right of its anchor.
                const bool noAnchor = room->Data->Shape == ROOM_SHAPE_L_NO_TOP_LEFT;
                // Several cells can lead to the same room, but only one of them draws it. A room
                // with GridIndex 40 that lacks its top-left cell is met at cell 41, and its
                // position is then taken one column back, at the anchor.
                if (cell != room->GridIndex + (noAnchor ? 1 : 0))
                    continue;
                const Vector2 at = cellPosition(noAnchor ? c - 1 : c, r);
                const bool current = room->ListIndex == level.GetCurrentRoomDesc().ListIndex;
                DrawRoomFill(layer, level, *room, at, current);
            }
        }
    }
    g_GraphicsManager.Present();
    ZIRK::Graphics::PopRenderTarget();
}

void Minimap::DrawRoomFill(MapLayer& layer, Level& level, const RoomDescriptor& room, const Vector2& position,
                           bool current)
{
    const int32_t shape = room.Data->Shape;
    if (shape < 1 || shape > kShapeCount)
    {
        Log(LOG_ERROR, "invalid room shape id: %d\n", shape);
        return;
    }
    const RoomTypeRule* rule = RuleOf(room.Data->Type);
    const bool hidden = rule != nullptr && rule->HiddenUntilCleared;
    const char* fill = nullptr;
    // The order matters: the current room wins over a cleared one, and a hidden type that is not
    // cleared gets no fill even when its map bit is set. A room without a fill still goes on to
    // DrawRoomIcons.
    if (current)
        fill = "RoomCurrent";
    else if (room.IsClear())
        fill = "RoomVisited";
    else if ((room.DisplayFlags & kShownOnMap) != 0 && !hidden)
        fill = "RoomUnvisited";
    if (fill != nullptr)
        DrawFrame(layer.Sprite, fill, shape - 1, position);
    if (current)
    {
        // The centre is half the room's size plus the rim, in surface pixels, and RenderSmallMap
        // crops around it. For a room 2 cells wide, with cells of 8 and margin and spacing of 1
        // each, it lies 2 * 8 / 2 + 2 = 10 right of the position.
        const Vector2 size = ShapeSize(shape);
        const float edge = layer.Margin + layer.Spacing;
        layer.CurrentCentre = position + Vector2(size.X * layer.CellWidth / 2.0f + edge,
                                                 size.Y * layer.CellHeight / 2.0f + edge);
    }
    DrawRoomIcons(layer, level, room, position);
}

void Minimap::DrawRoomIcons(MapLayer& layer, Level& level, const RoomDescriptor& room, const Vector2& position)
{
    const char* typeIcon = TypeIcon(level, room, m_frame.WaveMode);
    const RoomTypeRule* rule = RuleOf(room.Data->Type);
    // The padlock stands in only when there is no type icon, and it goes once the room has been
    // entered.
    if (typeIcon == nullptr && rule != nullptr && rule->LockedWhileUnvisited && room.VisitedCount == 0 &&
        (room.DisplayFlags & kShownLocked) != 0)
        typeIcon = "IconLockedRoom";
    const PickupKinds kinds = ReadPickupKinds(room);
    // The number of places is settled before the first icon is drawn, since IconSlot lays them out
    // by the total. With MaxIcons at 2, a type icon and three kinds give wanted 4 and slots 2: the
    // type icon and the first kind in enum order are drawn.
    const int32_t wanted = (typeIcon != nullptr ? 1 : 0) + kinds.Count;
    const int32_t slots = std::min(layer.MaxIcons, wanted);
    if (slots <= 0)
        return;
    const Vector2 box = position + Vector2(IconBoxShift(room.Data->Shape).X * layer.CellWidth,
                                           IconBoxShift(room.Data->Shape).Y * layer.CellHeight);
    int32_t used = 0;
    const auto draw = [&](const char* icon) {
        const Vector2 slot = IconSlot(slots, used);
        const Vector2 at(std::round(box.X + slot.X * layer.CellWidth - kIconHalf),
                         std::round(box.Y + slot.Y * layer.CellHeight - kIconHalf));
        DrawFrame(layer.Sprite, icon, 0, at);
        ++used;
    };
    if (typeIcon != nullptr)
        draw(typeIcon);
    for (int32_t kind = 0; kind < KindCount && used < slots; ++kind)
    {
        if (!kinds.Has[kind])
            continue;
        if (kind == KindHeart)
            draw(kinds.Heart->Icon);
        else if (kind == KindChest)
            draw(kinds.Chest->Icon);
        else
            draw(kKindIcons[kind]);
    }
}
