/*
 * Checks that the kind accessors of Entity, and the static From functions of each kind, agree with
 * dynamic_cast. One table row per class supplies an entity, and CheckEveryKind runs it through ten
 * kinds while an Answers value gathers the hits. An entity must answer to its own kind alone, or
 * to none for slots, texts and dummies. The rows hold plain pointers, so the factory and the
 * separately made players and NPC have to outlive the loop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "entity/Entity_NPC.h"
#include "familiars/Entity_Familiar.h"
#include "kinds/EntityFactory.h"
#include "pickups/Entity_Effect.h"
#include "pickups/Entity_Pickup.h"
#include "player/Entity_Player.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"
#include "weapons/Entity_Tear.h"

namespace {

// Subclasses of a kind stay that kind.
class ShellPlayer : public Entity_Player
{
};

class ShellNpc : public Entity_NPC
{
};

// Filled across the ten checks of one entity. A wrong second hit raises the count and overwrites
// the name, so both fields are compared at the end.
struct Answers
{
    int kinds = 0;        // how many kinds the entity answered to
    std::string answered; // the last kind it answered to
};

// Every form of the accessor gives what the downcast gives, and a hit is the entity itself.
template <class Kind, Kind* (Entity::*Accessor)(), const Kind* (Entity::*ConstAccessor)() const>
void ExpectSameAsCast(Entity& entity, const char* object, const char* kind, Answers& answers)
{
    const Entity& view = entity;
    // The downcast is the reference answer. It is null when the entity is not of this kind, so the
    // comparisons below also prove that a miss returns null.
    Kind* cast = dynamic_cast<Kind*>(&entity);
    EXPECT_EQ((entity.*Accessor)(), cast) << object << " as " << kind;
    // The const view selects the const overload, which is separate code and could disagree with
    // the other one.
    EXPECT_EQ((view.*ConstAccessor)(), dynamic_cast<const Kind*>(&view)) << object << " as " << kind;
    EXPECT_EQ(Kind::From(&entity), cast) << object << " as " << kind;
    EXPECT_EQ(Kind::From(&view), cast) << object << " as " << kind;
    if (cast != nullptr)
    {
        // Converting the hit back to the base must give the address we started from.
        EXPECT_EQ(static_cast<Entity*>(cast), &entity) << object << " as " << kind;
        ++answers.kinds;
        answers.answered = kind;
    }
}

Answers CheckEveryKind(Entity& entity, const char* object)
{
    Answers answers;
    // The accessor's name appears twice because it is overloaded on const; the type of each
    // template parameter picks the matching overload. A new kind needs its own line here, or a
    // wrong answer for it goes unnoticed.
    ExpectSameAsCast<Entity_Bomb, &Entity::ToBomb, &Entity::ToBomb>(entity, object, "bomb", answers);
    ExpectSameAsCast<Entity_Effect, &Entity::ToEffect, &Entity::ToEffect>(entity, object, "effect", answers);
    ExpectSameAsCast<Entity_Familiar, &Entity::ToFamiliar, &Entity::ToFamiliar>(entity, object, "familiar", answers);
    ExpectSameAsCast<Entity_Knife, &Entity::ToKnife, &Entity::ToKnife>(entity, object, "knife", answers);
    ExpectSameAsCast<Entity_Laser, &Entity::ToLaser, &Entity::ToLaser>(entity, object, "laser", answers);
    ExpectSameAsCast<Entity_NPC, &Entity::ToNPC, &Entity::ToNPC>(entity, object, "npc", answers);
    ExpectSameAsCast<Entity_Pickup, &Entity::ToPickup, &Entity::ToPickup>(entity, object, "pickup", answers);
    ExpectSameAsCast<Entity_Player, &Entity::ToPlayer, &Entity::ToPlayer>(entity, object, "player", answers);
    ExpectSameAsCast<Entity_Projectile, &Entity::ToProjectile, &Entity::ToProjectile>(entity, object, "projectile",
                                                                                      answers);
    ExpectSameAsCast<Entity_Tear, &Entity::ToTear, &Entity::ToTear>(entity, object, "tear", answers);
    return answers;
}

// One entity of each class the factory serves, a player and a subclass of two kinds: each
// accessor answers as the downcast does, so each entity answers to its own kind alone. The
// Type field plays no part.
TEST(EntityKindAccessorTest, EveryAccessorAnswersAsTheDowncast)
{
    // The pools' entities belong to the factory, so it is kept for the whole test.
    auto factory = std::make_unique<EntityFactory>();
    auto player = std::make_unique<Entity_Player>();
    auto shellPlayer = std::make_unique<ShellPlayer>();
    auto shellNpc = std::make_unique<ShellNpc>();
    const struct
    {
        Entity* entity;
        const char* object;
        const char* kind; // the one kind it answers to, or empty
    } rows[] = {
        {player.get(), "player", "player"},
        {shellPlayer.get(), "player subclass", "player"},
        {shellNpc.get(), "npc subclass", "npc"},
        {factory->GetEffects().Allocate(), "effect", "effect"},
        {factory->GetNPCs().Allocate(), "npc", "npc"},
        {factory->GetPickups().Allocate(), "pickup", "pickup"},
        {factory->GetFamiliars().Allocate(), "familiar", "familiar"},
        {factory->GetBombs().Allocate(), "bomb", "bomb"},
        {factory->GetKnives().Allocate(), "knife", "knife"},
        {factory->GetLasers().Allocate(), "laser", "laser"},
        {factory->GetTears().Allocate(), "tear", "tear"},
        {factory->GetProjectiles().Allocate(), "projectile", "projectile"},
        {factory->GetSlots().Allocate(), "slot", ""},
        {factory->GetTexts().Allocate(), "text", ""},
        {factory->GetDummies().Allocate(), "dummy", ""},
    };
    for (const auto& row : rows)
    {
        ASSERT_NE(row.entity, nullptr) << row.object;
        // Every entity gets the same NPC type number. An accessor that trusted Type would then
        // call a tear an NPC and fail its row.
        row.entity->Type = EntNpcFirst;
        const Answers answers = CheckEveryKind(*row.entity, row.object);
        const bool hasKind = std::string(row.kind).empty() == false;
        // Rows with an empty kind expect zero hits, and the last name then stays empty as well.
        EXPECT_EQ(answers.kinds, hasKind ? 1 : 0) << row.object;
        EXPECT_EQ(answers.answered, row.kind) << row.object;
    }
}

TEST(EntityKindAccessorTest, NullGivesNull)
{
    Entity* none = nullptr;
    const Entity* constNone = nullptr;
    // A bare nullptr would not say which overload of From is meant, so typed null pointers are
    // used to reach both the const and the non-const one.
    EXPECT_EQ(Entity_NPC::From(none), nullptr);
    EXPECT_EQ(Entity_Player::From(constNone), nullptr);
    EXPECT_EQ(Entity_Tear::From(none), nullptr);
    EXPECT_EQ(Entity_Familiar::From(constNone), nullptr);
}

} // namespace
