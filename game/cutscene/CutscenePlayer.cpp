/*
 * Runs one numbered cutscene at a time, from loading its parts to handing the layout back to the
 * game. Start picks the entry and loads every part, and each Update moves the current part on,
 * starts the next when it finishes, and ends the scene once HasEnded agrees. Render draws the
 * current part and lays the fade over it. The entry's currentPart, fade and skip carry the state
 * between these calls, and nothing advances unless m_playing is set.
 */
#include "cutscene/CutscenePlayer.h"

#include "Graphics/DisplayValues.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/Quad.h"
#include "Graphics/ShapeRenderer.h"
#include "Input/Manager.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "Video/TheoraVideoClip.h"
#include "animation/AnmCache.h"
#include "audio/Music.h"
#include "core/ids/CutsceneIds.h"
#include "cutscene/SceneRunFacts.h"
#include "cutscene/ANM2Part.h"

namespace {

constexpr int kSkipAction = 14;
constexpr int kSkipActionAlternative = 15;
constexpr int kAnyDevice = -1;
constexpr float kFadeStep = 0.05f;
// Layer pairs of the variant cutscene: one of each pair shows.
constexpr int kVariantLayers[8][2] = {{0, 12}, {2, 13}, {3, 14}, {5, 15}, {6, 16}, {7, 17}, {8, 18}, {10, 19}};

struct Shifts
{
    int a;
    int b;
    int c;
};

// One xorshift step. Zero would stay zero for good, hence the assert. With shifts 2, 15, 17 a
// state of 1 becomes 32769, which is odd, so the first layer of a pair would show.
uint32_t XorShift(uint32_t x, const Shifts& shifts)
{
    if (x == 0)
        Log(LOG_ASSERT, "RNG Seed is zero!\n");
    x ^= x >> shifts.a;
    x ^= x << shifts.b;
    x ^= x >> shifts.c;
    return x;
}

void ShowLayer(ANM2& sprite, const std::string& path, int layerId, bool visible)
{
    AnmLayerState* layer = sprite.GetLayer(layerId);
    if (layer == nullptr)
    {
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", path.c_str(), layerId);
        return;
    }
    layer->Visible = visible;
}

void FillScreen(const ZIRK::Graphics::Color& colour)
{
    const float w = ZIRK::Graphics::ScreenWidth;
    const float h = ZIRK::Graphics::ScreenHeight;
    ZIRK::Graphics::g_ShapeRenderer.RenderQuad(ZIRK::Graphics::Quad(0.0f, 0.0f, w, h), colour, colour, colour, colour);
}

} // namespace

CutscenePlayer::CutscenePlayer() = default;

CutscenePlayer::~CutscenePlayer() = default;

bool CutscenePlayer::IsPlayingVideo() const
{
    return m_playing && m_video.GetClip() != nullptr && !m_video.GetClip()->isDone();
}

// Null when nothing plays, before the first part has started and after the last has ended; the
// size and letterbox getters then fall back to their defaults.
const Cutscene::PartBase* CutscenePlayer::CurrentPart() const
{
    const CutsceneEntry& entry = m_entries[m_currentId];
    if (!m_playing || entry.currentPart < 0 || entry.currentPart >= static_cast<int>(entry.parts.size()))
        return nullptr;
    return entry.parts[static_cast<size_t>(entry.currentPart)].get();
}

void CutscenePlayer::GetPartSize(int& width, int& height) const
{
    const Cutscene::PartBase* part = CurrentPart();
    width = part != nullptr ? part->GetWidth() : kDefaultPartWidth;
    height = part != nullptr ? part->GetHeight() : kDefaultPartHeight;
}

bool CutscenePlayer::GetPartLetterbox() const
{
    const Cutscene::PartBase* part = CurrentPart();
    return part != nullptr && part->GetLetterbox();
}

void CutscenePlayer::Reset()
{
    // Cleared before the parts are destroyed, so CurrentPart answers null from here on.
    m_playing = false;
    for (CutsceneEntry& entry : m_entries)
    {
        for (auto& part : entry.parts)
            part->Unload();
        entry.parts.clear();
    }
    m_video.Close();
}

void CutscenePlayer::EndEntry(CutsceneEntry& entry)
{
    for (auto& part : entry.parts)
        part->Unload();
    entry.currentPart = -1;
}

void CutscenePlayer::Start(int id)
{
    if (Run::SceneMusic() != nullptr)
        Run::SceneMusic()->Fadeout();
    if (m_playing)
    {
        // The interrupted scene's parts let go of their sprites first, so the purge can drop
        // images that only they used.
        EndEntry(m_entries[m_currentId]);
        g_AnmCache.PurgeUnusedImages();
    }
    // Ids out of range fall back to 0, which plays nothing; Start(0) therefore just stops the
    // running scene. This also keeps m_currentId a valid index for the other methods.
    m_currentId = id >= 0 && id < kMaxCutscenes ? id : 0;
    m_playing = false;
    if (m_currentId == 0)
        return;
    CutsceneEntry& entry = m_entries[m_currentId];
    // A cutscene the file never named has nothing to show, not even for one update.
    if (entry.id != m_currentId)
    {
        Log(LOG_WARN, "Cutscene %d is not in the cutscenes file.\n", m_currentId);
        return;
    }
    Log(LOG_INFO, "playing cutscene %d (%s).\n", m_currentId, entry.name.c_str());
    Run::CountCutsceneWatched(m_currentId);
    entry.currentPart = -1;
    entry.fade = 0.0f;
    entry.skip = false;
    // All parts load up front, and this has to come before ChooseLayerVariant, which looks up
    // layers in the loaded sprites.
    for (auto& part : entry.parts)
        part->Load();
    m_playing = true;
    if (m_currentId == CutsceneFirstEnding && !entry.hasVideo)
        ChooseLayerVariant(entry);
}

// The same run start seed always shows the same variant.
void CutscenePlayer::ChooseLayerVariant(CutsceneEntry& entry)
{
    const uint32_t seed = Run::RunStartSeed();
    const bool seeded = seed != 0;
    // Without a run seed the state comes from Random, so the variant may differ between showings.
    uint32_t x = seeded ? seed : Random();
    const Shifts shifts = seeded ? Shifts{2, 15, 17} : Shifts{5, 9, 7};
    for (auto& part : entry.parts)
    {
        auto* animation = dynamic_cast<Cutscene::ANM2Part*>(part.get());
        if (animation == nullptr)
            continue;
        for (const auto& pair : kVariantLayers)
        {
            // The state carries on from pair to pair and from part to part, so changing the order
            // of either changes which layers a given seed shows.
            x = XorShift(x, shifts);
            const bool first = (x & 1) != 0;
            ShowLayer(animation->GetSprite(), animation->GetPath(), pair[0], first);
            ShowLayer(animation->GetSprite(), animation->GetPath(), pair[1], !first);
        }
    }
}

void CutscenePlayer::Update()
{
    if (!m_playing)
        return;
    CutsceneEntry& entry = m_entries[m_currentId];
    if (ZIRK::Input::g_InputManager.IsActionTriggered(kSkipAction, kAnyDevice) ||
        ZIRK::Input::g_InputManager.IsActionTriggered(kSkipActionAlternative, kAnyDevice))
        entry.skip = true;
    // A skip only raises the flag; the current part keeps updating under the fade until HasEnded
    // sees it complete.
    UpdateEntry(entry);
    if (HasEnded(entry))
        Finish(entry);
}

void CutscenePlayer::UpdateEntry(CutsceneEntry& entry)
{
    // About twenty updates take the fade from 0 to 1. A skip advances it even in an entry without
    // fadeOut, since HasEnded waits for it there too.
    if (entry.skip || (entry.fadeOut && entry.AllPartsDone()))
        entry.fade += kFadeStep;
    if (entry.currentPart == -1 && !entry.parts.empty())
    {
        entry.currentPart = 0;
        StartPart(entry);
        // The first part gets its first Update on the next call, as does each later part, which is
        // started in the same call that finishes the one before.
        return;
    }
    if (entry.currentPart < 0 || entry.AllPartsDone())
        return;
    Cutscene::PartBase& part = *entry.parts[static_cast<size_t>(entry.currentPart)];
    part.Update();
    if (!part.IsFinished())
        return;
    ++entry.currentPart;
    if (!entry.AllPartsDone())
        StartPart(entry);
}

void CutscenePlayer::StartPart(CutsceneEntry& entry)
{
    Cutscene::PartBase& part = *entry.parts[static_cast<size_t>(entry.currentPart)];
    part.Start();
    // Laid out again for each part, since letterboxing can differ between parts of one scene.
    Run::LayOutCutscene(part.GetLetterbox());
}

bool CutscenePlayer::HasEnded(const CutsceneEntry& entry) const
{
    const bool faded = entry.fade >= 1.0f;
    // Three ways to end: no parts at all, all parts done with any fade-out complete, or a skip
    // whose fade is complete. A skip at fade 0.5 therefore keeps the scene running for about ten
    // more updates.
    return entry.parts.empty() || (entry.AllPartsDone() && (!entry.fadeOut || faded)) || (entry.skip && faded);
}

void CutscenePlayer::Finish(CutsceneEntry& entry)
{
    for (auto& part : entry.parts)
        part->Unload();
    if (entry.hasVideo)
        m_video.Close();
    // Comes after the unloads, so images that only this scene used can go.
    g_AnmCache.PurgeUnusedImages();
    Run::LayOutGame();
    m_playing = false;
}

void CutscenePlayer::Render()
{
    ZIRK::Graphics::g_GraphicsManager.BeginFrame();
    // The backdrop behind the part, and the whole picture when no scene is playing.
    FillScreen(ZIRK::Graphics::Color(0.0f, 0.0f, 0.0f, 1.0f));
    if (!m_playing)
        return;
    CutsceneEntry& entry = m_entries[m_currentId];
    if (!entry.parts.empty())
    {
        const bool within = entry.currentPart >= 0 && !entry.AllPartsDone();
        // After the last part ends it is still drawn, so the fade-out has a picture to cover;
        // parts stay loaded until Finish.
        Cutscene::PartBase& part = within ? *entry.parts[static_cast<size_t>(entry.currentPart)] : *entry.parts.back();
        part.Render(m_renderOffset);
    }
    if (entry.fadeOut && (entry.skip || entry.AllPartsDone()))
    {
        ZIRK::Graphics::Color fade = entry.fadeColor;
        // Stays below 1 here, because the update that brings the fade to 1 also ends the scene.
        fade.A = entry.fade;
        FillScreen(fade);
    }
}
