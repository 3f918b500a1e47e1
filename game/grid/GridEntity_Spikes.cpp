/*
 * Harms what stands on the field while the state is up. Loading starts a field up, then puts it
 * down at once if the room's plates are already triggered. Each update deals harm from the current
 * state first and switches it afterwards, so a switch changes the harm one update later. Triggered
 * plates take the place of the on/off cycle, so nothing raises the spikes again.
 */
#include "grid/GridEntity_Spikes.h"

#include <cstdio>

#include "entity/RoomServices.h"

namespace {

constexpr uint32_t kLookShift = 35;
constexpr int32_t kUp = 0;
constexpr int32_t kDown = 1;
constexpr int32_t kPathUp = 999;
constexpr int32_t kPathDown = 600;
constexpr int32_t kFirstSwitch = 30;
constexpr int32_t kCycle = 60;
// The picture starts moving this many updates before the harm changes.
constexpr int32_t kWarning = 5;
constexpr float kRadius = 11.0f;
constexpr int32_t kSacrificeRoom = 13;

// The flesh stages draw their own spikes.
bool IsFleshStage()
{
    const int32_t stage = CurrentStepFacts().Stage;
    return stage == 7 || stage == 8;
}

const char* Unsummon()
{
    return IsFleshStage() ? "UnsummonFlesh" : "Unsummon";
}

const char* Summon()
{
    return IsFleshStage() ? "SummonFlesh" : "Summon";
}

} // namespace

void GridEntity_Spikes::LoadGraphics()
{
    SetCollisionClass(GridCollisionClass::None);
    SetCellPath(kPathUp);
    m_sprite.Load("gfx/grid/grid_spikes.anm2", true);
    if (m_desc.Variant == 0)
    {
        RNG look;
        look.SetSeed(m_desc.SpawnSeed, kLookShift);
        // Gives one of the looks 1 to 4: a draw of 6 has low bits 2 and becomes 3. The generator
        // starts from the spawn seed, so the same seed picks the same look.
        SetVariant((look.Next() & 3) + 1);
        if (!m_desc.Initialized)
            m_desc.VariableSeed = look.Next();
    }
    m_rng.SetSeed(m_desc.VariableSeed, kLookShift);
    Timeout = kFirstSwitch;
    m_desc.State = kUp;
    PlayRestAnimation();
    if (ActiveRoom().RoomPressurePlatesTriggered())
    {
        m_desc.State = kDown;
        const AnimationData* sink = m_sprite.GetAnimationData(Unsummon());
        m_sprite.SetFrame(Unsummon(), sink != nullptr ? static_cast<float>(sink->FrameNum - 1) : 0.0f);
    }
}

void GridEntity_Spikes::PlayRestAnimation()
{
    char name[24];
    const char* form = IsFleshStage() ? "FleshSpikes%02u" : "Spikes%02u";
    const uint32_t look = IsOnOff() ? (IsFleshStage() ? 3u : 1u) : m_desc.Variant;
    std::snprintf(name, sizeof(name), form, look);
    m_sprite.Play(name, true);
}

void GridEntity_Spikes::Update()
{
    if (m_desc.State == kUp)
    {
        ContactDamage damage;
        damage.Damage = 8.0f;
        damage.PlayerDamage = 2;
        damage.DamageFlags = kDamageSpikes;
        damage.HitFlying = CurrentStepFacts().RoomType == kSacrificeRoom;
        HurtEntitiesInRange(kRadius, kRadius, damage);
        SetCellPath(kPathUp);
    }
    else
    {
        SetCellPath(kPathDown);
    }
    if (ActiveRoom().RoomPressurePlatesTriggered())
        Retract();
    else if (IsOnOff())
        UpdateCycle();
    m_sprite.Update();
}

void GridEntity_Spikes::Retract()
{
    if (m_desc.State != kUp && !m_sprite.IsPlaying(""))
        return;
    m_desc.State = kDown;
    m_sprite.Play(Unsummon(), false);
}

void GridEntity_Spikes::UpdateCycle()
{
    --Timeout;
    if (Timeout <= 0)
    {
        Timeout = kCycle;
        m_desc.State = m_desc.State == kUp ? kDown : kUp;
    }
    // The state hasn't switched yet, so the picture of the coming one is played. From load, the
    // 25th update brings Timeout from 30 to 5, and the 30th flips the state and sets it to 60.
    if (Timeout == kWarning)
        m_sprite.Play(m_desc.State == kDown ? Summon() : Unsummon(), false);
}
