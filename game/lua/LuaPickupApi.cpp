/*
 * Binds two entity classes, pickups and effects, for use by scripts. Fields that may be read and
 * written freely are bound as data; where reading and writing need different handling, a property
 * pairs a getter with a setter. The small functions at the top are those getters and setters, and
 * they adapt a type, a name or a paired value to what scripts expect. The two classes are
 * registered separately and share nothing.
 */
#include "lua/LuaPickupApi.h"

#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"
#include "pickups/Entity_Effect.h"
#include "pickups/Entity_Pickup.h"

namespace LuaPickupApi {

namespace {

using P = Entity_Pickup;
using E = Entity_Effect;

int32_t Price(const P& pickup)
{
    // Reading takes the field as it is, but writing goes through the pickup's SetPrice, which is
    // why this is a property and not plain data like Charge.
    return pickup.Price;
}

// The pickup's state word is the step of its ending sequence.
uint32_t State(const P& pickup)
{
    // The step is signed in C++ and unsigned for scripts, so a stored -1 reads as 4294967295.
    // SetState casts the other way, and writing that number stores -1 again.
    return static_cast<uint32_t>(pickup.EndSequenceState);
}

void SetState(P& pickup, uint32_t state)
{
    pickup.EndSequenceState = static_cast<int32_t>(state);
}

// Each radius is written alone; the other keeps its value.
void SetMinRadius(E& effect, float radius)
{
    // The effect takes both radii in one call. With radii 20 and 80, writing 30 to MinRadius calls
    // SetRadii(30, 80).
    effect.SetRadii(radius, effect.GetMaxRadius());
}

void SetMaxRadius(E& effect, float radius)
{
    effect.SetRadii(effect.GetMinRadius(), radius);
}

} // namespace

void RegisterPickup(LuaBind::Namespace& global)
{
    global.BeginClass<Entity_Pickup>("EntityPickup")
        .AddFunction<&P::IsShopItem>("IsShopItem")
        .AddFunction<&P::GetCoinValue>("GetCoinValue")
        .AddFunction<&P::CanReroll>("CanReroll")
        .AddFunction<&P::Morph>("Morph")
        .AddFunction<&P::PlayDropSound>("PlayDropSound")
        .AddFunction<&P::PlayPickupSound>("PlayPickupSound")
        .AddFunction<&P::AppearFast>("AppearFast")
        .AddFunction<&P::TryOpenChest>("TryOpenChest")
        .AddData<&P::Charge>("Charge", true)
        .AddProperty<&Price, &P::SetPrice>("Price")
        .AddData<&P::Timeout>("Timeout", true)
        .AddData<&P::Touched>("Touched", true)
        .AddData<&P::ShopItemId>("ShopItemId", true)
        .AddData<&P::TheresOptionsPickup>("TheresOptionsPickup", true)
        .AddData<&P::Wait>("Wait", true)
        .AddData<&P::AutoUpdatePrice>("AutoUpdatePrice", true)
        .AddProperty<&State, &SetState>("State");
}

void RegisterEffect(LuaBind::Namespace& global)
{
    // Timeout and LifeSpan have no setter, so a script changes the timeout through the SetTimeout
    // method. The script name "m_Height" differs from the C++ field in its capital letter, and
    // scripts depend on that spelling.
    global.BeginClass<Entity_Effect>("EntityEffect")
        .AddFunction<&E::SetTimeout>("SetTimeout")
        .AddFunction<&E::FollowParent>("FollowParent")
        .AddFunction<&E::SetDamageSource>("SetDamageSource")
        .AddFunction<&E::SetRadii>("SetRadii")
        .AddStaticFunction<&E::IsPlayerCreep>("IsPlayerCreep")
        .AddData<&E::Rotation>("Rotation", true)
        .AddData<&E::Scale>("Scale", true)
        .AddData<&E::FallingSpeed>("FallingSpeed", true)
        .AddData<&E::FallingAcceleration>("FallingAcceleration", true)
        .AddData<&E::m_height>("m_Height", true)
        .AddData<&E::State>("State", true)
        .AddProperty<&E::GetMinRadius, &SetMinRadius>("MinRadius")
        .AddProperty<&E::GetMaxRadius, &SetMaxRadius>("MaxRadius")
        .AddProperty<&E::GetTimeout>("Timeout")
        .AddProperty<&E::GetLifeSpan>("LifeSpan")
        .AddData<&E::IsFollowing>("IsFollowing", true)
        .AddData<&E::ParentOffset>("ParentOffset", true)
        .AddData<&E::DamageSource>("DamageSource", true);
}

} // namespace LuaPickupApi
