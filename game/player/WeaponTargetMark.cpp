/*
 * Spawns a floor mark, steers it by the aim and starts the fire delay again when it dies. Fire
 * runs on each weapon step and picks the handle to use: ActiveWeaponEntity while the item state is
 * the held one, otherwise WeaponEntity. A new mark comes from MakeMark, which also rolls for extra
 * marks parented to it. After steering, items and tear flags may add an attractor or a drift
 * toward an enemy, and the death of the mark is handled last.
 */
#include "player/WeaponTargetMark.h"

#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarFamilyIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/TearFlagIds.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"
#include "player/WeaponStep.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kHeldMarkState = 47;
constexpr float kSteerSpeed = 8.0f;
constexpr float kHomingReach = 200.0f;
// NPC types a mark never drifts toward: shopkeepers, fireplaces and two harmless kinds.
constexpr int32_t kIgnoredTypes[] = {NpcShopkeeper, NpcFireplace, 245, 292};

// Subtypes for the marks spawned beside the main one, which itself has subtype 0.
enum eMarkSubType : int32_t
{
    MarkExtra = 1,
    MarkSideA = 2,
    MarkSideB = 3,
    MarkScattered = 4,
};

// The attractor pulls at the mark and at each extra mark that follows it.
void PullAtMarks(Entity& mark)
{
    // Extra marks are found by their parent, so those that belong to another player's mark are
    // left out. The main mark gets its pull even when the room has no entity list.
    RoomServices& room = ActiveRoom();
    room.UpdateStrangeAttractor(mark.Position);
    EntityList* list = room.RoomEntities();
    if (list == nullptr)
        return;
    for (Entity* extra : list->QueryType(EntEffect, EffectTargetMark, -1, false, false))
        if (extra->GetParent() == &mark)
            room.UpdateStrangeAttractor(extra->Position);
}

} // namespace

// A dead mark still passes, and Fire needs that to notice the death.
bool WeaponTargetMark::IsMark(const Entity* entity)
{
    return entity != nullptr && entity->Type == EntEffect && entity->Variant == EffectTargetMark;
}

void WeaponTargetMark::Fire(Entity_Player& player, WeaponStep& step)
{
    const bool held = player.Actives.ItemState == kHeldMarkState;
    EntityHandle& slot = held ? player.ActiveWeaponEntity : player.Weapons.WeaponEntity;
    Entity* mark = IsMark(slot.Get()) ? slot.Get() : nullptr;
    // With this item a dead mark is replaced without the player shooting, though the replacement
    // still waits for the fire delay to drop below zero. A held mark is excluded, as its death
    // ends the item's use.
    const bool respawn = player.Inventory.HasCollectible(CollectibleChargeKeeperA) && mark != nullptr && mark->IsDead() && !held;
    if (step.Shooting || respawn)
    {
        player.Weapons.HeadFrameDelay = 10;
        if (mark != nullptr && !respawn)
        {
            // A dead mark is not steered, and it also keeps the branch below from making a new one
            // in this step.
            if (!mark->IsDead())
            {
                Vector2 d = step.Aim.Length() > 1.0f ? step.Aim.Normalized() : step.Aim;
                if (player.Inventory.HasCollectible(CollectibleTwoWay) && !player.Inventory.HasCollectible(CollectibleDoubleShot))
                    d = d.Rotated(45.0f);
                mark->Velocity = mark->Velocity + d * kSteerSpeed;
            }
        }
        else if (player.Stats.FireDelay < 0 || held)
        {
            // The dead mark is passed on for its position, so the new one appears there and not at
            // the player. A refused spawn empties the slot.
            mark = MakeMark(player, step, respawn ? mark : nullptr);
            Entity::SetTracked(slot, mark);
        }
    }
    if (mark == nullptr)
        return;
    if (player.Inventory.HasCollectible(CollectiblePullingShots))
        PullAtMarks(*mark);
    if ((player.Stats.TearFlags & TearFlagBit(TearFlagSeekTarget)) != 0)
        PullTowardEnemy(*mark);
    if (!mark->IsDead())
        return;
    step.FireDelay = player.Stats.MaxFireDelay;
    // The death of a held mark uses up the item: its state and costume go, and the step is flagged
    // as ended.
    if (held)
    {
        player.ResetItemState();
        player.Costumes.TryRemoveCollectible(player.GetActiveItem(), false);
        step.Ended = true;
    }
}

Entity* WeaponTargetMark::MakeMark(Entity_Player& player, WeaponStep& step, Entity* deadMark)
{
    // One shot gives 50 frames, three give 70; the extra marks get the same time.
    const int32_t lifeSpan = 10 * step.Volley.NumTears + 40;
    const Vector2 at = deadMark != nullptr ? deadMark->Position : player.Position;
    Entity* mark = ActiveRoom().Spawn(EntEffect, EffectTargetMark, at, Vector2(), &player, 0, Random());
    // Set before the null check, so a refused spawn costs the full delay too.
    step.FireDelay = player.Stats.MaxFireDelay;
    if (mark == nullptr)
        return nullptr;
    mark->SetTimeout(lifeSpan);
    MakeExtraMarks(player, *mark, lifeSpan);
    return mark;
}

void WeaponTargetMark::MakeExtraMarks(Entity_Player& player, Entity& mark, int32_t lifeSpan)
{
    const float luck = player.Stats.Luck;
    auto spawn = [&](Entity* spawner, int32_t subtype) {
        Entity* extra = ActiveRoom().Spawn(EntEffect, EffectTargetMark, mark.Position, Vector2(), spawner, subtype,
                                           Random());
        if (extra != nullptr)
        {
            // The parent link is what PullAtMarks searches by.
            extra->SetParent(&mark);
            extra->SetTimeout(lifeSpan);
        }
        return extra;
    };
    const bool fourWay = player.Inventory.HasCollectible(CollectibleTurretFourWay);
    bool extra = false;
    // Luck shrinks the divisor. The back-shot item has a chance of 1 in 2 at luck 0, 1 in 4 at
    // luck -4 and certainty from luck 2; the four-way item alone has 1 in 8 at luck 0 and
    // certainty from luck 7. The lower bound of 1 avoids a modulo by zero. With both items the
    // back-shot odds decide, and success still brings the two side marks.
    if (player.Inventory.HasCollectible(CollectibleTurretBackShot))
        extra = Random() % static_cast<uint32_t>(std::max(1, 2 - static_cast<int32_t>(0.5f * luck))) == 0;
    else if (fourWay)
        extra = Random() % static_cast<uint32_t>(std::max(1, 8 - static_cast<int32_t>(luck))) == 0;
    if (extra)
    {
        spawn(nullptr, MarkExtra);
        if (fourWay)
        {
            spawn(&player, MarkSideA);
            spawn(&player, MarkSideB);
        }
    }
    if (!player.Inventory.HasCollectible(CollectibleScatterFew))
        return;
    // Two to four marks.
    const int32_t count = 2 + static_cast<int32_t>(Random() % 3);
    for (int32_t i = 0; i < count; ++i)
        if (Entity* scattered = spawn(nullptr, MarkScattered))
        {
            // A draw of 0.5 gives a radius of 50, and the smallest radius is 10, so no mark sits
            // right on the main one. The spread goes into PositionOffset, while Position was
            // spawned equal to the main mark's.
            const float r = 10.0f + 80.0f * RandomFloat();
            const float a = 2.0f * static_cast<float>(M_PI) * RandomFloat();
            scattered->PositionOffset = Vector2(r * std::cos(a), r * std::sin(a));
        }
}

void WeaponTargetMark::PullTowardEnemy(Entity& mark)
{
    EntityList* list = ActiveRoom().RoomEntities();
    // A friction of zero would divide by zero in the push at the end.
    if (list == nullptr || mark.Friction == 0.0f)
        return;
    const Entity* nearest = nullptr;
    float best = 999999.0f;
    for (const Entity* e :
         list->QueryRadius(mark.Position, kHomingReach, static_cast<uint32_t>(EntityPartition::BombOrEnemy)))
    {
        // The query also returns bombs, which the type range sorts out.
        if (e->Type < EntNpcFirst || e->Type > EntNpcLast || e->IsDead() ||
            std::find(std::begin(kIgnoredTypes), std::end(kIgnoredTypes), e->Type) != std::end(kIgnoredTypes))
            continue;
        // Squared distances rank the same as real ones and save the root. On a tie the first one
        // found stays.
        const float distance = e->Position.DistanceSquared(mark.Position);
        if (distance < best)
        {
            best = distance;
            nearest = e;
        }
    }
    // The push has length 1 / friction, so a friction of 0.5 adds 2 to the speed and one of 1 adds
    // 1, however far away the enemy is.
    if (nearest != nullptr)
        mark.Velocity = mark.Velocity + (nearest->Position - mark.Position).Normalized() * (1.0f / mark.Friction);
}
