/*
 * Drives an entity from Lua chunks and compares what the scripts see with the C++ object behind
 * them. A chunk goes through Run, which gives its result back as text, and the same state is then
 * read, or changed, through m_entity. The first tests cover fields, copies, read-only views and
 * method calls; the later ones cover lifetime: removal, a slot that lives again, destruction, and
 * either side shutting down first. Script globals such as e and Kept carry objects from one chunk
 * to the next, since a chunk's locals end with it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "../entity/EntityWorld.h"
#include "BuildDir.h"
#include "RequireContent.h"
#include "ScriptEngine.h"
#include "entity/Entity.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Tear.h"

namespace {

using ZIRK::Math::Vector2;

// A headless game over the bundled content with an engine beside it, and one crawler (type
// 11) spawned as the global e, handed to scripts as the base class the way callbacks do.
class LuaEntityApiTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the tests may use m_entity without
    // checking it.
    void SetUp() override
    {
        SKIP_UNLESS_BUILT(std::filesystem::exists(BuildDir() + "/resources/entities2.xml"), "the bundled content");
        m_world.emplace();
        m_script.emplace();
        m_entity = m_world->Spawn(11, 0, Vector2(100.0f, 200.0f));
        ASSERT_NE(m_entity, nullptr);
        m_script->Set<Entity*>("e", m_entity);
    }
    // The engine goes before the world its objects point into. Resetting an empty optional does
    // nothing, so this also works after a test has already reset one of them.
    void TearDown() override
    {
        m_script.reset();
        m_world.reset();
    }

    // A chunk without a return value gives an empty string and a failing one gives its error
    // message, so a test for a refused write only needs a non-empty result.
    std::string Run(const std::string& text) { return m_script->Run(text); }

    // Optional, so that a test can end the world or the engine at a moment of its choosing.
    // m_entity points into the world and must not be used once m_world is reset.
    std::optional<EntityWorld> m_world;
    std::optional<ScriptEngine> m_script;
    Entity* m_entity = nullptr;
};

TEST_F(LuaEntityApiTest, PropertiesReadAndWriteTheEntity)
{
    EXPECT_EQ(Run("return e.Position.X .. ',' .. e.Position.Y"), "100.0,200.0");
    // The write lands in the script's own copy p, so the entity keeps its 100.
    EXPECT_EQ(Run("local p = e.Position p.X = 5 return e.Position.X"), "100.0") << "a read is a copy";
    EXPECT_EQ(Run("return tostring(rawequal(e.Position, e.Position))"), "false");
    Run("e.Position = Vector(7, 8) e.Velocity = Vector(1, -1) e.Friction = 0.5 e.HitPoints = 3 "
        "e.SpawnerType = 12 e.Visible = false e.DepthOffset = 4");
    EXPECT_EQ(m_entity->Position, Vector2(7.0f, 8.0f));
    EXPECT_EQ(m_entity->Velocity, Vector2(1.0f, -1.0f));
    EXPECT_FLOAT_EQ(m_entity->Friction, 0.5f);
    EXPECT_FLOAT_EQ(m_entity->HitPoints, 3.0f);
    EXPECT_EQ(m_entity->SpawnerType, 12);
    EXPECT_FALSE(m_entity->Visible);
    EXPECT_EQ(Run("return tostring(e:IsVisible())"), "false");
    EXPECT_FLOAT_EQ(m_entity->DepthOffset, 4.0f);

    // The script sees the same 32 bits without a sign: -1 becomes 2^32 - 1 = 4294967295.
    m_entity->Variant = -1;
    EXPECT_EQ(Run("return e.Variant"), "4294967295") << "an unsigned field reads back unsigned";
    EXPECT_EQ(Run("return e.Type .. ' ' .. e.FrameCount .. ' ' .. e.InitSeed"),
              "11 " + std::to_string(m_entity->GetFrameCount()) + " " + std::to_string(m_entity->InitSeed));
    EXPECT_NE(Run("e.Type = 3"), "") << "Type is read-only";
    EXPECT_NE(Run("e.Nonsense = 3").find("no member named 'Nonsense'"), std::string::npos);
}

TEST_F(LuaEntityApiTest, PartsReadAsViewsAndAreAssignedWhole)
{
    for (const char* name : {"SpriteScale", "SpriteOffset", "PositionOffset", "TargetPosition"})
    {
        const std::string field = name;
        // Lua first reads the field and then sets X on what it got. On a copy that write would be
        // lost without a word; the read-only view raises an error instead.
        EXPECT_NE(Run("e." + field + ".X = 2"), "") << field << " reads as a read-only view";
        EXPECT_EQ(Run("e." + field + " = Vector(2, 3) return e." + field + ".Y"), "3.0") << field;
    }
    EXPECT_EQ(m_entity->GetSpriteScale(), Vector2(2.0f, 3.0f));
    EXPECT_NE(Run("e.SplatColor.R = 0.5"), "");
    // The view is kept in a global so that a later chunk can look through it after C++ has changed
    // the scale.
    Run("view = e.SpriteScale");
    m_entity->GetSprite().Scale = Vector2(4.0f, 4.0f);
    EXPECT_EQ(Run("return view.X"), "4.0") << "a view follows its owner";
    EXPECT_EQ(Run("local s = e:GetSprite() s.Rotation = 30 return e.SpriteRotation"), "30.0")
        << "the own sprite is the entity's";
    // Next is called on the object the script received; equal seeds afterwards show that it
    // advanced the entity's generator and not a copy.
    const std::string drawn = Run("local r = e:GetDropRNG() r:Next() return r:GetSeed()");
    EXPECT_EQ(drawn, std::to_string(m_entity->GetDropRNG().GetSeed())) << "the own generator is the entity's";
}

TEST_F(LuaEntityApiTest, ColourAndSizeWritesGoThroughTheEntitysOperations)
{
    // One assignment must reach both the stored base colour and the colour currently shown.
    Run("e.Color = Color(0.5, 1, 1, 1, 0, 0, 0)");
    EXPECT_FLOAT_EQ(m_entity->BaseColor.Tint[0], 0.5f);
    EXPECT_FLOAT_EQ(m_entity->GetColor().Tint[0], 0.5f) << "the base colour is shown at once";
    EXPECT_EQ(Run("return e:GetColor().R"), "0.5");
    EXPECT_NE(Run("e:GetColor().R = 1"), "") << "the shown colour is a read-only view";
    EXPECT_EQ(Run("local c = e.Color c.R = 0.25 return e.Color.R"), "0.5") << "Color reads a copy";

    const EntityConfig::Entity* config = m_entity->GetConfig();
    ASSERT_NE(config, nullptr);
    // A multiplier set by hand first, so that the reset done by writing Size can be seen.
    m_entity->SizeMulti = Vector2(3.0f, 3.0f);
    Run("e.Size = 20");
    EXPECT_FLOAT_EQ(m_entity->Size, 20.0f);
    EXPECT_EQ(m_entity->SizeMulti, Vector2(config->CollisionRadiusXMulti, config->CollisionRadiusYMulti))
        << "the multiplier comes back from the configuration";
    EXPECT_EQ(Run("return e.Size"), "20.0");
}

TEST_F(LuaEntityApiTest, OperationsDispatchToTheSubclass)
{
    // The counter is a global because the callback and the later check run in different chunks.
    Run("Updates = 0 local mod = {} Vemor.RegisterMod(mod, 'probe', 1) "
        "Vemor.AddCallback(mod, 0, function(_, npc) Updates = Updates + 1 end, -1)");
    Run("e:Update()");
    EXPECT_EQ(Run("return Updates"), "1") << "the NPC's own update runs and fires its callback";
    EXPECT_EQ(Run("return tostring(e:IsBoss())"), m_entity->IsBoss() ? "true" : "false");
    Run("e.CollisionDamage = 7");
    EXPECT_FLOAT_EQ(m_entity->CollisionDamage, 7.0f);
    // An EntityRef built from nil serves as a source without an entity. The accepted hit is found
    // in the pending list right after the call, which is what the count of 1 checks.
    EXPECT_EQ(Run("return tostring(e:TakeDamage(1, 0, EntityRef(nil), 0))"), "true");
    EXPECT_EQ(m_entity->GetPendingDamageCount(), 1u);
}

TEST_F(LuaEntityApiTest, GetDataIsOneTablePerLife)
{
    Entity* other = m_world->Spawn(11, 0, Vector2(50.0f, 50.0f));
    ASSERT_NE(other, nullptr);
    m_script->Set<Entity*>("o", other);
    EXPECT_EQ(Run("e:GetData().Mark = 'a' return e:GetData().Mark"), "a");
    // The first comparison shows that repeated calls give the same table, the second that two
    // entities of the same type do not share one.
    EXPECT_EQ(Run("return tostring(e:GetData() == e:GetData()) .. tostring(e:GetData() == o:GetData())"),
              "truefalse");
    Run("local mod = {} Vemor.RegisterMod(mod, 'probe', 1) "
        "Vemor.AddCallback(mod, 67, function(_, gone) Seen = gone:GetData().Mark end, -1)");
    // Remove runs the callback while the table still exists and releases it afterwards; the other
    // order would leave Seen without its mark.
    m_entity->Remove();
    EXPECT_EQ(Run("return Seen"), "a") << "the post-remove callback still sees the table";
    EXPECT_EQ(Run("return tostring(e:GetData().Mark)"), "nil") << "removal released the table";
    Run("e:GetData().Mark = 'b'");
    // Starts a new life in the same object, so the mark 'b', written after the removal, must not
    // carry over into it.
    m_entity->Init(11, 0, 0, 77);
    EXPECT_EQ(Run("return tostring(e:GetData().Mark)"), "nil") << "a new spawn starts with a new table";
}

TEST_F(LuaEntityApiTest, EntityRefCopiesItsEntity)
{
    // Without an entity the numbers read 0, the flags false and the entity nil, which joined
    // together give the expected text.
    EXPECT_EQ(Run("local r = EntityRef(nil) return r.Type .. r.Variant .. r.SpawnerType .. tostring(r.IsCharmed) .. "
                  "tostring(r.IsFriendly) .. tostring(r.Entity)"),
              "000falsefalsenil");
    m_entity->SpawnerType = 33;
    EXPECT_EQ(Run("local r = EntityRef(e) return r.Type .. ' ' .. r.SpawnerType .. ' ' .. "
                  "tostring(GetPtrHash(r.Entity) == GetPtrHash(e))"),
              "11 33 true");
    // The reference belongs to the script, so its fields can be written. The entity moves to 1, 1
    // after the copy was taken, and the copy still says 100.
    EXPECT_EQ(Run("local r = EntityRef(e) r.SpawnerType = 1234 e.Position = Vector(1, 1) "
                  "return r.SpawnerType .. ' ' .. r.Position.X"),
              "1234 100.0")
        << "a snapshot: it does not follow the entity";
    EXPECT_NE(Run("EntityRef(e).Entity.Position = Vector(0, 0)"), "") << "its entity is a read-only view";
    EXPECT_EQ(Run("return EntityRef(EntityRef(e).Entity).Type"), "11") << "built from a read-only view";
}

// The damage source lives only for the hit: a script that keeps it holds a read-only copy of
// its own (under the address sanitizer a read of the freed record would end the test).
TEST_F(LuaEntityApiTest, AKeptDamageSourceIsAReadOnlyCopy)
{
    Run("local mod = {} Vemor.RegisterMod(mod, 'keeper', 1) "
        "Vemor.AddCallback(mod, 11, function(_, entity, amount, flags, source) Kept = source end, -1)");
    // Held by pointer so that the record can be freed at a chosen moment, after the callback has
    // stored it. Type and position are made to differ from the entity's own 11 and 100, 200, so
    // the later read proves that the record's values were copied.
    auto source = std::make_unique<EntityRef>(EntityRef::FromEntity(m_entity));
    source->Type = 33;
    source->Position = Vector2(5.0f, 6.0f);
    EXPECT_TRUE(m_entity->TakeDamage(1.0f, 0, *source, 0));
    source.reset();
    EXPECT_EQ(Run("return Kept.Type .. ' ' .. Kept.Position.X .. ' ' .. tostring(GetPtrHash(Kept.Entity) == "
                  "GetPtrHash(e))"),
              "33 5.0 true");
    EXPECT_NE(Run("Kept.Type = 1").find("no member named 'Type'"), std::string::npos);
}

TEST_F(LuaEntityApiTest, EntityPtrReadsNilOnceItsEntityIsRemoved)
{
    EXPECT_EQ(Run("return tostring(EntityPtr(nil).Ref)"), "nil");
    // An EntityPtr is refused for a read-only view, unlike EntityRef, which accepts one.
    EXPECT_NE(Run("EntityPtr(EntityRef(e).Entity)").find("cannot be const"), std::string::npos);
    Run("Kept = EntityPtr(e)");
    EXPECT_EQ(Run("return tostring(GetPtrHash(Kept.Ref) == GetPtrHash(e))"), "true");
    m_world->Step(2);
    EXPECT_EQ(Run("return Kept.Ref.Type"), "11") << "kept across frames";
    m_entity->Remove();
    m_entity->ClearReferences();
    EXPECT_EQ(Run("return tostring(Kept.Ref)"), "nil");
    Entity* other = m_world->Spawn(11);
    m_script->Set<Entity*>("o", other);
    // The same pointer object can be aimed at another entity after it went nil, and can be emptied
    // again with nil.
    EXPECT_EQ(Run("Kept:SetReference(o) return Kept.Ref.Type"), "11");
    EXPECT_EQ(Run("Kept:SetReference(nil) return tostring(Kept.Ref)"), "nil");
}

TEST_F(LuaEntityApiTest, AKeptEntityIsRefusedOnceItsSlotLivesAgain)
{
    m_entity->Remove();
    EXPECT_EQ(Run("return tostring(e:Exists())"), "false") << "a removed entity still answers";
    // Removal alone leaves the script's handle valid. Once the generation moves on, the handle
    // from SetUp belongs to an earlier life, and both method calls and field reads through it
    // raise an error.
    m_entity->AdvanceGeneration();
    EXPECT_NE(Run("return e:Exists()").find("no longer exists"), std::string::npos);
    EXPECT_NE(Run("return e.Position").find("no longer exists"), std::string::npos);
}

// The memory of a destroyed entity is never read: under the address sanitizer a read of the
// freed object would end the test.
TEST_F(LuaEntityApiTest, ViewsOfADestroyedEntityAreRefused)
{
    // Created outside the world, so that the test owns it and can really free it.
    auto tear = std::make_unique<Entity_Tear>();
    m_script->Set<Entity*>("t", tear.get());
    // Takes hold of the tear in each of the ways checked below: a colour view, a vector view, the
    // sprite, a weak pointer, a cast and a reference. All of them outlive it.
    Run("Shown = t:GetColor() Scale = t.SpriteScale Own = t:GetSprite() Ptr = EntityPtr(t) Cast = t:ToTear() "
        "Source = EntityRef(t)");
    tear.reset();
    for (const char* use :
         {"t.Position", "Shown.R", "Scale.X", "Own:GetFrame()", "Cast.Position", "t:ToTear()", "Source.Entity"})
        EXPECT_NE(Run(std::string("return ") + use).find("no longer exists"), std::string::npos) << use;
    // EntityPtr is the exception: it answers nil instead of raising an error.
    EXPECT_EQ(Run("return tostring(Ptr.Ref)"), "nil");
    // Dropping the last use and collecting destroys the pointer object while its target is already
    // freed, which must not touch the target.
    EXPECT_EQ(Run("Ptr = nil collectgarbage() return 'collected'"), "collected");
}

// Both orders of shutting down leave nothing that points into freed memory.
TEST_F(LuaEntityApiTest, TheWorldCanGoBeforeTheScripts)
{
    Run("Kept = EntityPtr(e) e:GetData().x = 1 Own = e:GetSprite()");
    // Frees the entity while the engine still holds a pointer, a data table and a sprite view for
    // it.
    m_world.reset();
    EXPECT_EQ(Run("return tostring(Kept.Ref)"), "nil");
    EXPECT_NE(Run("return e.Position").find("no longer exists"), std::string::npos);
    m_script.reset();
}

TEST_F(LuaEntityApiTest, TheScriptsCanGoBeforeTheWorld)
{
    Run("Kept = EntityPtr(e) e:GetData().x = 1");
    // Closes the Lua state but keeps the engine object. The entity still has a data table from
    // that state, and removing it must cope with the state being gone.
    m_script->Close();
    m_entity->Remove();
    EXPECT_EQ(m_entity->GetData().Reference, -1) << "no table without an open state";
    m_world.reset();
    m_script.reset();
}

} // namespace
