#include "BeamStripKit.h"
#include "Sprites.h"

// Beams of two layers: the origin piece that flares where the beam leaves its shooter, and the
// body the game repeats along the beam.

void AddLayeredBeams(ContentSet& content)
{
    Sheet& sheet = content.AddSheet("gfx/weapons/layeredbeams.png", 128, 16);
    AddFlaredBeam(content, sheet, "gfx/weapons/thickbeam.anm2", {20, Rgba{200, 30, 40, 255}, Rgba{255, 210, 200, 255}});
    AddFlaredBeam(content, sheet, "gfx/weapons/burstbeam.anm2", {16, Rgba{220, 120, 40, 255}, Rgba{255, 240, 200, 255}});
    AddFlaredBeam(content, sheet, "gfx/weapons/palebeam.anm2", {14, Rgba{235, 150, 160, 255}, Rgba{255, 245, 245, 255}});
}
