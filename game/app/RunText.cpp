/*
 * Hands out the manager's font for floating text, or null without a manager.
 */
#include "core/RunText.h"

#include "app/Manager.h"

namespace Run {

ZIRK::Graphics::Font* FloatingTextFont()
{
    return g_Manager != nullptr ? &g_Manager->GetFont(Manager::FONT_TEMPESTA) : nullptr;
}

} // namespace Run
