#pragma once

#include "ContentSet.h"

// The ground shadows every sprite with a "shadow" layer shares.
struct Shadows
{
    const Sheet* sheet = nullptr;
    Cell large, medium, small, tiny;
};

// Palette shared by the drawings.
namespace Palette {
constexpr Rgba kInk{26, 18, 34, 255};
}

Shadows AddShadowSheet(ContentSet& content);
void AddPlayer(ContentSet& content, const Shadows& shadows);
// The co-op babies' skins for the player figure.
void AddBabySkins(ContentSet& content);
// Each player type's skin for the player figure.
void AddCharacterSkins(ContentSet& content);
// The pictures shown while a run loads, in two frames each.
void AddLoadingPictures(ContentSet& content);
// The blood burst, the rock rubble, the poop pile's lumps and a body's gibs.
void AddGibSprites(ContentSet& content);
// The crowns and charge bars drawn over a player.
void AddPlayerOverlays(ContentSet& content);
// The costumes worn over the player's figure: one animation file per costume of the bundled
// catalogue, drawing its head and body parts on one shared sheet.
void AddCostumes(ContentSet& content);
// The cards, runes and pills a player holds up, with their sparkle.
void AddCardsAndPills(ContentSet& content);
void AddTear(ContentSet& content, const Shadows& shadows);
// Every tear variant's shot, the overlays over tears, and the splashes and chips they leave.
void AddTearShots(ContentSet& content);
void AddFly(ContentSet& content, const Shadows& shadows);
// The familiars: a follower with its float, shoot and charge poses, and the orbiting flies.
void AddFamiliarSprites(ContentSet& content, const Shadows& shadows);
// The turret, the locust keeper, the seeded shooter, the egg and the spewer with their forms.
void AddFamiliarFamilySprites(ContentSet& content, const Shadows& shadows);
// The special familiars.
void AddFamiliarSpecialSprites(ContentSet& content, const Shadows& shadows);
// The rager on its chain.
void AddFamiliarRagerSprite(ContentSet& content, const Shadows& shadows);
// The steered familiars, the shot splitters and the fleeing walker.
void AddFamiliarSteeredSprites(ContentSet& content, const Shadows& shadows);
void AddRocks(ContentSet& content);
void AddCoin(ContentSet& content, const Shadows& shadows);
// Every pickup but the penny: hearts, coins, keys, bombs, chests, sacks, pills, batteries, cards,
// trinkets, the pedestal with its price tag, the trophy and the bed.
void AddPickups(ContentSet& content, const Shadows& shadows);
// The machines and figures that take payment, and the wardrobe.
void AddSlots(ContentSet& content, const Shadows& shadows);
void AddEffects(ContentSet& content);
// The flames, clouds, rings, marks and sparkles rooms, fights and items leave about.
void AddRoomEffects(ContentSet& content);
void AddCreepSprites(ContentSet& content);
// The stomps, markers, cracks, exits, critters and the item carrier among the effects.
void AddEffectFamilies(ContentSet& content, const Shadows& shadows);
void AddCursor(ContentSet& content);
void AddButtonGlyphs(ContentSet& content);
// One icon file per collectible and trinket of the bundled item catalogue.
void AddItemIcons(ContentSet& content);
void AddAchievementSprites(ContentSet& content);
// The animations of the bundled cutscenes, and the between-floor scenes with their floor bar.
void AddCutsceneScenes(ContentSet& content);
void AddNightmareScenes(ContentSet& content);
// The NPC base's kinds: walkers, the scenery kinds, the status icons and the health bar.
void AddNpcSprites(ContentSet& content, const Shadows& shadows);
void AddBossSprites(ContentSet& content, const Shadows& shadows);
// The bosses of the first floors, drawn from one kit.
void AddFirstBossSprites(ContentSet& content, const Shadows& shadows);
void AddMultiPartBossSprites(ContentSet& content, const Shadows& shadows);
// The burrowing worm, the beating heart and the walking body with its floating head.
void AddWormHeartAndBodySprites(ContentSet& content);
// The anchored and leaping bosses, with their portraits and name pictures.
void AddAnchoredBossSprites(ContentSet& content, const Shadows& shadows);
// The peeling, swarm-splitting and rolling bosses, with their portraits and name pictures.
void AddPeelingRollingBossSprites(ContentSet& content, const Shadows& shadows);
// The charging bosses, with their versus portraits and names.
void AddChargingBossSprites(ContentSet& content, const Shadows& shadows);
// The hearts, the body bound to a roaming heart, the masked dasher and its beating heart.
void AddBoundHeartSprites(ContentSet& content, const Shadows& shadows);
// The pinned, gorging and transforming bosses, with their versus portraits and names.
void AddGorgingBossSprites(ContentSet& content, const Shadows& shadows);
// The splitting bosses and their generations and pieces, with their portraits and name pictures.
void AddSplittingBossSprites(ContentSet& content, const Shadows& shadows);
// The later bosses (sliding summoners, burrowers, the moody blob and its pulse mine), with their
// versus portraits and names.
void AddLaterBossSprites(ContentSet& content, const Shadows& shadows);
// The later walking and wall bosses and their parts, with their versus portraits and names.
void AddLaterWallBossSprites(ContentSet& content, const Shadows& shadows);
// The fading summoner, with its versus portrait and name.
void AddFadingSummonerSprites(ContentSet& content, const Shadows& shadows);
// The form-changing boss in its own form, with its portrait and name.
void AddMirageSprites(ContentSet& content, const Shadows& shadows);
// The boss that lives in holes in the floor, with its hand and holes, portrait and name.
void AddHoleDwellerSprites(ContentSet& content, const Shadows& shadows);
// The two-form wall boss, its hands and its second form, with its versus portrait and name.
void AddWallMawSprites(ContentSet& content);
// The floor face with its versus portrait and name, and its brood of flies, heads and blobs.
void AddFloorFaceSprites(ContentSet& content, const Shadows& shadows);
// The doors of every room kind, with their chain, crack and bar overlays.
void AddDoors(ContentSet& content);
// The boss versus screen and the portraits it shows.
void AddVersusScreen(ContentSet& content);
// Grid kinds: spikes, TNT, locks and webs; trap doors, stairs and the item dungeon's tiles;
// pressure plates with the wave timer; the floor props of every stage.
void AddGridHazards(ContentSet& content);
void AddPassages(ContentSet& content);
void AddPressurePlates(ContentSet& content);
void AddProps(ContentSet& content);
// The cell rocks of every stage, the pits with their bridges, the poop piles and the fire places.
void AddGridRocks(ContentSet& content);
void AddGridPits(ContentSet& content);
void AddGridPoop(ContentSet& content);
void AddGridFirePlaces(ContentSet& content);
// The two backdrops drawn as animations: a boss arena's moss floor and a broken room's static.
void AddAnimatedBackdrops(ContentSet& content);
// The room's light sprites (a soft glow and a spot light cone) and the shockwave rings.
void AddLights(ContentSet& content);
// Enemy shots in their looks and sizes, and the pops they leave.
void AddProjectiles(ContentSet& content);
// The bombs with every layer their flags choose, the explosion and its crater.
void AddBombs(ContentSet& content);
// The beams of the lasers.
void AddWeaponBeams(ContentSet& content);
// The beams drawn from an origin piece and a body.
void AddLayeredBeams(ContentSet& content);
// The other beam kinds, the swirl that turns into beams and the orb with tear effects.
void AddBeamKinds(ContentSet& content);
// The knives and the clubs with their swings.
void AddWeaponBlades(ContentSet& content);
// The drops that fall from the ceiling on the wet floors, in three liquids.
void AddDroplets(ContentSet& content);
// The HUD: hearts, pickup and status icons, charge bar, streak banner, fortune paper, statistics
// icons, boss bar and the co-op join faces; the minimap's two layers, item icons and lost mark.
void AddHudSprites(ContentSet& content);
void AddMinimapSprites(ContentSet& content);

// A small fixed-seed generator so the drawings come out the same on every run.
class Scatter
{
public:
    explicit Scatter(uint32_t seed) : m_state(seed) {}
    // Uniform in [low, high).
    float Next(float low, float high)
    {
        m_state = m_state * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(m_state >> 8) / 16777216.0f;
    }

private:
    uint32_t m_state;
};
// The menu screens: their pages, widgets and the save slots' drawings.
void AddMenuPages(ContentSet& content);
void AddMenuCharacterSprites(ContentSet& content);
// The run's pause paper and death diary, and the endings and mods pages.
void AddMenu2ScreenSprites(ContentSet& content);
// The yes/no prompts, the framed popup, the special seeds paper and the continue card.
void AddMenu3Sprites(ContentSet& content);
// The backdrop's effect layer pictures, the clouds of the cloud overlay and the light rays.
void AddFxLayerSprites(ContentSet& content);
// The veins of the ninth floor's boss room.
void AddVeinSprites(ContentSet& content);
// The pale counterparts of the boss sheets that the form-changing boss wears as its forms; runs
// after every boss and monster is added.
void AddMirageFormSprites(ContentSet& content);
// The progress screens and the daily run's screens.
void AddMenu3ScreenSprites(ContentSet& content);
// The swarm weaver and the laser twins, with their portraits and name pictures.
void AddDeepFloorBossSprites(ContentSet& content, const Shadows& shadows);
