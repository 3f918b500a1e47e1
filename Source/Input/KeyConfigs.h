#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Input/KeyConfig.h"
#include "Input/Manager.h"

// The player's bindings per kind of input device, kept in "inputconfigs.dat"
// in the save folder. Every device with the same name shares one record.
class KeyConfigs
{
public:
    static constexpr const char* kFileName = "inputconfigs.dat";
    // Far above any real file; a larger one is treated as damaged.
    static constexpr uint32_t kMaxFileSize = 16u * 1024u * 1024u;

    explicit KeyConfigs(ZIRK::Input::ManagerBase& input = ZIRK::Input::g_InputManager) : m_input(input) {}

    // The save folder the file lives in.
    void SetFolder(const char* folder);
    // Appends the records of the file. A damaged file adds nothing, is kept
    // beside as ".bad", and the devices keep their default bindings.
    void Load();
    // Rewrites the file from the whole list; false when nothing was written.
    bool Save() const;
    // Applies the record named after the device, or records the device's
    // current bindings when there is none.
    void GetForDevice(int deviceIndex);
    // Stores the device's current bindings in its record and saves.
    void StoreDevice(int deviceIndex);
    void Clear() { m_records.clear(); }

    // Appends the records of one document (text is changed while parsed);
    // false when the document is damaged.
    bool LoadFromText(char* text, const char* source);
    std::string BuildDocument() const;
    const std::vector<KeyConfig>& GetRecords() const { return m_records; }

private:
    KeyConfig* FindRecord(const char* name);

    ZIRK::Input::ManagerBase& m_input;
    std::string m_path;
    std::vector<KeyConfig> m_records;
};
