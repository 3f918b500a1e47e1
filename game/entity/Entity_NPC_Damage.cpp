#include <cmath>

#include "Math/Random.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/RunNPC.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kMaxChampionFlies = 4;
constexpr int32_t kKillFlyFrames = 60;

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
                if (auto* guard = dynamic_cast<Entity_NPC*>(fly))
                    guard->DiesOnPlayerTouch = true;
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
