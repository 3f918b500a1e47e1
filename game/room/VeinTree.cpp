/*
 * Grows and prunes trees of nodes that refer to each other by index into one pool, whose unused
 * nodes are chained through m_nextFree. The roots hold the first ten indices and never enter that
 * chain. Setup places the roots and can build whole trees at once; Step then moves the target,
 * updates each root and walks its tree, handing position, angle, scale and speed down from parent
 * to child.
 */
#include "room/VeinTree.h"

#include <algorithm>
#include <cmath>

#include "Math/Angles.h"
#include "Math/Random.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kRadians = 0.017453292f;
constexpr float kDegrees = 57.2957763671875f;
// One world unit is 0.65 sprite pixels.
constexpr float kPixelsPerUnit = 0.65f;
constexpr float kTargetTrail = 0.03f;
constexpr float kGrowthStep = 0.05f;
constexpr float kBuiltScale = 0.75f;
constexpr float kSproutScale = 0.85f;

int32_t RandomSprite()
{
    return static_cast<int32_t>(Random() & 1u);
}

} // namespace

VeinTree::VeinTree() : m_nodes(std::make_unique<Node[]>(kCapacity)), m_nextFree(std::make_unique<int16_t[]>(kCapacity))
{
    // Released from the highest index down, so that the first Take returns index 10, just after
    // the roots.
    for (int i = kCapacity - 1; i >= kRoots; --i)
        Release(static_cast<int16_t>(i));
}

int16_t VeinTree::Take()
{
    const int16_t index = m_firstFree;
    if (index < 0)
        return -1;
    m_firstFree = m_nextFree[index];
    // A released node keeps its old values, child indices included, so it is reset before it is
    // used again.
    m_nodes[index] = Node();
    return index;
}

void VeinTree::Release(int16_t index)
{
    m_nextFree[index] = m_firstFree;
    m_firstFree = index;
}

// Frees everything below the node but not the node itself, so a root can be cut and stay in place.
// A caller that drops the node as well must release it and clear the index that led to it.
void VeinTree::DeleteVeinChildren(int16_t index)
{
    for (int16_t& child : m_nodes[index].Children)
    {
        if (child < 0)
            continue;
        DeleteVeinChildren(child);
        Release(child);
        child = -1;
    }
}

void VeinTree::Cut()
{
    for (int16_t root = 0; root < kRoots; ++root)
        DeleteVeinChildren(root);
}

bool VeinTree::Faces(float angle, float x, float y) const
{
    // Angle 0 points up while cosine and sine start from the right, hence the 90 degrees: angle 90
    // gives the direction (1, 0). The dot product is not negative while the target lies within 90
    // degrees to either side.
    const float turn = (angle - 90.0f) * kRadians;
    return std::cos(turn) * (m_target.X - x) + std::sin(turn) * (m_target.Y - y) >= 0.0f;
}

float VeinTree::Alpha(const Node& node)
{
    // The depth part is 1 at a root, 0.3 at depth 4 and 0.125 at depth 5. Speed can reach 2, so
    // the result may exceed 1.
    return ((1.0f - static_cast<float>(node.Depth) * 0.25f) * 0.7f + 0.3f) * node.Speed * node.Growth;
}

bool VeinTree::SlotOf(const Node& node, int32_t slot, const Frames& frames, Slot& out) const
{
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    if (!frames.Attachment(node.Sprite, slot, x, y, rotation))
        return false;
    out.Angle = NormalizeAngle(rotation + node.Angle);
    // The offset goes from sprite pixels to world units, 13 pixels making 20 units, and is then
    // turned by the node's angle and scaled with it.
    const float px = x / kPixelsPerUnit;
    const float py = y / kPixelsPerUnit;
    const float theta = node.Angle * kRadians;
    out.X = node.X + node.Scale * (px * std::cos(theta) - py * std::sin(theta));
    out.Y = node.Y + node.Scale * (px * std::sin(theta) + py * std::cos(theta));
    return true;
}

void VeinTree::Setup(const Vector2& topLeft, const Vector2& bottomRight, bool veinRoom, const Frames& frames)
{
    m_target = (topLeft + bottomRight) * 0.5f;
    const float width = bottomRight.X - topLeft.X;
    const float height = bottomRight.Y - topLeft.Y;
    for (int16_t i = 0; i < kRoots; ++i)
    {
        Node& root = m_nodes[i];
        // Distance along the outline, a tenth of its length per root. For an area of 520 by 280
        // the step is 160, so root 4 has 640 and stands 640 - 520 = 120 units down the right edge.
        const float a = (2.0f * width + 2.0f * height) * static_cast<float>(i) / static_cast<float>(kRoots);
        if (a < width)
        {
            root.X = topLeft.X + a;
            root.Y = topLeft.Y;
            root.BaseAngle = 180.0f;
        }
        else if (a < width + height)
        {
            root.X = bottomRight.X;
            root.Y = topLeft.Y + a - width;
            root.BaseAngle = -90.0f;
        }
        else if (a < 2.0f * width + height)
        {
            root.X = topLeft.X + a - width - height;
            root.Y = bottomRight.Y;
            root.BaseAngle = 0.0f;
        }
        else
        {
            root.X = topLeft.X;
            root.Y = topLeft.Y + a - 2.0f * width - height;
            root.BaseAngle = 90.0f;
        }
        root.Sprite = RandomSprite();
        // The old children go back to the pool first, because BuildVeinTree overwrites the child
        // indices without releasing them.
        DeleteVeinChildren(i);
        if (veinRoom)
            BuildVeinTree(i, frames);
    }
}

void VeinTree::BuildVeinTree(int16_t index, const Frames& frames)
{
    if (m_nodes[index].Depth >= kBuildDepth)
        return;
    for (int32_t slot = 0; slot < kSlots; ++slot)
    {
        // The pool array is never reallocated, so this reference survives Take and the recursion
        // below.
        const Node& node = m_nodes[index];
        Slot at;
        if (!SlotOf(node, slot, frames, at) || !Faces(at.Angle, node.X, node.Y))
            continue;
        const int16_t child = Take();
        if (child < 0)
            return;
        Node& made = m_nodes[child];
        made.Sprite = RandomSprite();
        made.X = at.X;
        made.Y = at.Y;
        made.Angle = at.Angle;
        made.BaseAngle = node.BaseAngle;
        made.Scale = node.Scale * kBuiltScale;
        made.Speed = node.Speed;
        // Built nodes are fully grown at once, while sprouts in GrowVeinNode start from 0.
        made.Growth = 1.0f;
        made.Depth = node.Depth + 1;
        m_nodes[index].Children[slot] = child;
        BuildVeinTree(child, frames);
    }
}

void VeinTree::Step(const Vector2& focus, float lostHealth, const Frames& frames)
{
    // Covers 3% of the remaining way each step: 100 units off, it moves 3, then 2.91.
    m_target += (focus - m_target) * kTargetTrail;
    for (int16_t i = 0; i < kRoots; ++i)
    {
        Node& root = m_nodes[i];
        const float distance = (Vector2(root.X, root.Y) - m_target).Length();
        // A root 500 units from the target gets scale 2; nearer than 250 it stays at 1.
        root.Scale = std::min(std::max(distance * 0.004f, 1.0f), 10.0f);
        // Adding 90 turns the arc tangent, where 0 is right, into the nodes' angles, where 0 is
        // up.
        const float toward = std::atan2(m_target.Y - root.Y, m_target.X - root.X) * kDegrees + 90.0f;
        root.Angle = LerpAngle(root.BaseAngle, toward, 0.3f);
        // GrowVeinNode shrinks a childless root that faces away; setting the growth each step
        // keeps roots full and ready to sprout.
        root.Growth = 1.0f;
        // At 505 units the distance part is 1, and half the health lost then gives a speed of
        // 0.25.
        root.Speed = std::min(std::max((distance - 5.0f) * 0.002f, 0.2f), 2.0f) * lostHealth * lostHealth;
        GrowVeinNode(i, frames);
    }
}

// Withdrawal runs from the tips inwards: a node that retracts or faces away only passes the order
// on while it has children, and shrinks once it has none. Facing the target again lifts the order
// from its children.
void VeinTree::GrowVeinNode(int16_t index, const Frames& frames)
{
    Node& node = m_nodes[index];
    const bool hasChild = node.Children[0] >= 0 || node.Children[1] >= 0 || node.Children[2] >= 0;
    if (!node.Retracting && Faces(node.Angle, node.X, node.Y))
    {
        node.Growth = std::min(node.Growth + kGrowthStep, 1.0f);
        for (int16_t child : node.Children)
            if (child >= 0)
                m_nodes[child].Retracting = false;
    }
    else if (hasChild)
    {
        for (int16_t child : node.Children)
            if (child >= 0)
                m_nodes[child].Retracting = true;
    }
    else
        node.Growth = std::max(node.Growth - kGrowthStep, -1.0f);
    for (int32_t slot = 0; slot < kSlots; ++slot)
    {
        const int16_t child = m_nodes[index].Children[slot];
        // Tested before the child is visited, so a child that falls below 0 in this step is
        // removed in the next one.
        if (child >= 0 && m_nodes[child].Growth < 0.0f)
        {
            DeleteVeinChildren(child);
            Release(child);
            m_nodes[index].Children[slot] = -1;
            continue;
        }
        Slot at;
        // Without attachment data the child and all below it stay unchanged for this step.
        if (!SlotOf(m_nodes[index], slot, frames, at))
            continue;
        const Node& parent = m_nodes[index];
        if (child >= 0)
        {
            Node& moved = m_nodes[child];
            moved.X = at.X;
            moved.Y = at.Y;
            moved.Angle = at.Angle;
            moved.Scale = parent.Scale * kBuiltScale;
            moved.Speed = parent.Speed;
            GrowVeinNode(child, frames);
            continue;
        }
        // Parents at depth 4 do not sprout, so sprouts end one level above the deepest built
        // nodes.
        if (parent.Depth >= kSproutDepth || parent.Growth < 1.0f || !Faces(at.Angle, at.X, at.Y))
            continue;
        const int16_t sprout = Take();
        if (sprout < 0)
            continue;
        Node& made = m_nodes[sprout];
        made.Sprite = RandomSprite();
        made.X = at.X;
        made.Y = at.Y;
        made.Angle = at.Angle;
        // Holds until the child is next moved, which sets the scale to 0.75 of the parent's.
        made.Scale = parent.Scale * kSproutScale;
        made.Speed = parent.Speed;
        made.Depth = parent.Depth + 1;
        m_nodes[index].Children[slot] = sprout;
    }
}

int32_t VeinTree::CountFrom(int16_t index) const
{
    int32_t count = 1;
    for (int16_t child : m_nodes[index].Children)
        if (child >= 0)
            count += CountFrom(child);
    return count;
}

int32_t VeinTree::CountNodes() const
{
    int32_t count = 0;
    for (int16_t root = 0; root < kRoots; ++root)
        count += CountFrom(root);
    return count;
}
