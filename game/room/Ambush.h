#pragma once

// The ambush waves of "ambush.xml". Not built yet: no wave is read.
class Ambush
{
public:
    bool Load(const char*) { return false; }
};
