#pragma once

#include <cstdint>
#include <string>

// The in-run overlay. The entity list feeds its boss bar. Not built yet beyond the boss bar:
// it loads and shows nothing yet.
class HUD
{
public:
    void Reset() {}
    // Forgets the texts it was showing.
    void ResetTextState() {}
    void LoadResources() {}
    void UnloadResources() {}
    // Not built yet: the overlay's frame; nothing animates.
    void Update() {}
    // The pickup display comes into view (show state 1) unless it is being hidden (2).
    void WakePickupDisplay()
    {
        if (PickupShowState != 2)
        {
            PickupShowState = 1;
            PickupShowTimer = 2;
        }
    }
    // Kept out of view while the screen fades.
    void HidePickupDisplay()
    {
        PickupShowState = 2;
        PickupShowTimer = 2;
    }
    // The bosses' share of health left, -1 for none: starts the drop or rise animation of
    // the bar when the share changes.
    void ShowBossHealth(float fraction);
    // Not built yet: the item banner's animation; the two lines are only kept.
    void ShowItemText(const std::string& title, const std::string& subtitle)
    {
        ItemTextTitle = title;
        ItemTextSubtitle = subtitle;
    }

    // -1 when no boss is shown, else the bosses' share of health left.
    float BossBarValue = -1.0f;
    // Countdowns that animate a drop and a rise of the bar.
    int32_t BossBarDropTimer = 0;
    int32_t BossBarRiseTimer = 0;
    // The pickup display: 0 idle, 1 showing, 2 hidden; the timer counts its animation.
    int32_t PickupShowState = 0;
    int32_t PickupShowTimer = 0;
    // The item banner's lines as last shown.
    std::string ItemTextTitle;
    std::string ItemTextSubtitle;
};
