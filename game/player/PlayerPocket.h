#pragma once

#include <cstdint>

#include "Math/Vector2.h"

class PlayerView;

// The keys, coins and bombs a player carries, with the golden key and bomb, and the pocket
// slots for cards and pills with their use. Each count has its one home here, so the starting
// state, the doors and the floor hooks see the same value.
class PlayerPocket
{
public:
    static constexpr int32_t kMaxKeys = 99;
    static constexpr int32_t kMaxCoins = 99;
    static constexpr int32_t kMaxBombs = 99;
    static constexpr int32_t kPocketSlots = 2;
    // Use flags of UsePill: no lifting or face animation, no announcer line.
    static constexpr uint32_t kPillNoAnimation = 0x1;
    static constexpr uint32_t kPillNoAnnouncer = 0x2;

    struct PocketItem
    {
        int32_t Id = 0;
        bool IsCard = true;
    };

    // Empties the pocket, golden key, bomb and slots included.
    void Clear();
    // The counts a player type starts with, taken as they are: no caps, no item reactions.
    void SetStartingCounts(int32_t keys, int32_t coins, int32_t bombs);

    int32_t GetNumKeys() const { return m_keys; }
    void AddKeys(int32_t amount);
    int32_t GetNumCoins() const { return m_coins; }
    void AddCoins(int32_t amount);
    int32_t GetNumBombs() const { return m_bombs; }
    void AddBombs(int32_t amount);

    bool HasGoldenKey() const { return m_goldenKey; }
    void AddGoldenKey() { m_goldenKey = true; }
    void RemoveGoldenKey() { m_goldenKey = false; }
    bool HasGoldenBomb() const { return m_goldenBomb; }
    void AddGoldenBomb() { m_goldenBomb = true; }
    void RemoveGoldenBomb() { m_goldenBomb = false; }

    // True when a key is spent; the golden key opens without spending.
    bool TryUseKey();

    // The slots (PlayerPocket_Slots.cpp). A new item goes into slot 0 and pushes the older
    // back; with every usable slot full the item in slot 0 falls to the floor.
    // The record of a slot; a slot outside the pocket logs and answers an empty one.
    PocketItem GetPocketItem(int32_t slot) const;
    // The slot's id when it holds that kind, else 0.
    int32_t GetCard(int32_t slot) const;
    int32_t GetPill(int32_t slot) const;
    // A slot outside the pocket is left alone.
    void SetCard(int32_t slot, int32_t card);
    void SetPill(int32_t slot, int32_t colour);
    // Slot 0 is used or gone: the second slot moves up.
    void ShiftSlots();
    // The two slots change places when the second holds something.
    void SwapSlots();
    // 2 with one of the second-pocket collectibles, else 1.
    static int32_t UsableSlots(const PlayerView& player);
    void AddCard(PlayerView& player, int32_t card);
    void AddPill(PlayerView& player, int32_t colour);
    // A held item becomes a pickup at the position and leaves its slot.
    void DropPocketItem(PlayerView& player, int32_t slot, const ZIRK::Math::Vector2& position);
    // The item in slot 0 is used and leaves it; nothing for an empty slot.
    void UseFirstItem(PlayerView& player);

    // The cards' and pills' effects (PlayerPocket_Cards.cpp, PlayerPocket_Pills.cpp).
    void UseCard(PlayerView& player, int32_t card);
    // Carries out a pill effect for a pill of a colour (1 to 13, 0 for none): identifies the
    // colour, shows the name, counts the use and tells the mods.
    void UsePill(PlayerView& player, int32_t pillEffect, int32_t pillColor, uint32_t useFlags);
    // The voice line of a card or pill: played at once with delay 0, else queued.
    static void AnnounceVoice(PlayerView& player, int32_t sound, int32_t delay);

    // A card number or pill colour per slot; 0 is empty.
    PocketItem PocketItems[kPocketSlots];

private:
    void PushPocketItem(PlayerView& player, int32_t id, bool isCard);
    // The pocket's pill: the familiars hear of it, it is counted, and its statistics reach the
    // co-op babies.
    void UsePocketPill(PlayerView& player, int32_t colour);

    int32_t m_keys = 0;
    int32_t m_coins = 0;
    int32_t m_bombs = 0;
    bool m_goldenKey = false;
    bool m_goldenBomb = false;
};
