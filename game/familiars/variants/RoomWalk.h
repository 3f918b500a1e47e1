#pragma once

class Entity_Familiar;

// The familiars that live off their player's side rest a while, then walk to a random spot of
// the room along its grid path, and again. SubType 0 rests and 1 walks; Timer counts the
// phase down. No walking happens while a "Spawn" pose plays.
void RestAndWalkTheRoom(Entity_Familiar& familiar, float pace);
