#pragma once

// The full-screen book and item animations. Least form: no entry is read yet.
class GiantBook
{
public:
    bool Load(const char*) { return false; }
};
