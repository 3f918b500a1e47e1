#pragma once

// The full-screen book and item animations. Not built yet: no entry is read.
class GiantBook
{
public:
    bool Load(const char*) { return false; }
};
