#include "save/Leaderboard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Graphics/DisplayValues.h"
#include "Graphics/Quad.h"
#include "Graphics/ShapeRenderer.h"
#include "System/Log.h"
#include "animation/AnmLayerState.h"
#include "core/ResourcePaths.h"
#include "ui/MenuDrawLog.h"
#include "ui/MenuInput.h"
#include "ui/RunOverlayHost.h"

namespace {

using ZIRK::Graphics::Color;
using ZIRK::Math::Vector2;
using ZIRK::System::g_LeaderboardManager;
using ZIRK::System::LeaderboardEntry;
using ZIRK::System::LeaderboardInfo;

constexpr const char* kScoreSpritePath = "gfx/ui/ScoreMenu.anm2";
constexpr const char* kBrowseSpritePath = "gfx/ui/LeaderboardMenu.anm2";
constexpr const char* kScoreDisappear = "Dissapear";
constexpr const char* kBrowseDisappear = "Dissappear";
constexpr int kHighlightLayer = 10;
constexpr int kEndStageLayer = 3;
constexpr int kCharacterLayer = 2;
constexpr int kDaysBack = 7;
constexpr int32_t kFramesPerSecond = 30;
constexpr float kLeaveFade = 0.04f;
// 1.06 build 168, the version this program's scores carry.
constexpr int32_t kGameVersion = (1 << 24) | (6 << 16) | 168;
constexpr int kVersionWord = 14;
constexpr int kEndingWord = 13;
const Color kInk(0.21176f, 0.18431f, 0.17647f, 1.0f);
const Color kShade(0.3f, 0.3f, 0.3f, 0.5f);

// Callbacks may come back after their screen is gone: only a live one takes them.
constexpr int kMaxLive = 8;
Leaderboard* g_live[kMaxLive] = {};

bool IsLive(void* self)
{
    return self != nullptr && std::find(std::begin(g_live), std::end(g_live), self) != std::end(g_live);
}

void MarkLive(Leaderboard* board, bool live)
{
    Leaderboard** slot = std::find(std::begin(g_live), std::end(g_live), live ? nullptr : board);
    if (slot != std::end(g_live))
        *slot = live ? board : nullptr;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int DaysFromCivil(uint32_t date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    NumberToDate(date, year, month, day);
    year -= month <= 2 ? 1 : 0;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

uint32_t CivilFromDays(int days)
{
    days += 719468;
    const int era = (days >= 0 ? days : days - 146096) / 146097;
    const int dayOfEra = days - era * 146097;
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int mp = (5 * dayOfYear + 2) / 153;
    const int day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const int month = mp + (mp < 10 ? 3 : -9);
    return DateToNumber(yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day);
}

int32_t DetailWord(const LeaderboardEntry& entry, int word)
{
    int32_t value = 0;
    std::memcpy(&value, entry.Details + word * 4, sizeof(value));
    return value;
}

Color ColourOfWord(uint32_t word)
{
    return Color(static_cast<float>((word >> 16) & 0xff) / 255.0f, static_cast<float>((word >> 8) & 0xff) / 255.0f,
                 static_cast<float>(word & 0xff) / 255.0f, static_cast<float>(word >> 24) / 255.0f);
}

// The sheets and the font only drawing needs, loaded when the board first shows after a Load;
// the font is made last and marks them as loaded.
void LoadPictures(ANM2& score, ANM2& browse, std::unique_ptr<ZIRK::Graphics::Font>& font)
{
    if (font != nullptr)
        return;
    score.LoadGraphics();
    browse.LoadGraphics();
    font = std::make_unique<ZIRK::Graphics::Font>();
    font->Load(ResourcePaths::Resolve("font/KettlebyFont12.fnt").c_str());
}

} // namespace

Leaderboard::~Leaderboard()
{
    MarkLive(this, false);
}

bool Leaderboard::FontLoaded() const
{
    return m_font != nullptr && m_font->IsLoaded();
}

void Leaderboard::Load()
{
    MarkLive(this, false);
    MarkLive(this, true);
    // Most games never show the board: its pictures wait for the first frame it is drawn.
    m_scoreSprite.Load(kScoreSpritePath, false);
    m_browseSprite.Load(kBrowseSpritePath, false);
    m_font.reset();
}

int32_t Leaderboard::TimeScore(int32_t bestStage, int32_t bestTime)
{
    return static_cast<int32_t>((static_cast<uint32_t>(127 - bestStage) << 24) | (static_cast<uint32_t>(bestTime) & 0xffffff));
}

std::string Leaderboard::TimeText(int32_t frames)
{
    const int32_t seconds = frames / kFramesPerSecond % 3600;
    char text[32];
    std::snprintf(text, sizeof(text), "%d:%02d:%02d", frames / (kFramesPerSecond * 3600), seconds / 60, seconds % 60);
    return text;
}

std::string Leaderboard::RankText(int rank)
{
    const char* suffix = "th";
    if (rank % 100 < 11 || rank % 100 > 13)
    {
        if (rank % 10 == 1)
            suffix = "st";
        else if (rank % 10 == 2)
            suffix = "nd";
        else if (rank % 10 == 3)
            suffix = "rd";
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%d%s", rank, suffix);
    return text;
}

int Leaderboard::DaysBetween(uint32_t from, uint32_t to)
{
    return DaysFromCivil(to) - DaysFromCivil(from);
}

uint32_t Leaderboard::AddDays(uint32_t date, int days)
{
    return CivilFromDays(DaysFromCivil(date) + days);
}

void Leaderboard::PackDetails(const ScoreSheet& sheet, int32_t (&words)[kDetailsWords])
{
    const int32_t packed[kDetailsWords] = {sheet.StageBonus,    sheet.SchwagBonus,      sheet.Player4Bonus,
                                           sheet.Ending6Bonus,  sheet.VaduViruzBonus,   sheet.RushBonus,
                                           sheet.ExplorationBonus, sheet.DamagePenalty, sheet.TimePenalty,
                                           sheet.ItemPenalty,   sheet.DeepestStage,     sheet.DeepestStageType,
                                           sheet.DeepestStageTime, sheet.Ending,        kGameVersion};
    std::copy(std::begin(packed), std::end(packed), words);
}

uint32_t Leaderboard::RowColour(const LeaderboardEntry& entry)
{
    if (entry.DetailsSize < kDetailsBytes || DetailWord(entry, kVersionWord) < kGameVersion)
        return 0x7f362f2du;
    return DetailWord(entry, kEndingWord) == 1 ? 0xff7a1818u : 0xff362f2du;
}

void Leaderboard::StartShowing(int mode, uint32_t date)
{
    m_mode = mode;
    m_state = STATE_APPEARING;
    m_closing = false;
    ModeSprite().Play("Appear", true);
    m_shownDate = m_openDate = date;
    m_daily.Generate(date);
    ForgetBoards();
}

void Leaderboard::ForgetBoards()
{
    m_boardKnown[KIND_SCORE] = m_boardKnown[KIND_TIME] = false;
}

void Leaderboard::ShowScore(uint32_t date, const ScoreSheet& sheet, bool upload)
{
    m_sheet = sheet;
    m_inRun = true;
    m_scoreUploaded = m_timeUploaded = !upload;
    m_scoreRank = m_timeRank = 0;
    StartShowing(MODE_SCORE, date);
    RequestBoard(KIND_SCORE, RANGE_AROUND);
}

void Leaderboard::ShowBoard(uint32_t date)
{
    StartShowing(MODE_BROWSE, date);
    m_inRun = false;
    m_firstDownload = true;
    RequestBoard(KIND_SCORE, RANGE_AROUND);
}

void Leaderboard::Hide()
{
    m_state = STATE_HIDDEN;
    m_closing = false;
    m_entries.clear();
    m_downloaded = false;
}

void Leaderboard::StartLoading()
{
    if (m_mode == MODE_BROWSE && m_state == STATE_SHOWING)
    {
        m_state = STATE_LOADING;
        m_browseSprite.Play("Loading", true);
    }
}

void Leaderboard::RequestBoard(int kind, int range)
{
    m_kind = kind;
    m_range = range;
    m_firstEntry = -1;
    m_entries.clear();
    m_downloaded = false;
    if (m_boardKnown[kind])
    {
        Download(kind, range);
        return;
    }
    char name[32];
    std::snprintf(name, sizeof(name), kind == KIND_SCORE ? "%u_scores+" : "%u_times+", m_shownDate);
    g_LeaderboardManager.FindOrCreateLeaderboard(name, kind == KIND_SCORE ? ZIRK::System::LeaderboardManager::kSortDescending : 0,
                                                 kind == KIND_SCORE ? &ScoreBoardFound : &TimeBoardFound, this);
    StartLoading();
}

void Leaderboard::Download(int kind, int range)
{
    m_entries.clear();
    m_downloaded = false;
    m_kind = kind;
    m_range = range;
    g_LeaderboardManager.SetDetailsBytes(kDetailsBytes);
    const uint64_t board = m_boards[kind].Handle;
    if (range == RANGE_FRIENDS)
        g_LeaderboardManager.DownloadFriendEntries(board, &ScoresDownloaded, this);
    else if (range == RANGE_AROUND && m_firstEntry == -1)
        g_LeaderboardManager.DownloadEntriesAroundUser(board, kPageEntries, &ScoresDownloaded, this);
    else
    {
        m_firstEntry = std::max(m_firstEntry, 0);
        g_LeaderboardManager.DownloadEntries(board, m_firstEntry + 1, m_firstEntry + kPageEntries, &ScoresDownloaded, this);
    }
    StartLoading();
}

void Leaderboard::ScoreBoardFound(const LeaderboardInfo* info, void* self)
{
    Log(LOG_INFO, "Leaderboard::OnScoreLeaderboardFound() callback called\n");
    if (IsLive(self))
        static_cast<Leaderboard*>(self)->OnBoardFound(KIND_SCORE, info);
}

void Leaderboard::TimeBoardFound(const LeaderboardInfo* info, void* self)
{
    Log(LOG_INFO, "Leaderboard::OnTimeLeaderboardFound() callback called\n");
    if (IsLive(self))
        static_cast<Leaderboard*>(self)->OnBoardFound(KIND_TIME, info);
}

// A board that cannot be found leaves its slot empty: the screen stays loading until closed.
void Leaderboard::OnBoardFound(int kind, const LeaderboardInfo* info)
{
    if (info == nullptr || m_state == STATE_HIDDEN)
        return;
    m_boards[kind] = *info;
    m_boardKnown[kind] = true;
    if (m_mode == MODE_BROWSE)
        Download(m_kind, m_range);
    else if (!(kind == KIND_SCORE ? m_scoreUploaded : m_timeUploaded))
        UploadTo(kind);
}

void Leaderboard::UploadTo(int kind)
{
    int32_t details[kDetailsWords];
    PackDetails(m_sheet, details);
    g_LeaderboardManager.SetDetailsBytes(kDetailsBytes);
    const int32_t score = kind == KIND_SCORE ? m_sheet.FinalScore : TimeScore(m_sheet.DeepestStage, m_sheet.DeepestStageTime);
    g_LeaderboardManager.UploadScore(m_boards[kind].Handle, score, details, kind == KIND_SCORE ? &ScoreUploaded : &TimeUploaded,
                                     this);
}

void Leaderboard::ScoreUploaded(bool success, bool, int32_t, int32_t newRank, void* self)
{
    Log(LOG_INFO, "Leaderboard::OnScoreUploaded() callback called\n");
    if (IsLive(self))
        static_cast<Leaderboard*>(self)->OnUploaded(KIND_SCORE, success, newRank);
}

void Leaderboard::TimeUploaded(bool success, bool, int32_t, int32_t newRank, void* self)
{
    Log(LOG_INFO, "Leaderboard::OnTimeUploaded() callback called\n");
    if (IsLive(self))
        static_cast<Leaderboard*>(self)->OnUploaded(KIND_TIME, success, newRank);
}

// A run that never left the first floor has no time to post.
void Leaderboard::OnUploaded(int kind, bool, int32_t newRank)
{
    if (kind == KIND_TIME)
    {
        m_timeRank = newRank;
        m_timeUploaded = true;
        return;
    }
    m_scoreRank = newRank;
    m_scoreUploaded = true;
    if (m_mode != MODE_SCORE)
        return;
    if (m_sheet.DeepestStage < 1)
    {
        m_timeRank = -1;
        m_timeUploaded = true;
    }
    else
        RequestBoard(KIND_TIME, RANGE_AROUND);
}

void Leaderboard::ScoresDownloaded(const LeaderboardEntry* entries, int32_t count, void* self)
{
    Log(LOG_INFO, "Leaderboard::OnScoresDownloaded() callback called\n");
    if (IsLive(self))
        static_cast<Leaderboard*>(self)->OnDownloaded(entries, count);
}

// With no entry around the player at the first look, the friends' list is shown instead.
void Leaderboard::OnDownloaded(const LeaderboardEntry* entries, int32_t count)
{
    if (m_state == STATE_HIDDEN)
        return;
    if (count <= 0 && m_firstEntry < 0 && m_range == RANGE_AROUND && m_firstDownload)
    {
        m_firstDownload = false;
        Download(m_kind, RANGE_FRIENDS);
        return;
    }
    m_entries.assign(entries, entries + std::max(count, 0));
    m_downloaded = true;
    if (m_range != RANGE_FRIENDS)
        m_firstEntry = m_entries.empty() ? -1 : m_entries.front().GlobalRank - 1;
    else
    {
        const auto user = std::find_if(m_entries.begin(), m_entries.end(),
                                       [](const LeaderboardEntry& entry) { return entry.IsCurrentUser; });
        const int index = user != m_entries.end() ? static_cast<int>(user - m_entries.begin()) : 0;
        m_firstEntry = index - 5 > 0 ? index - 5 : 0;
    }
}

bool Leaderboard::CanGoToPreviousDay() const
{
    return DaysBetween(m_shownDate, m_openDate) < kDaysBack;
}

bool Leaderboard::CanGoToNextDay() const
{
    return DaysBetween(m_shownDate, m_openDate) > 0;
}

int Leaderboard::GetLastFirstEntry() const
{
    if (!m_boardKnown[m_kind])
        return 0;
    if (m_range == RANGE_FRIENDS)
        return static_cast<int>(m_entries.size()) - kPageEntries;
    return m_boards[m_kind].EntryCount - kPageEntries;
}

// Inside a run the screen closes by leaving the run; from the menus it just goes.
bool Leaderboard::LeaveRun()
{
    if (!m_inRun || g_RunOverlayHost == nullptr || !g_RunOverlayHost->HasRun())
        return false;
    g_RunOverlayHost->Fadeout(kLeaveFade, RunOverlayHost::kLeaveToMenus);
    return true;
}

void Leaderboard::Close(const char* animation)
{
    m_state = STATE_DISAPPEARING;
    ModeSprite().Play(animation, true);
    m_closing = true;
}

void Leaderboard::HandleInput()
{
    if (m_state == STATE_HIDDEN)
        return;
    if (m_mode == MODE_BROWSE)
        HandleBrowseInput();
    else
        HandleScoreInput();
}

void Leaderboard::StepDay(int days)
{
    m_shownDate = AddDays(m_shownDate, days);
    m_daily.Generate(m_shownDate);
    ForgetBoards();
    RequestBoard(m_kind, m_range);
}

void Leaderboard::HandleBrowseInput()
{
    if (MenuInput::Triggered(MenuInput::ACTION_CONFIRM) || MenuInput::Triggered(MenuInput::ACTION_BACK))
    {
        if (!LeaveRun())
            Close(kBrowseDisappear);
        return;
    }
    if (!m_downloaded)
        return;
    if (MenuInput::Triggered(MenuInput::ACTION_MENU_L))
        RequestBoard(m_kind == KIND_SCORE ? KIND_TIME : KIND_SCORE, m_range);
    else if (MenuInput::Triggered(MenuInput::ACTION_MENU_R))
    {
        m_firstEntry = -1;
        Download(m_kind, m_range == RANGE_GLOBAL ? RANGE_AROUND : (m_range == RANGE_AROUND ? RANGE_FRIENDS : RANGE_GLOBAL));
    }
    else if (MenuInput::Triggered(MenuInput::ACTION_LEFT) && CanGoToPreviousDay())
        StepDay(-1);
    else if (MenuInput::Triggered(MenuInput::ACTION_RIGHT) && CanGoToNextDay())
        StepDay(1);
    else if (MenuInput::Triggered(MenuInput::ACTION_UP) && m_firstEntry >= 1)
    {
        m_firstEntry = std::max(m_firstEntry - kPageEntries, 0);
        Download(m_kind, m_range);
    }
    else if (MenuInput::Triggered(MenuInput::ACTION_DOWN) && m_firstEntry < GetLastFirstEntry())
    {
        m_firstEntry = std::min(m_firstEntry + kPageEntries, GetLastFirstEntry());
        Download(m_kind, m_range);
    }
}

// Confirm leads on to the day's board around the player; back leaves.
void Leaderboard::HandleScoreInput()
{
    if (MenuInput::Triggered(MenuInput::ACTION_CONFIRM) && m_scoreUploaded && m_timeUploaded)
    {
        m_state = STATE_DISAPPEARING;
        m_scoreSprite.Play(kScoreDisappear, true);
        RequestBoard(KIND_SCORE, RANGE_AROUND);
    }
    else if (MenuInput::Triggered(MenuInput::ACTION_BACK) && !LeaveRun())
        Close(kScoreDisappear);
}

void Leaderboard::UpdateAnimation()
{
    if (m_state == STATE_HIDDEN || !MenuInput::EvenFrame())
        return;
    ANM2& sprite = ModeSprite();
    sprite.Update();
    const bool ended = sprite.MainAnimation.Data == nullptr || sprite.IsFinished(sprite.MainAnimation.Data->Name);
    if (m_mode == MODE_BROWSE)
    {
        if (m_state == STATE_APPEARING && (ended || !sprite.Loaded))
        {
            m_state = STATE_LOADING;
            sprite.Play("Loading", true);
        }
        else if (m_state == STATE_LOADING && !m_entries.empty())
        {
            m_state = STATE_SHOWING;
            sprite.Play("Idle", true);
        }
        else if (m_state == STATE_DISAPPEARING && ended)
            m_state = STATE_HIDDEN;
    }
    else if (m_state == STATE_APPEARING && ended)
    {
        sprite.Play("Loading", true);
        m_state = STATE_LOADING;
    }
    else if (m_state == STATE_LOADING && m_scoreUploaded && m_timeUploaded)
    {
        sprite.Play("DisplayRankStart", true);
        m_state = STATE_SHOWING;
    }
    else if (m_state == STATE_SHOWING && sprite.IsFinished("DisplayRankStart"))
        sprite.Play("DisplayRank", true);
    else if (m_state == STATE_DISAPPEARING && ended && !m_closing)
    {
        m_mode = MODE_BROWSE;
        m_state = STATE_APPEARING;
        m_browseSprite.Play("Appear", true);
    }
    if (m_closing && ended)
    {
        m_closing = false;
        m_state = STATE_HIDDEN;
    }
}

void Leaderboard::Render()
{
    if (m_state == STATE_HIDDEN)
        return;
    LoadPictures(m_scoreSprite, m_browseSprite, m_font);
    ZIRK::Graphics::g_ShapeRenderer.RenderQuad(
        ZIRK::Graphics::Quad(0.0f, 0.0f, ZIRK::Graphics::ScreenWidth, ZIRK::Graphics::ScreenHeight), kShade, kShade,
        kShade, kShade);
    const Vector2 base((ZIRK::Graphics::ScreenWidth - 480.0f) * 0.5f, (ZIRK::Graphics::ScreenHeight - 270.0f) * 0.5f);
    if (m_mode == MODE_SCORE)
        RenderScore(base);
    else
        RenderBrowse(base);
}

void Leaderboard::RenderScore(const Vector2& base)
{
    if (m_scoreSprite.Loaded)
        m_scoreSprite.Render(base + Vector2(240.0f, 135.0f));
    struct Line
    {
        const char* Label;
        int32_t Value;
        bool Shown;
    };
    const Line lines[] = {{"Stage bonus:", m_sheet.StageBonus, true},
                          {"Exploration bonus:", m_sheet.ExplorationBonus, true},
                          {"Schwag bonus:", m_sheet.SchwagBonus, true},
                          {"??? Bonus:", m_sheet.Player4Bonus, m_sheet.Player4Bonus > 0},
                          {"Ending6 Bonus:", m_sheet.Ending6Bonus, m_sheet.Ending6Bonus > 0},
                          {"Rush Bonus:", m_sheet.RushBonus, m_sheet.RushBonus > 0},
                          {"Vadu Viruz Bonus:", m_sheet.VaduViruzBonus, m_sheet.VaduViruzBonus > 0},
                          {"Damage Penalty:", m_sheet.DamagePenalty, true},
                          {"Time Penalty:", m_sheet.TimePenalty, true},
                          {"Item Penalty:", m_sheet.ItemPenalty, true},
                          {"TOTAL", m_sheet.FinalScore, true}};
    float y = base.Y + 50.0f;
    char value[32];
    for (const Line& line : lines)
    {
        if (!line.Shown)
            continue;
        std::snprintf(value, sizeof(value), "%d", line.Value);
        MenuDrawLog::Write("score %s %s", line.Label, value);
        if (FontLoaded())
        {
            m_font->DrawString(line.Label, base.X + 150.0f, y, kInk, 0, false);
            m_font->DrawString(value, base.X + 330.0f - static_cast<float>(m_font->GetStringWidth(value)), y, kInk, 0, false);
        }
        y += 13.0f;
    }
    if (m_sheet.DeepestStage > 0)
    {
        char label[32];
        std::snprintf(label, sizeof(label), "TIME (Lv %d)", m_sheet.DeepestStage);
        const std::string time = TimeText(m_sheet.DeepestStageTime);
        MenuDrawLog::Write("score %s %s", label, time.c_str());
        if (FontLoaded())
        {
            m_font->DrawString(label, base.X + 150.0f, y, kInk, 0, false);
            m_font->DrawString(time.c_str(), base.X + 330.0f - static_cast<float>(m_font->GetStringWidth(time.c_str())), y,
                              kInk, 0, false);
        }
    }
    if (m_state == STATE_SHOWING)
    {
        const std::string score = RankText(m_scoreRank);
        const std::string time = m_timeRank > 0 ? RankText(m_timeRank) : std::string();
        MenuDrawLog::Write("score ranks %s %s", score.c_str(), time.c_str());
        if (FontLoaded())
        {
            m_font->DrawString(score.c_str(), base.X + 345.0f, base.Y + 180.0f, kInk, 0, false);
            m_font->DrawString(time.c_str(), base.X + 345.0f, base.Y + 196.0f, kInk, 0, false);
        }
    }
}

void Leaderboard::RenderBrowse(const Vector2& base)
{
    if (m_browseSprite.Loaded)
    {
        const int endStage = m_daily.GetEndStage();
        int frame = endStage == 6 ? 0 : (endStage == 8 ? 1 : (endStage == 10 ? 2 : 4));
        frame += (m_daily.IsAltPath() ? 1 : 0) + (m_daily.GetDifficulty() == 1 ? 7 : 0);
        m_browseSprite.SetLayerFrame(kEndStageLayer, frame);
        m_browseSprite.SetLayerFrame(kCharacterLayer, m_daily.GetPlayerType());
        // The highlight is drawn alone on the player's own row.
        if (AnmLayerState* highlight = m_browseSprite.GetLayer(kHighlightLayer))
            highlight->Visible = false;
        m_browseSprite.Render(base + Vector2(240.0f, 135.0f));
    }
    MenuDrawLog::Write("leaderboard %u kind %d range %d first %d entries %zu state %d", m_shownDate, m_kind, m_range,
                       m_firstEntry, m_entries.size(), m_state);
    if (m_entries.empty())
    {
        const char* text = m_range == RANGE_AROUND ? "You have not entered yet." : "No entries.";
        MenuDrawLog::Write("leaderboard says %s", text);
        if (FontLoaded())
            m_font->DrawString(text, base.X + 240.0f - static_cast<float>(m_font->GetStringWidth(text)) / 2.0f,
                              base.Y + 120.0f, kInk, 0, false);
        return;
    }
    const size_t first = m_range == RANGE_FRIENDS ? static_cast<size_t>(std::max(m_firstEntry, 0)) : 0;
    const size_t last = m_range == RANGE_FRIENDS ? std::min(first + kPageEntries, m_entries.size()) : m_entries.size();
    float y = base.Y + 70.0f;
    for (size_t index = first; index < last; ++index, y += 14.0f)
    {
        RenderRow(m_entries[index], y);
        AnmLayerState* highlight = m_browseSprite.GetLayer(kHighlightLayer);
        if (m_entries[index].IsCurrentUser && highlight != nullptr)
        {
            highlight->Visible = true;
            m_browseSprite.RenderLayer(kHighlightLayer, Vector2(base.X + 240.0f, y + 6.0f));
            highlight->Visible = false;
        }
    }
}

void Leaderboard::RenderRow(const LeaderboardEntry& entry, float y)
{
    const float x = (ZIRK::Graphics::ScreenWidth - 480.0f) * 0.5f + 110.0f;
    char rank[16];
    std::snprintf(rank, sizeof(rank), "%4d.", entry.GlobalRank);
    char value[48];
    if (m_kind == KIND_SCORE)
        std::snprintf(value, sizeof(value), "%d", entry.Score);
    else
    {
        const auto score = static_cast<uint32_t>(entry.Score);
        const std::string time = TimeText(static_cast<int32_t>(score & 0xffffff));
        std::snprintf(value, sizeof(value), "Lv%2d  %s", 127 - static_cast<int>(score >> 24), time.c_str());
    }
    // Long names end in two points.
    std::string name = entry.Name.size() > 16 ? entry.Name.substr(0, 14) + ".." : entry.Name;
    const uint32_t colour = RowColour(entry);
    MenuDrawLog::Write("row %s %s %s %08x", rank, name.c_str(), value, colour);
    if (!FontLoaded())
        return;
    m_font->DrawString(rank, x, y, ColourOfWord(colour), 0, false);
    m_font->DrawStringUTF8(name.c_str(), x + 44.0f, y, ColourOfWord(colour), 0, false);
    m_font->DrawString(value, x + 260.0f - static_cast<float>(m_font->GetStringWidth(value)), y, ColourOfWord(colour), 0,
                      false);
}
