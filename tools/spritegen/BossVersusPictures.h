#pragma once

#include <string>

#include "Canvas.h"

class ContentSet;

// The versus screen's pictures of one boss: its portrait, from a 64 x 64 drawing, and its name
// strip, both named after the boss's file stem.
void AddBossVersusPictures(ContentSet& content, const std::string& stem, const std::string& name,
                           const Canvas& drawing, Rgba nameInk);
// The name strip alone, for a boss that shares another's portrait.
void AddBossNamePicture(ContentSet& content, const std::string& stem, const std::string& name, Rgba nameInk);
