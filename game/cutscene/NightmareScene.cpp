/*
 * Plays a full-screen animation between floors and draws the floor bar over it. LoadXml gathers
 * and shuffles the scene paths, Start loads the next one and notes the position, and Update steps
 * it until it finishes or is skipped. Render draws the scene, then the pieces that NightmareBar
 * computes afresh from the run's current numbers. The stage icons are set separately and outlast a
 * single scene, so they must be in place before the bar is drawn.
 */
#include "cutscene/NightmareScene.h"

#include "Filesys/FileManager.h"
#include "Graphics/DisplayValues.h"
#include "Graphics/PC/Manager.h"
#include "Input/Manager.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "animation/AnmCache.h"
#include "audio/Music.h"
#include "core/ContentXmlDocument.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "cutscene/SceneRunFacts.h"

namespace {

constexpr int kSkipAction = 14;
constexpr int kAnyDevice = -1;
constexpr int kSceneMusic = 96;
constexpr int kPortraitLayer = 2;
constexpr int kLastStage = 12;
constexpr int kLastStageSlot = 9;
constexpr float kBarY = 24.0f;

// Characters whose portrait layer stands still.
bool HoldsPortrait(int playerType)
{
    return playerType == PlayerTypeSoulOnly || playerType == PlayerTypeBoneHalf || playerType == PlayerTypeSoulHalf;
}

} // namespace

NightmareScene::NightmareScene()
{
    ResetStageIcons();
}

void NightmareScene::ResetStageIcons()
{
    for (int& icon : m_stageIcons)
        icon = NightmareBar::kNoIcon;
}

bool NightmareScene::LoadXml(const char* path)
{
    ContentXmlDocument document;
    if (!document.Open(path))
        return false;
    const XmlNode root = document.Root("nightmares");
    const std::string prefix = root ? root.String("root") : std::string();
    if (root)
    {
        // Paths are appended to the list, which only Reset empties.
        for (XmlNode node = root.FirstChild("nightmare"); node; node = node.Next())
            m_scenes.push_back(prefix + node.String("anm2"));
        // The bar's animation is loaded once and kept until Reset.
        if (!m_progress.Loaded)
            m_progress.Load(prefix + root.String("progressAnm2"), true);
    }
    // Shuffles from the back: each place swaps with a random one at or before it, so every path
    // stays in the list exactly once.
    for (size_t k = m_scenes.size(); k > 1; --k)
    {
        const size_t j = Random() % k;
        std::swap(m_scenes[k - 1], m_scenes[j]);
    }
    return true;
}

void NightmareScene::Reset()
{
    m_playing = false;
    m_frame = 0;
    m_next = 0;
    m_scenes.clear();
    ResetStageIcons();
    m_progress.Reset();
}

void NightmareScene::SetStageIcon(int stage, int stageType)
{
    if (stage < 0 || stage >= NightmareBar::kStages)
        return;
    m_stageIcons[stage] = NightmareBar::IconFrame(stage, stageType);
    // Stage 12 is shown in slot 9, and the bar reads the icon of slot 9 from index 10, so the icon
    // is stored there as well.
    if (stage == kLastStage)
        m_stageIcons[10] = m_stageIcons[kLastStage];
}

void NightmareScene::Start(uint8_t param)
{
    m_scene.Reset();
    if (m_scenes.empty())
    {
        Log(LOG_WARN, "No nightmare scene to show.\n");
        return;
    }
    // The order matters: the portrait's sheet is put in between Load and LoadGraphics, so the
    // graphics are loaded with the replacement already set.
    m_scene.Load(m_scenes[static_cast<size_t>(m_next)], false);
    UsePortrait();
    m_scene.LoadGraphics();
    m_scene.Play("Scene", false);
    m_playing = true;
    m_frame = 0;
    m_scene.SetOffset({ZIRK::Graphics::ScreenWidth / 2.0f, ZIRK::Graphics::ScreenHeight / 2.0f});
    // After the last scene the list starts again in the same shuffled order.
    m_next = (m_next + 1) % static_cast<int>(m_scenes.size());
    const int stage = Run::Facts().Stage;
    // Slots count from 0 and stages from 1, so stage 3 gives position 2; stage 12 goes to slot 9
    // instead of 11.
    m_position = stage == kLastStage ? kLastStageSlot : stage - 1;
    m_param = param;
    if (Music* music = Run::SceneMusic())
        music->Play(kSceneMusic, Run::SceneMusicVolume());
}

// The character's big portrait takes the scene's portrait layer when there is one to show.
void NightmareScene::UsePortrait()
{
    const int playerType = Run::FirstPlayerType();
    if (playerType < 0)
    {
        Log(LOG_ASSERT, "Player Manager must always have at least one player\n");
        return;
    }
    const std::string portrait = Run::BigPortraitPath(playerType);
    if (portrait.empty())
    {
        Log(LOG_WARN, "[warn] could not load player config for type %d.\n", playerType);
        return;
    }
    // Layer 2 needs at least three layers. If the portrait file doesn't exist, the scene keeps its
    // own sheet.
    if (m_scene.GetLayerCount() > 2 && ZIRK::Filesys::g_FileManager.Exists(portrait.c_str()))
        m_scene.ReplaceSpritesheet(kPortraitLayer, portrait);
}

void NightmareScene::Update()
{
    if (!m_playing || !m_scene.Loaded)
        return;
    // The scene runs at half the update rate.
    if (m_frame++ % 2 == 0)
        m_scene.Update();
    // This has to follow the scene's update, which would otherwise move the portrait layer on.
    // HoldPortrait dereferences the data, hence the null test.
    if (HoldsPortrait(Run::FirstPlayerType()) && m_scene.MainAnimation.Data != nullptr)
        HoldPortrait();
    if (m_scene.IsFinished("") || ZIRK::Input::g_InputManager.IsActionTriggered(kSkipAction, kAnyDevice))
    {
        // The scene is reset before the purge, so that its images can count as unused by then.
        m_scene.Reset();
        g_AnmCache.PurgeUnusedImages();
        m_playing = false;
    }
}

void NightmareScene::HoldPortrait()
{
    if (m_scene.GetLayerCount() < 3)
    {
        Log(LOG_ASSERT, "LayerId out of bounds\n");
        return;
    }
    const AnimationData& data = *m_scene.MainAnimation.Data;
    // A layer id is not the index of its track, so it is looked up first; a result outside the
    // tracks ends the method.
    const int32_t track = data.LayerIndexById[kPortraitLayer];
    if (track < 0 || static_cast<uint32_t>(track) >= data.LayerAnimationCount)
    {
        Log(LOG_ASSERT, "id out of bounds\n");
        return;
    }
    // Going back to 0 and advancing by the same 1.0 on each update gives the layer the same frame
    // however far the scene has run.
    m_scene.MainAnimation.LayerFrame[track] = 0;
    m_scene.MainAnimation.AdvanceLayerFrame(static_cast<uint32_t>(track), 1.0);
}

NightmareBar NightmareScene::ComputeBar() const
{
    const StepFacts run = Run::Facts();
    NightmareBar::Input input;
    input.position = m_position;
    input.param = m_param;
    input.stageIcons = m_stageIcons;
    input.wave = Run::IsWaveRun();
    input.longBar = Run::ShowsLongFloorBar();
    input.endStage = Run::RunEndStage();
    input.currentStage = run.Stage;
    input.challenge = run.Challenge;
    input.runTime = Run::RunTime();
    input.parTime = Run::RunParTime();
    input.sceneFrame = m_scene.GetFrame();
    input.frame = m_frame;
    const AnimationData* indicator = m_progress.GetAnimationData("VemorIndicator");
    // Falls back to 1 when the animation is missing or has no frames, which keeps the marker on
    // frame 0.
    input.indicatorFrames = indicator != nullptr && indicator->FrameNum > 0 ? indicator->FrameNum : 1;
    input.screenWidth = ZIRK::Graphics::ScreenWidth;
    return NightmareBar::Compute(input);
}

void NightmareScene::Render()
{
    // The frame is begun even when no scene plays.
    ZIRK::Graphics::g_GraphicsManager.BeginFrame();
    if (!m_playing)
        return;
    m_scene.Render({0.0f, 0.0f});
    // The guide's colour is passed to the bar, so both can fade together; without a guide frame
    // the last colour set stays.
    if (const AnmFrame* guide = m_scene.GetCurrentNullFrame("FadeGuide"))
        m_progress.SetColor(guide->Color);
    const NightmareBar bar = ComputeBar();
    for (int i = 0; i < bar.itemCount; ++i)
    {
        const NightmareBar::Item& item = bar.items[i];
        // The pieces share one animation object, so each must be set and drawn before the next.
        m_progress.SetFrame(item.animation, static_cast<float>(item.frame));
        m_progress.Render({item.x, kBarY});
    }
}
