#include "app/Game.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "Input/Manager.h"
#include "Math/RNG.h"
#include "Math/SaturatingAdd.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "app/GameEffectMath.h"
#include "app/Manager.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/EntityConfig.h"
#include "entity/Entity_NPC.h"
#include "level/RoomDescriptor.h"
#include "mods/ModManager.h"
#include "pickups/Entity_Pickup.h"
#include "pickups/Entity_Text.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kAllPartitions = 0xFFFFFFFFu;
constexpr float kAttractorRadiusSquared = 62500.0f;
// A player's copy of the recorded player list is never longer than the list's capacity.
constexpr uint32_t kMaxPlayers = PlayerManager::kMaxPlayers;
// The re-draw for the coin trinket ends once the generator state is a multiple of 5; a
// full-period generator gets there long before this bound.
constexpr int32_t kMaxPickupRedraws = 1000;
// Far above any donation a run makes, and far from the ends of the sums that read them.
constexpr int32_t kDonationLimit = 1000000;

ColorMod TintOnly(float r, float g, float b, float a)
{
    ColorMod color;
    color.SetTint(r, g, b, a);
    return color;
}

// Whether a fart's query result may be touched at all.
bool IsFartTarget(const Entity* entity, const Entity* source)
{
    return entity != source && entity->GetGridCollisionClass() != EntityGridCollisionClass::Bullet &&
           entity->Mass != 0.0f;
}

} // namespace

void Game::SpawnParticles(const Vector2& position, int32_t variant, int32_t count, float speed,
                          const ColorMod& color, float height)
{
    if (Room* room = GetRoom())
        room->SpawnColoredParticles(position, variant, count, speed, color, height);
}

void Game::SpawnText(const Vector2& position, const ColorMod& color, const char* format, ...)
{
    char text[Entity_Text::kTextSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    SpawnTextString(position, color, text);
}

void Game::SpawnTextString(const Vector2& position, const ColorMod& color, const char* text)
{
    if (Room* room = GetRoom())
        room->SpawnText(position, color, text);
}

void Game::ShakeScreen(int32_t frames)
{
    m_run.ScreenShakeCountdown = frames;
    if (g_Manager == nullptr || g_Manager->GetOptions().RumbleEnabled == 0)
        return;
    for (int32_t i = 0; i < m_playerManager.GetNumPlayers(); ++i)
        ZIRK::Input::g_InputManager.Vibrate(static_cast<float>(frames) / 60.0f, 0.5f,
                                            m_playerManager.GetPlayerAt(i)->ControllerIndex);
}

void Game::ShowHallucination(int32_t frames, int32_t backdropType)
{
    m_run.HallucinationCountdown = frames;
    m_run.HallucinationDuration = frames;
    PlaySound(SoundSecretReveal, 3.0f, 2, false, 0.5f);
    Room* room = GetRoom();
    if (room == nullptr || room->GetBackdropType() == BackdropMoss)
        return;
    const int32_t type =
        backdropType == BackdropRandom ? GameEffectMath::HallucinationBackdrop(Random()) : backdropType;
    room->SetBackdropType(type, m_level);
}

void Game::Fart(const Vector2& position, float radius, Entity* source, float scale, int32_t subtype)
{
    if (Room* room = GetRoom())
        room->PoisonCloud(position, radius, source, scale, subtype);
}

void Game::CharmFart(const Vector2& position, float radius, Entity* source)
{
    if (Room* room = GetRoom())
    {
        const EntityRef reference = EntityRef::FromEntity(source);
        for (Entity* entity : room->GetEntities()->QueryRadius(position, radius, kAllPartitions))
        {
            if (!IsFartTarget(entity, source) || !entity->IsVulnerableEnemy())
                continue;
            entity->AddCharmed(150);
            entity->TakeDamage(5.0f, 0, reference, 30);
        }
    }
    if (Entity* cloud = Spawn(EntEffect, EffectFart, position, Vector2(), nullptr, 0, Random()))
    {
        ColorMod pink;
        pink.SetColorize(1.0f, 0.0f, 1.0f, 1.0f);
        cloud->SetColor(pink, -1, 255, false, true);
    }
}

void Game::ButterBeanFart(const Vector2& position, float radius, Entity* source, bool showEffect)
{
    if (showEffect)
        if (Entity* cloud = Spawn(EntEffect, EffectFart, position, Vector2(), nullptr, 0, Random()))
            cloud->SetColor(TintOnly(1.8f, 0.7f, 1.5f, 1.0f), -1, 255, false, true);
    Room* room = GetRoom();
    if (room == nullptr)
        return;
    const bool fromPlayer = source != nullptr && source->Type == EntPlayer;
    const bool friendlySource = source != nullptr && source->HasEntityFlags(EntityFlag::Friendly);
    for (Entity* entity : room->GetEntities()->QueryRadius(position, radius, kAllPartitions))
    {
        if (entity->Type == EntPlayer && friendlySource)
            continue;
        const bool qualifies = GameEffectMath::IsActiveEnemy(*entity) ||
                               (entity->Type == EntProjectile && fromPlayer) ||
                               (entity->Type == EntPlayer && !fromPlayer);
        if (!qualifies || entity == source || entity->Mass == 0.0f ||
            entity->HasEntityFlags(EntityFlag::NoKnockback))
            continue;
        const Vector2 offset = entity->Position - position;
        const float distance = offset.Length();
        if (distance <= 0.0f)
            continue;
        const float reach = entity->Size + radius;
        if (entity->Type == EntProjectile)
        {
            entity->Velocity = GameEffectMath::TurnedAwayVelocity(entity->Velocity, offset, distance, reach);
            continue;
        }
        const float push = GameEffectMath::ButterBeanPush(reach, distance, entity->Mass);
        entity->Velocity = entity->Velocity * 0.5f + offset / distance * push;
    }
}

void Game::UpdateStrangeAttractor(const Vector2& position)
{
    Room* room = GetRoom();
    if (room == nullptr)
        return;
    for (Entity* entity : room->GetEntities()->GetUpdateList())
    {
        const bool enemy = GameEffectMath::IsActiveEnemy(*entity);
        if (!enemy && entity->Type != EntPickup)
            continue;
        if (!enemy)
        {
            const auto* pickup = dynamic_cast<const Entity_Pickup*>(entity);
            if ((pickup != nullptr && pickup->Price != 0) ||
                (IsAttractorProofChest(entity->Variant) && entity->SubType == 0))
                continue;
        }
        const Vector2 offset = position - entity->Position;
        const float lengthSquared = offset.X * offset.X + offset.Y * offset.Y;
        if (lengthSquared >= kAttractorRadiusSquared)
            continue;
        const float length = std::sqrt(lengthSquared);
        const float force = (enemy ? 40.0f : 10.0f) / std::max(length, 5.0f);
        const Vector2 direction = length > 0.0f ? offset / length : offset;
        // Divided by the entity's friction there, so slippery entities are pulled harder.
        entity->AddVelocity(direction * force);
    }
}

bool Game::RerollEnemy(Entity* entity)
{
    auto* npc = dynamic_cast<Entity_NPC*>(entity);
    if (npc == nullptr || entity->Type < EntNpcFirst || entity->Type > EntNpcLast || !npc->CanReroll())
        return false;
    const EntityConfig* config = GetEntityConfig();
    if (config == nullptr)
        return false;
    float ratio = 1.0f;
    if (entity->MaxHitPoints > 0.0f)
        ratio = std::clamp(entity->HitPoints / entity->MaxHitPoints, 0.0f, 1.0f);
    const int32_t gridClass = static_cast<int32_t>(entity->GetGridCollisionClass());
    const auto& candidates = gridClass <= 3 ? config->GetNonGroundRerolls() : config->GetGroundRerolls();
    const auto close = [&](const EntityConfig::RerollCandidate& candidate) {
        return std::fabs(candidate.BaseHP - entity->MaxHitPoints) <= 5.0f;
    };
    const auto count = static_cast<uint32_t>(std::count_if(candidates.begin(), candidates.end(), close));
    if (count == 0)
        return false;
    uint32_t pick = Random() % count;
    for (const EntityConfig::RerollCandidate& candidate : candidates)
    {
        if (!close(candidate) || pick-- != 0)
            continue;
        int32_t type = candidate.Type;
        int32_t variant = candidate.Variant;
        ResolvePlaceholderEntityType(type, variant);
        Entity* replacement = Spawn(type, variant, entity->Position, entity->Velocity, nullptr, 0, Random());
        if (replacement == nullptr)
            return false;
        replacement->Update();
        replacement->HitPoints = replacement->MaxHitPoints * ratio;
        entity->Remove();
        return true;
    }
    return false;
}

void Game::RerollLevelCollectibles()
{
    for (int32_t slot = 0; slot < Level::kRoomSlots; ++slot)
        for (SavedEntity& record : m_level.GetRoomInSlot(slot)->SavedEntities)
            if (record.Type == EntPickup && record.Variant == PickupCollectible && record.SubType != 0)
                record.SubType = 0;
}

void Game::RerollLevelPickups(uint32_t seed)
{
    const Entity_Player* first = m_playerManager.GetNumPlayers() > 0 ? GetPlayer(0) : nullptr;
    const bool coinTrinket = first != nullptr && first->HasTrinket(TrinketFewerHearts);
    for (int32_t slot = 0; slot < Level::kRoomSlots; ++slot)
    {
        for (SavedEntity& record : m_level.GetRoomInSlot(slot)->SavedEntities)
        {
            if (record.Type != EntPickup || KeepsVariantOnPickupReroll(record.Variant))
                continue;
            if (record.Price != 0)
            {
                record.Variant = PickupShopItem;
            }
            else
            {
                RNG rng;
                rng.SetSeed(seed, RNG::kDefaultShiftIdx);
                int32_t variant = GameEffectMath::DrawPickupVariant();
                for (int32_t redraw = 0; variant == PickupHeart && coinTrinket && redraw < kMaxPickupRedraws; ++redraw)
                {
                    if (rng.Next() % 5 == 0)
                        break;
                    variant = GameEffectMath::DrawPickupVariant();
                }
                record.Variant = variant;
            }
            record.SubType = 0;
        }
    }
}

Entity_Player* Game::GetRandomPlayer(const Vector2& position, float radius) const
{
    const int32_t count = std::min<int32_t>(m_playerManager.GetNumPlayers(), static_cast<int32_t>(kMaxPlayers));
    if (count == 0)
        return GetPlayer(0);
    Entity_Player* shuffled[kMaxPlayers];
    for (int32_t i = 0; i < count; ++i)
        shuffled[i] = m_playerManager.GetPlayerAt(i);
    for (int32_t i = count - 1; i >= 1; --i)
        std::swap(shuffled[i], shuffled[Random() % static_cast<uint32_t>(i + 1)]);
    for (int32_t i = 0; i < count; ++i)
    {
        const Vector2 offset = shuffled[i]->Position - position;
        if (offset.X * offset.X + offset.Y * offset.Y < radius * radius)
            return shuffled[i];
    }
    return shuffled[count - 1];
}

Entity_Player* Game::GetNearestPlayer(const Vector2& position) const
{
    Entity_Player* nearest = GetPlayer(0);
    float best = 0.0f;
    for (int32_t i = 0; i < m_playerManager.GetNumPlayers(); ++i)
    {
        Entity_Player* player = m_playerManager.GetPlayerAt(i);
        const Vector2 offset = player->Position - position;
        const float distance = offset.X * offset.X + offset.Y * offset.Y;
        if (i == 0 || distance < best)
        {
            nearest = player;
            best = distance;
        }
    }
    return nearest;
}

Game::EncounteredBoss Game::GetRandomEncounteredBoss() const
{
    if (m_encounteredBosses.empty())
        return EncounteredBoss{0, 0};
    return m_encounteredBosses[Random() % static_cast<uint32_t>(m_encounteredBosses.size())];
}

void Game::DonateWave(int32_t amount)
{
    m_run.WaveDonationModifier = ZIRK::Math::BoundedAdd(m_run.WaveDonationModifier, amount, kDonationLimit);
}

void Game::DonateAngel(int32_t amount)
{
    m_run.AngelDonationModifier = ZIRK::Math::BoundedAdd(m_run.AngelDonationModifier, amount, kDonationLimit);
}

void Game::AddDevilRoomDeal()
{
    ++m_run.DevilRoomDeals;
    if (m_run.DevilRoomDeals >= 3 && g_Manager != nullptr)
        g_Manager->GetPersistentGameData().UnlockAchievement(AchievementDevilDeals);
}

bool Game::IsModifiedRun() const
{
    return m_seeds.IsCustomRun() || m_seeds.HasFlaggedSeedEffect() || g_ModManager.AreModsActive() || m_runFlag != 0;
}
