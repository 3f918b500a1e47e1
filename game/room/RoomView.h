#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Graphics/BlendMode.h"
#include "Graphics/ImageManager.h"
#include "Graphics/ProceduralImageBase.h"
#include "Math/Vector2.h"
#include "animation/ANM2.h"
#include "animation/ColorMod.h"
#include "room/BackdropRoom.h"
#include "room/Camera.h"
#include "room/FXLayers.h"
#include "room/RoomLighting.h"
#include "room/RoomSurfaces.h"
#include "room/ShockwaveParams.h"
#include "room/SurfacePixels.h"
#include "roomgrid/RoomGrid.h"

class Backdrop;
class Entity;
class Level;
class Room;

// How the room is seen: its backdrop, the render passes and the surfaces they draw through,
// the lights, the shockwave rings and the camera. It reads the room it draws through the
// reference it is given and owns nothing of the room's contents.
class RoomView
{
public:
    // The "config.ini" switches of the render passes, set by the game before each frame.
    struct RenderSettings
    {
        bool Lighting = true;
        bool Shockwave = true;
        bool Caustics = true;
        bool WaterSurface = true;
        // The floor's stage number, and whether the run is in a wave mode.
        int32_t Stage = 1;
        bool WaveMode = false;
        // The floor's stage type, the game's darkness (0..1) with the level it moves towards,
        // and whether the darkness curse is in force: they decide the light map and its
        // strength.
        int32_t StageType = 0;
        float Darkness = 0.0f;
        float DarknessTarget = 0.0f;
        bool DarknessCurse = false;
        // Named in the debug text of the room; set while that text is shown.
        std::string StageName;
    };

    static constexpr int kShockwaveCount = 2;

    explicit RoomView(Room& room);
    ~RoomView();
    RoomView(const RoomView&) = delete;
    RoomView& operator=(const RoomView&) = delete;

    RenderSettings Rendering;
    ColorMod FloorColor;
    ColorMod WallColor;
    // Above 0 the floor is seen through the moving water surface.
    float WaterAmount = 0.0f;

    // Backdrop.
    void InitBackdrop(const Level& level, bool waveMode, bool alternateControls);
    int32_t ChooseBackdropType(const Level& level, bool waveMode) const;
    bool HasBackdrop() const { return m_backdrop != nullptr; }
    int GetBackdropType() const;
    void SetBackdropType(int32_t type, const Level& level);
    // Once a backdrop was painted, every room entered is painted as it is built; before
    // that (no screen yet) only its type is chosen.
    void ChooseOrPaintBackdrop();
    Backdrop* GetPaintedBackdrop() const { return m_backdrop.get(); }
    ZIRK::Graphics::ProceduralImageBase* GetFloorSurface() const { return m_floorSurface.Get(); }
    ZIRK::Graphics::ProceduralImageBase* GetWallSurface() const { return m_wallSurface.Get(); }
    void SetBackdropSurfaces(const ZIRK::Graphics::ProceduralImageHandle& floor,
                             const ZIRK::Graphics::ProceduralImageHandle& wall);
    const SurfacePixels& GetFloorPixels() const { return m_floorPixels; }
    FXLayers& GetFXLayers() { return m_fxLayers; }
    // What the effect layers read of the room this frame.
    FXLayers::Scene GetFxScene() const;

    // Surfaces and passes.
    void CreateRoomSurfaces();
    void RecreateRoomSurfaces();
    const RoomSurfaces* GetSurfaces() const { return m_surfaces.get(); }
    void RenderShadowAndLightSurfaces();
    void Render();
    ZIRK::Math::Vector2 WorldToScreenPosition(const ZIRK::Math::Vector2& world) const;
    ZIRK::Math::Vector2 WorldToSurfaceCoords(const ZIRK::Math::Vector2& world,
                                             const ZIRK::Graphics::ImageBase& surface) const;
    const ZIRK::Math::Vector2& GetRenderSurfaceTopLeft() const { return m_renderSurfaceTopLeft; }
    void RenderCaustics();
    void RenderGridPathOverlay(const ZIRK::Math::Vector2& offset) const;
    void RenderGridIndexOverlay(const ZIRK::Math::Vector2& offset) const;
    void FormatDebugText(char* buffer, size_t size) const;
    static const char* GetRoomTypeDisplayName(int type);

    // Lights.
    void LoadLightSprites();
    RoomLighting::Facts GetLightingFacts() const;
    bool IsLightingActive() const { return RoomLighting::IsActive(GetLightingFacts()); }
    float GetLightingAlpha() const { return RoomLighting::Alpha(GetLightingFacts()); }

    // Shockwave rings.
    int32_t GetNextShockwaveId() { return ++m_shockwaveCounter % kShockwaveCount; }
    void SetShockwaveParam(int32_t id, const ShockwaveParams& params);
    const ShockwaveParams& GetShockwaveParam(int32_t id) const { return m_shockwaves[id & 1]; }
    void AgeShockwaves();
    // The next id handed out is 1 again.
    void ResetShockwaveIds() { m_shockwaveCounter = 0; }
    // Every ring ends, as in a room just entered.
    void EndShockwaves();

    // Camera.
    Camera* GetCamera() const { return m_camera.get(); }
    void ResetCamera();

private:
    // From the game screen's current size.
    static ZIRK::Math::Vector2 ComputeRenderSurfaceTopLeft();
    Backdrop& GetBackdrop();
    BackdropRoom DescribeForBackdrop(const Level& level, bool alternateControls) const;
    ZIRK::Math::Vector2 GetRoomOrigin() const;
    bool IsShockwaveRunning() const;
    void FillInnerArea(const ZIRK::Math::Vector2& origin) const;
    // Every grid entity of the kinds in the mask (bit n for kind n), in the two sweeps of an
    // image batch.
    void RenderGridEntities(uint64_t kinds, const ZIRK::Math::Vector2& offset) const;
    // The water and shockwave programs' values on the four vertices of their surface's quad.
    void WriteWaterValues(float* vertices, const ZIRK::Graphics::ImageBase& water) const;
    void WriteShockwaveValues(float* vertices, const ZIRK::Graphics::ImageBase& surface) const;
    void RenderEntityRows(const ZIRK::Math::Vector2& offset);
    void ComposeWaterSurface(const ZIRK::Graphics::BlendMode& blend);
    void RenderDebugText() const;
    // The shockwave rings' sprite of the backdrops that draw them without the program.
    void LoadRadialSprite(int32_t backdropType);
    void StartFXLayers(const Level& level, int32_t backdropType);
    void RenderLightMap();
    void AddPlayerLights(const ZIRK::Math::Vector2& offset);
    void AddEntityLights(const ZIRK::Math::Vector2& offset);
    void RenderLightingComposite() const;
    void RenderPlayerGlows();
    void RenderSpotLights();
    void RenderRadialShockwaves();
    // The light sprite in that colour and size, centred on a screen point.
    void DrawLight(const ColorMod& color, float scale, const ZIRK::Math::Vector2& screen);
    // The spot light turned with the player's body.
    void DrawSpotLight(const Entity& player, const ColorMod& color, int blendMode,
                       const ZIRK::Math::Vector2& screen);
    // The dark floor's boss of the room: the first of its kind; null when none is in it.
    const Entity* FindDarkBoss() const;

    Room& m_room;
    std::unique_ptr<Backdrop> m_backdrop;
    int32_t m_backdropType = -1;
    std::unique_ptr<RoomSurfaces> m_surfaces;
    ZIRK::Graphics::ImageHandle m_shadingImage;
    ZIRK::Graphics::ProceduralImageHandle m_floorSurface;
    ZIRK::Graphics::ProceduralImageHandle m_wallSurface;
    SurfacePixels m_floorPixels;
    ZIRK::Math::Vector2 m_renderSurfaceTopLeft = ComputeRenderSurfaceTopLeft();
    ANM2 m_lightGradientSprite;
    ANM2 m_spotLightSprite;
    ANM2 m_bossRadialSprite;
    // The cells whose flames lit the light map being built.
    std::bitset<RoomGrid::kMaxGridSize> m_litCells;
    FXLayers m_fxLayers;
    ShockwaveParams m_shockwaves[kShockwaveCount];
    int32_t m_shockwaveCounter = 0;
    std::unique_ptr<Camera> m_camera;
};
