#include "entity/EntityConfig.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "System/Log.h"
#include "System/TextHelpers.h"

namespace {

using Doc = ContentXmlDocument;

EntityConfig* s_activeConfig = nullptr;

constexpr uint32_t kTypeMask = 0x00FFFFFFu;

struct GibAttribute
{
    const char* name;
    uint32_t flag;
};

constexpr GibAttribute kGibAttributes[] = {
    {"blood", EntityConfig::kGibBlood}, {"bone", EntityConfig::kGibBone},   {"gut", EntityConfig::kGibGut},
    {"eye", EntityConfig::kGibEye},     {"large", EntityConfig::kGibLarge}, {"poop", EntityConfig::kGibPoop},
    {"worm", EntityConfig::kGibWorm},   {"rock", EntityConfig::kGibRock},
};

void CheckVersion(const Doc::Node* root, const char* expected, const char* path)
{
    const char* version = Doc::Attribute(root, "version");
    if (version == nullptr || std::strcmp(version, expected) != 0)
        Log(LOG_ASSERT, "Invalid version %s for %s\n", version != nullptr ? version : "", path);
}

bool ParseLeadingFloat(const std::string& text, float& value)
{
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return end != text.c_str();
}

// Types whose mod records move to the next free variant rather than the next free type.
bool MovesByVariant(int32_t type)
{
    return type < 10 || type == 1000 || type == 9001;
}

int32_t NextType(int32_t type)
{
    int32_t next = static_cast<int32_t>(static_cast<uint32_t>(type) + 1u);
    while (next == 1000 || next == 9001)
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

uint32_t EntityConfig::MakeKey(int32_t type, int32_t variant, int32_t subtype)
{
    return (((static_cast<uint32_t>(type) << 12) | static_cast<uint32_t>(variant)) << 8) |
           static_cast<uint32_t>(subtype);
}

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
    const Node* root = document.Root("entities");
    if (root == nullptr)
        return;
    CheckVersion(root, kVersion, path);
    const std::string anm2Root = Doc::StringAttribute(root, "anm2root");

    for (const Node* element = Doc::FirstElement(root, "entity"); element != nullptr;
         element = Doc::NextElement(element, nullptr))
    {
        Entity record = ReadEntity(element, anm2Root);
        if (append)
            MoveToFreeKey(record);
        const uint32_t key = MakeKey(record.Type, record.Variant, record.SubType);
        m_Records[key] = record;
        AddRerollCandidate(record);
    }
}

EntityConfig::Entity EntityConfig::ReadEntity(const Node* element, const std::string& anm2Root)
{
    Entity record;
    record.Type = Doc::IntAttribute(element, "id", record.Type);
    record.Variant = Doc::IntAttribute(element, "variant", record.Variant);
    record.SubType = Doc::IntAttribute(element, "subtype", record.SubType);
    record.Name = Doc::StringAttribute(element, "name");
    record.ShadowSize = static_cast<float>(Doc::IntAttribute(element, "shadowSize", 0)) / 100.0f;
    record.CollisionDamage = Doc::FloatAttribute(element, "collisionDamage", record.CollisionDamage);
    record.Boss = Doc::BoolAttribute(element, "boss", record.Boss);
    record.BossId = Doc::IntAttribute(element, "bossID", record.BossId);
    record.Champion = Doc::IsExactly(element, "champion", "1");
    record.CollisionRadius = Doc::FloatAttribute(element, "collisionRadius", record.CollisionRadius);
    record.CollisionRadiusXMulti = Doc::FloatAttribute(element, "collisionRadiusXMulti", record.CollisionRadiusXMulti);
    record.CollisionRadiusYMulti = Doc::FloatAttribute(element, "collisionRadiusYMulti", record.CollisionRadiusYMulti);
    record.CollisionMass = Doc::FloatAttribute(element, "collisionMass", record.CollisionMass);
    record.NumGridCollisionPoints = Doc::IntAttribute(element, "numGridCollisionPoints", 0);
    record.Friction = Doc::FloatAttribute(element, "friction", record.Friction);
    record.BaseHP = Doc::FloatAttribute(element, "baseHP", record.BaseHP);
    record.StageHP = Doc::FloatAttribute(element, "stageHP", record.StageHP);
    record.ShutDoors = Doc::BoolAttribute(element, "shutdoors", record.ShutDoors);
    record.Portrait = Doc::IntAttribute(element, "portrait", record.Portrait);
    if (Doc::HasAttribute(element, "anm2path"))
        record.Anm2Path = anm2Root + Doc::StringAttribute(element, "anm2path");
    record.GridCollision = Doc::StringAttribute(element, "gridCollision");
    record.Reroll = Doc::BoolAttribute(element, "reroll", record.Reroll);
    record.Bestiary = Doc::BoolAttribute(element, "bestiary", record.Bestiary);
    ReadBestiaryTransform(element, record);
    record.BestiaryAnim = Doc::StringAttribute(element, "bestiaryAnim");
    record.BestiaryOverlay = Doc::StringAttribute(element, "bestiaryOverlay");
    ReadGibs(element, record);
    ReadPreloads(element, record);
    return record;
}

void EntityConfig::ReadBestiaryTransform(const Node* element, Entity& record)
{
    const char* text = Doc::Attribute(element, "bestiaryTransform");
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

void EntityConfig::ReadGibs(const Node* element, Entity& record)
{
    const Node* gibs = Doc::FirstElement(element, "gibs");
    if (gibs == nullptr)
        return;
    record.GibAmount = Doc::IntAttribute(gibs, "amount", 0);
    for (const GibAttribute& gib : kGibAttributes)
    {
        if (Doc::IsExactly(gibs, gib.name, "1"))
            record.GibFlags |= gib.flag;
    }
}

void EntityConfig::ReadPreloads(const Node* element, Entity& record)
{
    for (const Node* preload = Doc::FirstElement(element, "preload"); preload != nullptr;
         preload = Doc::NextElement(preload, "preload"))
    {
        Preload entry;
        entry.Type = Doc::IntAttribute(preload, "id", 0);
        entry.Variant = Doc::IntAttribute(preload, "variant", 0);
        entry.SubType = Doc::IntAttribute(preload, "subtype", 0);
        entry.Path = Doc::StringAttribute(preload, "path");
        record.Preloads.push_back(entry);
    }
    for (const Node* sound = Doc::FirstElement(element, "preload-snd"); sound != nullptr;
         sound = Doc::NextElement(sound, "preload-snd"))
        record.PreloadSounds.push_back(Doc::IntAttribute(sound, "id", 0));
}

void EntityConfig::MoveToFreeKey(Entity& record) const
{
    while (m_Records.count(MakeKey(record.Type, record.Variant, record.SubType)) != 0)
    {
        if (MovesByVariant(record.Type))
            record.Variant = static_cast<int32_t>(static_cast<uint32_t>(record.Variant) + 1u);
        else
            record.Type = NextType(record.Type);
    }
}

void EntityConfig::AddRerollCandidate(const Entity& record)
{
    if (record.Boss || !record.Reroll)
        return;
    const RerollCandidate candidate{record.Type, record.Variant, record.SubType, record.BaseHP};
    const bool ground = record.GridCollision == "ground" ||
                        (record.GridCollision.empty() && record.NumGridCollisionPoints >= 1);
    (ground ? m_GroundRerolls : m_NonGroundRerolls).push_back(candidate);
}

const EntityConfig::Entity* EntityConfig::GetEntity(int32_t type, int32_t variant, int32_t subtype) const
{
    auto found = m_Records.find(MakeKey(type, variant, subtype));
    if (found == m_Records.end() && subtype != 0)
        found = m_Records.find(MakeKey(type, variant, 0));
    if (found == m_Records.end() && variant != 0)
        found = m_Records.find(MakeKey(type, 0, 0));
    return found != m_Records.end() ? &found->second : nullptr;
}

EntityConfig::Entity* EntityConfig::FindExact(int32_t type, int32_t variant, int32_t subtype)
{
    auto found = m_Records.find(MakeKey(type, variant, subtype));
    return found != m_Records.end() ? &found->second : nullptr;
}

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
    for (const Preload& preload : record.Preloads)
    {
        if (preload.Type == 0)
            continue;
        const int32_t type = static_cast<int32_t>(static_cast<uint32_t>(preload.Type) & kTypeMask);
        Entity* named = FindExact(type, preload.Variant, 0);
        if (named == nullptr && preload.Variant != 0)
            named = const_cast<Entity*>(GetEntity(type, 0, 0));
        if (named != nullptr)
            PreloadRecord(*named);
    }
}

void EntityConfig::ResetPreloadFlags()
{
    for (auto& [key, record] : m_Records)
        record.Preloaded = false;
}

void EntityConfig::Reset()
{
    m_Records.clear();
    Players.clear();
    Babies.clear();
    HairGraphics.clear();
    m_GroundRerolls.clear();
    m_NonGroundRerolls.clear();
}

void EntityConfig::Clear()
{
    Reset();
    Players.shrink_to_fit();
    Babies.shrink_to_fit();
    HairGraphics.shrink_to_fit();
    m_GroundRerolls.shrink_to_fit();
    m_NonGroundRerolls.shrink_to_fit();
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
    const Node* root = document.Root("bosscolors");
    if (root == nullptr)
        return;
    CheckVersion(root, kBossColorsVersion, path);
    for (const Node* boss = Doc::FirstElement(root, "boss"); boss != nullptr; boss = Doc::NextElement(boss, "boss"))
    {
        if (!Doc::HasAttribute(boss, "id") || !Doc::HasAttribute(boss, "variant"))
            continue;
        const int32_t type = Doc::IntAttribute(boss, "id", 0);
        const int32_t variant = Doc::IntAttribute(boss, "variant", 0);
        Entity* record = FindExact(type, variant, 0);
        if (record == nullptr)
        {
            Log(LOG_INFO, "Cannot patch boss colors for Entity %d.%d\n", type, variant);
            continue;
        }
        ReadBossColorList(boss, *record);
    }
}

void EntityConfig::ReadBossColorList(const Node* boss, Entity& record)
{
    record.BossColors.clear();
    for (const Node* color = Doc::FirstElement(boss, "color"); color != nullptr;
         color = Doc::NextElement(color, "color"))
    {
        BossColor entry;
        entry.Index = Doc::IntAttribute(color, "idx", entry.Index);
        entry.Scale = Doc::FloatAttribute(color, "scale", entry.Scale);
        entry.HitPointFactor = Doc::FloatAttribute(color, "hp", entry.HitPointFactor);
        record.BossColors.push_back(entry);
    }
    std::stable_sort(record.BossColors.begin(), record.BossColors.end(),
                     [](const BossColor& a, const BossColor& b) { return a.Index < b.Index; });
}
