#pragma once

// A run's seeds and special-seed effects. Least form: no effect is ever active.
class Seeds
{
public:
    // Whether the special-seed effect id is active.
    bool HasSeedEffect(int id) const;
};
