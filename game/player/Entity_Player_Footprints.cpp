/*
 * Lets a walking main player leave footprints and, in rooms with water, splashes. Every sixth
 * frame UpdateFootprints handles one foot, in turn: it leaves a print in the foot's present colour
 * and then lets that foot take on some of the floor's colour. Each foot keeps its colour in its
 * own field, FootprintColorA or FootprintColorB, so colour is carried from one ground onto the
 * next.
 */
#include <cmath>
#include <numbers>

#include "Graphics/Color.h"
#include "Math/Random.h"
#include "core/ids/CoopIds.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"

using ZIRK::Math::Vector2;

namespace {

// A footprint every 6 frames, the second foot on multiples of 12.
constexpr int32_t kStepFrames = 6;
constexpr int32_t kSecondFootFrames = 12;
constexpr float kFootSide = 2.0f;
constexpr float kFootAlpha = 0.7f;
// How much of the floor's colour the feet take, and how fast they take it.
constexpr float kGroundShare = 0.9f;
constexpr float kAlphaDrift = 0.3f;
constexpr float kGroundDrift = 0.5f;
constexpr float kFootprintScale = 0.1f;
// A footprint above 0.4 units a frame, a splash above 1; squared as the speed is.
constexpr float kMinStepSpeed = 0.4f;
constexpr float kMinStepSpeedSq = kMinStepSpeed * kMinStepSpeed;
constexpr float kMinSplashSpeedSq = 1.0f;
constexpr uint32_t kMinDroplets = 3;
constexpr uint32_t kDropletSpread = 5;
// Brings a 32-bit random number into the range 0 to 1.
constexpr float kTwoToMinus32 = 1.0f / 4294967296.0f;

ZIRK::Graphics::Color GroundColor(const Vector2& at)
{
    ZIRK::Graphics::Color ground;
    ActiveRoom().RoomFloorPixel(at, ground);
    return ground;
}

void TakeGround(ColorMod& foot, const ZIRK::Graphics::Color& ground)
{
    // Each step covers a fixed part of the remaining distance. On a floor with red at 1 the goal
    // is 0.9, and an offset starting at 0 goes to 0.45, then 0.675, nearing 0.9 without passing
    // it.
    foot.Tint[3] += (kFootAlpha - foot.Tint[3]) * kAlphaDrift;
    foot.Offset[0] += (kGroundShare * ground.R - foot.Offset[0]) * kGroundDrift;
    foot.Offset[1] += (kGroundShare * ground.G - foot.Offset[1]) * kGroundDrift;
    foot.Offset[2] += (kGroundShare * ground.B - foot.Offset[2]) * kGroundDrift;
}

} // namespace

void Entity_Player::UpdateFootprints()
{
    if (Variant != PlayerMain)
        return;
    // An alpha of 0 means that the feet have no colour yet. Both then start in the colour of the
    // floor under the player; this is done before the check for flight, so it also holds for a
    // flying player.
    if (FootprintColorB.Tint[3] == 0.0f)
    {
        const ZIRK::Graphics::Color ground = GroundColor(Position);
        FootprintColorB.SetTint(0.0f, 0.0f, 0.0f, kFootAlpha);
        FootprintColorB.SetOffset(kGroundShare * ground.R, kGroundShare * ground.G, kGroundShare * ground.B);
        FootprintColorA = FootprintColorB;
    }
    if (!IsFrame(kStepFrames, 0) || Stats.CanFly)
        return;
    const float speedSq = Velocity.X * Velocity.X + Velocity.Y * Velocity.Y;
    const float speed = std::sqrt(speedSq);
    // A vector 2 units long at a right angle to the movement: a velocity of (3, 4) gives (1.6,
    // -1.2). Standing still gives zero and avoids a division by 0.
    Vector2 side = speed > 0.0f ? Vector2(kFootSide * Velocity.Y / speed, -kFootSide * Velocity.X / speed) : Vector2();
    const bool secondFoot = IsFrame(kSecondFootFrames, 0);
    if (secondFoot)
        side = side * -1.0f;
    ColorMod& foot = secondFoot ? FootprintColorB : FootprintColorA;
    const Vector2 at = Position + side;
    // The print comes before TakeGround, so it shows the colour picked up at earlier steps. A
    // player standing still leaves none, but its feet go on taking colour.
    if (speedSq > kMinStepSpeedSq)
        LeaveFootprint(at, foot);
    TakeGround(foot, GroundColor(at));
    // Placed one frame of movement ahead of the foot.
    if (ActiveRoom().RoomHasWater() && speedSq > kMinSplashSpeedSq)
        Splash(at + Velocity);
}

void Entity_Player::LeaveFootprint(const Vector2& at, const ColorMod& foot)
{
    Entity* print = ActiveRoom().Spawn(EntEffect, CoopEffectFootprint, at, Vector2(), nullptr, 0, Random());
    if (print == nullptr)
        return;
    print->GetSprite().Scale = Vector2(kFootprintScale, kFootprintScale);
    print->SetColor(foot, -1, 255, false, true);
    print->Update();
}

void Entity_Player::Splash(const Vector2& at)
{
    if (Entity* splash = ActiveRoom().Spawn(EntEffect, CoopEffectSplash, at, Vector2(), this, 0, Random()))
    {
        splash->Velocity = Velocity;
        splash->Update();
    }
    // Between 3 and 7 droplets.
    for (uint32_t n = Random() % kDropletSpread + kMinDroplets; n > 0; --n)
    {
        const float share = static_cast<float>(Random()) * kTwoToMinus32;
        const uint32_t seed = Random();
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(Random()) * kTwoToMinus32;
        // Each droplet gets a random part of the player's velocity plus one unit in a random
        // direction. The draws stand in separate statements, which fixes their order.
        const Vector2 velocity = Velocity * share + Vector2(std::cos(angle), std::sin(angle));
        if (Entity* droplet = ActiveRoom().Spawn(EntEffect, CoopEffectSplash, at, velocity, this, CoopSplashDropletSubtype, seed))
            droplet->Update();
    }
}

void Entity_Player::SetFootprintColor(bool force, const ColorMod& color)
{
    SetTrailColor(color, force);
}
