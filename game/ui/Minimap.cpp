/*
 * Builds the two map layers and steps the map action, which moves the map between small, held and
 * expanded and sets the opacity of both layers. Each frame Step counts the hold, lets UpdateState
 * act on the count, and clears it only afterwards, because the length of the hold is what tells a
 * tap from a long press on release.
 */
#include "ui/Minimap.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Graphics/ProceduralImageBase.h"
#include "Input/Manager.h"
#include "Math/Random.h"
#include "app/Options.h"
#include "core/LuaCallbacks.h"
#include "core/ResourcePaths.h"
#include "mods/ModManager.h"
#include "level/Level.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "ui/HUD.h"

namespace {

struct LayerValues
{
    const char* Path;
    float CellWidth;
    float CellHeight;
    float Margin;
    float Spacing;
    int32_t Cells;
    int32_t MaxIcons;
};

constexpr LayerValues kLayerValues[2] = {{"gfx/ui/minimap1.anm2", 7.0f, 6.0f, 2.0f, 1.0f, 7, 1},
                                         {"gfx/ui/minimap2.anm2", 16.0f, 14.0f, 4.0f, 1.0f, 13, 4}};
// The floor name comes up when the action has been held this long.
constexpr int32_t kNameHoldFrames = 10;
// A longer hold shows the expanded map only while held.
constexpr int32_t kHoldOnlyFrames = 8;
constexpr float kTwoPi = 6.28318530718f;

// Moves by 0.1 and lands exactly on the target once it is that near, so the value does not swing
// around it: from 0.4 towards 0.55 it goes to 0.5, then 0.55.
float Approach(float value, float target)
{
    if (value > target + 0.1f)
        return value - 0.1f;
    if (value < target - 0.1f)
        return value + 0.1f;
    return target;
}

const char* FontPath(const OptionValues* options)
{
    const std::string language = options != nullptr ? options->Language : std::string();
    if (language == "jp")
        return "font/MPlus_12b.fnt";
    if (language == "kr")
        return "font/KR_VeldFont14.fnt";
    return "font/KettlebyFont10.fnt";
}

} // namespace

// Each cell brings one gap, and the extra Spacing closes the far side between the two margins. The
// small layer gives 8 x 7 + 5 = 61, the large one 17 x 13 + 9 = 230.
uint32_t Minimap::MapLayer::SurfaceWidth() const
{
    return static_cast<uint32_t>(static_cast<int32_t>((Spacing + CellWidth) * static_cast<float>(Columns)) +
                                 static_cast<int32_t>(2.0f * Margin + Spacing));
}

uint32_t Minimap::MapLayer::SurfaceHeight() const
{
    return static_cast<uint32_t>(static_cast<int32_t>((Spacing + CellHeight) * static_cast<float>(Rows)) +
                                 static_cast<int32_t>(2.0f * Margin + Spacing));
}

Minimap::Minimap() = default;
Minimap::~Minimap() = default;

void Minimap::InitLayer(int32_t index)
{
    const LayerValues& values = kLayerValues[index];
    MapLayer& layer = m_layers[index];
    layer.Sprite.Load(values.Path, true);
    layer.CellWidth = values.CellWidth;
    layer.CellHeight = values.CellHeight;
    layer.Margin = values.Margin;
    layer.Spacing = values.Spacing;
    layer.Columns = std::min(values.Cells, kFloorCells);
    layer.Rows = std::min(values.Cells, kFloorCells);
    layer.MaxIcons = values.MaxIcons;
    // Must come last: the surface's size is worked out from the cell values set above.
    CreateSurface(index);
}

void Minimap::CreateSurface(int32_t index)
{
    MapLayer& layer = m_layers[index];
    layer.Surface = ZIRK::Graphics::g_ImageManager.CreateProceduralImage(
        layer.SurfaceWidth(), layer.SurfaceHeight(), "Minimap Surface", ZIRK::Graphics::Color(0.0f, 0.0f, 0.0f, 0.0f));
}

void Minimap::Init(const HudFrame& frame)
{
    InitLayer(0);
    InitLayer(1);
    LoadResources(frame);
    CurrentState = StateSmall;
    HeldFrames = 0;
    Expanded = false;
    ExpandedScale = 1.0f;
    ShakeFrames = 0;
    ShakeOffset = ZIRK::Math::Vector2();
}

void Minimap::LoadResources(const HudFrame& frame)
{
    m_itemIconsSprite.Load("gfx/ui/mapitemicons.anm2", true);
    m_pickupsSprite.Load("gfx/ui/hudpickups.anm2", true);
    m_questionMarkImage = ResourcePaths::LoadImage("gfx/ui/minimap_questionmark.png");
    ReloadFont(frame);
}

void Minimap::ReloadFont(const HudFrame& frame)
{
    m_font.Unload();
    m_font.Load(g_ModManager.ResolveResourcePath(FontPath(frame.Options)).c_str());
}

bool Minimap::IsActionHeld() const
{
    // Without players the action is still read, from controller 0.
    const Entity_Player* player =
        m_frame.Players != nullptr && m_frame.Players->GetNumPlayers() > 0 ? m_frame.Players->GetPlayer(0) : nullptr;
    const int32_t controller = player != nullptr ? player->ControllerIndex : 0;
    const std::optional<bool> hooked =
        LuaCallbacks::PreActionHookB(nullptr, LuaCallbacks::kHookActionPressed, kMapAction);
    // A hook that answers false also settles it, and the controller is then not read.
    if (hooked.has_value())
        return *hooked;
    return ZIRK::Input::g_InputManager.IsActionPressed(kMapAction, controller);
}

void Minimap::Update(const HudFrame& frame)
{
    // Stored before the call below, since IsActionHeld looks for the first player in m_frame.
    m_frame = frame;
    Step(IsActionHeld(), frame);
}

void Minimap::Step(bool held, const HudFrame& frame)
{
    m_frame = frame;
    if (held)
    {
        ++HeldFrames;
        // Equality makes a hold bring up the name once, not on every frame after the tenth.
        if (HeldFrames == kNameHoldFrames && m_frame.Floor != nullptr && m_frame.Rooms != nullptr)
            m_frame.Floor->ShowName(*m_frame.Rooms, true);
    }
    // Each frame adds a push in a random direction to half of the last offset. The push is the
    // remaining count over ten, so a count of 11 starts with a length of 1.0 and the pushes shrink
    // to 0.
    if (ShakeFrames > 0)
    {
        --ShakeFrames;
        const float m = static_cast<float>(ShakeFrames) / 10.0f;
        const float angle = RandomFloat() * kTwoPi;
        ShakeOffset = ZIRK::Math::Vector2(std::cos(angle) * m + 0.5f * ShakeOffset.X,
                                          std::sin(angle) * m + 0.5f * ShakeOffset.Y);
    }
    UpdateState(held);
    // This runs on every frame without the action, not just on release, so streak text is told to
    // hide each time.
    if (!held)
    {
        HeldFrames = 0;
        if (m_frame.Hud != nullptr)
            m_frame.Hud->HideStreakText();
    }
    // UpdateState adds to LargeAlpha without a limit while the action is held; the clamp keeps it
    // from passing 1.
    SmallAlpha = std::clamp(SmallAlpha, 0.0f, 1.0f);
    LargeAlpha = std::clamp(LargeAlpha, 0.0f, 1.0f);
}

void Minimap::UpdateState(bool held)
{
    switch (CurrentState)
    {
    case StateSmall:
        SmallAlpha = SmallAlpha < 0.9f ? SmallAlpha + 0.1f : 1.0f;
        LargeAlpha = std::max(LargeAlpha - 0.2f, 0.0f);
        if (held)
            CurrentState = StateHeld;
        break;
    case StateHeld:
        SmallAlpha = Expanded ? 0.0f : std::max(SmallAlpha - 0.2f, 0.0f);
        // HeldFrames does not grow on the release frame, so it still holds the length of the
        // press. From the small map, 5 frames count as a tap and switch the map for good; 9 or
        // more show it fully and return to the earlier state on release.
        if (HeldFrames > kHoldOnlyFrames)
        {
            LargeAlpha = 1.0f;
            if (!held)
                CurrentState = Expanded ? StateExpanded : StateSmall;
        }
        else if (!held)
        {
            // The new state is picked from the old value of Expanded, so the flip has to come
            // second.
            CurrentState = Expanded ? StateSmall : StateExpanded;
            Expanded = !Expanded;
        }
        else
            LargeAlpha += 0.1f;
        break;
    case StateExpanded:
        // Step has already counted the frame that presses the action here; clearing it makes a
        // hold from the expanded map count from the next frame.
        HeldFrames = 0;
        SmallAlpha = std::max(SmallAlpha - 0.2f, 0.0f);
        LargeAlpha = Approach(LargeAlpha, m_frame.Options != nullptr ? m_frame.Options->MapOpacity : 1.0f);
        if (held)
            CurrentState = StateHeld;
        break;
    default:
        break;
    }
}
