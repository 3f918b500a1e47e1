#pragma once

#include <cstdint>

#include "Graphics/Color.h"
#include "Math/Vector2.h"

class ANM2;
class ColorMod;

// What the entities ask of the room's picture: its scroll and screen, the painted floor, the
// backdrop and its decorations, and the effect layers' clouds. Part of the room's services
// (entity/RoomServices.h); every answer here is the neutral one given while no room runs.
class RoomViewServices
{
public:
    virtual ~RoomViewServices() = default;

    // How far the room's picture is scrolled on the screen.
    virtual ZIRK::Math::Vector2 RoomScrollOffset() const { return {}; }
    // Whether a point lies strictly inside the screen.
    virtual bool IsOnRoomScreen(const ZIRK::Math::Vector2&) const { return false; }
    // Whether the room's camera shows a world point; true without a camera.
    virtual bool IsOnRoomCamera(const ZIRK::Math::Vector2&) const { return true; }
    // Asks the room's camera to look at a point; the first request of a frame wins.
    virtual void FocusRoomCamera(const ZIRK::Math::Vector2&) {}
    // The painted floor's colour under a world point, read from the room's copy of its pixels;
    // false without a copy, or off the surface.
    virtual bool RoomFloorPixel(const ZIRK::Math::Vector2&, ZIRK::Graphics::Color&) const { return false; }
    virtual int32_t CurrentBackdropType() const { return 0; }
    // The animated backdrop's sprite the bosses of an arena drive; null for a backdrop without one.
    virtual ANM2* RoomBackdropSprite() { return nullptr; }
    virtual uint32_t RoomDecorationSeed() const { return 0; }
    // The puddle decorations the room holds, counted from zero at every build.
    virtual int32_t RoomDecorationCount() const { return 0; }
    virtual void AddRoomDecoration() {}
    // The room's effect layers start their cloud overlay in the colour, or brighten a fading one.
    virtual void StartRoomPooClouds(const ColorMod&) {}
};
