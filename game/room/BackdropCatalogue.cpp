/*
 * Fills a fixed table of backdrop settings from an XML document and hands entries out by type
 * number. Load opens the document and passes it to Read, which turns each child of the root into a
 * config, drops ids outside the table and lets CheckWallBlocks switch off walls that don't fit
 * before storing the entry under its id. Get answers with slot 0 for a type outside the table;
 * Read never writes that slot, so it keeps its defaults.
 */
#include "room/BackdropCatalogue.h"

#include <cstdlib>
#include <string>

#include "System/Log.h"
#include "System/TextHelpers.h"
#include "core/ContentXmlDocument.h"
#include "core/ids/RoomIds.h"

namespace {

// Numbers are read as atoi reads them: text that is no number gives 0.
int32_t IntAttribute(const XmlNode& element, const char* name)
{
    const char* text = element.Attribute(name);
    // A missing attribute also gives 0, so an entry without an id fails the range check in Read.
    return text != nullptr ? std::atoi(text) : 0;
}

std::string PathAttribute(const XmlNode& element, const char* name, const char* gfxRoot)
{
    const char* text = element.Attribute(name);
    // The two parts are joined as they stand, so a separator must already be in one of them. A
    // missing attribute gives an empty path, not the bare folder.
    return text != nullptr ? std::string(gfxRoot) + text : std::string();
}

} // namespace

bool BackdropCatalogue::Load(const char* path)
{
    ContentXmlDocument document;
    if (!document.Open(path))
        return false;
    Read(document, path);
    return true;
}

void BackdropCatalogue::Read(const ContentXmlDocument& document, const char* path)
{
    const XmlNode root = document.Root("backdrops");
    // Without the root element the table keeps what it held, and Load still returns true.
    if (!root)
        return;
    const std::string gfxRoot = root.String("gfxroot");
    for (XmlNode element = root.FirstChild(); element; element = element.Next())
    {
        BackdropConfig config = ReadEntry(element, gfxRoot.c_str());
        if (config.Id <= 0 || config.Id >= kSlotCount)
        {
            Log(LOG_WARN, "[Backdrop] %s: backdrop id %d out of range, skipped\n", path, config.Id);
            continue;
        }
        CheckWallBlocks(config, path);
        // A later entry with the same id replaces the earlier one whole; slots the document
        // doesn't name are left as they were.
        m_configs[config.Id] = std::move(config);
    }
}

BackdropConfig BackdropCatalogue::ReadEntry(const XmlNode& element, const char* gfxRoot)
{
    BackdropConfig config;
    config.Id = IntAttribute(element, "id");
    config.Gfx = PathAttribute(element, "gfx", gfxRoot);
    config.WaterGfx = PathAttribute(element, "watergfx", gfxRoot);
    config.LFloorGfx = PathAttribute(element, "lfloorgfx", gfxRoot);
    config.NFloorGfx = PathAttribute(element, "nfloorgfx", gfxRoot);
    config.Walls = IntAttribute(element, "walls");
    config.WallVariants = IntAttribute(element, "wallvariants");
    config.Floors = IntAttribute(element, "floors");
    config.FloorVariants = IntAttribute(element, "floorvariants");
    const char* fullImage = element.Attribute("fullimage");
    config.FullImage = fullImage != nullptr && StringToBool(fullImage);
    return config;
}

void BackdropCatalogue::CheckWallBlocks(BackdropConfig& config, const char* path)
{
    // The cellar's boss-room set sits in the block right after the set's variants.
    int64_t lastBlock = int64_t{config.Walls} * config.WallVariants - 1;
    // One cellar set of 5 variants uses blocks 0..4, so its extra block is 5 and still fits; with
    // 6 variants it would be 6 and the walls are refused.
    if (config.Id == BackdropCellar && config.WallVariants > lastBlock)
        lastBlock = config.WallVariants;
    // Two sets of 3 variants end at block 5 and pass, two sets of 4 end at 7 and fail. The product
    // is taken in 64 bits so that large numbers can't wrap into range.
    if (config.Walls < 0 || config.WallVariants < 0 || lastBlock >= kWallBlocks)
    {
        Log(LOG_ERROR, "[Backdrop] %s: backdrop %d asks for %d wall sets of %d variants, more than %d blocks; "
                       "it paints no walls\n",
            path, config.Id, config.Walls, config.WallVariants, kWallBlocks);
        config.Walls = 0;
    }
}

const BackdropConfig& BackdropCatalogue::Get(int32_t type) const
{
    if (type <= 0 || type >= kSlotCount)
        return m_configs[0];
    return m_configs[type];
}
