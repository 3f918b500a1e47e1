#pragma once

// The run's seeded item pools. Least form: the run holds it before the pools exist.
class ItemPool
{
};
