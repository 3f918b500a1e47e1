#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "entity/EntityList.h"

class Entity;
class Entity_NPC;

// The behaviour routines of the monster families, each named after the first type it serves.
// The families register them in the NPC routine table; they are declared here for the routines
// that hand an NPC on to another family and for the tests that drive one routine.
void AI_Type10(Entity_NPC& npc);
void AI_Type11(Entity_NPC& npc);
void AI_Type12(Entity_NPC& npc);
void AI_Type13(Entity_NPC& npc);
void AI_Type13_CircleType102(Entity_NPC& npc);
void AI_Type15(Entity_NPC& npc);
void AI_Type16(Entity_NPC& npc);
void AI_Type22(Entity_NPC& npc);
void AI_Type24(Entity_NPC& npc);
void AI_Type25(Entity_NPC& npc);
void AI_Type26(Entity_NPC& npc);
void AI_Type27(Entity_NPC& npc);
void AI_Type29(Entity_NPC& npc);
void AI_Type85(Entity_NPC& npc);
void AI_Type87(Entity_NPC& npc);
void AI_Type88(Entity_NPC& npc);
void AI_Type30(Entity_NPC& npc);
void AI_Type21(Entity_NPC& npc);
void AI_Type224(Entity_NPC& npc);
void AI_Type225(Entity_NPC& npc);
void AI_Type32(Entity_NPC& npc);
void AI_Type35(Entity_NPC& npc);
void AI_Type40(Entity_NPC& npc);
void AI_Type41(Entity_NPC& npc);
void AI_Type57(Entity_NPC& npc);
void AI_Type77(Entity_NPC& npc);
void AI_Type90(Entity_NPC& npc);
void AI_Type91(Entity_NPC& npc);
void AI_Type96(Entity_NPC& npc);
void AI_Type99(Entity_NPC& npc);
void AI_Type226(Entity_NPC& npc);
void AI_Type231(Entity_NPC& npc);
void AI_Type232(Entity_NPC& npc);
void AI_RingOfFlies(Entity_NPC& npc);
void AI_Type256(Entity_NPC& npc);
void AI_Type281(Entity_NPC& npc);
void AI_Type308(Entity_NPC& npc);
// Spaces the orbit angles of the living orbiters that share the NPC's parent evenly.
void AI_Type308_SpreadSiblings(Entity_NPC& npc);
void AI_Type310(Entity_NPC& npc);
void AI_Type201(Entity_NPC& npc);
void AI_Type202(Entity_NPC& npc);
void AI_BloodBeamHead(Entity_NPC& npc);
void AI_Type60(Entity_NPC& npc);
void AI_Type39(Entity_NPC& npc);
void AI_Type39_Thrown(Entity_NPC& npc);
void AI_Type53(Entity_NPC& npc);
void AI_Type44(Entity_NPC& npc);
void AI_Type56(Entity_NPC& npc);
void AI_Type58(Entity_NPC& npc);
void AI_Type59(Entity_NPC& npc);
void AI_Type38(Entity_NPC& npc);
void AI_Type244(Entity_NPC& npc);
void AI_Type240(Entity_NPC& npc);
void AI_Type228(Entity_NPC& npc);
void AI_Type311(Entity_NPC& npc);
// The free pit to surface in: the nearest to position, or, with a pit to avoid, a scored choice
// away from the target; -1 without one.
int32_t AI_Type311_ChoosePit(const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& target, int32_t avoid);
void AI_Type209(Entity_NPC& npc);
void AI_Type221(Entity_NPC& npc);
void AI_Type206(Entity_NPC& npc);
void AI_Type213(Entity_NPC& npc);
void AI_Type217(Entity_NPC& npc);
void AI_Type220(Entity_NPC& npc);
void AI_Type216(Entity_NPC& npc);
void AI_Type219(Entity_NPC& npc);
// The way a pop-up faces a player at offset d from it: 0 left, 1 up, 2 right, 3 down; exact
// diagonals face up or down.
int32_t AI_Type219_Facing(const ZIRK::Math::Vector2& d);
void AI_Type306(Entity_NPC& npc);
// The table row of the monsters a spawner brings out on a stage (after the stage-12 substitution
// by the room's stage) at a difficulty.
int32_t AI_Type306_TableRow(int32_t stage, int32_t difficulty, int32_t roomStage);
void AI_Type307(Entity_NPC& npc);
void AI_Type309(Entity_NPC& npc);
void AI_GridPoop(Entity_NPC& npc);
// The slot-machine boss's family: its prizes, the wall turrets and their walkers, and the coins
// the boss takes in.
void AI_Type293(Entity_NPC& npc);
void AI_Type294(Entity_NPC& npc);
void AI_Type299(Entity_NPC& npc);
// The turret at the door slot opposite the NPC's, first of the list; null without one.
Entity_NPC* AI_Type294_FindOpposite(const Entity_NPC* npc, const EntityList::EL& turrets);
// Restarts the walkers' turns of heads (a new run).
void AI_Type299_ResetHeads();
void AI_Type406_AddCoins(Entity_NPC& npc, int32_t coins);
// What the boss does with a coin pickup it touches; nothing for another entity.
void AI_Type406_CollectCoin(Entity_NPC& npc, Entity& touched);
void AI_Type271(Entity_NPC& npc);
void AI_Type204(Entity_NPC& npc);
void AI_Type212(Entity_NPC& npc);
void AI_Type258(Entity_NPC& npc);
void AI_Type288(Entity_NPC& npc);
void AI_Type300(Entity_NPC& npc);
void AI_Type290(Entity_NPC& npc);
void AI_Type303(Entity_NPC& npc);
void AI_Type92(Entity_NPC& npc);
void AI_Type93(Entity_NPC& npc);
