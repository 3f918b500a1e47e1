/*
 * Checks the script-side API of the tear, projectile, laser, knife and bomb from both ends. A Lua
 * snippet writes and C++ reads the entity's field, or C++ changes the field and a snippet reads it
 * back. The fixture publishes its own entity members as Lua globals, so both sides work on the
 * same objects. Snippet results come back as text, and a failed snippet's error message arrives
 * the same way, which is how the refusal tests recognise a rejected read, write or call. Beyond
 * plain properties, the tests fix which values are live views or copies, what a const entity
 * offers, and what happens once an entity is gone.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "Math/Vector2.h"
#include "PropertyCases.h"
#include "ScriptEngine.h"
#include "lua/bind/ObjectHeader.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"
#include "weapons/Entity_Tear.h"

namespace {

using ZIRK::Math::Vector2;
using PropertyCases::Bool;
using PropertyCases::Int;
using PropertyCases::Num;
using PropertyCases::Vec;

// One object of each weapon class, handed to scripts as entities and narrowed by the casts.
class LuaWeaponApiTest : public ::testing::Test
{
protected:
    // The globals made here are the vocabulary of the tests below. The two-letter names keep the
    // base-entity form, which some tests compare with the narrowed one-letter form.
    void SetUp() override
    {
        // The explicit template argument converts the derived pointer to Entity*, so a script
        // starts with a plain entity and has to go through the cast on the last line to reach
        // weapon members.
        m_script.Set<Entity*>("ET", &m_tear);
        m_script.Set<Entity*>("EP", &m_shot);
        m_script.Set<Entity*>("EL", &m_laser);
        m_script.Set<Entity*>("EK", &m_knife);
        m_script.Set<Entity*>("EB", &m_bomb);
        m_script.Set<Entity*>("Enemy", &m_npc);
        // These are globals rather than locals because every Run is a separate chunk, and a local
        // would be lost when this one ends.
        Run("T = ET:ToTear() P = EP:ToProjectile() L = EL:ToLaser() K = EK:ToKnife() B = EB:ToBomb()");
    }
    // Returns what the snippet returned, as text, or the error message when it fails. A Run whose
    // result is dropped therefore hides a failure until a later expectation on the entity misses
    // its value.
    std::string Run(const std::string& text) { return m_script.Run(text); }

    // Declared before the entities, so it is constructed first and destroyed last. The Lua globals
    // outlive the entities they name during teardown, so closing the engine must not need the
    // entities.
    ScriptEngine m_script;
    Entity_Tear m_tear;
    Entity_Projectile m_shot;
    Entity_Laser m_laser;
    Entity_Knife m_knife;
    Entity_Bomb m_bomb;
    Entity_NPC m_npc;
};

// Goes one way at a time: C++ sets values that Lua reads, Lua sets properties that C++ reads, then
// Lua's setter methods change some of the same fields again.
TEST_F(LuaWeaponApiTest, TearMembersReadAndChangeTheTear)
{
    // Negative on purpose: read as an unsigned 32-bit number, -2 becomes 4294967296 - 2 =
    // 4294967294.
    m_tear.TearIndex = -2;
    m_tear.BaseDamage = 4.5f;
    m_tear.PosDisplacement = Vector2(3.0f, 4.0f);
    EXPECT_EQ(Run("return T.TearIndex .. ' ' .. T.BaseDamage .. ' ' .. T.PosDisplacement.Y"), "4294967294 4.5 4.0")
        << "the index reads unsigned";
    // Lua needs no separator between statements, so one string carries the whole batch. A failing
    // assignment would stop the rest of it, and the expectations after that point would show it.
    Run("T.Height = -10 T.FallingSpeed = 2 T.FallingAcceleration = 0.5 T.Rotation = 30 T.HomingFriction = 0.5 "
        "T.WaitFrames = 6 T.ContinueVelocity = Vector(1, 2) T.KnockbackMultiplier = 2 T.Bounced = true "
        "T.StickTarget = Enemy T.StickDiff = Vector(5, 6) T.StickTimer = 7 T.CanTriggerStreakEnd = false "
        "T.ParentOffset = Vector(8, 9) T.TearFlags = 1 << 40");
    EXPECT_EQ(m_tear.Height, -10.0f);
    EXPECT_EQ(m_tear.FallingSpeed, 2.0f);
    EXPECT_EQ(m_tear.FallingAcceleration, 0.5f);
    EXPECT_EQ(m_tear.Rotation, 30.0f);
    EXPECT_EQ(m_tear.HomingFriction, 0.5f);
    EXPECT_EQ(m_tear.WaitFrames, 6);
    EXPECT_EQ(m_tear.ContinueVelocity, Vector2(1.0f, 2.0f));
    EXPECT_EQ(m_tear.KnockbackMultiplier, 2.0f);
    EXPECT_TRUE(m_tear.Bounced);
    // The target is read through its accessor, which must give back the very object that was
    // published as Enemy.
    EXPECT_EQ(m_tear.GetStickTarget(), &m_npc);
    EXPECT_EQ(m_tear.StickDiff, Vector2(5.0f, 6.0f));
    EXPECT_EQ(m_tear.StickTimer, 7);
    EXPECT_FALSE(m_tear.CanTriggerStreakEnd);
    EXPECT_EQ(m_tear.ParentOffset, Vector2(8.0f, 9.0f));
    EXPECT_EQ(m_tear.TearFlags, uint64_t{1} << 40) << "all 64 bits";
    // Comparing pointer hashes asks whether both values name the same entity, without relying on
    // how the two Lua values themselves compare. The flags print as 2^40 = 1099511627776, and
    // -10.0 shows that Height reaches Lua as a float.
    EXPECT_EQ(Run("return T.TearFlags .. ' ' .. T.Height .. ' ' .. tostring(GetPtrHash(T.StickTarget) == "
                  "GetPtrHash(Enemy))"),
              "1099511627776 -10.0 true");
    // The methods must land in the same fields as the properties, so the new values differ from
    // those assigned above (2 to 3, 6 to 11). Assigning nil is the way a script clears the target.
    Run("T:SetKnockbackMultiplier(3) T:SetWaitFrames(11) T:SetParentOffset(Vector(1, 1)) T.StickTarget = nil");
    EXPECT_EQ(m_tear.KnockbackMultiplier, 3.0f);
    EXPECT_EQ(m_tear.WaitFrames, 11);
    EXPECT_EQ(m_tear.ParentOffset, Vector2(1.0f, 1.0f));
    EXPECT_EQ(m_tear.GetStickTarget(), nullptr);
}

// Every plain property of the weapon classes: a script's write reaches the entity, and the
// entity's own change is what the script reads next.
TEST_F(LuaWeaponApiTest, EveryWeaponPropertyWritesAndReadsTheEntity)
{
    // The lambdas below capture these references by reference, so the tables must be checked while
    // this function is still running.
    Entity_Tear& t = m_tear;
    Entity_Projectile& p = m_shot;
    Entity_Laser& l = m_laser;
    Entity_Knife& k = m_knife;
    Entity_Bomb& b = m_bomb;
    // A row holds the Lua global, the property, the Lua expression to write, a lambda that reads
    // the entity, and one that changes it from C++. Within a row the two values differ, so a stale
    // read cannot pass. Fractions such as 0.125 or 10.5 are exact in a float and need no
    // tolerance. Flag rows write a bit above 31, such as 1 << 40, which a 32-bit path would lose.
    // The cast to int64_t matches Lua's signed integers. A new plain property needs a row here.
    const std::vector<PropertyCases::Case> cases = {
        {"T", "Height", "-10.5", [&] { return Num(t.Height); }, [&] { t.Height = -3.0f; }},
        {"T", "FallingSpeed", "2.5", [&] { return Num(t.FallingSpeed); }, [&] { t.FallingSpeed = -1.0f; }},
        {"T", "FallingAcceleration", "0.5", [&] { return Num(t.FallingAcceleration); }, [&] { t.FallingAcceleration = 0.25f; }},
        {"T", "Scale", "1.5", [&] { return Num(t.Scale); }, [&] { t.Scale = 0.75f; }},
        {"T", "TearFlags", "1 << 40", [&] { return Int(static_cast<int64_t>(t.TearFlags)); }, [&] { t.TearFlags = 6; }},
        {"T", "Rotation", "30.5", [&] { return Num(t.Rotation); }, [&] { t.Rotation = -15.0f; }},
        {"T", "HomingFriction", "0.5", [&] { return Num(t.HomingFriction); }, [&] { t.HomingFriction = 0.75f; }},
        {"T", "WaitFrames", "6", [&] { return Int(t.WaitFrames); }, [&] { t.WaitFrames = 2; }},
        {"T", "ContinueVelocity", "Vector(1, 2)", [&] { return Vec(t.ContinueVelocity); }, [&] { t.ContinueVelocity = Vector2(-3.0f, 4.0f); }},
        {"T", "KnockbackMultiplier", "2.5", [&] { return Num(t.KnockbackMultiplier); }, [&] { t.KnockbackMultiplier = 0.5f; }},
        {"T", "Bounced", "true", [&] { return Bool(t.Bounced); }, [&] { t.Bounced = false; }},
        {"T", "StickDiff", "Vector(5, 6)", [&] { return Vec(t.StickDiff); }, [&] { t.StickDiff = Vector2(7.0f, -8.0f); }},
        {"T", "StickTimer", "7", [&] { return Int(t.StickTimer); }, [&] { t.StickTimer = 9; }},
        {"T", "CanTriggerStreakEnd", "false", [&] { return Bool(t.CanTriggerStreakEnd); }, [&] { t.CanTriggerStreakEnd = true; }},
        {"T", "ParentOffset", "Vector(8, 9)", [&] { return Vec(t.ParentOffset); }, [&] { t.ParentOffset = Vector2(1.0f, -1.0f); }},
        {"P", "Height", "-20.5", [&] { return Num(p.Height); }, [&] { p.Height = -5.0f; }},
        {"P", "FallingSpeed", "1.5", [&] { return Num(p.FallingSpeed); }, [&] { p.FallingSpeed = 3.0f; }},
        {"P", "FallingAccel", "0.25", [&] { return Num(p.FallingAccel); }, [&] { p.FallingAccel = 0.5f; }},
        {"P", "HomingStrength", "0.5", [&] { return Num(p.HomingStrength); }, [&] { p.HomingStrength = 0.25f; }},
        {"P", "CurvingStrength", "0.125", [&] { return Num(p.CurvingStrength); }, [&] { p.CurvingStrength = 0.5f; }},
        {"P", "Acceleration", "1.5", [&] { return Num(p.Acceleration); }, [&] { p.Acceleration = 0.5f; }},
        {"P", "WiggleFrameOffset", "3", [&] { return Int(p.WiggleFrameOffset); }, [&] { p.WiggleFrameOffset = 8; }},
        {"P", "ChangeFlags", "1 << 34", [&] { return Int(static_cast<int64_t>(p.ChangeFlags)); }, [&] { p.ChangeFlags = 5; }},
        {"P", "ChangeVelocity", "4.5", [&] { return Num(p.ChangeVelocity); }, [&] { p.ChangeVelocity = 1.0f; }},
        {"P", "ChangeTimeout", "12", [&] { return Int(p.ChangeTimeout); }, [&] { p.ChangeTimeout = 3; }},
        {"P", "Scale", "1.5", [&] { return Num(p.Scale); }, [&] { p.Scale = 2.0f; }},
        {"P", "ProjectileFlags", "1 << 33", [&] { return Int(static_cast<int64_t>(p.ProjectileFlags)); }, [&] { p.ProjectileFlags = 9; }},
        {"P", "DepthOffset", "7.5", [&] { return Num(p.DepthOffset); }, [&] { p.DepthOffset = -2.0f; }},
        {"P", "Damage", "2.5", [&] { return Num(p.Damage); }, [&] { p.Damage = 1.0f; }},
        {"L", "Angle", "90.5", [&] { return Num(l.AngleDegrees); }, [&] { l.SetAngle(45.0f); }},
        {"L", "ParentOffset", "Vector(3, 4)", [&] { return Vec(l.ParentOffset); }, [&] { l.ParentOffset = Vector2(-5.0f, 6.0f); }},
        {"L", "StartAngleDegrees", "10.5", [&] { return Num(l.StartAngleDegrees); }, [&] { l.StartAngleDegrees = 20.0f; }},
        {"L", "AngleDegrees", "30.5", [&] { return Num(l.AngleDegrees); }, [&] { l.AngleDegrees = 40.0f; }},
        {"L", "LastAngleDegrees", "50.5", [&] { return Num(l.LastAngleDegrees); }, [&] { l.LastAngleDegrees = 60.0f; }},
        {"L", "TearFlags", "1 << 50", [&] { return Int(static_cast<int64_t>(l.TearFlags)); }, [&] { l.TearFlags = 3; }},
        {"L", "Timeout", "9", [&] { return Int(l.Timeout); }, [&] { l.Timeout = 4; }},
        {"L", "FirstUpdate", "false", [&] { return Bool(l.FirstUpdate); }, [&] { l.FirstUpdate = true; }},
        {"L", "SampleLaser", "true", [&] { return Bool(l.SampleLaser); }, [&] { l.SampleLaser = false; }},
        {"L", "Shrink", "true", [&] { return Bool(l.Shrink); }, [&] { l.Shrink = false; }},
        {"L", "LaserLength", "70.5", [&] { return Num(l.LaserLength); }, [&] { l.LaserLength = 10.0f; }},
        {"L", "CurveStrength", "0.375", [&] { return Num(l.CurveStrength); }, [&] { l.CurveStrength = 0.125f; }},
        {"L", "Radius", "33.5", [&] { return Num(l.Radius); }, [&] { l.Radius = 12.0f; }},
        {"L", "IsActiveRotating", "true", [&] { return Bool(l.IsActiveRotating); }, [&] { l.IsActiveRotating = false; }},
        {"L", "RotationDelay", "4", [&] { return Int(l.RotationDelay); }, [&] { l.RotationDelay = 7; }},
        {"L", "RotationDegrees", "12.5", [&] { return Num(l.RotationDegrees); }, [&] { l.RotationDegrees = -6.0f; }},
        {"L", "RotationSpd", "2.5", [&] { return Num(l.RotationSpd); }, [&] { l.RotationSpd = 1.0f; }},
        {"L", "MaxDistance", "200.5", [&] { return Num(l.GetMaxDistance()); }, [&] { l.SetMaxDistance(80.0f); }},
        {"L", "HomingType", "1", [&] { return Int(l.GetHomingType()); }, [&] { l.SetHomingType(2); }},
        {"L", "EndPoint", "Vector(1, 2)", [&] { return Vec(l.EndPoint); }, [&] { l.EndPoint = Vector2(9.0f, 8.0f); }},
        {"L", "DisableFollowParent", "true", [&] { return Bool(l.DisableFollowParent); }, [&] { l.DisableFollowParent = false; }},
        {"L", "BlackHpDropChance", "0.5", [&] { return Num(l.BlackHpDropChance); }, [&] { l.BlackHpDropChance = 0.25f; }},
        {"L", "OneHit", "true", [&] { return Bool(l.OneHit); }, [&] { l.OneHit = false; }},
        {"L", "GridHit", "true", [&] { return Bool(l.GridHit); }, [&] { l.GridHit = false; }},
        {"K", "TearFlags", "1 << 35", [&] { return Int(static_cast<int64_t>(k.TearFlags)); }, [&] { k.TearFlags = 2; }},
        {"K", "Rotation", "10.5", [&] { return Num(k.Rotation); }, [&] { k.Rotation = 20.0f; }},
        {"K", "Scale", "2.5", [&] { return Num(k.Scale); }, [&] { k.Scale = 1.0f; }},
        {"K", "RotationOffset", "400.5", [&] { return Num(k.RotationOffset); }, [&] { k.RotationOffset = -190.0f; }},
        {"K", "MaxDistance", "80.5", [&] { return Num(k.MaxDistance); }, [&] { k.MaxDistance = 30.0f; }},
        {"K", "Charge", "0.5", [&] { return Num(k.Charge); }, [&] { k.Charge = 0.25f; }},
        {"K", "PathOffset", "4.5", [&] { return Num(k.PathOffset); }, [&] { k.PathOffset = 1.0f; }},
        {"K", "PathFollowSpeed", "0.375", [&] { return Num(k.PathFollowSpeed); }, [&] { k.PathFollowSpeed = 0.125f; }},
        {"B", "Flags", "1 << 36", [&] { return Int(static_cast<int64_t>(b.Flags)); }, [&] { b.Flags = 4; }},
        {"B", "IsFetus", "true", [&] { return Bool(b.IsFetus); }, [&] { b.IsFetus = false; }},
        {"B", "ExplosionDamage", "100.5", [&] { return Num(b.ExplosionDamage); }, [&] { b.ExplosionDamage = 10.0f; }},
        {"B", "RadiusMultiplier", "1.5", [&] { return Num(b.RadiusMultiplier); }, [&] { b.RadiusMultiplier = 0.5f; }},
    };
    PropertyCases::Check(m_script, cases);

    // These values are set from C++ because scripts have no plain write for them: the tear's four
    // refuse assignment, and the knife's distance and velocity are read through methods.
    t.TearIndex = 12;
    t.BaseScale = 1.25f;
    t.BaseDamage = 4.5f;
    t.PosDisplacement = Vector2(3.0f, -4.0f);
    k.KnifeDistance = 12.5f;
    k.KnifeVelocity = -3.5f;
    k.SetFlying(true);
    // Set again because the SampleLaser row above also changes this flag, and the getter below
    // expects true whatever that row left behind.
    l.SampleLaser = true;
    // Pairs a Lua expression with the value it should give. Where the test has set the state
    // itself the expected value is a literal; GetRenderZ and IsCircleLaser are compared with the
    // C++ call, so no particular number is fixed here.
    const std::vector<PropertyCases::Getter> getters = {
        {"T.TearIndex", [&] { return Int(12); }},
        {"T.BaseScale", [&] { return Num(1.25); }},
        {"T.BaseDamage", [&] { return Num(4.5); }},
        {"T.PosDisplacement", [&] { return Vec(Vector2(3.0f, -4.0f)); }},
        {"L:GetRenderZ()", [&] { return Int(l.GetRenderZ()); }},
        {"L:GetEndPoint()", [&] { return Vec(l.EndPoint); }},
        {"L:IsSampleLaser()", [&] { return Bool(true); }},
        {"L:IsCircleLaser()", [&] { return Bool(l.IsCircleLaser()); }},
        {"K:GetRenderZ()", [&] { return Int(k.GetRenderZ()); }},
        {"K:IsFlying()", [&] { return Bool(true); }},
        {"K:GetKnifeDistance()", [&] { return Num(12.5); }},
        {"K:GetKnifeVelocity()", [&] { return Num(-3.5); }},
    };
    PropertyCases::Check(m_script, getters);
}

// Entity-valued properties read nil once their entity is gone, and a read-only view of a
// weapon offers only its reading members.
TEST_F(LuaWeaponApiTest, GoneTargetsReadNilAndReadOnlyWeaponsOnlyRead)
{
    Run("T.StickTarget = Enemy L.BounceLaser = Enemy");
    // Proves that both references were live first. Without it, a failed assignment above would
    // also read as nil and the real check would pass for the wrong reason.
    ASSERT_EQ(Run("return tostring(T.StickTarget ~= nil and L.BounceLaser ~= nil)"), "true");
    // The C++ object stays alive here. Advancing its generation is enough to make the references
    // taken earlier stop resolving, so the test never touches freed memory.
    m_npc.AdvanceGeneration();
    EXPECT_EQ(Run("return tostring(T.StickTarget) .. tostring(L.BounceLaser)"), "nilnil");

    // The const in the pointer type is what makes the view read-only, and the restriction has to
    // survive the narrowing by ToLaser and ToKnife.
    m_script.Set<const Entity*>("ViewL", &m_laser);
    m_script.Set<const Entity*>("ViewK", &m_knife);
    m_laser.EndPoint = Vector2(5.0f, 6.0f);
    EXPECT_EQ(Run("local l = ViewL:ToLaser() local e = l:GetEndPoint() return e.X .. ' ' .. tostring(l:IsSampleLaser())"),
              "5.0 false");
    EXPECT_EQ(Run("return tostring(ViewK:ToKnife():IsFlying())"), "false");
    // A missing method reads as nil, so calling it gives Lua's own "attempt to call" error.
    // GetSamples is among the missing ones although its name suggests reading.
    for (const char* call : {"ViewL:ToLaser():SetTimeout(3)", "ViewL:ToLaser():GetSamples()", "ViewK:ToKnife():Reset()"})
        EXPECT_NE(Run(call).find("attempt to call"), std::string::npos) << call;
    // Property writes fail differently from method calls: the assignment itself is refused, with a
    // message that names the member.
    EXPECT_NE(Run("ViewL:ToLaser().Timeout = 3").find("no member named 'Timeout'"), std::string::npos);
    EXPECT_NE(Run("ViewK:ToKnife().Charge = 3").find("no member named 'Charge'"), std::string::npos);
    // Backs up the error texts: neither the SetTimeout(3) call nor the assignment of 3 may have
    // reached the laser.
    EXPECT_NE(m_laser.Timeout, 3);
}

// Refusals share one wording, so a script sees the same message for a member that exists but
// cannot be written and for a name that does not exist.
TEST_F(LuaWeaponApiTest, ReadOnlyMembersRefuseWrites)
{
    // Three kinds of write are mixed here: the tear's read-only values, a component of a vector
    // handed out by a getter, and an unknown name. The component cases matter because such a write
    // could otherwise change the entity behind the property's back.
    for (const char* write : {"T.TearIndex = 1", "T.BaseScale = 1", "T.BaseDamage = 1", "T.PosDisplacement = Vector(0, 0)",
                              "T.PosDisplacement.X = 1", "L:GetEndPoint().X = 1", "T.Unknown = 1"})
    {
        const std::string answer = Run(write);
        EXPECT_NE(answer.find("no member named"), std::string::npos) << write << ": " << answer;
    }
    // The type names are joined without separators, so the expected text reads as nil, nil,
    // function, function: the first two looked up on the object, the last two on EntityLaser.
    EXPECT_EQ(Run("return type(L.ShootAngle) .. type(L.CalculateEndPoint) .. type(EntityLaser.ShootAngle) .. "
                  "type(EntityLaser.CalculateEndPoint)"),
              "nilnilfunctionfunction")
        << "the laser's class functions are reached only through the class";
}

TEST_F(LuaWeaponApiTest, ProjectileAddsAndProperties)
{
    // Each Add call follows a plain assignment to the same property, so the result shows both
    // steps: -20 + 5 = -15 for Height, 1 + 2 = 3 for FallingSpeed, 1 + 0.5 = 1.5 for Scale.
    Run("P.Height = -20 P:AddHeight(5) P.FallingSpeed = 1 P:AddFallingSpeed(2) P.FallingAccel = 0.25 "
        "P:AddFallingAccel(0.25) P.Scale = 1 P:AddScale(0.5) P.ProjectileFlags = 1 P:AddProjectileFlags(1 << 33) "
        "P.ChangeFlags = 2 P:AddChangeFlags(4) P.HomingStrength = 0.5 P.CurvingStrength = 0.2 P.Acceleration = 1.5 "
        "P.WiggleFrameOffset = 3 P.ChangeVelocity = 4 P.ChangeTimeout = 12 P.DepthOffset = 7 P.Damage = 2");
    EXPECT_EQ(m_shot.Height, -15.0f);
    EXPECT_EQ(m_shot.FallingSpeed, 3.0f);
    EXPECT_EQ(m_shot.FallingAccel, 0.5f);
    EXPECT_EQ(m_shot.Scale, 1.5f);
    // Adding flags keeps those already set: bit 0 from the assignment stays when bit 33 arrives.
    // ChangeFlags works alike, 2 and 4 giving 6.
    EXPECT_EQ(m_shot.ProjectileFlags, (uint64_t{1} << 33) | 1u);
    EXPECT_EQ(m_shot.ChangeFlags, 6u);
    EXPECT_EQ(m_shot.HomingStrength, 0.5f);
    // 0.2 has no exact binary form and is narrowed from Lua's double to a float, so this one is
    // compared with a tolerance while the exact fractions use plain equality.
    EXPECT_FLOAT_EQ(m_shot.CurvingStrength, 0.2f);
    EXPECT_EQ(m_shot.Acceleration, 1.5f);
    EXPECT_EQ(m_shot.WiggleFrameOffset, 3);
    EXPECT_EQ(m_shot.ChangeVelocity, 4.0f);
    EXPECT_EQ(m_shot.ChangeTimeout, 12);
    EXPECT_EQ(m_shot.DepthOffset, 7.0f) << "the projectile's name works on the entity's value";
    EXPECT_EQ(m_shot.Damage, 2.0f);
    // 2^33 + 1 = 8589934593. DepthOffset is read through both P and EP to show that the narrowed
    // object and the base entity share one value.
    EXPECT_EQ(Run("return P.ProjectileFlags .. ' ' .. P.DepthOffset .. ' ' .. EP.DepthOffset"), "8589934593 7.0 7.0");
}

TEST_F(LuaWeaponApiTest, LaserFieldsAccessorsAndViews)
{
    m_laser.EndPoint = Vector2(10.0f, 20.0f);
    // V is kept in a global across the next C++ change. A copy would still give 10 and 20 when it
    // is read again.
    Run("V = L:GetEndPoint()");
    m_laser.EndPoint = Vector2(30.0f, 40.0f);
    EXPECT_EQ(Run("return V.X .. ' ' .. V.Y"), "30.0 40.0") << "the end point is a view of the laser's own";
    // Angle and AngleDegrees write the same angle but differ in effect. After Angle = 90 both the
    // current and the start angle are 90; after AngleDegrees = 45 the start angle must still be
    // 90.
    Run("L.Angle = 90");
    EXPECT_EQ(m_laser.AngleDegrees, 90.0f);
    EXPECT_EQ(m_laser.StartAngleDegrees, 90.0f) << "the accessor keeps the start angle in step";
    Run("L.AngleDegrees = 45");
    EXPECT_EQ(m_laser.StartAngleDegrees, 90.0f) << "the field is stored alone";
    // EndPoint is assigned as a whole here. That is allowed on the property, whereas writing a
    // component of the vector from GetEndPoint is refused.
    Run("L.TearFlags = 1 << 50 L.Radius = 33 L.Timeout = 9 L.OneHit = true L.GridHit = true L.Shrink = true "
        "L.LaserLength = 70 L.CurveStrength = 0.3 L.RotationDelay = 4 L.RotationDegrees = 12 L.RotationSpd = 2 "
        "L.MaxDistance = 200 L.HomingType = 1 L.EndPoint = Vector(1, 2) L.DisableFollowParent = true "
        "L.BounceLaser = Enemy L.BlackHpDropChance = 0.5 L.ParentOffset = Vector(3, 4)");
    EXPECT_EQ(m_laser.TearFlags, uint64_t{1} << 50);
    EXPECT_EQ(m_laser.Radius, 33.0f);
    EXPECT_EQ(m_laser.Timeout, 9);
    EXPECT_TRUE(m_laser.OneHit && m_laser.GridHit && m_laser.Shrink && m_laser.DisableFollowParent);
    EXPECT_EQ(m_laser.LaserLength, 70.0f);
    EXPECT_FLOAT_EQ(m_laser.CurveStrength, 0.3f);
    EXPECT_EQ(m_laser.RotationDelay, 4);
    EXPECT_EQ(m_laser.GetMaxDistance(), 200.0f);
    EXPECT_EQ(m_laser.GetHomingType(), 1);
    EXPECT_EQ(m_laser.EndPoint, Vector2(1.0f, 2.0f));
    // BounceLaser holds a reference that has to be resolved with Get, which is what lets it read
    // as nil after its entity has gone.
    EXPECT_EQ(m_laser.BounceLaser.Get(), &m_npc);
    EXPECT_EQ(m_laser.BlackHpDropChance, 0.5f);
    EXPECT_EQ(m_laser.ParentOffset, Vector2(3.0f, 4.0f));
    // The setter methods overwrite what the properties stored a moment ago, with different values
    // (200 to 50, 9 to 3), so a setter that did nothing would be caught.
    Run("L:SetOneHit(false) L:SetMaxDistance(50) L:SetHomingType(2) L:SetBlackHpDropChance(0.25) "
        "L:SetMultidimensionalTouched(true) L:SetTimeout(3)");
    EXPECT_FALSE(m_laser.OneHit);
    EXPECT_EQ(m_laser.GetMaxDistance(), 50.0f);
    EXPECT_EQ(m_laser.GetHomingType(), 2);
    EXPECT_EQ(m_laser.BlackHpDropChance, 0.25f);
    EXPECT_TRUE(m_laser.MultidimensionalTouched);
    EXPECT_EQ(m_laser.Timeout, 3);
    // math.type tells integer from float, which the checks on the printed value do not need to pin
    // down: GetRenderZ must give an integer, whatever its value.
    EXPECT_EQ(Run("return math.type(L:GetRenderZ()) .. tostring(L:IsSampleLaser()) .. tostring(L:IsCircleLaser())"),
              "integerfalsefalse");
}

// Two kinds of result are contrasted: GetSamples gives a live view of the laser's current path,
// while HomingLaser gives an independent value that a script can keep and assign back but not look
// into.
TEST_F(LuaWeaponApiTest, LaserSamplesFollowTheLaserAndThePathGoesBackOnlyAsAPath)
{
    HomingLaser path;
    path.Samples.Append(Vector2(1.0f, 2.0f));
    m_laser.SetPath(path);
    // Get counts from 0, unlike Lua's own tables, and an index past the end gives nil instead of
    // an error. With one sample, Get(0) is the point (1, 2) and Get(1) is already outside.
    EXPECT_EQ(Run("S = L:GetSamples() return S.Size .. ' ' .. #S .. ' ' .. S:Get(0).Y .. ' ' .. tostring(S:Get(1))"),
              "1 1 2.0 nil");
    path.Samples.Append(Vector2(3.0f, 4.0f));
    m_laser.SetPath(path);
    // S was taken before the second SetPath and is not fetched again, yet its size goes from 1 to
    // 2. The other list stays at 0 because the test fills Samples alone.
    EXPECT_EQ(Run("return S.Size .. ' ' .. L:GetNonOptimizedSamples().Size"), "2 0") << "a view follows the laser";
    EXPECT_EQ(Run("local copy = L.HomingLaser return type(copy) .. ' ' .. tostring(copy.Samples)"), "userdata nil")
        << "an opaque value";
    // L2 is a global so that the value outlives this chunk, since the local copy ends with it.
    Run("local copy = L.HomingLaser L:SetMaxDistance(1) L2 = copy");
    // Emptying the laser's path first makes the next check meaningful: the 2 samples can then come
    // from nowhere but L2, which also shows that L2 did not follow the laser.
    m_laser.SetPath(HomingLaser());
    EXPECT_EQ(Run("L.HomingLaser = L2 return L:GetSamples().Size"), "2") << "a path read back can be assigned";
    EXPECT_NE(Run("L.HomingLaser = Vector(1, 2)").find("HomingLaser expected"), std::string::npos);
    EXPECT_NE(Run("L.HomingLaser = nil").find("HomingLaser expected"), std::string::npos);
    // A userdata the layer did not make is never read as a path, even one shaped like a path value.
    lua_State* L = m_script.State();
    // Three samples, against the two the laser holds, so a wrongly accepted path would show as a
    // size of 3 in the last check.
    HomingLaser foreign;
    for (int i = 0; i < 3; ++i)
        foreign.Samples.Append(Vector2(0.0f, 0.0f));
    // Lua returns raw memory, so placement new is needed to start the header's lifetime there. The
    // object pointer and the class record are filled in as a genuine path value would have them,
    // leaving the metatable as the telling difference.
    auto* header = new (lua_newuserdata(L, sizeof(LuaBind::ObjectHeader))) LuaBind::ObjectHeader{};
    header->Object = &foreign;
    header->Class = &LuaBind::InfoOf<HomingLaser>();
    // The table goes on top of the userdata, lua_setmetatable pops it, and lua_setglobal pops the
    // userdata, so the stack ends at its starting height. The metatable is empty and has no
    // finalizer, so Lua never touches the header's pointer to the local foreign when collecting
    // it.
    lua_newtable(L);
    lua_setmetatable(L, -2);
    lua_setglobal(L, "Foreign");
    EXPECT_NE(Run("L.HomingLaser = Foreign").find("HomingLaser expected"), std::string::npos);
    EXPECT_EQ(Run("return L:GetSamples().Size"), "2");
}

// One name serves two purposes: reading K.IsFlying gives the method, while assigning to it sets
// the flag that the method reports.
TEST_F(LuaWeaponApiTest, KnifeIsFlyingIsAMethodAndAField)
{
    EXPECT_EQ(Run("return type(K.IsFlying) .. tostring(K:IsFlying())"), "functionfalse");
    // The assignment must not replace the method with a boolean, which the next line would expose
    // by failing to call it.
    Run("K.IsFlying = true");
    EXPECT_EQ(Run("return tostring(K:IsFlying())"), "true");
    EXPECT_TRUE(m_knife.IsFlying());
    Run("K.RotationOffset = 400 K.TearFlags = 1 << 35 K.Rotation = 10 K.Scale = 2 K.MaxDistance = 80 K.Charge = 0.5 "
        "K.PathOffset = 4 K:SetPathFollowSpeed(0.3)");
    // 400 lies beyond a full turn and must come back as 400, not wrapped to 40.
    EXPECT_EQ(Run("return K.RotationOffset"), "400.0") << "stored unchanged";
    EXPECT_EQ(m_knife.TearFlags, uint64_t{1} << 35);
    EXPECT_EQ(m_knife.Rotation, 10.0f);
    EXPECT_EQ(m_knife.Scale, 2.0f);
    EXPECT_EQ(m_knife.MaxDistance, 80.0f);
    EXPECT_EQ(m_knife.Charge, 0.5f);
    EXPECT_EQ(m_knife.PathOffset, 4.0f);
    EXPECT_FLOAT_EQ(m_knife.PathFollowSpeed, 0.3f);
    m_knife.KnifeDistance = 12.0f;
    m_knife.KnifeVelocity = -3.0f;
    EXPECT_EQ(Run("return K:GetKnifeDistance() .. ' ' .. K:GetKnifeVelocity() .. ' ' .. math.type(K:GetRenderZ())"),
              "12.0 -3.0 integer");
    // EK is the un-narrowed entity, so the name exists there as a method too and the knife's
    // version must not disturb it.
    EXPECT_EQ(Run("return type(EK.IsFlying)"), "function") << "the entity's own method";
}

TEST_F(LuaWeaponApiTest, BombMembers)
{
    Run("B.IsFetus = true B.ExplosionDamage = 100 B.RadiusMultiplier = 1.5 B:SetExplosionCountdown(40)");
    EXPECT_TRUE(m_bomb.IsFetus);
    EXPECT_EQ(m_bomb.ExplosionDamage, 100.0f);
    EXPECT_EQ(m_bomb.RadiusMultiplier, 1.5f);
    // The countdown has no property in this test; it is set through the method and read through
    // the C++ getter.
    EXPECT_EQ(m_bomb.GetExplosionCountdown(), 40);
    Run("B.Flags = 1 << 36");
    EXPECT_EQ(m_bomb.Flags, uint64_t{1} << 36);
    // Printing the flags in Lua checks the way back as well: 2^36 = 68719476736, which would not
    // fit in 32 bits.
    EXPECT_EQ(Run("return B.Flags"), "68719476736");
}

// A kept weapon whose entity object is gone is refused, never read.
TEST_F(LuaWeaponApiTest, AGoneWeaponIsRefused)
{
    {
        // The inner scope ends the tear's lifetime while the globals Gone and GoneTear live on.
        // The narrowing has to happen inside the scope, while the object still exists.
        Entity_Tear gone;
        m_script.Set<Entity*>("Gone", &gone);
        Run("GoneTear = Gone:ToTear()");
    }
    // The refusal must come from the layer's own bookkeeping, because reading Height through the
    // old pointer would touch a destroyed object.
    const std::string answer = Run("return GoneTear.Height");
    EXPECT_NE(answer.find("no longer exists"), std::string::npos) << answer;
    EXPECT_EQ(Run("return EntityLaser.ShootAngle(1, Vector(0, 0), 0, 10, Vector(0, 0), nil)"), "")
        << "no room runs: nothing is spawned";
}

} // namespace
