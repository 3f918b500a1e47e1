#pragma once

#include <cstdint>
#include <string>

namespace ZIRK::System {

// The user-content service: the items the user subscribed to and where they are installed.
// Not built yet: it can be enabled, but no item is ever subscribed.
class UgcManager
{
public:
    static constexpr uint32_t kStateSubscribed = 1;
    static constexpr uint32_t kStateInstalled = 4;

    void SetEnabled(bool enabled) { m_enabled = enabled ? 1 : 0; }
    bool IsEnabled() const { return m_enabled != 0; }

    // Fills up to capacity ids; returns how many there are.
    uint32_t GetSubscribedItems(uint64_t*, uint32_t) const { return 0; }
    uint32_t GetItemState(uint64_t) const { return 0; }
    // The folder the item is installed in; false when it is not known.
    bool GetItemInstallFolder(uint64_t, std::string&) const { return false; }

private:
    uint8_t m_enabled = 0;
};

extern UgcManager g_UgcManager;

} // namespace ZIRK::System
