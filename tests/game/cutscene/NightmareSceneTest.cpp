/*
 * Drives NightmareScene from the list file through Start and Update to its end, and checks which
 * scene is shown, how its frames advance, where the progress bar stands and which stage icons are
 * kept. Tests that need scenes first call WriteScenes, then LoadXml, since Start picks from the
 * loaded list. The stage comes from the installed RunHost, so the bar test puts its own host in
 * place and changes the number between starts.
 */
#include <gtest/gtest.h>

#include "CutsceneTestSupport.h"
#include "app/GameRunHost.h"
#include "core/Run.h"
#include "cutscene/NightmareScene.h"

namespace {

// A run on the stage the test sets, installed for the test's length.
class StageHost final : public RunHost
{
public:
    StageHost() { Run::Install(this); }
    ~StageHost() override
    {
        // Static because Run::Install is handed its address: the replacement host has to outlive
        // this destructor and serve whatever runs next.
        static GameRunHost s_programHost;
        Run::Install(&s_programHost);
    }
    // A copy would run the destructor too and swap the host out while the original was still in
    // use.
    StageHost(const StageHost&) = delete;
    StageHost& operator=(const StageHost&) = delete;

    int32_t Stage() const override { return StageNumber; }

    int32_t StageNumber = 1;
};

class NightmareSceneTest : public CutsceneFixture
{
protected:
    void WriteScenes()
    {
        Write("gfx/ui/dreams/one.anm2", SceneAnm2(8, 3));
        Write("gfx/ui/dreams/two.anm2", SceneAnm2(8, 3));
        Write("gfx/ui/bar.anm2", SceneAnm2(1, 1));
        Write("nightmares.xml", "<nightmares root=\"gfx/ui/\" progressAnm2=\"bar.anm2\">"
                                "<nightmare anm2=\"dreams/one.anm2\"/><nightmare anm2=\"dreams/two.anm2\"/>"
                                "</nightmares>");
    }
    NightmareScene m_scene;
};

TEST_F(NightmareSceneTest, AMissingFileReadsNothingAndAnEmptyListShowsNothing)
{
    EXPECT_FALSE(m_scene.LoadXml("nightmares.xml"));
    m_scene.Start(1);
    EXPECT_FALSE(m_scene.IsActive());
    EXPECT_TRUE(m_fixture.log.Contains("No nightmare scene to show."));
}

TEST_F(NightmareSceneTest, ScenesTakeTurnsAndStepOnEverySecondUpdateUntilTheyEnd)
{
    WriteScenes();
    ASSERT_TRUE(m_scene.LoadXml("nightmares.xml"));
    ASSERT_EQ(m_scene.GetScenes().size(), 2u);
    std::vector<std::string> shown;
    // With two scenes, three rounds are the fewest that show both the change and the return to the
    // first.
    for (int round = 0; round < 3; ++round)
    {
        m_scene.Start(1);
        ASSERT_TRUE(m_scene.IsActive());
        shown.push_back(m_scene.GetScene().Filename);
        std::vector<int> frames;
        // The cap of 40 updates stops a scene that never ends from hanging the test; the check
        // after the loop then fails instead.
        for (int i = 0; i < 40 && m_scene.IsActive(); ++i)
        {
            m_scene.Update();
            if (m_scene.IsActive())
                frames.push_back(m_scene.GetScene().GetFrame());
        }
        EXPECT_FALSE(m_scene.IsActive()) << "the scene ends with its animation";
        ASSERT_GE(frames.size(), 4u);
        // The first update already steps to frame 1, the second holds it and the third steps to 2,
        // giving 1, 1, 2, 2.
        EXPECT_EQ(frames[0], 1);
        EXPECT_EQ(frames[1], 1);
        EXPECT_EQ(frames[2], 2);
        EXPECT_EQ(frames[3], 2);
    }
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_EQ(shown[0], shown[2]);
}

TEST_F(NightmareSceneTest, TheSkipActionEndsTheSceneAtOnce)
{
    WriteScenes();
    ASSERT_TRUE(m_scene.LoadXml("nightmares.xml"));
    m_scene.Start(0);
    m_scene.Update();
    ASSERT_TRUE(m_scene.IsActive());
    // The key event goes in first and the input manager is updated before the scene, so that the
    // scene's next Update sees the press.
    ZIRK::Input::g_InputManager.OnKeyEvent(GLFW_KEY_SPACE, GLFW_PRESS);
    ZIRK::Input::g_InputManager.Update();
    m_scene.Update();
    EXPECT_FALSE(m_scene.IsActive());
    EXPECT_FALSE(m_scene.GetScene().Loaded);
}

TEST_F(NightmareSceneTest, TheBarPositionIsTheStageBeforeAndTheLastStageTakesSlotNine)
{
    WriteScenes();
    ASSERT_TRUE(m_scene.LoadXml("nightmares.xml"));
    StageHost host;
    const struct
    {
        // Position is the stage less one, as 9 gives 8, except for stage 12, which gives 9 instead
        // of 11. Stage 13 follows the plain rule again with 12.
        int stage, position;
    } cases[] = {{1, 0}, {9, 8}, {11, 10}, {12, 9}, {13, 12}};
    for (const auto& c : cases)
    {
        host.StageNumber = c.stage;
        m_scene.Start(1);
        EXPECT_EQ(m_scene.GetPosition(), c.position) << "stage " << c.stage;
    }
}

TEST_F(NightmareSceneTest, StageIconsAreKeptPerStageAndTheLastStageCopiesItsIcon)
{
    EXPECT_EQ(m_scene.GetStageIcons()[5], 17);
    m_scene.SetStageIcon(3, 1);
    m_scene.SetStageIcon(12, 0);
    // Stages 13 and -1 lie just outside the 0 to 12 read back at the end.
    m_scene.SetStageIcon(13, 0);
    m_scene.SetStageIcon(-1, 0);
    EXPECT_EQ(m_scene.GetStageIcons()[3], 4);
    EXPECT_EQ(m_scene.GetStageIcons()[12], 18);
    // No call here names stage 10, yet its slot must hold the same 18 as slot 12.
    EXPECT_EQ(m_scene.GetStageIcons()[10], 18);
    m_scene.ResetStageIcons();
    for (int stage = 0; stage < 13; ++stage)
        EXPECT_EQ(m_scene.GetStageIcons()[stage], 17) << stage;
}

} // namespace
