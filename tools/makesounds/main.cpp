// Writes the game's bundled sounds and music, and the fixtures the sound tests play.
#include <cstdio>
#include <filesystem>
#include <string>

#include "Synth.h"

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
    ok = WriteOgg(resources + "/music/descent_intro.ogg", MakeDescentIntro(), 0.0f) && ok;
    ok = WriteOgg(resources + "/music/descent.ogg", MakeDescentLoop(), 0.0f) && ok;
    ok = WriteOrg(resources + "/music/tune.org", MakeTune()) && ok;

    ok = WriteOgg(fixtures + "/tone_intro.ogg", MakeTone(440.0, 0.5, 1), 0.2f) && ok;
    ok = WriteOgg(fixtures + "/tone_body.ogg", MakeTone(660.0, 0.5, 1), 0.2f) && ok;
    ok = WriteOgg(fixtures + "/tone_short.ogg", MakeTone(330.0, 0.3, 2), 0.2f) && ok;
    return ok ? 0 : 1;
}
