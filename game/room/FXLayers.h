#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Graphics/ImageManager.h"
#include "Math/Vector2.h"
#include "animation/ANM2.h"
#include "animation/ColorMod.h"
#include "room/FxLayerFile.h"
#include "room/VeinTree.h"

// The backdrop's effect layers: tiled images drifting or following the player over and
// under the room, light rays from above, and the clouds some blasts leave. Which ones a room
// gets is read from the layers file at every entry and drawn from the room's decoration
// seed, so a room looks the same each time.
class FXLayers
{
public:
    static constexpr int32_t kMaxInstances = FxLayerFile::kMaxInstances;
    static constexpr int32_t kCloudInstances = 3;

    // One copy of a layer's image on the screen: its texture offset and drift in image pixels.
    struct Instance
    {
        float X = 0.0f;
        float Y = 0.0f;
        float VX = 0.0f;
        float VY = 0.0f;
        bool FlipX = false;
        bool FlipY = false;
    };
    struct Layer
    {
        // Empty when the image could not be loaded; such a layer is neither moved nor drawn.
        ZIRK::Graphics::ImageHandle Image;
        Instance Instances[kMaxInstances];
        int32_t InstanceCount = 0;
        std::string Pass;
        uint8_t Mode = 0;
        float Parallax = 0.0f;
    };
    struct Ray
    {
        ZIRK::Graphics::ImageHandle Image;
        float Opacity = 0.5f;
        float AnimationSpeed = 0.1f;
        // Radians; the two mirrored copies cross-fade as it turns.
        float Phase = 0.0f;
    };
    struct RayGroup
    {
        float XMin = -100.0f;
        float XMax = 100.0f;
        float TopParallax = 0.1f;
        float BottomParallax = 0.3f;
        float RayLength = 100.0f;
        float RaySpacing = 15.0f;
        float Perspective = 1.0f;
        std::vector<Ray> Rays;
    };

    // What the layers read of the room and the floor: filled by the room's view.
    struct Scene
    {
        int32_t Shape = 1;
        uint32_t DecorationSeed = 0;
        int32_t BackdropType = 0;
        int32_t RoomType = 0;
        // The floor's own stage and stage type.
        int32_t FloorStage = 1;
        int32_t FloorStageType = 0;
        ZIRK::Math::Vector2 TopLeft;
        ZIRK::Math::Vector2 BottomRight;
        ZIRK::Math::Vector2 ScrollOffset;
        float LightingAlpha = 0.0f;
        bool Lighting = true;
        bool DarknessCurse = false;
        // The share of health the room's dark boss lost (0..1); the veins brighten with it.
        float DarkBossLostHealth = 0.0f;
    };

    // The layers of the file for the stage and stage type, filtered by the room's shape and
    // backdrop and drawn from its decoration seed.
    void Load(const std::string& path, int32_t stage, int32_t stageType, const Scene& room);
    // Drops the room's layers and rays.
    void Clear();
    // Whether the room has layers; without them no update or pass does anything.
    bool IsLoaded() const { return m_loaded; }
    // One logic frame: drift, parallax, clouds and the focus point trailing the first player.
    void Update(const Scene& room);

    // The passes of the room's drawing: beneath the floor, over the floor under the entities,
    // and over everything (with the clouds and the rays).
    void RenderBehind(const Scene& room);
    void RenderBackground(const Scene& room);
    void RenderForeground(const Scene& room);
    // The boss room overlay of the ninth floor: the vein trees.
    void RenderVeins(const Scene& room);
    // Starts the cloud overlay in the colour, or brightens a fading one again.
    void StartPooClouds(const ColorMod& color, const Scene& room);

    const std::vector<Layer>& GetLayers() const { return m_layers; }
    const std::vector<RayGroup>& GetRayGroups() const { return m_rayGroups; }
    // The ray group drawn in this room; -1 for none.
    int32_t GetSelectedRayGroup() const { return m_selectedRayGroup; }
    const ZIRK::Math::Vector2& GetFocusPoint() const { return m_focusPoint; }
    int32_t GetPooCloudTimer() const { return m_pooCloudTimer; }
    const Layer& GetPooClouds() const { return m_pooClouds; }
    const VeinTree& GetVeins() const { return m_veins; }
    const ANM2& GetVeinSprite(int32_t index) const { return m_veinSprites[index]; }

private:
    void LoadLayer(const FxLayerFile::Layer& spec, int32_t shapeClass, uint32_t seed);
    void LoadRayGroups(const FxLayerFile& file, int32_t stage, int32_t stageType);
    void SelectRayGroup(const Scene& room, uint32_t seed);
    void RenderLayer(const Layer& layer, const Scene& room) const;
    void RenderPass(const char* pass, const Scene& room) const;
    void RenderClouds(const Scene& room) const;
    void RenderRays(const Scene& room);
    void SetupVeins(const Scene& room);
    void StepVeins(const Scene& room);
    void RenderVeinNode(int16_t index, const Scene& room);

    ZIRK::Math::Vector2 m_focusPoint;
    bool m_loaded = false;
    std::vector<Layer> m_layers;
    std::vector<RayGroup> m_rayGroups;
    int32_t m_selectedRayGroup = -1;
    int32_t m_pooCloudTimer = 0;
    Layer m_pooClouds;
    ColorMod m_pooCloudColor;
    VeinTree m_veins;
    ANM2 m_veinSprites[2];
};
