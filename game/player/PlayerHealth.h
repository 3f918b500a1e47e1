#pragma once

#include <cstdint>

// A player's hearts, counted in half hearts except the bone hearts, which are whole.
class PlayerHealth
{
public:
    // No heart of any kind.
    void Clear();
    // Not built yet: red hearts without the health rules (soul and bone hearts, sounds);
    // adds half hearts up to MaxHearts.
    void AddHearts(int32_t halves);
    void SetFullHearts() { Hearts = MaxHearts; }

    int32_t MaxHearts = 0;
    int32_t Hearts = 0;
    int32_t EternalHearts = 0;
    int32_t SoulHearts = 0;
    // Bit i: the i-th soul heart is black.
    uint32_t BlackHearts = 0;
    // Hearts stored in the jar item, 0..8.
    int32_t JarHearts = 0;
    int32_t GoldenHearts = 0;
    int32_t BoneHearts = 0;
    // Bit i: heart slot i after the containers is a bone heart.
    uint32_t BoneHeartMask = 0;
    // Containers lent for the current room only, taken back when it is left.
    int32_t TemporaryHeartContainers = 0;
};
