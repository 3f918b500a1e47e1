/*
 * Maps card ids to a sheet and an animation name, and loads a sprite from them on request.
 */
#include "entity/CardFronts.h"

#include "animation/ANM2.h"

void CardFronts::Add(int32_t cardId, const std::string& sheet, const std::string& name)
{
    // Adding an id again replaces its earlier front.
    m_fronts[cardId] = Front{sheet, name};
}

bool CardFronts::Setup(int32_t cardId, ANM2& sprite) const
{
    const auto found = m_fronts.find(cardId);
    if (found == m_fronts.end())
        return false;
    sprite.Reset();
    sprite.Load(found->second.Sheet);
    sprite.Play("Sparkle", true);
    sprite.PlayOverlay(found->second.Name, true);
    return true;
}

CardFronts& ModCardFronts()
{
    static CardFronts s_fronts;
    return s_fronts;
}
