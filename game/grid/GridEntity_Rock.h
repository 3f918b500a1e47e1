#pragma once

#include <cstdint>
#include <string>

#include "Math/RNG.h"
#include "Math/Vector2.h"
#include "grid/GridEntity.h"

// The breakable rocks: plain, block, tinted, bomb, alt and super-special kinds in one class
// that switches on the kind. Plain rocks side by side may merge into big rocks; breaking one
// leaves rubble and drops by kind. Hits do nothing; only Destroy breaks a rock.
class GridEntity_Rock : public GridEntity
{
public:
    static constexpr int32_t kStateIntact = 1;
    static constexpr int32_t kStateBroken = 2;
    static constexpr int32_t kStateLit = 3;
    static constexpr int32_t kStateCracked = 4;
    static constexpr int32_t kMaxRubble = 2;

    void PostInit() override;
    void Update() override;
    void Render(const ZIRK::Math::Vector2& offset) override;
    bool Destroy(bool immediate) override;

    // 0..7 makes the cell that part of a big rock; a negative frame turns it back into a
    // plain rock with a freshly drawn frame.
    void SetBigRockFrame(int32_t frame);
    // -1 for a cell that is no big-rock part.
    int32_t GetBigRockFrame() const;
    // Shows the frame the variant names, without playing.
    void UpdateAnimFrame();
    // 1..4 by the current room's backdrop.
    static int32_t GetAltRockType();
    const std::string& GetRubbleAnim() const { return m_rubbleAnim; }
    void SetRubbleAnim(const std::string& anim) { m_rubbleAnim = anim; }
    int32_t GetRubbleCount() const { return m_rubbleCount; }
    const ZIRK::Math::Vector2& GetRubbleOffset(int32_t piece) const { return m_rubbleOffsets[piece]; }

    std::string Anim;
    // Fuse of a lit bomb rock, in updates.
    int32_t FrameCnt = 0;

protected:
    void LoadGraphics() override;

private:
    // One destroy call's drop generators and position.
    struct Breaking
    {
        RNG Drops;
        RNG Directions;
        ZIRK::Math::Vector2 Position;
    };

    void ChoosePlainFrame();
    void SetAnimByType();
    void AddRubble();
    void UpdateHighlight();
    bool IsHighlightEligible() const;
    GridEntity_Rock* NeighbourRock(int32_t columnStep, int32_t rowStep) const;
    bool IsPlainNeighbour(int32_t columnStep, int32_t rowStep) const;
    void SetNeighbourFrame(int32_t columnStep, int32_t rowStep, int32_t frame) const;
    void SplitBigRock();
    void SetPath(int32_t value);
    void CountAndDust(Breaking& breaking) const;
    bool DestroyBombRock();
    void Explode();
    void Break(Breaking& breaking);
    void PlayBreakSound() const;
    ZIRK::Math::Vector2 FreeDirection(Breaking& breaking) const;
    void DropTinted(Breaking& breaking, bool superSpecial) const;
    void DropTintedBonus(Breaking& breaking) const;
    void DropAlt(Breaking& breaking) const;
    bool DropAltCollectible(Breaking& breaking, int32_t altType) const;
    bool DropAltTrinket(int32_t altType) const;
    void DropAltSurprise(Breaking& breaking, int32_t altType) const;
    void DropAltPickups(Breaking& breaking, int32_t altType) const;
    // Last step of a destroy: the cell may give way to the crawl space's stairs, which
    // deletes this rock.
    void RevealCrawlSpace() const;
    void RenderSprite(const ZIRK::Math::Vector2& position);

    std::string m_rubbleAnim;
    // The rubble pieces drawn while broken, at most two per load.
    ZIRK::Math::Vector2 m_rubbleOffsets[kMaxRubble];
    int32_t m_rubbleCount = 0;
};
