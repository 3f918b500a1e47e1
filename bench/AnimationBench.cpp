// Sprite animation costs.
// BM_AnimationUpdate: ANM2::Update of 5000 playing sprites; counter "per_sprite" is the time
// per sprite update.
// BM_BundlePreload: preload of a 500-file animation bundle from disk (the measured time), with
// counters "anm2_over_bundle": parsing the same 500 anm2 files from disk, divided by the preload,
// and "bake_over_preload": the first use of every file afterwards (its bake), divided by the preload.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "Filesys/FileManager.h"
#include "Filesys/File.h"
#include "animation/ANM2.h"
#include "animation/AnmBundleWriter.h"
#include "animation/AnmCache.h"
#include "animation/AnmFileData.h"

namespace {

using ZIRK::Filesys::g_FileManager;

constexpr int kSprites = 5000;
// Also the count written at the head of the bundle, so the loop that fills it has to write exactly
// this many files.
constexpr int kFiles = 500;

// The leading space lets calls be chained inside a tag. std::to_string prints a double with six
// decimals, so 3 becomes "3.000000".
std::string Attribute(const char* name, double value)
{
    return std::string(" ") + name + "=\"" + std::to_string(value) + "\"";
}

// The seed varies the values through remainders, so frames differ yet every run builds the same
// text. Seed 9 gives position (2, -4), crop 32 for a layer frame, X scale 109, green tint 246 and
// rotation 9.
std::string FrameXml(bool layer, int delay, bool interpolated, int seed)
{
    std::string text = "<Frame";
    text += Attribute("XPosition", seed % 7) + Attribute("YPosition", -(seed % 5));
    if (layer)
        text += Attribute("XPivot", 16) + Attribute("YPivot", 16) + Attribute("Width", 32) + Attribute("Height", 32) +
                Attribute("XCrop", 32 * (seed % 4)) + Attribute("YCrop", 0);
    text += Attribute("Delay", delay) + " Visible=\"true\"" + Attribute("XScale", 100 + seed % 20) +
            Attribute("YScale", 100) + Attribute("RedTint", 255) + Attribute("GreenTint", 255 - seed % 30) +
            Attribute("BlueTint", 255) + Attribute("AlphaTint", 255) + Attribute("RedOffset", 0) +
            Attribute("GreenOffset", 0) + Attribute("BlueOffset", 0) + Attribute("Rotation", seed % 45) +
            " Interpolated=\"" + (interpolated ? "true" : "false") + "\"/>";
    return text;
}

// A file shaped like a monster's: four layers, two nulls, three events and six animations.
std::string AnimationFile(int seed)
{
    std::string text = "<AnimatedActor><Content><Spritesheets><Spritesheet Id=\"0\" Path=\"monster" +
                       std::to_string(seed) + ".png\"/></Spritesheets><Layers>";
    for (int layer = 0; layer < 4; ++layer)
        text += "<Layer Id=\"" + std::to_string(layer) + "\" Name=\"layer" + std::to_string(layer) + "\" SpritesheetId=\"0\"/>";
    text += "</Layers><Nulls><Null Id=\"0\" Name=\"guide\"/><Null Id=\"1\" Name=\"effect\"/></Nulls><Events>"
            "<Event Id=\"0\" Name=\"Shoot\"/><Event Id=\"1\" Name=\"Land\"/><Event Id=\"2\" Name=\"Sound\"/></Events>"
            "</Content><Animations DefaultAnimation=\"Anim0\">";
    for (int animation = 0; animation < 6; ++animation)
    {
        text += "<Animation Name=\"Anim" + std::to_string(animation) + "\" FrameNum=\"24\" Loop=\"true\"><RootAnimation>";
        // The delays of each track add up to the 24 of FrameNum: 3 x 8 here, 6 x 4 in a layer and
        // 2 x 12 in a null. Change them together.
        text += FrameXml(false, 8, true, seed + animation) + FrameXml(false, 8, false, seed + 1) + FrameXml(false, 8, false, seed);
        text += "</RootAnimation><LayerAnimations>";
        for (int layer = 0; layer < 4; ++layer)
        {
            text += "<LayerAnimation LayerId=\"" + std::to_string(layer) + "\" Visible=\"true\">";
            // Frames 0 and 3 are interpolated, the other four are not.
            for (int frame = 0; frame < 6; ++frame)
                text += FrameXml(true, 4, frame % 3 == 0, seed + layer + frame);
            text += "</LayerAnimation>";
        }
        text += "</LayerAnimations><NullAnimations>";
        for (int null = 0; null < 2; ++null)
            text += "<NullAnimation NullId=\"" + std::to_string(null) + "\" Visible=\"true\">" +
                    FrameXml(false, 12, true, seed + null) + FrameXml(false, 12, false, seed) + "</NullAnimation>";
        text += "</NullAnimations><Triggers><Trigger EventId=\"0\" AtFrame=\"5\"/><Trigger EventId=\"2\" AtFrame=\"17\"/>"
                "</Triggers></Animation>";
    }
    return text + "</Animations></AnimatedActor>";
}

// Relative to the resource root. The same string names the loose file, is hashed for the bundle
// and looks up the cache entry, so all three must come from here.
std::string FilePath(int index)
{
    return "gfx/bench/monster" + std::to_string(index) + ".anm2";
}

// The 500 anm2 files and their bundle in a folder that is the resource root.
class BenchFolder
{
public:
    // The process id keeps benchmarks running at the same time out of each other's folder.
    BenchFolder() : m_folder("/tmp/zirkbench-animation-" + std::to_string(getpid()) + "/")
    {
        ZIRK::Filesys::File bundleFile;
        std::filesystem::create_directories(m_folder + "gfx/bench");
        bundleFile.OpenWrite((m_folder + "animations.b").c_str());
        AnmBundleWriter writer(bundleFile);
        writer.WriteFileCount(kFiles);
        for (int i = 0; i < kFiles; ++i)
        {
            std::string text = AnimationFile(i);
            // Written before ReadXml is handed the buffer, so the loose file holds the text as
            // generated whatever the parser does to it.
            std::ofstream(m_folder + FilePath(i), std::ios::binary) << text;
            AnmFileData data;
            data.ReadXml(text.data(), FilePath(i), FilePath(i));
            writer.WriteFile(ZIRK::Filesys::HashPathDjb2(FilePath(i).c_str()), FilePath(i), data);
        }
        // The bundle is closed before any benchmark reads it back.
        bundleFile.Close();
        g_FileManager.SetResourceRoot(m_folder.c_str());
    }
    ~BenchFolder()
    {
        g_FileManager.SetResourceRoot(nullptr);
        // Taking an error code keeps remove_all from reporting a failed removal by throwing out of
        // the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    std::string m_folder;
};

double SecondsOf(const std::chrono::steady_clock::duration& duration)
{
    return std::chrono::duration<double>(duration).count();
}

void BM_AnimationUpdate(benchmark::State& state)
{
    std::string text = AnimationFile(1);
    // Puts the one file into the cache from memory, under the name the sprites load below, so no
    // disk file is needed.
    g_AnmCache.ParseAnm2Text(text.data(), "gfx/bench/update.anm2", "gfx/bench/update.anm2", 0);
    std::vector<std::unique_ptr<ANM2>> sprites;
    for (int i = 0; i < kSprites; ++i)
    {
        sprites.push_back(std::make_unique<ANM2>());
        sprites.back()->Load("gfx/bench/update.anm2");
        sprites.back()->PlayByIndex(static_cast<uint32_t>(i % 6));
        // Every fourth sprite runs at half speed, 1250 of the 5000. As multiples of 4 leave only
        // 0, 2 or 4 modulo 6, those sprites all play animations 0, 2 and 4.
        sprites.back()->PlaybackSpeed = i % 4 == 0 ? 0.5f : 1.0f;
    }
    for (auto _ : state)
    {
        for (const std::unique_ptr<ANM2>& sprite : sprites)
            sprite->Update();
        benchmark::ClobberMemory();
    }
    // The rate is sprites times iterations over the time, and kInvert turns it into seconds per
    // sprite. 1000 iterations in 2 s make 2.5 million updates a second, shown as 400 ns.
    state.counters["per_sprite"] =
        benchmark::Counter(kSprites, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The sprites go before the cache they were loaded from is shut down.
    sprites.clear();
    g_AnmCache.Shutdown();
}
BENCHMARK(BM_AnimationUpdate);

// Each iteration times three stages in turn: the preload, the first lookup of every file, and the
// parse of the loose files. The sums run over all iterations, so the counters are ratios of
// totals.
void BM_BundlePreload(benchmark::State& state)
{
    // Built once per call, before the loop, so writing the files is in none of the timings.
    const BenchFolder folder;
    double parseSeconds = 0.0;
    double preloadSeconds = 0.0;
    double bakeSeconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        g_AnmCache.PreloadBinary("animations.b");
        const auto preloaded = std::chrono::steady_clock::now();
        for (int i = 0; i < kFiles; ++i)
            benchmark::DoNotOptimize(g_AnmCache.FindEntry(FilePath(i)));
        bakeSeconds += SecondsOf(std::chrono::steady_clock::now() - preloaded);
        // Empties the cache so that the parse does not start with the preloaded entries, and the
        // Shutdown after the parse does the same for the next iteration's preload. Both lie
        // outside the timed spans.
        g_AnmCache.Shutdown();
        const auto parseStart = std::chrono::steady_clock::now();
        for (int i = 0; i < kFiles; ++i)
            g_AnmCache.ParseAnm2(FilePath(i), 0);
        const auto parsed = std::chrono::steady_clock::now();
        g_AnmCache.Shutdown();
        preloadSeconds += SecondsOf(preloaded - start);
        parseSeconds += SecondsOf(parsed - parseStart);
        // Only the preload counts as the iteration's time; the other two stages show up in the
        // counters alone.
        state.SetIterationTime(SecondsOf(preloaded - start));
    }
    // A parse total of 0.5 s against a preload total of 0.05 s gives 10. The check avoids dividing
    // by zero.
    state.counters["anm2_over_bundle"] = preloadSeconds > 0.0 ? parseSeconds / preloadSeconds : 0.0;
    state.counters["bake_over_preload"] = preloadSeconds > 0.0 ? bakeSeconds / preloadSeconds : 0.0;
}
// UseManualTime is what makes the benchmark report the time set in the loop instead of the whole
// iteration.
BENCHMARK(BM_BundlePreload)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
