#pragma once

#include <cstdint>
#include <string>

#include "Math/Vector2.h"

class ANM2;
class RNG;

// What the game shows and plays around the room: the HUD, the music, the screen's effects and
// the camera.
// The app installs one at start; every answer here is the neutral one given while none is
// (null, 0, false, nothing done).
class FeedbackServices
{
public:
    virtual ~FeedbackServices() = default;

    // Stays installed until another replaces it; null uninstalls.
    static void Install(FeedbackServices* services);

    // Crossfades to the music and queues what was queued (or, with nothing queued, playing) to
    // follow it.
    virtual void CrossfadeMusicKeepingQueue(int32_t) {}

    // A line of text on the HUD with two empty lines under it.
    virtual void ShowHudText(const std::string&) {}
    virtual void OpenPauseScreen() {}

    // The option that shows the weapon charge bars beside the players.
    virtual bool ShowsChargeBars() const { return false; }

    // The option that lets the players' controllers rumble.
    virtual bool ControllersRumble() const { return false; }

    // The images of the players' tears are kept loaded while a player fires tears.
    virtual void SetPlayerTearsPreloaded(bool) {}

    // The option of the announcer's voice: 0 on a coin toss, 1 never, 2 always.
    virtual int32_t AnnouncerVoiceMode() const { return 1; }
    virtual void PlayGiantBook(int32_t, int32_t) {}

    // The full-screen item overlay plays its last picture again.
    virtual void ReplayItemOverlay() {}
    virtual void ShowRandomSeedText(RNG&) {}
    virtual void ShowRule() {}

    // The HUD draws the pocket slots afresh.
    virtual void RedrawPocketItems() {}

    // The pixelation lasts the longer of what runs and the frames given.
    virtual void AddPixelation(int32_t) {}
    // The screen pulses for the frames left of a pulse that long, at the strength.
    virtual void StartScreenPulse(int32_t, int32_t, float) {}
    // The room is seen through the hallucination for the frames, over the backdrop given.
    virtual void ShowHallucination(int32_t, int32_t) {}
    virtual void ShowItemText(const std::string&, const std::string&) {}
    // The streak banner with the translation of the key as its title.
    virtual void ShowStreakText(const std::string&) {}

    // Makes sprite the held front of a card a mod adds; false, the sprite untouched, when no
    // mod draws the card.
    virtual bool SetupCardSprite(int32_t, ANM2&) const { return false; }

    // A fortune from the fortune texts on the HUD.
    virtual void ShowFortune() {}

    // The screen darkens by the amount for the frames.
    virtual void Darken(float, int32_t) {}
    // How dark the screen is now: 0 lit, above 0 darkened.
    virtual float DarknessModifier() const { return 0.0f; }

    // The "config.ini" switch of the water surface.
    virtual bool WaterSurfaceEnabled() { return true; }
    virtual void SetHudVisible(bool) {}

    // Asks the HUD to redraw its counters on the coming frames.
    virtual void RequestHudRefresh() {}

    // The skip action of the versus screen, asked of the mods' input hook first.
    virtual bool IsSkipTriggered() { return false; }

    // Lifting the darkness curse brightens the room at once.
    virtual void LiftCurseDarkness() {}

    // The floor's name banner: title and subtitle, played in when animate is set; curseFont
    // selects the subtitle's font.
    virtual void ShowFloorName(const std::string&, const std::string&, bool, bool) {}

    // The minimap redraws its surfaces from the floor's display flags.
    virtual void RefreshMinimap() {}

    // The between-floor scene marks the stage on its bar.
    virtual void ShowStageOnNightmareBar(int32_t, int32_t) {}

    // The camera option: 2 is the static style.
    virtual int32_t CameraStyle() { return 1; }
    virtual int32_t ScreenShakeCountdown() { return 0; }
    virtual void SetScreenShakeOffset(const ZIRK::Math::Vector2&) {}
    // Whether the camera shows a world point; true without a camera.
    virtual bool IsOnCameraScreen(const ZIRK::Math::Vector2&) { return true; }

    // The screen shakes for the frames (and the pads rumble where the options allow).
    virtual void ShakeScreen(int32_t) {}
    // Asks the room's camera to look at a point; the first request of a frame wins.
    virtual void FocusCamera(const ZIRK::Math::Vector2&) {}
    virtual void ShowVictoryLapPrompt() {}

    // The prize pop-ups wait until the big chest is opened.
    virtual void DeferPopups() {}
};

// The installed services; a neutral one while none is.
FeedbackServices& Feedback();
