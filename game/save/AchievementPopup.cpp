/*
 * Shows queued achievements one at a time as an animated sheet of paper. LoadXml fills the table
 * of texts and picture paths, LoadSprites prepares the sprite, and Queue adds ids to a ring
 * buffer. Update drives the state from appearing through showing and disappearing back to idle,
 * and calls ShowNext whenever it finds the popup idle with ids waiting.
 */
#include "save/AchievementPopup.h"

#include <optional>

#include "Input/Manager.h"
#include "animation/AnmLayerState.h"
#include "System/Log.h"
#include "app/Manager.h"
#include "core/ContentXmlDocument.h"
#include "core/LuaCallbacks.h"
#include "core/ids/AchievementIds.h"
#include "mods/ModManager.h"

namespace {

constexpr const char* kSpritePath = "gfx/ui/achievement/Achievements.anm2";
constexpr int32_t kPaperLayer = 2;
constexpr int32_t kPictureLayer = 3;
constexpr int32_t kShowFrames = 90;
constexpr int kMenuConfirmAction = 14;
constexpr int kAnyDevice = -1;
constexpr int kPaperSound = 8;

} // namespace

bool AchievementPopup::AnimationDone(const char* name) const
{
    // A sprite that failed to load has nothing to wait for; the popup must not hold the game.
    return sprite.GetAnimationData(name) == nullptr || sprite.IsFinished(name);
}

void AchievementPopup::LoadSprites()
{
    sprite.Load(g_ModManager.ResolveResourcePath(kSpritePath), true);
    m_state = STATE_IDLE;
    m_timer = 0;
    suppressed = 0;
}

bool AchievementPopup::LoadXml(const char* path)
{
    ContentXmlDocument document;
    if (path == nullptr || !document.Open(path))
        return false;
    XmlNode root = document.Root("achievements");
    if (!root)
        return true;
    const std::string gfxRoot = root.String("gfxroot");
    for (XmlNode node = root.FirstChild("achievement"); node;
         node = node.Next("achievement"))
    {
        const int32_t id = node.Int("id", -1);
        // A missing id reads as -1 and is dropped here with the out-of-range ones. A repeated id
        // overwrites the earlier entry.
        if (id < 0 || id >= kAchievementCount)
            continue;
        AchievementInfo& info = m_infos[id];
        info.Id = id;
        info.Text = node.String("text");
        const std::string gfx = node.String("gfx");
        // The two parts are joined without a separator, so gfxroot must end with its own. An empty
        // name stays empty, which is how ShowNext recognises an achievement without a picture.
        info.Gfx = gfx.empty() ? std::string() : gfxRoot + gfx;
    }
    return true;
}

void AchievementPopup::Queue(int32_t id)
{
    if (m_queued >= kAchievementCount)
    {
        Log(LOG_WARN, "Achievement popup queue full; %d is not shown\n", id);
        return;
    }
    // The index wraps: with the head at 402 and three waiting, the new id goes to (402 + 3) % 404
    // = 1.
    m_queue[(m_head + m_queued) % kAchievementCount] = id;
    ++m_queued;
}

// The mods' input hook answers first.
bool AchievementPopup::ConfirmPressed() const
{
    const std::optional<bool> answer =
        LuaCallbacks::PreActionHookB(nullptr, LuaCallbacks::kHookActionTriggered, kMenuConfirmAction);
    return answer.has_value() ? *answer : ZIRK::Input::g_InputManager.IsActionTriggered(kMenuConfirmAction, kAnyDevice);
}

void AchievementPopup::Update()
{
    if (suppressed)
        return;
    const bool oddFrame = g_Manager != nullptr && (g_Manager->GetFrameCounter() & 1) != 0;
    // The animation advances on even frames only, while the timer below counts every unsuppressed
    // call in the showing state.
    if (m_state != STATE_IDLE && !oddFrame)
        sprite.Update();
    switch (m_state)
    {
    case STATE_APPEARING:
        if (AnimationDone("Appear"))
        {
            m_timer = 0;
            m_state = STATE_SHOWING;
            sprite.Play("Idle", true);
            PlaySound(kPaperSound, 1.0f, 2, false, 1.0f);
        }
        break;
    case STATE_SHOWING:
        // The old timer value is compared, so without a key press the paper leaves on the 92nd
        // call, when that value is 91.
        if (m_timer++ > kShowFrames || ConfirmPressed())
        {
            sprite.Play("Dissapear", true);
            m_state = STATE_DISAPPEARING;
        }
        break;
    case STATE_DISAPPEARING:
        if (AnimationDone("Dissapear"))
            m_state = STATE_IDLE;
        break;
    case STATE_IDLE:
        break;
    }
    // Runs after the switch, so the next paper starts in the same call in which the last one
    // finished.
    if (m_state == STATE_IDLE && m_queued > 0)
        ShowNext();
}

// Needs a non-empty queue, which Update checks; otherwise the count would go negative.
void AchievementPopup::ShowNext()
{
    m_current = m_queue[m_head];
    m_head = (m_head + 1) % kAchievementCount;
    --m_queued;
    m_state = STATE_APPEARING;
    const AchievementInfo& info = GetInfo(m_current);
    AnmLayerState* picture = sprite.GetLayer(kPictureLayer);
    if (!info.Gfx.empty())
    {
        sprite.ReplaceSpritesheet(kPictureLayer, info.Gfx);
        // Ids from the first of the later set on show on the other paper.
        sprite.ReplaceSpritesheet(kPaperLayer, m_current < AchievementFirstPlus ? "gfx/ui/achievement/Paper.png"
                                                                                 : "gfx/ui/achievement/Paper_Plus.png");
        sprite.LoadGraphics();
        // An earlier achievement without a picture may have left the layer hidden.
        if (picture != nullptr)
            picture->Visible = true;
    }
    else
    {
        // The sprite is reused, so the previous achievement's picture would show if the layer
        // stayed visible.
        if (picture != nullptr)
            picture->Visible = false;
        Log(LOG_WARN, "[warn] no sprite for achievement %d (%s)\n", info.Id, info.Text.c_str());
    }
    if (picture == nullptr)
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", sprite.GetFilename().c_str(), kPictureLayer);
    sprite.Play("Appear", true);
}
