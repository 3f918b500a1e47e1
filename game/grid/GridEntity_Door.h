#pragma once

#include <cstdint>
#include <string>

#include "Math/Vector2.h"
#include "animation/ANM2.h"
#include "grid/GridEntity.h"

// A door in one of the room's eight slots, leading to a neighbouring room of the floor. The
// two room types it joins fix its variant (locked, barred, hidden ...) once; its state moves
// between closed and open through keys, coins, blasts and the room's requests.
class GridEntity_Door : public GridEntity
{
public:
    enum eState : int32_t
    {
        STATE_UNSET = 0,
        STATE_CLOSED = 1,
        STATE_OPEN = 2,
        STATE_HALF_UNLOCKED = 3,
        STATE_DAMAGED = 4,
    };
    enum eVariant : int32_t
    {
        VARIANT_UNSET = 0,
        VARIANT_LOCKED = 1,
        VARIANT_DOUBLE_LOCK = 2,
        VARIANT_CRACKED = 3,
        VARIANT_BARS = 4,
        VARIANT_KEY_FAMILIAR_TARGET = 5,
        VARIANT_WAVE_BARS = 6,
        VARIANT_HIDDEN = 7,
        VARIANT_UNLOCKED = 8,
    };

    // Closes a door left unset or open, forgets its rooms and remembers the frame it came.
    void LoadGraphics() override;
    void Update() override;
    void Render(const ZIRK::Math::Vector2& offset) override;
    // Always a blast: the door only yields to explosions.
    bool Destroy(bool immediate) override;

    // Turns both sprites to face out of the wall the direction names.
    void SetDirection(int32_t direction);
    // Fixes the variant on the first call, then picks the sprites and plays the state.
    void SetRoomTypes(int32_t currentType, int32_t targetType);
    void LoadSprite();
    // The room may choose its backdrop after its doors were dressed: a door whose sheet
    // follows the backdrop takes the room's present one, keeping its animation.
    void FollowRoomBackdrop();
    void PlayStateAnimation();

    void Open();
    void Close(bool force);
    void Bar();
    void SetLocked(bool locked);
    // Pays with a key or a coin unless forced; false while a double lock keeps its second chain.
    bool TryUnlock(bool force);
    bool CanBlowOpen() const;
    bool TryBlowOpen(bool fromExplosion);
    void SpawnDust();

    eState GetState() const { return static_cast<eState>(m_desc.State); }
    void SetState(eState state) { m_desc.State = state; }
    eVariant GetDoorVariant() const { return static_cast<eVariant>(m_desc.Variant); }
    void SetDoorVariant(eVariant variant) { m_desc.Variant = static_cast<uint32_t>(variant); }
    bool IsOpen() const { return m_desc.State == STATE_OPEN; }
    bool IsLocked() const { return m_desc.Variant >= VARIANT_LOCKED && m_desc.Variant <= VARIANT_KEY_FAMILIAR_TARGET; }
    bool IsKeyFamiliarTarget() const { return m_desc.Variant == VARIANT_KEY_FAMILIAR_TARGET; }
    // True when the target or current room is of that type.
    bool IsRoomType(int32_t roomType) const;
    // Such a door costs a coin instead of a key.
    bool IsTargetRoomArcade() const;
    const ZIRK::Math::Vector2& GetSpriteOffset() const { return m_sprite.GetOffset(); }
    ANM2& GetSprite() { return m_sprite; }
    const ANM2& GetSprite() const { return m_sprite; }
    // The centre of the door's cell in room units.
    ZIRK::Math::Vector2 GetCellCentre() const;

    int32_t Slot = 0;
    int32_t CurrentRoomType = 0;
    int32_t TargetRoomType = 0;
    int32_t Direction = -1;
    ANM2 ExtraSprite;
    bool ExtraVisible = false;
    bool Busted = false;
    int32_t TargetRoomIndex = -1;
    int32_t PreviousState = 0;
    int32_t PreviousVariant = 0;
    std::string OpenAnimation;
    std::string CloseAnimation;
    std::string LockedAnimation;
    std::string OpenLockedAnimation;

private:
    // Where a sprite stands in its animation, kept across a reload.
    struct SpritePose
    {
        std::string Name;
        int32_t Frame = 0;
        bool Playing = false;

        static SpritePose Of(const ANM2& sprite);
        void ApplyTo(ANM2& sprite) const;
    };
    // The sheet was chosen by no backdrop.
    static constexpr int32_t kAnyBackdrop = -1;

    eVariant ChooseVariant() const;
    // Loads the main sprite and names its animations; the offset distance comes back.
    float LoadMainSprite();
    void LoadNormalDoor();
    void LoadExtraSprite();
    void PlayClosedAnimation(int32_t age, bool golden);
    void PlayOpenAnimation(int32_t age, bool golden);
    void UpdateCollision();
    void UpdateOpenedAnimation();
    void UpdateCurseDamage();
    void UpdateScreenShake();
    static bool IsSecretType(int32_t type);
    bool IsSecretRoomDoor() const;
    bool HasMinibossInRoom() const;
    bool IsSealedBossDoor() const;
    // The wave exit's bars hold until enough waves are beaten.
    bool WaveExitStillBarred() const;
    bool IsWaveTreasureTarget() const;
    void SpawnRubble(int32_t effectVariant);
    // True when the first player pays for the lock (or need not).
    bool PayForUnlock(bool arcade) const;

    ANM2 m_sprite;
    int32_t m_initFrame = 0;
    // The backdrop the sheets were chosen by.
    int32_t m_sheetBackdrop = kAnyBackdrop;
};
