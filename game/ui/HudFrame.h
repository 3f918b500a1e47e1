#pragma once

#include <cstdint>

#include "Math/Vector2.h"

class HUD;
class ItemConfig;
class ItemHistory;
class ItemPool;
class Level;
class Minimap;
class PlayerManager;
class Room;
class RoomConfig;
struct OptionValues;

namespace ZIRK::Graphics {
class Font;
}

// What the HUD and the minimap read of the running game for one step or frame. The game fills
// it (Game::MakeHudFrame) and hands it down, so the overlay knows the run without reaching up
// into it. Pointers are borrowed for the call; any may be null, and then the part that needs
// it is skipped.
struct HudFrame
{
    PlayerManager* Players = nullptr;
    Level* Floor = nullptr;
    const RoomConfig* Rooms = nullptr;
    const Room* CurrentRoom = nullptr;
    const ItemHistory* History = nullptr;
    const ItemConfig* Items = nullptr;
    const ItemPool* Pool = nullptr;
    const OptionValues* Options = nullptr;
    Minimap* Map = nullptr;
    HUD* Hud = nullptr;
    // The program's small and large fonts.
    ZIRK::Graphics::Font* SmallFont = nullptr;
    ZIRK::Graphics::Font* LargeFont = nullptr;
    // The translated labels of the run timer and the score; empty when missing.
    const char16_t* TimeLabel = u"";
    const char16_t* ScoreLabel = u"";
    ZIRK::Math::Vector2 ScreenShake;
    int32_t FrameCount = 0;
    int32_t RunTime = 0;
    // The run's final score as it stands.
    int32_t RunScore = 0;
    int32_t Difficulty = 0;
    int32_t Challenge = 0;
    int32_t VictoryLap = 0;
    // The goal of a challenge or daily run (0 outside them): its last stage and path.
    int32_t GoalEndStage = 0;
    bool GoalAltPath = false;
    int32_t DevilRoomDeals = 0;
    int32_t AngelDonations = 0;
    // The room transition's fade: 1 outside fading transitions.
    float FadeAlpha = 1.0f;
    bool DailyRun = false;
    bool WaveMode = false;
    // The run's state flag that lets angel rooms come.
    bool AngelRoomsAllowed = false;
    // Special seeds: no HUD at all, pocket names hidden, card names and fronts hidden, names garbled.
    bool NoHud = false;
    bool HiddenPocketNames = false;
    bool HiddenCardNames = false;
    bool GarbledNames = false;
};
