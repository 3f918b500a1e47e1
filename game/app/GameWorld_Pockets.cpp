/*
 * Serves cards, pills, runes and similar items with what they need from the floor, the room, the
 * overlays and the saved collection. Calls go straight to the part of g_Game concerned, or to
 * g_Manager for options and seen collectibles, after a null check on each use. Two helpers work on
 * effect entities passed in by the caller instead and ignore entities of another class.
 * ForgetRerunPocketCard edits the stored rerun state.
 */
#include "app/GameWorld.h"

#include "Math/Random.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/PocketCardIds.h"
#include "level/Level.h"
#include "pickups/Entity_Effect.h"
#include "pickups/Entity_Pickup.h"
#include "room/Room.h"
#include "save/GameState.h"
#include "save/PersistentGameData.h"
#include "ui/Fortunes.h"

using ZIRK::Math::Vector2;

namespace {

// A converted collectible waits this long before it can be taken again.
constexpr int32_t kConvertedTimeout = 4;

// The room's list of entities; null without a room.
EntityList* RoomList()
{
    // Both steps can end in null: there may be no game, or a game without a room.
    Room* room = g_Game != nullptr ? g_Game->GetRoom() : nullptr;
    return room != nullptr ? room->GetEntities() : nullptr;
}

bool IsFreeAndChangeable(const Entity_Pickup& pickup)
{
    // A pickup with any price other than 0 is refused, and so are collectibles, even when they
    // could be rerolled.
    return !pickup.IsDead() && pickup.Variant != PickupCollectible && pickup.CanReroll() && pickup.Price == 0;
}

bool IsCopiedByRune(const Entity_Pickup& pickup)
{
    if (!pickup.CanReroll() || pickup.Variant == PickupCollectible || pickup.Variant == PickupTrinket)
        return false;
    // The rune's own card is left out, so it does not count as something to copy.
    if (pickup.Variant == PickupCard && pickup.SubType == CardNumberCopyRune)
        return false;
    const bool chest = pickup.Variant == PickupChest || pickup.Variant == PickupBombChest ||
                       pickup.Variant == PickupLockedChest || pickup.Variant == PickupEternalChest;
    // Of the four chest kinds listed, one with SubType 0 is refused while one with another SubType
    // passes. Pickups that are not chests pass whatever their SubType.
    return !(chest && pickup.SubType == 0);
}

} // namespace

// Without the options read, the option's own default: a line one time in two.
int32_t GameWorld::AnnouncerVoiceMode() const
{
    return g_Manager != nullptr ? g_Manager->GetOptions().AnnouncerVoiceMode : 0;
}

int32_t GameWorld::QueryRoomTypeIndex(int32_t type, RNG& rng)
{
    // The false asks for the query without its visited option; QueryRoomTypeIndexOf leaves that
    // choice to the caller.
    return g_Game != nullptr ? g_Game->GetLevel().QueryRoomTypeIndex(type, false, rng) : -1;
}

int32_t GameWorld::StartingRoomIndex() const
{
    // The fallback is 0 here, not the -1 of the room query above, so it cannot be told apart from
    // a real index 0.
    return g_Game != nullptr ? g_Game->GetLevel().GetStartingRoomIndex() : 0;
}

bool GameWorld::IsNextStageAvailable() const
{
    return g_Game != nullptr && g_Game->GetLevel().IsNextStageAvailable();
}

void GameWorld::ShowLevelMap()
{
    if (g_Game != nullptr)
        g_Game->GetLevel().ShowMap();
}

void GameWorld::ApplyBlueMapEffect()
{
    if (g_Game != nullptr)
        g_Game->GetLevel().ApplyBlueMapEffect();
}

void GameWorld::RemoveLevelCurses()
{
    // The floor inputs are made anew from the game for this call, so they reflect its present
    // state.
    if (g_Game != nullptr)
        g_Game->GetLevel().RemoveCurses(g_Game->MakeFloorInputs());
}

void GameWorld::PrepareDevilAngelRoom()
{
    // Neither kind of room is forced, which leaves the choice to the level.
    if (g_Game != nullptr)
        g_Game->GetLevel().InitializeDevilAngelRoom(false, false);
}

void GameWorld::StartRoomAmbush()
{
    if (g_Game != nullptr)
        g_Game->GetAmbush().Start();
}

void GameWorld::PlayGiantBook(int32_t id, int32_t delay)
{
    if (g_Game != nullptr)
        g_Game->GetItemOverlay().Play(id, delay);
}

void GameWorld::ReplayItemOverlay()
{
    if (g_Game != nullptr)
        g_Game->GetItemOverlay().ReplayCurrent();
}

void GameWorld::ShowRandomSeedText(RNG& rng)
{
    if (g_Game != nullptr)
        Fortunes::ShowRandomSeedText(rng, g_Game->GetHUD());
}

void GameWorld::ShowFortune()
{
    if (g_Game != nullptr)
        g_Game->ShowFortune();
}

void GameWorld::ShowRule()
{
    if (g_Game != nullptr)
        g_Game->ShowRule();
}

// The HUD draws the pockets afresh every frame; the change brings the pickup display into view.
void GameWorld::RedrawPocketItems()
{
    if (g_Game != nullptr)
        g_Game->GetHUD().WakePickupDisplay();
}

void GameWorld::MarkCollectibleSeen(int32_t id)
{
    // Modified runs leave the collection alone, so the game must exist to be asked about that,
    // although the record itself belongs to the manager.
    if (g_Manager != nullptr && g_Game != nullptr && !g_Game->IsModifiedRun())
        g_Manager->GetPersistentGameData().AddCollectibleSeen(id);
}

int32_t GameWorld::PillEffectOfColour(int32_t colour) const
{
    return g_Game != nullptr ? g_Game->GetItemPool().GetPillEffect(colour) : -1;
}

void GameWorld::TieEffect(Entity* effect, Entity* child, Entity* target, float scale)
{
    // The cast gives null both for a null pointer and for an entity that is not an effect, so
    // either is ignored.
    auto* tie = dynamic_cast<Entity_Effect*>(effect);
    if (tie == nullptr)
        return;
    tie->SetChild(child);
    tie->SetTarget(target);
    tie->Scale = scale;
    // The update comes after the child, target and scale are set, so that it already works with
    // the new values.
    tie->Update();
}

void GameWorld::SetEffectScale(Entity* effect, float scale)
{
    // Just the scale changes; unlike TieEffect, no update is run, so the effect picks it up in its
    // own time.
    if (auto* scaled = dynamic_cast<Entity_Effect*>(effect))
        scaled->Scale = scale;
}

void GameWorld::ForgetRerunPocketCard(int32_t card)
{
    if (g_Game == nullptr || !g_Game->IsRerunStateValid())
        return;
    auto& pockets = g_Game->GetRerunState().Player.Pockets;
    for (size_t slot = 0; slot < pockets.size(); ++slot)
    {
        // The search ends at the first match, so one call forgets one copy of the card.
        if (pockets[slot].IsCard == 0 || pockets[slot].Id != card)
            continue;
        // The pockets after the match close up and the last Id is emptied: 3, 8, 6 without card 8
        // becomes 3, 6, 0. GameRunState has a method that does the same, so a change to the pocket
        // layout must be made in both.
        for (size_t next = slot + 1; next < pockets.size(); ++next)
            pockets[next - 1] = pockets[next];
        pockets.back().Id = 0;
        return;
    }
}
