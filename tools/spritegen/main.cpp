// Draws the bundled sprites and writes their sheets and animation files:
//   spritegen RESOURCE_ROOT   writes gfx/... below RESOURCE_ROOT
//   spritegen --list          prints the paths it would write, one a line
// Sheets and animation files come from one description, so crops always match
// the pixels. Output is the same on every run.

#include <cstdio>
#include <cstring>

#include "ContentSet.h"
#include "MonsterKit.h"
#include "Sprites.h"

namespace {

void BuildContent(ContentSet& content)
{
    const Shadows shadows = AddShadowSheet(content);
    AddPlayer(content, shadows);
    AddBabySkins(content);
    AddCharacterSkins(content);
    AddLoadingPictures(content);
    AddGibSprites(content);
    AddPlayerOverlays(content);
    AddCostumes(content);
    AddCardsAndPills(content);
    AddTear(content, shadows);
    AddTearShots(content);
    AddFly(content, shadows);
    // The familiars.
    AddFamiliarSprites(content, shadows);
    AddFamiliarFamilySprites(content, shadows);
    // The special familiars.
    AddFamiliarSpecialSprites(content, shadows);
    AddRocks(content);
    AddCoin(content, shadows);
    AddPickups(content, shadows);
    AddSlots(content, shadows);
    AddEffects(content);
    AddRoomEffects(content);
    AddCreepSprites(content);
    AddEffectFamilies(content, shadows);
    AddCursor(content);
    AddButtonGlyphs(content);
    AddItemIcons(content);
    AddAchievementSprites(content);
    AddCutsceneScenes(content);
    AddNightmareScenes(content);
    AddNpcSprites(content, shadows);
    AddBossSprites(content, shadows);
    AddFirstBossSprites(content, shadows);
    AddMultiPartBossSprites(content, shadows);
    AddWormHeartAndBodySprites(content);
    AddAnchoredBossSprites(content, shadows);
    AddPeelingRollingBossSprites(content, shadows);
    AddChargingBossSprites(content, shadows);
    AddBoundHeartSprites(content, shadows);
    AddGorgingBossSprites(content, shadows);
    AddSplittingBossSprites(content, shadows);
    AddLaterBossSprites(content, shadows);
    AddLaterWallBossSprites(content, shadows);
    AddFadingSummonerSprites(content, shadows);
    AddMirageSprites(content, shadows);
    AddHoleDwellerSprites(content, shadows);
    AddDeepFloorBossSprites(content, shadows);
    AddWallMawSprites(content);
    AddFloorFaceSprites(content, shadows);
    AddDoors(content);
    AddVersusScreen(content);
    // Grid kinds besides rocks, poop, fire places and pits.
    AddGridHazards(content);
    AddPassages(content);
    AddPressurePlates(content);
    AddProps(content);
    AddGridRocks(content);
    AddGridPits(content);
    AddGridPoop(content);
    AddGridFirePlaces(content);
    AddAnimatedBackdrops(content);
    AddLights(content);
    AddProjectiles(content);
    AddBombs(content);
    // The beams of the lasers.
    AddWeaponBeams(content);
    AddBeamKinds(content);
    // The knives and clubs.
    AddWeaponBlades(content);
    AddMonsterFlySprites(content, shadows);
    AddMonsterBouncerSprites(content, shadows);
    AddMonsterSplitterSprites(content, shadows);
    AddMonsterBurrowerSprites(content, shadows);
    AddMonsterTeleporterSprites(content, shadows);
    AddMonsterBurrowingShooterSprites(content, shadows);
    AddMonsterTetheredSprites(content, shadows);
    AddMonsterPitLurkerSprites(content, shadows);
    AddMonsterLeaperSprites(content, shadows);
    AddMonsterDropperSprites(content, shadows);
    AddMonsterPopUpSprites(content, shadows);
    AddMonsterMarkSprites(content, shadows);
    AddSlotMachineSprites(content, shadows);
    AddMonsterWalkerSprites(content, shadows);
    AddMonsterHopperSprites(content, shadows);
    AddMonsterCellHopperSprites(content, shadows);
    AddMonsterJumperSprites(content, shadows);
    AddMonsterLobberSprites(content, shadows);
    AddMonsterTurretSprites(content, shadows);
    AddMonsterWormSprites(content, shadows);
    AddMonsterHeadSprites(content, shadows);
    AddMonsterLateFamilySprites(content, shadows);
    AddMonsterAxisLaserSprites(content, shadows);
    AddMonsterMirrorBlockSprites(content, shadows);
    AddMonsterWallCrawlerSprites(content, shadows);
    AddMonsterLateShooterSprites(content, shadows);
    // The ceiling drops of the wet floors.
    AddDroplets(content);
    // The HUD's hearts, counters, bars, banners and the minimap.
    AddHudSprites(content);
    AddMinimapSprites(content);
    // The menus.
    AddMenuPages(content);
    AddMenuCharacterSprites(content);
    // The run's overlays and the extra menu pages.
    AddMenu2ScreenSprites(content);
    // The prompts, the popup, the special seeds paper and the continue card.
    AddMenu3Sprites(content);
    // The backdrop's effect layers, clouds and light rays.
    AddFxLayerSprites(content);
    AddMenu3ScreenSprites(content);
    // The veins of the ninth floor's boss room.
    AddVeinSprites(content);
    // Last: drawn from the sheets above.
    AddMirageFormSprites(content);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: spritegen RESOURCE_ROOT | --list\n");
        return 2;
    }
    ContentSet content;
    BuildContent(content);
    if (std::strcmp(argv[1], "--list") == 0)
    {
        for (const std::string& path : content.OutputPaths())
            std::printf("%s\n", path.c_str());
        return 0;
    }
    return content.Write(argv[1]) ? 0 : 1;
}
