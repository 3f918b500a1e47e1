#pragma once

#include <cstdint>
#include <memory>

#include "Graphics/Font.h"
#include "animation/ANM2.h"

class EntityConfig;

// The diary page of a lost run: the floor, the character, what killed the player, the run's
// collectibles and its seed, with restart and exit. While shown it takes the run's input and
// logic step.
class DeathScreen
{
public:
    static constexpr int kStateHidden = 0;
    static constexpr int kStateShown = 2;
    static constexpr int kNoPortrait = 149;
    static constexpr int kMaxIcons = 16;

    struct Killer
    {
        int32_t Type = 0;
        int32_t Variant = 0;
        int32_t SpawnerType = 0;
        int32_t SpawnerVariant = 0;
        int32_t Flags = 0;
    };
    struct Portrait
    {
        int32_t Frame = kNoPortrait;
        bool Boss = false;
    };

    // The font is made here and the sprites with the screen; Show loads them.
    DeathScreen();
    ~DeathScreen();
    DeathScreen(const DeathScreen&) = delete;
    DeathScreen& operator=(const DeathScreen&) = delete;

    void Show();
    void ResetState() { State = kStateHidden; }
    bool IsShown() const { return State != kStateHidden; }
    void HandleInput();
    void Update();
    void Render();

    // The floor icon of a stage, -1 for none.
    static int FloorIcon(int32_t stage);
    static int CharacterIcon(int32_t playerType);
    static Portrait ChoosePortrait(const EntityConfig& config, const Killer& killer);

    int State = kStateHidden;
    ANM2 Sprite;
    ANM2 ExitWidget;
    ANM2 RestartWidget;
    // Held apart: a font is large, and the Game that owns this screen may live on a stack.
    std::unique_ptr<ZIRK::Graphics::Font> Font;
    // The notice of a lost controller, up until another device takes over.
    bool ControllerPopupShown = false;
    ANM2 ControllerPopup;

private:
    void LoadControllerPopup();
    void UpdateControllerPopup();
    void TakeOverDevice();
    void SetUpPage();
    void RenderIcons(const ZIRK::Math::Vector2& corner);
    void RenderSeed();
    void RenderKeyHints();
};
