/*
 * Fills the stage slots, curse list and miniboss map from XML files. Stage and base curse ids
 * index fixed ranges, so records outside them are skipped with a warning. No rooms are read here;
 * LoadStage does that later. The base curses must be loaded before any appended ones, because a
 * base load replaces the whole list.
 */
#include "room/RoomConfig.h"

#include "System/Log.h"
#include "core/ContentXmlDocument.h"

namespace {


} // namespace

bool RoomConfig::LoadStages(const char* path)
{
    ContentXmlDocument document;
    if (!document.Open(path))
        return false;
    XmlNode root = document.Root("stages");
    if (!root)
        return true;
    const std::string pathRoot = root.String("root");
    const std::string gfxRoot = root.String("bossgfxroot");
    for (XmlNode stage = root.FirstChild("stage"); stage;
         stage = stage.Next("stage"))
    {
        const int32_t id = stage.Int("id", 0);
        if (!IsStageID(id))
        {
            Log(LOG_WARN, "[RoomConfig] %s: stage id %d out of range, skipped\n", path, id);
            continue;
        }
        StageSlot& slot = m_stages[id];
        // Drops the loaded state along with the rooms, so the slot is read again under its new
        // path while old references stay valid.
        RetireRooms(slot);
        slot.ID = id;
        slot.Name = stage.String("name");
        slot.Path = pathRoot + stage.String("path");
        slot.PlayerSpot = gfxRoot + stage.String("playerspot");
        slot.BossSpot = gfxRoot + stage.String("bossspot");
    }
    return true;
}

bool RoomConfig::LoadCurses(const char* path, bool append)
{
    // Done before the file is opened, so a failed base load still leaves eight blank records.
    if (!append)
        m_curses.assign(kBaseCurseCount, Curse());
    ContentXmlDocument document;
    if (!document.Open(path))
        return false;
    XmlNode root = document.Root("curses");
    for (XmlNode curse = root.FirstChild("curse"); curse;
         curse = curse.Next("curse"))
    {
        const int32_t id = curse.Int("id", 0);
        std::string name = curse.String("name");
        if (append)
        {
            if (m_curses.size() >= kMaxCurses)
            {
                Log(LOG_WARN, "[RoomConfig] %s: more than %zu curses, \"%s\" skipped\n", path, kMaxCurses,
                    name.c_str());
                continue;
            }
            // An appended curse takes its position as its ID and ignores the one in the file: the
            // first after the base eight gets 8, the last possible one 31.
            m_curses.push_back({static_cast<int32_t>(m_curses.size()), std::move(name)});
        }
        else if (id < 0 || static_cast<size_t>(id) >= kBaseCurseCount)
            Log(LOG_WARN, "[RoomConfig] %s: curse id %d out of range, skipped\n", path, id);
        else
            m_curses[id] = {id, std::move(name)};
    }
    return true;
}

bool RoomConfig::LoadMinibosses(const char* path)
{
    ContentXmlDocument document;
    if (!document.Open(path))
        return false;
    XmlNode root = document.Root("minibosses");
    for (XmlNode miniboss = root.FirstChild("miniboss"); miniboss;
         miniboss = miniboss.Next("miniboss"))
    {
        const int32_t id = miniboss.Int("id", 0);
        // A repeated id replaces the earlier record. GetMinibossName looks up multiples of ten
        // only.
        m_minibosses[id] = {id, miniboss.String("name")};
    }
    return true;
}
