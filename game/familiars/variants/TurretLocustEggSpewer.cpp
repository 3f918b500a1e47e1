#include "core/ids/EffectIds.h"
#include "core/ids/FamiliarFamilyIds.h"
#include "core/ids/FamiliarIds.h"
#include "familiars/Entity_Familiar.h"
#include "familiars/FamiliarVariantTable.h"

// The familiars whose behaviour is one routine of the familiar itself: the turret, the locust
// keeper, the seeded shooter, the egg and the spewer.
namespace {

bool RegisterAll()
{
    bool ok = FamiliarVariantTable::Register(FamiliarTurret, [](Entity_Familiar& f) { f.UpdateVariant120(); });
    ok = FamiliarVariantTable::Register(FamiliarLocustKeeper, [](Entity_Familiar& f) { f.UpdateHarbinger(); }) && ok;
    ok = FamiliarVariantTable::Register(FamiliarSeededShooter, [](Entity_Familiar& f) { f.UpdateRandomShooter(); }) &&
         ok;
    ok = FamiliarVariantTable::Register(FamiliarHatchingEgg, [](Entity_Familiar& f) { f.UpdateEgg(); }) && ok;
    ok = FamiliarVariantTable::Register(FamiliarCreepSpewer, [](Entity_Familiar& f) { f.UpdateSpewer(); }) && ok;
    return ok;
}

[[maybe_unused]] const bool kRegistered = RegisterAll();

} // namespace
