/*
 * Checks the familiar, pickup and effect classes as scripts see them, against the fields of the
 * C++ objects. SetUp leaves a familiar in the global F and a pickup in P; the tests change them by
 * script and look at the same objects through Global, or go the other way. The effect test builds
 * its own object in C++ and lends it to the script as E.
 */
#include <gtest/gtest.h>

#include <string>

#include "PlayWorld.h"
#include "ScriptEngine.h"
#include "familiars/Entity_Familiar.h"
#include "pickups/Entity_Effect.h"
#include "pickups/Entity_Pickup.h"

namespace {

// A headless run with a familiar, a pickup and an effect spawned by script.
class LuaFamiliarPickupApiTest : public ::testing::Test
{
protected:
    // The casts matter: F and P must be held as their own classes for the fields below to be
    // found. Had either cast given nil, the assertion would stop the test here.
    void SetUp() override
    {
        ASSERT_EQ(Run("F = Vemor.Spawn(3, 0, 0, Vector(200, 200), Vector(0, 0), nil):ToFamiliar() "
                      "P = Vemor.Spawn(5, 20, 1, Vector(300, 200), Vector(0, 0), nil):ToPickup() "
                      "return tostring(F ~= nil and P ~= nil)"),
                  "true");
    }
    std::string Run(const std::string& text) { return m_script.Run(text); }

    // Fetches the C++ object behind a script global. The global must already hold a T, because the
    // pointer is dereferenced at the end; the pop leaves the Lua stack as it was found.
    template <class T>
    T& Global(const char* name)
    {
        lua_getglobal(m_script.State(), name);
        T* entity = nullptr;
        LuaBind::CallError error;
        LuaBind::Stack<T*>::Get(m_script.State(), -1, entity, error);
        lua_pop(m_script.State(), 1);
        return *entity;
    }

    // Declared before the engine, so it is built first and destroyed last, and the world outlives
    // the scripts that refer to it.
    PlayWorld m_world;
    ScriptEngine m_script;
};

TEST_F(LuaFamiliarPickupApiTest, FamiliarFieldsReachTheFamiliar)
{
    // Some script names differ from the C++ ones: ShootDirection is stored in ShootingDirection.
    // Hearts and keys go in through the adding methods, and the totals of 2 and 3 show that both
    // started at zero.
    Run("F.ShootDirection = 2 F.MoveDirection = 3 F.OrbitLayer = 1 F.OrbitDistance = Vector(30, 20) "
        "F.FireCooldown = 6 F.RoomClearCount = 4 F.State = 7 F:AddHearts(2) F:AddKeys(3) F.Coins = 1");
    Entity_Familiar& familiar = Global<Entity_Familiar>("F");
    EXPECT_EQ(familiar.ShootingDirection, 2);
    EXPECT_EQ(familiar.MoveDirection, 3);
    EXPECT_EQ(familiar.OrbitLayer, 1);
    EXPECT_EQ(familiar.OrbitDistance, ZIRK::Math::Vector2(30.0f, 20.0f));
    EXPECT_EQ(familiar.FireCooldown, 6);
    EXPECT_EQ(familiar.RoomClearCount, 4);
    EXPECT_EQ(familiar.State, 7);
    EXPECT_EQ(Run("return F.Hearts .. ' ' .. F.Keys .. ' ' .. F.Coins"), "2 3 1");
}

TEST_F(LuaFamiliarPickupApiTest, AFamiliarMovedToAPlayerStaysInItsLists)
{
    // The player is assigned a second time once the familiar is a follower; the assignment must
    // not drop it from the followers.
    EXPECT_EQ(Run("F.Player = Vemor.GetPlayer(0) F:AddToFollowers() F.Player = Vemor.GetPlayer(0) "
                  "return tostring(GetPtrHash(F.Player) == GetPtrHash(Vemor.GetPlayer(0))) .. ' ' .. "
                  "tostring(F.IsFollower) .. ' ' .. F.Player.Type"),
              "true true 1");
    EXPECT_EQ(Run("F:RemoveFromFollowers() F.Player = nil return tostring(F.Player) .. ' ' .. tostring(F.IsFollower)"),
              "nil false");
}

TEST_F(LuaFamiliarPickupApiTest, AFamiliarShootsTearsForItsPlayerOnly)
{
    // Without a player there is nobody to shoot for, so the call gives nil and no tear.
    EXPECT_EQ(Run("F.Player = nil return tostring(F:FireProjectile(Vector(1, 0), false))"), "nil");
    EXPECT_EQ(Run("F.Player = Vemor.GetPlayer(0) local tear = F:FireProjectile(Vector(1, 0), false) "
                  "return tear.Type .. ' ' .. tostring(tear.Velocity.X > 0)"),
              "2 true");
}

// Class functions are reached through the class only; a layer outside the table answers
// with the nearest layer's distance, never a read past it.
TEST_F(LuaFamiliarPickupApiTest, ClassFunctionsAreNotOnObjects)
{
    EXPECT_EQ(Run("return tostring(F.GetOrbitDistance) .. ' ' .. tostring(P.IsPlayerCreep)"), "nil nil");
    // Layer 9 must answer like layer 4, and layer -3 like layer 0.
    EXPECT_EQ(Run("local a, b = EntityFamiliar.GetOrbitDistance(4), EntityFamiliar.GetOrbitDistance(9) "
                  "local c, d = EntityFamiliar.GetOrbitDistance(0), EntityFamiliar.GetOrbitDistance(-3) "
                  "return tostring(a.X == b.X and a.Y == b.Y and c.X == d.X and c.Y == d.Y)"),
              "true");
    const struct
    {
        const char* variant;
        const char* creep;
    } cases[] = {{"32", "true"}, {"93", "true"}, {"33", "false"}, {"0", "false"}};
    for (const auto& c : cases)
        EXPECT_EQ(Run(std::string("return tostring(EntityEffect.IsPlayerCreep(") + c.variant + "))"), c.creep)
            << c.variant;
    // The method reads as nil on the object, so calling it fails and Run returns the error
    // message, which is never empty.
    EXPECT_FALSE(Run("return F:GetOrbitDistance(0)").empty()) << "a colon call on the object raises";
}

TEST_F(LuaFamiliarPickupApiTest, WritingThePriceMakesAShopItemWithItsTag)
{
    Entity_Pickup& pickup = Global<Entity_Pickup>("P");
    EXPECT_EQ(Run("return tostring(P:IsShopItem())"), "false");
    // Writing the price does more than store a number: it also turns the pickup into a shop item
    // and loads the sprite of the tag. Writing 0 further down makes it an ordinary pickup again.
    Run("P.Price = 5");
    EXPECT_EQ(pickup.Price, 5);
    EXPECT_EQ(Run("return tostring(P:IsShopItem()) .. ' ' .. P.Price"), "true 5");
    EXPECT_FALSE(pickup.PriceSprite.GetFilename().empty()) << "the price tag is shown";
    Run("P.Price = 0 P.Touched = true P.Wait = 12 P.Timeout = 40 P.ShopItemId = 3 P.AutoUpdatePrice = false");
    EXPECT_EQ(Run("return tostring(P:IsShopItem())"), "false");
    EXPECT_TRUE(pickup.Touched);
    EXPECT_EQ(pickup.Wait, 12);
    EXPECT_EQ(pickup.Timeout, 40);
    EXPECT_EQ(pickup.ShopItemId, 3);
    EXPECT_FALSE(pickup.AutoUpdatePrice);
}

// The pickup's state word is the step of its ending sequence.
TEST_F(LuaFamiliarPickupApiTest, ThePickupStateIsItsSequenceStep)
{
    Entity_Pickup& pickup = Global<Entity_Pickup>("P");
    EXPECT_EQ(Run("return P.State"), "0");
    Run("P.State = 2");
    EXPECT_EQ(pickup.EndSequenceState, 2);
    // Changed from the C++ side this time, to show that the script reads the live field, and as an
    // integer.
    pickup.EndSequenceState = 3;
    EXPECT_EQ(Run("return math.type(P.State) .. ' ' .. P.State"), "integer 3");
}

TEST_F(LuaFamiliarPickupApiTest, EffectsFollowAndKeepTheirRadiiAndTimeout)
{
    Entity_Effect effect;
    effect.Position = ZIRK::Math::Vector2(10.0f, 10.0f);
    // Lent as the base class, which is why the script casts it with ToEffect before using effect
    // members.
    m_script.Set<Entity*>("E", &effect);
    // MinRadius is written after SetRadii(2, 8), so the pair must end as 4 and 8. SetTimeout(30)
    // fills both Timeout and LifeSpan.
    Run("E = E:ToEffect() E:SetRadii(2, 8) E.MinRadius = 4 E:SetTimeout(30) E.m_Height = -6 E.State = 2 "
        "E.DamageSource = 11");
    EXPECT_EQ(effect.GetMinRadius(), 4.0f);
    EXPECT_EQ(effect.GetMaxRadius(), 8.0f) << "writing one radius keeps the other";
    EXPECT_EQ(Run("return E.Timeout .. ' ' .. E.LifeSpan .. ' ' .. E.MaxRadius"), "30 30 8.0");
    EXPECT_EQ(effect.m_height, -6.0f);
    EXPECT_EQ(effect.State, 2);
    EXPECT_EQ(effect.DamageSource, 11);

    // The offset is the effect's position minus the parent's: (10, 10) - (4, 6) = (6, 4).
    Run("F.Position = Vector(4, 6) E:FollowParent(F)");
    EXPECT_TRUE(effect.IsFollowing);
    EXPECT_EQ(effect.ParentOffset, ZIRK::Math::Vector2(6.0f, 4.0f)) << "the distance at the call is kept";
    EXPECT_EQ(Run("E:FollowParent(nil) return tostring(E.IsFollowing)"), "true") << "nil is no new parent";
    // The effect is a local of this test, so the script's handle is dropped and collected before
    // the object goes out of scope.
    Run("E = nil collectgarbage()");
}

} // namespace
