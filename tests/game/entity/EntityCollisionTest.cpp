/*
 * Exercises the collision of entity pairs: the filter by class and flags, the handler calls, the
 * shape test and the sharing of the push. The fixture builds bodies that write their handler calls
 * into one log and sets them mostly along a horizontal line, so that the overlap can be read off
 * the X coordinates. Tests then call Entity::Collide for the whole path, or HandleCollisionPair
 * where only the filter and the handlers matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "EntityWorld.h"
#include "RoomGrid.h"
#include "entity/Entity_Dummy.h"
#include "familiars/Entity_Familiar.h"
#include "pickups/Entity_Effect.h"
#include "pickups/Entity_Pickup.h"
#include "player/Entity_Player.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Projectile.h"
#include "weapons/Entity_Tear.h"

namespace {

using ZIRK::Math::Vector2;

// A type without configuration: its shape comes from the test alone.
constexpr int32_t kPlainType = 5000;

// A body of any class that writes every collision handler call into a shared log and may
// cancel the push.
template <class Kind>
class RecordingBody : public Kind
{
public:
    // Replaces the handler of Kind without calling it, so the class's own reaction to a hit does
    // not run in these tests. Returning true cancels the push.
    bool HandleCollision(Entity* other, bool first) override
    {
        if (Log != nullptr)
            Log->push_back(std::to_string(this->Type) + (first ? " first with " : " second with ") +
                           std::to_string(other->Type));
        return Cancel;
    }

    // Borrowed from the fixture, and null until Body() sets it as its last step.
    std::vector<std::string>* Log = nullptr;
    bool Cancel = false;
};

class EntityCollisionTest : public ::testing::Test
{
protected:
    // Other types than the kinds with a class of their own are plain bodies.
    template <class Kind = Entity_Dummy>
    RecordingBody<Kind>& Body(int32_t type, Vector2 position, float mass = 1.0f, float size = 10.0f)
    {
        // The reference stays valid when m_bodies grows, because the vector moves only the owning
        // pointers and the body itself stays on the heap.
        auto owned = std::make_unique<RecordingBody<Kind>>();
        RecordingBody<Kind>& body = *owned;
        m_bodies.push_back(std::move(owned));
        // Init comes first, so that the size, mass and position given by the test are the ones
        // that stand, whatever Init puts there.
        body.Init(type, 0, 0, 1);
        body.SetSize(size, Vector2(1, 1), 0);
        body.Mass = mass;
        body.Position = position;
        body.Log = &m_log;
        return body;
    }
    // A body of the class the game serves the type with.
    Entity& BodyOfKind(int32_t type, Vector2 position)
    {
        // The filter table holds types as numbers, while Body() needs the class at compile time;
        // this switch joins the two. The bodies get the default mass 1 and size 10.
        switch (type)
        {
        case EntPlayer:
            return Body<Entity_Player>(type, position);
        case EntTear:
            return Body<Entity_Tear>(type, position);
        case EntFamiliar:
            return Body<Entity_Familiar>(type, position);
        case EntPickup:
            return Body<Entity_Pickup>(type, position);
        case EntKnife:
            return Body<Entity_Knife>(type, position);
        case EntProjectile:
            return Body<Entity_Projectile>(type, position);
        case EntEffect:
            return Body<Entity_Effect>(type, position);
        default:
            return Body(type, position);
        }
    }

    EntityWorld m_world;
    // Declared after the world, so the bodies are destroyed before it.
    std::vector<std::unique_ptr<Entity>> m_bodies;
    std::vector<std::string> m_log;
};

TEST_F(EntityCollisionTest, CirclesTouchOnlyCloserThanTheirSizes)
{
    auto& a = Body(kPlainType, Vector2(200, 200));
    auto& b = Body(kPlainType, Vector2(220, 200));
    // The sizes act as radii, 10 + 10 = 20, and the limit itself does not count: exactly 20 apart
    // is no contact, 19.999 is.
    EXPECT_FALSE(Entity::Collide(&a, &b));
    EXPECT_TRUE(m_log.empty()) << "no handler for shapes that do not touch";
    b.Position = Vector2(219.999f, 200);
    EXPECT_TRUE(Entity::Collide(&a, &b));
    // One entry from each body.
    EXPECT_EQ(m_log.size(), 2u);
}

TEST_F(EntityCollisionTest, MassDecidesWhoMovesAndMasslessPairsStayFinite)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float massA;
        float massB;
        float moveA; // share of the 5-unit overlap
    };
    // Each body moves by its partner's part of the total mass: with 3 against 1, a moves a quarter
    // of the overlap, 1.25 units. Two zero masses would give 0/0 and two infinite ones inf/inf,
    // both NaN, so these pairs are split evenly. A massless body against a heavy one takes the
    // whole push.
    const Case cases[] = {{1, 1, 0.5f}, {3, 1, 0.25f}, {1, 3, 0.75f}, {0, 0, 0.5f}, {inf, inf, 0.5f}, {0, 2, 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "masses " << c.massA << " and " << c.massB);
        auto& a = Body(kPlainType, Vector2(200, 200), c.massA);
        // 15 apart with radii of 10 each leaves the overlap of 5.
        auto& b = Body(kPlainType, Vector2(215, 200), c.massB);
        a.Velocity = Vector2(2, 0);
        ASSERT_TRUE(Entity::Collide(&a, &b));
        EXPECT_FLOAT_EQ(a.Position.X, 200.0f - 5.0f * c.moveA);
        EXPECT_FLOAT_EQ(b.Position.X, 215.0f + 5.0f * (1.0f - c.moveA));
        // This and the next expectation come to the same number, 2 * (1 - moveA), so no closing
        // speed is left and the pair moves on together: with masses 3 and 1 both go at 1.5.
        EXPECT_FLOAT_EQ(a.Velocity.X, 2.0f - 2.0f * c.moveA) << "the closing speed is shared out too";
        EXPECT_FLOAT_EQ(b.Velocity.X, 2.0f * (1.0f - c.moveA));
        EXPECT_TRUE(std::isfinite(a.Position.Y) && std::isfinite(b.Position.Y));
    }
}

TEST_F(EntityCollisionTest, APlayerYieldsHalfItsShareAndNothingIntoAWall)
{
    auto& player = Body<Entity_Player>(EntPlayer, Vector2(400, 300));
    auto& npc = Body(10, Vector2(415, 300));
    ASSERT_TRUE(Entity::Collide(&npc, &player));
    // Equal masses give each body 2.5 of the overlap and the player takes half of that, 1.25. The
    // pair is therefore still 1.25 too close after this call.
    EXPECT_FLOAT_EQ(player.Position.X, 400.0f - 5.0f * 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(npc.Position.X, 415.0f + 2.5f) << "the other share is not raised";

    // A wall just left of the player: its share would push it in, so the NPC takes all.
    PlaceGrid(*m_world.GetGame().GetRoom(), 6, 4, GridEntityType::Wall, GridCollisionClass::Wall);
    auto& pinned = Body<Entity_Player>(EntPlayer, Vector2(310, 280));
    pinned.SetSize(10.0f, Vector2(1, 1), 8);
    pinned.SetGridCollisionClass(EntityGridCollisionClass::Walls);
    auto& pusher = Body(10, Vector2(325, 280));
    ASSERT_TRUE(Entity::Collide(&pinned, &pusher));
    EXPECT_FLOAT_EQ(pinned.Position.X, 310.0f);
    // Here the player's share is handed over: the pusher moves the full 5 and the two end exactly
    // 20 apart.
    EXPECT_FLOAT_EQ(pusher.Position.X, 330.0f);
}

TEST_F(EntityCollisionTest, AnUnpushableEntityStaysAndItsPartnerMovesOnlyItsOwnShare)
{
    auto& rock = Body(kPlainType, Vector2(200, 200));
    auto& ball = Body(kPlainType, Vector2(215, 200));
    rock.AddEntityFlags(EntityFlag::NoCollisionPush);
    ASSERT_TRUE(Entity::Collide(&rock, &ball));
    EXPECT_EQ(rock.Position, Vector2(200, 200));
    // Unlike beside the wall, the rock's share is dropped and not handed over, so the bodies are
    // left 17.5 apart and still overlap.
    EXPECT_FLOAT_EQ(ball.Position.X, 217.5f);
}

TEST_F(EntityCollisionTest, ATearTouchingAnNPCMarksOnlyTheTearAsInContact)
{
    auto& npc = Body(10, Vector2(200, 200));
    auto& tear = Body<Entity_Tear>(EntTear, Vector2(210, 200));
    // Raised beforehand, so that the last check shows the collision clearing the NPC's mark and
    // not merely leaving it unset.
    npc.SetEntityContact(true);
    ASSERT_TRUE(Entity::Collide(&npc, &tear));
    EXPECT_TRUE(tear.HasEntityContact());
    EXPECT_FALSE(npc.HasEntityContact());
}

TEST_F(EntityCollisionTest, TheLowerTypeGoesFirstAndEitherHandlerCancelsThePush)
{
    auto& npc = Body(10, Vector2(200, 200));
    auto& familiar = Body<Entity_Familiar>(EntFamiliar, Vector2(210, 200));
    npc.Cancel = true;
    // The NPC is passed first, yet the log starts with type 3: the order follows the type numbers
    // and not the arguments. The familiar's handler does not cancel, and the NPC's refusal alone
    // is enough to keep both in place.
    EXPECT_FALSE(Entity::Collide(&npc, &familiar));
    EXPECT_EQ(m_log, (std::vector<std::string>{"3 first with 10", "10 second with 3"}));
    EXPECT_EQ(npc.Position, Vector2(200, 200));
    EXPECT_EQ(familiar.Position, Vector2(210, 200));
}

TEST_F(EntityCollisionTest, CollisionClassesFilterPairs)
{
    using C = EntityCollisionClass;
    struct Case
    {
        int32_t typeA;
        C classA;
        int32_t typeB;
        C classB;
        uint64_t flagsA;
        bool handled;
    };
    // Both classes have to admit the other side, as the two None rows show from either end. An NPC
    // under PlayerObjects meets a player, familiar or knife, but not a plain projectile, nor
    // another NPC unless that one is charmed. PlayerOnly narrows this to the player and shuts out
    // the familiar. Under Enemies the partner's type counts: type 10 passes, a pickup or a
    // familiar does not.
    const Case cases[] = {
        {10, C::None, 11, C::All, 0, false},
        {10, C::All, 11, C::None, 0, false},
        {EntTear, C::PlayerObjects, 10, C::All, 0, false},
        {EntPlayer, C::All, 10, C::PlayerObjects, 0, true},
        {EntFamiliar, C::All, 10, C::PlayerObjects, 0, true},
        {EntKnife, C::All, 10, C::PlayerObjects, 0, true},
        {EntProjectile, C::All, 10, C::PlayerObjects, 0, false},
        {10, C::All, 20, C::PlayerObjects, static_cast<uint64_t>(EntityFlag::Charmed), true},
        {10, C::All, 20, C::PlayerObjects, 0, false},
        {EntPlayer, C::PlayerOnly, 10, C::All, 0, false},
        {EntPlayer, C::All, 10, C::PlayerOnly, 0, true},
        {EntFamiliar, C::All, 10, C::PlayerOnly, 0, false},
        {EntFamiliar, C::Enemies, 10, C::All, 0, true},
        {EntFamiliar, C::Enemies, EntPickup, C::All, 0, false},
        {10, C::Enemies, 11, C::All, 0, true},
        {10, C::All, EntEffect, C::Enemies, 0, true},
        {EntFamiliar, C::All, EntEffect, C::Enemies, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.typeA << "/" << static_cast<int>(c.classA) << " with " << c.typeB << "/"
                                        << static_cast<int>(c.classB));
        // The log gathers over the whole test, so it has to start empty for the count of each row.
        m_log.clear();
        Entity& a = BodyOfKind(c.typeA, Vector2(200, 200));
        Entity& b = BodyOfKind(c.typeB, Vector2(210, 200));
        a.SetEntityCollisionClass(c.classA);
        b.SetEntityCollisionClass(c.classB);
        a.AddEntityFlags(c.flagsA);
        // HandleCollisionPair returns true for a pair to skip, hence the negation. No body cancels
        // here, so a handled pair gives false.
        EXPECT_EQ(Entity::HandleCollisionPair(&a, &b), !c.handled);
        EXPECT_EQ(m_log.size(), c.handled ? 2u : 0u);
    }
}

TEST_F(EntityCollisionTest, AProjectileThatHitsEnemiesCountsAsThePlayersSide)
{
    // The shot comes from the world's own pool and writes no log, so the test goes by the return
    // value alone.
    auto& projectiles = m_world.Factory().GetProjectiles();
    Entity_Projectile& shot = projectiles.At(0);
    shot.Init(EntProjectile, 0, 0, 1);
    auto& npc = Body(10, Vector2(200, 200));
    npc.SetEntityCollisionClass(EntityCollisionClass::PlayerObjects);
    EXPECT_TRUE(Entity::HandleCollisionPair(&shot, &npc));
    // Bit 7 is all that changes between the two calls: the same pair is skipped without it and
    // handled with it.
    shot.AddProjectileFlags(1ull << 7);
    EXPECT_FALSE(Entity::HandleCollisionPair(&shot, &npc));
}

TEST_F(EntityCollisionTest, DeadEntitiesDoNotCollide)
{
    auto& a = Body(10, Vector2(200, 200));
    auto& b = Body(11, Vector2(210, 200));
    b.Die();
    // The bodies overlap by 10, so it is not the distance that keeps the handlers from running.
    EXPECT_FALSE(Entity::Collide(&a, &b));
    EXPECT_TRUE(m_log.empty());
}

TEST_F(EntityCollisionTest, StretchedBodiesCollideAsTurnedCapsules)
{
    auto& a = Body(kPlainType, Vector2(200, 200));
    auto& b = Body(kPlainType, Vector2(235, 200));
    a.SetSize(10.0f, Vector2(2, 1), 0);
    b.SetSize(10.0f, Vector2(2, 1), 0);
    // Along X each body reaches 10 * 2 = 20 from its centre, and 20 + 20 - 35 = 5. Each moves half
    // of that, 2.5.
    ASSERT_TRUE(Entity::Collide(&a, &b)) << "end to end they overlap by 5";
    EXPECT_FLOAT_EQ(a.Position.X, 197.5f);
    EXPECT_FLOAT_EQ(b.Position.X, 237.5f);
    EXPECT_FALSE(a.HasEntityContact()) << "only circles mark the contact";

    a.Position = Vector2(200, 200);
    b.Position = Vector2(235, 200);
    // The capsule follows the sprite's rotation. After a quarter turn the long axis is vertical
    // and each body reaches only 10 along X, which leaves a gap of 15.
    a.GetSprite().Rotation = 90.0f;
    b.GetSprite().Rotation = 90.0f;
    EXPECT_FALSE(Entity::Collide(&a, &b)) << "upright they stand 35 apart";

    // A circle against a stretched body takes the capsule test too.
    auto& ball = Body(kPlainType, Vector2(200, 222));
    // The upright body reaches 20 along Y and the ball 10, against 22 between the centres. The
    // push runs along Y, so the ball's X must not change.
    EXPECT_TRUE(Entity::Collide(&ball, &a));
    EXPECT_FLOAT_EQ(ball.Position.X, 200.0f);
}

TEST_F(EntityCollisionTest, AFastSeparatingPairWhoseOffsetCancelsIsNotPushed)
{
    // Moving apart at 12 units a frame, 120 degrees off their offset: the separation
    // correction scales the offset by 1 + 2 cos(120) = 0.
    auto& a = Body(kPlainType, Vector2(200, 200));
    auto& b = Body(kPlainType, Vector2(215, 200));
    // The length is 12, as 36 + 108 = 144, and the direction is 120 degrees from +X, which is the
    // way from a to b. The corrected offset has no length, so normalising it would give NaN; the
    // finite checks below guard against that.
    a.Velocity = Vector2(-6.0f, 10.392305f);
    EXPECT_TRUE(Entity::Collide(&a, &b));
    EXPECT_TRUE(std::isfinite(a.Position.X) && std::isfinite(b.Position.X));
    EXPECT_LT(std::fabs(a.Position.X - 200.0f), 20.0f);
    EXPECT_LT(std::fabs(b.Position.X - 215.0f), 20.0f);
}

} // namespace
