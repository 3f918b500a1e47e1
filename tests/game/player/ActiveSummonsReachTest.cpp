/*
 * Uses three active items in a small built world and checks what each one reaches: pickups on the
 * floor, a familiar together with its item, or the feedback service. The fixture owns the world,
 * made from the short item list below. Each test calls UseActiveItem on its player and then reads
 * the entities, the inventory or the recorder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActiveItemWorld.h"
#include "InstalledServices.h"
#include "entity/FeedbackServices.h"
#include "pickups/Entity_Pickup.h"

namespace {

using ZIRK::Math::Vector2;

constexpr const char* kSummonItems = R"(<items version="1" gfxroot="gfx/items/">
  <active id="480" name="Twin Jar" maxcharges="2" />
  <active id="510" name="Dream Bell" maxcharges="2" />
  <active id="536" name="Sacrifice" maxcharges="2" />
  <familiar id="269" name="Small Friend" />
</items>)";

// Collects the calls as text. Shown is declared before m_feedback, so it is built first and
// destroyed last. The override does not call the base, so a recorded call starts nothing, and the
// test has to set the host's Hallucinating flag itself.
class HallucinationRecorder : public FeedbackServices
{
public:
    void ShowHallucination(int32_t frames, int32_t backdrop) override
    {
        Shown.push_back(std::to_string(frames) + " over " + std::to_string(backdrop));
    }
    std::vector<std::string> Shown;

private:
    InstalledServices<FeedbackServices> m_feedback{*this, Feedback()};
};

class ActiveSummonsReachTest : public ::testing::Test
{
protected:
    ActivePlayer& Player() { return m_world.Player(); }
    Entity_Pickup* Pickup(int32_t variant, int32_t subtype, const Vector2& at)
    {
        // The cast gives null both for a failed spawn and for an entity of another class, so the
        // caller's one null check covers both.
        return dynamic_cast<Entity_Pickup*>(
            m_world.GetFloor().Spawn(EntPickup, variant, at, Vector2(), nullptr, subtype, 9));
    }
    // Adds up both variants, because the test fixes the total and not which of the two a pickup
    // turns into.
    size_t Allies() { return m_world.Count(EntFamiliar, 43) + m_world.Count(EntFamiliar, 73); }

    ActiveItemWorld m_world{kSummonItems};
};

TEST_F(ActiveSummonsReachTest, TheTwinJarTurnsTheFreePickupsIntoFliesAndSpidersWhereTheyLie)
{
    Player().Position = Vector2(320, 280);
    Entity_Pickup* coin = Pickup(20, 1, Vector2(200, 200));
    Entity_Pickup* key = Pickup(30, 1, Vector2(440, 200));
    Entity_Pickup* priced = Pickup(10, 1, Vector2(200, 360));
    Entity_Pickup* pedestal = Pickup(100, 0, Vector2(440, 360));
    ASSERT_TRUE(coin != nullptr && key != nullptr && priced != nullptr && pedestal != nullptr);
    priced->SetPrice(3);
    Player().Actives.UseActiveItem(Player(), 480, false, true, false, true);
    EXPECT_TRUE(coin->IsDead() || !coin->Exists());
    EXPECT_TRUE(key->IsDead() || !key->Exists());
    EXPECT_TRUE(priced->Exists() && !priced->IsDead()) << "a shop item stays";
    EXPECT_TRUE(pedestal->Exists() && !pedestal->IsDead()) << "a collectible stays";
    EXPECT_EQ(Allies(), 3u) << "one for the empty hands, one for each free pickup";
}

// A familiar given up takes the item that brought it along.
TEST_F(ActiveSummonsReachTest, TheSacrificeTakesTheItemOfTheFamiliarItGivesUp)
{
    // The item count is written by hand and the familiar spawned separately, so the use has to
    // undo both.
    Player().Inventory.CollectibleNum[269] = 1;
    Entity* familiar = m_world.GetFloor().Spawn(EntFamiliar, 55, Vector2(200, 200), Vector2(), nullptr, 0, 9);
    ASSERT_NE(familiar, nullptr);
    Player().Actives.UseActiveItem(Player(), 536, false, true, false, true);
    EXPECT_FALSE(familiar->Exists());
    EXPECT_EQ(Player().Inventory.CollectibleNum[269], 0);
}

TEST_F(ActiveSummonsReachTest, TheDreamBellShowsAHallucinationUnlessOneRuns)
{
    HallucinationRecorder recorder;
    Player().Actives.UseActiveItem(Player(), 510, false, true, false, true);
    EXPECT_EQ(recorder.Shown, std::vector<std::string>{"25 over 30"});
    m_world.Host().Hallucinating = true;
    Player().Actives.UseActiveItem(Player(), 510, false, true, false, true);
    EXPECT_EQ(recorder.Shown.size(), 1u) << "not while one shows";
}

} // namespace
