#include "app/Game.h"

#include "Graphics/PC/Manager.h"
#include "app/ConfigSwitches.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"

namespace {

constexpr int32_t kDebugFlagRoomText = 5;

} // namespace

void Game::Render()
{
    Room* room = GetRoom();
    if (room == nullptr)
        return;
    Room::RenderSettings& settings = room->Rendering;
    settings.Lighting = IsLightingEnabled();
    settings.Shockwave = IsShockwaveEnabled();
    settings.Caustics = IsCausticsEnabled();
    settings.WaterSurface = IsWaterSurfaceEnabled();
    settings.Stage = m_level.GetStage();
    settings.GreedMode = IsGreedMode();
    if (HasDebugFlag(kDebugFlagRoomText))
    {
        const RoomDescriptor* descriptor = room->GetDescriptor();
        const int32_t stage = descriptor != nullptr && descriptor->Data != nullptr ? descriptor->Data->StageID : 0;
        settings.StageName = m_roomConfig.GetStageName(stage);
    }
    // A room is painted when it is entered; the one made with the game, before any floor
    // exists, is painted before its first frame.
    if (!room->HasBackdrop())
        room->InitBackdrop(m_level, IsGreedMode(), false);
    room->RenderShadowAndLightSurfaces();
    // The shadow pass began a frame of its own, which left blending off.
    ZIRK::Graphics::g_GraphicsManager.SetBlendMode(ZIRK::Graphics::BlendMode::MODE_ALPHA);
    room->Render();
}
