#pragma once

#include <cstdint>
#include <string>

#include "Input/InputButton.h"

// The saved bindings of one kind of input device, keyed by the device's name.
struct KeyConfig
{
    std::string name;
    // Button codes per action and slot, -1 for an empty slot.
    int32_t bindings[ZIRK::Input::kActionCount][2];

    KeyConfig()
    {
        for (auto& slots : bindings)
            slots[0] = slots[1] = -1;
    }
};
