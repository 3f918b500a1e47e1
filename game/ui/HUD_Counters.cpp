/*
 * Draws the first player's pickup counts, the status row for the run's mode, the trinkets and the
 * boss bar. RenderPickups works downwards from the coin row and returns the y of the lowest row it
 * used, which Render needs to place the statistics. ShowBossHealth only stores the new share and
 * starts timers; HUD::Update counts them down, and RenderBossBar turns their values into blinking
 * colours. Positions are built from k, so the panels move with the HUD offset.
 */
#include "ui/HUD.h"

#include <cstdio>

#include "Graphics/DisplayValues.h"
#include "Graphics/ImageBase.h"
#include "Graphics/Quad.h"
#include "Graphics/UVQuad.h"
#include "app/Options.h"
#include "core/ids/RoomIds.h"
#include "core/ids/TrinketIds.h"
#include "level/Level.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "ui/HudDrawLog.h"

using ZIRK::Graphics::Color;
using ZIRK::Math::Vector2;

namespace {

// Start value of both boss bar timers; the blinking goes by whether the remaining count is odd or
// even.
constexpr int32_t kBarTimerFrames = 8;
constexpr float kBarWidth = 148.0f;
// Shorter than the bar itself, since the fill starts 20 pixels in from the left edge of the frame.
constexpr float kBarFillWidth = 110.0f;
constexpr float kRowStep = 12.0f;
constexpr float kStatusStep = 16.0f;
constexpr int32_t kWaveLastStage = 7;
constexpr int32_t kHardDifficulty = 1;
constexpr int32_t kWaveHardDifficulty = 3;

// Frames of the pickups sprite's "Idle".
enum PickupFrame : int32_t
{
    FrameCoin = 0,
    FrameKey = 1,
    FrameBomb = 2,
    FrameGoldenKey = 3,
    FrameHard = 4,
    FrameChallenge = 5,
    FrameGoldenBomb = 6,
    FrameWave = 7,
    FrameDaily = 8,
    FrameWaveCleared = 9,
    FrameVictoryLap = 10,
    FrameWaveHard = 11,
};

// Takes the icon's position without the shake and adds it here, so callers must not add it
// themselves. The text starts 16 pixels right of the icon and 1 below its top.
void DrawCount(ZIRK::Graphics::Font& font, const char* text, const Vector2& icon, const Vector2& shake)
{
    const Vector2 at = icon + Vector2(16.0f, 1.0f) + shake;
    HudDrawLog::Write("count %s at %.0f,%.0f", text, at.X, at.Y);
    font.DrawString(text, at.X, at.Y, Color(1.0f, 1.0f, 1.0f, 1.0f), 0, false);
}

// The goal mark's frame for a run that ends after stage endStage, -1 for goals without one.
int32_t GoalFrame(int32_t endStage, bool altPath)
{
    // The alternative path matters only for stages 10 and 11: stage 10 gives frame 2, or 3 on that
    // path, while 6 and 8 ignore it.
    switch (endStage)
    {
    case 6:
        return 0;
    case 8:
        return 1;
    case 10:
        return altPath ? 3 : 2;
    case 11:
        return altPath ? 5 : 4;
    default:
        return -1;
    }
}

bool InLastBossRoomCleared(Level& level)
{
    const RoomDescriptor& current = level.GetCurrentRoomDesc();
    return level.GetStage() == kWaveLastStage && current.ListIndex == level.GetLastBossRoomListIndex() &&
           current.IsClear();
}

} // namespace

void HUD::ShowBossHealth(float fraction)
{
    // Both tests compare with the old share, so BossHealth may only be overwritten at the end.
    // Going from 1.0 to 0.9 starts the hit blink.
    if (fraction < BossHealth)
        BossHitTimer = kBarTimerFrames;
    // Going from -1 to any higher share means a new bar. A hit blink left from the previous bar is
    // dropped, and the appearing blink starts instead.
    if (BossHealth == -1.0f && fraction > BossHealth)
    {
        BossHitTimer = -1;
        BossAppearTimer = kBarTimerFrames;
    }
    BossHealth = fraction;
}

// Answers the y of the last row drawn; the statistics panel starts below it.
float HUD::RenderPickups(const Entity_Player& player, float k)
{
    // Answering 0 puts the top of the statistics at 16.
    if (m_frame.SmallFont == nullptr || m_frame.Floor == nullptr)
        return 0.0f;
    ZIRK::Graphics::Font& font = *m_frame.SmallFont;
    const Vector2 shake = m_frame.ScreenShake;
    const Vector2 base(20.0f - 20.0f * k, 44.0f - 12.0f * k);
    // A golden bomb or key changes only the icon; the number beside it is still the plain count.
    const struct
    {
        int32_t Frame;
        int32_t Count;
    } rows[] = {{FrameCoin, player.GetNumCoins()},
                {player.Pocket.HasGoldenBomb() ? FrameGoldenBomb : FrameBomb, player.GetNumBombs()},
                {player.HasGoldenKey() ? FrameGoldenKey : FrameKey, player.GetNumKeys()}};
    Vector2 at = base;
    for (const auto& row : rows)
    {
        m_pickupsSprite.SetFrame("Idle", static_cast<float>(row.Frame));
        m_pickupsSprite.Render(at);
        HudDrawLog::Write("pickup frame %d at %.0f,%.0f", row.Frame, at.X, at.Y);
        char text[16];
        // Pads to two digits: 5 is shown as 05, while 100 keeps all three.
        std::snprintf(text, sizeof(text), "%02d", row.Count);
        DrawCount(font, text, at, shake);
        at.Y += kRowStep;
    }
    // The loop leaves at.Y one step too low. With k = 0 the rows are at 44, 56 and 68, so this
    // steps back from 80 to 68 and the status row lands at 84.
    const float lastRow = at.Y - kRowStep;
    const float statusY = lastRow + kStatusStep;
    const bool daily = m_frame.DailyRun;
    const bool challenge = m_frame.Challenge != 0;
    const bool wave = m_frame.WaveMode;
    const int32_t stage = m_frame.Floor->GetStage();
    // The hard, challenge and daily marks exclude one another and only the wave mark can join
    // them, so at most two entries are filled.
    int32_t frames[3];
    int32_t count = 0;
    if (m_frame.Difficulty == kHardDifficulty && !challenge && !daily)
        frames[count++] = FrameHard;
    if (challenge && !daily)
        frames[count++] = FrameChallenge;
    if (daily)
        frames[count++] = FrameDaily;
    if (wave)
        frames[count++] = InLastBossRoomCleared(*m_frame.Floor)
                              ? FrameWaveCleared
                              : (m_frame.Difficulty == kWaveHardDifficulty ? FrameWaveHard : FrameWave);
    const bool textFollows = challenge || daily || (wave && stage < kWaveLastStage);
    // A lone mark with no wave counter or goal mark after it is moved 4 pixels right: with k = 0
    // it sits at 24 instead of 20.
    Vector2 status(base.X + (count == 1 && !textFollows ? 4.0f : 0.0f), statusY);
    // Leaves status.X one step past the last mark, which is where the lap mark, goal mark or text
    // goes.
    for (int32_t i = 0; i < count; ++i, status.X += kStatusStep)
    {
        m_pickupsSprite.SetFrame("Idle", static_cast<float>(frames[i]));
        m_pickupsSprite.Render(status);
        HudDrawLog::Write("status frame %d at %.0f,%.0f", frames[i], status.X, status.Y);
    }
    char text[16] = {};
    // One case at most applies: the wave counter before stage 7, the victory lap, the break chance
    // once the last boss room is cleared, or the goal mark. The chance is rounded by adding 0.5
    // before the cast, so 12.6 prints as 13%.
    if (wave && stage < kWaveLastStage)
        std::snprintf(text, sizeof(text), "%d/%d", m_frame.Floor->GetWaveModeWave(),
                      m_frame.Difficulty == kWaveHardDifficulty ? 11 : 10);
    else if (!wave && !challenge && !daily && m_frame.VictoryLap >= 1)
    {
        m_pickupsSprite.SetFrame("Idle", static_cast<float>(FrameVictoryLap));
        m_pickupsSprite.Render(status);
        HudDrawLog::Write("status frame %d at %.0f,%.0f", FrameVictoryLap, status.X, status.Y);
        status.X += kStatusStep;
        std::snprintf(text, sizeof(text), "%d", m_frame.VictoryLap);
        // Makes the return value report the status row as used even if the lap mark is the only
        // thing on it.
        count = 1;
    }
    else if (wave && InLastBossRoomCleared(*m_frame.Floor))
        std::snprintf(text, sizeof(text), "%d%%", static_cast<int32_t>(player.GetWaveDonationBreakChance() + 0.5f));
    else if (!wave && (challenge || daily))
        RenderGoalMark(Vector2(status.X + 4.0f, status.Y));
    // DrawCount adds 16 for an icon's width, but status.X is already past the mark, so that is
    // taken off again. After a lone wave mark at 20 the text starts at 40, before any shake.
    if (text[0] != '\0')
        DrawCount(font, text, Vector2(status.X + 4.0f - 16.0f, status.Y), shake);
    // An empty status row is not counted, so the statistics move up by 16.
    return count > 0 ? statusY : lastRow;
}

// A challenge or daily run shows where it ends, in its difficulty's colours.
void HUD::RenderGoalMark(const Vector2& at)
{
    const char* animation = m_frame.Difficulty == kHardDifficulty ? "completion_hard" : "completion_normal";
    const int32_t frame = GoalFrame(m_frame.GoalEndStage, m_frame.GoalAltPath);
    HudDrawLog::Write("goal %s frame %d at %.0f,%.0f", animation, frame, at.X, at.Y);
    // The animation has to be chosen first, because the frame number set next counts within it.
    m_pickupsSprite.Play(animation, true);
    if (frame >= 0)
        m_pickupsSprite.SetFrame(static_cast<float>(frame));
    m_pickupsSprite.Render(at);
    // The sprite is shared with the pickup rows, so it is not left in the goal animation.
    m_pickupsSprite.Play("Idle", true);
}

void HUD::RenderTrinkets(float k)
{
    const float h = ZIRK::Graphics::ScreenHeight;
    // Measured up from the bottom edge; the second slot is 24 pixels further right and 24 lower
    // than the first.
    const Vector2 places[2] = {{20.0f - 22.0f * k, h - 68.0f + 16.0f * k}, {44.0f - 22.0f * k, h - 44.0f + 16.0f * k}};
    const Entity_Player* player = GetPlayer(0);
    for (int32_t slot = 0; slot < 2; ++slot)
    {
        ZIRK::Graphics::ImageBase* icon = m_trinketIcons[slot].Get();
        if (TrinketIds[slot] == 0)
            continue;
        // The trinket worn by its hits shows fewer uses left further right.
        const float column = TrinketIds[slot] == TrinketWornByHits && player != nullptr
                                 ? static_cast<float>(3 - player->Trinket20Hits)
                                 : 0.0f;
        HudDrawLog::Write("trinket %d column %.0f at %.0f,%.0f", TrinketIds[slot], column, places[slot].X,
                          places[slot].Y);
        if (icon == nullptr)
            continue;
        // Picks one 32-pixel column of the image: one hit gives column 2, which spans 64 to 96.
        const ZIRK::Graphics::UVQuad uv(32.0f * column, 0.0f, 32.0f * column + 32.0f, 32.0f, 0);
        // The shadow, offset by 2 pixels, is drawn before the icon so that the icon covers it.
        icon->RenderQuad(uv, ZIRK::Graphics::Quad(places[slot] + Vector2(2.0f, 2.0f), Vector2(32.0f, 32.0f)),
                         Color(0.0f, 0.0f, 0.0f, 0.3f));
        icon->RenderQuad(uv, ZIRK::Graphics::Quad(places[slot], Vector2(32.0f, 32.0f)), Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
}

void HUD::RenderBossBar(float k)
{
    const Room* room = m_frame.CurrentRoom;
    if (BossHealth < 0.0f || (room != nullptr && room->GetBossID() == BossWithoutWalls))
    {
        // The request for the bottom lasts only as long as a bar is shown; the next one starts
        // from the option again.
        BossBarAtBottom = false;
        return;
    }
    const bool bottom = BossBarAtBottom || (m_frame.Options != nullptr && m_frame.Options->BossHpOnBottom != 0);
    const float x = (ZIRK::Graphics::ScreenWidth - kBarWidth) / 2.0f;
    const float y = bottom ? ZIRK::Graphics::ScreenHeight - 40.0f + 12.0f * k : 8.0f - 12.0f * k;
    Color fill(0.8f, 0.0f, 0.0f, 1.0f);
    // Appearing takes precedence over a hit. Odd counts give the lighter orange and even ones the
    // darker; for a hit, even counts including 0 darken the red.
    if (BossAppearTimer > 0)
        fill = BossAppearTimer % 2 == 1 ? Color(0.87f, 0.4f, 0.0f, 1.0f) : Color(0.6f, 0.25f, 0.0f, 1.0f);
    else if (BossHitTimer >= 0 && BossHitTimer % 2 == 0)
        fill = Color(0.48f, 0.0f, 0.0f, 1.0f);
    // Expects a share from 0 to 1: half health gives 55 of the 110 pixels.
    const float width = kBarFillWidth * BossHealth;
    HudDrawLog::Write("boss bar at %.0f,%.0f fill %.1f colour %.2f,%.2f", x, y, width, fill.R, fill.G);
    ZIRK::Graphics::ImageBase* image = m_bossHealthBarImage.Get();
    if (image == nullptr)
        return;
    image->RenderQuad(ZIRK::Graphics::UVQuad(0.0f, 32.0f, kBarWidth, 64.0f, 0),
                      ZIRK::Graphics::Quad(Vector2(x, y), Vector2(kBarWidth, 32.0f)), Color(1.0f, 1.0f, 1.0f, 1.0f));
    // The texture area and the quad are both cut to the same width, so the fill is cropped rather
    // than squeezed. It comes from the upper half of the image and goes over the frame, taken from
    // the lower half.
    image->RenderQuad(ZIRK::Graphics::UVQuad(20.0f, 0.0f, 20.0f + width, 32.0f, 0),
                      ZIRK::Graphics::Quad(Vector2(x + 20.0f, y), Vector2(width, 32.0f)), fill);
}
