#include <cmath>

#include "Math/Random.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/RunNPC.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kCharmFightShare = 0.25f;
constexpr uint32_t kDamageContact = 64;
constexpr uint32_t kDamageFire = 2;
constexpr float kFireplaceBurn = 16.0f;
constexpr int32_t kMaxChampionFlies = 4;
constexpr int32_t kKillFlyFrames = 60;
constexpr int32_t kContactCountdown = 30;

bool IsWormFamily(int32_t type)
{
    return type == 21 || type == 23 || type == 31 || type == 55 || type == 243;
}

bool IsBodySegmentType(int32_t type)
{
    return type == 19 || type == 28 || type == 89 || type == 239;
}

bool IgnoresTears(int32_t type)
{
    switch (type)
    {
    case 23: case 25: case 41: case 62: case 91: case 245: case 254: case 292:
        return true;
    default:
        return false;
    }
}

bool FromPlayer(const Entity* source)
{
    return source->Type == EntPlayer ||
           (source->SpawnerType == EntPlayer && !(source->Type == EntFamiliar && source->Variant == 43));
}

} // namespace

bool Entity_NPC::TakeDamage(float amount, uint32_t flags, EntityRef source, int32_t countdown)
{
    const bool taken = Entity::TakeDamage(amount, flags, source, countdown);
    const Entity* origin = source.GetEntity();
    if (m_isChampion && m_championColor == 21 && !m_dead && m_pendingDamageTotal <= HitPoints && m_championTimer <= 0 &&
        (flags & 0x10u) == 0 && origin != nullptr && FromPlayer(origin))
    {
        int32_t children = 0;
        if (EntityList* list = Run::RoomEntities())
        {
            const EntityList::EL& all = list->GetRoomList();
            for (uint32_t i = 0; i < all.Count; ++i)
                children += all.Data[i]->GetSpawnerEntity() == this ? 1 : 0;
        }
        if (children <= kMaxChampionFlies)
        {
            const float angle = RandomFloat() * 6.2831855f;
            const Vector2 at = Position + Vector2(std::cos(angle), std::sin(angle)) * Size;
            if (Entity* fly = Run::Spawn(NpcIds::TypeFlyGuard, 0, at, Vector2(), this, 0, Random()))
            {
                fly->SetSpawnerEntity(this);
                fly->Update();
            }
        }
        m_championTimer = kKillFlyFrames;
    }
    return taken;
}

void Entity_NPC::Kill()
{
    if (!m_dead && IsActiveEnemy(true) && (m_pendingDamageFlags & static_cast<uint32_t>(1u << 23)) != 0)
        Run::Spawn(EntPickup, 10, Position, Vector2(), nullptr, 6, Random());
    Entity::Kill();
}

void Entity_NPC::KillUnique()
{
    Kill();
    State = kStateSpecialDeath;
    StateFrame = 0;
}

bool Entity_NPC::CanBeDamagedFromVelocity(const Vector2& velocity) const
{
    int32_t facing = -1;
    if (Type == 41 || Type == 254 || Type == 283)
    {
        const std::string_view name = m_sprite.MainAnimation.GetName();
        if (name == "Up")
            facing = 1;
        else if (name == "Hori")
            facing = m_sprite.FlipX ? 0 : 2;
        else
            facing = 3;
    }
    else if (Type == 97)
    {
        facing = GetVelocityDirection();
    }
    if (facing < 0)
        return true;
    return !((velocity.X < 0.0f && facing == 2) || (velocity.X > 0.0f && facing == 0) ||
             (velocity.Y > 0.0f && facing == 1) || (velocity.Y < 0.0f && facing == 3));
}

void Entity_NPC::TouchPlayer(Entity* player)
{
    const bool harmless = (Type == 80 || Type == 214 || Type == 249) &&
                          Run::FirstPlayerHasCollectible(NpcIds::CollectibleFlyFriend);
    if (!harmless && CollisionDamage > 0.0f)
        player->TakeDamage(CollisionDamage, 0, EntityRef::FromEntity(this), kContactCountdown);
}

bool Entity_NPC::HandleCollision(Entity* other, bool first)
{
    if (const int32_t answer = LuaCallbacks::PreNPCCollision(this, other, first); answer != 0)
        return answer > 0;
    const int32_t t = Type == NpcIds::TypeMimic ? m_imitatedType : Type;
    int32_t u = other->Type;
    if (const auto* mimic = dynamic_cast<const Entity_NPC*>(other); mimic != nullptr && u == NpcIds::TypeMimic)
        u = mimic->m_imitatedType;
    const bool low = first;

    if (t == NpcIds::TypeBarrel && u == EntPlayer && I1 >= -3)
    {
        I1 = 0;
        return true;
    }
    if (HasEntityFlags(EntityFlag::Shrunk) && u == EntPlayer && !IsBoss())
    {
        Kill();
        return true;
    }
    if (HasEntityFlags(EntityFlag::Friendly) &&
        (u == EntPlayer || (other->IsEnemy() && other->HasEntityFlags(EntityFlag::Friendly))))
        return true;
    if (!low && ((u == EntTear && IgnoresTears(t)) || u == EntProjectile))
        return true;
    const int32_t roomType = Run::RoomType();
    if (State == kStateAppear && (roomType == 11 || roomType == 17 || (roomType == 1 && Run::Difficulty() >= 2)))
        return true;

    const bool charm = HasEntityFlags(EntityFlag::Charmed) || other->HasEntityFlags(EntityFlag::Charmed);
    if ((t == 40 || t == 260 || t == 281) && t == u && !charm)
        return true;
    if ((t == 62 && u == 62) || (t == 218 && u == 218))
        return true;
    if (IsWormFamily(t) && IsWormFamily(u) && !charm)
        return true;
    if ((t == 291) != (u == 291))
        return true;
    if (t == NpcIds::TypeFireplace && other->IsActiveEnemy(false))
        other->TakeDamage(kFireplaceBurn, kDamageFire, EntityRef::FromEntity(this), 0);
    if (IsBodySegmentType(t) && IsBodySegmentType(u))
    {
        if (IsSegmentOfSameBody(other) || !charm)
            return true;
    }
    if (!low && t == NpcIds::TypeShopkeeper)
        return true;
    if (t == 212 && u != 212)
        return true;
    if (t == 222 && u == 222 && !charm)
        return true;
    if (t == NpcGoldenStatue && other->GetGridCollisionClass() != EntityGridCollisionClass::Ground)
        return true;
    if (t == 274 && u == 274)
        return true;
    if (u == EntPlayer)
    {
        if (!low)
            TouchPlayer(other);
        return false;
    }

    const bool oneCharmed = HasEntityFlags(EntityFlag::Charmed) != other->HasEntityFlags(EntityFlag::Charmed);
    if (oneCharmed || other == GetTarget())
        other->TakeDamage(MaxHitPoints * kCharmFightShare, kDamageContact, EntityRef::FromEntity(this), 0);
    return false;
}
