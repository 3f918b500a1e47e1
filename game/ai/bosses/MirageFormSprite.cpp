// The form-changing boss's look of another boss: the same animation file with each sheet of the
// boss and monster folders taken from the pale counterparts of the forms folder where one exists.
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "Filesys/FileManager.h"
#include "System/Log.h"
#include "ai/bosses/MirageParts.h"
#include "animation/ANM2.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityConfig.h"

namespace {

// The four characters of the top folder ("gfx/") come before the folder compared.
constexpr size_t kTopFolderLength = 4;
constexpr std::string_view kBossFolder = "bosses";
constexpr std::string_view kMonsterFolder = "monsters";
constexpr std::string_view kFormsFolder = "Bosses/LateBosses/MirageForms";

bool FolderMatches(const std::string& path, std::string_view folder)
{
    if (path.size() < kTopFolderLength + folder.size())
        return false;
    return strncasecmp(path.c_str() + kTopFolderLength, folder.data(), folder.size()) == 0;
}

// The counterpart's path, or an empty string for a sheet outside both folders.
std::string CounterpartPath(const std::string& path)
{
    size_t replaced = 0;
    if (FolderMatches(path, kBossFolder))
        replaced = kBossFolder.size();
    else if (FolderMatches(path, kMonsterFolder))
        replaced = kMonsterFolder.size();
    else
        return std::string();
    std::string counterpart = path;
    counterpart.replace(kTopFolderLength, replaced, kFormsFolder);
    return counterpart;
}

bool Resolves(const std::string& path)
{
    const std::unique_ptr<char[]> found(ZIRK::Filesys::g_FileManager.ResolvePath(path.c_str()));
    return found != nullptr;
}

void ReskinLayers(ANM2& sprite)
{
    for (AnmLayerState& layer : sprite.LayerStates)
    {
        std::string counterpart = CounterpartPath(layer.SpritesheetPath);
        if (counterpart.empty() || !Resolves(counterpart))
            continue;
        layer.SpritesheetPath = std::move(counterpart);
        layer.GraphicsLoaded = false;
    }
}

void LoadConfigAnimation(ANM2& sprite, int32_t type, int32_t variant)
{
    const EntityConfig* store = GetEntityConfig();
    const EntityConfig::Entity* record = store != nullptr ? store->GetEntity(type, variant, 0) : nullptr;
    if (record == nullptr)
    {
        Log(LOG_ERROR, "No entity record for the form %d.%d; the sprite keeps its file\n", type, variant);
        return;
    }
    sprite.Load(record->Anm2Path, false);
}

// The first frame of the default animation, held until the caller plays what it needs.
void ShowFirstFrame(ANM2& sprite)
{
    if (!sprite.SetAnimation(sprite.GetDefaultAnimation()) || sprite.MainAnimation.Data == nullptr)
        return;
    sprite.MainAnimation.SetFrame(0.0f);
    sprite.MainAnimation.Playing = false;
}

} // namespace

void AI_Mirage_LoadFormSprite(ANM2& sprite, int32_t type, int32_t variant, bool reloadConfig)
{
    if (reloadConfig)
        LoadConfigAnimation(sprite, type, variant);
    // The boss's own sheets are already in its style.
    if (type != NpcMimic)
        ReskinLayers(sprite);
    sprite.LoadGraphics();
    ShowFirstFrame(sprite);
}
