#pragma once

// The floor-change fader. Least form: the run holds it before the transition exists.
class StageTransition
{
};
