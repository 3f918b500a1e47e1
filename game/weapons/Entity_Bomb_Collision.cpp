/*
 * Decides what happens when a bomb touches another entity, and whether the two pass through each
 * other (true) or push (false). The mods answer first, then pits and height rule contacts out,
 * then players and other entities take separate paths. A contact here does not explode the bomb:
 * it zeroes the fuse or records what the bomb sticks to, and the update acts on that later.
 */
#include "core/LuaCallbacks.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/TearFlagIds.h"
#include "weapons/Entity_Bomb.h"

namespace {

constexpr int32_t kGraceFrames = 4;
constexpr int32_t kHitCountdown = 30;
// Higher than this, a bomb flies over tears and other bombs.
constexpr float kOverShotsHeight = -3.0f;

bool Has(uint64_t flags, eTearFlagBit bit)
{
    return (flags & (1ull << bit)) != 0;
}

bool IsFiredBomb(const Entity& entity)
{
    const auto* bomb = entity.ToBomb();
    return bomb != nullptr && bomb->IsFetus;
}

} // namespace

bool Entity_Bomb::HandleCollision(Entity* other, bool first)
{
    // Zero means the mods have no opinion; a positive answer lets the two pass through, a negative
    // one makes them collide, and both skip the rest.
    if (const int32_t answer = LuaCallbacks::PreBombCollision(this, other, first); answer != 0)
        return answer > 0;
    if (PitfallState != 0)
        return true;
    if ((other->Type == EntTear || other->Type == EntBomb) && PositionOffset.Y <= kOverShotsHeight)
        return true;
    if (other->Type == EntPlayer)
    {
        if (MeetPlayer(*other))
            return true;
    }
    else if (MeetOther(*other))
    {
        return true;
    }
    if (NeverCollidesWith(*other, first))
        return true;
    // The slowing belongs to the call with first set, so a pair reported from both sides is not
    // braked twice.
    if (!first || other->Type == NpcHiddenOnAppear)
        return false;
    other->Velocity *= 0.2f;
    Velocity *= 0.5f;
    return false;
}

bool Entity_Bomb::MeetPlayer(Entity& player)
{
    const Entity* parent = GetParent();
    if (parent != nullptr && parent->Type == EntFamiliar)
        return true;
    // Each touch refills the count and the update takes one off, so the bomb turns solid only
    // after the player has stayed clear.
    if (PlayerGraceFrames > 0)
    {
        // A player standing on a fresh bomb walks through it until off it for a few frames.
        PlayerGraceFrames = kGraceFrames;
        return true;
    }
    Velocity += player.Velocity * 0.4f;
    return false;
}

bool Entity_Bomb::MeetOther(Entity& other)
{
    const bool detonates = Has(Flags, TearFlagDetonate);
    const bool sticky = Has(Flags, TearFlagStickAndDetonate);
    const bool vulnerable = other.IsVulnerableEnemy();
    // The explosion itself waits for UpdateFuse, which acts on the zero.
    if ((vulnerable || (other.Type == EntBomb && !IsFiredBomb(other) && IsFetus)) && detonates)
        m_explosionCountdown = 0;
    if (sticky && other.IsEnemy() && !other.IsDead() && other.Type != NpcFireplace && other.Type != NpcShopkeeper &&
        m_stuckTo.GetRef() == nullptr)
    {
        // The offset kept here is what UpdateClosing adds to the host's position; a second enemy
        // cannot take over while the first reference holds.
        m_stuckTo.SetReference(&other);
        TargetPosition = Position - other.Position;
    }
    // A flying bomb hits until a target survives: a killed one is passed through with the damage
    // kept, a survivor stops the bomb and zeroes it.
    if (detonates || sticky || !vulnerable || other.IsDead() || CollisionDamage <= 0.0f)
        return false;
    other.TakeDamage(CollisionDamage, 0, EntityRef::FromEntity(this), kHitCountdown);
    if (other.HasMortalDamage())
        return true;
    CollisionDamage = 0.0f;
    return false;
}

bool Entity_Bomb::NeverCollidesWith(const Entity& other, bool first) const
{
    if ((other.Type == NpcBombThrower && other.SpawnerType == NpcHornedBoss) ||
        other.HasEntityFlags(EntityFlag::Friendly) || other.Type == NpcSpiderEgg)
        return true;
    if (first && ((other.Type == EntBomb && IsFetus) || other.Type == EntProjectile))
        return true;
    if (other.Type == EntTear && other.SpawnerType != EntPlayer && IsFetus)
        return true;
    return other.Type == EntKnife;
}
