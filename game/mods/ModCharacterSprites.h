#pragma once

#include "animation/ANM2.h"

// The sprites one mod draws its added characters with: the selection card, the wheel portrait
// and the death screen's picture. Each holds one animation per character, named after it.
struct ModCharacterSprites
{
    ANM2 CharacterMenu;
    ANM2 CharacterPortraits;
    ANM2 DeathScreen;
};
