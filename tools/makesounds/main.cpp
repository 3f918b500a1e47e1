// Writes the game's bundled sounds and music, and the fixtures the sound tests play.
#include <cstdio>
#include <filesystem>
#include <string>

#include "AnnouncerSounds.h"
#include "EffectSounds.h"
#include "MonsterSounds.h"
#include "Synth.h"
#include "TearSounds.h"

namespace {

struct RoomTrack
{
    int id;
    RoomSongStyle style;
};

// The room, boss and scene tracks the music rules choose on the bundled floors, by music id:
// fights drive hard in minor keys, special rooms lean major, jingles play once.
const RoomTrack kRoomTracks[] = {
    {4, {45, true, 130, 20, 8, false}},  {14, {43, true, 140, 21, 8, false}},
    {9, {40, true, 90, 22, 4, false}},   {26, {41, true, 85, 23, 2, false}},
    {37, {48, false, 140, 20, 8, false}}, {30, {50, false, 150, 24, 8, false}},
    {31, {46, true, 160, 25, 16, false}}, {33, {38, true, 140, 26, 8, false}},
    {34, {55, false, 150, 27, 16, false}}, {35, {52, false, 110, 20, 4, false}},
    {36, {57, false, 80, 28, 4, false}},  {81, {40, true, 70, 22, 8, true}},
    {85, {58, false, 90, 24, 8, true}},   {87, {60, false, 90, 20, 8, true}},
    {88, {62, false, 90, 20, 8, true}},   {89, {64, false, 90, 20, 8, true}},
    {90, {65, false, 90, 20, 8, true}},   {91, {43, true, 90, 22, 8, true}},
    // The scenes: the theme a cutscene fades in, the title menu's tune after a cutscene, and
    // the slow loop under the between-floor scene.
    {60, {50, false, 120, 24, 4, false}}, {62, {53, false, 130, 21, 4, false}},
    {96, {39, true, 170, 25, 2, false}},
    // The changed giant's fight.
    {23, {39, true, 95, 27, 4, false}},
    // The ninth floor's slow dread and the dark boss's driving fight.
    {18, {36, true, 150, 29, 4, false}}, {27, {38, true, 100, 26, 16, false}},
    // The short call that opens a run from the menu.
    {95, {55, false, 90, 24, 8, true}},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: makesounds <resources folder> <fixture folder>\n");
        return 2;
    }
    const std::string resources = argv[1];
    const std::string fixtures = argv[2];
    std::error_code error;
    for (const std::string& folder : {resources + "/sfx", resources + "/music", fixtures})
        std::filesystem::create_directories(folder, error);

    bool ok = WriteWav(resources + "/sfx/blip.wav", MakeBlip(), 16);
    ok = WriteWav(resources + "/sfx/thud.wav", MakeThud(), 16) && ok;
    ok = WriteWav(resources + "/sfx/splat.wav", MakeSplat(), 8) && ok;
    ok = WriteOgg(resources + "/sfx/crumble.ogg", MakeCrumble(), 0.1f) && ok;
    ok = WriteWav(resources + "/sfx/bomb_drop.wav", MakeBombDrop(), 16) && ok;
    ok = WriteWav(resources + "/sfx/shot_pop.wav", MakeShotPop(), 16) && ok;
    ok = WriteWav(resources + "/sfx/shot_splat.wav", MakeShotSplat(), 8) && ok;
    ok = WriteOgg(resources + "/sfx/boom.ogg", MakeBoom(), 0.1f) && ok;
    ok = WriteMonsterSounds(resources) && ok;
    ok = WriteEffectSounds(resources) && ok;
    ok = WriteAnnouncerLines(resources) && ok;
    ok = WriteWav(resources + "/sfx/tear_fire.wav", MakeTearFire(), 16) && ok;
    ok = WriteWav(resources + "/sfx/tear_crack.wav", MakeTearCrack(), 16) && ok;
    ok = WriteWav(resources + "/sfx/tear_knock.wav", MakeTearKnock(), 16) && ok;
    ok = WriteOgg(resources + "/music/descent_intro.ogg", MakeDescentIntro(), 0.0f) && ok;
    ok = WriteOgg(resources + "/music/descent.ogg", MakeDescentLoop(), 0.0f) && ok;
    ok = WriteOrg(resources + "/music/tune.org", MakeTune()) && ok;
    for (const RoomTrack& track : kRoomTracks)
        ok = WriteOrg(resources + "/music/track_" + std::to_string(track.id) + ".org", MakeRoomSong(track.style)) && ok;

    ok = WriteOgg(fixtures + "/tone_intro.ogg", MakeTone(440.0, 0.5, 1), 0.2f) && ok;
    ok = WriteOgg(fixtures + "/tone_body.ogg", MakeTone(660.0, 0.5, 1), 0.2f) && ok;
    ok = WriteOgg(fixtures + "/tone_short.ogg", MakeTone(330.0, 0.3, 2), 0.2f) && ok;
    return ok ? 0 : 1;
}
