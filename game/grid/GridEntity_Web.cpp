/*
 * Slows the first player walking over an intact web and shows a torn frame once it is destroyed.
 * The saved state decides both, so a torn web stays torn when its graphics load again.
 */
#include "grid/GridEntity_Web.h"

#include "Math/Random.h"
#include "animation/ColorMod.h"
#include "entity/RoomServices.h"
#include "grid/GridFirstPlayer.h"

namespace {

constexpr int32_t kIntact = 0;
constexpr int32_t kBombed = 1;
// The slowing is renewed every 4 frames and lasts 4, so it continues while the player stays on the
// web.
constexpr int32_t kSlowEvery = 4;
constexpr int32_t kSlowFrames = 4;
constexpr float kSlowValue = 0.75f;
// The square of 21 units, compared with a squared distance.
constexpr float kReachSquared = 441.0f;

} // namespace

void GridEntity_Web::LoadGraphics()
{
    SetCollisionClass(GridCollisionClass::None);
    m_sprite.Load("gfx/grid/grid_web.anm2", true);
    if (m_desc.State != kIntact)
    {
        m_sprite.SetFrame("Bombed", 0.0f);
        return;
    }
    // A still web, at a random moment of its sway, turned and flipped at random.
    const AnimationData* sway = m_sprite.GetAnimationData("Swaying");
    // At least 1, since the count is the divisor of the remainder below.
    const uint32_t frames = sway != nullptr && sway->FrameNum > 0 ? static_cast<uint32_t>(sway->FrameNum) : 1;
    m_sprite.SetFrame("Swaying", static_cast<float>(Random() % frames));
    m_sprite.SetFlipX(Random() % 2 == 0);
    // Gives 0, 90, 180 or 270 degrees.
    m_sprite.SetRotation(static_cast<float>((Random() & 3) * 90));
}

void GridEntity_Web::Update()
{
    Entity_Player* player = GridFirstPlayer();
    if (m_desc.State == kIntact && CurrentStepFacts().FrameCount % kSlowEvery == 0 && player != nullptr &&
        !player->IsFlying() && player->Position.DistanceSquared(GetPosition()) < kReachSquared)
    {
        const float blue = 40.0f / 255.0f;
        player->AddSlowing(EntityRef{}, kSlowFrames, kSlowValue, ColorMod(1.0f, 1.0f, 1.3f, 1.0f, blue, blue, blue));
    }
    m_sprite.Update();
}

bool GridEntity_Web::Destroy(bool)
{
    if (m_desc.State != kIntact)
        return false;
    m_desc.State = kBombed;
    m_sprite.SetFrame("Bombed", 0.0f);
    return true;
}
