/*
 * Runs a piece of text that lives for a set number of updates. Init picks lifetime and colour by
 * variant, Update fades and shifts the text and removes it once its time is up, and Render draws
 * it centred. The rise and the sway go into PositionOffset, so Position itself moves by Velocity
 * alone. Init empties the buffer: a message needs its Text written afterwards, while a number
 * formats its own on the first update.
 */
#include "pickups/Entity_Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Graphics/Font.h"
#include "core/Run.h"
#include "core/WindowLayout.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityCollisionClass.h"
#include "entity/EntityGridCollisionClass.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kMessageLifetime = 90;
constexpr int32_t kNumberLifetime = 25;
constexpr int32_t kOtherLifetime = 1000;
// Over everything else in the room.
constexpr int32_t kTextDepth = 1000000;
constexpr float kMessageRise = 50.0f;
constexpr float kNumberSway = 15.0f;
constexpr int32_t kNumberFadeFrames = 10;

} // namespace

void Entity_Text::Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed)
{
    Entity::Init(type, variant, subtype, seed);
    TextFrame = 0;
    Text[0] = '\0';
    RenderZOffset = kTextDepth;
    m_gridCollisionClass = EntityGridCollisionClass::None;
    m_entityCollisionClass = EntityCollisionClass::None;
    TextColor = ZIRK::Graphics::Color(1.0f, 1.0f, 1.0f, 1.0f);
    if (variant == TextMessage)
        TextLifetime = kMessageLifetime;
    else if (variant == TextNumber)
    {
        TextLifetime = kNumberLifetime;
        TextColor = ZIRK::Graphics::Color(1.0f, 100.0f / 255.0f, 100.0f / 255.0f, 1.0f);
    }
    else
        TextLifetime = kOtherLifetime;
}

float Entity_Text::WobbleOffset(float frame) const
{
    // At 0.2 radians per frame a full swing takes about 31 frames, so a number's 25-frame life
    // ends before the sway repeats.
    const float sway = Index % 2 != 0 ? -kNumberSway : kNumberSway;
    return sway * std::sin(0.2f * frame);
}

void Entity_Text::Update()
{
    if (Variant == TextMessage)
    {
        // Squaring makes the change fast at first and slow at the end: at frame 45 of 90 left is
        // 0.5, so alpha is 0.25 and the text has risen 37.5 of its 50 units.
        const float left = 1.0f - static_cast<float>(TextFrame) / static_cast<float>(TextLifetime);
        TextColor.A = left * left;
        PositionOffset = Vector2(0.0f, -kMessageRise * (1.0f - left * left));
    }
    else if (Variant == TextNumber)
    {
        if (TextFrame == 0)
            std::snprintf(Text, sizeof(Text), "%.0f", static_cast<double>(TargetPosition.X));
        // Alpha stays at 1 through frame 15 of 25, then drops by 0.1 a frame to 0 at frame 25.
        TextColor.A = static_cast<float>(std::min(TextLifetime - TextFrame, kNumberFadeFrames)) /
                      static_cast<float>(kNumberFadeFrames);
        PositionOffset = Vector2(WobbleOffset(static_cast<float>(GetFrameCount())), 0.0f);
    }
    Velocity *= Friction;
    Position += Velocity;
    Friction = GetBaseFriction();
    ++TextFrame;
    // The removal at frame 26 comes before the fade above could turn negative.
    if (TextFrame > TextLifetime)
        Remove();
}

void Entity_Text::UpdateMovement()
{
    if (Variant == TextNumber)
        PositionOffset = Vector2(WobbleOffset(static_cast<float>(GetFrameCount()) + 0.5f), 0.0f);
    Entity::UpdateMovement();
}

void Entity_Text::Render(const Vector2& offset)
{
    if (!Exists())
        return;
    // Stored before the font check, so the render position is kept up to date even when there is
    // no font.
    m_lastRenderPosition = WorldToScreenPoint(Position + PositionOffset, true) + offset;
    ZIRK::Graphics::Font* font = Run::FloatingTextFont();
    if (font == nullptr)
        return;
    const float half = static_cast<float>(font->GetStringWidth(Text)) * 0.5f;
    font->DrawStringScaled(Text, m_lastRenderPosition.X - half, m_lastRenderPosition.Y, 1.0f, 1.0f, TextColor, 0,
                           false);
}

bool Entity_Text::HandleCollision(Entity*, bool)
{
    return true;
}
