/*
 * Offers game-wide helpers that mostly hand the work to other objects. Particle, text, fart and
 * attractor calls go to the current room and do nothing when there is none, while shake and
 * hallucination set countdowns in m_feedback and add rumble or sound. The two level rerolls
 * rewrite saved entity records, not live entities. Other helpers pick a player by position, keep
 * donation and deal counts in m_run and tell whether the run counts as modified.
 */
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
#include "room/GameEffectMath.h"
#include "app/Manager.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/TrinketIds.h"
#include "level/RoomDescriptor.h"
#include "mods/ModManager.h"
#include "pickups/Entity_Text.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

using ZIRK::Math::Vector2;

namespace {

// A player's copy of the recorded player list is never longer than the list's capacity.
constexpr uint32_t kMaxPlayers = PlayerManager::kMaxPlayers;
// The re-draw for the coin trinket ends once the generator state is a multiple of 5; a
// full-period generator gets there long before this bound.
constexpr int32_t kMaxPickupRedraws = 1000;
// Far above any donation a run makes, and far from the ends of the sums that read them.
constexpr int32_t kDonationLimit = 1000000;

} // namespace

void Game::SpawnParticles(const Vector2& position, int32_t variant, int32_t count, float speed,
                          const ColorMod& color, float height)
{
    if (Room* room = GetRoom())
        room->SpawnColoredParticles(position, variant, count, speed, color, height);
}

// Text longer than the buffer is cut by vsnprintf and still ends with a zero. The arguments must
// match the format, so finished text that may contain a percent sign belongs in SpawnTextString,
// which does no formatting.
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

// Replaces the running countdown instead of adding to it, so a shake of 10 frames called during
// one of 40 can shorten it.
void Game::ShakeScreen(int32_t frames)
{
    m_feedback.Screen().ShakeCountdown = frames;
    Rumble(frames);
}

void Game::Rumble(int32_t frames)
{
    if (g_Manager == nullptr || g_Manager->GetOptions().RumbleEnabled == 0)
        return;
    for (int32_t i = 0; i < m_playerManager.GetNumPlayers(); ++i)
        ZIRK::Input::g_InputManager.Vibrate(static_cast<float>(frames) / 60.0f, 0.5f,
                                            m_playerManager.GetPlayerAt(i)->ControllerIndex);
}

void Game::ShowHallucination(int32_t frames, int32_t backdropType)
{
    FeedbackRecord::ScreenEffects& screen = m_feedback.Screen();
    screen.HallucinationCountdown = frames;
    screen.HallucinationDuration = frames;
    PlaySound(SoundSecretReveal, 3.0f, 2, false, 0.5f);
    // The countdown and sound above happen in any case; a missing room or the moss backdrop only
    // skips the repaint.
    Room* room = GetRoom();
    if (room == nullptr || room->GetBackdropType() == BackdropMoss)
        return;
    RepaintHallucinationBackdrop(backdropType == BackdropRandom ? GameEffectMath::HallucinationBackdrop(Random())
                                                                 : backdropType);
}

void Game::RepaintHallucinationBackdrop(int32_t backdropType)
{
    if (Room* room = GetRoom())
        room->View().SetBackdropType(backdropType, m_level);
}

void Game::Fart(const Vector2& position, float radius, Entity* source, float scale, int32_t subtype)
{
    if (Room* room = GetRoom())
        room->PoisonCloud(position, radius, source, scale, subtype);
}

void Game::CharmFart(const Vector2& position, float radius, Entity* source)
{
    if (Room* room = GetRoom())
        room->CharmFart(position, radius, source);
}

void Game::ButterBeanFart(const Vector2& position, float radius, Entity* source, bool showEffect)
{
    if (Room* room = GetRoom())
        room->ButterBeanFart(position, radius, source, showEffect);
}

void Game::UpdateStrangeAttractor(const Vector2& position)
{
    if (Room* room = GetRoom())
        room->UpdateStrangeAttractor(position);
}

bool Game::RerollEnemy(Entity* entity)
{
    Room* room = GetRoom();
    return room != nullptr && room->RerollEnemy(entity);
}

void Game::BombTearflagEffects(const Vector2& position, float radius, uint64_t tearFlags, Entity* source)
{
    if (Room* room = GetRoom())
        room->BombTearflagEffects(position, radius, tearFlags, source);
}

void Game::RerollLevelCollectibles()
{
    // GetRoomInSlot is used without a null test, so every slot below kRoomSlots has to yield a
    // descriptor.
    for (int32_t slot = 0; slot < Level::kRoomSlots; ++slot)
        for (SavedEntity& record : m_level.GetRoomInSlot(slot)->SavedEntities)
            if (record.Type == EntPickup && record.Variant == PickupCollectible && record.SubType != 0)
                record.SubType = 0;
}

void Game::RerollLevelPickups(uint32_t seed)
{
    const Entity_Player* first = m_playerManager.GetNumPlayers() > 0 ? GetPlayer(0) : nullptr;
    const bool coinTrinket = first != nullptr && first->Inventory.HasTrinket(TrinketFewerHearts);
    for (int32_t slot = 0; slot < Level::kRoomSlots; ++slot)
    {
        for (SavedEntity& record : m_level.GetRoomInSlot(slot)->SavedEntities)
        {
            if (record.Type != EntPickup || KeepsVariantOnPickupReroll(record.Variant))
                continue;
            // A priced record stays for sale: it becomes a shop item, keeps its price and takes no
            // draw.
            if (record.Price != 0)
            {
                record.Variant = PickupShopItem;
            }
            else
            {
                // The generator restarts from the same seed for each record and decides only
                // whether a heart stays; it is not passed to DrawPickupVariant, which picks the
                // variants.
                RNG rng;
                rng.SetSeed(seed, RNG::kDefaultShiftIdx);
                int32_t variant = GameEffectMath::DrawPickupVariant();
                // Runs only for a heart drawn while the first player holds the trinket. A multiple
                // of 5 keeps the heart, about one time in five; otherwise a new variant is drawn,
                // and another heart means another round.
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

// Shuffles the players and returns the first one closer than radius. When nobody is in range the
// last of the shuffled list is returned, so a result does not prove that the player is near; with
// a radius of 0 this is what happens.
Entity_Player* Game::GetRandomPlayer(const Vector2& position, float radius) const
{
    const int32_t count = std::min<int32_t>(m_playerManager.GetNumPlayers(), static_cast<int32_t>(kMaxPlayers));
    if (count == 0)
        return GetPlayer(0);
    Entity_Player* shuffled[kMaxPlayers];
    for (int32_t i = 0; i < count; ++i)
        shuffled[i] = m_playerManager.GetPlayerAt(i);
    // A Fisher-Yates shuffle from the back: with 3 players, place 2 swaps with one of places 0 to
    // 2, then place 1 with 0 or 1.
    for (int32_t i = count - 1; i >= 1; --i)
        std::swap(shuffled[i], shuffled[Random() % static_cast<uint32_t>(i + 1)]);
    for (int32_t i = 0; i < count; ++i)
    {
        const Vector2 offset = shuffled[i]->Position - position;
        // Squared lengths are compared, which saves a square root; a player exactly at the radius
        // is out of range.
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
        // The first player is taken without comparison, so the starting 0 in best never counts. At
        // equal distance the earlier player stays.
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
    const RunRecordBook::MetBoss boss = m_records.RandomMetBoss();
    return EncounteredBoss{boss.Type, boss.Variant};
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
    // Later deals ask for the unlock too, so a count that was already 3 when a saved run was
    // loaded leads to it on the next deal.
    if (m_run.DevilRoomDeals >= 3 && g_Manager != nullptr)
        g_Manager->GetPersistentGameData().UnlockAchievement(AchievementDevilDeals);
}

bool Game::IsModifiedRun() const
{
    // One of the four marks is enough. m_runFlag comes back with a saved run, so such a run stays
    // modified even when the other three no longer hold.
    return m_seeds.IsCustomRun() || m_seeds.HasFlaggedSeedEffect() || g_ModManager.AreModsActive() || m_runFlag != 0;
}
