/*
 * Checks how the save and mod folders are chosen, created and reported at start-up. Each test
 * points the profile variables at scratch folders, calls InitSaveDataPaths and compares the global
 * paths, the folders on disk and the messages with what it expects. Some go on to open files
 * through the shared save data manager or to clean up leftovers, which work on the paths just
 * chosen. Variables, working folder and manager state belong to the whole process, so the fixture
 * saves or resets them around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "CapturedLog.h"
#include "Filesys/File.h"
#include "Filesys/Path.h"
#include "Filesys/SaveDataManager.h"
#include "Sound/SoundSourceBase.h"
#include "TempDir.h"
#include "app/Options.h"
#include "app/SaveDataPaths.h"
#include "audio/Music.h"
#include "audio/SFXManager.h"

namespace {

// Both tails end in "/", so a file name can be appended to the finished path directly.
const std::string kSaveTail = "Documents/My Games/Ballads of Vemor Harrowdeep+/";
const std::string kModTail = "Documents/My Games/Ballads of Vemor Harrowdeep+ Mods/";

// Runs each test in a scratch working folder with the profile variables of its choosing.
class SaveDataPathsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldDirectory = std::filesystem::current_path();
        // The informational note is written to the working folder, and the folder is also the last
        // base tried, so every test gets one of its own.
        std::filesystem::create_directories(m_dir / "work");
        std::filesystem::current_path(m_dir / "work");
        for (const char* name : kVariables)
        {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt, apart from an empty one, so that TearDown can
            // unset it again. The values are stored in the order of kVariables, which TearDown
            // relies on to pair them.
            m_saved.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override
    {
        // Leaves the scratch folder before it is removed.
        std::filesystem::current_path(m_oldDirectory);
        for (size_t i = 0; i < std::size(kVariables); ++i)
        {
            if (m_saved[i])
                setenv(kVariables[i], m_saved[i]->c_str(), 1);
            else
                unsetenv(kVariables[i]);
        }
        // The manager is shared by all tests, and the one with an unwritable save folder leaves it
        // refusing writes.
        ZIRK::Filesys::g_SaveDataManager.SetWritable(true);
        ZIRK::Filesys::ClearCasePreservingRoots();
        // Folders made read-only by a test must be removable again.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.Path()))
            if (entry.is_directory())
                chmod(entry.path().c_str(), 0755);
    }

    // A profile folder, given without its trailing "/" as the variables hold it.
    std::string Home(const std::string& name)
    {
        const std::string path = m_dir / name;
        std::filesystem::create_directories(path);
        return path;
    }

    static constexpr const char* kVariables[] = {"HOME", "USERPROFILE", "HOMEDRIVE", "HOMEPATH"};
    TempDir m_dir;
    std::filesystem::path m_oldDirectory;
    std::vector<std::optional<std::string>> m_saved;
};

TEST_F(SaveDataPathsTest, CreatesBothFoldersUnderTheProfileAndWritesTheNote)
{
    const std::string home = Home("home");
    setenv("HOME", home.c_str(), 1);
    InitSaveDataPaths();

    EXPECT_EQ(std::string(SaveDataPath), home + "/" + kSaveTail);
    EXPECT_EQ(std::string(ModDataPath), home + "/" + kModTail);
    EXPECT_TRUE(std::filesystem::is_directory(SaveDataPath));
    EXPECT_TRUE(std::filesystem::is_directory(ModDataPath));
    EXPECT_TRUE(ZIRK::Filesys::g_SaveDataManager.IsWritable());
    EXPECT_EQ(m_dir.ReadFile("work/savedatapath.txt"),
              "This file is purely informational. Changing it will have no effect on saving or loading data.\n\n"
              "Save Data Path: " + home + "/" + kSaveTail + "\nModding Data Path: " + home + "/" + kModTail + "\n");
}

TEST_F(SaveDataPathsTest, FilesInTheSaveFolderKeepTheFolderSpelling)
{
    const std::string home = Home("home");
    setenv("HOME", home.c_str(), 1);
    InitSaveDataPaths();

    ZIRK::Filesys::g_SaveDataManager.Init();
    const std::string name = std::string(SaveDataPath) + "Options.ini";
    // The caller owns the returned file; deleting it closes it, and the manager is shut down
    // before the disk is checked.
    delete ZIRK::Filesys::g_SaveDataManager.OpenWrite(name.c_str());
    ZIRK::Filesys::g_SaveDataManager.Shutdown();
    // The file name is lowered to options.ini while the folders above it keep their capitals.
    EXPECT_TRUE(std::filesystem::exists(home + "/" + kSaveTail + "options.ini"));
}

// The candidates are tried in the order HOME, USERPROFILE, then HOMEDRIVE joined with HOMEPATH.
// Each step makes the earlier ones unusable and runs the whole choice again.
TEST_F(SaveDataPathsTest, FallsBackThroughTheCandidates)
{
    // No profile: USERPROFILE.
    const std::string user = Home("user");
    setenv("USERPROFILE", user.c_str(), 1);
    InitSaveDataPaths();
    EXPECT_EQ(std::string(SaveDataPath), user + "/" + kSaveTail);

    // A read-only profile is not usable either.
    const std::string readOnly = Home("readonly");
    chmod(readOnly.c_str(), 0555);
    // HOME comes before USERPROFILE, so the unchanged result shows that it was tried and turned
    // down.
    setenv("HOME", readOnly.c_str(), 1);
    InitSaveDataPaths();
    EXPECT_EQ(std::string(SaveDataPath), user + "/" + kSaveTail);

    // Then HOMEDRIVE followed by HOMEPATH.
    unsetenv("USERPROFILE");
    const std::string drive = Home("drive");
    setenv("HOMEDRIVE", drive.c_str(), 1);
    // The two variables are joined with nothing between them, so HOMEPATH brings its own leading
    // "/". HOME is still the read-only folder at this point.
    setenv("HOMEPATH", "/users/me", 1);
    std::filesystem::create_directories(drive + "/users/me");
    InitSaveDataPaths();
    EXPECT_EQ(std::string(SaveDataPath), drive + "/users/me/" + kSaveTail);
}

// A profile is a base only while it and its "/" fit the path with room for the terminator: one
// character more and the next candidate is taken; a base that fits but leaves no room for the
// folders below it is reported, never cut short.
TEST_F(SaveDataPathsTest, AProfileThatFillsThePathGivesWayToTheNextCandidate)
{
    const std::string user = Home("user");
    setenv("USERPROFILE", user.c_str(), 1);
    const struct
    {
        // With its "/" and the terminator, a profile of kSaveDataPathSize - 2 characters fills the
        // path exactly; one of kSaveDataPathSize - 1 is one character too long.
        size_t Length;
        bool Taken;
    } cases[] = {{kSaveDataPathSize - 2, true}, {kSaveDataPathSize - 1, false}};
    for (const auto& c : cases)
    {
        std::string home = m_dir / std::to_string(c.Length);
        while (home.size() < c.Length)
        {
            // Folders of at most 200 characters, none empty: "//" would be read as one "/".
            const size_t left = c.Length - home.size() - 1;
            // Taking at most left - 2 keeps room for another "/" and at least one letter. With 201
            // characters left, 199 are taken and the next round adds "/h"; taking 200 would leave
            // room for a bare "/" only.
            const size_t part = left > 200 ? std::min<size_t>(200, left - 2) : left;
            home += "/" + std::string(part, 'h');
        }
        ASSERT_EQ(home.size(), c.Length);
        std::filesystem::create_directories(home);
        setenv("HOME", home.c_str(), 1);
        // Captured to keep the expected error messages out of the test output.
        testing::internal::CaptureStderr();
        InitSaveDataPaths();
        testing::internal::GetCapturedStderr();
        // When the long profile is taken, the path is the bare base: the folders below it no
        // longer fit and no part of them is appended.
        EXPECT_EQ(std::string(SaveDataPath), c.Taken ? home + "/" : user + "/" + kSaveTail) << c.Length;
    }
}

TEST_F(SaveDataPathsTest, NoUsableBaseIsReportedAndTheWorkingFolderStays)
{
    // No profile variable is set, so the working folder is the only base left, and it cannot be
    // written to.
    chmod((m_dir / "work").c_str(), 0555);
    testing::internal::CaptureStderr();
    InitSaveDataPaths();
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_NE(errors.find("Error: Failed to obtain writable save data directory!"), std::string::npos);
    // The path is still filled in after the failure, relative to the working folder.
    EXPECT_EQ(std::string(SaveDataPath), "./" + kSaveTail);
}

TEST_F(SaveDataPathsTest, UnwritableSaveFolderIsReportedAndLaterWritesAreRefused)
{
    const std::string home = Home("home");
    // The folder and its options file have to exist before the chmod, since nothing can be created
    // inside afterwards.
    std::filesystem::create_directories(home + "/" + kSaveTail);
    m_dir.WriteFile("home/" + kSaveTail + "options.ini", "[Options]\nMusicVolume=0.6000\n");
    chmod((home + "/" + kSaveTail).c_str(), 0555);
    setenv("HOME", home.c_str(), 1);
    CapturedLog log;

    testing::internal::CaptureStderr();
    InitSaveDataPaths();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Error: Save data path " + home + "/" + kSaveTail + " is not a writable directory!"),
              std::string::npos);
    // The mods folder is fine and start-up goes on.
    EXPECT_TRUE(std::filesystem::is_directory(ModDataPath));
    EXPECT_EQ(errors.find("Modding data path"), std::string::npos);

    ZIRK::Filesys::g_SaveDataManager.Init();
    // A name that does not exist yet, so its absence at the end shows that the refused write left
    // nothing behind.
    const std::string name = std::string(SaveDataPath) + "x.dat";
    EXPECT_EQ(ZIRK::Filesys::g_SaveDataManager.OpenWrite(name.c_str()), nullptr);
    // The options there are still read; only saving them is refused.
    Music music;
    SFXManager sfx;
    Options options(music, sfx);
    options.Load((std::string(SaveDataPath) + "options.ini").c_str());
    EXPECT_FLOAT_EQ(options.MusicVolume, 0.6f);
    // Save reports the refusal through its result and the log, and the file on disk is compared
    // below to show it was not touched.
    EXPECT_FALSE(options.Save());
    EXPECT_TRUE(log.Contains("for writing. options will not be saved.")) << log.Text();
    ZIRK::Filesys::g_SaveDataManager.Shutdown();
    EXPECT_FALSE(std::filesystem::exists(name));
    EXPECT_EQ(m_dir.ReadFile("home/" + kSaveTail + "options.ini"), "[Options]\nMusicVolume=0.6000\n");
}

TEST_F(SaveDataPathsTest, StartRemovesTheTemporaryFilesOfUnfinishedWrites)
{
    const std::string home = Home("home");
    const std::string save = "home/" + kSaveTail;
    // A leftover goes only if its name without ".tmp" is one the game writes: a single digit after
    // persistentgamedata, optionally eight digits and a dot in front, or the known files in the
    // cloud folder.
    const char* const removed[] = {"options.ini.tmp", "cloud/userstats.txt.tmp", "persistentgamedata2.dat.tmp",
                                   "20261211.persistentgamedata3.dat.tmp", "cloud/leaderboard_daily.dat.tmp"};
    // Near misses, one rule each: a finished file, another ending, a folder, an unknown name, a
    // two-digit slot, a prefix of seven digits, an unknown cloud file and a folder below cloud.
    const char* const kept[] = {"options.ini", "notes.tmpl", "cloud/userstats.txt", "folder.tmp", "my-notes.tmp",
                                "persistentgamedata12.dat.tmp", "2026121.persistentgamedata3.dat.tmp",
                                "cloud/stats.bin.tmp", "cloud/deeper/leaderboard_x.dat.tmp"};
    for (const char* name : removed)
        m_dir.WriteFile(save + name, "x");
    for (const char* name : kept)
        if (std::string(name) != "folder.tmp")
            m_dir.WriteFile(save + name, "x");
    // Made as a directory, which is why the loop above passes over it: the name matches the ending
    // but it is not a file.
    std::filesystem::create_directories(m_dir / (save + "folder.tmp"));
    setenv("HOME", home.c_str(), 1);
    // Sets SaveDataPath, the folder that the clean-up goes through.
    InitSaveDataPaths();

    CapturedLog log;
    RemoveUnfinishedSaveWrites();
    for (const char* name : removed)
        EXPECT_FALSE(std::filesystem::exists(m_dir / (save + name))) << name;
    for (const char* name : kept)
        EXPECT_TRUE(std::filesystem::exists(m_dir / (save + name))) << name;
    EXPECT_TRUE(log.Contains("Removed " + home + "/" + kSaveTail + "options.ini.tmp, left by a write that did not finish"))
        << log.Text();
}

TEST_F(SaveDataPathsTest, FolderReportsReachTheLogOnceItIsOpen)
{
    const std::string home = Home("home");
    // Only the mods folder is made read-only; the save folder is created by the call below and
    // works as usual.
    std::filesystem::create_directories(home + "/" + kModTail);
    chmod((home + "/" + kModTail).c_str(), 0555);
    setenv("HOME", home.c_str(), 1);

    testing::internal::CaptureStderr();
    InitSaveDataPaths();
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string message = "Modding data path " + home + "/" + kModTail + " is not a writable directory!";
    EXPECT_NE(errors.find(message), std::string::npos);
    // A mods folder that cannot be written to does not stop saving.
    EXPECT_TRUE(ZIRK::Filesys::g_SaveDataManager.IsWritable());

    // The capture starts after the folders were set up, so the message found in it can only come
    // from the LogSaveDataPathReports call.
    CapturedLog log;
    LogSaveDataPathReports();
    EXPECT_TRUE(log.Contains("[ERROR] - Error: " + message + "\n"));
}

} // namespace
