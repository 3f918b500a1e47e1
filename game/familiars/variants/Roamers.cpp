/*
 * Hooks six familiar variants up to five movement routines of Entity_Familiar through thin free
 * functions, which give the table plain function pointers to store.
 */
#include "core/ids/SpecialFamiliarIds.h"
#include "familiars/Entity_Familiar.h"
#include "familiars/FamiliarVariantTable.h"

namespace {

void Leashed(Entity_Familiar& familiar)
{
    familiar.UpdateLeashed();
}

void WallCrawler(Entity_Familiar& familiar)
{
    familiar.UpdateWallCrawler();
}

void Dasher(Entity_Familiar& familiar)
{
    familiar.UpdateDasher();
}

void Wanderer(Entity_Familiar& familiar)
{
    familiar.UpdateWanderer();
}

void AngryFly(Entity_Familiar& familiar)
{
    familiar.UpdateAngryFly();
}

bool RegisterAll()
{
    bool ok = FamiliarVariantTable::Register(FamiliarLeashed, &Leashed);
    // The call stands left of && so that an earlier failure cannot short-circuit it and leave
    // later variants unregistered.
    ok = FamiliarVariantTable::Register(FamiliarWallCrawler, &WallCrawler) && ok;
    ok = FamiliarVariantTable::Register(FamiliarDasher, &Dasher) && ok;
    ok = FamiliarVariantTable::Register(FamiliarRoamer, &Wanderer) && ok;
    // Shares its handler with the variant above.
    ok = FamiliarVariantTable::Register(FamiliarEnemySeeker, &Wanderer) && ok;
    ok = FamiliarVariantTable::Register(FamiliarAngryFly, &AngryFly) && ok;
    return ok;
}

[[maybe_unused]] const bool kRegistered = RegisterAll();

} // namespace
