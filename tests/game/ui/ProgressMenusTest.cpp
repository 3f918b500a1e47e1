#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "animation/Animation.h"
#include "animation/AnmLayerFrame.h"
#include "core/ContentXmlDocument.h"
#include "entity/EntityConfig.h"
#include "save/PersistentGameData.h"
#include "ui/MenuDrawLog.h"

namespace {

class ProgressMenusTest : public MenuTest
{
protected:
    // The frame drawn once the camera has settled on the screen.
    std::string DrawSettled(MenuManager& menus)
    {
        for (int frame = 0; frame < 200 && menus.Scrolling; ++frame)
            Frames(1);
        MenuDrawLog log;
        MenuDrawLog::Attach(&log);
        menus.Render();
        MenuDrawLog::Attach(nullptr);
        return log.Text;
    }
    static bool Has(const std::string& text, const std::string& line)
    {
        return text.find(line + "\n") != std::string::npos;
    }
    PersistentGameData& Data() { return m_manager->GetPersistentGameData(); }
};

// A page holds 120 cells; the moves wrap across pages and around the whole list.
TEST_F(ProgressMenusTest, CollectionCursorWrapsAcrossPages)
{
    const struct
    {
        int Items;
        int Page;
        int Cursor;
        int Dx;
        int Dy;
        int ToPage;
        int ToCursor;
    } cases[] = {
        {250, 2, 9, 1, 0, 0, 0},      // right on the very last item
        {250, 0, 0, -1, 0, 2, 9},     // left on the very first item
        {250, 0, 119, 1, 0, 1, 0},    // right off a full page
        {250, 1, 0, -1, 0, 0, 119},   // left back onto it
        {250, 0, 105, 0, 1, 1, 5},    // down from a full page's bottom row
        {250, 1, 5, 0, -1, 0, 105},   // up from a top row
        {250, 1, 115, 0, 1, 2, 9},    // down onto a first row shorter than the column
        {290, 2, 35, 0, 1, 2, 49},    // down into the last row where its column is missing
        {290, 2, 45, 0, 1, 0, 5},     // down from the last row
        {290, 0, 5, 0, -1, 2, 45},    // up from page 0: same column in the last row
        {290, 0, 15, 0, -1, 2, 49},   // ... at most the last item
        {250, 0, 30, 0, 1, 0, 50},    // an ordinary step down
        {0, 0, 0, -1, 0, 0, 0},       // nothing seen: the cursor stays
        {1, 0, 0, -1, 0, 0, 0},       // one item: left wraps onto itself
    };
    for (const auto& c : cases)
    {
        int page = c.Page;
        int cursor = c.Cursor;
        CollectionMenu::Move(page, cursor, c.Dx, c.Dy, c.Items);
        EXPECT_EQ(page, c.ToPage) << c.Items << " items from " << c.Page << "/" << c.Cursor;
        EXPECT_EQ(cursor, c.ToCursor) << c.Items << " items from " << c.Page << "/" << c.Cursor;
    }
}

// Right held: at once, then after 20 frames and every 4 frames after that.
TEST_F(ProgressMenusTest, CollectionRepeatsAHeldDirectionAfterTwentyFramesEveryFour)
{
    const struct
    {
        int Frames;
        int Cursor;
    } cases[] = {{1, 1}, {20, 1}, {21, 2}, {24, 2}, {25, 3}, {29, 4}};
    for (const auto& c : cases)
    {
        MenuManager& menus = Open(MENU_GAME);
        menus.SetScreen(MENU_COLLECTION);
        menus.Collection.Reset();
        Hold(GLFW_KEY_RIGHT, c.Frames);
        EXPECT_EQ(menus.Collection.GetCursor(), c.Cursor) << c.Frames << " frames held";
    }
}

// The grid shows what the slot has seen: a seen item's icon, name and picture; an unseen
// one only its placeholder. Back returns to the stats.
TEST_F(ProgressMenusTest, CollectionShowsTheSeenItemsOfTheSlot)
{
    MenuManager& menus = Open(MENU_GAME);
    ASSERT_GT(menus.Collection.GetItemCount(), 2);
    const int first = menus.Collection.GetItem(0);
    const int second = menus.Collection.GetItem(1);
    Data().EditRecord().Collectibles[second] = 1;
    menus.SetScreen(MENU_COLLECTION);
    Frames(1);
    std::string frame = DrawSettled(menus);
    EXPECT_TRUE(Has(frame, "collection page 0 cursor 0 item " + std::to_string(first) + " unseen")) << frame;
    EXPECT_EQ(frame.find("collection shows"), std::string::npos) << "an unseen item shows no text";
    Press(GLFW_KEY_RIGHT);
    frame = DrawSettled(menus);
    EXPECT_TRUE(Has(frame, "collection page 0 cursor 1 item " + std::to_string(second) + " seen")) << frame;
    EXPECT_NE(frame.find("collection shows '"), std::string::npos) << frame;
    EXPECT_TRUE(menus.Collection.HasItemImage());
    Press(GLFW_KEY_ESCAPE);
    EXPECT_EQ(menus.GetScreen(), MENU_STATS);
}

// The numbers are drawn right to left, each digit 11 points further left and 1.5 higher;
// zero is one digit.
TEST_F(ProgressMenusTest, StatsShowTheSlotsNumbers)
{
    MenuManager& menus = Open(MENU_GAME);
    PersistentGameData::Record& record = Data().EditRecord();
    record.Counters[10] = 7;
    record.Counters[1] = 1234;
    record.Counters[23] = 0;
    record.Collectibles[1] = record.Collectibles[2] = record.Collectibles[3] = 1;
    record.Achievements[10] = record.Achievements[33] = 1;
    record.Achievements[5] = 1; // not in the achievements file: not counted
    menus.SetScreen(MENU_STATS);
    Frames(1);
    EXPECT_EQ(menus.Stats.GetCollectionCount(), 3);
    EXPECT_EQ(menus.Stats.GetAchievementCount(), 2);
    const std::string frame = DrawSettled(menus);
    const std::string expected = "stats digit 7 at 40.0 5.0\n"
                                 "stats digit 3 at 40.0 27.0\n"
                                 "stats digit 4 at 40.0 49.0\n"
                                 "stats digit 3 at 29.0 47.5\n"
                                 "stats digit 2 at 18.0 46.0\n"
                                 "stats digit 1 at 7.0 44.5\n"
                                 "stats digit 2 at 40.0 71.0\n"
                                 "stats digit 0 at 40.0 93.0\n";
    EXPECT_NE(frame.find(expected), std::string::npos) << frame;
}

// Without an unlocked achievement the secrets entry is passed over both ways and refuses to open.
TEST_F(ProgressMenusTest, StatsSkipSecretsWithoutAnUnlockedAchievement)
{
    MenuManager& menus = Open(MENU_GAME);
    menus.SetScreen(MENU_STATS);
    Frames(1);
    Press(GLFW_KEY_DOWN);
    ASSERT_EQ(menus.Stats.GetCursor(), StatsMenu::ENTRY_ENDINGS);
    Press(GLFW_KEY_DOWN);
    EXPECT_EQ(menus.Stats.GetCursor(), StatsMenu::ENTRY_BESTIARY);
    Press(GLFW_KEY_UP);
    EXPECT_EQ(menus.Stats.GetCursor(), StatsMenu::ENTRY_ENDINGS);

    Data().EditRecord().Achievements[81] = 1;
    Press(GLFW_KEY_DOWN);
    ASSERT_EQ(menus.Stats.GetCursor(), StatsMenu::ENTRY_SECRETS);
    Press(GLFW_KEY_ENTER);
    ASSERT_TRUE(menus.Stats.IsSecretsOpen());
    EXPECT_EQ(menus.Stats.GetSecretId(menus.Stats.GetCurrent()), 81) << "the card opens on the first unlocked one";
    EXPECT_EQ(menus.Stats.GetSecretCount(), 16);
}

// The page sprite's cursor layer follows the entry, and its secrets mark greys out without an
// unlocked achievement.
TEST_F(ProgressMenusTest, StatsSpriteShowsTheCursorAndTheSecretsMark)
{
    MenuManager& menus = Open(MENU_GAME);
    menus.SetScreen(MENU_STATS);
    Frames(1);
    const Animation& page = menus.Stats.GetSprite().MainAnimation;
    const auto frameOf = [&page](int layer) {
        const AnmLayerFrame* frame = page.GetLayerFrame(layer);
        return frame != nullptr ? frame->StartFrame : -1;
    };
    EXPECT_EQ(frameOf(4), 0);
    EXPECT_EQ(frameOf(8), 1) << "no achievement unlocked: the secrets entry is greyed";
    Press(GLFW_KEY_DOWN);
    Press(GLFW_KEY_DOWN);
    ASSERT_EQ(menus.Stats.GetCursor(), StatsMenu::ENTRY_BESTIARY);
    EXPECT_EQ(frameOf(4), 3);

    Data().EditRecord().Achievements[81] = 1;
    Press(GLFW_KEY_UP);
    ASSERT_EQ(menus.Stats.GetCursor(), StatsMenu::ENTRY_SECRETS);
    EXPECT_EQ(frameOf(4), 2);
    EXPECT_EQ(frameOf(8), 0) << "one unlocked achievement opens the secrets entry";
}

// The icon row rises 2 points an update from 275 while it is above 240.
TEST_F(ProgressMenusTest, SecretsIconRowRisesAndTheViewClosesOnBack)
{
    MenuManager& menus = Open(MENU_GAME);
    Data().EditRecord().Achievements[8] = 1;
    menus.SetScreen(MENU_STATS);
    Frames(1);
    Press(GLFW_KEY_DOWN);
    Press(GLFW_KEY_DOWN);
    ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_ENTER, GLFW_PRESS);
    m_manager->Update();
    ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_ENTER, GLFW_RELEASE);
    ASSERT_TRUE(menus.Stats.IsSecretsOpen());
    EXPECT_FLOAT_EQ(menus.Stats.GetIconsY(), 275.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(menus.Stats.GetIconsY(), 273.0f);
    Frames(16);
    EXPECT_FLOAT_EQ(menus.Stats.GetIconsY(), 241.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(menus.Stats.GetIconsY(), 239.0f);
    Frames(5);
    EXPECT_FLOAT_EQ(menus.Stats.GetIconsY(), 239.0f);
    const std::string frame = DrawSettled(menus);
    EXPECT_NE(frame.find("secrets 1/16 card 8"), std::string::npos) << frame;
    Press(GLFW_KEY_ESCAPE);
    EXPECT_FALSE(menus.Stats.IsSecretsOpen());
    EXPECT_EQ(menus.GetScreen(), MENU_STATS) << "back closes the view, not the screen";
    Press(GLFW_KEY_ESCAPE);
    EXPECT_EQ(menus.GetScreen(), MENU_GAME);
}

// The row centres the current secret: only the centre icon plays its selected form, and its
// neighbours show the secrets before and after it, locked here.
TEST_F(ProgressMenusTest, SecretsRowCentresTheCurrentSecretAndOnlyItPlaysSelected)
{
    MenuManager& menus = Open(MENU_GAME);
    Data().EditRecord().Achievements[8] = 1;
    menus.SetScreen(MENU_STATS);
    Frames(1);
    Press(GLFW_KEY_DOWN);
    Press(GLFW_KEY_DOWN);
    Press(GLFW_KEY_ENTER);
    ASSERT_TRUE(menus.Stats.IsSecretsOpen());
    ASSERT_EQ(menus.Stats.GetSecretId(menus.Stats.GetCurrent()), 8);
    Frames(1);
    ASSERT_FLOAT_EQ(menus.Stats.GetSlide(), 0.0f);
    const struct
    {
        int Slot;
        const char* State;
        bool Playing;
    } cases[] = {{3, "Locked", false}, {4, "UnlockedSelected", true}, {5, "Locked", false}};
    for (const auto& c : cases)
    {
        const ANM2& icon = menus.Stats.GetIcon(c.Slot);
        const std::string name(icon.MainAnimation.GetName());
        ASSERT_GE(name.size(), 5u) << c.Slot;
        EXPECT_EQ(name.substr(0, 4), "Icon") << c.Slot;
        EXPECT_EQ(name.substr(5), c.State) << c.Slot;
        EXPECT_EQ(icon.IsPlaying(""), c.Playing) << c.Slot;
    }
}

TEST_F(ProgressMenusTest, SecretsSpeedUpAfterThreeSecondsUpToFourTimes)
{
    const struct
    {
        int Held;
        float Speed;
    } cases[] = {{0, 1.0f}, {180, 1.0f}, {195, 1.5f}, {210, 2.0f}, {270, 4.0f}, {400, 4.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(StatsMenu::HoldSpeed(c.Held), c.Speed) << c.Held;
}

// 20 monsters (pages 0 and 1) and 5 bosses (pages 2 and 3).
TEST_F(ProgressMenusTest, BestiaryCursorWalksMonsterPagesThenBossPages)
{
    MenuManager& menus = Open(MENU_GAME);
    BestiaryMenu& bestiary = menus.Bestiary;
    const struct
    {
        int Monsters;
        int Page;
        int Cursor;
        int Dx;
        int Dy;
        int ToPage;
        int ToCursor;
    } cases[] = {
        {20, 1, 3, 1, 0, 2, 0},   // right from the last monster to the first boss
        {20, 2, 0, -1, 0, 1, 3},  // left from the first boss to the last monster
        {20, 0, 3, 1, 0, 1, 0},   // right off a row's end: first column of the next page
        {20, 0, 7, 1, 0, 1, 3},   // onto the short last monster page: at most its last entry
        {20, 0, 0, -1, 0, 0, 0},  // left on page 0 is undone
        {20, 3, 0, 1, 0, 3, 0},   // right on the last page is undone
        {20, 1, 0, 0, 1, 1, 0},   // down onto an empty cell does nothing
        {20, 0, 13, 0, 1, 0, 13}, // down in the bottom row does nothing
        {20, 0, 5, 0, 1, 0, 9},
        {20, 2, 2, 0, -1, 2, 0},
        {20, 2, 1, 1, 0, 3, 0},   // onto the last boss page past its entry
        {16, 0, 3, 1, 0, 2, 0},   // an empty monster page is passed over
        {16, 2, 0, -1, 0, 0, 15},
    };
    for (const auto& c : cases)
    {
        std::vector<uint32_t> monsters(static_cast<size_t>(c.Monsters));
        for (size_t i = 0; i < monsters.size(); ++i)
            monsters[i] = static_cast<uint32_t>(i + 1);
        bestiary.SetLists(monsters, {101, 102, 103, 104, 105});
        // Along the top row to the page, then down and right to the cell.
        for (int step = 0; step < 40 && bestiary.GetPage() != c.Page; ++step)
            bestiary.Move(1, 0);
        const int columns = c.Page <= bestiary.GetMonsterPages() ? 4 : 2;
        for (int row = 0; row < c.Cursor / columns; ++row)
            bestiary.Move(0, 1);
        for (int column = 0; column < c.Cursor % columns; ++column)
            bestiary.Move(1, 0);
        ASSERT_EQ(bestiary.GetPage(), c.Page);
        ASSERT_EQ(bestiary.GetCursor(), c.Cursor);
        bestiary.Move(c.Dx, c.Dy);
        EXPECT_EQ(bestiary.GetPage(), c.ToPage) << c.Monsters << " from " << c.Page << "/" << c.Cursor;
        EXPECT_EQ(bestiary.GetCursor(), c.ToCursor) << c.Monsters << " from " << c.Page << "/" << c.Cursor;
    }
}

// The left arrow shows past the first page and the right one before the last (page 3 here).
TEST_F(ProgressMenusTest, BestiaryArrowsShowOnlyWhereAPageLiesThatWay)
{
    MenuManager& menus = Open(MENU_GAME);
    menus.SetScreen(MENU_STATS);
    Frames(1);
    menus.SetScreen(MENU_BESTIARY);
    for (int frame = 0; frame < 200 && (frame == 0 || menus.Scrolling); ++frame)
        Frames(1);
    BestiaryMenu& bestiary = menus.Bestiary;
    std::vector<uint32_t> monsters(20);
    for (size_t i = 0; i < monsters.size(); ++i)
        monsters[i] = static_cast<uint32_t>(i + 1);
    bestiary.SetLists(monsters, {101, 102, 103, 104, 105});
    ASSERT_EQ(bestiary.GetLastPage(), 3);
    const std::vector<AnmLayerState>& layers = bestiary.GetSprite().LayerStates;
    ASSERT_GT(layers.size(), 8u);
    const auto shown = [&layers](size_t layer) { return layers[layer].Visible; };
    const struct
    {
        int Page;
        bool Left, Right;
    } cases[] = {{0, false, true}, {1, true, true}, {2, true, true}, {3, true, false}};
    for (const auto& c : cases)
    {
        while (bestiary.GetPage() < c.Page)
            bestiary.Move(1, 0);
        ASSERT_EQ(bestiary.GetPage(), c.Page);
        bestiary.Update();
        EXPECT_EQ(shown(7), c.Left) << "page " << c.Page;
        EXPECT_EQ(shown(8), c.Right) << "page " << c.Page;
    }
}

TEST_F(ProgressMenusTest, BestiaryRepeatsEveryFifteenThenTenThenFiveFrames)
{
    const struct
    {
        int Held;
        bool Moves;
    } cases[] = {{0, false}, {14, false}, {15, true}, {50, false}, {60, true}, {65, false}, {70, true},
                 {175, false}, {185, true}, {181, false}};
    for (const auto& c : cases)
        EXPECT_EQ(BestiaryMenu::Repeats(c.Held), c.Moves) << c.Held;
}

// One direction at a time: left, right, up, down by priority; the one kept repeats at fifteen frames.
TEST_F(ProgressMenusTest, BestiaryRepeatsTheOneHeldDirectionThatWins)
{
    MenuManager& menus = Open(MENU_GAME);
    menus.SetScreen(MENU_STATS);
    Frames(1);
    menus.SetScreen(MENU_BESTIARY);
    for (int frame = 0; frame < 200 && (frame == 0 || menus.Scrolling); ++frame)
        Frames(1);
    std::vector<uint32_t> monsters(20);
    for (size_t i = 0; i < monsters.size(); ++i)
        monsters[i] = static_cast<uint32_t>(i + 1);
    const struct
    {
        int Start;
        std::vector<int> Keys;
        int Held;
        int Cursor;
    } cases[] = {
        {0, {GLFW_KEY_DOWN}, 14, 4},   {0, {GLFW_KEY_DOWN}, 15, 8},
        {12, {GLFW_KEY_UP}, 14, 8},    {12, {GLFW_KEY_UP}, 15, 4},
        {8, {GLFW_KEY_UP, GLFW_KEY_DOWN}, 15, 0}, {6, {GLFW_KEY_DOWN, GLFW_KEY_LEFT}, 15, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "from " << c.Start << " held " << c.Held);
        menus.Bestiary.SetLists(monsters, {101, 102, 103, 104, 105});
        for (int row = 0; row < c.Start / 4; ++row)
            menus.Bestiary.Move(0, 1);
        for (int column = 0; column < c.Start % 4; ++column)
            menus.Bestiary.Move(1, 0);
        ASSERT_EQ(menus.Bestiary.GetCursor(), c.Start);
        for (int key : c.Keys)
            ZIRK::Input::g_InputManager.OnKeyEvent(key, GLFW_PRESS);
        Frames(c.Held);
        for (int key : c.Keys)
            ZIRK::Input::g_InputManager.OnKeyEvent(key, GLFW_RELEASE);
        Frames(1);
        EXPECT_EQ(menus.Bestiary.GetCursor(), c.Cursor);
        EXPECT_EQ(menus.Bestiary.GetPage(), 0);
    }
}

// A met kind shows its name, health and the slot's four counts; one never met is unknown.
TEST_F(ProgressMenusTest, BestiaryShowsTheSlotsCountsOfAMetKind)
{
    MenuManager& menus = Open(MENU_GAME);
    ASSERT_FALSE(menus.Bestiary.GetBosses().empty() && menus.Bestiary.GetMonsters().empty());
    menus.SetScreen(MENU_STATS);
    Frames(1);
    menus.SetScreen(MENU_BESTIARY);
    Frames(1);
    // The content lists its ordinary monsters on page 0; the cursor starts on the first.
    ASSERT_FALSE(menus.Bestiary.GetMonsters().empty());
    ASSERT_EQ(menus.Bestiary.GetPage(), 0);
    const uint32_t key = menus.Bestiary.GetEntry(0, 0);
    ASSERT_NE(GetEntityConfig()->GetRecords().count(key), 0u);
    const EntityConfig::Entity& record = GetEntityConfig()->GetRecords().at(key);
    std::string frame = DrawSettled(menus);
    EXPECT_TRUE(Has(frame, "bestiary page 0 cursor 0 unknown")) << frame;

    const uint32_t progress = EntityConfig::MakeKey(record.Type, record.Variant, 0);
    PersistentGameData::Record& data = Data().EditRecord();
    data.Bestiary[PersistentGameData::BESTIARY_ENCOUNTERS - 1][progress] = 9;
    data.Bestiary[PersistentGameData::BESTIARY_KILLS - 1][progress] = 7;
    data.Bestiary[PersistentGameData::BESTIARY_HITS - 1][progress] = 3;
    data.Bestiary[PersistentGameData::BESTIARY_DEATHS - 1][progress] = 1;
    frame = DrawSettled(menus);
    char hp[16];
    std::snprintf(hp, sizeof(hp), "%.f", static_cast<double>(record.BaseHP));
    EXPECT_NE(frame.find("bestiary page 0 cursor 0 '" + record.Name + "'"), std::string::npos) << frame;
    EXPECT_NE(frame.find(std::string(" hp ") + hp + " hits 3 deaths 1 kills 7 encounters 9\n"), std::string::npos)
        << frame;
    // The labels are the language's texts, a key without one standing for itself.
    m_fixture.m_work.WriteFile("resources.jp/translationstrings.ini", "Kills=Erlegt\n");
    m_manager->GetOptions().SetLanguage("jp");
    m_manager->ReloadLanguageData();
    frame = DrawSettled(menus);
    EXPECT_NE(frame.find("bestiary line 'Erlegt: 7'\n"), std::string::npos) << frame;
    EXPECT_NE(frame.find("bestiary line 'Hits: 3'\n"), std::string::npos) << frame;
    m_manager->GetOptions().SetLanguage("");
    Press(GLFW_KEY_ESCAPE);
    EXPECT_EQ(menus.GetScreen(), MENU_STATS);
}

// The chosen kind's animation is loaded once per move and then plays on, every second frame.
TEST_F(ProgressMenusTest, BestiaryMonsterPlaysOnWhileTheCursorStands)
{
    const std::string entities = "<entities anm2root=\"gfx/\" version=\"5\">"
                                 "<entity id=\"20\" name=\"Shown\" anm2path=\"bosses/burrowking.anm2\" baseHP=\"10\" "
                                 "portrait=\"0\" bestiary=\"true\" bestiaryAnim=\"Idle\"/></entities>";
    ContentXmlDocument document;
    document.Parse("entities2.xml", entities.data(), entities.size());
    EntityConfig config;
    config.Read(document, "entities2.xml", false);
    MenuManager& menus = Open(MENU_GAME);
    menus.SetScreen(MENU_STATS);
    Frames(1);
    menus.SetScreen(MENU_BESTIARY);
    Frames(1);
    EntityConfig* const before = GetEntityConfig();
    SetEntityConfig(&config);
    menus.Bestiary.SetLists({EntityConfig::MakeKey(20, 0, 0)}, {});
    ASSERT_TRUE(menus.Bestiary.IsMonsterLoaded());
    const int32_t start = menus.Bestiary.GetMonsterSprite().GetFrame();
    Frames(6);
    const int32_t played = menus.Bestiary.GetMonsterSprite().GetFrame() - start;
    SetEntityConfig(before);
    EXPECT_EQ(played, 3);
}

// A kind is listed only with a portrait (0 is one, -1 none), base health and the bestiary flag;
// bosses go to their own list, each in ascending key order.
TEST(BestiaryListsTest, OnlyKindsWithAPortraitHealthAndTheFlagAreListed)
{
    const std::string entities = "<entities anm2root=\"gfx/\" version=\"5\">"
                                 "<entity id=\"20\" name=\"First portrait\" baseHP=\"10\" portrait=\"0\" bestiary=\"true\"/>"
                                 "<entity id=\"21\" name=\"No portrait\" baseHP=\"10\" portrait=\"-1\" bestiary=\"true\"/>"
                                 "<entity id=\"22\" name=\"No health\" baseHP=\"0\" portrait=\"2\" bestiary=\"true\"/>"
                                 "<entity id=\"23\" name=\"Unflagged\" baseHP=\"10\" portrait=\"3\"/>"
                                 "<entity id=\"24\" name=\"Boss\" baseHP=\"50\" portrait=\"4\" bestiary=\"true\" boss=\"1\"/>"
                                 "<entity id=\"25\" name=\"Unflagged boss\" baseHP=\"50\" portrait=\"5\" boss=\"1\"/>"
                                 "<entity id=\"26\" name=\"Tiny health\" baseHP=\"0.5\" portrait=\"6\" bestiary=\"true\"/>"
                                 "</entities>";
    ContentXmlDocument document;
    document.Parse("entities2.xml", entities.data(), entities.size());
    EntityConfig config;
    config.Read(document, "entities2.xml", false);
    EntityConfig* const before = GetEntityConfig();
    SetEntityConfig(&config);
    BestiaryMenu bestiary;
    bestiary.BuildLists();
    SetEntityConfig(before);
    const std::vector<uint32_t> monsters = {EntityConfig::MakeKey(20, 0, 0), EntityConfig::MakeKey(26, 0, 0)};
    const std::vector<uint32_t> bosses = {EntityConfig::MakeKey(24, 0, 0)};
    EXPECT_EQ(bestiary.GetMonsters(), monsters);
    EXPECT_EQ(bestiary.GetBosses(), bosses);
}

// Stats reaches each of its screens and back.
TEST_F(ProgressMenusTest, StatsLeadToTheCollectionEndingsAndBestiary)
{
    MenuManager& menus = Open(MENU_GAME);
    menus.SetScreen(MENU_STATS);
    Frames(1);
    const struct
    {
        int Downs;
        int Screen;
    } cases[] = {{0, MENU_COLLECTION}, {1, MENU_CUTSCENE}, {2, MENU_BESTIARY}};
    for (const auto& c : cases)
    {
        for (int i = 0; i < c.Downs; ++i)
            Press(GLFW_KEY_DOWN);
        Press(GLFW_KEY_ENTER);
        EXPECT_EQ(menus.GetScreen(), c.Screen);
        Press(GLFW_KEY_ESCAPE);
        ASSERT_EQ(menus.GetScreen(), MENU_STATS);
        while (menus.Stats.GetCursor() != 0)
            Press(GLFW_KEY_UP);
    }
}

} // namespace
