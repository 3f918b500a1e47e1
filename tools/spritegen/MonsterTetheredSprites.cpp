#include "MonsterKit.h"

#include <tuple>

// The tethered walkers: a walker whose head wakes on the overlay track, and the beads of the
// cord that ties it to a wall or a rock. The faint kind is pale.
void AddMonsterTetheredSprites(ContentSet& content, const Shadows& shadows)
{
    for (const auto& [walker, cord, body, accent] :
         {std::tuple{"tetheredwalker", "tetheredcord", Rgba{190, 110, 110, 255}, Rgba{250, 220, 200, 255}},
          std::tuple{"faintwalker", "faintcord", Rgba{200, 185, 200, 255}, Rgba{120, 20, 30, 255}}})
    {
        MonsterAnimation awaken{"Awaken", 8, 2, false};
        awaken.head = true;
        awaken.openFrom = 5;
        MonsterAnimation head{"Head", 4, 3};
        head.head = true;
        AddMonster(content, shadows,
                   {walker, MonsterShape::Walker, body, accent, 13,
                    {MonsterAnimation{"WalkVert", 4, 3}, MonsterAnimation{"WalkHori", 4, 3}, awaken, head}});
        AddMonster(content, shadows,
                   {cord, MonsterShape::Bead, Rgba{static_cast<unsigned char>(body.r - 30), static_cast<unsigned char>(body.g - 40),
                                                   static_cast<unsigned char>(body.b - 40), 255},
                    accent, 4, {MonsterAnimation{"UmbilicalCord", 2, 8}}});
    }
}
