/*
 * Checks how key bindings travel between the live input manager, a list of named records and an
 * XML file in a temporary folder. Load appends records from disk, GetForDevice applies the record
 * matching a device's name or makes one from its bindings, and StoreDevice copies the live
 * bindings into the record and writes the file. The fixture runs a manager on a scripted platform
 * with background detection stopped, so pads appear when a test attaches them. Later tests feed in
 * damaged, deeply nested and oversized files, which must yield no records and be moved aside under
 * a .bad name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "CapturedLog.h"
#include "Filesys/SaveDataManager.h"
#include "Input/DeviceKeyboard.h"
#include "Input/KeyConfigs.h"
#include "Input/Manager.h"
#include "ScriptedInputPlatform.h"
#include "TempDir.h"

namespace {

using namespace ZIRK::Input;

constexpr const char* kFile = "inputconfigs.dat";

class InputKeyConfigsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZIRK::Filesys::g_SaveDataManager.Init();
        // The platform goes in before Init because Init already attaches the pads it finds there.
        m_manager.SetInputPlatform(&m_platform);
        ASSERT_TRUE(m_manager.Init());
        // With the background thread stopped, the pass in AttachPad is the one that attaches a
        // pad, so device indices are predictable.
        m_manager.StopDetection();
        m_configs.SetFolder(m_dir.Path().c_str());
    }
    void TearDown() override { m_manager.Shutdown(); }

    // Detection runs on the calling thread, so the device is listed on return. The result is the
    // platform slot, while GetForDevice and the binding calls take the manager's device index.
    int AttachPad(const char* name)
    {
        const int slot = m_platform.Plug(name, false, 2, 4);
        m_manager.Update();
        m_manager.RunDetection();
        return slot;
    }
    // Fetches both slots of the action and returns one. The slot must be 0 or 1 because it indexes
    // the local array directly.
    InputButton Binding(int action, int slot, int device) const
    {
        InputButton bindings[2] = {kButtonNone, kButtonNone};
        m_manager.GetActionBindings(action, device, bindings);
        return bindings[slot];
    }
    bool FileExists(const std::string& name) const { return std::filesystem::exists(m_dir / name); }

    TempDir m_dir;
    // Declaration order matters: m_configs is built from m_manager, and the manager holds the
    // address of m_platform. Reverse destruction ends the users before what they use.
    ScriptedInputPlatform m_platform;
    ZIRK::Input::Manager m_manager;
    KeyConfigs m_configs{m_manager};
};

TEST_F(InputKeyConfigsTest, WithoutFileTheKeyboardDefaultsAreRecordedAndSaved)
{
    m_configs.Load();
    EXPECT_TRUE(m_configs.GetRecords().empty());
    // With no record for the keyboard, this call creates one from its current bindings.
    m_configs.GetForDevice(0);
    ASSERT_EQ(m_configs.GetRecords().size(), 1u);
    const KeyConfig& record = m_configs.GetRecords()[0];
    EXPECT_EQ(record.name, "Keyboard");
    EXPECT_EQ(record.bindings[14][0], GLFW_KEY_SPACE);
    EXPECT_EQ(record.bindings[14][1], GLFW_KEY_ENTER);
    // An action without a second key holds -1 in slot 1, and the file spells it the same way.
    EXPECT_EQ(record.bindings[11][1], -1);

    ASSERT_TRUE(m_configs.Save());
    const std::string text = m_dir.ReadFile(kFile);
    // A match at position 0 makes this a prefix check. Attributes are named action-slot with
    // decimal key codes: 0-0="65" is action 0, slot 0, GLFW_KEY_A.
    EXPECT_EQ(text.rfind("<KeyConfigs>\n\t<Controller Name=\"Keyboard\" 0-0=\"65\" 0-1=\"-1\" 1-0=\"68\"", 0), 0u)
        << text;
    EXPECT_NE(text.find(" 26-0=\"258\" 26-1=\"-1\"/>\n</KeyConfigs>"), std::string::npos) << text;
    size_t attributes = 0;
    for (size_t at = text.find("=\""); at != std::string::npos; at = text.find("=\"", at + 1))
        ++attributes;
    // One Name plus two slots for each of the 27 actions, 0 to 26: 1 + 27 * 2 = 55.
    EXPECT_EQ(attributes, 55u);
    EXPECT_FALSE(FileExists(std::string(kFile) + ".tmp"));
}

TEST_F(InputKeyConfigsTest, BindingsRoundTripThroughTheFile)
{
    // The name is the key for finding a record, so its markup characters must survive being
    // written and read back.
    AttachPad("Pad & \"Friends\" <2>");
    m_configs.GetForDevice(0);
    m_configs.GetForDevice(1);
    m_manager.SetActionBinding(3, 1, GLFW_KEY_Z, 0);
    m_manager.SetActionBinding(7, 0, StickButton(5), 1);
    m_configs.StoreDevice(0);
    m_configs.StoreDevice(1);

    // A second KeyConfigs starts without records, so what it holds after Load came from the file
    // that StoreDevice wrote.
    KeyConfigs reloaded(m_manager);
    reloaded.SetFolder(m_dir.Path().c_str());
    reloaded.Load();
    ASSERT_EQ(reloaded.GetRecords().size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        const KeyConfig& saved = m_configs.GetRecords()[i];
        const KeyConfig& loaded = reloaded.GetRecords()[i];
        EXPECT_EQ(loaded.name, saved.name);
        for (int action = 0; action < kActionCount; ++action)
        {
            EXPECT_EQ(loaded.bindings[action][0], saved.bindings[action][0]) << i << " " << action;
            EXPECT_EQ(loaded.bindings[action][1], saved.bindings[action][1]) << i << " " << action;
        }
    }

    // Resets the live bindings first; otherwise the values set above would satisfy the checks even
    // if GetForDevice applied nothing.
    m_manager.ResetBindings(0);
    m_manager.ResetBindings(1);
    reloaded.GetForDevice(0);
    reloaded.GetForDevice(1);
    EXPECT_EQ(Binding(3, 1, 0), InputButton(GLFW_KEY_Z));
    EXPECT_EQ(Binding(3, 0, 0), InputButton(GLFW_KEY_S));
    EXPECT_EQ(Binding(7, 0, 1), StickButton(5));
    EXPECT_EQ(reloaded.GetRecords().size(), 2u);
}

// A record read from the file starts from the defaults for its name, each default filling both
// slots and a later one replacing an earlier one. Action 14 defaults to Space, then Enter, so both
// slots end as Enter. Attributes apply on top: 9-0="75" puts K in slot 0 while slot 1 keeps Space.
TEST_F(InputKeyConfigsTest, NameFillsBothSlotsWithTheLastDefault)
{
    m_dir.WriteFile(kFile, "<KeyConfigs>\n"
                           "\t<Controller Name=\"Keyboard\" 9-0=\"75\"/>\n"
                           "\t<Controller Name=\"XInput Controller 1\"/>\n"
                           "</KeyConfigs>\n");
    m_configs.Load();
    ASSERT_EQ(m_configs.GetRecords().size(), 2u);
    m_configs.GetForDevice(0);
    EXPECT_EQ(Binding(9, 0, 0), InputButton(GLFW_KEY_K));
    EXPECT_EQ(Binding(9, 1, 0), InputButton(GLFW_KEY_SPACE));
    EXPECT_EQ(Binding(14, 0, 0), InputButton(GLFW_KEY_ENTER));
    EXPECT_EQ(Binding(14, 1, 0), InputButton(GLFW_KEY_ENTER));
    EXPECT_EQ(Binding(0, 1, 0), InputButton(GLFW_KEY_A));

    // No pad is attached here; the name alone selects the pad defaults. An action without a
    // default stays at -1.
    const KeyConfig& pad = m_configs.GetRecords()[1];
    EXPECT_EQ(pad.bindings[0][0], static_cast<int32_t>(LEFT_STICK_LEFT));
    EXPECT_EQ(pad.bindings[0][1], static_cast<int32_t>(LEFT_STICK_LEFT));
    EXPECT_EQ(pad.bindings[14][1], static_cast<int32_t>(PAD_A));
    EXPECT_EQ(pad.bindings[16][0], -1);
}

TEST_F(InputKeyConfigsTest, AttributesOutsideTheTableAreIgnored)
{
    // The first nine attributes have a malformed name or an action or slot out of range and must
    // change nothing. The last four have valid names and odd values: text without digits gives 0,
    // 4294967295 wraps to -1, a number beyond 32 bits gives 0, and "12junk" gives 12.
    m_dir.WriteFile(kFile, "<KeyConfigs><Controller Name=\"Keyboard\" 30-0=\"1\" 1-5=\"1\" -1-0=\"1\" a-0=\"1\" "
                           "1-=\"1\" 10=\"1\" 0-0x=\"1\" 99999999999-0=\"1\" Other=\"1\" "
                           "2-1=\"abc\" 3-0=\"4294967295\" 4-0=\"99999999999\" 5-1=\"12junk\"/></KeyConfigs>");
    m_configs.Load();
    ASSERT_EQ(m_configs.GetRecords().size(), 1u);
    KeyConfig expected;
    expected.name = "Keyboard";
    // Writing both slots per pair reproduces the loader's rule that the last default for an action
    // wins.
    for (const ActionDefault& pair : DeviceKeyboard::DefaultBindings())
        expected.bindings[pair.action][0] = expected.bindings[pair.action][1] = static_cast<int32_t>(pair.button);
    expected.bindings[2][1] = 0;
    expected.bindings[3][0] = -1;
    expected.bindings[4][0] = 0;
    expected.bindings[5][1] = 12;
    const KeyConfig& record = m_configs.GetRecords()[0];
    for (int action = 0; action < kActionCount; ++action)
    {
        EXPECT_EQ(record.bindings[action][0], expected.bindings[action][0]) << action;
        EXPECT_EQ(record.bindings[action][1], expected.bindings[action][1]) << action;
    }
}

// Records are found by device name, so two sticks with equal names use one record, while each
// device keeps its own live bindings until GetForDevice runs for it.
TEST_F(InputKeyConfigsTest, ControllersOfOneProductShareARecord)
{
    AttachPad("Homemade Stick");
    AttachPad("Homemade Stick");
    m_configs.GetForDevice(1);
    m_configs.GetForDevice(2);
    EXPECT_EQ(m_configs.GetRecords().size(), 1u);

    m_manager.SetActionBinding(3, 0, 2, 1);
    m_configs.StoreDevice(1);
    EXPECT_EQ(Binding(3, 0, 2), kButtonNone) << "the other controller changes on its next attach";
    m_configs.GetForDevice(2);
    EXPECT_EQ(Binding(3, 0, 2), InputButton(2));

    KeyConfigs reloaded(m_manager);
    reloaded.SetFolder(m_dir.Path().c_str());
    reloaded.Load();
    // The third stick gets index 3, which was never stored, and still picks up the binding through
    // its name.
    AttachPad("Homemade Stick");
    reloaded.GetForDevice(3);
    EXPECT_EQ(Binding(3, 0, 3), InputButton(2));
}

TEST_F(InputKeyConfigsTest, LoadingTwiceAppendsAndTheFirstMatchWins)
{
    m_dir.WriteFile(kFile, "<KeyConfigs><Controller Name=\"Keyboard\" 9-0=\"75\"/>"
                           "<Controller Name=\"Keyboard\" 9-0=\"76\"/></KeyConfigs>");
    m_configs.Load();
    m_configs.Load();
    // Load neither clears the list nor merges equal names: two records per call, two calls, four
    // records. The lookup stops at the first, so K (75) wins over 76.
    EXPECT_EQ(m_configs.GetRecords().size(), 4u);
    m_configs.GetForDevice(0);
    EXPECT_EQ(Binding(9, 0, 0), InputButton(GLFW_KEY_K));
    m_configs.Clear();
    EXPECT_TRUE(m_configs.GetRecords().empty());
}

TEST_F(InputKeyConfigsTest, DamagedFileLoadsDefaultsWithAMessageAndIsKept)
{
    const struct
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"<KeyConfigs><Controller Name=\"Keyboard\" 9-0=\"75\"", "Error when parsing xml file"},
        {"\x01\x02 not a document", "Error when parsing xml file"},
        {"<Options><Controller Name=\"Keyboard\"/></Options>", "Could not find root node"},
        {"", "Could not find root node"},
    };
    for (const auto& c : cases)
    {
        CapturedLog log;
        // Removes the copy left by the previous case, so the check below proves that this Load
        // made it.
        std::filesystem::remove(m_dir / (std::string(kFile) + ".bad"));
        m_dir.WriteFile(kFile, c.text);
        m_configs.Clear();
        // A new record is taken from the live bindings, so they must be the defaults before
        // GetForDevice runs.
        m_manager.ResetBindings(0);
        m_configs.Load();
        EXPECT_TRUE(m_configs.GetRecords().empty()) << c.text;
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
        EXPECT_TRUE(log.Contains("are damaged; the default bindings are used")) << log.Text();
        EXPECT_FALSE(FileExists(kFile)) << c.text;
        EXPECT_EQ(m_dir.ReadFile(std::string(kFile) + ".bad"), c.text);

        m_configs.GetForDevice(0);
        ASSERT_EQ(m_configs.GetRecords().size(), 1u);
        EXPECT_EQ(m_configs.GetRecords()[0].bindings[9][0], GLFW_KEY_SPACE);
        EXPECT_EQ(m_configs.GetRecords()[0].bindings[14][1], GLFW_KEY_ENTER);
    }
}

TEST_F(InputKeyConfigsTest, DeeplyNestedFileIsKeptAsBadAndDefaultsLoad)
{
    // Two million levels overflowed the stack of the recursive parser in the release build.
    std::string text = "<KeyConfigs>";
    // The text is 12 + 2000000 * 3 = 6000012 bytes, under the 16 MiB limit, so depth and not size
    // is what gets it refused.
    for (int i = 0; i < 2000000; ++i)
        text += "<a>";
    CapturedLog log;
    m_dir.WriteFile(kFile, text);
    m_configs.Load();
    EXPECT_TRUE(m_configs.GetRecords().empty());
    EXPECT_TRUE(log.Contains("elements nested too deeply")) << log.Text();
    EXPECT_TRUE(log.Contains("are damaged; the default bindings are used")) << log.Text();
    EXPECT_FALSE(FileExists(kFile));
    EXPECT_TRUE(FileExists(std::string(kFile) + ".bad"));
    m_configs.GetForDevice(0);
    ASSERT_EQ(m_configs.GetRecords().size(), 1u);
    EXPECT_EQ(m_configs.GetRecords()[0].bindings[9][0], GLFW_KEY_SPACE);
}

TEST_F(InputKeyConfigsTest, OversizedFileIsRefusedUnread)
{
    CapturedLog log;
    m_dir.WriteFile(kFile, "<KeyConfigs><Controller Name=\"Keyboard\"/></KeyConfigs>");
    // Grows a small, well-formed document to 16777217 bytes, one past 16 MiB. The "too large"
    // message shows that size was the reason for the refusal.
    std::filesystem::resize_file(m_dir / kFile, 16u * 1024u * 1024u + 1u);
    m_configs.Load();
    EXPECT_TRUE(m_configs.GetRecords().empty());
    EXPECT_TRUE(log.Contains("too large")) << log.Text();
    EXPECT_TRUE(FileExists(std::string(kFile) + ".bad"));
}

} // namespace
