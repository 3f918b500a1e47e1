/*
 * Swaps an NPC's sprite sheets for ones that match the surroundings. ApplyStageSkin gathers the
 * state of the room and run, and StageSkinPath turns it into a file name in three steps: the table
 * row of the kind, the environment from room type and chapter, and a suffix if the kind has a skin
 * for that environment. An empty path or a file that does not exist leaves the sprite as it is.
 */
#include <string>

#include "Filesys/FileManager.h"
#include "core/RoomType.h"
#include "core/ids/RoomIds.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"

namespace {

// Bits that a table row combines to name the skins its kind has. Scarred has no bit, because that
// skin is tried for every kind in the table.
enum Skin : uint32_t
{
    kDirt = 1,
    kFlesh = 2,
    kFlooded = 4,
};

// Base is the path without its suffix, and Layers is how many sprite layers, counted from 0,
// receive the sheet.
struct SkinKind
{
    int32_t Type;
    int32_t Variant;
    int32_t SubType;
    const char* Base;
    int32_t Layers;
    uint32_t Skins;
};

// A row for any subtype serves the subtypes without a row of their own.
constexpr int32_t kAnySubType = -1;

constexpr SkinKind kSkinKinds[] = {
    {56, 0, kAnySubType, "gfx/monsters/base/monster_056_000", 1, kDirt | kFlooded},
    {58, 0, kAnySubType, "gfx/monsters/base/monster_058_000", 1, kDirt | kFlooded},
    {58, 1, kAnySubType, "gfx/monsters/deep/monster_058_001", 1, kDirt | kFlooded},
    {59, 0, kAnySubType, "gfx/monsters/base/monster_059_000", 1, kDirt | kFlooded},
    {62, 0, kAnySubType, "gfx/bosses/base/boss_062_000", 1, kFlesh | kFlooded},
    {62, 1, kAnySubType, "gfx/bosses/base/boss_062_001", 1, kDirt | kFlooded},
    {62, 2, kAnySubType, "gfx/bosses/deep/boss_062_002", 5, kFlesh | kFlooded},
    {62, 2, 1, "gfx/bosses/deep/boss_062_002b", 5, kFlesh | kFlooded},
    {244, 0, kAnySubType, "gfx/monsters/base/monster_244_000", 1, kFlesh | kFlooded},
    {244, 1, kAnySubType, "gfx/monsters/deep/monster_244_001", 1, kDirt | kFlesh},
    {255, 0, kAnySubType, "gfx/monsters/base/monster_255_000", 1, kFlesh | kFlooded},
    {269, 0, kAnySubType, "gfx/bosses/base/boss_269_000", 2, kFlesh | kFlooded},
    {270, 0, kAnySubType, "gfx/bosses/base/boss_270_000", 2, kDirt | kFlooded},
    {276, 0, kAnySubType, "gfx/monsters/deep/monster_276_000", 1, kFlesh | kFlooded},
    {289, 0, kAnySubType, "gfx/monsters/deep/monster_289_000", 1, kFlesh | kFlooded},
    {401, 0, kAnySubType, "gfx/bosses/deep/boss_401_000", 4, kFlesh | kFlooded},
};

enum class Environment
{
    Dirt,
    Flesh,
    Scarred,
    Flooded,
    Unknown,
};

// A row of the kind's own subtype wins over the row for any subtype.
const SkinKind* FindKind(int32_t type, int32_t variant, int32_t subtype)
{
    const SkinKind* anySubType = nullptr;
    for (const SkinKind& kind : kSkinKinds)
    {
        if (kind.Type != type || kind.Variant != variant)
            continue;
        if (kind.SubType == subtype)
            return &kind;
        if (kind.SubType == kAnySubType && anySubType == nullptr)
            anySubType = &kind;
    }
    return anySubType;
}

// Two stages make a chapter up to stage 8, so 3 and 4 give 2, and 7 and 8 give 4. Later stages are
// a chapter each: 9 gives 5 and 12 gives 8. With wave set, the stage number already is the
// chapter.
int32_t ChapterOf(int32_t stage, bool wave)
{
    if (wave)
        return stage;
    return stage >= 1 && stage <= 8 ? (stage + 1) / 2 : stage - 4;
}

// Used for chapter 8, where the surroundings depend on the room's own layout stage and not on the
// floor. Numbers outside 1 to 17 give Unknown, which matches no suffix.
Environment EnvironmentOfLayoutStage(int32_t layoutStage)
{
    switch (layoutStage)
    {
    case 6: return Environment::Flooded;
    case 10:
    case 11: return Environment::Flesh;
    case 12: return Environment::Scarred;
    default:
        return (layoutStage >= 1 && layoutStage <= 9) || (layoutStage >= 13 && layoutStage <= 17) ? Environment::Dirt
                                                                                                 : Environment::Unknown;
    }
}

Environment EnvironmentOf(int32_t roomType, int32_t chapter, int32_t stageType, int32_t layoutStage)
{
    if (roomType == ROOM_DICE)
        return Environment::Flesh;
    // Room types are tested before the chapter, so these rooms look the same on every floor. The
    // range test relies on the numeric order of the room types from ROOM_SECRET to ROOM_CHEST.
    if (roomType == ROOM_SHOP || roomType == ROOM_ERROR || (roomType >= ROOM_SECRET && roomType <= ROOM_CHEST) ||
        roomType == ROOM_BLACK_MARKET)
        return Environment::Dirt;
    switch (chapter)
    {
    case 2: return stageType == StageTypeThirdLook ? Environment::Flooded : Environment::Dirt;
    case 4: return stageType == StageTypeThirdLook ? Environment::Scarred : Environment::Flesh;
    case 8: return EnvironmentOfLayoutStage(layoutStage);
    default: return Environment::Dirt;
    }
}

} // namespace

// Works from its arguments alone and touches no sprite. Type 62, variant 0 at stage 7 without wave
// is in chapter 4; unless the stage type is StageTypeThirdLook, an ordinary room there gives Flesh
// and the path "gfx/bosses/base/boss_062_000_flesh.png".
std::string Entity_NPC::StageSkinPath(int32_t type, int32_t variant, int32_t subtype, int32_t roomType, int32_t stage,
                                      int32_t stageType, bool wave, int32_t layoutStage)
{
    const SkinKind* kind = FindKind(type, variant, subtype);
    if (kind == nullptr)
        return std::string();
    const Environment environment = EnvironmentOf(roomType, ChapterOf(stage, wave), stageType, layoutStage);
    const char* suffix = nullptr;
    // A kind without the bit for its environment gets no suffix: type 244, variant 1 has no
    // flooded skin and keeps its sheet there.
    if (environment == Environment::Dirt && (kind->Skins & kDirt) != 0)
        suffix = "_dirt.png";
    else if (environment == Environment::Flesh && (kind->Skins & kFlesh) != 0)
        suffix = "_flesh.png";
    else if (environment == Environment::Scarred)
        suffix = "_scarred.png";
    else if (environment == Environment::Flooded && (kind->Skins & kFlooded) != 0)
        suffix = "_flooded.png";
    return suffix != nullptr ? std::string(kind->Base) + suffix : std::string();
}

void Entity_NPC::ApplyStageSkin()
{
    const StepFacts facts = CurrentStepFacts();
    const SkinKind* kind = FindKind(Type, Variant, SubType);
    if (kind == nullptr)
        return;
    const int32_t difficulty = facts.Difficulty;
    // Difficulties 2 and 3 are the ones whose stage number is taken as the chapter.
    const std::string path = StageSkinPath(Type, Variant, SubType, facts.RoomType, facts.Stage, facts.StageType,
                                           difficulty == 2 || difficulty == 3, ActiveRoom().RoomLayoutStage());
    // This check matters most for scarred skins, which are named without asking the table whether
    // the kind has one.
    if (path.empty() || !ZIRK::Filesys::g_FileManager.Exists(path.c_str()))
        return;
    // Bounded by the sprite's own layer count too, in case it has fewer layers than the row
    // states.
    for (int32_t layer = 0; layer < kind->Layers && layer < static_cast<int32_t>(m_sprite.GetLayerCount()); ++layer)
        m_sprite.ReplaceSpritesheet(layer, path);
    // Comes after the loop so that one call loads the sheets of all replaced layers.
    m_sprite.LoadGraphics();
}
