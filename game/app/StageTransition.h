#pragma once

// The floor-change fader. Not built yet: the run holds it before the transition exists.
class StageTransition
{
};
