/*
 * Turns health counts into twelve heart slots in the logic step and draws from those slots each
 * frame. UpdatePlayerHearts picks the player, clears the old overlays, has FillHeartSlots write
 * the slots and works out the low-health pulse; RenderPlayerHearts lays the slots out in rows and
 * adds the first player's extra lives. Red and soul hearts are counted in halves, two to a slot,
 * while a bone heart is one slot of its own that can hold two red halves.
 */
#include "ui/HUD.h"

#include <algorithm>
#include <cstdio>

#include "System/Log.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "level/Level.h"
#include "player/Entity_Player.h"
#include "ui/HudDrawLog.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kLowHealthPulsePeriod = 45;
// The pulse formula in UpdatePlayerHearts divides by 9, one less than this, so that the last frame
// reaches 0; change the two together.
constexpr int32_t kLowHealthPulseFrames = 10;
// Sub-player hearts are drawn faint.
constexpr int32_t kFaintAlpha = 80;
constexpr float kHeartStepX = 12.0f;
constexpr float kHeartStepY = 10.0f;

bool IsCoinType(const Entity_Player& player)
{
    return player.PlayerType == PlayerTypeUnlucky;
}

bool IsSplitType(int32_t playerType)
{
    return playerType == PlayerTypeBoneHalf || playerType == PlayerTypeSoulHalf;
}

// Takes all the red halves not yet placed, not just this slot's share, so 5 gives a full heart
// just as 2 does.
const char* RedContainer(int32_t red, bool coin)
{
    if (red >= 2)
        return coin ? "CoinHeartFull" : "RedHeartFull";
    if (red >= 1)
        return coin ? "CoinHeartHalf" : "RedHeartHalf";
    return coin ? "CoinEmpty" : "EmptyHeart";
}

const char* BoneHeart(int32_t red)
{
    return red >= 2 ? "BoneHeartFull" : (red >= 1 ? "BoneHeartHalf" : "BoneHeartEmpty");
}

const char* SoulHeart(bool black, int32_t soul)
{
    if (black)
        return soul >= 2 ? "BlackHeartFull" : "BlackHeartHalf";
    return soul >= 2 ? "BlueHeartFull" : "BlueHeartHalf";
}

// The sprite is shared and keeps its colour, so a full colour is set on each call; otherwise one
// heart's tint would carry over to the next.
void DrawHeart(ANM2& sprite, const char* animation, const Vector2& position, const ColorMod& colour)
{
    HudDrawLog::Write("heart %s at %.0f,%.0f alpha %.3f red %.3f", animation, position.X, position.Y, colour.Tint[3],
                      colour.Offset[0]);
    sprite.SetFrame(animation, 0.0f);
    sprite.SetColor(colour);
    sprite.Render(position);
}

} // namespace

void HUD::FillHeartSlots(HeartSlot* slots, int32_t count, const Entity_Player& player)
{
    const PlayerHealth& health = player.Health;
    const bool coin = IsCoinType(player);
    // Rounds up, so 5 halves of capacity still take three containers.
    const int32_t containers = (health.MaxHearts + 1) / 2;
    int32_t red = health.Hearts;
    int32_t filled = 0;
    int32_t i = 0;
    for (int32_t c = 0; c < containers && i < count; ++c, ++i)
    {
        HeartSlot& slot = slots[i];
        slot.Visible = true;
        // Marks any container with red in it; the marks are thinned out to the golden hearts at
        // the end.
        slot.Golden = red > 0;
        filled += red > 0 ? 1 : 0;
        slot.Animation = RedContainer(red, coin);
        // Five red halves go 5, 3, 1 and give full, full, half.
        red = std::max(red - 2, 0);
    }
    // The eternal heart sits on the last red container, or on slot 0 if there is none.
    int32_t eternalSlot = std::max(i - 1, 0);
    const int32_t extra = (health.SoulHearts + 1) / 2 + health.BoneHearts;
    int32_t soul = health.SoulHearts;
    // The 1-based number of the soul half that the next soul slot starts with. Bone hearts do not
    // advance it, so the bits of BlackHearts count soul slots only.
    int32_t half = 1;
    for (int32_t j = 0; j < extra && i < count; ++j, ++i)
    {
        HeartSlot& slot = slots[i];
        slot.Visible = true;
        slot.Golden = true;
        ++filled;
        // Asked with the position among the soul and bone hearts, not with the slot index.
        if (player.Health.IsBoneHeart(j))
        {
            // Bone hearts take the red halves that did not fit in the containers, and the last one
            // to get any also takes over the eternal heart.
            slot.Animation = BoneHeart(red);
            if (red > 0)
                eternalSlot = i;
            red = std::max(red - 2, 0);
            continue;
        }
        // The third soul slot starts at half 5 and so reads bit 2.
        const bool black = half >= 1 && half <= health.SoulHearts && half % 2 == 1 &&
                           ((health.BlackHearts >> ((half - 1) / 2)) & 1u) != 0;
        slot.Animation = SoulHeart(black, soul);
        soul = std::max(soul - 2, 0);
        half += 2;
    }
    if (health.EternalHearts > 0)
    {
        slots[eternalSlot].HasOverlay = true;
        slots[eternalSlot].OverlayAnimation = "WhiteHeartOverlay";
    }
    for (int32_t rest = i; rest < count; ++rest)
        slots[rest].Visible = false;
    // Only the last GoldenHearts filled slots keep their golden mark.
    int32_t plain = filled - health.GoldenHearts;
    // With five filled slots and two golden hearts, the first three lose the mark. If there are
    // more golden hearts than filled slots, plain is negative and all marks stay.
    for (int32_t s = 0; s < count && plain > 0; ++s)
    {
        if (slots[s].Visible && slots[s].Golden)
        {
            slots[s].Golden = false;
            --plain;
        }
    }
}

void HUD::UpdatePlayerHearts(PlayerHearts& record)
{
    const int32_t players = GetNumPlayers();
    if (players <= 0)
    {
        Log(LOG_ASSERT, "Player Manager must always have at least one player\n");
        return;
    }
    // A record with an index past the last player shows the first player instead.
    const Entity_Player* player = GetPlayer(record.PlayerIndex < players ? record.PlayerIndex : 0);
    if (player == nullptr)
        return;
    // FillHeartSlots only ever sets the overlay flag, so the one from the previous step must be
    // cleared first.
    for (HeartSlot& slot : record.Slots)
        slot.HasOverlay = false;
    if (IsSplitType(player->PlayerType) && player->SubPlayer != nullptr)
    {
        // The main player gets slots 0 to 5 and the sub-player 6 to 11, which is why drawing fades
        // everything above 5 for these types.
        FillHeartSlots(record.Slots, kHeartSlots / 2, *player);
        FillHeartSlots(record.Slots + kHeartSlots / 2, kHeartSlots / 2, *player->SubPlayer);
    }
    else
        FillHeartSlots(record.Slots, kHeartSlots, *player);
    record.Flash = 0;
    const PlayerHealth& health = player->Health;
    // The pulse runs only when the counts add up to exactly one; a sub-player's health is not
    // included.
    if (health.BoneHearts + health.EternalHearts + health.SoulHearts + health.Hearts == 1)
    {
        const int32_t t = m_frame.FrameCount % kLowHealthPulsePeriod;
        // Falls from 255 at t = 0 through 170 at t = 3 to 0 at t = 9, then stays at 0 for the rest
        // of the 45 frames.
        if (t < kLowHealthPulseFrames)
            record.Flash = static_cast<int16_t>((9 - t) * 255 / 9);
    }
}

void HUD::RenderPlayerHearts(const PlayerHearts& record, ANM2& sprite, const Vector2& position)
{
    const Entity_Player* player = GetPlayer(record.PlayerIndex);
    if (player == nullptr)
        return;
    // The curse replaces all the slots with one heart and returns before the extra lives, so their
    // number stays hidden too.
    if (m_frame.Floor != nullptr && (m_frame.Floor->GetCurses() & Level::kCurseUnknown) != 0)
    {
        DrawHeart(sprite, "CurseHeart", position, ColorMod());
        return;
    }
    // Slot 7 is in column 1 of row 1 for the first player, but in column 1 of row 2 for the
    // others.
    const int32_t perRow = record.PlayerIndex == 0 ? 6 : 3;
    int32_t highestColumn = 0;
    int32_t highestRow = 0;
    for (int32_t i = 0; i < kHeartSlots; ++i)
    {
        if (record.Slots[i].Visible)
        {
            highestColumn = std::max(highestColumn, i % perRow);
            highestRow = std::max(highestRow, i / perRow);
        }
    }
    const auto slotPosition = [&](int32_t i) {
        return Vector2(position.X + kHeartStepX * static_cast<float>(i % perRow),
                       position.Y + kHeartStepY * static_cast<float>(i / perRow));
    };
    const bool split = IsSplitType(player->PlayerType);
    if (player->PlayerType == PlayerTypeGhost)
    {
        // No hearts are drawn for this type, so the lives text moves one column left, to 2 pixels
        // left of the anchor before shake.
        highestColumn = -1;
        highestRow = 0;
    }
    else
    {
        // Runs backwards so that earlier slots are drawn over later ones.
        for (int32_t i = kHeartSlots - 1; i >= 0; --i)
        {
            const HeartSlot& slot = record.Slots[i];
            if (!slot.Visible)
                continue;
            const int32_t alpha = split && i > 5 ? kFaintAlpha : 255;
            // Only the first slot pulses, through the red offset of its colour.
            const float flash = i == 0 ? static_cast<float>(record.Flash) / 255.0f : 0.0f;
            const ColorMod colour(1.0f, 1.0f, 1.0f, static_cast<float>(alpha) / 255.0f, flash, 0.0f, 0.0f);
            DrawHeart(sprite, slot.Animation, slotPosition(i), colour);
            if (slot.HasOverlay)
                DrawHeart(sprite, slot.OverlayAnimation, slotPosition(i), colour);
        }
        const float faint = static_cast<float>(kFaintAlpha) / 255.0f;
        // A second pass, so that no heart is drawn over a golden overlay.
        for (int32_t i = kHeartSlots - 1; i >= 0; --i)
        {
            const HeartSlot& slot = record.Slots[i];
            if (slot.Visible && slot.Golden)
                DrawHeart(sprite, "GoldHeartOverlay", slotPosition(i),
                          ColorMod(1.0f, 1.0f, 1.0f, split && i > 5 ? faint : 1.0f, 0.0f, 0.0f, 0.0f));
        }
    }
    if (record.PlayerIndex != 0)
        return;
    const int32_t lives = player->GetExtraLives();
    if (lives < 1)
        return;
    char text[32];
    std::snprintf(text, sizeof(text), "x%d%s", lives, player->Inventory.HasCollectible(CollectibleUnsureLife) ? "?" : "");
    const Vector2 shake = m_frame.ScreenShake;
    // Starts right of the widest column: three hearts in one row give x + 34 and y - 8, and two
    // full rows give x + 70 and y - 4, before shake.
    const float x = position.X + kHeartStepX * static_cast<float>(highestColumn) + shake.X + 10.0f;
    const float y = position.Y + kHeartStepY * static_cast<float>(highestRow) + shake.Y - 8.0f -
                    6.0f * static_cast<float>(highestRow);
    HudDrawLog::Write("lives %s at %.0f,%.0f", text, x, y);
    if (m_frame.SmallFont != nullptr)
        m_frame.SmallFont->DrawString(text, x, y, ZIRK::Graphics::Color(1.0f, 1.0f, 1.0f, 1.0f), 0, false);
}
