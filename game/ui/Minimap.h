#pragma once

#include <cstdint>

#include "Graphics/Font.h"
#include "Graphics/ImageManager.h"
#include "Math/Vector2.h"
#include "animation/ANM2.h"
#include "ui/HudFrame.h"

class Level;
class RoomDescriptor;

// The floor map of the HUD: a small 7 x 7 window around the current room and an expanded map
// of the whole 13 x 13 floor that the map action brings up. The rooms are drawn into one
// surface per layer only when the floor asks (Refresh); each frame only the surfaces are shown.
class Minimap
{
public:
    static constexpr int32_t kFloorCells = 13;
    static constexpr int32_t kMaxIconsPerRoom = 4;
    // The map action of the first player's controller.
    static constexpr int32_t kMapAction = 13;

    enum State : int32_t
    {
        StateSmall = 0,
        StateHeld = 1,
        StateExpanded = 2,
    };

    struct MapLayer
    {
        ANM2 Sprite;
        ZIRK::Graphics::ProceduralImageHandle Surface;
        float CellWidth = 0.0f;
        float CellHeight = 0.0f;
        float Margin = 0.0f;
        float Spacing = 0.0f;
        int32_t Columns = 0;
        int32_t Rows = 0;
        int32_t MaxIcons = 0;
        // The smallest and largest drawn positions, and the current room's centre.
        ZIRK::Math::Vector2 ExtentMin;
        ZIRK::Math::Vector2 ExtentMax;
        ZIRK::Math::Vector2 CurrentCentre;

        uint32_t SurfaceWidth() const;
        uint32_t SurfaceHeight() const;
    };

    Minimap();
    ~Minimap();
    Minimap(const Minimap&) = delete;
    Minimap& operator=(const Minimap&) = delete;

    // Loads both layers, their surfaces, the icons and the font; the map starts small. The
    // font follows the language option.
    void Init(const HudFrame& frame);
    // After a language change.
    void LoadResources(const HudFrame& frame);
    void ReloadFont(const HudFrame& frame);
    // Redraws both layers' surfaces from the floor (Minimap_Rooms.cpp).
    void Refresh(const HudFrame& frame);
    void RenderRooms(int32_t layer, const HudFrame& frame);
    // One logic frame of the map action and the shake.
    void Update(const HudFrame& frame);
    // The same with the map action held or not.
    void Step(bool held, const HudFrame& frame);
    // The map on screen, with the run timer and score (Minimap_Render.cpp).
    void Render(const HudFrame& frame);
    void RenderItemIcons(float alpha, const ZIRK::Math::Vector2& position);

    const MapLayer& GetLayer(int32_t layer) const { return m_layers[layer]; }
    // The map action as this frame reads it: the mods' hook first, else the first player's controller.
    bool IsActionHeld() const;

    int32_t CurrentState = StateSmall;
    bool Expanded = false;
    int32_t HeldFrames = 0;
    float ExpandedScale = 1.0f;
    float SmallAlpha = 0.0f;
    float LargeAlpha = 0.0f;
    int32_t ShakeFrames = 0;
    ZIRK::Math::Vector2 ShakeOffset;

private:
    void InitLayer(int32_t layer);
    // The layer's render image at the size its cells give.
    void CreateSurface(int32_t layer);
    void UpdateState(bool held);
    void DrawRoomFill(MapLayer& layer, Level& level, const RoomDescriptor& room,
                      const ZIRK::Math::Vector2& position, bool current);
    void DrawRoomIcons(MapLayer& layer, Level& level, const RoomDescriptor& room,
                       const ZIRK::Math::Vector2& position);
    void RenderSmallMap(float alpha, bool lost);
    void RenderExpandedMap(float alpha);
    void RenderTimerAndScore(float alpha, bool lost, float expandedAlpha);

    MapLayer m_layers[2];
    ANM2 m_itemIconsSprite;
    ANM2 m_pickupsSprite;
    ZIRK::Graphics::ImageHandle m_questionMarkImage;
    ZIRK::Graphics::Font m_font;
    // The run as the last step or frame handed it down.
    HudFrame m_frame;
};
