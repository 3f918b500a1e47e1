/*
 * Exposes the fields of a room's floor record to Lua, so that scripts use them like ordinary table
 * fields. Plain members are bound by their address, while the states packed into flag bits go
 * through a getter and setter pair generated for each bit. The record itself holds the data;
 * nothing is cached here.
 */
#include "lua/LuaRoomDescriptorApi.h"

#include <cstdint>

#include "level/RoomDescriptor.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"

namespace LuaRoomDescriptorApi {

namespace {

// One flag bit of the record as a boolean property.
template <uint32_t Flag>
bool GetFlag(const RoomDescriptor& room)
{
    return room.HasFlag(Flag);
}

// The bit is a template argument, so each flag gets a function of its own that needs no extra data
// at run time. That lets the pair be named directly in AddProperty.
template <uint32_t Flag>
void SetFlag(RoomDescriptor& room, bool on)
{
    room.SetFlag(Flag, on);
}

} // namespace

// The getter and setter of a property must name the same flag, or a script would read one bit and
// write another. ClearCount is a separate stored number beside the "Clear" bit, and
// FinalBossDistance appears to scripts as "MirageDistance".
void Register(LuaBind::Namespace& global)
{
    using R = RoomDescriptor;
    global.BeginClass<RoomDescriptor>("RoomDescriptor")
        .AddData<&R::GridIndex>("GridIndex", true)
        .AddData<&R::SafeGridIndex>("SafeGridIndex", true)
        .AddData<&R::ListIndex>("ListIndex", true)
        .AddData<&R::Data>("Data", true)
        .AddData<&R::OverrideData>("OverrideData", true)
        .AddData<&R::AllowedDoors>("AllowedDoors", true)
        .AddData<&R::DisplayFlags>("DisplayFlags", true)
        .AddData<&R::VisitedCount>("VisitedCount", true)
        .AddProperty<&GetFlag<R::kFlagClear>, &SetFlag<R::kFlagClear>>("Clear")
        .AddData<&R::ClearCount>("ClearCount", true)
        .AddProperty<&GetFlag<R::kFlagPressurePlatesTriggered>, &SetFlag<R::kFlagPressurePlatesTriggered>>(
            "PressurePlatesTriggered")
        .AddProperty<&GetFlag<R::kFlagSacrificeDone>, &SetFlag<R::kFlagSacrificeDone>>("SacrificeDone")
        .AddProperty<&GetFlag<R::kFlagChallengeDone>, &SetFlag<R::kFlagChallengeDone>>("ChallengeDone")
        .AddProperty<&GetFlag<R::kFlagSurpriseMiniboss>, &SetFlag<R::kFlagSurpriseMiniboss>>("SurpriseMiniboss")
        .AddProperty<&GetFlag<R::kFlagHasWater>, &SetFlag<R::kFlagHasWater>>("HasWater")
        .AddProperty<&GetFlag<R::kFlagNoReward>, &SetFlag<R::kFlagNoReward>>("NoReward")
        .AddData<&R::PoopCount>("PoopCount", true)
        .AddData<&R::PitsCount>("PitsCount", true)
        .AddData<&R::DecorationSeed>("DecorationSeed", true)
        .AddData<&R::SpawnSeed>("SpawnSeed", true)
        .AddData<&R::AwardSeed>("AwardSeed", true)
        .AddData<&R::ShopItemIdx>("ShopItemIdx", true)
        .AddData<&R::ShopItemDiscountIdx>("ShopItemDiscountIdx", true)
        .AddData<&R::FinalBossDistance>("MirageDistance", true);
}

} // namespace LuaRoomDescriptorApi
