/*
 * Draws an NPC and what belongs on top of it. Render may first enlarge the sprite for a pulsing
 * champion and draw after-images, then draws the body through Entity::Render, runs the Lua
 * callback, and adds a status overlay and a health bar. The sprite's scale and colour are only
 * borrowed for this: each is saved before it is changed and put back afterwards, so that changes
 * do not pile up from frame to frame.
 */
#include <algorithm>
#include <cmath>

#include "System/Log.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/WindowLayout.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/MonsterIds.h"
#include "entity/Entity_NPC.h"
#include "entity/FirstPlayer.h"
#include "entity/HealthBarDrawLog.h"
#include "entity/NpcTraits.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

constexpr const char* kStatusEffectsPath = "gfx/StatusEffects.anm2";
constexpr float kPulseSpeed = 0.2f;
constexpr float kPulseGrowth = 0.15f;
constexpr int32_t kStateDashing = 9;
constexpr int kAfterImages = 7;
// Items whose effect slows every enemy of the room.
constexpr int32_t kSlowingEffects[] = {CollectibleSlowTimeA, CollectibleSlowTimeB};

} // namespace

// Any status in the table takes precedence over a champion's crown or skull, and so does the
// slowing of the room. Null means that no overlay is drawn.
const char* Entity_NPC::ChooseStatusOverlay() const
{
    const char* name = nullptr;
    if (m_isChampion && m_championColor == 22)
        name = "Crown";
    if (m_isChampion && m_championColor == 23)
        name = "Skull";
    struct Rule
    {
        EntityFlag Flag;
        const char* Animation;
    };
    static constexpr Rule kRules[] = {
        {EntityFlag::Charmed, "Charm"},  {EntityFlag::Confused, "Confuse"}, {EntityFlag::Burning, "Burning"},
        {EntityFlag::Poisoned, "Poison"}, {EntityFlag::Feared, "Fear"},      {EntityFlag::Bleeding, "BleedingOut"},
        {EntityFlag::Slowed, "Slow"},
    };
    // The order of the table is the priority: an NPC both charmed and burning shows "Charm".
    for (const Rule& rule : kRules)
    {
        if (HasEntityFlags(rule.Flag))
            return rule.Animation;
    }
    return IsSlowedWithTheRoom() ? "Slow" : name;
}

// Tells whether an effect on the whole room slows this NPC, which needs no Slowed flag of its own.
// The AlwaysSlowed trait outweighs both immunity and friendliness.
bool Entity_NPC::IsSlowedWithTheRoom() const
{
    bool slowing = ActiveRoom().RoomWatchState() == 1;
    for (int32_t effect : kSlowingEffects)
        slowing = slowing || FirstPlayer::HasCollectibleEffect(effect);
    if (!slowing)
        return false;
    return NpcTraits::Has(Type, Variant, NpcTrait::AlwaysSlowed) ||
           !(HasEntityFlags(EntityFlag::StatusImmune) || HasEntityFlags(EntityFlag::Friendly));
}

// Fading copies behind the dashing kind, then a faint one over its own place.
void Entity_NPC::RenderAfterImages(const Vector2& offset)
{
    const ColorMod saved = m_sprite.Color;
    for (int k = 0; k < kAfterImages; ++k)
    {
        // Brightness falls from about 0.87 for the first copy to 0.1 for the seventh. The first
        // stands at the NPC's own place, the last about 4.3 times its velocity behind.
        const float shade = static_cast<float>(kAfterImages - 1 - k) * 0.9f / 7.0f + 0.1f;
        const Vector2 at = Position + PositionOffset - Velocity * (static_cast<float>(k) * 5.0f / 7.0f);
        m_sprite.Color = ColorMod(saved.Tint[0] * shade, saved.Tint[1] * shade, saved.Tint[2] * shade,
                                  saved.Tint[3] * 0.5f, 0.0f, 0.0f, 0.0f);
        m_sprite.Render(WorldToScreenPoint(at, true) + offset);
    }
    m_sprite.Color = ColorMod(saved.Tint[0], saved.Tint[1], saved.Tint[2], saved.Tint[3] * 0.2f, 0.0f, 0.0f, 0.0f);
    m_sprite.Render(WorldToScreenPoint(Position + PositionOffset, true) + offset);
    // The body is drawn right after this and would otherwise take on the faint colour.
    m_sprite.Color = saved;
}

void Entity_NPC::Render(const Vector2& offset)
{
    const Vector2 scale = m_sprite.Scale;
    if (m_isChampion && m_championColor == 21)
    {
        // Negative sine values are held at 0, so the sprite swells to 1.15 times its size and
        // back, then rests for the other half of a cycle of about 31 frames.
        const float t = std::clamp(std::sin(static_cast<float>(ActiveRoom().RoomFrameCount()) * kPulseSpeed), 0.0f, 1.0f);
        m_sprite.Scale = scale * (1.0f + kPulseGrowth * t);
    }
    // The swarm boss leaves after-images while it dashes.
    if (Type == NpcSplittingSwarmBoss && State == kStateDashing)
    {
        if (!m_exists || !Visible)
        {
            // This early exit skips the restore below, so it needs its own.
            m_sprite.Scale = scale;
            return;
        }
        RenderAfterImages(offset);
    }
    Entity::Render(offset);
    m_sprite.Scale = scale;
    if (!m_exists || !Visible)
        return;
    LuaCallbacks::PostNPCRender(this, offset);

    if (const char* overlay = ChooseStatusOverlay())
    {
        if (!m_statusEffectSprite.Loaded)
            m_statusEffectSprite.Load(kStatusEffectsPath, true);
        m_statusEffectSprite.Play(overlay, false);
        // The null frame in the body's animation says where the overlay sits and how large it is,
        // so the overlay follows the body's pose.
        const AnmFrame* null = m_sprite.Loaded ? m_sprite.GetCurrentNullFrame("OverlayEffect") : nullptr;
        if (null != nullptr && null->Visible)
        {
            // In a segmented body only the segment without a parent shows the overlay, while
            // burning shows on each segment. The string_view makes this a comparison of text and
            // not of pointers.
            const bool hiddenSegment = overlay != std::string_view("Burning") && NpcTraits::Has(Type, Variant, NpcTrait::SegmentedBody) &&
                                       GetParent() != nullptr;
            if (!hiddenSegment)
            {
                m_statusEffectSprite.Scale = Vector2(null->XScale, null->YScale);
                m_statusEffectSprite.Render(WorldToScreenPoint(Position + PositionOffset, true) + offset +
                                            Vector2(null->XPosition, null->YPosition));
            }
            // Also runs for a hidden segment, so its overlay animation keeps going.
            m_statusEffectSprite.Update();
        }
        else if (!m_overlayWarned)
        {
            // Once per life: a sprite without the null would otherwise log every frame.
            m_overlayWarned = true;
            if (m_config != nullptr)
                Log(LOG_WARN, "No OverlayEffect Null found for Entity %s with sprite %s\n", m_config->Name.c_str(),
                    m_config->Anm2Path.c_str());
            else
                Log(LOG_WARN, "No OverlayEffect Null found for Entity (%d)\n", Type);
        }
    }

    if (!FirstPlayer::HasCollectible(CollectibleShowsHealth) || !m_healthBarSprite.Loaded || m_dead ||
        NpcTraits::Has(Type, Variant, NpcTrait::Inactive) || m_sprite.Color.Tint[3] <= 0.0f ||
        m_entityCollisionClass == EntityCollisionClass::None || HasEntityFlags(EntityFlag::NoHealthBar))
        return;
    // A maximum of zero or less counts as empty and avoids the division.
    const float ratio = MaxHitPoints > 0.0f ? std::clamp(HitPoints / MaxHitPoints, 0.0f, 1.0f) : 0.0f;
    // Layer 1 stands for the lost share: 30 of 40 hit points give a ratio of 0.75 and a width of
    // 0.25.
    if (AnmLayerState* bar = m_healthBarSprite.GetLayer(1))
        bar->Scale.X = 1.0f - ratio;
    else
        Log(LOG_ERROR, "%s: No layer with Id %d\n", m_healthBarSprite.Filename.c_str(), 1);
    const Vector2 at = m_lastRenderPosition + Vector2(0.0f, 10.0f);
    HealthBarDrawLog::Write("health bar %.2f full at %.1f,%.1f", ratio, at.X, at.Y);
    m_healthBarSprite.Render(at);
}
