/*
 * Sets up the linked second player, spawns the body tied to its owner, and moves a player together
 * with its familiars. LinkedBody tracks that body: spawning a new one removes the old, and setting
 * up a second player of an unlinked type clears it away.
 */
#include "player/PlayerCoOp.h"

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/CoopIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "player/PlayerLook.h"
#include "player/PlayerView.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kTetherScale = 120.0f;

} // namespace

PlayerCoOp::PlayerCoOp(PlayerView& owner) : m_owner(owner)
{
}

bool PlayerCoOp::IsSubPlayer() const
{
    // The mark alone is not enough: a marked player that is now the run's first player does not
    // count as the second one.
    return m_owner.Variant == PlayerMain && m_isSubPlayer && Run::FirstPlayerIfAny() != &m_owner;
}

void PlayerCoOp::InitSubPlayer()
{
    // A player already marked is not linked again.
    if (m_isSubPlayer)
        return;
    const int32_t type = m_owner.GetPlayerType();
    const bool linkedType = type == PlayerTypeBoneHalf || type == PlayerTypeSoulHalf;
    m_owner.LinkSubPlayer(linkedType);
    if (linkedType)
        return;
    if (Entity* body = LinkedBody.Get())
    {
        // The poof takes the body's position, so it has to come before the removal.
        ActiveRoom().Spawn(EntEffect, EffectPoof, body->Position, Vector2(), nullptr, 0, Random());
        body->Remove();
        Entity::SetTracked(LinkedBody, nullptr);
    }
}

void PlayerCoOp::SpawnLinkedBody()
{
    if (Entity* old = LinkedBody.Get())
        old->Remove();
    // Emptied before the spawn, so that a failed spawn leaves no reference to the removed body.
    Entity::SetTracked(LinkedBody, nullptr);
    Entity* body =
        ActiveRoom().Spawn(EntFamiliar, CoopFamiliarLinkedBody, m_owner.Position, Vector2(), &m_owner, 0, Random());
    if (body == nullptr)
        return;
    body->SetSize(m_owner.Size, m_owner.SizeMulti, 12);
    body->GetSprite().Scale = m_owner.GetPlayerSpriteScale();
    body->SetColor(m_owner.ComputeColor(), -1, 255, false, true);
    body->ClearEntityFlags(EntityFlag::Appearing);
    Entity::SetTracked(LinkedBody, body);
    Entity* tether =
        ActiveRoom().Spawn(EntEffect, CoopEffectTether, m_owner.Position, Vector2(), nullptr, 0, Random());
    if (tether != nullptr)
        tether->TieBetween(body, &m_owner, kTetherScale);
}

void PlayerCoOp::SetPositionWithFamiliars(const Vector2& position)
{
    // Set before the loop, because the familiars' placement below is worked out for the owner's
    // new position.
    m_owner.Position = position;
    EntityList* entities = ActiveRoom().RoomEntities();
    if (entities == nullptr)
        return;
    for (Entity* entity : entities->QueryType(EntFamiliar, -1, -1, false, false))
    {
        auto* familiar = Entity_Familiar::FromEntity(entity);
        if (familiar == nullptr || familiar->GetPlayer() != &m_owner)
            continue;
        // The linked body lands exactly on the position, while orbiting and following familiars
        // take their own placement. Other familiars stay where they are.
        if (familiar->Variant == CoopFamiliarLinkedBody)
            familiar->Position = position;
        else if (familiar->OrbitLayer >= 0 || familiar->IsFollower || familiar->Variant == CoopFamiliarOrbitGuide)
            familiar->Position = familiar->GetPlacementPosition(true);
    }
}

bool PlayerCoOp::IsAppearing() const
{
    const PlayerLook& look = m_owner.GetLook();
    return (look.ExtraAnimOnBody && m_owner.GetSprite().IsPlaying("Appear")) ||
           (look.ExtraAnimOnCopy && look.ExtraAnimSprite.IsPlaying("Appear"));
}
