#pragma once

// The end-of-run score of a run, made afresh for every run. Not built yet: nothing is scored.
class ScoreSheet
{
};
