#include "core/ids/FamiliarIds.h"
#include "core/ids/SteeredFamiliarIds.h"
#include "familiars/Entity_Familiar.h"
#include "familiars/FamiliarVariantTable.h"
#include "player/Entity_Player.h"

// The head familiars wear their player's head instead of a sprite of their own: the figure's
// first layer (no body layer is chosen for them) and then its head, at the familiar's place.
using ZIRK::Math::Vector2;

namespace {

void DrawPlayersHead(const Entity_Familiar& familiar, Entity_Player& player, const Vector2& position)
{
    if (!familiar.Visible || !player.Visible || player.Look.IsFullSpriteRendering())
        return;
    player.Look.RenderGlow(position);
    player.Look.RenderHead(position);
}

// The orbiting head hides while its player shows a whole-figure animation, unless the player
// holds up an item whose picture is not shown yet.
void DrawOrbitingHead(Entity_Familiar& familiar, const Vector2& position)
{
    auto* player = Entity_Player::From(familiar.GetPlayer());
    if (player == nullptr)
        return;
    familiar.Visible =
        !player->IsPlayingExtraAnimation() || (player->Look.IsHoldingItem() && !player->Look.IsHeldItemVisible());
    DrawPlayersHead(familiar, *player, position);
}

void DrawStationaryHead(Entity_Familiar& familiar, const Vector2& position)
{
    if (auto* player = Entity_Player::From(familiar.GetPlayer()))
        DrawPlayersHead(familiar, *player, position);
}

bool RegisterAll()
{
    bool ok = FamiliarVariantTable::RegisterDrawing(FamiliarHeadOrbital, &DrawOrbitingHead);
    ok = FamiliarVariantTable::RegisterDrawing(FamiliarStationaryHead, &DrawStationaryHead) && ok;
    return ok;
}

[[maybe_unused]] const bool kRegistered = RegisterAll();

} // namespace
