#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "entity/BabyConfig.h"
#include "entity/BossColor.h"
#include "entity/PlayerConfig.h"

class ContentXmlDocument;
class XmlNode;

// The static configuration of every (type, variant, subtype): what "entities2.xml" and the
// mods' copies of it say, plus boss colours, player characters and co-op babies.
class EntityConfig
{
public:
    static constexpr const char* kVersion = "5";
    static constexpr const char* kBossColorsVersion = "0";

    // Gib kinds, by the attribute of "gibs" that names them.
    static constexpr uint32_t kGibBlood = 1;
    static constexpr uint32_t kGibBone = 2;
    static constexpr uint32_t kGibGut = 4;
    static constexpr uint32_t kGibEye = 8;
    static constexpr uint32_t kGibLarge = 16;
    static constexpr uint32_t kGibPoop = 32;
    static constexpr uint32_t kGibWorm = 64;
    static constexpr uint32_t kGibRock = 128;

    struct Preload
    {
        int32_t Type = 0;
        int32_t Variant = 0;
        int32_t SubType = 0;
        std::string Path;
    };

    struct Entity
    {
        int32_t Type = 0;
        int32_t Variant = 0;
        int32_t SubType = 0;
        std::string Name;
        float ShadowSize = 0.0f;
        float CollisionDamage = 0.0f;
        bool Boss = false;
        int32_t BossId = 0;
        bool Champion = false;
        float CollisionRadius = 1.0f;
        float CollisionRadiusXMulti = 1.0f;
        float CollisionRadiusYMulti = 1.0f;
        float CollisionMass = 0.0f;
        int32_t NumGridCollisionPoints = 0;
        float Friction = 0.0f;
        float BaseHP = 0.0f;
        float StageHP = 0.0f;
        bool ShutDoors = true;
        int32_t GibAmount = 0;
        uint32_t GibFlags = 0;
        int32_t Portrait = -1;
        std::vector<BossColor> BossColors;
        std::string Anm2Path;
        std::vector<Preload> Preloads;
        std::vector<int32_t> PreloadSounds;
        bool Preloaded = false;
        std::string GridCollision;
        bool Reroll = false;
        bool Bestiary = false;
        float BestiaryOffsetX = 0.0f;
        float BestiaryOffsetY = 0.0f;
        float BestiaryScale = 1.0f;
        std::string BestiaryAnim;
        std::string BestiaryOverlay;
    };

    struct RerollCandidate
    {
        int32_t Type = 0;
        int32_t Variant = 0;
        int32_t SubType = 0;
        float BaseHP = 0.0f;
    };

    // Type in bits 20 and up, variant in bits 8 to 19, subtype in bits 0 to 7; larger
    // variants and subtypes spill into the neighbouring field.
    static uint32_t MakeKey(int32_t type, int32_t variant, int32_t subtype);

    // False when the file cannot be opened. append: a mod's file, whose records never
    // replace one already stored.
    bool Load(const char* path, bool append);
    bool LoadBossColors(const char* path);
    // The same readers over a document already parsed; path only names it in messages.
    void Read(const ContentXmlDocument& document, const char* path, bool append);
    void ReadBossColors(const ContentXmlDocument& document, const char* path);

    // The exact record, else (type, variant, 0), else (type, 0, 0), else null.
    const Entity* GetEntity(int32_t type, int32_t variant, int32_t subtype) const;
    // Preloads the record and the records it names, once.
    void PreloadSounds(const Entity* record);
    void ResetPreloadFlags();
    // Empties every table before the content is read again.
    void Reset();
    // Frees everything.
    void Clear();

    size_t GetEntityCount() const { return m_records.size(); }
    // Every record by ascending type, variant and subtype.
    const std::map<uint32_t, Entity>& GetRecords() const { return m_records; }
    // The monster kinds the bestiary lists: a portrait, base health and the bestiary flag.
    uint32_t CountBestiaryKinds() const;
    const std::vector<RerollCandidate>& GetGroundRerolls() const { return m_groundRerolls; }
    const std::vector<RerollCandidate>& GetNonGroundRerolls() const { return m_nonGroundRerolls; }

    std::vector<PlayerConfig> Players;
    std::vector<BabyConfig> Babies;
    std::vector<std::string> HairGraphics;

private:
    Entity* FindExact(int32_t type, int32_t variant, int32_t subtype);
    static Entity ReadEntity(const XmlNode& element, const std::string& anm2Root);
    static void ReadBestiaryTransform(const XmlNode& element, Entity& record);
    static void ReadGibs(const XmlNode& element, Entity& record);
    static void ReadPreloads(const XmlNode& element, Entity& record);
    void MoveToFreeKey(Entity& record) const;
    void AddRerollCandidate(const Entity& record);
    void PreloadRecord(Entity& record);
    static void PreloadRecordSounds(const Entity& record);
    static void ReadBossColorList(const XmlNode& boss, Entity& record);

    std::map<uint32_t, Entity> m_records;
    std::vector<RerollCandidate> m_groundRerolls;
    std::vector<RerollCandidate> m_nonGroundRerolls;
};

// The store every entity reads. Its owner installs it at start-up and removes it (null)
// before destroying it.
EntityConfig* GetEntityConfig();
void SetEntityConfig(EntityConfig* config);
