/*
 * Covers the calls through which a script asks about the player's state, follows its links to
 * other entities and changes its look. A test usually arranges fields on the C++ player, runs a
 * short chunk on the global P, and compares the answer or the resulting field. A spawned effect
 * serves as the entity for links to point at. Since P and Player() are the same player, changes on
 * either side show at once on the other.
 */
#include <gtest/gtest.h>

#include <string>

#include "CapturedLog.h"
#include "PlayWorld.h"
#include "ScriptEngine.h"
#include "app/Manager.h"
#include "core/ids/EntityTypeIds.h"
#include "items/ItemConfig.h"
#include "player/PlayerStats.h"

namespace {

// The player of a headless run, as scripts reach it, and an effect spawned beside it.
class LuaPlayerScriptCallsApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Run("P = Vemor.GetPlayer(0)");
        m_other = m_world.GetGame().Spawn(EntEffect, 15, ZIRK::Math::Vector2(200.0f, 200.0f), ZIRK::Math::Vector2(),
                                          nullptr, 0, 1);
        // Stops the setup if nothing was spawned, before the pointer is handed to the script and
        // used by the link tests.
        ASSERT_NE(m_other, nullptr);
        m_script.Set<Entity*>("Other", m_other);
    }
    std::string Run(const std::string& text) { return m_script.Run(text); }
    Entity_Player& Player() { return m_world.Player; }

    PlayWorld m_world;
    ScriptEngine m_script;
    // A borrowed pointer: the fixture never deletes the spawned entity.
    Entity* m_other = nullptr;
};

TEST_F(LuaPlayerScriptCallsApiTest, FlagsFollowThePlayersState)
{
    Entity_Player& p = Player();
    // A bare record that merely supplies a non-null address for the queue; its contents are not
    // set.
    ItemConfig::Item held;
    const struct
    {
        // The lambdas capture nothing, so they convert to plain function pointers, and a row gets
        // the player and the spare item as parameters.
        void (*arrange)(Entity_Player&, ItemConfig::Item&);
        const char* script;
        const char* result;
    } cases[] = {
        {[](Entity_Player& q, ItemConfig::Item&) { q.Actives.ItemHoldCooldown = 0; }, "P:CanAddCollectible()", "true"},
        {[](Entity_Player& q, ItemConfig::Item&) { q.Actives.ItemHoldCooldown = 1; }, "P:CanAddCollectible()", "false"},
        {[](Entity_Player& q, ItemConfig::Item&) { q.CanShootFlag = false; }, "P:CanShoot()", "false"},
        {[](Entity_Player& q, ItemConfig::Item&) { q.CanShootFlag = true; }, "P:CanShoot()", "true"},
        {[](Entity_Player& q, ItemConfig::Item&) { q.Stats.TearPoisonDamage = 4.5f; }, "P:GetTearPoisonDamage()",
         "4.5"},
        {[](Entity_Player& q, ItemConfig::Item&) { q.SetMinDamageCooldown(12); }, "P:GetDamageCooldown()", "12"},
        {[](Entity_Player& q, ItemConfig::Item&) { q.QueuedItem.Item = nullptr; }, "P:IsItemQueueEmpty()", "true"},
        {[](Entity_Player& q, ItemConfig::Item& item) { q.QueuedItem.Item = &item; }, "P:IsItemQueueEmpty()",
         "false"},
        // Only a co-op baby appears, and only while its invulnerability lasts.
        {[](Entity_Player& q, ItemConfig::Item&) {
             // The variant and the cooldown are set together because the answer depends on both;
             // the next two rows take away one of them at a time.
             q.Variant = PlayerCoopBaby;
             q.SetMinDamageCooldown(5);
         },
         "P:IsP2Appearing()", "true"},
        {[](Entity_Player& q, ItemConfig::Item&) {
             // Earlier rows leave a cooldown running, so it has to be reset here for the answer to
             // be false.
             q.Variant = PlayerCoopBaby;
             q.ResetDamageCooldown();
         },
         "P:IsP2Appearing()", "false"},
        {[](Entity_Player& q, ItemConfig::Item&) {
             // The cooldown runs again, so the false can come only from the variant.
             q.Variant = PlayerMain;
             q.SetMinDamageCooldown(5);
         },
         "P:IsP2Appearing()", "false"},
    };
    // The rows share one player and state carries over from row to row, so a new row must set all
    // the fields its answer depends on.
    for (const auto& c : cases)
    {
        c.arrange(p, held);
        EXPECT_EQ(Run(std::string("return tostring(") + c.script + ")"), c.result) << c.script;
    }
    // The queue may still point at the local record, which ends with this function while the
    // player lives on in the fixture.
    p.QueuedItem.Item = nullptr;
    p.Variant = PlayerMain;
}

TEST_F(LuaPlayerScriptCallsApiTest, LuckGivenIsEvaluatedAtOnce)
{
    // Luck is evaluated once beforehand, so that before is a settled value and the whole
    // difference of 2 comes from the donation.
    Player().AddCacheFlags(CacheLuck);
    Player().EvaluateItems();
    const float before = Player().Stats.Luck;
    Run("P:DonateLuck(2)");
    EXPECT_EQ(Player().Stats.DonationLuck, 2);
    EXPECT_EQ(Player().Stats.Luck, before + 2.0f);
}

// The NPCs aim at the last stand-in set, else at the player; the links read nil while empty.
TEST_F(LuaPlayerScriptCallsApiTest, LinksReachTheEntitiesThePlayerKeeps)
{
    // With nothing set yet, the target falls back to the player itself, while the two links read
    // nil.
    EXPECT_EQ(Run("return tostring(GetPtrHash(P:GetNPCTarget()) == GetPtrHash(P)) .. ' ' .. "
                  "tostring(P:GetTractorBeam()) .. ' ' .. tostring(P:GetSubPlayer())"),
              "true nil nil");
    Entity::SetTracked(Player().TargetStandIns[1], m_other);
    Entity::SetTracked(Player().Weapons.TractorBeam, m_other);
    EXPECT_EQ(Run("return tostring(GetPtrHash(P:GetNPCTarget()) == GetPtrHash(Other)) .. ' ' .. "
                  "tostring(GetPtrHash(P:GetTractorBeam()) == GetPtrHash(Other))"),
              "true true");
    // The player owns its second player and deletes it.
    Player().SubPlayer = new Entity_Player();
    // The hash shows that the twin is a separate entity, and ToPlayer shows that a script can go
    // on to use it as a player.
    EXPECT_EQ(Run("local twin = P:GetSubPlayer() return tostring(GetPtrHash(twin) ~= GetPtrHash(P)) .. ' ' .. "
                  "tostring(twin:ToPlayer() ~= nil)"),
              "true true");
}

TEST_F(LuaPlayerScriptCallsApiTest, TheLastDamageSourceIsAReadOnlyViewOfTheRecord)
{
    // The record is filled by hand, so no damage has to be dealt to have something to read.
    Player().LastDamageSource.Type = 11;
    Player().LastDamageSource.SpawnerType = 3;
    EXPECT_EQ(Run("local ref = P:GetLastDamageSource() return ref.Type .. ' ' .. ref.SpawnerType"), "11 3");
    // The view offers no setter for Type, so the write ends in an error and the 11 stays, as the
    // next check shows.
    EXPECT_NE(Run("P:GetLastDamageSource().Type = 4").find("no member named 'Type'"), std::string::npos);
    EXPECT_EQ(Player().LastDamageSource.Type, 11);
}

TEST_F(LuaPlayerScriptCallsApiTest, ExtraAnimationsPlayOnTheBody)
{
    const struct
    {
        const char* call;
        const char* animation;
    } cases[] = {{"AnimateTrapdoor", "Trapdoor"}, {"AnimateLightTravel", "LightTravel"}};
    for (const auto& c : cases)
    {
        Run(std::string("P:") + c.call + "()");
        EXPECT_TRUE(Player().GetSprite().IsPlaying(c.animation)) << c.call;
        EXPECT_TRUE(Player().Look.ExtraAnimOnBody) << c.call;
        // No update runs between the call and this question, so the animation cannot have ended
        // yet.
        EXPECT_EQ(Run("return tostring(P:IsExtraAnimationFinished())"), "false") << c.call;
    }
}

// The pocket slots and the captured enemy are values scripts hold but cannot look into or
// assign; a slot outside the two reads nil.
TEST_F(LuaPlayerScriptCallsApiTest, OpaqueRecordsCanBeHeldOnly)
{
    // Slot 1 is the second of the two, as they count from 0. The value exists, but even its Id
    // reads nil.
    EXPECT_EQ(Run("local slot = P:GetPocketItem(1) return type(slot) .. ' ' .. tostring(slot.Id)"), "userdata nil");
    CapturedLog log;
    // Both sides of the range are tried, 2 just past the end and -1 before the start; neither
    // raises an error.
    EXPECT_EQ(Run("return tostring(P:GetPocketItem(2)) .. tostring(P:GetPocketItem(-1))"), "nilnil");
    EXPECT_TRUE(log.Contains("Pocket slot 2 out of range!\n")) << log.Text();
    EXPECT_EQ(Run("return type(P.FriendBallEnemy)"), "userdata");
    // A known type is set first, so that the check after the loop can tell a refused assignment
    // from one that cleared the record.
    Player().FriendBallEnemy.Type = 14;
    // Even the value just read from the same property is refused, just like a number, so no script
    // value can replace the captured enemy.
    for (const char* assignment : {"P.FriendBallEnemy = P.FriendBallEnemy", "P.FriendBallEnemy = 3"})
        EXPECT_NE(Run(assignment).find("expected, got"), std::string::npos) << assignment;
    EXPECT_EQ(Player().FriendBallEnemy.Type, 14);
}

TEST_F(LuaPlayerScriptCallsApiTest, TearsOffsetReadsAViewAndWritesBothComponents)
{
    Run("P.TearsOffset = Vector(3, -4)");
    EXPECT_EQ(Player().Weapons.TearsOffset, ZIRK::Math::Vector2(3.0f, -4.0f));
    // The number y was copied out before the second assignment and keeps -4.0, while the view
    // reads the new 2.0.
    EXPECT_EQ(Run("local view = P.TearsOffset local y = view.Y P.TearsOffset = Vector(1, 2) return y .. ' ' .. view.Y"),
              "-4.0 2.0")
        << "the view follows the player's field";
    // Single components cannot be written through the view; a script has to assign a whole vector.
    EXPECT_NE(Run("P.TearsOffset.X = 9").find("no member named 'X'"), std::string::npos);
}

// The player's own scale hides the entity's: a copy is read, and a big enough scale earns its
// achievement through the setter.
TEST_F(LuaPlayerScriptCallsApiTest, ABigSpriteScaleEarnsItsAchievement)
{
    // Held by reference, so the checks below see progress made after this line.
    const PersistentGameData& progress = m_world.GetManager().GetPersistentGameData();
    // One component at 3 is not enough: with the other at 2.9 the achievement stays locked, and it
    // is earned once both reach 3.
    Run("P.SpriteScale = Vector(3, 2.9)");
    EXPECT_EQ(Player().GetPlayerSpriteScale(), ZIRK::Math::Vector2(3.0f, 2.9f));
    EXPECT_FALSE(progress.IsAchievementUnlocked(361));
    // The changed copy is dropped without being assigned, so the player's scale still reads 3.0.
    EXPECT_EQ(Run("local copy = P.SpriteScale copy.X = 1 return P.SpriteScale.X"), "3.0") << "a copy";
    Run("P.SpriteScale = Vector(3, 3)");
    EXPECT_TRUE(progress.IsAchievementUnlocked(361));
}

} // namespace
