#pragma once

// The room-change effect and its boss portraits. Least form: no portrait is read yet.
class RoomTransition
{
public:
    bool LoadBossPortraits(const char*) { return false; }
};
