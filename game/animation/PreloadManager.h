#pragma once

#include <string_view>

// Named groups of images read from "preload.xml" and loaded together on request. Least
// form: no group is ever read, so loading one changes nothing.
class PreloadManager
{
public:
    bool Load(const char*) { return false; }
    void LoadGroup(std::string_view) {}
};
