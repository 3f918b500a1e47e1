#pragma once

#include <cstdint>

class Entity;
class Entity_NPC;

// The behaviour routines of the boss families, each named after the first type it serves. The
// families register them in the NPC routine table; they are declared here for the tests that
// drive one routine.
void AI_Type19(Entity_NPC& npc);
void AI_Type20(Entity_NPC& npc);
void AI_Type46(Entity_NPC& npc);
void AI_Type47(Entity_NPC& npc);
void AI_Type48(Entity_NPC& npc);
void AI_Type50(Entity_NPC& npc);
void AI_Type51(Entity_NPC& npc);
void AI_Type63(Entity_NPC& npc);
void AI_Type64(Entity_NPC& npc);
void AI_Type67(Entity_NPC& npc);
void AI_Type69(Entity_NPC& npc);
void AI_Type71(Entity_NPC& npc);
void AI_Type406(Entity_NPC& npc);
void AI_Type45(Entity_NPC& npc);
void AI_Type28(Entity_NPC& npc);
// The order of the chain's candidates: the head first, then the nearest to it.
bool AI_Type28_CompareDistance(const Entity_NPC& head, const Entity_NPC& a, const Entity_NPC& b);
void AI_Type36(Entity_NPC& npc);
void AI_Type52(Entity_NPC& npc);
void AI_Type270(Entity_NPC& npc);
void AI_Type100(Entity_NPC& npc);
void AI_Type101(Entity_NPC& npc);
void AI_Type404(Entity_NPC& npc);
void AI_Type65(Entity_NPC& npc);
void AI_Type82(Entity_NPC& npc);
void AI_Type267(Entity_NPC& npc);
void AI_Type268(Entity_NPC& npc);
void AI_Type81(Entity_NPC& npc);
void AI_Type66(Entity_NPC& npc);
void AI_Vemor(Entity_NPC& npc);
void AI_Type79(Entity_NPC& npc);
void AI_Type79_VariantsBelow10(Entity_NPC& npc);
void AI_Type79_Variants10To19(Entity_NPC& npc);
void AI_Type78(Entity_NPC& npc);
void AI_Type78_Companion(Entity_NPC& npc);
void AI_Type78_ChooseAttack(Entity_NPC& npc);
void AI_Type78_FirePattern(Entity_NPC& npc, int kind, int frame);
void AI_Type62(Entity_NPC& npc);
void AI_Type97(Entity_NPC& npc);
void AI_Type262(Entity_NPC& npc);
void AI_Type263(Entity_NPC& npc);
void AI_Type264(Entity_NPC& npc);
void AI_Type84(Entity_NPC& npc);
void AI_Type68(Entity_NPC& npc);
void AI_Type74(Entity_NPC& npc);
void AI_Type260(Entity_NPC& npc);
void AI_Type265(Entity_NPC& npc);
void AI_Type273(Entity_NPC& npc);
// One ring of the swarm boss's stream pattern kind on its beat of frame; nothing off the beat.
void AI_Type273_FirePattern(Entity_NPC& npc, int32_t kind, int32_t frame);
void AI_Type261(Entity_NPC& npc);
void AI_Type269(Entity_NPC& npc);
void AI_Type402(Entity_NPC& npc);
void AI_Type295(Entity_NPC& npc);
void AI_Type405(Entity_NPC& npc);
void AI_Type291(Entity_NPC& npc);
void AI_Type266(Entity_NPC& npc);
void AI_Type409(Entity_NPC& npc);
void AI_Type403(Entity_NPC& npc);
class Entity_Player;
// The boss that lives in holes in the floor (variant 0), its small holes (1) and its big hole (2).
void AI_HoleDweller(Entity_NPC& npc);
// A player standing inside the hole's ellipse, on the ground and not falling already, falls in.
void AI_HoleDweller_PlayerFallIn(Entity_Player& player, Entity_NPC& hole);
// Every bomb inside the hole that is not falling yet falls in; returns how many did.
int32_t AI_HoleDweller_SwallowBombs(Entity_NPC& hole);
// With no bomb held, the first bomb flying upwards into the point 30 below the body is caught.
void AI_HoleDweller_CatchBomb(Entity_NPC& npc);
// The swallowed bombs touch nothing; those fallen in ride along inside the body.
void AI_HoleDweller_HoldSwallowed(Entity_NPC& npc);
void AI_Type413(Entity_NPC& npc);
void AI_Type410(Entity_NPC& npc);
// The two-form wall boss's body (both forms) and its hands.
void AI_Type274(Entity_NPC& npc);
void AI_Type274_Variants1Up(Entity_NPC& npc);
// The floor face and its brood.
void AI_Fly_Stage9Boss(Entity_NPC& npc);
// Writes a swarm fly's group, centre, velocity and path bytes (shape A, shape B, radius, homing).
void AI_Fly_Stage9Boss_SetGroup(Entity_NPC& fly, int32_t group, float centreX, float centreY, float velocityX,
                                float velocityY, uint8_t homing, uint8_t shapeA, uint8_t shapeB, uint8_t radius);
void AI_Type297(Entity_NPC& npc);
void AI_Type298(Entity_NPC& npc);
void AI_Type407(Entity_NPC& npc);
// The form-changing boss: its frame, what a worn form leaves in the room (companion may be null),
// and its answer to a tear that kills any other enemy outright.
void AI_Mirage(Entity_NPC& npc);
void AI_Mirage_RemoveFormLeftovers(int32_t formType, int32_t formVariant, Entity_NPC& mirage, Entity* companion);
void AI_Mirage_Enrage(Entity_NPC& npc);
