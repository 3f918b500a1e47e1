#pragma once

#include <cstdint>

#include "Graphics/ImageManager.h"
#include "grid/GridEntity.h"

// A hole in the floor. Its frame joins it to the pits around it so that neighbouring pits
// draw as one hole; a bridge makes it walkable and a ladder lets the player across.
class GridEntity_Pit : public GridEntity
{
public:
    static constexpr int32_t kStateOpen = 0;
    static constexpr int32_t kStateBridge = 1;

    // Which of the eight cells around a pit hold pits, as bits.
    enum Neighbour : uint32_t
    {
        Left = 1,
        Up = 2,
        Right = 4,
        Down = 8,
        UpLeft = 16,
        UpRight = 32,
        DownLeft = 64,
        DownRight = 128,
    };

    // The frame (0..32) of the "pit" animation for the pits around: a lone pit takes frame
    // 16 when alternate is set, else 0.
    static int32_t ChooseFrame(uint32_t neighbours, bool alternate);

    void PostInit() override;
    void Update() override;
    void Render(const ZIRK::Math::Vector2& offset) override;

    // Collision and path value from the state and the ladder.
    void UpdateCollision();
    void SetLadder(bool ladder);
    void MakeBridge();

    ZIRK::Graphics::ImageHandle BridgeImage;
    bool HasLadder = false;

protected:
    void LoadGraphics() override;

private:
    void SetPath(int32_t value);
    void LoadWaterSprite(int32_t backdrop);
    void LoadDrySprite(int32_t backdrop);
    uint32_t FindNeighbours() const;
};
