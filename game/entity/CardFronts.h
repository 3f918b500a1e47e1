#pragma once

#include <cstdint>
#include <map>
#include <string>

class ANM2;

// The fronts of the cards the mods add: the sheet that draws each card and the card's name, the
// animation that shows it. The mods fill it as they load their graphics and empty it as they let
// them go; the held card of a player is set up from it.
class CardFronts
{
public:
    void Add(int32_t cardId, const std::string& sheet, const std::string& name);
    void Clear() { m_fronts.clear(); }

    // Makes sprite the sparkling front of the card; false, the sprite untouched, for a card no mod
    // draws.
    bool Setup(int32_t cardId, ANM2& sprite) const;

private:
    struct Front
    {
        std::string Sheet;
        std::string Name;
    };

    std::map<int32_t, Front> m_fronts;
};

// The fronts of the mods loaded, one table for the program's life.
CardFronts& ModCardFronts();
