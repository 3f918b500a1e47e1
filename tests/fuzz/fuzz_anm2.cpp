/*
 * Puts the input into the shared animation cache under a fixed path, then loads a sprite by that
 * path, plays it through and updates a copy of it. The cache is global, so each run ends by
 * shutting it down, and the inner block destroys both sprites before that happens.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "animation/ANM2.h"
#include "animation/AnmCache.h"

namespace {

const std::string kPath = "gfx/fuzz/input.anm2";

// Plays every animation of the sprite on both tracks and asks for every layer, null and event.
void Exercise(ANM2& sprite)
{
    // The speeds rotate by index: animations 0, 1 and 2 play at 1.0, 0.5 and 3.0, and animation 3
    // is back at 1.0.
    const float speeds[] = {1.0f, 0.5f, 3.0f};
    for (uint32_t i = 0; i < sprite.AnimationCount; ++i)
    {
        sprite.PlaybackSpeed = speeds[i % 3];
        sprite.PlayByIndex(i);
        sprite.PlayOverlay(sprite.Animations[i].Name, true);
        for (int step = 0; step < 12; ++step)
        {
            sprite.Update();
            for (uint32_t layer = 0; layer < sprite.LayerStates.size(); ++layer)
                (void)sprite.MainAnimation.GetLayerFrame(static_cast<int32_t>(layer));
            for (uint32_t n = 0; n < sprite.NullNameCount; ++n)
            {
                (void)sprite.GetCurrentNullFrame(static_cast<int32_t>(n));
                (void)sprite.GetNullFrame(sprite.Animations[i].Name, sprite.NullNames[n], step);
            }
            for (uint32_t e = 0; e < sprite.EventNameCount; ++e)
                (void)sprite.IsEventTriggered(sprite.EventNames[e]);
        }
        sprite.SetLayerFrame(0, 3);
        sprite.SetFrame(sprite.Animations[i].Name, 1.0e9f);
        sprite.SetLastFrame();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The parser gets a writable pointer and no length, so it works on a copy that std::string
    // ends with a zero.
    std::string text(reinterpret_cast<const char*>(data), size);
    g_AnmCache.ParseAnm2Text(text.data(), kPath, kPath, 0);
    {
        ANM2 sprite;
        sprite.Load(kPath, false);
        Exercise(sprite);
        ANM2 copy(sprite);
        copy.Update();
    }
    g_AnmCache.Shutdown();
    return 0;
}
