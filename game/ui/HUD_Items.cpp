/*
 * Keeps the HUD's item pictures and stat numbers up to date and draws them. UpdateItemIcons
 * compares the player's items with the remembered ids and loads pictures where they differ, and
 * RenderActiveItems and RenderRecentItems draw from those stored handles. UpdateStats takes a
 * sample through ReadStats, compares it with the one before and starts a countdown for a stat that
 * moved, which RenderStats shows as a fading difference. The run is read through m_frame, so that
 * has to be filled first, and the updates have to run before the draws they feed. The factor k
 * slides the layout towards the screen's edges.
 */
#include "ui/HUD.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Graphics/DisplayValues.h"
#include "Graphics/ImageBase.h"
#include "Graphics/Quad.h"
#include "Graphics/UVQuad.h"
#include "System/Log.h"
#include "app/Options.h"
#include "core/ResourcePaths.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/TrinketIds.h"
#include "items/ItemConfig.h"
#include "level/Level.h"
#include "items/ItemHistory.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "ui/HudDrawLog.h"

using ZIRK::Graphics::Color;
using ZIRK::Math::Vector2;

namespace {

// Limits both the loading in UpdateItemIcons and the drawing in RenderRecentItems; in two columns
// it makes five rows.
constexpr int32_t kRecentIconCapacity = 10;
// Counted down once per UpdateStats call, and also the divisor of the fade in RenderStats, so a
// fresh difference starts at full strength.
constexpr int32_t kStatDeltaFrames = 120;
constexpr float kIconSize = 32.0f;
// The filled part of a bar runs 23 pixels from 3 below its top.
constexpr float kBarFillHeight = 23.0f;
constexpr float kBarFillTop = 3.0f;
// Used as the highest cell index, not as a count: the jar's row is read from cell 0 up to cell 10.
constexpr int32_t kHeartJarColumns = 10;
constexpr int32_t kFlyJarCap = 20;
// A real count of cells per row, so the cap of 20 flies lands in column 9 of row 1.
constexpr int32_t kFlyJarColumns = 11;
// The seven looks of the shape-shifting active item.
constexpr int32_t kShapeShifterLooks[] = {105, 166, 284, 283, 285, 406, 386};
// The level's state flags that move the angel chance.
constexpr int32_t kAngelLevelBoostFlag = 1;
constexpr int32_t kAngelLevelRaiseFlag = 3;
constexpr int32_t kAngelLevelLowerFlag = 4;
// The comparison is strict: the tenth donation is the first that counts.
constexpr int32_t kAngelDonationThreshold = 9;

// Null sends LoadItemIcon to the item's configured picture. An item added here needs its own case
// in IconSource too, or it stays on the sheet's first cell.
const char* CostumeSheet(int32_t item)
{
    switch (item)
    {
    case CollectibleHeartJar:
        return "gfx/characters/costumes/Costume_Tessary_90_TheJar.png";
    case CollectibleKillJar:
        return "gfx/characters/costumes/Costume_434_JarOfFlies.png";
    case CollectibleMovingBox:
        return "gfx/characters/costumes/costume_523_movingbox.png";
    default:
        return nullptr;
    }
}

// The collectible whose picture stands for item: the shape-shifter shows the look its
// generator's next value picks, without advancing it.
int32_t ShownItem(Entity_Player& player, int32_t item)
{
    if (item != CollectibleShapeShifter)
        return item;
    RNG copy = player.GetCollectibleRNG(CollectibleShapeShifter);
    // The remainder keeps the index inside the seven looks: a draw of 9 gives index 2, which is
    // item 284.
    return kShapeShifterLooks[copy.Next() % std::size(kShapeShifterLooks)];
}

// Tries the costume sheet first, then the configured picture. No configuration, an unknown id or
// an empty file name gives an empty handle, which the drawing code skips.
ZIRK::Graphics::ImageHandle LoadItemIcon(const ItemConfig* items, Entity_Player& player, int32_t item)
{
    if (const char* sheet = CostumeSheet(item))
        return ResourcePaths::LoadImage(sheet);
    const ItemConfig::Item* config = items != nullptr ? items->GetCollectible(ShownItem(player, item)) : nullptr;
    if (config == nullptr || config->GfxFileName.empty())
        return ZIRK::Graphics::ImageHandle();
    return ResourcePaths::LoadImage(config->GfxFileName.c_str());
}

// Gives 0 for an empty slot, an unknown item or a missing configuration. Callers take 0 as "no
// bar", which also keeps RenderChargeBar from dividing by zero.
int32_t MaxCharges(const ItemConfig* items, int32_t item)
{
    const ItemConfig::Item* config = items != nullptr && item > 0 ? items->GetCollectible(item) : nullptr;
    return config != nullptr ? config->MaxCharges : 0;
}

// The sheet cell of an active item drawn from a costume sheet.
Vector2 IconSource(const Entity_Player& player, int32_t item)
{
    switch (item)
    {
    case CollectibleHeartJar:
        // Two units of JarHearts fill one cell and an odd one rounds up: 5 gives 2.5, then cell 3
        // at x 96. From 19 on it stays at cell 10, x 320.
        return Vector2(kIconSize * static_cast<float>(std::min(
                                       static_cast<int32_t>(std::ceil(player.Health.JarHearts * 0.5f)), kHeartJarColumns)),
                       0.0f);
    case CollectibleKillJar:
    {
        // The cells run row by row: 15 flies are column 4 of row 1, so the source is 128,32.
        const int32_t flies = std::min(player.JarFlies, kFlyJarCap);
        return Vector2(kIconSize * static_cast<float>(flies % kFlyJarColumns),
                       kIconSize * static_cast<float>(flies / kFlyJarColumns));
    }
    case CollectibleMovingBox:
        return Vector2(player.ChargedItems.empty() ? 0.0f : kIconSize, 0.0f);
    default:
        return Vector2();
    }
}

void DrawIcon(ZIRK::Graphics::ImageBase* icon, const Vector2& source, const Vector2& position, const Color& colour)
{
    // Written before the null check, so an icon that failed to load still leaves a record, with
    // "-" for its path.
    HudDrawLog::Write("icon %s %.0f,%.0f at %.0f,%.0f alpha %.2f", icon != nullptr ? icon->GetPath() : "-", source.X,
                      source.Y, position.X, position.Y, colour.A);
    if (icon == nullptr)
        return;
    const ZIRK::Graphics::UVQuad uv(source.X, source.Y, source.X + kIconSize, source.Y + kIconSize, 0);
    icon->RenderQuad(uv, ZIRK::Graphics::Quad(position, Vector2(kIconSize, kIconSize)), colour);
}

// Charges without a case of their own, such as 1 or 5, share the BarOverlay1 animation.
const char* BarOverlay(int32_t maxCharge)
{
    switch (maxCharge)
    {
    case 2:
        return "BarOverlay2";
    case 3:
        return "BarOverlay3";
    case 4:
        return "BarOverlay4";
    case 6:
        return "BarOverlay6";
    case 12:
        return "BarOverlay12";
    default:
        return "BarOverlay1";
    }
}

// Starts from a base share and lets each bonus close part of the gap that is left to 1. The order
// of the bonuses does not matter, but the gate and the final override after them must stay last.
float AngelChance(const HudFrame& frame, const Entity_Player& player)
{
    if (frame.Floor == nullptr)
        return 0.0f;
    const Level& level = *frame.Floor;
    float p = player.Inventory.HasCollectible(CollectibleAngelA) ? 0.625f : 0.5f;
    // Takes a share of what is missing, not a flat amount: 0.5 raised by 0.25 gives 0.625, and
    // that raised by 0.5 gives 0.8125.
    const auto raise = [&p](float share) { p += (1.0f - p) * share; };
    if (player.Inventory.HasCollectible(CollectibleAngelB))
        raise(0.25f);
    if (player.Inventory.HasTrinket(TrinketAngel))
        raise(0.5f);
    if (frame.AngelDonations > kAngelDonationThreshold)
        raise(0.5f);
    if (level.GetStateFlag(kAngelLevelBoostFlag))
        raise(0.25f);
    const bool up = level.GetStateFlag(kAngelLevelRaiseFlag);
    const bool down = level.GetStateFlag(kAngelLevelLowerFlag);
    // With both flags set they cancel out. The negative share widens the gap: 0.5 becomes 0.45.
    if (up != down)
        raise(up ? 0.1f : -0.1f);
    const float forced = level.GetAngelRoomChance();
    // A positive chance from the level also skips the gate in the other branch, so neither the
    // missing run flag nor earlier devil deals bring the result to 0.
    if (forced > 0.0f)
        raise(forced);
    else if (!frame.AngelRoomsAllowed || frame.DevilRoomDeals != 0)
        p = 0.0f;
    // Comes after the gate so that it wins even where the chance was just set to 0.
    if (player.Inventory.HasCollectible(CollectibleAlwaysAngel))
        p = 1.0f;
    // A level chance above 1 would overshoot: 0.5 raised by 1.5 is 1.25, shown as 1.
    return std::clamp(p, 0.0f, 1.0f);
}

// The current room's chance, on a floor where a devil room can come at all.
float DevilChance(const HudFrame& frame)
{
    if (frame.Floor == nullptr || frame.CurrentRoom == nullptr || !frame.Floor->CanSpawnDevilRoom())
        return 0.0f;
    // Kept as a share from 0 to 1, like the angel chance; RenderStats turns both into percent.
    return std::clamp(frame.CurrentRoom->GetDevilRoomChance(), 0.0f, 1.0f);
}

} // namespace

// Refreshes the stored icons and takes two one-time requests off the player, the icon refresh and
// the charge flash. It therefore writes to the player despite the const parameter, and the object
// passed must not itself be const. The active ids are settled before the recent items, because
// that loop skips them.
void HUD::UpdateItemIcons(const Entity_Player& constPlayer)
{
    // Reading the shape-shifter's generator needs it by reference; it is copied, not advanced.
    Entity_Player& player = const_cast<Entity_Player&>(constPlayer);
    const int32_t active = player.GetActiveItem(0);
    // The request forces a reload under an unchanged id, which is how the shape-shifter can get a
    // new picture while it stays the same item.
    if (active != ActiveItemId || player.Actives.RefreshRequested)
    {
        ActiveItemId = active;
        m_activeItemIcon = LoadItemIcon(m_frame.Items, player, active);
        player.Actives.RefreshRequested = false;
    }
    if (player.Actives.ChargeFlash > 0)
    {
        // The count is moved over and cleared at its source, so one flash is not started again on
        // the next update.
        ChargeFlashTimer = player.Actives.ChargeFlash;
        player.Actives.ChargeFlash = 0;
    }
    int32_t second = player.Actives.SecondaryActiveItem.Item;
    // An empty second slot shows the picture of the item that grants it. SecondActiveItemId is
    // then set while the slot's own item is still 0, so RenderActiveItems draws an icon but no
    // bar.
    if (second == 0 && player.Inventory.HasCollectible(CollectibleSecondActiveSlot))
        second = CollectibleSecondActiveSlot;
    if (second != SecondActiveItemId)
    {
        SecondActiveItemId = second;
        m_secondActiveItemIcon = LoadItemIcon(m_frame.Items, player, second);
    }
    if (m_frame.Options != nullptr && m_frame.Options->ShowRecentItems != 0 && m_frame.History != nullptr)
    {
        int32_t handled = 0;
        const std::vector<ItemHistoryEntry>& entries = m_frame.History->GetEntries();
        // Walks from the back of the history, so the latest entries get the limited places.
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        {
            const int32_t id = entry->ItemID;
            // Items on view in the active slots take none of the ten places.
            if (id == ActiveItemId || id == SecondActiveItemId)
                continue;
            if (player.Inventory.HasCollectible(id) && handled < kRecentIconCapacity)
            {
                ++handled;
                // A picture already in the map is kept, which saves loading it again on each
                // update.
                if (m_recentItemIcons.find(id) == m_recentItemIcons.end())
                    m_recentItemIcons[id] = LoadItemIcon(m_frame.Items, player, id);
            }
            else
                m_recentItemIcons.erase(id);
        }
    }
    const ItemConfig* items = m_frame.Items;
    for (int32_t slot = 0; slot < 2; ++slot)
    {
        const int32_t trinket = player.Inventory.Trinkets[slot];
        if (trinket == TrinketIds[slot])
            continue;
        // Recorded before the lookup, so a trinket without a configuration is not looked up again
        // until the slot changes.
        TrinketIds[slot] = trinket;
        const ItemConfig::Item* config = items != nullptr && trinket > 0 ? items->GetTrinket(trinket) : nullptr;
        m_trinketIcons[slot] = config != nullptr ? ResourcePaths::LoadImage(config->GfxFileName.c_str())
                                                 : ZIRK::Graphics::ImageHandle();
    }
}

// The array must have room for kStatCount values, indexed by the Stat constants. RenderStats reads
// them back by the same indexes.
void HUD::ReadStats(const Entity_Player& player, float* stats) const
{
    stats[StatSpeed] = player.Stats.MoveSpeed;
    // The sign is turned so that a larger number means more range: a TearHeight of -20 is stored
    // as 20, and a gain shows green.
    stats[StatRange] = -player.Stats.TearHeight;
    stats[StatTears] = static_cast<float>(player.Stats.MaxFireDelay);
    stats[StatShotSpeed] = player.Stats.ShotSpeed;
    stats[StatDamage] = player.Stats.Damage;
    stats[StatLuck] = player.Stats.Luck;
    stats[StatDevilChance] = DevilChance(m_frame);
    stats[StatAngelChance] = AngelChance(m_frame, player);
}

void HUD::UpdateStats(const Entity_Player& player)
{
    // A negative previous speed marks that there is no earlier sample. The first call then only
    // fills both arrays, instead of showing the whole starting stats as gains.
    const bool previousSet = PreviousStats[StatSpeed] >= 0.0f;
    if (previousSet)
        std::copy(std::begin(CurrentStats), std::end(CurrentStats), PreviousStats);
    // Has to follow the copy above; the other way round both samples would be equal and no change
    // would show.
    ReadStats(player, CurrentStats);
    for (int32_t i = 0; i < kStatCount; ++i)
    {
        // Counts down before new changes are looked for, so a change found in this call keeps its
        // full time.
        if (StatDeltaTimers[i] > 0 && --StatDeltaTimers[i] == 0)
            StatDeltas[i] = 0.0f;
    }
    if (!previousSet)
    {
        std::copy(std::begin(CurrentStats), std::end(CurrentStats), PreviousStats);
        return;
    }
    for (int32_t i = 0; i < kStatCount; ++i)
    {
        if (CurrentStats[i] == PreviousStats[i])
            continue;
        // A new change replaces the one on view and does not add to it: damage going from 3.5 to
        // 4.5 and then to 5 ends up showing +0.50, with the timer restarted.
        StatDeltas[i] = CurrentStats[i] - PreviousStats[i];
        StatDeltaTimers[i] = kStatDeltaFrames;
    }
}

void HUD::RenderRecentItems(float k)
{
    if (m_frame.Options == nullptr || m_frame.Options->ShowRecentItems == 0 || m_frame.History == nullptr)
        return;
    const Entity_Player* player = GetPlayer(0);
    const std::vector<ItemHistoryEntry>& entries = m_frame.History->GetEntries();
    const Vector2 shake = m_frame.ScreenShake;
    int32_t n = 0;
    for (auto entry = entries.rbegin(); entry != entries.rend() && n < kRecentIconCapacity; ++entry)
    {
        const auto icon = m_recentItemIcons.find(entry->ItemID);
        if (icon == m_recentItemIcons.end() || !player->Inventory.HasCollectible(entry->ItemID))
            continue;
        // Fills two columns row by row in steps of 28 pixels. With k at 0 and no shake, the fourth
        // icon (n = 3) sits 45 pixels from the right edge at y 103.
        const Vector2 position(ZIRK::Graphics::ScreenWidth - 73.0f + 16.0f * k + 28.0f * static_cast<float>(n % 2) + shake.X,
                               75.0f - 14.0f * k + 28.0f * static_cast<float>(n / 2) + shake.Y);
        DrawIcon(icon->second.Get(), Vector2(), position, Color(1.0f, 1.0f, 1.0f, 0.5f));
        // Counts drawn icons only, so skipped entries leave no gaps in the grid.
        ++n;
    }
}

// Draws the first active item with its bar, then the second one fainter. Icon and bar are decided
// separately: the icon needs a loaded picture, the bar a maximum charge above 0.
void HUD::RenderActiveItems(const Entity_Player& player, float k)
{
    const Vector2 shake = m_frame.ScreenShake;
    const int32_t active = player.GetActiveItem(0);
    const int32_t maxCharge = MaxCharges(m_frame.Items, active);
    if (active != 0 && m_activeItemIcon)
    {
        // With k at 0 the icon stands at 22,12 and with k at 1 at 2,0.
        const Vector2 base(22.0f - 20.0f * k, 12.0f - 12.0f * k);
        const Vector2 source = IconSource(player, active);
        // The same cell in faint black, two pixels down and right, works as a shadow and so has to
        // be drawn before the icon.
        DrawIcon(m_activeItemIcon.Get(), source, base + Vector2(2.0f, 2.0f) + shake, Color(0.0f, 0.0f, 0.0f, 0.3f));
        // The check for a maximum above 0 keeps items without charges out, as 0 equals 0. The four
        // shifted copies widen the icon's edge by a pixel, and the icon itself then covers their
        // middle.
        if (maxCharge > 0 && player.Actives.ActiveCharge == maxCharge)
        {
            const Vector2 sides[] = {{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}};
            for (const Vector2& side : sides)
                DrawIcon(m_activeItemIcon.Get(), source, base + side + shake, Color(1.0f, 1.0f, 1.0f, 1.0f));
        }
        DrawIcon(m_activeItemIcon.Get(), source, base + shake, Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
    if (maxCharge > 0)
    {
        const int32_t sub = player.Actives.ActiveSubCharge;
        // A sub-charge other than 0 takes over the fill, so 225 of 450 shows half a bar. The flash
        // is on at even timer values from 0 up, which makes the bar blink; a negative timer means
        // no flash.
        RenderChargeBar(Vector2(56.0f - 20.0f * k, 29.0f - 12.0f * k), player.Actives.ActiveCharge, maxCharge,
                        player.Actives.BatteryCharge, sub != 0 ? static_cast<float>(sub) / 450.0f : -1.0f, 1.0f,
                        ChargeFlashTimer >= 0 && ChargeFlashTimer % 2 == 0);
    }
    const PlayerActiveItems::ActiveItemDesc& second = player.Actives.SecondaryActiveItem;
    if (SecondActiveItemId != 0 && m_secondActiveItemIcon)
    {
        const Vector2 base(52.0f - 20.0f * k, 42.0f - 12.0f * k);
        const Vector2 source = IconSource(player, SecondActiveItemId);
        DrawIcon(m_secondActiveItemIcon.Get(), source, base + Vector2(2.0f, 2.0f) + shake, Color(0.0f, 0.0f, 0.0f, 0.1f));
        DrawIcon(m_secondActiveItemIcon.Get(), source, base + shake, Color(1.0f, 1.0f, 1.0f, 0.3f));
    }
    const int32_t secondMax = MaxCharges(m_frame.Items, second.Item);
    if (second.Item != 0 && secondMax > 0)
        RenderChargeBar(Vector2(86.0f - 20.0f * k, 59.0f - 12.0f * k), second.Charge, secondMax, 0, -1.0f, 0.2f,
                        false);
}

// subFraction below 0: the fill follows the charge.
void HUD::RenderChargeBar(const Vector2& position, int32_t charge, int32_t maxCharge, int32_t battery,
                          float subFraction, float alpha, bool flash)
{
    // Both divisions need maxCharge above 0, which the two callers check beforehand.
    const float fill = subFraction >= 0.0f ? subFraction : static_cast<float>(charge) / static_cast<float>(maxCharge);
    const float extra = std::min(static_cast<float>(battery) / static_cast<float>(maxCharge), 1.0f);
    HudDrawLog::Write("bar at %.0f,%.0f fill %.3f battery %.3f alpha %.2f%s overlay %s", position.X, position.Y, fill,
                      extra, alpha, flash ? " flashing" : "", BarOverlay(maxCharge));
    ANM2& bar = m_chargeBarSprite;
    bar.SetColor(ColorMod(1.0f, 1.0f, 1.0f, alpha, 0.0f, 0.0f, 0.0f));
    bar.SetFrame("BarEmpty", 0.0f);
    bar.Render(position);
    // A flashing bar leaves out its fill for this frame and shows just the empty bar and its
    // overlay.
    if (!flash)
    {
        bar.SetFrame("BarFull", 0.0f);
        // The crop from the top grows as the charge falls: a full bar cuts 3 pixels, a half one
        // 14.5 and an empty one 26.
        bar.Render(position, Vector2(0.0f, (1.0f - fill) * kBarFillHeight + kBarFillTop));
        if (extra > 0.0f)
        {
            bar.SetColor(ColorMod(1.0f, 1.0f, 1.0f, alpha, 1.0f, 0.0f, 0.0f));
            bar.Render(position, Vector2(0.0f, (1.0f - extra) * kBarFillHeight + kBarFillTop));
            // The sprite keeps its colour between draws, so without this reset the overlay would
            // take on the battery's tint.
            bar.SetColor(ColorMod(1.0f, 1.0f, 1.0f, alpha, 0.0f, 0.0f, 0.0f));
        }
    }
    bar.SetFrame(BarOverlay(maxCharge), 0.0f);
    bar.Render(position);
}

void HUD::RenderStats(float top, float k)
{
    if (m_frame.Options == nullptr || m_frame.Options->FoundHUD == 0 || m_frame.SmallFont == nullptr)
        return;
    // Indexed by stat, so it must stay in the order of the Stat constants; the last two frames are
    // not in sequence.
    constexpr int32_t kIconFrames[kStatCount] = {0, 1, 2, 3, 4, 5, 8, 7};
    const Vector2 shake = m_frame.ScreenShake;
    ZIRK::Graphics::Font& font = *m_frame.SmallFont;
    const float x = 20.0f - 20.0f * k;
    for (int32_t i = 0; i < kStatCount; ++i)
    {
        const float y = top + 15.0f * static_cast<float>(i);
        m_statsSprite.SetFrame("Icons", static_cast<float>(kIconFrames[i]));
        m_statsSprite.Render(Vector2(x, y));
        // Chances are stored as shares and shown as percent: 0.8125 prints as 81.25%.
        const bool chance = i == StatDevilChance || i == StatAngelChance;
        char value[32];
        if (i == StatTears)
            std::snprintf(value, sizeof(value), "%d", static_cast<int32_t>(CurrentStats[i]));
        else if (chance)
            std::snprintf(value, sizeof(value), "%.2f%%", CurrentStats[i] * 100.0f);
        else
            std::snprintf(value, sizeof(value), "%.2f", CurrentStats[i]);
        const float textX = x + 16.0f + shake.X;
        font.DrawString(value, textX, y + shake.Y, Color(1.0f, 1.0f, 1.0f, 0.5f), 0, false);
        if (StatDeltaTimers[i] <= 0)
        {
            HudDrawLog::Write("stat %d %s at %.0f,%.0f", i, value, textX, y);
            continue;
        }
        const float delta = StatDeltas[i];
        char text[32];
        // Only a rise needs a written plus sign, since a negative number prints its own minus.
        if (i == StatTears)
            std::snprintf(text, sizeof(text), delta > 0.0f ? "+%d" : "%d", static_cast<int32_t>(delta));
        else if (chance)
            std::snprintf(text, sizeof(text), delta > 0.0f ? "+%.2f%%" : "%.2f%%", delta * 100.0f);
        else
            std::snprintf(text, sizeof(text), delta > 0.0f ? "+%.2f" : "%.2f", delta);
        // A longer fire delay is slower shooting: its rise is bad news.
        const bool good = i == StatTears ? delta < 0.0f : delta > 0.0f;
        // Fades evenly from 0.5 at 120 updates left, through 0.25 at 60, to nothing.
        const float alpha = static_cast<float>(StatDeltaTimers[i]) / static_cast<float>(kStatDeltaFrames) * 0.5f;
        const Color colour = good ? Color(0.1f, 1.0f, 0.1f, alpha) : Color(1.0f, 0.1f, 0.1f, alpha);
        HudDrawLog::Write("stat %d %s delta %s %s alpha %.3f", i, value, text, good ? "green" : "red", alpha);
        // Placed after the measured width of the value, so longer numbers push the difference to
        // the right.
        font.DrawString(text, textX + static_cast<float>(font.GetStringWidth(value)) + 22.0f, y + shake.Y, colour, 0,
                        false);
    }
}
