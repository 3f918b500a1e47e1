#pragma once

#include <cstdint>
#include <memory>

#include "app/Manager.h"

// The "PopUps" option is the Manager's; an import switches it off and back on. Saves stay local.
class PopUpsOn
{
public:
    PopUpsOn()
    {
        g_Manager = m_manager.get();
        m_manager->GetOptions().PopUps = 1;
        m_manager->GetOptions().CloudSaves = 0;
    }
    ~PopUpsOn() { g_Manager = nullptr; }
    PopUpsOn(const PopUpsOn&) = delete;
    PopUpsOn& operator=(const PopUpsOn&) = delete;
    uint8_t Value() const { return m_manager->GetOptions().PopUps; }

private:
    std::unique_ptr<Manager> m_manager = std::make_unique<Manager>();
};

