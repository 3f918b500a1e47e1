// The pills that act on the player's body: health, statistics, looks and forms.
#include "player/Entity_Player.h"

#include <algorithm>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/CardPillIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/PillIds.h"
#include "core/ids/SoundIds.h"
#include "entity/FeedbackServices.h"
#include "entity/FloorActionServices.h"
#include "entity/RoomServices.h"
#include "player/PillEffects.h"
#include "player/PlayerManager.h"

using ZIRK::Math::Vector2;

namespace PillEffects {
namespace {

constexpr float kFartRadius = 85.0f;
constexpr int32_t kHurtCountdown = 30;
// The third pill of a form completes it; the counters are raised before they are compared with
// this.
constexpr int32_t kFormReached = 3;
constexpr float kPoofDrop = 5.0f;
constexpr int32_t kBombShowerFrames = 60;
constexpr int32_t kDungTrailFrames = 30;
constexpr int32_t kDazeFrames = 120;
constexpr int32_t kSlantFrames = 900;

// A stat-up pill: the player's colour takes the colorize, and a short fading glow shows it.
struct StatUpGlow
{
    float Colorize[4];
    float Offset[3];
};

void GlowStatUp(Entity_Player& player, const StatUpGlow& glow)
{
    ColorMod colour;
    colour.SetColorize(glow.Colorize[0], glow.Colorize[1], glow.Colorize[2], glow.Colorize[3]);
    // The whole colour is replaced, so a later stat-up pill overwrites the earlier tint instead of
    // mixing with it.
    player.PlayerColor = colour;
    player.SetColor(ColorMod::FromRGBOffset(0.3f, 0.3f, 0.3f, glow.Offset[0], glow.Offset[1], glow.Offset[2]), 15, 255,
                    true, true);
}

// No statistic is computed here. UsePill has already raised the use count, and the flag marks the
// statistic for the next evaluation.
void StatDown(Entity_Player& player, const PillUse& use, uint32_t flag)
{
    player.AddCacheFlags(flag);
    Sad(player, use);
}

// Works like StatDown, with the glow chosen by the caller so that each statistic has its own tint.
void StatUp(Entity_Player& player, const PillUse& use, uint32_t flag, const StatUpGlow& glow)
{
    player.AddCacheFlags(flag);
    Happy(player, use);
    Jingle();
    GlowStatUp(player, glow);
}

void AddTimedNullEffect(Entity_Player& player, int32_t id, int32_t frames)
{
    const ItemConfig* items = player.Items();
    TemporaryEffect effect;
    // The effect is filled in by hand so that a cooldown can be set. Without a configuration the
    // item stays null, but the effect is still added under its id.
    effect.Item = items != nullptr ? items->GetNullItem(id) : nullptr;
    effect.Kind = ItemConfig::ITEM_NULL;
    effect.ID = id;
    effect.Cooldown = frames;
    player.GetEffects().AddEffect(effect, false);
}

} // namespace

// This and the two functions below are where the no-animation flag takes hold; an effect that goes
// through them needs no test of its own.
void Animate(Entity_Player& player, const PillUse& use)
{
    if (use.Animate)
        player.Look.AnimatePill(use.Colour, "UseItem");
}

void Happy(Entity_Player& player, const PillUse& use)
{
    if (use.Animate)
        player.Look.AnimateHappy();
}

void Sad(Entity_Player& player, const PillUse& use)
{
    if (use.Animate)
        player.Look.AnimateSad();
}

void Jingle()
{
    Run::PlaySound(SoundPillJingle, 1.0f, 2, false, 1.0f);
}

// The shot goes against the movement: moving by (1, 0) shoots towards (-1, 0). A player standing
// still shoots upward, since a zero vector has no direction.
void RedCandleFollowUp(Entity_Player& player)
{
    if (!player.Inventory.HasCollectible(CollectibleFrameRedCandle))
        return;
    const Vector2& moving = player.MovementVector;
    const bool still = moving.X == 0.0f && moving.Y == 0.0f;
    player.Weapons.ShootRedCandle(still ? Vector2(0.0f, -1.0f) : Vector2(-moving.X, -moving.Y));
}

void Fart(Entity_Player& player, const PillUse& use)
{
    ActiveRoom().FartFrom(player.Position, kFartRadius, &player);
    Animate(player, use);
    RedCandleFollowUp(player);
}

void Hurt(Entity_Player& player, const PillUse& use)
{
    // The player is given as the source of the damage.
    player.TakeDamage(2.0f, 0, EntityRef::FromEntity(&player), kHurtCountdown);
    Sad(player, use);
}

void SoulHearts(Entity_Player& player, const PillUse& use)
{
    player.Health.AddSoulHearts(4);
    Happy(player, use);
    Jingle();
}

void SwapKeysBombs(Entity_Player& player, const PillUse& use)
{
    // Both counts are read before either changes. With 5 keys and 2 bombs, the keys change by -3
    // and the bombs by 3, giving 2 and 5; reading the bombs later would not matter, but reading
    // the keys again would.
    const int32_t keys = player.Pocket.GetNumKeys();
    const int32_t bombs = player.Pocket.GetNumBombs();
    player.Pocket.AddKeys(bombs - keys);
    player.Pocket.AddBombs(keys - bombs);
    Happy(player, use);
    Jingle();
    Feedback().RequestHudRefresh();
}

void BombShower(Entity_Player& player, const PillUse& use)
{
    Run::PlaySound(SoundEffectFart, 1.0f, 2, false, 1.0f);
    AddTimedNullEffect(player, NullItemBombShower, kBombShowerFrames);
    Sad(player, use);
    RedCandleFollowUp(player);
}

void FullHealth(Entity_Player& player, const PillUse&)
{
    // Everyone is healed, not just the player who took the pill. The user alone is healed only
    // when there is no player manager.
    if (PlayerManager* players = Run::Players())
    {
        for (int32_t i = 0; i < players->GetNumPlayers(); ++i)
            players->GetPlayerAt(i)->Health.SetFullHearts();
    }
    else
        player.Health.SetFullHearts();
    Run::PlaySound(SoundRewardItems, 1.0f, 2, false, 1.0f);
    player.Look.PlayExtraAnimation("Happy");
    Jingle();
}

void ContainersDown(Entity_Player& player, const PillUse& use)
{
    player.Health.AddMaxHearts(-2, false);
    player.GetSprite().RemoveOverlay();
    Sad(player, use);
}

void ContainersUp(Entity_Player& player, const PillUse& use)
{
    player.Health.AddMaxHearts(2, false);
    Happy(player, use);
    Jingle();
    // Calls the glow directly rather than through StatUp, because no cache flag is raised here.
    GlowStatUp(player, {{1.0f, 0.5f, 0.0f, 0.33f}, {0.5f, 0.25f, 0.25f}});
}

void OddLook(Entity_Player& player, const PillUse& use)
{
    player.Costumes.AddNull(NullItemOddLook);
    Run::PlaySound(SoundPillCostume, 1.0f, 2, false, 1.0f);
    Animate(player, use);
}

void Spores(Entity_Player& player, const PillUse& use)
{
    player.Costumes.AddNull(NullItemSporeLook);
    Sad(player, use);
    // The reward is tied to the counter being exactly 3, so it comes once. A fourth pill only asks
    // for the form's costume again.
    const int32_t counter = ++player.Inventory.PlayerFormCounters[PlayerFormSpores];
    if (counter == kFormReached)
    {
        // The maximum is raised before the hearts are added, so that they have somewhere to go.
        player.Health.AddMaxHearts(2, false);
        player.Health.AddHearts(2);
        Feedback().ShowStreakText("Transform_Form11");
        Jingle();
        ActiveRoom().Spawn(EntEffect, EffectPoof, player.Position + Vector2(0.0f, kPoofDrop), Vector2(), &player,
                           PoofMedium, Random());
    }
    if (counter >= kFormReached)
        player.Costumes.AddPlayerForm(PlayerFormSpores);
}

void FlyFriend(Entity_Player& player, const PillUse&)
{
    player.AddPrettyFly();
}

void RangeDown(Entity_Player& player, const PillUse& use)
{
    StatDown(player, use, CacheRange);
}

void RangeUp(Entity_Player& player, const PillUse& use)
{
    StatUp(player, use, CacheRange, {{0.5f, 1.0f, 1.0f, 0.33f}, {0.25f, 0.5f, 0.5f}});
}

void SpeedDown(Entity_Player& player, const PillUse& use)
{
    StatDown(player, use, CacheSpeed);
}

void SpeedUp(Entity_Player& player, const PillUse& use)
{
    StatUp(player, use, CacheSpeed, {{1.0f, 1.0f, 0.0f, 0.33f}, {0.5f, 0.5f, 0.25f}});
}

void TearsDown(Entity_Player& player, const PillUse& use)
{
    StatDown(player, use, CacheFireDelay);
}

void TearsUp(Entity_Player& player, const PillUse& use)
{
    StatUp(player, use, CacheFireDelay, {{0.5f, 0.5f, 1.0f, 0.33f}, {0.4f, 0.4f, 0.5f}});
}

void LuckDown(Entity_Player& player, const PillUse& use)
{
    StatDown(player, use, CacheLuck);
}

void LuckUp(Entity_Player& player, const PillUse& use)
{
    StatUp(player, use, CacheLuck, {{0.0f, 1.0f, 0.0f, 0.33f}, {0.25f, 0.5f, 0.25f}});
}

void HeartSpill(Entity_Player& player, const PillUse& use)
{
    // Hearts is set, not reduced: a maximum of 6 leaves 2, a maximum of 0 leaves 0, and a player
    // who had 1 with room for 2 ends with 2.
    player.Health.Hearts = std::min(player.Health.GetEffectiveMaxHearts(), 2);
    // The hearts were written directly to the field, so an item that ties damage to them needs the
    // flag and an evaluation at once.
    if (player.Inventory.HasCollectible(CollectibleHeartsDamage))
    {
        player.AddCacheFlags(CacheDamage);
        player.EvaluateItems();
    }
    // The draw is 0 to 3, so one to four hearts drop. The pill's own generator decides the number,
    // while the spawn seeds below come from the shared one.
    const int32_t drops = static_cast<int32_t>(use.Rng->RandomInt(4)) + 1;
    for (int32_t i = 0; i < drops; ++i)
    {
        // A free position is looked up again for each heart instead of reusing the first one.
        const Vector2 at = ActiveRoom().FreePickupSpawnPosition(player.Position, 40.0f, false);
        ActiveRoom().Spawn(EntPickup, PickupHeart, at, Vector2(), &player, 1, Random());
    }
    Animate(player, use);
}

void Daze(Entity_Player& player, const PillUse& use)
{
    player.SetColor(ColorMod::FromRGBOffset(0.6f, 0.6f, 0.6f, 0.4f, 0.4f, 0.4f), 90, -1, true, true);
    // The cooldown is assigned, so a second pill restarts the 120 frames rather than adding to
    // them.
    player.ControlsCooldown = kDazeFrames;
    Animate(player, use);
}

void SlantLook(Entity_Player& player, const PillUse& use)
{
    player.Costumes.AddNull(NullItemSlantLook);
    Happy(player, use);
    // The time is added up: a second pill taken at once makes 1800 frames.
    player.ItemTimerA += kSlantFrames;
}

void Ward(Entity_Player& player, const PillUse& use)
{
    player.GetEffects().AddCollectibleEffect(CollectibleFrameWard, true);
    Happy(player, use);
}

void Dizzy(Entity_Player& player, const PillUse& use)
{
    // No cooldown is set here, unlike the effects that go through AddTimedNullEffect.
    player.GetEffects().AddNullEffect(NullItemDizzy, true);
    Sad(player, use);
}

void DungTrail(Entity_Player& player, const PillUse& use)
{
    Run::PlaySound(SoundEffectFart, 1.0f, 2, false, 1.0f);
    AddTimedNullEffect(player, NullItemDungTrail, kDungTrailFrames);
    Sad(player, use);
    RedCandleFollowUp(player);
}

void DarkLook(Entity_Player& player, const PillUse& use)
{
    FloorActions().AddCurse(CursePillMaze);
    // Only the costume needs the configuration; the curse and the animation happen without it.
    if (const ItemConfig* items = player.Items())
        player.Costumes.Add(items->GetCollectible(CollectibleFrameDarkLook), false);
    Sad(player, use);
}

void Grow(Entity_Player& player, const PillUse&)
{
    // Scales multiply: two of these give 1.5625, and one followed by a Shrink returns to the
    // starting size, as 1.25 times 0.8 is 1.
    player.MultiplySpriteScale(1.25f);
    // The text appears on the third pill only. Shrink does not lower the counter, so shrinking in
    // between does not delay the form.
    if (++player.Inventory.PlayerFormCounters[PlayerFormGrown] == kFormReached)
    {
        Feedback().ShowStreakText("Transform_Form13");
        Jingle();
    }
}

void Shrink(Entity_Player& player, const PillUse&)
{
    player.MultiplySpriteScale(0.8f);
}

// The use is ignored, so no pill animation is asked for here; the added effect is all this
// function does.
void Rampage(Entity_Player& player, const PillUse&)
{
    player.GetEffects().AddCollectibleEffect(CollectibleFrameRampage, true);
}

} // namespace PillEffects
