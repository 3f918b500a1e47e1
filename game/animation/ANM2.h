#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Math/Vector2.h"
#include "animation/AnimationData.h"
#include "animation/Animation.h"
#include "animation/AnmFrame.h"
#include "animation/AnmLayerState.h"
#include "animation/ColorMod.h"

namespace ZIRK::Graphics {
class Quad;
class UVQuad;
} // namespace ZIRK::Graphics

struct AnmLayerFrame;

// The animated sprite: the layers, nulls and events of one animation file, played on a
// main and an overlay track. The file data is shared through the AnmCache; what changes
// while playing lives here.
class ANM2
{
public:
    ANM2();
    // Copies everything but the offset, which starts at (0, 0); layer colours start neutral.
    ANM2(const ANM2& other);
    // Keeps this sprite's offset and overlay priority.
    ANM2& operator=(ANM2 other);
    ~ANM2();

    // Exchanges everything but the offset and the overlay priority.
    void Swap(ANM2& other);
    void Reset();

    // Fills the sprite from the file at path through the animation cache; with loadGraphics
    // its spritesheets are loaded too. False when the file could not be had.
    bool Load(const std::string& path, bool loadGraphics = true);
    // Takes the file's layers again (dropping spritesheet replacements) and loads their sheets.
    void Reload();
    // Loads the spritesheet of every layer that has none loaded; a sheet that fails is tried
    // again by the next call.
    void LoadGraphics();

    const AnimationData* GetAnimationData(std::string_view name) const;
    AnmLayerState* GetLayer(int32_t layerId);
    AnmLayerState* GetLayerByName(std::string_view name);
    // The layer draws from path once LoadGraphics has loaded it.
    void ReplaceSpritesheet(int32_t layerId, const std::string& path);

    // Queues the sprite's quads: the main track, then the overlay over it (or the other way
    // round with OverlayRenderPriority). The clamps cut screen pixels from the edges.
    void Render(const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& topLeftClamp = {},
                const ZIRK::Math::Vector2& bottomRightClamp = {});
    void RenderLayer(int32_t layerId, const ZIRK::Math::Vector2& position);
    // Draws the "shadow" layer alone in its own colours and hides it from Render; false when
    // the file has no such layer.
    bool RenderShadowLayer(const ZIRK::Math::Vector2& position);
    // Keeps one batch open on every spritesheet until EndImageBatch, for many draws in a row.
    void BeginImageBatch();
    void EndImageBatch();
    // The colour the sprite shows at point when drawn at renderPosition: the overlay's when
    // its alpha reaches the threshold, else the main track's.
    ZIRK::Graphics::Color GetTexel(const ZIRK::Math::Vector2& point, const ZIRK::Math::Vector2& renderPosition,
                                   float threshold) const;

    // The sprite's part in placing its layers' quads.
    AnmFrame::SpritePlacement GetPlacement() const { return {Scale, Offset, Rotation, FlipX, FlipY}; }
    ColorMod& GetColor() { return Color; }
    void SetColor(const ColorMod& color) { Color = color; }
    bool GetFlipX() const { return FlipX; }
    void SetFlipX(bool flip) { FlipX = flip; }
    bool GetFlipY() const { return FlipY; }
    void SetFlipY(bool flip) { FlipY = flip; }
    const ZIRK::Math::Vector2& GetScale() const { return Scale; }
    void SetScale(const ZIRK::Math::Vector2& scale) { Scale = scale; }
    const ZIRK::Math::Vector2& GetOffset() const { return Offset; }
    void SetOffset(const ZIRK::Math::Vector2& offset) { Offset = offset; }
    float GetRotation() const { return Rotation; }
    void SetRotation(float rotation) { Rotation = rotation; }
    float GetPlaybackSpeed() const { return PlaybackSpeed; }
    void SetPlaybackSpeed(float speed) { PlaybackSpeed = speed; }
    uint32_t GetLayerCount() const { return static_cast<uint32_t>(LayerStates.size()); }
    const std::string& GetDefaultAnimation() const { return DefaultAnimation; }
    std::string GetFilename() const { return Filename; }
    void SetOverlayRenderPriority(bool value) { OverlayRenderPriority = value; }

    void Update();
    void Play(std::string_view name, bool force);
    void PlayRandom(uint32_t seed);
    void PlayByIndex(uint32_t index);
    bool SetAnimation(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool IsFinished(std::string_view name) const;
    void SetFrame(std::string_view name, float tick);
    void SetFrame(float tick);
    void SetLastFrame();
    int32_t GetFrame() const;
    float GetFramePosition() const;
    void SetLayerFrame(int32_t layerId, int32_t tick);
    void Stop();
    void PlayOverlay(std::string_view name, bool force);
    bool SetOverlayAnimation(std::string_view name);
    bool IsOverlayPlaying(std::string_view name) const;
    bool IsOverlayFinished(std::string_view name) const;
    void SetOverlayFrame(std::string_view name, float tick);
    int32_t GetOverlayFrame() const;
    void RemoveOverlay();
    bool IsEventTriggered(std::string_view eventName) const;
    bool WasEventTriggered(std::string_view eventName) const;
    const AnmFrame* GetCurrentNullFrame(int32_t nullId) const;
    const AnmFrame* GetCurrentNullFrame(std::string_view nullName) const;
    const AnmFrame* GetNullFrame(std::string_view animationName, std::string_view nullName, int32_t frame) const;

    // First, as the entities' step reads it of every sprite.
    bool Loaded = false;
    std::string Filename;
    std::string DefaultAnimation;
    Animation MainAnimation;
    Animation OverlayAnimation;
    bool OverlayRenderPriority = false;
    const AnimationData* Animations = nullptr;
    uint32_t AnimationCount = 0;
    std::vector<AnmLayerState> LayerStates;
    const std::string* NullNames = nullptr;
    uint32_t NullNameCount = 0;
    const std::string* EventNames = nullptr;
    uint32_t EventNameCount = 0;
    ZIRK::Math::Vector2 Offset;
    ZIRK::Math::Vector2 Scale{1.0f, 1.0f};
    float Rotation = 0.0f;
    ColorMod Color;
    bool FlipX = false;
    bool FlipY = false;
    float PlaybackSpeed = 1.0f;
    int32_t ShadowLayerId = -1;

    // One fresh layer state per layer of a file, reusing the states' path buffers.
    void SetLayers(const std::vector<AnmLayerInfo>& layers);

private:
    void LoadLayerGraphics(AnmLayerState& state);
    // Keeps the path buffers of the layer states past count for later layers.
    void TrimLayers(size_t count);
    // The two tracks in drawing order, the lower first.
    void GetTracksInDrawOrder(Animation*& lower, Animation*& upper);

    // Forgets the file's layers and animations, as a sprite that never held a file.
    void DropFileData();
    bool SetAnimationOnTrack(Animation& track, std::string_view name);
    // Whether a play request without force leaves the track as it is: the same animation is
    // still running, or it is a one-shot that already ran.
    static bool KeepsRunning(const Animation& track, std::string_view name);
    static void StartOnTrack(Animation& track, const AnimationData* data);
    void PlayOnTrack(Animation& track, std::string_view name, bool force);
    static bool IsPlayingOnTrack(const Animation& track, std::string_view name);
    static bool IsFinishedOnTrack(const Animation& track, std::string_view name);

    // Whether the sprite holds a cache reference on Filename; a failed load holds none.
    bool m_holdsReference = false;
    // Path buffers of dropped layer states: a sprite that loads files of different layer
    // counts one after another allocates none once it has held the largest.
    std::vector<std::string> m_pathBuffers;
};
