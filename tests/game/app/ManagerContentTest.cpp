/*
 * Checks what the manager loads at its start and on request: translated texts, entity
 * configurations and the volume settings. Each test writes its files into a fixture first, starts
 * the manager and asks it for the result. Changes made afterwards need the matching reload call to
 * be seen, except for the music volume, which acts at once.
 */
#include <gtest/gtest.h>

#include "ManagerTestSupport.h"

namespace {

TEST(ManagerContentTest, TranslationsComeFromTheLanguageFolderFirst)
{
    ManagerFixture fixture;
    // The literal is split before "e" because a hex escape takes every hex digit that follows and
    // would swallow it. The bytes C0 80 are an overlong form that UTF-8 forbids, so BROKEN keeps
    // just the "ok" in front of them.
    fixture.WriteResource("resources/translationstrings.ini",
                          "HELLO=Gr\xc3\xbc\xc3\x9f" "e\nBYE=Bye\nBROKEN=ok\xc0\x80tail\n");
    Manager& manager = fixture.Start();
    EXPECT_EQ(std::u16string(manager.Translate("HELLO")), u"Grüße");
    EXPECT_EQ(std::u16string(manager.Translate("BROKEN")), u"ok");
    EXPECT_EQ(std::u16string(manager.Translate("MISSING")), u"");
    EXPECT_TRUE(fixture.log.Contains("Translation BROKEN is not valid UTF-8"));

    // A language folder's copy replaces the keys it holds; the others stay.
    fixture.WriteResource("resources.fr/translationstrings.ini", "HELLO=Salut\n");
    manager.GetOptions().SetLanguage("fr");
    manager.ReloadLanguageData();
    EXPECT_EQ(std::u16string(manager.Translate("HELLO")), u"Salut");
    EXPECT_EQ(std::u16string(manager.Translate("BYE")), u"Bye");
}

TEST(ManagerContentTest, EntityConfigurationsAreLoadedIntoTheManagersStore)
{
    ManagerFixture fixture;
    fixture.WriteResource("resources/entities2.xml",
                          "<entities anm2root=\"gfx/\" version=\"5\">\n"
                          "<entity id=\"10\" variant=\"0\" name=\"Shambler\" anm2path=\"shambler.anm2\" baseHP=\"10\"/>\n"
                          "<entity id=\"10\" variant=\"1\" name=\"Spitter\" anm2path=\"spitter.anm2\" baseHP=\"12\"/>\n"
                          "</entities>\n");
    Manager& manager = fixture.Start();
    // The global accessor points into the manager's own store, so the pointer is good only while
    // the manager is running; after Stop it is null.
    EXPECT_EQ(GetEntityConfig(), &manager.GetEntityConfig());
    EXPECT_EQ(manager.GetEntityConfig().GetEntityCount(), 2u);
    ASSERT_NE(manager.GetEntityConfig().GetEntity(10, 1, 0), nullptr);

    manager.ReloadContent();
    // Adding to the old entries would give 4.
    EXPECT_EQ(manager.GetEntityConfig().GetEntityCount(), 2u) << "a reload reads the file again, not on top";
    fixture.Stop();
    EXPECT_EQ(GetEntityConfig(), nullptr);
}

TEST(ManagerContentTest, WithoutTranslationsEveryTextIsEmpty)
{
    ManagerFixture fixture;
    Manager& manager = fixture.Start();
    EXPECT_EQ(std::u16string(manager.Translate("HELLO")), u"");
    // A null key counts as an unknown one and gives the empty text.
    EXPECT_EQ(std::u16string(manager.Translate(nullptr)), u"");
}

TEST(ManagerContentTest, MusicMutedAtQuitStaysOffAtTheNextStart)
{
    ManagerFixture fixture;
    // Written before the start, which reads the volumes from it. A stored music volume of 0 means
    // switched off, not merely silent.
    fixture.m_save.WriteFile("options.ini", "[Options]\r\nMusicVolume=0.0000\r\nSFXVolume=0.5000\r\n");
    Manager& manager = fixture.Start();
    const Music& music = manager.GetMusic();
    EXPECT_FALSE(music.IsEnabled());
    EXPECT_EQ(music.GetChannel(music.GetCurrentChannel()).volume, 0.0f);
    EXPECT_EQ(music.GetChannel(music.GetCurrentChannel()).targetVolume, 0.0f);

    // The setter alone switches the music back on, with no update in between. The reference taken
    // above shows the live state.
    manager.GetOptions().SetMusicVolume(0.4f);
    EXPECT_TRUE(music.IsEnabled());
    EXPECT_FLOAT_EQ(music.GetChannel(music.GetCurrentChannel()).targetVolume, 0.4f);
}

} // namespace
