/*
 * Keeps key bindings per device name in a list of records and moves them between an XML file and
 * the live devices. SetFolder must come before Load and Save, which do nothing without a path.
 * Load appends records; GetForDevice then pushes the matching record into a device, or makes a
 * record from the device. StoreDevice copies a device's bindings back into its record and writes
 * the whole list.
 */
#include "Input/KeyConfigs.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>

#include "Filesys/File.h"
#include "Filesys/SaveDataManager.h"
#include "Input/DeviceGamepad.h"
#include "Input/DeviceKeyboard.h"
#include "System/Log.h"
#include "System/XmlDocument.h"

namespace {

using ZIRK::Input::ActionDefault;
using ZIRK::Input::InputButton;
using ZIRK::Input::kActionCount;

// A whole unsigned decimal number filling [begin, end); false otherwise.
bool ParseIndex(const char* begin, const char* end, uint32_t& out)
{
    // Nine digits at most keep the sum inside 32 bits: 999999999 fits, while ten digits could
    // overflow. For "12" the loop makes 1, then 1 * 10 + 2 = 12.
    if (begin == end || end - begin > 9)
        return false;
    out = 0;
    for (const char* c = begin; c != end; ++c)
    {
        if (*c < '0' || *c > '9')
            return false;
        out = out * 10 + static_cast<uint32_t>(*c - '0');
    }
    return true;
}

// A button code as written ("%d"); text that is not a number reads as 0.
int32_t ParseButton(const char* text)
{
    // strtoll sets errno only on failure, so an old ERANGE would otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text || errno == ERANGE || value < INT32_MIN || value > static_cast<long long>(UINT32_MAX))
        return 0;
    // Signed and unsigned spellings of a 32-bit code meet here: 4294967295 and -1 both end as -1,
    // the empty slot. Text after the digits is ignored.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// A record naming a device kind starts from that kind's defaults, the last
// default of each action filling both of its slots.
void ApplyDefaults(KeyConfig& record)
{
    // Any name but "Keyboard", even an unknown one, gets the gamepad defaults.
    const std::span<const ActionDefault> defaults = record.name == "Keyboard"
                                                        ? ZIRK::Input::DeviceKeyboard::DefaultBindings()
                                                        : ZIRK::Input::DeviceGamepad::DefaultBindings();
    for (const ActionDefault& pair : defaults)
    {
        record.bindings[pair.action][0] = static_cast<int32_t>(pair.button);
        record.bindings[pair.action][1] = static_cast<int32_t>(pair.button);
    }
}

// Name resets the actions that have defaults, so it must come before the binding attributes or it
// would overwrite them; BuildDocument writes it first.
void ReadAttribute(KeyConfig& record, const XmlAttribute& attribute)
{
    const std::string_view name = attribute.Name();
    if (name == "Name")
    {
        record.name = attribute.Value();
        ApplyDefaults(record);
        return;
    }
    const size_t dash = name.find('-');
    uint32_t action = 0;
    uint32_t slot = 0;
    // "12-1" gives action 12 and slot 1. A name without a dash is skipped, and so is "1-2-3",
    // because "2-3" is not a number.
    if (dash == std::string_view::npos || !ParseIndex(name.data(), name.data() + dash, action) ||
        !ParseIndex(name.data() + dash + 1, name.data() + name.size(), slot))
        return;
    // Indexes from the file are checked before they reach the array: with 27 actions "26-1" is the
    // last cell and "27-0" is dropped.
    if (action < static_cast<uint32_t>(kActionCount) && slot < 2)
        record.bindings[action][slot] = ParseButton(attribute.Value());
}

void CopyDeviceBindings(const ZIRK::Input::InputDeviceBase& device, KeyConfig& record)
{
    for (int action = 0; action < kActionCount; ++action)
    {
        InputButton bindings[2] = {ZIRK::Input::kButtonNone, ZIRK::Input::kButtonNone};
        device.GetActionBindings(action, bindings);
        record.bindings[action][0] = static_cast<int32_t>(bindings[0]);
        record.bindings[action][1] = static_cast<int32_t>(bindings[1]);
    }
}

} // namespace

void KeyConfigs::SetFolder(const char* folder)
{
    m_path = folder != nullptr ? folder : "";
    if (!m_path.empty() && m_path.back() != '/')
        m_path += '/';
    m_path += kFileName;
}

void KeyConfigs::Load()
{
    if (m_path.empty())
        return;
    std::unique_ptr<ZIRK::Filesys::File> file(ZIRK::Filesys::g_SaveDataManager.OpenRead(m_path.c_str()));
    if (!file)
        return;
    const uint32_t length = file->GetLength();
    bool damaged = length > kMaxFileSize;
    if (damaged)
        Log(LOG_ERROR, "%s is too large to be key configurations (%u bytes)\n", m_path.c_str(), length);
    else
    {
        std::vector<char> text(length + 1, '\0');
        // A failed read says nothing about the content, so the file stays where it is and does not
        // count as damaged.
        if (file->Read(text.data(), 1, length) != length)
        {
            Log(LOG_ERROR, "Could not read %s\n", m_path.c_str());
            return;
        }
        damaged = !LoadFromText(text.data(), m_path.c_str());
    }
    if (!damaged)
        return;
    // Closes the file before KeepBadFile works on the same path, since some systems refuse to
    // rename an open file.
    file.reset();
    Log(LOG_WARN, "The key configurations in %s are damaged; the default bindings are used\n", m_path.c_str());
    ZIRK::Filesys::g_SaveDataManager.KeepBadFile(m_path.c_str());
}

// Parsing and the root check come before the first append, so a false result leaves m_records as
// it was. Loading twice appends twice; FindRecord then returns the first record of a name.
bool KeyConfigs::LoadFromText(char* text, const char* source)
{
    XmlDocument document;
    if (document.ParseInPlace(text, source, LOG_ERROR) != XmlDocument::Result::Parsed)
        return false;
    const XmlNode root = document.Root("KeyConfigs");
    if (!root)
    {
        Log(LOG_ASSERT, "Could not find root node KeyConfigs in %s\n", source);
        return false;
    }
    for (XmlNode child = root.FirstChild(); child; child = child.Next())
    {
        KeyConfig& record = m_records.emplace_back();
        for (XmlAttribute attribute = child.FirstAttribute(); attribute; attribute = attribute.Next())
            ReadAttribute(record, attribute);
    }
    return true;
}

std::string KeyConfigs::BuildDocument() const
{
    XmlDocument document;
    const XmlNode root = document.AddElement(XmlNode(), "KeyConfigs");
    for (const KeyConfig& record : m_records)
    {
        const XmlNode node = document.AddElement(root, "Controller");
        document.AddAttribute(node, "Name", record.name);
        // Empty slots are written too, as -1: a cell left out could come back as the default that
        // Name fills in.
        for (int action = 0; action < kActionCount; ++action)
        {
            for (int slot = 0; slot < 2; ++slot)
            {
                char key[16];
                char value[16];
                std::snprintf(key, sizeof(key), "%u-%u", static_cast<unsigned>(action), static_cast<unsigned>(slot));
                std::snprintf(value, sizeof(value), "%d", record.bindings[action][slot]);
                document.AddAttribute(node, key, value);
            }
        }
    }
    return document.Print();
}

bool KeyConfigs::Save() const
{
    if (m_path.empty())
        return false;
    const std::string text = BuildDocument();
    return ZIRK::Filesys::g_SaveDataManager.WriteFileAtomically(m_path.c_str(), text.data(),
                                                                 static_cast<uint32_t>(text.size()));
}

// The pointer goes into the vector, so it lasts only until a record is added or the list is
// cleared.
KeyConfig* KeyConfigs::FindRecord(const char* name)
{
    for (KeyConfig& record : m_records)
    {
        if (record.name == name)
            return &record;
    }
    return nullptr;
}

void KeyConfigs::GetForDevice(int deviceIndex)
{
    ZIRK::Input::InputDeviceBase* device = m_input.FindDevice(deviceIndex);
    if (device == nullptr || device->GetName() == nullptr)
        return;
    if (const KeyConfig* record = FindRecord(device->GetName()))
    {
        for (int action = 0; action < kActionCount; ++action)
        {
            for (int slot = 0; slot < 2; ++slot)
                device->SetActionBinding(action, slot, static_cast<InputButton>(record->bindings[action][slot]));
        }
        return;
    }
    KeyConfig& made = m_records.emplace_back();
    made.name = device->GetName();
    CopyDeviceBindings(*device, made);
}

void KeyConfigs::StoreDevice(int deviceIndex)
{
    const ZIRK::Input::InputDeviceBase* device = m_input.FindDevice(deviceIndex);
    if (device != nullptr && device->GetName() != nullptr)
    {
        // Only an existing record is updated, so GetForDevice or Load has to have made one. The
        // Save below runs even when nothing was found.
        if (KeyConfig* record = FindRecord(device->GetName()))
            CopyDeviceBindings(*device, *record);
    }
    Save();
}
