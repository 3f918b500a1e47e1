/*
 * Draws a frame of the running game. Render first carries out pending feedback and a pending
 * surface rebuild, then fills the room view's settings and picks the post effects once. A surface
 * is pushed for each picked effect, so they nest as render targets; the scene goes into the
 * innermost, and resolving pops them in the opposite order. Push and resolve read the same
 * FramePostEffects record, which keeps the stack balanced. Fades and the console come after the
 * last resolve, so no effect alters them.
 */
#include "app/Game.h"

#include <algorithm>
#include <cmath>

#include "Graphics/BlendMode.h"
#include "Graphics/DisplayValues.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/PC/PassTimer.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "Graphics/ProceduralImageBase.h"
#include "Graphics/Quad.h"
#include "Graphics/QuadVertexValues.h"
#include "Graphics/RenderSurfaces.h"
#include "Graphics/RenderTargetStack.h"
#include "Graphics/ShapeRenderer.h"
#include "Graphics/UVQuad.h"
#include "Math/Random.h"
#include "app/ConfigSwitches.h"
#include "room/GameEffectMath.h"
#include "app/Manager.h"
#include "core/LuaCallbacks.h"
#include "core/ids/SeedEffectIds.h"
#include "level/RoomDescriptor.h"
#include "mods/ModManager.h"
#include "room/Room.h"
#include "room/RoomDrawLog.h"

using ZIRK::Graphics::BlendMode;
using ZIRK::Graphics::Color;
using ZIRK::Graphics::g_GraphicsManager;
using ZIRK::Graphics::ProceduralImageBase;

namespace {

constexpr int32_t kDebugFlagRoomText = 5;
constexpr int32_t kPixelatingTransition = 2;
constexpr int32_t kSnapshotFrame = 30;

float StageTransitionPixelation(const StageTransition& transition)
{
    const int32_t state = transition.GetState();
    if (state != StageTransition::STATE_FADING_OUT && state != StageTransition::STATE_FADING_IN)
        return -1.0f;
    return transition.GetFadeAlpha();
}

// Rises over the first half and falls over the second: frame 5 of 20 gives 0.25 in the first half
// and 0.75 in the second. Other states give -1, like a transition of the wrong type.
float RoomTransitionPixelation(const RoomTransition& transition, bool pixelatingTypeOnly)
{
    if (pixelatingTypeOnly && transition.Type != kPixelatingTransition)
        return -1.0f;
    if (transition.Duration <= 0)
        return -1.0f;
    const float ratio = static_cast<float>(transition.Frame) / static_cast<float>(transition.Duration);
    if (transition.State == RoomTransition::STATE_FIRST_HALF)
        return ratio;
    if (transition.State == RoomTransition::STATE_SECOND_HALF)
        return 1.0f - ratio;
    return -1.0f;
}

ZIRK::Graphics::Quad WholeScreen()
{
    return ZIRK::Graphics::Quad(0.0f, 0.0f, ZIRK::Graphics::ScreenWidth, ZIRK::Graphics::ScreenHeight);
}

// The colour factor depends on whether images already carry their alpha. White at alpha 0.5 is
// stored as 0.5 when premultiplied and taken times one, or stored as 1.0 and taken times 0.5; both
// add 0.5 to the target.
void UsePremultipliedBlending()
{
    const uint32_t source =
        g_GraphicsManager.GetPremultipliedAlpha() ? BlendMode::FACTOR_ONE : BlendMode::FACTOR_SRC_ALPHA;
    g_GraphicsManager.SetBlendFactors(source, BlendMode::FACTOR_ONE_MINUS_SRC_ALPHA, BlendMode::FACTOR_ONE,
                                      BlendMode::FACTOR_ONE_MINUS_SRC_ALPHA);
}

// Not cleared here: the innermost surface is begun by the frame itself and every other one
// when the surface above it is resolved, before anything is drawn into it.
void PushSurface(ProceduralImageBase* surface)
{
    RoomDrawLog::Write("push %s", surface->GetPath());
    ZIRK::Graphics::PushRenderTarget();
    g_GraphicsManager.SetRenderTarget(surface, true);
}

// Flushes the surface, returns to the target below and draws the surface over it, replacing
// what is there. The vertices of the drawn quad are returned for the program's parameters.
float* ResolveSurface(ProceduralImageBase* surface, ZIRK::Graphics::Shader* program)
{
    RoomDrawLog::Write("resolve %s", surface->GetPath());
    g_GraphicsManager.Present();
    ZIRK::Graphics::PopRenderTarget();
    ZIRK::Graphics::g_PassTimer.Mark("post effects");
    g_GraphicsManager.BeginFrame();
    // This replacing blend and the program stay set after the return, so whoever draws something
    // translucent next must call UsePremultipliedBlending first.
    g_GraphicsManager.SetBlendFactors(BlendMode::FACTOR_ONE, BlendMode::FACTOR_ZERO, BlendMode::FACTOR_ONE,
                                      BlendMode::FACTOR_ZERO);
    g_GraphicsManager.SetShader(program);
    return surface->RenderDest(WholeScreen(), Color(1.0f, 1.0f, 1.0f, 1.0f));
}

// The surface's image and texture sizes, the last four parameters of several programs.
void WriteSizedParameters(ProceduralImageBase* surface, float* vertices, float first)
{
    const float values[] = {first, static_cast<float>(surface->GetWidth()), static_cast<float>(surface->GetHeight()),
                            static_cast<float>(surface->GetTextureWidth()),
                            static_cast<float>(surface->GetTextureHeight())};
    ZIRK::Graphics::WriteQuadVertexValues(vertices, surface->GetVertexSize(), values, 5);
}

void DrawBlackOver(float alpha)
{
    const Color black(0.0f, 0.0f, 0.0f, alpha);
    ZIRK::Graphics::g_ShapeRenderer.RenderQuad(WholeScreen(), black, black, black, black);
}

} // namespace

// What was asked between the step and the picture (the frame's input, the camera, a run's start)
// shows on this frame, as the step's own feedback does.
void Game::Render()
{
    ApplyFeedback();
    // Waiting for the start of a frame means no surface is replaced while it is a render target.
    // It stands before the room check, so it is done without a room too.
    if (m_surfacesChanged)
    {
        RecreateRenderSurfaces();
        m_surfacesChanged = false;
    }
    Room* room = GetRoom();
    if (room == nullptr)
        return;
    m_snapshotKeeper.Step(ZIRK::Graphics::g_HallucinationSnapshot.Get(),
                          GameEffectMath::HallucinationFlashAlpha(m_feedback.Screen().HallucinationCountdown,
                                                                  m_feedback.Screen().HallucinationDuration) >= 0.0f);
    // The settings and the backdrop must be in place before the room draws its shadow and light
    // surfaces, and those are drawn before the post effect surfaces take over as targets.
    PrepareRoomRendering(*room);
    room->View().RenderShadowAndLightSurfaces();
    ZIRK::Graphics::g_PassTimer.Mark("scene");

    // Asked once and kept: the snapshot choice is partly random and changes state, so asking again
    // at the resolve could pop a different number of surfaces than were pushed.
    const FramePostEffects effects = ChoosePostEffects(*room);
    PushPostEffectSurfaces(effects);
    g_ModManager.BeginShaderPasses();
    g_GraphicsManager.BeginFrame();
    UsePremultipliedBlending();
    const int32_t transition = m_roomTransition.State;
    if (transition == RoomTransition::STATE_FIRST_HALF || transition == RoomTransition::STATE_SECOND_HALF)
        m_roomTransition.Render();
    else
        room->Render();
    LuaCallbacks::PostRender();
    RenderHallucinationFlash(effects);
    m_hud.Render(MakeHudFrame());
    m_stageTransition.Render();
    if (m_giantBook.State == GiantBook::kStateBlocking && m_giantBook.Sprite.Loaded)
        m_giantBook.Sprite.Render(ZIRK::Math::Vector2(ZIRK::Graphics::ScreenWidth / 2.0f, ZIRK::Graphics::ScreenHeight / 2.0f));
    m_pauseScreen.Render();
    m_deathScreen.Render();
    m_yesNoPrompt.Render();
    m_leaderboard.Render();
    // The mod passes began after the surfaces were pushed, so they end before the surfaces are
    // resolved; the built-in effects work on their result.
    g_ModManager.ApplyShaderPasses();
    ResolvePostEffectSurfaces(effects);
    if (effects.Snapshot)
        m_snapshotKeeper.Start(ZIRK::Graphics::g_HallucinationSnapshot.Get());
    RenderFades();
    m_console.Render();
}

void Game::PrepareRoomRendering(Room& room)
{
    Room::RenderSettings& settings = room.View().Rendering;
    settings.Lighting = IsLightingEnabled();
    settings.Shockwave = IsShockwaveEnabled();
    settings.Caustics = IsCausticsEnabled();
    settings.WaterSurface = IsWaterSurfaceEnabled();
    settings.Stage = m_level.GetStage();
    settings.WaveMode = IsWaveMode();
    settings.StageType = m_level.GetStageType();
    settings.Darkness = GetDarknessModifier();
    settings.DarknessTarget = GetTargetDarkness();
    // Blocking wins over both sources: a darkness curse set by the level or by a seed effect is
    // dropped if its bit is also among the blocked ones.
    settings.DarknessCurse =
        ((m_level.GetCurses() | GetCursesFromSeedEffects()) & ~GetCursesBlockedBySeedEffects() & Level::kCurseDarkness) != 0;
    if (HasDebugFlag(kDebugFlagRoomText))
    {
        const RoomDescriptor* descriptor = room.GetDescriptor();
        const int32_t stage = descriptor != nullptr && descriptor->Data != nullptr ? descriptor->Data->StageID : 0;
        settings.StageName = m_roomConfig.GetStageName(stage);
    }
    // A room is painted when it is entered; the one made with the game, before any floor
    // exists, is painted before its first frame.
    if (!room.View().HasBackdrop())
        room.View().InitBackdrop(m_level, IsWaveMode(), false);
}

// The stage transition pixelates as deep as its black fade; the room transition only when
// asked for any type or it is of the pixelating type.
float Game::GetTransitionPixelation(bool pixelatingTypeOnly) const
{
    // With -1 for an idle transition the larger value is the active one: 0.4 and -1 give 0.4, and
    // two idle ones give -1. When both run, the deeper wins.
    return std::max(StageTransitionPixelation(m_stageTransition),
                    RoomTransitionPixelation(m_roomTransition, pixelatingTypeOnly));
}

// Has side effects: it may set the run's snapshot latch, draw a random number and drop the kept
// snapshot. An effect is picked if it has both a cause and an existing surface, so the push and
// resolve code needs no null checks.
Game::FramePostEffects Game::ChoosePostEffects(const Room& room)
{
    FramePostEffects effects;
    const FeedbackRecord::ScreenEffects& screen = m_feedback.Screen();
    effects.OldTV = HasSeedEffect(SeedOldTV) && ZIRK::Graphics::g_OldTVSurface;
    effects.Hallucination = m_feedback.Screen().HallucinationCountdown > 0 && ZIRK::Graphics::g_HallucinationSurface;
    // A running countdown pixelates even when the option is off; without a Manager the option
    // counts as on.
    const bool pixelationAllowed =
        (g_Manager == nullptr || g_Manager->GetOptions().EnablePixelation != 0) || screen.PixelationCountdown > 0;
    if (pixelationAllowed && ZIRK::Graphics::g_PixelationSurface)
    {
        effects.PixelationByTransition = GetTransitionPixelation(true) >= 0.0f;
        effects.Pixelation = effects.PixelationByTransition || screen.PixelationCountdown > 0;
    }
    // Bloom of no strength draws the frame back unchanged.
    effects.Bloom = screen.BloomCountdown > 0 && IsBloomEnabled() && ZIRK::Graphics::g_BloomSurface &&
                    GameEffectMath::BloomStrength(screen.BloomCountdown, screen.BloomDuration, screen.BloomStrength) != 0.0f;
    // The first time in a run the snapshot is certain, later it has one chance in three. Random is
    // called last, so no number is used up when the other conditions fail or the latch is still
    // unset.
    if (room.GetFrameCount() == kSnapshotFrame && ZIRK::Graphics::g_HallucinationSnapshot &&
        (!m_run.SnapshotLatch || Random() % 3 == 0))
    {
        m_run.SnapshotLatch = true;
        effects.Snapshot = true;
        m_snapshotKeeper.Forget(ZIRK::Graphics::g_HallucinationSnapshot.Get());
    }
    return effects;
}

void Game::PushPostEffectSurfaces(const FramePostEffects& effects)
{
    using namespace ZIRK::Graphics;
    // Pushed from the outermost to the innermost. With old TV and bloom picked, the scene is drawn
    // into the bloom surface, that one into the old TV surface, and that one into the target
    // below.
    if (effects.OldTV)
        PushSurface(g_OldTVSurface.Get());
    if (effects.Hallucination)
        PushSurface(g_HallucinationSurface.Get());
    if (effects.Pixelation)
        PushSurface(g_PixelationSurface.Get());
    if (effects.Bloom)
        PushSurface(g_BloomSurface.Get());
    if (effects.Snapshot)
        PushSurface(g_HallucinationSnapshot.Get());
}

void Game::RenderHallucinationFlash(const FramePostEffects& effects)
{
    ProceduralImageBase* snapshot = ZIRK::Graphics::g_HallucinationSnapshot.Get();
    const float alpha = GameEffectMath::HallucinationFlashAlpha(m_feedback.Screen().HallucinationCountdown,
                                                                m_feedback.Screen().HallucinationDuration);
    // On a snapshot frame the snapshot surface has itself been pushed as a target, so it cannot
    // also be the image. Alpha 0 still passes; a negative one means no flash.
    if (effects.Snapshot || snapshot == nullptr || alpha < 0.0f)
        return;
    RoomDrawLog::Write("snapshot flash %.3f", alpha);
    snapshot->RenderDest(WholeScreen(), Color(1.0f, 1.0f, 1.0f, alpha));
}

void Game::ResolvePostEffectSurfaces(const FramePostEffects& effects)
{
    using namespace ZIRK::Graphics;
    if (effects.Snapshot)
        ResolveSurface(g_HallucinationSnapshot.Get(), nullptr);
    if (effects.Bloom)
    {
        ProceduralImageBase* surface = g_BloomSurface.Get();
        float* vertices = ResolveSurface(surface, &g_BloomShader);
        const FeedbackRecord::ScreenEffects& screen = m_feedback.Screen();
        // The offsets are two pixels as a fraction of the image: a width of 512 gives 2/512, about
        // 0.0039. They can be written after the draw because the quad is still queued.
        const float values[] = {
            GameEffectMath::BloomStrength(screen.BloomCountdown, screen.BloomDuration, screen.BloomStrength),
            2.0f / static_cast<float>(surface->GetWidth()), 2.0f / static_cast<float>(surface->GetHeight())};
        ZIRK::Graphics::WriteQuadVertexValues(vertices, surface->GetVertexSize(), values, 3);
    }
    if (effects.Pixelation)
    {
        ProceduralImageBase* surface = g_PixelationSurface.Get();
        float* vertices = ResolveSurface(surface, &g_PixelationShader);
        WriteSizedParameters(surface, vertices, GameEffectMath::PixelationParameter(GetPixelationRatio(effects)));
    }
    if (effects.Hallucination)
        ResolveHallucination();
    if (effects.OldTV)
    {
        ProceduralImageBase* surface = g_OldTVSurface.Get();
        float* vertices = ResolveSurface(surface, &g_OldTVShader);
        // Grows by 0.05 with each counted frame of the run, so frame 200 gives 10; while the run's
        // count stands still, so does the parameter.
        WriteSizedParameters(surface, vertices, static_cast<float>(m_run.FrameCount) * 0.05f);
    }
    g_GraphicsManager.SetShader(nullptr);
}

float Game::GetPixelationRatio(const FramePostEffects& effects) const
{
    // Asks for any type of transition, more widely than ChoosePostEffects. If the effect came from
    // the countdown alone, an ordinary room transition at 0.25 is passed over and the countdown's
    // ramp is used.
    float ratio = GetTransitionPixelation(false);
    const int32_t countdown = m_feedback.Screen().PixelationCountdown;
    if ((ratio <= 0.0f || !effects.PixelationByTransition) && countdown > 0)
        ratio = GameEffectMath::PixelationRamp(countdown, m_feedback.Screen().PixelationStart);
    return ratio;
}

void Game::ResolveHallucination()
{
    ProceduralImageBase* surface = ZIRK::Graphics::g_HallucinationSurface.Get();
    const float strength =
        GameEffectMath::HallucinationStrength(m_feedback.Screen().HallucinationCountdown, m_feedback.Screen().HallucinationDuration);
    WriteSizedParameters(surface, ResolveSurface(surface, &ZIRK::Graphics::g_HallucinationShader), strength);
    // The pattern grows stronger as the effect weakens, with alpha 1 - strength: 0.7 gives 0.3.
    // From 0.999 up it could hardly be seen, so it is left out.
    if (strength >= 0.999f || !m_clickerImage)
        return;
    g_GraphicsManager.SetShader(nullptr);
    UsePremultipliedBlending();
    // The clicker pattern flickers by mirroring with the Manager's frames.
    const int frame = g_Manager != nullptr ? g_Manager->GetFrameCounter() % 4 : 0;
    // Frame 1 mirrors left to right, 2 top to bottom, 3 both, 0 neither. Counter 7 gives 3, so the
    // quad runs from (1, 1) to (0, 0).
    const float left = frame == 1 || frame == 3 ? 1.0f : 0.0f;
    const float top = frame >= 2 ? 1.0f : 0.0f;
    RoomDrawLog::Write("clicker %.3f", 1.0f - strength);
    m_clickerImage->RenderQuad(ZIRK::Graphics::UVQuad(left, top, 1.0f - left, 1.0f - top, 1), WholeScreen(),
                               Color(1.0f, 1.0f, 1.0f, 1.0f - strength));
}

void Game::RenderFades()
{
    // Both levels are the alpha of the black: 1 hides the picture. A fade-in takes precedence when
    // both are above 0, and it alone shows the loading image.
    const float fadein = m_run.FadeinLevel;
    const float fadeout = m_run.FadeoutLevel;
    if (fadein > 0.0f || fadeout > 0.0f)
    {
        UsePremultipliedBlending();
        DrawBlackOver(fadein > 0.0f ? fadein : fadeout);
        if (fadein > 0.0f && g_Manager != nullptr)
            g_Manager->RenderLoadingImage(fadein);
    }
}

void Game::SetBloom(int32_t countdown, int32_t duration, float strength)
{
    m_feedback.StartScreenPulse(countdown, duration, strength);
}

void Game::RecreateRenderSurfaces()
{
    m_roomTransition.CreateSurfaces();
    if (Room* room = GetRoom())
        room->View().RecreateRoomSurfaces();
    // The snapshot keeper is stopped before the surface it works with is released.
    m_snapshotKeeper.Cancel();
    ZIRK::Graphics::ReleaseRenderSurfaces();
    ZIRK::Graphics::CreateRenderSurfaces(IsBloomEnabled());
    m_console.Relayout();
    g_ModManager.ReleaseShaderTargets();
    g_ModManager.CreateShaderTargets();
}
