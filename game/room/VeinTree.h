#pragma once

#include <cstdint>
#include <memory>

#include "Math/Vector2.h"

// The veins of the ninth floor's boss room: ten trees of vein segments rooted on the edge of
// the walkable area. Each frame the roots turn towards a target trailing the player, branches
// facing it grow and sprout, and branches turned away withdraw their children. Nodes come from
// a fixed pool, so growing allocates nothing.
class VeinTree
{
public:
    static constexpr int kRoots = 10;
    static constexpr int kSlots = 3;
    // Every node a full build can make: ten roots with three children each, five levels deep.
    static constexpr int kCapacity = kRoots * (1 + 3 + 9 + 27 + 81 + 243);
    static constexpr int32_t kBuildDepth = 5;
    static constexpr int32_t kSproutDepth = 4;

    struct Node
    {
        // Which of the two vein sprites draws it.
        int32_t Sprite = 0;
        int16_t Children[kSlots] = {-1, -1, -1};
        float BaseAngle = 0.0f;
        // Degrees in -180..180; 0 points up the screen, 90 right.
        float Angle = 0.0f;
        float Scale = 1.0f;
        // 1 fully grown; below 0 the parent removes it.
        float Growth = 0.0f;
        float Speed = 1.0f;
        int32_t Depth = 0;
        float X = 0.0f;
        float Y = 0.0f;
        bool Retracting = false;
    };

    // Where a child slot of a sprite's current frame attaches: its position in sprite pixels
    // and its turn relative to the node; false when the frame has no data for the slot.
    class Frames
    {
    public:
        virtual ~Frames() = default;
        virtual bool Attachment(int32_t sprite, int32_t slot, float& x, float& y, float& rotation) const = 0;
    };

    VeinTree();

    // Spreads the roots over the outline of the walkable area, each pointing into the room,
    // cuts their trees and, in the vein room, builds them anew towards the centre.
    void Setup(const ZIRK::Math::Vector2& topLeft, const ZIRK::Math::Vector2& bottomRight, bool veinRoom,
               const Frames& frames);
    // Cuts every root back to no children.
    void Cut();
    // One frame: the target trails the focus point; lostHealth (0..1) of the room's dark boss
    // brightens the veins.
    void Step(const ZIRK::Math::Vector2& focus, float lostHealth, const Frames& frames);

    const Node& GetNode(int32_t index) const { return m_nodes[index]; }
    Node& GetNode(int32_t index) { return m_nodes[index]; }
    const ZIRK::Math::Vector2& GetTarget() const { return m_target; }
    void SetTarget(const ZIRK::Math::Vector2& target) { m_target = target; }
    // Nodes in use, the roots included.
    int32_t CountNodes() const;
    // Whether a direction at a point faces the target.
    bool Faces(float angle, float x, float y) const;
    // The brightness of a node as drawn.
    static float Alpha(const Node& node);

private:
    struct Slot
    {
        float Angle;
        float X;
        float Y;
    };
    bool SlotOf(const Node& node, int32_t slot, const Frames& frames, Slot& out) const;
    int16_t Take();
    void Release(int16_t index);
    void DeleteVeinChildren(int16_t index);
    void BuildVeinTree(int16_t index, const Frames& frames);
    void GrowVeinNode(int16_t index, const Frames& frames);
    int32_t CountFrom(int16_t index) const;

    // Made once with the tree: the room keeps one for the whole game.
    std::unique_ptr<Node[]> m_nodes;
    std::unique_ptr<int16_t[]> m_nextFree;
    int16_t m_firstFree = -1;
    ZIRK::Math::Vector2 m_target;
};
