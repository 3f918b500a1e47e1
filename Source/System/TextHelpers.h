#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A deterministic scramble of a display text (swaps, deletions, inserted letters and
// spaces) seeded from the text itself: the same text always gives the same result.
std::string GarbleString(std::string_view text);

// The pieces between delimiters, as reading lines from a stream would give them: an empty
// text gives no piece, a trailing delimiter no empty last piece, a leading or doubled
// delimiter an empty piece.
std::vector<std::string> SplitString(std::string_view text, char delimiter);

// False for an empty text; true for "true" and "True"; else whether the leading integer is
// non-zero.
bool StringToBool(const char* text);

// Resolves relPath against the folder of the file basePath into out, always terminated and
// cut to outSize - 1 characters. A ".." step climbs one folder of basePath; above the top it
// is kept.
void ResolveRelativePath(const char* basePath, const char* relPath, char* out, size_t outSize);
