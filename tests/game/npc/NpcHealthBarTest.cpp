/*
 * Draws one foe with the draw log attached and compares the logged text, so the health bar is
 * checked without looking at pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "../pickups/PickupWorld.h"
#include "entity/Entity_NPC.h"
#include "entity/HealthBarDrawLog.h"
#include "player/Entity_Player.h"

namespace {

using ZIRK::Math::Vector2;

// With the bundled items loaded, a foe at a known place with a quarter of its health, drawn once with the bar log attached.
class NpcHealthBarTest : public ::testing::Test
{
protected:
    // The log is attached by address, so the destructor detaches it while the member still exists.
    NpcHealthBarTest() { HealthBarDrawLog::Attach(&m_log); }
    ~NpcHealthBarTest() override { HealthBarDrawLog::Attach(nullptr); }

    std::string DrawFoe(bool held, bool dead)
    {
        m_world.First().Inventory.CollectibleNum[403] = held ? 1 : 0;
        auto* npc = m_world.Spawn<Entity_NPC>(10, 0, 0, 7, Vector2(200, 240));
        // ASSERT macros cannot be used in a function that returns a string, so a failed spawn is
        // reported through text that matches no row.
        if (npc == nullptr)
            return "no foe";
        npc->MaxHitPoints = 40.0f;
        // 10 of 40 hit points gives the 0.25 in the expected text.
        npc->HitPoints = 10.0f;
        if (dead)
            npc->Die();
        // Cleared just before the drawing, so the text holds this Render alone.
        m_log.Text.clear();
        npc->Render(Vector2(3.0f, 4.0f));
        return m_log.Text;
    }

    PickupWorld m_world;
    HealthBarDrawLog m_log;
};

TEST_F(NpcHealthBarTest, OnlyALivingFoeShowsItsBarAndOnlyWhileTheItemIsHeld)
{
    struct Case
    {
        bool Held;
        bool Dead;
        const char* Drawn;
    };
    const Case cases[] = {
        {true, false, "health bar 0.25 full at 165.0,123.0\n"},
        {false, false, ""},
        {true, true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawFoe(c.Held, c.Dead), c.Drawn) << "held " << c.Held << ", dead " << c.Dead;
}

} // namespace
