#pragma once

// Least form of a run's seeds: a value type with nothing in it yet.
class Seeds
{
};
