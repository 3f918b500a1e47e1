#pragma once

#include <cstdint>

class PlayerView;

// A player's hearts, counted in half hearts except the bone hearts, which are whole. The heart
// slots after the containers are the soul hearts (rounded up to whole hearts) and the bone
// hearts in one sequence. The rules over every kind of heart are here, read against the owner's
// type and items; without an owner the hearts follow the plain character's rules.
class PlayerHealth
{
public:
    static constexpr int32_t kMaxJarHearts = 8;

    explicit PlayerHealth(PlayerView* owner = nullptr) : Owner(owner) {}

    // No heart of any kind; the owner stays.
    void Clear();

    // Half hearts of containers, soul and bone hearts together; smaller for the co-op baby and
    // the halves of the split character.
    int32_t GetHeartLimit() const;
    // Red halves the hearts can hold: the containers and, for a type that keeps them, the bone
    // hearts.
    int32_t GetEffectiveMaxHearts() const;
    void AddMaxHearts(int32_t amount, bool ignoreCap);
    void AddHearts(int32_t amount);
    void AddEternalHearts(int32_t amount);
    void AddSoulHearts(int32_t amount);
    void AddBlackHearts(int32_t amount);
    // Clears the black mark of the soul heart holding half h, then keeps the layout valid.
    void RemoveBlackHeart(int32_t half);
    void AddBoneHearts(int32_t amount);
    void AddGoldenHearts(int32_t amount);
    void SetFullHearts();
    // Red hearts and their containers go, on the sub-player too.
    void ClearRedHearts();
    // Soul, black, eternal and bone hearts go.
    void ClearOtherHearts();
    // A held eternal heart becomes a filled container when a floor begins.
    void TurnEternalHeartIntoContainer();
    bool HasFullHearts() const;
    bool HasFullHeartsAndSoulHearts() const;
    bool CanPickRedHearts() const;
    bool CanPickSoulHearts() const;
    bool CanPickBlackHearts() const;
    bool CanPickBoneHearts() const;
    bool CanPickGoldenHearts() const;
    // Golden hearts crumble into coins for each filled heart slot lost since the last call.
    void SpawnWaveBossCoins();

    // Takes a hit's halves: soul and black hearts pay first, then a bone heart breaks, then red
    // hearts pay; an eternal heart soaks up what would empty the last of them.
    void LoseHearts(int32_t hearts, uint32_t flags);

    // True for an odd soul half (counted from 1) whose soul heart is black.
    bool IsBlackHeart(int32_t half) const;
    bool IsBoneHeart(int32_t slot) const;
    // Heart slots that hold something: red-filled containers, soul hearts and bone hearts.
    int32_t FilledSlots() const;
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
    // The player holding these hearts.
    PlayerView* Owner = nullptr;

private:
    // The owner's player type; the plain character's without an owner, so the type rules that
    // reach the owner only run with one.
    int32_t Type() const;
    bool IsCoopBaby() const;
    bool Holds(int32_t collectible) const;
    // The linked second player's hearts, for the types that hand some kinds on; null without.
    PlayerHealth* SubHealth() const;
    void ReevaluateHeartDamage();
    void ClearBlackMark(int32_t half);
    void BreakGoldenHearts(int32_t lost);
    void FreezeEnemiesInGold();

    int32_t SoulHalvesThatPay() const;
    void PayWithSoulHearts(int32_t hearts);
    void BreakBoneHeart(int32_t hearts, uint32_t flags);
    void PayWithRedHearts(int32_t hearts, uint32_t flags);
};
