#pragma once

#include <cstdint>
#include <string>

#include "Math/RNG.h"
#include "animation/ColorMod.h"
#include "grid/GridEntity.h"

class Entity_Player;

// A pile of poop in one of seven colours. Hits take it through four damage steps; the last
// one drops pickups or sets off an effect by colour. Red piles hurt on touch and grow back,
// white piles give nearby players an aura, and a pile under the player lets it walk out.
class GridEntity_Poop : public GridEntity
{
public:
    enum Colour : uint32_t
    {
        Normal = 0,
        Red = 1,
        Corn = 2,
        Gold = 3,
        Rainbow = 4,
        Black = 5,
        White = 6,
    };
    static constexpr int32_t kStateBroken = 4;
    static constexpr int32_t kReviveFrames = 120;

    void Update() override;
    void Render(const ZIRK::Math::Vector2& offset) override { RenderSprite(offset); }
    bool Hurt(int32_t damage) override;

    // A red pile breaks and starts to grow back; other colours are left alone.
    void RespawnRedPoop();
    // Lets the pile drop fewer pickups when it breaks (piles monsters leave behind).
    void ReduceSpawnRate();
    // The colour the pile hands to the trail of a player walking over it.
    ColorMod GetTrailColor() const;

    // Frames until a broken red pile grows back; 0 when idle.
    int32_t ReviveTimer = 0;
    // Kept for scripts only.
    std::string StateAnimation;
    // The first player stood on the cell when the pile was loaded.
    bool UnderPlayer = false;
    // Suppresses most of the pile's drops.
    bool ReducedSpawnRate = false;

protected:
    void LoadGraphics() override;

private:
    void SetPath(int32_t value);
    void ShowStateEnd();
    void LoadSheet();
    void LoadWhiteGlow();
    void TurnNormal();
    void UpdateUnderPlayer(Entity_Player* player);
    void SpawnParticles(int32_t count) const;
    void Break();
    void DropByColour();
    void DropGold(RNG& drops) const;
    void DropRainbow() const;
    void DropBlack(RNG& drops) const;
    void DropPlain(RNG& drops) const;
    void GrantItemBonuses() const;
    ColorMod ParticleColor() const;
};
