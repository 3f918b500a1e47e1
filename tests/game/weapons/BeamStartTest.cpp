#include <gtest/gtest.h>

#include "Math/Random.h"
#include "FloorWorld.h"
#include "core/ids/WeaponIds.h"
#include "weapons/Entity_Laser.h"

namespace {

using ZIRK::Math::Vector2;

// The bundled player's head answers where its lasers leave from, and a beam's samples start
// past its origin piece.
class BeamStartTest : public ::testing::Test
{
protected:
    BeamStartTest()
    {
        SeedRandom(5);
        m_world.SetFrameCount(10);
        m_world.Player.Position = Vector2(300, 300);
    }

    Entity_Player& Player() { return m_world.Player; }

    FloorWorld m_world;
};

TEST_F(BeamStartTest, LasersLeaveFromTheHeadsSpotsInTheAimedDirection)
{
    struct Case
    {
        int32_t offsetId;
        Vector2 direction;
        Vector2 offset; // the head's spot in sprite pixels over 0.65
    };
    const Case cases[] = {
        {0, Vector2(1, 0), Vector2(10, -30)},  {1, Vector2(1, 0), Vector2(5, -30)},
        {0, Vector2(-1, 0), Vector2(-5, -30)}, {1, Vector2(-1, 0), Vector2(-10, -30)},
        {0, Vector2(0, 1), Vector2(5, -30)},   {1, Vector2(0, 1), Vector2(-5, -30)},
        {2, Vector2(0, -1), Vector2(0, -40)},  {2, Vector2(1, 0), Vector2(5, -40)},
        // The back spot is asked of the head turned the other way.
        {5, Vector2(1, 0), Vector2(10, -30)},  {5, Vector2(-1, 0), Vector2(-10, -30)},
        // The mouth is asked of what the head shows now: facing down.
        {3, Vector2(1, 0), Vector2(0, -20)},   {4, Vector2(-1, 0), Vector2(0, -20)},
        {6, Vector2(0, 1), Vector2(0, -20)},   {7, Vector2(1, 0), Vector2(0, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "id " << c.offsetId << " towards " << c.direction.X << ", "
                                        << c.direction.Y);
        const Vector2 offset = Player().Weapons.GetLaserOffset(c.offsetId, c.direction);
        EXPECT_NEAR(offset.X, c.offset.X, 1e-3f);
        EXPECT_NEAR(offset.Y, c.offset.Y, 1e-3f);
    }
}

TEST_F(BeamStartTest, ABeamStartsAtTheHeadAndItsSamplesPastItsOriginPiece)
{
    // A thick beam's origin piece is 16 pixels long with its pivot in the middle: the first
    // sample lies twice its 24 units ahead; a thin beam has no origin piece.
    Entity_Laser* thick = Player().Weapons.FireBloodBeam(Vector2(0, 1));
    Entity_Laser* thin = Player().Weapons.FireTechLaser(Player().Position, 1, Vector2(1, 0), false, false);
    ASSERT_NE(thick, nullptr);
    ASSERT_NE(thin, nullptr);
    thick->Update();
    thin->Update();
    ASSERT_TRUE(thick->SampleLaser);
    ASSERT_TRUE(thin->SampleLaser);

    EXPECT_NEAR(thick->PositionOffset.X, 0.0f, 1e-3f);
    EXPECT_NEAR(thick->PositionOffset.Y, -20.0f, 1e-3f) << "the mouth";
    ASSERT_GT(thick->GetPath().Samples.Size(), 1u);
    EXPECT_NEAR(thick->GetPath().Samples[0].X, 300.0f, 1e-3f);
    EXPECT_NEAR(thick->GetPath().Samples[0].Y, 348.0f, 1e-3f);
    const Vector2 drawnStart = thick->Position + thick->PositionOffset;
    EXPECT_NEAR(drawnStart.Y, 280.0f, 1e-3f) << "the beam is drawn from the mouth, not the feet";

    EXPECT_NEAR(thin->PositionOffset.X, 5.0f, 1e-3f);
    EXPECT_NEAR(thin->PositionOffset.Y, -30.0f, 1e-3f) << "the right eye";
    ASSERT_GT(thin->GetPath().Samples.Size(), 1u);
    EXPECT_NEAR(thin->GetPath().Samples[0].X, 300.0f, 1e-3f);
    EXPECT_NEAR(thin->GetPath().Samples[0].Y, 300.0f, 1e-3f);
}

} // namespace
