#include "core/RunFloor.h"

#include "System/Log.h"
#include "app/Game.h"
#include "core/NamedIds.h"

namespace Run {

uint32_t SeedForcedCurses()
{
    return g_Game != nullptr ? g_Game->GetCursesFromSeedEffects() : 0;
}

uint32_t SeedBlockedCurses()
{
    return g_Game != nullptr ? g_Game->GetCursesBlockedBySeedEffects() : 0;
}

int32_t SeedFloorCounter()
{
    return g_Game != nullptr && g_Game->HasSeedEffect(SeedRepeatFloors) ? g_Game->GetFloorNameValue() : 0;
}

void LiftCurseDarkness()
{
    if (g_Game != nullptr)
        g_Game->LiftCurseDarkness();
}

// Not built yet: the HUD's floor banner; the name reaches the log.
void ShowFloorName(const std::string& title, const std::string& subtitle, bool, bool)
{
    Log(LOG_INFO, "Floor: %s%s%s\n", title.c_str(), subtitle.empty() ? "" : " - ", subtitle.c_str());
}

// Not built yet: the HUD's text lines; the text reaches the log.
void ShowHudText(const std::string& text)
{
    Log(LOG_INFO, "HUD text: %s\n", text.c_str());
}

// Not built yet: the minimap draws nothing, so there is nothing to redraw.
void RefreshMinimap()
{
}

} // namespace Run
