/*
 * Reads a table of animations from XML and plays one at a time on a single sprite. Play enters the
 * waiting or blocking state, Update counts the delay down, advances the sprite and returns to idle
 * at its end. An event inside the animation triggers the sleep healing.
 */
#include "ui/GiantBook.h"

#include "core/ContentXmlDocument.h"
#include "core/ids/EventCounterIds.h"
#include "core/ids/SoundIds.h"
#include "core/Run.h"
#include "player/Entity_Player.h"
#include "ui/RunOverlayHost.h"

namespace {

constexpr int32_t kSoulHeartsOnEmptyBody = 6;

} // namespace

bool GiantBook::Load(const char* path)
{
    State = kStateIdle;
    Delay = 0;
    ContentXmlDocument document;
    if (path == nullptr || !document.Open(path))
        return false;
    const XmlNode root = document.Root("giantbook");
    const std::string rootPath = root ? root.String("anm2root") : std::string();
    for (XmlNode node = root ? root.FirstChild("entry") : XmlNode(); node; node = node.Next("entry"))
    {
        const int32_t id = node.Int("id", -1);
        // A missing id reads as -1 and is skipped like any other outside 0 to 40; a repeated id
        // overwrites the earlier entry.
        if (id < 0 || id >= kEntryCount)
            continue;
        Entry& entry = Entries[id];
        entry.Id = id;
        entry.Anm2 = rootPath + node.String("anm2");
        entry.Gfx = node.Has("gfx") ? rootPath + node.String("gfx") : std::string();
        entry.Anim = node.String("anim");
    }
    return true;
}

void GiantBook::Play(int32_t id, int32_t delay)
{
    if (id < 0 || id >= kEntryCount)
        return;
    const Entry& entry = Entries[id];
    // Graphics are held back here so that the entry's own sheet can replace layer 0 before
    // LoadGraphics runs.
    Sprite.Load(entry.Anm2, false);
    if (!entry.Gfx.empty() && Sprite.GetLayer(0) != nullptr)
        Sprite.ReplaceSpritesheet(0, entry.Gfx);
    Sprite.LoadGraphics();
    Sprite.Play(entry.Anim, true);
    CurrentEntry = id;
    Delay = delay;
    State = delay == 0 ? kStateBlocking : kStateWaiting;
}

void GiantBook::ReplayCurrent()
{
    if (CurrentEntry >= 0)
        Play(CurrentEntry, 0);
}

void GiantBook::Update()
{
    if (State == kStateWaiting)
    {
        // A delay of 3 blocks on the third update, and the sprite first advances on the fourth.
        if (--Delay < 1)
            State = kStateBlocking;
        return;
    }
    if (State != kStateBlocking)
        return;
    // Tested before the sprite advances, so the update that turns idle still steps it and checks
    // the event.
    if (Sprite.IsFinished(Sprite.MainAnimation.GetName()))
        State = kStateIdle;
    if (Sprite.Loaded)
        Sprite.Update();
    if (Sprite.IsEventTriggered("SleepFillHP"))
        FillSleepHearts();
}

// A rest in bed: full red hearts, or soul hearts for a body without red ones.
void GiantBook::FillSleepHearts()
{
    if (g_RunOverlayHost == nullptr)
        return;
    Entity_Player* player = g_RunOverlayHost->FirstPlayer();
    if (player == nullptr)
        return;
    RunOverlayHost& host = *g_RunOverlayHost;
    if (player->Health.MaxHearts > 0)
    {
        // Already full: the sleep is counted, but no sound plays.
        if (player->Health.HasFullHearts())
        {
            host.IncreaseEventCounter(EventSleepHeal, 1);
            return;
        }
        player->Health.SetFullHearts();
    }
    else
    {
        player->Health.SetFullHearts();
        player->Health.AddSoulHearts(kSoulHeartsOnEmptyBody);
    }
    Run::PlaySound(SoundEffectHeartsRestored, 1.0f, 2, false, 1.0f);
    host.IncreaseEventCounter(EventSleepHeal, 1);
}

void GiantBook::Reset()
{
    // CurrentEntry is kept, so ReplayCurrent still works after a reset.
    State = kStateIdle;
    Delay = 0;
}
