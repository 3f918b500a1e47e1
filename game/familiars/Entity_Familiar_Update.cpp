/*
 * Runs a familiar's step for each frame. Update passes two gates, the first frames and the
 * appearing countdown, and while either holds it back only the plain entity's update runs. After
 * them come the variant's routine, the script callback, the hit set, the scale and the pull of
 * gravity cells, and then the base update. The scale is rebuilt in each step, so the order of
 * reset, routine and enlargement matters.
 */
#include "familiars/Entity_Familiar.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Math/Random.h"
#include "core/LuaCallbacks.h"
#include "core/ids/CoopIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarIds.h"
#include "core/ids/RoomIds.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "familiars/FamiliarVariantTable.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

// The jumping-in familiars start at their player.
constexpr int32_t kTrailingVariants[] = {98, 99, 101, 106};
constexpr int32_t kAppearEffectAt = 3;
// Hit windows: the interval after which an entity hit can be hit again.
constexpr int32_t kSlowHitVariants[] = {14, 15, 16, 17, 42, 43, 46, 47, 56, 63, 71, 72, 75, 79, 128};
constexpr int32_t kSlowHitInterval = 14;
constexpr int32_t kSpinHitInterval = 7;
constexpr int32_t kHitInterval = 2;
constexpr int32_t kKeptHitVariants[] = {24, 102};
constexpr int32_t kUnscaledVariants[] = {43, 66, 73, 900};
constexpr float kPowerScale = 1.25f;
constexpr float kGravityFall = 3.5f;
constexpr float kBlockerGravity = 0.8f;
constexpr int32_t kFormInterval = 300;
// The inner layer holds three; a fourth makes the yielding kind leave.
constexpr int32_t kInnerLayerRoom = 4;

template <size_t N>
bool Contains(const int32_t (&list)[N], int32_t value)
{
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

int32_t HitInterval(int32_t variant)
{
    if (Contains(kSlowHitVariants, variant))
        return kSlowHitInterval;
    return variant == FamiliarSpinner ? kSpinHitInterval : kHitInterval;
}

} // namespace

void Entity_Familiar::Update()
{
    // The power scale below multiplies what it finds, so without this reset a familiar would grow
    // in each step: 1.25, 1.5625 and on. The anchored blocker is left out here and in
    // kUnscaledVariants alike.
    if (Variant != FamiliarAnchoredBlocker)
        m_sprite.Scale = Vector2(1.0f, 1.0f);
    if (!UpdateFirstSteps() || !UpdateAppearPhase())
    {
        Entity::Update();
        return;
    }
    if (FormChanging && IsFrame(kFormInterval, Index))
        ChangeMirageFamiliarForm();
    if (FamiliarVariantTable::Routine routine = FamiliarVariantTable::Find(Variant))
        routine(*this);
    LuaCallbacks::PostFamiliarUpdate(this);
    if (!Contains(kKeptHitVariants, Variant) && IsFrame(HitInterval(Variant), Index))
        HitSet.Clear();
    if (PlayerHolds(CollectibleFamiliarPower) && !Contains(kUnscaledVariants, Variant))
        m_sprite.Scale *= kPowerScale;
    UpdateGravityRoom();
    Entity::Update();
    if (ChargeBarSprite.Loaded)
        ChargeBarSprite.Update();
    if (IsDead() && FamiliarVariantTable::IsCatalogued(Variant))
        Remove();
}

bool Entity_Familiar::UpdateFirstSteps()
{
    if (GetFrameCount() > 1)
        return true;
    const Entity* player = GetPlayer();
    if (Contains(kTrailingVariants, Variant) && player != nullptr)
        Position = player->Position;
    if (OrbitLayer == 0)
        MakeRoomOnInnerLayer();
    // MakeRoomOnInnerLayer may have removed this very familiar, and then the rest of the step must
    // not run.
    return Exists();
}

// Counts the existing layer 0 familiars of the same player. From four on, one kept child leaves:
// this familiar if it is one, otherwise the first found. With no kept child among them nobody
// leaves, so the layer can hold more than three.
void Entity_Familiar::MakeRoomOnInnerLayer()
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    int32_t count = 0;
    Entity_Familiar* yielding = nullptr;
    for (Entity* entity : list->QueryType(EntFamiliar, -1, -1, false, false))
    {
        Entity_Familiar* familiar = FromEntity(entity);
        if (familiar == nullptr || !familiar->Exists() || familiar->OrbitLayer != 0 ||
            familiar->GetPlayer() != GetPlayer())
            continue;
        ++count;
        if (yielding == nullptr && familiar->Variant == CoopFamiliarKeptChild)
            yielding = familiar;
    }
    if (count < kInnerLayerRoom)
        return;
    if (Variant == CoopFamiliarKeptChild)
        Remove();
    else if (yielding != nullptr)
        yielding->Remove();
}

// Gives false even in the step that reaches 0: the familiar turns visible then, but its routine
// first runs in the next step.
bool Entity_Familiar::UpdateAppearPhase()
{
    if (AppearCountdown <= 0 || !HasEntityFlags(EntityFlag::Appearing))
        return true;
    --AppearCountdown;
    if (AppearCountdown == kAppearEffectAt)
    {
        if (Entity* poof = ActiveRoom().Spawn(EntEffect, EffectPoof, Position, Vector2(), nullptr, 0, Random()))
            poof->Update();
    }
    Visible = AppearCountdown == 0;
    return false;
}

void Entity_Familiar::UpdateGravityRoom()
{
    const StepFacts facts = CurrentStepFacts();
    if (facts.RoomType != RoomTypeWithoutClamp || facts.Grid == nullptr)
        return;
    const int32_t gridClass = static_cast<int32_t>(m_gridCollisionClass);
    if (gridClass <= static_cast<int32_t>(EntityGridCollisionClass::Walls))
        return;
    const bool onGravityCell =
        ActiveRoom().GridTypeInCell(facts.Grid->GetGridIndex(Position)) == GridEntityType::Gravity;
    if (!onGravityCell && Variant != FamiliarRockBreaker && Variant != FamiliarAnchoredBlocker)
        return;
    if (Variant == FamiliarAnchoredBlocker)
    {
        Velocity.Y += kBlockerGravity;
        return;
    }
    // Half of the vertical speed is turned into sideways speed: (3, 8) becomes (3, 4), whose
    // length 5 becomes the new X, with Y back to 0. A familiar with no sideways speed has no side
    // to turn to and just loses its Y.
    Velocity.Y *= 0.5f;
    if (Velocity.X != 0.0f)
        Velocity.X = std::copysign(Velocity.Length(), Velocity.X);
    Velocity.Y = 0.0f;
    const Vector2 below(Position.X, Position.Y + SizeMulti.Y * Size + 0.5f);
    // Since Y was just cleared, the fall is a steady 3.5 and does not build up, unlike the
    // blocker's 0.8 above. The point tested lies half a unit under the body, so a familiar resting
    // on a wall cell is not pushed into it.
    if (facts.Grid->GetGridCollisionAtPos(below) != GridCollisionClass::Wall)
        AddVelocity(Vector2(0.0f, kGravityFall));
}
