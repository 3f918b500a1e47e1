/*
 * Turns the cutscenes XML into the player's fixed table of entries. LoadXml hands each "cutscene"
 * node to ReadCutscene, which fills a local entry, lets ReadPart append parts in document order
 * and then moves the entry into the slot of its id. Nodes that can't be used are dropped and
 * loading goes on.
 */
#include "cutscene/CutscenePlayer.h"

#include <cstring>

#include "System/Log.h"
#include "System/TextHelpers.h"
#include "System/XmlNode.h"
#include "core/ContentXmlDocument.h"
#include "cutscene/ANM2Part.h"
#include "cutscene/SubtitleFile.h"
#include "cutscene/TemporaryPart.h"
#include "cutscene/VideoPart.h"

bool CutscenePlayer::LoadXml(const char* path)
{
    m_playing = false;
    ContentXmlDocument document;
    if (!document.Open(path))
        return false;
    // Entry 0 is pink unless the file holds a cutscene with id 0, which replaces the whole entry,
    // colour included.
    m_entries[0].fadeColor = ZIRK::Graphics::Color(1.0f, 192.0f / 255.0f, 203.0f / 255.0f, 1.0f);
    const XmlNode root = document.Root("cutscenes");
    // Only a document that can't be opened counts as a failure; one without the root just adds no
    // cutscenes.
    if (!root)
        return true;
    const std::string prefix = root.String("root");
    for (XmlNode node = root.FirstChild("cutscene"); node; node = node.Next())
        ReadCutscene(node, prefix, path);
    return true;
}

void CutscenePlayer::ReadCutscene(const XmlNode& node, const std::string& root, const char* path)
{
    const int id = node.Int("id", -1);
    // A missing id reads as -1 and is turned away here too, before it can index the table.
    if (id < 0 || id >= kMaxCutscenes)
    {
        Log(LOG_WARN, "%s: cutscene id %d is outside 0 to %d; skipped.\n", path, id, kMaxCutscenes - 1);
        return;
    }
    CutsceneEntry entry;
    entry.id = id;
    entry.name = node.String("name");
    entry.fadeOut = node.Has("fadeout");
    if (node.IsExactly("fadecolor", "white"))
        entry.fadeColor = ZIRK::Graphics::Color(1.0f, 1.0f, 1.0f, 1.0f);
    // The name must be set by now, because a temporary part takes it from the entry.
    for (XmlNode child = node.FirstChild(); child; child = child.Next())
        ReadPart(child, root, path, entry);
    m_entries[id] = std::move(entry);
}

void CutscenePlayer::ReadPart(const XmlNode& node, const std::string& root, const char* path, CutsceneEntry& entry)
{
    const std::string_view tag = node.Name();
    if (tag == "anm2part")
    {
        // Without the attribute the path stays empty instead of becoming the bare root, so the
        // check below drops the part.
        const std::string anm2 = node.Has("anm2") ? root + node.String("anm2") : std::string();
        const std::string animation = node.String("anim");
        if (anm2.empty() || animation.empty())
            return;
        auto part = std::make_unique<Cutscene::ANM2Part>(anm2, animation, node.Int("music", 0),
                                                         node.Int("musicDelay", 0), node.Int("width", 0),
                                                         node.Int("height", 0));
        part->SetLetterbox(node.Has("letterbox") && StringToBool(node.Attribute("letterbox")));
        if (node.Has("subtitles"))
            part->SetSubtitles(Cutscene::SubtitleFile::Load(root + node.String("subtitles")));
        entry.parts.push_back(std::move(part));
    }
    else if (tag == "videopart")
    {
        const std::string file = node.Has("file") ? root + node.String("file") : std::string();
        if (file.empty())
            return;
        const bool keepMusic = node.Has("keepMusic") && StringToBool(node.Attribute("keepMusic"));
        // The video parts all get the player's one video object.
        entry.parts.push_back(std::make_unique<Cutscene::VideoPart>(file, keepMusic, &m_video));
        entry.hasVideo = true;
    }
    else if (tag == "temporary")
    {
        entry.parts.push_back(std::make_unique<Cutscene::TemporaryPart>(entry.name, node.String("text")));
    }
    else
    {
        // A string_view need not end in a zero, which %s relies on, so the tag is copied.
        const std::string name(tag);
        Log(LOG_WARN, "[warn] %s unknown tag %s.\n", path, name.c_str());
    }
}
