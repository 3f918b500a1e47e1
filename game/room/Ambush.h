#pragma once

// The ambush waves of "ambush.xml". Least form: no wave is read yet.
class Ambush
{
public:
    bool Load(const char*) { return false; }
};
