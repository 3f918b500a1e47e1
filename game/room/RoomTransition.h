#pragma once

// The room-change effect and its boss portraits. Not built yet: no portrait is read.
class RoomTransition
{
public:
    bool LoadBossPortraits(const char*) { return false; }
};
