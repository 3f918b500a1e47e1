/*
 * Shows the loading screen and looks for a gamepad. LoadLoadingImage picks a pair of pictures from
 * the caller's number and the difficulty, RenderLoadingImage alternates between them by the frame
 * counter, and ReleaseLoadingImages drops both. The difficulty has to be set before the pictures
 * are loaded, as it decides the folder.
 */
#include "app/Manager.h"
#include "core/ResourcePaths.h"

#include <cstdio>

#include "Graphics/ImageBase.h"
#include "Input/DeviceGamepad.h"
#include "Input/Manager.h"
#include "Platform/Clock.h"
#include "core/WindowLayout.h"

namespace {

constexpr uint32_t kNormalLoadingImages = 56;
constexpr uint32_t kWaveLoadingImages = 20;
constexpr int kWaveDifficulty = 2;
constexpr int kWaveHardDifficulty = 3;
// Passes each picture of the pair stays up.
constexpr int kLoadingImageHalfCycle = 8;

} // namespace

ZIRK::Graphics::ImageHandle Manager::LoadImage(const char* path, const ZIRK::Graphics::VertexAttribute* format,
                                               bool forceNew)
{
    return ResourcePaths::LoadImage(path, format, forceNew);
}

void Manager::LoadLoadingImage(uint32_t n)
{
    char first[96];
    char second[96];
    if (m_loadingDifficulty == kWaveDifficulty || m_loadingDifficulty == kWaveHardDifficulty)
    {
        // The remainder runs from 0 to 19 and the files from 1 to 20: n = 45 gives 6, so
        // loadimages-g006.png and its _2 partner.
        const uint32_t number = n % kWaveLoadingImages + 1;
        std::snprintf(first, sizeof(first), "gfx/ui/loadimages/wavemode/loadimages-g%03u.png", number);
        std::snprintf(second, sizeof(second), "gfx/ui/loadimages/wavemode/loadimages-g%03u_2.png", number);
    }
    else
    {
        // Same scheme with 56 pairs: n = 120 leaves 8 and loads number 009.
        const uint32_t number = n % kNormalLoadingImages + 1;
        std::snprintf(first, sizeof(first), "gfx/ui/loadimages/loadimages-%03u.png", number);
        std::snprintf(second, sizeof(second), "gfx/ui/loadimages/loadimages-%03u_2.png", number);
    }
    // Both old handles go first, so the old pair is not held while the new one loads.
    m_loadingImages[0] = ZIRK::Graphics::ImageHandle();
    m_loadingImages[1] = ZIRK::Graphics::ImageHandle();
    m_loadingImages[0] = LoadImage(first);
    m_loadingImages[1] = LoadImage(second);
    m_loadingImageTime = ZIRK::Platform::GetMilliseconds();
}

void Manager::ReleaseLoadingImages()
{
    m_loadingImages[0] = ZIRK::Graphics::ImageHandle();
    m_loadingImages[1] = ZIRK::Graphics::ImageHandle();
}

void Manager::RenderLoadingImage(float alpha)
{
    // A cycle is 16 counts: 0 to 7 show the first picture, 8 to 15 the second. A counter of 27
    // leaves 11, the second.
    const bool secondHalf = m_frameCounter % (2 * kLoadingImageHalfCycle) >= kLoadingImageHalfCycle;
    // Without a second picture the first stays up for the whole cycle.
    ZIRK::Graphics::ImageBase* image =
        secondHalf && m_loadingImages[1] ? m_loadingImages[1].Get() : m_loadingImages[0].Get();
    if (image == nullptr)
        return;
    const ZIRK::Math::Vector2 position((ScreenWidth - static_cast<float>(image->GetWidth())) / 2.0f,
                                       (ScreenHeight - static_cast<float>(image->GetHeight())) / 2.0f);
    image->RenderAt(position, ZIRK::Graphics::Color(1.0f, 1.0f, 1.0f, alpha));
}

bool Manager::AnyControllerConnected()
{
    const ZIRK::Input::Manager& input = ZIRK::Input::g_InputManager;
    // Walks the device list until a negative index marks its end. The first gamepad wins, and if
    // there is none the active controller index keeps its old value.
    for (int position = 0;; ++position)
    {
        const int device = input.GetDeviceIndexAt(position);
        if (device < 0)
            return false;
        if (dynamic_cast<const ZIRK::Input::DeviceGamepad*>(input.FindDevice(device)) != nullptr)
        {
            m_activeControllerIndex = device;
            return true;
        }
    }
}
