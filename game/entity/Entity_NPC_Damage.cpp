/*
 * Adds the NPC's own reactions to being hurt and killed around Entity::TakeDamage and
 * Entity::Kill. TakeDamage lets the base handle the hit first, then may show a number, mark the
 * NPC for the kill jar and make a champion release a fly. Kill works the other way round: it hands
 * out the item rewards first and calls the base last. Both read the pending damage, TakeDamage to
 * see whether the NPC is about to die, Kill to learn what hit it. CanBeDamagedFromVelocity
 * separately answers whether a moving hit gets past a shield that faces one way.
 */
#include <cmath>

#include "Math/Random.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/FirstPlayer.h"
#include "entity/NpcTraits.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kMaxChampionFlies = 4;
constexpr int32_t kKillFlyFrames = 60;
// The hit flags that fill the first player's kill jar.
constexpr uint32_t kJarHitFlags = 0x8010;
// Shift triple of the draw that makes the kill's heart rarer.
constexpr uint32_t kTrinketHeartShiftIdx = 13;
constexpr uint32_t kDamageMarkedForHeart = 1u << 23;

// The jar counts the kills the player had a hand in: its own hits, those of what it spawned
// (one familiar aside), hits of effects and hits that carry these flags.
bool IsJarHit(const EntityRef& source, uint32_t flags)
{
    // Either of the two jar bits, 0x8000 or 0x10, is enough on its own.
    return source.Type == EntPlayer ||
           (source.SpawnerType == EntPlayer && !(source.Type == EntFamiliar && source.Variant == FamiliarAllyFly)) ||
           (flags & kJarHitFlags) != 0 || source.Type == EntEffect;
}

bool FromPlayer(const Entity* source)
{
    // The pointer must not be null; TakeDamage checks that before calling.
    return source->Type == EntPlayer ||
           (source->SpawnerType == EntPlayer && !(source->Type == EntFamiliar && source->Variant == FamiliarAllyFly));
}

} // namespace

bool Entity_NPC::TakeDamage(float amount, uint32_t flags, EntityRef source, int32_t countdown)
{
    // The result gates only the damage number; the jar mark and the champion's fly are handled
    // even when the hit was not taken.
    const bool taken = Entity::TakeDamage(amount, flags, source, countdown);
    if (taken && amount > 0.0f && IsActiveEnemy(false) && FirstPlayer::HasCollectible(CollectibleShowsHealth))
        ShowDamageNumber(amount);
    if (FirstPlayer::HasCollectible(CollectibleKillJar))
    {
        // Each hit overwrites the mark, so the latest one decides whether a kill counts.
        if (IsJarHit(source, flags))
            AddEntityFlags(EntityFlag::CountsForKillStreak);
        else
            ClearEntityFlags(EntityFlag::CountsForKillStreak);
    }
    const Entity* origin = source.GetEntity();
    // A champion whose pending damage exceeds its hit points releases nothing, and neither does a
    // hit with bit 0x10 or one whose source entity is gone.
    if (m_isChampion && m_championColor == 21 && !m_dead && m_pendingDamageTotal <= HitPoints && m_championTimer <= 0 &&
        (flags & 0x10u) == 0 && origin != nullptr && FromPlayer(origin))
    {
        int32_t children = 0;
        if (EntityList* list = ActiveRoom().RoomEntities())
        {
            const EntityList::EL& all = list->GetRoomList();
            for (uint32_t i = 0; i < all.Count; ++i)
                children += all.Data[i]->GetSpawnerEntity() == this ? 1 : 0;
        }
        // Anything this NPC spawned counts, not just flies, and the count is taken before the
        // spawn: with 4 children one more is made, with 5 none.
        if (children <= kMaxChampionFlies)
        {
            const float angle = RandomFloat() * 6.2831855f;
            const Vector2 at = Position + Vector2(std::cos(angle), std::sin(angle)) * Size;
            if (Entity* fly = ActiveRoom().Spawn(NpcFlyGuard, 0, at, Vector2(), this, 0, Random()))
            {
                // The count above finds children through this link.
                fly->SetSpawnerEntity(this);
                if (auto* guard = Entity_NPC::From(fly))
                    guard->DiesOnPlayerTouch = true;
                fly->Update();
            }
        }
        // Set even when no fly was made, so the room list is not searched again until the timer
        // runs out.
        m_championTimer = kKillFlyFrames;
    }
    return taken;
}

// The number floats up from the NPC, its value a tenth-unit loss and the NPC's maximum beside it.
void Entity_NPC::ShowDamageNumber(float amount)
{
    const Vector2 velocity(0.0f, -3.0f - RandomFloat() * 2.0f);
    Entity* number =
        ActiveRoom().Spawn(EntText, TextNumber, Position + Vector2(0.0f, -20.0f), velocity, nullptr, 0, Random());
    if (number == nullptr)
        return;
    // TargetPosition carries two values here, not a place. Rounding goes down on the negative
    // number, so a loss of 2.25 becomes -22.5 and then -23.
    number->TargetPosition = Vector2(std::floor(-10.0f * amount), MaxHitPoints);
    number->SetParent(this);
    number->Update();
}

void Entity_NPC::Kill()
{
    // The m_dead test keeps a repeated call from paying out the rewards twice.
    if (!m_dead && IsActiveEnemy(true))
    {
        if (FirstPlayer::HasCollectible(CollectibleHeartOnKill))
            DropHeartOnKill();
        if ((m_pendingDamageFlags & kDamageMarkedForHeart) != 0)
            ActiveRoom().Spawn(EntPickup, 10, Position, Vector2(), nullptr, 6, Random());
        // One pending hit by an allied spider is enough to withhold the new spider, so such
        // spiders do not multiply through their own kills.
        if (FirstPlayer::HasCollectible(CollectibleSpiderOnKill) && !HitByFamiliarThisFrame(FamiliarAllySpider))
            FirstPlayer::ThrowBlueSpider(Position);
    }
    Entity::Kill();
}

// Weaker monsters drop it less often; the trinkets that make it rarer ask a further 1-in-10 draw.
void Entity_NPC::DropHeartOnKill()
{
    // The chance is 1 in 100 below 10 maximum hit points, 1 in 20 from 10 to below 30, and 1 in 10
    // from 30 up.
    const uint32_t odds = MaxHitPoints < 10.0f ? 100 : MaxHitPoints < 30.0f ? 20 : 10;
    if (m_dropRNG.RandomInt(odds) != 0)
        return;
    bool rarer = FirstPlayer::HasTrinket(TrinketFewerHearts);
    if (!rarer && FirstPlayer::HasTrinket(TrinketHeartRarerSometimes))
    {
        // Seeding from the room makes the draw come out the same for all kills under one room
        // seed; a seed of 0 leaves the generator as constructed.
        RNG roomRng;
        if (const uint32_t seed = ActiveRoom().RoomSpawnSeed(); seed != 0)
            roomRng.SetSeed(seed, kTrinketHeartShiftIdx);
        rarer = roomRng.RandomInt(128) == 21;
    }
    // The second draw is made only when the heart is rarer, turning a chance of 1 in 10 into 1 in
    // 100.
    if (rarer && m_dropRNG.RandomInt(10) != 0)
        return;
    ActiveRoom().Spawn(EntPickup, 10, Position, Vector2(), nullptr, 2, Random());
}

bool Entity_NPC::HitByFamiliarThisFrame(int32_t variant) const
{
    for (const DamageRecord& record : m_pendingDamage)
        if (record.Source.Type == EntFamiliar && record.Source.Variant == variant)
            return true;
    return false;
}

void Entity_NPC::KillUnique()
{
    Kill();
    // Written after Kill so that this death state is the one that stands.
    State = kStateSpecialDeath;
    StateFrame = 0;
}

bool Entity_NPC::CanBeDamagedFromVelocity(const Vector2& velocity) const
{
    // Directions are 0 left, 1 up, 2 right and 3 down; a value still negative at the end means no
    // shield, and the hit goes through.
    int32_t facing = -1;
    if (NpcTraits::Has(Type, Variant, NpcTrait::ShieldFacesAnimation))
    {
        const std::string_view name = m_sprite.MainAnimation.GetName();
        if (name == "Up")
            facing = 1;
        else if (name == "Hori")
            facing = m_sprite.FlipX ? 0 : 2;
        else
            facing = 3;
    }
    else if (NpcTraits::Has(Type, Variant, NpcTrait::ShieldFacesMotion))
    {
        facing = GetVelocityDirection();
    }
    if (facing < 0)
        return true;
    // A hit is stopped when it flies against the facing: moving left into a shield facing right,
    // for example. One component is enough, so (-3, 5) is stopped there too, while a zero velocity
    // never is.
    return !((velocity.X < 0.0f && facing == 2) || (velocity.X > 0.0f && facing == 0) ||
             (velocity.Y > 0.0f && facing == 1) || (velocity.Y < 0.0f && facing == 3));
}
