#include "room/RoomConfig.h"

#include "System/Log.h"
#include "entity/ContentXmlDocument.h"

namespace {

using Node = ContentXmlDocument::Node;

} // namespace

bool RoomConfig::LoadStages(const char* path)
{
    ContentXmlDocument document;
    if (!document.Open(path))
        return false;
    const Node* root = document.Root("stages");
    if (root == nullptr)
        return true;
    const std::string pathRoot = ContentXmlDocument::StringAttribute(root, "root");
    const std::string gfxRoot = ContentXmlDocument::StringAttribute(root, "bossgfxroot");
    for (const Node* stage = ContentXmlDocument::FirstElement(root, "stage"); stage != nullptr;
         stage = ContentXmlDocument::NextElement(stage, "stage"))
    {
        const int32_t id = ContentXmlDocument::IntAttribute(stage, "id", 0);
        if (!IsStageID(id))
        {
            Log(LOG_WARN, "[RoomConfig] %s: stage id %d out of range, skipped\n", path, id);
            continue;
        }
        StageSlot& slot = m_stages[id];
        RetireRooms(slot);
        slot.ID = id;
        slot.Name = ContentXmlDocument::StringAttribute(stage, "name");
        slot.Path = pathRoot + ContentXmlDocument::StringAttribute(stage, "path");
        slot.PlayerSpot = gfxRoot + ContentXmlDocument::StringAttribute(stage, "playerspot");
        slot.BossSpot = gfxRoot + ContentXmlDocument::StringAttribute(stage, "bossspot");
    }
    return true;
}

bool RoomConfig::LoadCurses(const char* path, bool append)
{
    if (!append)
        m_curses.assign(kBaseCurseCount, Curse());
    ContentXmlDocument document;
    if (!document.Open(path))
        return false;
    const Node* root = document.Root("curses");
    for (const Node* curse = ContentXmlDocument::FirstElement(root, "curse"); curse != nullptr;
         curse = ContentXmlDocument::NextElement(curse, "curse"))
    {
        const int32_t id = ContentXmlDocument::IntAttribute(curse, "id", 0);
        std::string name = ContentXmlDocument::StringAttribute(curse, "name");
        if (append)
        {
            if (m_curses.size() >= kMaxCurses)
            {
                Log(LOG_WARN, "[RoomConfig] %s: more than %zu curses, \"%s\" skipped\n", path, kMaxCurses,
                    name.c_str());
                continue;
            }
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
    const Node* root = document.Root("minibosses");
    for (const Node* miniboss = ContentXmlDocument::FirstElement(root, "miniboss"); miniboss != nullptr;
         miniboss = ContentXmlDocument::NextElement(miniboss, "miniboss"))
    {
        const int32_t id = ContentXmlDocument::IntAttribute(miniboss, "id", 0);
        m_minibosses[id] = {id, ContentXmlDocument::StringAttribute(miniboss, "name")};
    }
    return true;
}
