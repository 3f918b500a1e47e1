/*
 * Draws the vein overlay of the boss room on floor stage 9 with two animated sprites shared by all
 * nodes of a VeinTree. SetupVeins loads the sprites and lays out the tree, StepVeins advances both
 * by a logic frame, and RenderVeins walks the tree from its roots. The tree asks for the
 * attachment points of child nodes through SpriteFrames, which reads them from the sprites'
 * current frames. Stepping and drawing do nothing in other rooms.
 */
#include "room/FXLayers.h"

#include <algorithm>

#include "System/Log.h"
#include "animation/AnmFrame.h"
#include "animation/AnmLayerState.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/WindowLayout.h"
#include "room/RoomDrawLog.h"

using ZIRK::Math::Vector2;

namespace {

constexpr const char* kVeinFile = "gfx/Veins.anm2";
constexpr const char* kVeinAnimations[2] = {"Vein1", "Vein2"};
constexpr int32_t kVeinStage = 9;
constexpr float kSlowestVeins = 0.25f;

bool IsVeinRoom(const FXLayers::Scene& room)
{
    return room.FloorStage == kVeinStage && room.RoomType == ROOM_BOSS;
}

// Where a child slot attaches, read from the null of that id in the sprite's current frame.
class SpriteFrames : public VeinTree::Frames
{
public:
    explicit SpriteFrames(const ANM2 (&sprites)[2]) : m_sprites(sprites) {}

    bool Attachment(int32_t sprite, int32_t slot, float& x, float& y, float& rotation) const override
    {
        // The mask keeps the index within the two sprites. Without a null frame for the slot, the
        // outputs stay untouched and the result is false.
        const AnmFrame* frame = m_sprites[sprite & 1].GetCurrentNullFrame(slot);
        if (frame == nullptr)
            return false;
        x = frame->XPosition;
        y = frame->YPosition;
        rotation = frame->Rotation;
        return true;
    }

private:
    // Only a reference is held, so an instance must not outlive the sprites; here each one lives
    // for a single call.
    const ANM2 (&m_sprites)[2];
};

} // namespace

void FXLayers::SetupVeins(const Scene& room)
{
    for (int32_t i = 0; i < 2; ++i)
    {
        ANM2& sprite = m_veinSprites[i];
        sprite.Load(kVeinFile, true);
        if (AnmLayerState* layer = sprite.GetLayer(0))
        {
            if (layer->Image)
                layer->Image->SetFilter(1, 1);
        }
        else
            Log(LOG_ASSERT, "%s: No layer with Id %d\n", kVeinFile, 0);
        sprite.Play(kVeinAnimations[i], true);
    }
    // SpriteFrames reads current frames, so both sprites are loaded and playing before the tree
    // gets them. The flag tells the tree whether this is a vein room.
    m_veins.Setup(room.TopLeft, room.BottomRight, IsVeinRoom(room), SpriteFrames(m_veinSprites));
}

void FXLayers::StepVeins(const Scene& room)
{
    if (!IsVeinRoom(room))
        return;
    const float lost = room.DarkBossLostHealth;
    // The tree steps before the sprites advance, so it sees the attachments of the frame they
    // stood on.
    m_veins.Step(m_focusPoint, lost, SpriteFrames(m_veinSprites));
    for (ANM2& sprite : m_veinSprites)
    {
        // Playback follows the lost health but never drops below a quarter speed: 0.1 lost plays
        // at 0.25, 0.6 lost at 0.6.
        sprite.SetPlaybackSpeed(std::max(lost, kSlowestVeins));
        sprite.Update();
    }
}

void FXLayers::RenderVeins(const Scene& room)
{
    if (!IsVeinRoom(room))
        return;
    m_veinSprites[0].BeginImageBatch();
    for (int16_t root = 0; root < VeinTree::kRoots; ++root)
        RenderVeinNode(root, room);
    m_veinSprites[0].EndImageBatch();
}

void FXLayers::RenderVeinNode(int16_t index, const Scene& room)
{
    const VeinTree::Node& node = m_veins.GetNode(index);
    ANM2& sprite = m_veinSprites[node.Sprite & 1];
    const float size = node.Scale * node.Growth;
    const float alpha = VeinTree::Alpha(node);
    // Other nodes use the same sprite, so scale, rotation and colour are all set anew before each
    // draw.
    sprite.SetScale(Vector2(size, size));
    sprite.SetRotation(node.Angle);
    sprite.SetColor(ColorMod(1.0f, 1.0f, 1.0f, alpha, 0.0f, 0.0f, 0.0f));
    const Vector2 at = WorldToScreenPoint(Vector2(node.X, node.Y), true) + room.ScrollOffset + Run::ScreenShakeOffset();
    RoomDrawLog::Write("vein depth %d at %.1f,%.1f size %.3f angle %.1f alpha %.3f", node.Depth, at.X, at.Y, size,
                       node.Angle, alpha);
    sprite.Render(at);
    // Children come after their parent and so are drawn over it; a negative index is an empty
    // slot.
    for (int16_t child : node.Children)
        if (child >= 0)
            RenderVeinNode(child, room);
}
