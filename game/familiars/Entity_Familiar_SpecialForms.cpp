/*
 * Turns a familiar into another one in place: the same object leaves its chains, is initialised
 * again with a variant drawn from its seed, and gets back its player, position, velocity and
 * spawner. What must survive is copied to locals first, because the links are cleared before Init
 * runs. KeepChainPlace then puts it back between its old neighbours if the new form uses the same
 * kind of chain.
 */
#include "familiars/Entity_Familiar.h"

#include <cstdio>
#include <iterator>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

// The forms the shape changer takes, in the order its draws index them.
constexpr int32_t kFormVariants[] = {3, 4, 47, 51, 53, 54, 55, 58, 59, 61, 63, 80, 87, 92, 107, 108, 112};
constexpr uint32_t kFormCount = static_cast<uint32_t>(std::size(kFormVariants));
// The one form drawn with an animation file of its own rather than a sheet over its usual one.
constexpr int32_t kOwnAnimationForm = 47;
constexpr uint32_t kFormShiftIdx = 33;
constexpr char kFormFolder[] = "gfx/familiars/shapechanger/";
constexpr float kPoofScale = 0.5f;

} // namespace

void Entity_Familiar::ChangeMirageFamiliarForm()
{
    RNG rng;
    rng.SetSeed(InitSeed, kFormShiftIdx);
    const int32_t form = kFormVariants[rng.Next() % kFormCount];

    Entity* player = GetPlayer();
    Entity* parent = GetParent();
    Entity* child = GetChild();
    const Vector2 position = Position;
    const Vector2 velocity = Velocity;
    const int32_t spawnerType = SpawnerType;
    const int32_t spawnerVariant = SpawnerVariant;
    if (Entity* weapon = GetLinkedWeapon())
        weapon->Remove();
    if (Entity* linked = GetLinkedEntity())
        linked->Remove();

    // Read before the removals below, which may clear these marks.
    const bool wasFollower = IsFollower;
    const bool wasDelayed = IsDelayed;
    RemoveFromOrbit();
    RemoveFromFollowers();
    RemoveFromDelayed();
    ClearReferences();

    Init(EntFamiliar, form, 0, rng.Next());

    m_player = EntityHandle(player);
    // A form that does not share the old chain kind keeps whatever place Init gave it.
    if ((wasFollower && IsFollower) || (wasDelayed && IsDelayed))
        KeepChainPlace(wasFollower, wasDelayed, parent, child);
    Position = position;
    Velocity = velocity;
    SpawnerType = spawnerType;
    SpawnerVariant = spawnerVariant;
    AppearCountdown = 0;

    char path[64];
    if (form == kOwnAnimationForm)
    {
        // The number is padded to three digits, so form 47 loads familiar047.anm2 and form 3 takes
        // the sheet familiar003.png.
        std::snprintf(path, sizeof(path), "%sfamiliar%03d.anm2", kFormFolder, form);
        m_sprite.Load(path, true);
    }
    else
    {
        std::snprintf(path, sizeof(path), "%sfamiliar%03d.png", kFormFolder, form);
        m_sprite.ReplaceSpritesheet(0, path);
        m_sprite.LoadGraphics();
    }
    if (Entity* poof = ActiveRoom().Spawn(EntEffect, EffectPoof, Position, Vector2(), nullptr, 0, Random()))
    {
        poof->GetSprite().Scale = Vector2(kPoofScale, kPoofScale);
        poof->Update();
    }
    FormChanging = true;
}

void Entity_Familiar::KeepChainPlace(bool follower, bool delayed, Entity* parent, Entity* child)
{
    // Leaves the place taken during Init first, then links both neighbours by hand. The links must
    // be set in both directions, and either neighbour may be null at the ends of the chain.
    RemoveFromFollowers();
    RemoveFromDelayed();
    IsFollower = follower;
    IsDelayed = delayed;
    SetParent(parent);
    if (parent != nullptr)
        parent->SetChild(this);
    SetChild(child);
    if (child != nullptr)
        child->SetParent(this);
}
