#pragma once

// The end-of-run score of a run, made afresh for every run. Least form: nothing is scored yet.
class ScoreSheet
{
};
