// The form-changing boss wears other bosses drawn in its own washed-out style: every sheet of a
// boss animation (and of the few monster files a boss form uses) gets a pale counterpart in the
// forms folder, under the same name and subfolders. The game takes a counterpart where one exists
// and keeps the original sheet otherwise.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "Sprites.h"

namespace {

constexpr std::string_view kBossFolder = "gfx/bosses/";
constexpr std::string_view kMonsterFolder = "gfx/monsters/";
// Lower case: the game folds resource names below the resource root.
constexpr std::string_view kFormsFolder = "gfx/bosses/latebosses/mirageforms/";
// The form-changing boss's own sheets are already in its style.
constexpr std::string_view kOwnSheets = "mirage";
// Monster files that boss forms are drawn with.
const char* const kMonsterForms[] = {
    "gfx/monsters/slidingspitter.anm2",
    "gfx/monsters/trailworm.anm2",
    "gfx/monsters/spatchaser.anm2",
};

constexpr float kKeptSaturation = 0.35f;
constexpr float kWashToWhite = 0.35f;
constexpr float kBlueLift = 12.0f;

bool StartsWith(const std::string& text, std::string_view prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool IsFormSource(const ActorSpec& actor)
{
    if (StartsWith(actor.path, kBossFolder) && !StartsWith(actor.path, kFormsFolder))
        return true;
    return std::find(std::begin(kMonsterForms), std::end(kMonsterForms), actor.path) != std::end(kMonsterForms);
}

// The counterpart's path, or empty for a sheet outside the two folders or of the boss itself.
std::string CounterpartPath(const std::string& sheet)
{
    if (StartsWith(sheet, kFormsFolder) || sheet.find(kOwnSheets) != std::string::npos)
        return std::string();
    if (StartsWith(sheet, kBossFolder))
        return std::string(kFormsFolder) + sheet.substr(kBossFolder.size());
    if (StartsWith(sheet, kMonsterFolder))
        return std::string(kFormsFolder) + sheet.substr(kMonsterFolder.size());
    return std::string();
}

uint8_t ToByte(float value)
{
    return static_cast<uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
}

// Most of the colour drained, the rest lifted towards white with a faint cold cast.
Rgba Washed(Rgba colour)
{
    const float grey = 0.299f * colour.r + 0.587f * colour.g + 0.114f * colour.b;
    const auto channel = [&](uint8_t value, float lift) {
        const float drained = grey + (static_cast<float>(value) - grey) * kKeptSaturation;
        return ToByte(drained + (255.0f - drained) * kWashToWhite + lift);
    };
    return Rgba{channel(colour.r, 0.0f), channel(colour.g, 0.0f), channel(colour.b, kBlueLift), colour.a};
}

Canvas WashedCopy(const Canvas& source)
{
    Canvas copy(source.Width(), source.Height());
    for (int y = 0; y < source.Height(); ++y)
        for (int x = 0; x < source.Width(); ++x)
            copy.Blend(x, y, Washed(source.Get(x, y)));
    return copy;
}

} // namespace

void AddMirageFormSprites(ContentSet& content)
{
    // Gathered by path first: a sheet shared by two files is copied once, and where a boss and a
    // monster sheet share a name the boss's (first by path) wins on every run.
    std::map<std::string, const Sheet*> sources;
    for (const ActorSpec& actor : content.Actors())
        if (IsFormSource(actor))
            for (const Sheet* sheet : actor.sheets)
                sources.emplace(sheet->Path(), sheet);
    std::set<std::string> written;
    for (const auto& [sourcePath, sheet] : sources)
    {
        const std::string path = CounterpartPath(sourcePath);
        if (path.empty() || !written.insert(path).second)
            continue;
        const Canvas& image = sheet->Image();
        content.AddSheet(path, image.Width(), image.Height()).Add(WashedCopy(image));
    }
}
