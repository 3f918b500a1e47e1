#pragma once

#include <cstdint>

class ANM2;
class Entity_NPC;

// The form-changing boss's helpers that its main routine calls at a form change and in each
// frame of a worn form.

// Gives the sprite the look of (type, variant) in the form-changing boss's own style: each sheet
// under the boss or monster folders takes its counterpart from the forms folder when one exists.
void AI_Mirage_LoadFormSprite(ANM2& sprite, int32_t type, int32_t variant, bool reloadConfig);
// May add a second boss beside the form just taken, from the table of boss pairs.
void AI_Mirage_SpawnCompanion(Entity_NPC& mirage);
// The extra parts of a form made of several entities; hp goes to the first worm segment.
void AI_Mirage_SpawnFormParts(Entity_NPC& npc, float hp);
// The ring and aimed volley patterns fired on top of any form.
void AI_Mirage_FirePatterns(Entity_NPC& npc);
// Runs the worn form's own routine, faster as the boss loses health.
void AI_Mirage_FormAttacks(Entity_NPC& npc);
