#pragma once

#include <cstdint>
#include <vector>

#include "animation/ANM2.h"
#include "entity/Entity.h"

class Entity_Player;

// A slot: a machine or figure that reacts when the first player pays it by touch.
class Entity_Slot : public Entity
{
public:
    void Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed) override;
    void Update() override;
    void Render(const ZIRK::Math::Vector2& offset) override;
    // True only when the machine broke by this call.
    bool TakeDamage(float damage, uint32_t flags, EntityRef source, int32_t countdown) override;
    bool HandleCollision(Entity* other, bool first) override;
    uint32_t GetCollisionGroups() const override;
    // A broken or paid-out machine is not kept, unless its kind stays.
    bool IsSavedWithRoom(bool roomClear) const override;
    bool WriteSavedFields(SavedEntity& record) override;
    void RestoreSavedFields(const SavedEntity& record, const ZIRK::Math::Vector2& roomTopLeft,
                            const ZIRK::Math::Vector2& roomSize) override;

    // Layers 1-3 of the current animation show the hundreds, tens and ones of value.
    void ShowCounter(int32_t value);
    static const char* RandomJamAnimation();
    // The loot of a machine that breaks.
    void DropLoot();
    // The wardrobe: the player's form and item costumes shuffled.
    void ShuffleCostumes(Entity_Player& player);
    // Where a collectible the machine leaves behind is put.
    ZIRK::Math::Vector2 FindPrizePosition() const;

    // 0 appearing, 1 idle, 2 paid and answering, 3 broken or jammed, 4 leaving, 5 shell chosen.
    int32_t State = 0;
    // The payout chosen: a reel result, a pickup variant or a prize kind.
    int32_t Prize = 0;
    int16_t ShellIndex = 0;
    // Frames until it may be paid again (the reels' stop for the reel machine); also the
    // appearing frames.
    int16_t Timer = 0;
    // Gifts since the last payout, or coins since the last restock.
    int32_t UseCount = 0;
    int32_t RestockCount = 0;
    // Set by every touch of a main player; counts down each update.
    int16_t TouchTimer = 0;
    // Updates in a row with TouchTimer running.
    int16_t TouchStreak = 0;
    // The prize symbols of the shell game.
    ANM2 PrizeSprite;

private:
    bool TakePayment(Entity_Player& player);
    void StartShuffle();
    void AnswerPayment(Entity_Player& player);
    void RunPayout();
    void DrawReels();
    void PayReels();
    void PayBloodMachine();
    void PayFortuneMachine();
    void PayBeggar();
    void PayDevilBeggar();
    void PayShellGame();
    void PayKeyBeggar();
    void PayBombBeggar();
    void PayDonation();
    void PayWaveDonation();
    void PayRestockCoin();
    void Restock();
    void Explode();
    bool OnPrizeEvent();
    ZIRK::Math::Vector2 Launch(RNG& directions) const;
    ZIRK::Math::Vector2 LaunchRandom() const;
    Entity* Throw(int32_t variant, int32_t subtype = 0);
    Entity* ThrowWith(const ZIRK::Math::Vector2& velocity, int32_t variant, int32_t subtype = 0);
    void LeaveWithCollectible(int32_t collectible);
    void TurnIntoCollectible(int32_t collectible, int32_t overlayFrame);
    void ThrowLootCoins(RNG& directions, int32_t count);
    void DropGeneralLoot(RNG& directions);
    void DonationExplosion(int32_t counter);
    void StartAnimation(const char* name);

    // The throw directions of the current payout or loot.
    RNG m_throwRng;
};

// The null items of the form costumes and the list each goes to (true for list B).
struct SlotFormCostume
{
    int32_t NullItem;
    bool ListB;
};
// Which form costumes a player carries, and which null item and collectibles the wardrobe adds.
struct WardrobeChoice
{
    std::vector<int32_t> Removed;
    int32_t AddedForm = 0;
    int32_t AddedFlying = 0;
    std::vector<int32_t> AddedItems;
};
WardrobeChoice ChooseWardrobeCostumes(const int32_t* formCounters, int32_t formCount, const std::vector<int32_t>& flying,
                                      const std::vector<int32_t>& others, RNG& rng);
