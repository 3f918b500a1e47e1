/*
 * Runs one loop body over two rows of name and colours, so both monsters get the same four
 * animations and a change to a timing reaches both.
 */
#include "MonsterKit.h"

#include <tuple>

// The teleporting chasers: pale drifting blobs that fade to nothing and swell back in elsewhere.
void AddMonsterTeleporterSprites(ContentSet& content, const Shadows& shadows)
{
    for (const auto& [name, body, accent] :
         {std::tuple{"teleportingchaser", Rgba{205, 200, 230, 255}, Rgba{90, 60, 160, 255}},
          std::tuple{"dodgingteleporter", Rgba{230, 190, 200, 255}, Rgba{170, 40, 70, 255}}})
    {
        MonsterAnimation attack{"Attack", 5, 2, false};
        attack.openFrom = 1;
        // Two opposite animations make up the teleport: Vanish shrinks the body and Vanish2 grows
        // it.
        MonsterAnimation vanish{"Vanish", 8, 2, false};
        vanish.shrinks = true;
        MonsterAnimation back{"Vanish2", 6, 2, false};
        back.grows = true;
        AddMonster(content, shadows, {name, MonsterShape::Blob, body, accent, 12, {MonsterAnimation{"Move", 4, 3}, attack, vanish, back}});
    }
}
