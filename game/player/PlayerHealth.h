#pragma once

#include <cstdint>

// A player's hearts, counted in half hearts except the bone hearts, which are whole. The heart
// slots after the containers are the soul hearts (rounded up to whole hearts) and the bone
// hearts in one sequence; the rules that keep that layout valid are here, the rules that
// depend on the player's type and items are the player's.
class PlayerHealth
{
public:
    static constexpr int32_t kMaxJarHearts = 8;

    // No heart of any kind.
    void Clear();

    // True for an odd soul half (counted from 1) whose soul heart is black.
    bool IsBlackHeart(int32_t half) const;
    bool IsBoneHeart(int32_t slot) const;
    // Heart slots that hold something: red-filled containers, soul hearts and bone hearts.
    int32_t FilledSlots() const;
    // Clears the black mark of the soul heart holding half h.
    void RemoveBlackHeart(int32_t half);
    // Sets the black marks for amount more soul halves about to be added on top, or, with no
    // room left below limit, blackens existing soul hearts from the top.
    void MarkBlackHearts(int32_t amount, int32_t limit);
    // After soul hearts changed: marks above the soul hearts move down onto the highest ones
    // that are not black, so a black heart is not lost when soul hearts go from below.
    void NormaliseBlackHearts();
    // After any heart change: bone hearts fit under limit and the mask marks exactly them,
    // within the soul and bone sequence.
    void NormaliseBoneHearts(int32_t limit);
    // Adds up to amount bone hearts that fit under limit, marking the slots after the last.
    void AddBoneHeartSlots(int32_t amount, int32_t limit);
    // True when a soul heart that is not black is left to blacken.
    bool HasUnblackenedSoulHeart() const;

    int32_t MaxHearts = 0;
    int32_t Hearts = 0;
    int32_t EternalHearts = 0;
    int32_t SoulHearts = 0;
    // Bit i: the i-th soul heart is black.
    uint32_t BlackHearts = 0;
    // Hearts stored in the jar item, 0..8.
    int32_t JarHearts = 0;
    int32_t GoldenHearts = 0;
    // Filled slots when the golden hearts were last checked; a drop breaks golden hearts.
    int32_t GoldenHeartsShown = 0;
    int32_t BoneHearts = 0;
    // Bit i: heart slot i after the containers is a bone heart.
    uint32_t BoneHeartMask = 0;
    // Containers lent for the current room only, taken back when it is left.
    int32_t TemporaryHeartContainers = 0;
};
