/*
 * Checks how the giant book reads its XML table and steps through its states. Load fills the
 * entries by id and resets the state. Play starts an entry, a delay holds it in state 1 while
 * Update counts down, and ReplayCurrent starts the last entry again without a delay.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "ui/GiantBook.h"

namespace {

TEST(GiantBookTest, ReadsEntriesUnderTheRootAndSkipsIdsOutsideTheTable)
{
    TempDir dir;
    // Ids 40 and 41 sit on either side of the table's end, and id 3 comes twice to show which
    // entry wins.
    dir.WriteFile("giantbook.xml", R"(<giantbook anm2root="gfx/ui/giantbook/">
  <entry id="0" anm2="a.anm2" anim="Appear" gfx="a.png" other="x" />
  <entry id="3" anm2="b.anm2" anim="Shake" />
  <entry id="40" anm2="c.anm2" anim="Idle" />
  <entry id="41" anm2="d.anm2" anim="Idle" />
  <entry id="-1" anm2="e.anm2" anim="Idle" />
  <entry id="3" anm2="f.anm2" anim="Again" />
</giantbook>
)");
    GiantBook book;
    // Non-zero values beforehand make the zero checks after Load prove a reset.
    book.State = 2;
    book.Delay = 5;
    ASSERT_TRUE(book.Load((dir / "giantbook.xml").c_str()));
    EXPECT_EQ(book.State, 0);
    EXPECT_EQ(book.Delay, 0);
    EXPECT_EQ(book.Entries[0].Anm2, "gfx/ui/giantbook/a.anm2");
    EXPECT_EQ(book.Entries[0].Gfx, "gfx/ui/giantbook/a.png");
    EXPECT_EQ(book.Entries[0].Anim, "Appear");
    EXPECT_EQ(book.Entries[3].Anm2, "gfx/ui/giantbook/f.anm2") << "a later entry replaces an earlier one";
    EXPECT_EQ(book.Entries[3].Anim, "Again");
    EXPECT_EQ(book.Entries[3].Gfx, "");
    EXPECT_EQ(book.Entries[40].Anim, "Idle");
    EXPECT_FALSE(book.Load((dir / "missing.xml").c_str()));
}

TEST(GiantBookTest, ADelayedBookWaitsItsFramesAndAnIdPastTheTableDoesNothing)
{
    struct Case
    {
        int32_t Id;
        int32_t Delay;
        int32_t StateAfterPlay;
        int32_t UpdatesInState1;
    };
    const Case cases[] = {{3, 0, 2, 0}, {3, 12, 1, 12}, {3, 1, 1, 1}, {41, 0, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "id " << c.Id << " delay " << c.Delay);
        GiantBook book;
        book.Play(c.Id, c.Delay);
        EXPECT_EQ(book.State, c.StateAfterPlay);
        int32_t waited = 0;
        // The cap ends the loop if the state never leaves 1; a delay of 12 has to take exactly 12
        // updates.
        while (book.State == 1 && waited < 100)
        {
            book.Update();
            ++waited;
        }
        EXPECT_EQ(waited, c.UpdatesInState1);
    }
}

TEST(GiantBookTest, AReplayPlaysTheLastEntryAgainAtOnceAndNothingBeforeAnyPlay)
{
    GiantBook fresh;
    fresh.ReplayCurrent();
    EXPECT_EQ(fresh.State, GiantBook::kStateIdle);
    for (const int32_t id : {0, 40})
    {
        SCOPED_TRACE(testing::Message() << "entry " << id);
        GiantBook book;
        // One update uses up 1 of the 12 frames, so the blocking state reached below is the
        // replay's doing.
        book.Play(id, 12);
        book.Update();
        book.ReplayCurrent();
        EXPECT_EQ(book.CurrentEntry, id);
        EXPECT_EQ(book.State, GiantBook::kStateBlocking);
        EXPECT_EQ(book.Delay, 0);
    }
}

} // namespace
