#include "MonsterKit.h"

#include <tuple>

// The burrowing shooters: a mound-coloured body that sinks into the ground and bursts out of it
// with its mouth open, firing on "Shoot".
void AddMonsterBurrowingShooterSprites(ContentSet& content, const Shadows& shadows)
{
    for (const auto& [name, body, accent] :
         {std::tuple{"burrowingshooter", Rgba{150, 115, 80, 255}, Rgba{230, 70, 60, 255}},
          std::tuple{"burrowingcrossshooter", Rgba{135, 120, 100, 255}, Rgba{250, 200, 90, 255}},
          std::tuple{"burrowinglobber", Rgba{110, 125, 80, 255}, Rgba{170, 240, 110, 255}},
          std::tuple{"burrowingflycaller", Rgba{125, 95, 85, 255}, Rgba{70, 60, 60, 255}}})
    {
        MonsterAnimation digIn{"DigIn", 6, 2, false};
        digIn.shrinks = true;
        MonsterAnimation digOut{"DigOut", 12, 2, false};
        digOut.openFrom = 4;
        digOut.events = {{"Shoot", 8}};
        AddMonster(content, shadows, {name, MonsterShape::Blob, body, accent, 13, {digIn, digOut}});
    }
}
