/*
 * Turns entity XML into records stored in one map under a key packed from type, variant and
 * subtype, and answers lookups on it. Load feeds Read, which builds a record for each element,
 * moves it to a free key when appending, stores it and may list it as a reroll candidate. Boss
 * colors patch records already in the map, so LoadBossColors has to run after Load. Preloading
 * walks from a record to the records it names, with a Preloaded flag in the stored record to stop
 * repeats. Reset empties the map and lists, which invalidates pointers handed out by lookups.
 */
#include "entity/EntityConfig.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "System/Log.h"
#include "System/TextHelpers.h"
#include "animation/AnmCache.h"
#include "core/ContentXmlDocument.h"
#include "audio/SFXManager.h"
#include "core/ids/EntityTypeIds.h"

namespace {


// Non-owning: SetEntityConfig stores only the pointer, so the config must outlive its use here.
// Null until one is set.
EntityConfig* s_activeConfig = nullptr;

constexpr uint32_t kTypeMask = 0x00FFFFFFu;

struct GibAttribute
{
    const char* name;
    uint32_t flag;
};

// Pairs each attribute of the gibs element with its flag bit; ReadGibs walks this table, so a new
// gib kind needs a row here.
constexpr GibAttribute kGibAttributes[] = {
    {"blood", EntityConfig::kGibBlood}, {"bone", EntityConfig::kGibBone},   {"gut", EntityConfig::kGibGut},
    {"eye", EntityConfig::kGibEye},     {"large", EntityConfig::kGibLarge}, {"poop", EntityConfig::kGibPoop},
    {"worm", EntityConfig::kGibWorm},   {"rock", EntityConfig::kGibRock},
};

// Returns nothing, so callers do not branch on a mismatch. A missing attribute counts as one and
// is logged as an empty string, since neither strcmp nor %s may be given null.
void CheckVersion(const XmlNode& root, const char* expected, const char* path)
{
    const char* version = root.Attribute("version");
    if (version == nullptr || std::strcmp(version, expected) != 0)
        Log(LOG_ASSERT, "Invalid version %s for %s\n", version != nullptr ? version : "", path);
}

// Accepts trailing text: "1.5px" gives 1.5. With no leading number, strtof leaves end at the start
// of the text and the result is false.
bool ParseLeadingFloat(const std::string& text, float& value)
{
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return end != text.c_str();
}

// Types whose mod records move to the next free variant rather than the next free type.
bool MovesByVariant(int32_t type)
{
    return type < EntNpcFirst || type == EntEffect || type == EntText;
}

int32_t NextType(int32_t type)
{
    // Adding as unsigned makes the largest value wrap instead of overflowing a signed integer,
    // which is undefined.
    int32_t next = static_cast<int32_t>(static_cast<uint32_t>(type) + 1u);
    // A loop rather than a single test, so the result is neither of the two types even if they are
    // adjacent.
    while (next == EntEffect || next == EntText)
        next = static_cast<int32_t>(static_cast<uint32_t>(next) + 1u);
    return next;
}

} // namespace

EntityConfig* GetEntityConfig()
{
    return s_activeConfig;
}

void SetEntityConfig(EntityConfig* config)
{
    s_activeConfig = config;
}

// Subtype fills bits 0 to 7, variant bits 8 to 19, and type the bits from 20 up. For example,
// 20.1.2 gives 0x01400102. Variants must stay within 0 to 4095 and subtypes within 0 to 255, or
// they spill into the neighboring field.
uint32_t EntityConfig::MakeKey(int32_t type, int32_t variant, int32_t subtype)
{
    return (((static_cast<uint32_t>(type) << 12) | static_cast<uint32_t>(variant)) << 8) |
           static_cast<uint32_t>(subtype);
}

// The result tells only whether the document opened: one without an entities root still returns
// true and adds no records.
bool EntityConfig::Load(const char* path, bool append)
{
    ContentXmlDocument document;
    if (!document.Open(path))
        return false;
    Read(document, path, append);
    return true;
}

void EntityConfig::Read(const ContentXmlDocument& document, const char* path, bool append)
{
    const XmlNode root = document.Root("entities");
    if (!root)
        return;
    CheckVersion(root, kVersion, path);
    const std::string anm2Root = root.String("anm2root");

    for (XmlNode element = root.FirstChild("entity"); element;
         element = element.Next())
    {
        Entity record = ReadEntity(element, anm2Root);
        if (append)
            MoveToFreeKey(record);
        // Computed after any move, so the map key agrees with the ids kept in the record. Without
        // append, a record with an existing key replaces the stored one.
        const uint32_t key = MakeKey(record.Type, record.Variant, record.SubType);
        m_records[key] = record;
        AddRerollCandidate(record);
    }
}

EntityConfig::Entity EntityConfig::ReadEntity(const XmlNode& element, const std::string& anm2Root)
{
    Entity record;
    // Here and below, passing the field's current value as the fallback keeps Entity's own default
    // when the attribute is absent.
    record.Type = element.Int("id", record.Type);
    record.Variant = element.Int("variant", record.Variant);
    record.SubType = element.Int("subtype", record.SubType);
    record.Name = element.String("name");
    // Written as a whole percentage: 25 becomes 0.25.
    record.ShadowSize = static_cast<float>(element.Int("shadowSize", 0)) / 100.0f;
    record.CollisionDamage = element.Float("collisionDamage", record.CollisionDamage);
    record.Boss = element.Bool("boss", record.Boss);
    record.BossId = element.Int("bossID", record.BossId);
    record.Champion = element.IsExactly("champion", "1");
    record.CollisionRadius = element.Float("collisionRadius", record.CollisionRadius);
    record.CollisionRadiusXMulti = element.Float("collisionRadiusXMulti", record.CollisionRadiusXMulti);
    record.CollisionRadiusYMulti = element.Float("collisionRadiusYMulti", record.CollisionRadiusYMulti);
    record.CollisionMass = element.Float("collisionMass", record.CollisionMass);
    record.NumGridCollisionPoints = element.Int("numGridCollisionPoints", 0);
    record.Friction = element.Float("friction", record.Friction);
    record.BaseHP = element.Float("baseHP", record.BaseHP);
    record.StageHP = element.Float("stageHP", record.StageHP);
    record.ShutDoors = element.Bool("shutdoors", record.ShutDoors);
    record.Portrait = element.Int("portrait", record.Portrait);
    // The root is joined only when a path is given. Otherwise the bare root would look like a path
    // to PreloadRecord, which tests for an empty string.
    if (element.Has("anm2path"))
        record.Anm2Path = anm2Root + element.String("anm2path");
    record.GridCollision = element.String("gridCollision");
    record.Reroll = element.Bool("reroll", record.Reroll);
    record.Bestiary = element.Bool("bestiary", record.Bestiary);
    ReadBestiaryTransform(element, record);
    record.BestiaryAnim = element.String("bestiaryAnim");
    record.BestiaryOverlay = element.String("bestiaryOverlay");
    ReadGibs(element, record);
    ReadPreloads(element, record);
    return record;
}

// All three numbers are parsed before any is stored, so a bad list leaves the defaults whole.
// "4,-2,0.5" sets offsets 4 and -2 and scale 0.5, while "4,-2" changes nothing.
void EntityConfig::ReadBestiaryTransform(const XmlNode& element, Entity& record)
{
    const char* text = element.Attribute("bestiaryTransform");
    if (text == nullptr)
        return;
    const std::vector<std::string> pieces = SplitString(text, ',');
    float values[3];
    if (pieces.size() != 3)
        return;
    for (size_t i = 0; i < 3; ++i)
    {
        if (!ParseLeadingFloat(pieces[i], values[i]))
            return;
    }
    record.BestiaryOffsetX = values[0];
    record.BestiaryOffsetY = values[1];
    record.BestiaryScale = values[2];
}

void EntityConfig::ReadGibs(const XmlNode& element, Entity& record)
{
    const XmlNode gibs = element.FirstChild("gibs");
    if (!gibs)
        return;
    record.GibAmount = gibs.Int("amount", 0);
    for (const GibAttribute& gib : kGibAttributes)
    {
        if (gibs.IsExactly(gib.name, "1"))
            record.GibFlags |= gib.flag;
    }
}

void EntityConfig::ReadPreloads(const XmlNode& element, Entity& record)
{
    for (XmlNode preload = element.FirstChild("preload"); preload;
         preload = preload.Next("preload"))
    {
        Preload entry;
        entry.Type = preload.Int("id", 0);
        entry.Variant = preload.Int("variant", 0);
        entry.SubType = preload.Int("subtype", 0);
        entry.Path = preload.String("path");
        record.Preloads.push_back(entry);
    }
    for (XmlNode sound = element.FirstChild("preload-snd"); sound;
         sound = sound.Next("preload-snd"))
        record.PreloadSounds.push_back(sound.Int("id", 0));
}

// Steps one id at a time until the key is unused, leaving the subtype alone. For a type that moves
// by variant, if variants 3 and 4 are taken, a record with variant 3 ends at 5.
void EntityConfig::MoveToFreeKey(Entity& record) const
{
    while (m_records.count(MakeKey(record.Type, record.Variant, record.SubType)) != 0)
    {
        if (MovesByVariant(record.Type))
            record.Variant = static_cast<int32_t>(static_cast<uint32_t>(record.Variant) + 1u);
        else
            record.Type = NextType(record.Type);
    }
}

// Must see the final ids, because the candidate copies them. An explicit gridCollision decides the
// list by itself; the point count matters only when that text is empty, so 8 points then means
// ground and 0 means non-ground.
void EntityConfig::AddRerollCandidate(const Entity& record)
{
    if (record.Boss || !record.Reroll)
        return;
    const RerollCandidate candidate{record.Type, record.Variant, record.SubType, record.BaseHP};
    const bool ground = record.GridCollision == "ground" ||
                        (record.GridCollision.empty() && record.NumGridCollisionPoints >= 1);
    (ground ? m_groundRerolls : m_nonGroundRerolls).push_back(candidate);
}

// Falls back to less specific records: 10.2.3 tries 10.2.3, then 10.2.0, then 10.0.0, and gives
// null if none exists. The ids in the result can therefore differ from those asked for.
const EntityConfig::Entity* EntityConfig::GetEntity(int32_t type, int32_t variant, int32_t subtype) const
{
    auto found = m_records.find(MakeKey(type, variant, subtype));
    if (found == m_records.end() && subtype != 0)
        found = m_records.find(MakeKey(type, variant, 0));
    if (found == m_records.end() && variant != 0)
        found = m_records.find(MakeKey(type, 0, 0));
    return found != m_records.end() ? &found->second : nullptr;
}

// Has no fallback, so callers that modify the result cannot change a more general record by
// accident.
EntityConfig::Entity* EntityConfig::FindExact(int32_t type, int32_t variant, int32_t subtype)
{
    auto found = m_records.find(MakeKey(type, variant, subtype));
    return found != m_records.end() ? &found->second : nullptr;
}

// Loads images and named records too, through PreloadRecord. The stored record is looked up again
// because the flag must be set there, and the argument is const.
void EntityConfig::PreloadSounds(const Entity* record)
{
    if (record == nullptr || record->Preloaded)
        return;
    Entity* stored = FindExact(record->Type, record->Variant, record->SubType);
    if (stored != nullptr)
        PreloadRecord(*stored);
}

void EntityConfig::PreloadRecord(Entity& record)
{
    if (record.Preloaded)
        return;
    // Marked first: records that name each other must not recurse for ever.
    record.Preloaded = true;
    if (!record.Anm2Path.empty())
        g_AnmCache.PreloadImages(record.Anm2Path);
    PreloadRecordSounds(record);
    for (const Preload& preload : record.Preloads)
    {
        if (!preload.Path.empty())
            g_AnmCache.PreloadImage(preload.Path);
        // Type 0, also the value for a missing id, names no record, so such an entry contributes
        // only its path.
        if (preload.Type == 0)
            continue;
        // Drops the top eight bits before the lookup: 0x01000014 becomes 0x14, type 20.
        const int32_t type = static_cast<int32_t>(static_cast<uint32_t>(preload.Type) & kTypeMask);
        Entity* named = FindExact(type, preload.Variant, 0);
        // The cast is sound because GetEntity returns an element of m_records, which this
        // non-const method may modify.
        if (named == nullptr && preload.Variant != 0)
            named = const_cast<Entity*>(GetEntity(type, 0, 0));
        if (named != nullptr)
            PreloadRecord(*named);
    }
}

void EntityConfig::PreloadRecordSounds(const Entity& record)
{
    // Without a sound manager the sounds are skipped, yet the record is already marked, so they
    // are not tried again until ResetPreloadFlags.
    SFXManager* sounds = GetSoundEffects();
    if (sounds == nullptr)
        return;
    for (const int32_t id : record.PreloadSounds)
    {
        if (id != 0)
            sounds->Preload(id);
    }
}

void EntityConfig::ResetPreloadFlags()
{
    for (auto& [key, record] : m_records)
        record.Preloaded = false;
}

void EntityConfig::Reset()
{
    m_records.clear();
    Players.clear();
    Babies.clear();
    HairGraphics.clear();
    m_groundRerolls.clear();
    m_nonGroundRerolls.clear();
}

// Also asks the vectors to give back their capacity, which Reset keeps for refilling. Emptying
// comes first, since shrink_to_fit only trims unused space.
void EntityConfig::Clear()
{
    Reset();
    Players.shrink_to_fit();
    Babies.shrink_to_fit();
    HairGraphics.shrink_to_fit();
    m_groundRerolls.shrink_to_fit();
    m_nonGroundRerolls.shrink_to_fit();
}

bool EntityConfig::LoadBossColors(const char* path)
{
    ContentXmlDocument document;
    if (!document.Open(path))
        return false;
    ReadBossColors(document, path);
    return true;
}

void EntityConfig::ReadBossColors(const ContentXmlDocument& document, const char* path)
{
    const XmlNode root = document.Root("bosscolors");
    if (!root)
        return;
    CheckVersion(root, kBossColorsVersion, path);
    for (XmlNode boss = root.FirstChild("boss"); boss; boss = boss.Next("boss"))
    {
        if (!boss.Has("id") || !boss.Has("variant"))
            continue;
        const int32_t type = boss.Int("id", 0);
        const int32_t variant = boss.Int("variant", 0);
        // Colors attach only to the subtype 0 record of exactly this type and variant; if there is
        // none, the entry is logged and skipped.
        Entity* record = FindExact(type, variant, 0);
        if (record == nullptr)
        {
            Log(LOG_INFO, "Cannot patch boss colors for Entity %d.%d\n", type, variant);
            continue;
        }
        ReadBossColorList(boss, *record);
    }
}

void EntityConfig::ReadBossColorList(const XmlNode& boss, Entity& record)
{
    // A later list for the same boss replaces the earlier one instead of extending it.
    record.BossColors.clear();
    for (XmlNode color = boss.FirstChild("color"); color;
         color = color.Next("color"))
    {
        BossColor entry;
        entry.Index = color.Int("idx", entry.Index);
        entry.Scale = color.Float("scale", entry.Scale);
        entry.HitPointFactor = color.Float("hp", entry.HitPointFactor);
        record.BossColors.push_back(entry);
    }
    // Stable, so colors sharing an index keep document order: indices 2, 0, 2 become 0, first 2,
    // second 2.
    std::stable_sort(record.BossColors.begin(), record.BossColors.end(),
                     [](const BossColor& a, const BossColor& b) { return a.Index < b.Index; });
}

uint32_t EntityConfig::CountBestiaryKinds() const
{
    uint32_t count = 0;
    // The conditional binds more loosely than &&, so a record adds 1 only when all three tests
    // hold. Records are counted one by one, even if they share a portrait.
    for (const auto& [key, record] : m_records)
        count += record.Portrait >= 0 && record.BaseHP != 0.0f && record.Bestiary ? 1 : 0;
    return count;
}
