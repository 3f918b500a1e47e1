/*
 * Turns the bomb action into a bomb at the player's feet. TryPlaceBomb passes through the
 * cooldown, the controls, the input and the payer's stock in that order, and leaves at the first
 * that refuses. Only then does it restart the cooldown, spawn the bomb, charge for it and play the
 * sound.
 */
#include "Input/Manager.h"
#include "Math/Random.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "entity/EntityFlag.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"
#include "weapons/Entity_Bomb.h"

namespace {

constexpr int32_t kBombAction = 8;
constexpr int32_t kBombPlaceSound = 40;
constexpr int32_t kBombCooldownFrames = 30;

} // namespace

void Entity_Player::TryPlaceBomb()
{
    // The extra interpolation pass does not count down, but it goes on to read the input; the
    // later cooldown test still refuses the bomb there.
    if (BombCooldown > 0 && !HasEntityFlags(EntityFlag::InterpolationUpdate))
    {
        --BombCooldown;
        return;
    }
    if (!AreControlsEnabled())
        return;
    const std::optional<bool> answer =
        LuaCallbacks::PreActionHookB(this, LuaCallbacks::kHookActionTriggered, kBombAction);
    if (!(answer ? *answer : ZIRK::Input::g_InputManager.IsActionTriggered(kBombAction, ControllerIndex)))
        return;
    LastActionTriggers |= 1;
    // A co-op baby pays from the first player's pocket.
    Entity_Player* payer = this;
    if (Variant == PlayerCoopBaby)
        if (auto* first = Entity_Player::From(Run::FirstPlayerIfAny()))
            payer = first;
    const bool golden = payer->Pocket.HasGoldenBomb();
    if ((payer->Pocket.GetNumBombs() <= 0 && !golden) || BombCooldown > 0)
        return;
    // The cooldown belongs to the player placing the bomb, even when another one pays.
    BombCooldown = Inventory.HasCollectible(CollectibleBombLayers) ? 0 : kBombCooldownFrames;
    const int32_t variant = Weapons.GetBombVariant(0, false);
    Entity* spawned = ActiveRoom().Spawn(EntBomb, variant, Position, Velocity * 0.1f, this, 0, Random());
    if (auto* bomb = Entity_Bomb::From(spawned))
        bomb->SetFlags(Weapons.GetBombFlags());
    // A golden bomb makes placing free.
    if (!golden)
        payer->Pocket.AddBombs(-1);
    Run::PlaySound(kBombPlaceSound, 1.0f, 4, false, 1.0f);
}
