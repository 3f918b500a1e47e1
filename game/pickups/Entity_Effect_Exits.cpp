/*
 * Steps the effects that carry the player elsewhere or change the room and floor: the light beam,
 * the floor button, the paired holes, the glow on a white poop and the dig spot. UpdateExit picks
 * the handler by Variant; a false result means the effect removed itself during that step. The
 * handlers share the State field, but it means something else for each variant: a frame counter, a
 * used mark, a phase, a grid cell or a dug look. The beam, the button and the holes react to the
 * first player alone. Looks go through PlayIfPresent, so a sheet without a given animation does
 * not stop State from moving on.
 */
#include "pickups/Entity_Effect.h"

#include <cmath>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/EffectFamilyIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/GridIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityList.h"
#include "entity/FeedbackServices.h"
#include "entity/FloorActionServices.h"
#include "entity/FloorChangeServices.h"
#include "entity/FloorServices.h"
#include "entity/RoomServices.h"
#include "entity/RunStateServices.h"
#include "grid/GridEntity.h"
#include "player/Entity_Player.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kGameFlagLightTravel = 19;
constexpr int32_t kBossRoomStartChallenge = ChallengeBossRoomStart;
constexpr int32_t kSpecialRoomIndex = -2;
// A poop whose grid state has reached this value counts as gone for the glow that sits on it.
constexpr int32_t kPoopGoneState = 4;
constexpr int32_t kHoleTransitionAnimation = 11;

// Gives null both when there is no first player and when that entity is not a player, so the cast
// is made only after IsPlayer has confirmed the type.
Entity_Player* FirstPlayer()
{
    Entity* first = Run::FirstPlayerIfAny();
    return first != nullptr && first->IsPlayer() ? static_cast<Entity_Player*>(first) : nullptr;
}

// The floor keeps the room of each portal; the hole of one subtype leads to the other's room.
int32_t LinkedHoleRoomIndex(int32_t subtype)
{
    return Floor().PortalRoomIndex(subtype);
}

} // namespace

bool Entity_Effect::UpdateExit()
{
    switch (Variant)
    {
    case EffectLightBeam:
        UpdateLightBeam();
        return true;
    case EffectFloorButton:
        UpdateFloorButton();
        return true;
    case EffectLinkedHole:
        return UpdateLinkedHole();
    case EffectWhitePoopGlow:
        return UpdatePoopGlow();
    case EffectDigSpot:
        UpdateDigSpot();
        return true;
    default:
        // A variant without a case here has nothing to step and counts as still present.
        return true;
    }
}

// State counts the updates in a row during which the beam was open. Anything that shuts the beam
// sets it back to 0, so the wait starts again from the beginning once the room is clear.
void Entity_Effect::UpdateLightBeam()
{
    const int32_t room = Floor().CurrentRoomIndex();
    // Under this challenge the beam stays shut except in the starting room and in the room with
    // index kSpecialRoomIndex, even when the room is clear.
    const bool challengeBars = CurrentStepFacts().Challenge == kBossRoomStartChallenge &&
                               room != Floor().StartingRoomIndex() && room != kSpecialRoomIndex;
    if (!ActiveRoom().IsRoomClear() || challengeBars)
    {
        PlayIfPresent("Disappear", false);
        State = 0;
        return;
    }
    ++State;
    PlayIfPresent("Appear", false);
    Entity_Player* player = FirstPlayer();
    // The limit 625 is 25 units squared. State was raised just above, so the 61st open update in a
    // row is the first that can take the player. A player still in an extra animation is left
    // alone, which also covers the LightTravel animation started below.
    if (player == nullptr || player->Position.DistanceSquared(Position) >= 625.0f || State <= 60 ||
        !player->Look.IsExtraAnimationFinished())
        return;
    // The challenge takes its price before the trip: two points of maximum hearts, unless the
    // player holds the exempting collectible. A player left with neither hearts nor soul hearts
    // dies here, and the check for death below then stops the trip.
    if (CurrentStepFacts().Challenge == kBossRoomStartChallenge && !player->HoldsCollectible(CollectibleNineLives))
    {
        player->Health.AddMaxHearts(-2, false);
        if (player->Health.Hearts < 1 && player->Health.SoulHearts < 1)
            player->Kill();
    }
    if (player->IsDead())
        return;
    player->Look.PlayExtraAnimation("LightTravel");
    // Beam Y plus this offset comes to the player's Y plus 1. With the player at 300 and the beam
    // at 290 the offset is 11.
    DepthOffset = player->Position.Y - Position.Y + 1.0f;
    FloorActions().StartStageTransition(false, 0);
    RunState().SetGameStateFlag(kGameFlagLightTravel);
    const int32_t stage = CurrentStepFacts().Stage;
    // Stages from 11 up also drop their stored seed; lower stages keep it.
    if (stage > 10)
        FloorChanges().ForgetStageSeed(stage);
}

// Fires once, when the first player comes near. The room's mark, the button's own State and an age
// of more than 15 frames must all allow it.
void Entity_Effect::UpdateFloorButton()
{
    Entity_Player* player = FirstPlayer();
    if (player == nullptr || ActiveRoom().IsRoomSacrificeDone() || State != 0 || GetFrameCount() <= 15)
        return;
    // The zone is a square tested per axis, not a circle: a player 74 units off on both axes
    // presses the button although the straight distance is about 105.
    const Vector2 d = player->Position - Position;
    if (std::fabs(d.X) >= 75.0f || std::fabs(d.Y) >= 75.0f)
        return;
    // The room keeps the mark, so no button of the room works again; the button keeps its own
    // too for a room without a record.
    ActiveRoom().SetRoomSacrificeDone();
    // Both marks are set before UseFloorButton runs, so the button already counts as used while
    // the items do their work.
    State = 1;
    Feedback().Darken(1.0f, 60);
    Run::ShakeScreen(50);
    UseFloorButton();
}

// Needs a first player, since the pointer is dereferenced at once; UpdateFloorButton has checked
// it before calling.
void Entity_Effect::UseFloorButton()
{
    Entity_Player& player = *FirstPlayer();
    // The button for everything joins each reroll below in turn, but not the restart, which has a
    // subtype of its own.
    const bool all = SubType == FloorButtonAll;
    if (SubType == FloorButtonRoomReroll || all)
        player.Actives.UseActiveItem(player, ButtonItemRerollRoom, false, false, false, true);
    // The button that rerolls the floor's pickups uses the pickup item too, and then rerolls the
    // level's pickups from its own InitSeed.
    if (SubType == FloorButtonPickupReroll || SubType == FloorButtonFloorPickupReroll || all)
        player.Actives.UseActiveItem(player, ButtonItemRerollPickups, false, true, false, true);
    if (SubType == FloorButtonFloorPickupReroll || all)
        FloorChanges().RerollLevelPickups(InitSeed);
    if (SubType == FloorButtonItemReroll || all)
    {
        FloorChanges().RerollLevelCollectibles();
        player.Actives.UseActiveItem(player, ButtonItemRerollItems, false, true, false, true);
    }
    if (SubType == FloorButtonRestart)
    {
        // The seed of the current stage is dropped before the transition is requested. The first
        // argument is true here, where the light beam passes false.
        FloorChanges().ForgetStageSeed(CurrentStepFacts().Stage);
        FloorActions().StartStageTransition(true, 0);
    }
}

// State runs through the phases of one hole: 0 closed, 1 opening, 2 open, 3 the player dropping
// in, 4 just used and waiting for the player to step away.
bool Entity_Effect::UpdateLinkedHole()
{
    if (m_dead)
    {
        PlayIfPresent("Disappear", false);
        // A sprite that never loaded cannot finish its animation, so such a hole is removed at
        // once instead of waiting.
        if (m_sprite.IsFinished("Disappear") || !m_sprite.Loaded)
        {
            Remove();
            return false;
        }
        return true;
    }
    Entity_Player* player = FirstPlayer();
    if (player == nullptr)
        return true;
    // The two ends have subtypes 0 and 1, so 1 - SubType names the partner.
    const int32_t otherEnd = LinkedHoleRoomIndex(1 - SubType);
    const bool otherEndHere = otherEnd == Floor().CurrentRoomIndex();
    // A negative index normally means no partner, but the current room's index can be negative as
    // well. If both ends are in room -2, otherEndHere still makes them linked.
    const bool linked = otherEnd >= 0 || otherEndHere;
    const float distance = player->Position.Distance(Position);
    const int32_t roomFrames = ActiveRoom().RoomFrameCount();
    switch (State)
    {
    case 0:
        if (roomFrames <= 1)
            break;
        // The hole opens only while the player is more than 40 units away, so it does not open
        // under someone standing on it.
        if (linked && distance > 40.0f)
        {
            // A hole without a spawner that already shows Opened skips the opening phase and goes
            // straight to state 2.
            const bool alreadyOpen = SpawnerType == 0 && m_sprite.IsPlaying("Opened");
            State = alreadyOpen ? 2 : 1;
            if (!alreadyOpen)
                PlayIfPresent("Open Animation", true);
        }
        else if (SpawnerType != 0)
            PlayIfPresent("Appear", false);
        else if (linked)
            PlayIfPresent("Close Animation", false);
        break;
    case 1:
        if (m_sprite.IsFinished("Open Animation") || !m_sprite.Loaded)
        {
            PlayIfPresent("Opened", true);
            State = 2;
        }
        break;
    case 2:
        // Entering needs less than 20 units, well inside the 40 that opening asks for, and a room
        // older than 10 frames.
        if (roomFrames > 10 && linked && distance < 20.0f && player->Look.IsExtraAnimationFinished())
        {
            // With the partner in this room no transition is needed; the player just loses
            // collision for the drop. Otherwise the leave door is cleared to -1 first and the room
            // transition is requested after it.
            if (otherEndHere)
                player->SetEntityCollisionClass(EntityCollisionClass::None);
            else
            {
                Floor().SetLeaveDoor(-1);
                FloorActions().StartRoomTransition(otherEnd, -1, kHoleTransitionAnimation);
            }
            // The player is pinned to the hole's centre with no speed and no control until
            // ReceiveThroughLinkedHole gives control back.
            player->Look.PlayExtraAnimation("Trapdoor");
            player->Position = Position;
            player->Velocity = Vector2();
            player->ControlsEnabled = false;
            State = 3;
        }
        break;
    case 3:
        if (player->Look.IsExtraAnimationFinished())
            ReceiveThroughLinkedHole(*player);
        break;
    case 4:
        // The player comes out right on top of a hole, so it must not work again until they are
        // over 40 units away. An end that was closed on arrival opens again through state 1; one
        // still showing Opened returns to state 2 directly.
        if (distance > 40.0f)
        {
            State = 2;
            if (!m_sprite.IsPlaying("Opened"))
            {
                PlayIfPresent("Open Animation", true);
                State = 1;
            }
        }
        break;
    default:
        break;
    }
    return true;
}

// Moves the player to the partner hole and ends the hold that state 2 began. If the room has no
// such hole, the player keeps the present position but is still released.
void Entity_Effect::ReceiveThroughLinkedHole(Entity_Player& player)
{
    if (EntityList* list = ActiveRoom().RoomEntities())
        for (Entity* other : list->QueryType(EntEffect, EffectLinkedHole, 1 - SubType, false, false))
        {
            auto* hole = static_cast<Entity_Effect*>(other);
            player.Position = hole->Position;
            // The partner goes to state 4 as well; in state 2 it would take the player straight
            // back.
            hole->State = 4;
            hole->PlayIfPresent("Close Animation", true);
            break;
        }
    State = 4;
    player.Visible = true;
    player.SetEntityCollisionClass(EntityCollisionClass::All);
    player.ControlsEnabled = true;
    player.Look.PlayExtraAnimation("Jump");
    player.GetSprite().SetFrame(2.0f);
    // Gives the player at least 35 frames of damage cooldown after coming out.
    player.SetMinDamageCooldown(35);
}

// State holds the grid cell of the poop, -1 while the cell has not been looked up, and -2 once the
// glow is fading out.
bool Entity_Effect::UpdatePoopGlow()
{
    if (State == -1)
    {
        const RoomGrid* grid = CurrentStepFacts().Grid;
        // The cell is found on the first update after set-up. Without a grid, or at a position
        // outside it, the glow has nothing to watch and removes itself.
        State = grid != nullptr ? grid->GetGridIndex(Position) : -1;
        if (State < 0)
        {
            Remove();
            return false;
        }
    }
    // A finished look means one of two things: with a negative State the farewell is over and the
    // glow goes, otherwise the appearing is over and Idle follows.
    if (m_sprite.IsFinished(""))
    {
        if (State < 0)
        {
            Remove();
            return false;
        }
        PlayIfPresent("Idle", true);
    }
    // The scale flickers between 0.98 and 1.02 while idle.
    if (m_sprite.IsPlaying("Idle"))
        m_sprite.Scale = Vector2(1.0f, 1.0f) * (0.98f + RandomFloat() * 0.04f);
    // A glow that is fading out has no cell left to ask the room about.
    if (State < 0)
        return true;
    const GridEntity* poop = ActiveRoom().GridEntityInCell(State);
    const bool stays = poop != nullptr && poop->GetType() == GridEntityType::Poop &&
                       poop->GetVariant() == PoopWhite && poop->GetState() < kPoopGoneState;
    if (!stays)
    {
        PlayIfPresent("Disappear", true);
        // Leaving the cell index behind keeps Disappear from being restarted on each update.
        State = -2;
        if (!m_sprite.Loaded)
        {
            Remove();
            return false;
        }
    }
    return true;
}

// Other code digs the spot by setting State; the spot remembers the last state in DamageSource.
void Entity_Effect::UpdateDigSpot()
{
    if (State != DamageSource)
    {
        // A spot whose State changes within its first frame just takes the new look, without
        // debris, sound or ghost. A change from one dug state to another throws nothing either.
        if (GetFrameCount() > 1 && DamageSource == 0)
        {
            ThrowDigSpotDebris();
            if (State == 2)
                if (Entity* ghost = ActiveRoom().Spawn(EntEffect, EffectFadingGhost, Position, Vector2(), this, 0, Random()))
                {
                    ghost->SetParent(this);
                    SetChild(ghost);
                    ghost->Update();
                }
        }
        // Stored after the comparison, so one change of State throws debris once.
        DamageSource = State;
    }
    PlayIfPresent(State == 0 ? "Idle" : (State == 2 ? "DugUpBones" : "DugUp"), false);
}

void Entity_Effect::ThrowDigSpotDebris()
{
    RoomServices& room = ActiveRoom();
    // At least two clouds and, further down, at least three pieces of rubble.
    const int32_t clouds = static_cast<int32_t>(RandomInt(3)) + 2;
    for (int32_t i = 0; i < clouds; ++i)
    {
        const Vector2 offset = RandomVector() * (RandomFloat() * 20.0f);
        const Vector2 velocity = RandomVector() * (RandomFloat() * 5.0f);
        auto* cloud = static_cast<Entity_Effect*>(
            room.Spawn(EntEffect, EffectCloudPuff, Position + offset, velocity, this, 0, Random()));
        if (cloud == nullptr)
            continue;
        const float turn = 2.0f + RandomFloat() * 10.0f;
        // The sign of the cross product of offset and velocity picks the spin, so a cloud turns
        // the way it passes around the spot. Offset (10, 0) with velocity (0, -3) gives -30 and
        // therefore a negative turn.
        cloud->Rotation = offset.X * velocity.Y - offset.Y * velocity.X < 0.0f ? -turn : turn;
        cloud->SetTimeout(15 + static_cast<int32_t>(RandomInt(15)));
        ColorMod tint;
        tint.SetTint(1.0f, 1.0f, 1.0f, 0.2f + RandomFloat() * 0.5f);
        cloud->SetColor(tint, -1, 255, false, true);
        cloud->Update();
    }
    const int32_t pieces = static_cast<int32_t>(RandomInt(4)) + 3;
    const bool bricks = room.CurrentBackdropType() == BackdropBricks;
    for (int32_t i = 0; i < pieces; ++i)
    {
        Vector2 velocity = RandomVector() * (2.0f + RandomFloat() * 4.0f);
        // Halving the vertical part spreads the rubble wider than tall: a piece thrown straight up
        // at 4 leaves at 2.
        velocity.Y *= 0.5f;
        auto* rubble = static_cast<Entity_Effect*>(room.Spawn(EntEffect, EffectRockGib,
                                                              Position + RandomVector() * (RandomFloat() * Size * 0.5f),
                                                              velocity, this, 0, Random()));
        if (rubble == nullptr)
            continue;
        // Set-up gives a rock gib no random look of its own, so the sheet and the frame are chosen
        // here, once the rock animation file has loaded.
        if (rubble->m_sprite.Load("gfx/grid/grid_rock.anm2", true))
        {
            rubble->SetSpritesheet(bricks ? "gfx/grid/rocks_backdrop14.png" : "gfx/grid/rocks_backdrop04.png");
            rubble->ShowRandomFrame("rubble");
        }
        rubble->State = 1;
        rubble->Update();
    }
    Run::PlaySound(SoundDigUp, 1.0f, 2, false, 1.0f);
}
