/*
 * Turns the challenge elements of an XML document into Challenge records. ReadChallenges picks the
 * slot for each element, ReadChallenge starts from a default record, and StoreAttribute looks each
 * attribute up in kChallengeAttributes and calls its store function on the raw text. Attributes
 * that are absent therefore keep the defaults of the struct, and supporting a new one takes a
 * field and a table row.
 */
#include "app/Challenge.h"

#include <cstdlib>
#include <string>

#include "System/Log.h"
#include "System/TextHelpers.h"
#include "core/ContentXmlDocument.h"

namespace {

// Leading sign and digits; a text that does not start with a number reads as 0, and numbers
// past the int range saturate.
int32_t LeadingInt(const char* text)
{
    // long may be wider than 32 bits, so the clamp is done before the cast; where it is 32 bits,
    // strtol itself already saturates. The text 12abc gives 12.
    const long value = std::strtol(text, nullptr, 10);
    return value > INT32_MAX ? INT32_MAX : (value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value));
}

float LeadingFloat(const char* text)
{
    return std::strtof(text, nullptr);
}

// Comma-separated numbers in order; empty pieces are skipped.
template <typename Add>
void ForEachListNumber(const char* text, Add add)
{
    // The text 5,-12,,x adds 5, -12 and 0: the empty piece is dropped, but x is a piece and reads
    // as 0.
    for (const std::string& piece : SplitString(text, ','))
        if (!piece.empty())
            add(LeadingInt(piece.c_str()));
}

void AppendList(std::vector<int32_t>& list, const char* text)
{
    ForEachListNumber(text, [&](int32_t value) { list.push_back(value); });
}

// How each attribute is stored; "id" is the table index and not part of the record.
struct ChallengeAttribute
{
    const char* name;
    void (*store)(Challenge& record, const char* text);
};

// The macros turn the field name into the attribute name, so renaming such a field also changes
// what the XML must say. The lambdas capture nothing, which lets them convert to the plain
// function pointer in store.
#define CHALLENGE_INT(field) {#field, [](Challenge& c, const char* t) { c.field = LeadingInt(t); }}
#define CHALLENGE_FLOAT(field) {#field, [](Challenge& c, const char* t) { c.field = LeadingFloat(t); }}
#define CHALLENGE_BOOL(field) {#field, [](Challenge& c, const char* t) { c.field = StringToBool(t); }}
#define CHALLENGE_LIST(field) {#field, [](Challenge& c, const char* t) { AppendList(c.field, t); }}

const ChallengeAttribute kChallengeAttributes[] = {
    {"name", [](Challenge& c, const char* t) { c.name = t; }},
    CHALLENGE_LIST(startingitems),
    CHALLENGE_LIST(startingtrinkets),
    CHALLENGE_LIST(achievements),
    CHALLENGE_INT(endstage),
    {"roomfilter", [](Challenge& c, const char* t) { ForEachListNumber(t, [&](int32_t v) { c.roomfilter.insert(v); }); }},
    CHALLENGE_INT(cursefilter),
    CHALLENGE_INT(getcurse),
    CHALLENGE_INT(startingpill),
    CHALLENGE_INT(startingcard),
    CHALLENGE_INT(soulhp),
    CHALLENGE_INT(blackhp),
    CHALLENGE_INT(redhp),
    CHALLENGE_INT(maxhp),
    CHALLENGE_INT(coins),
    CHALLENGE_BOOL(canshoot),
    CHALLENGE_BOOL(altpath),
    CHALLENGE_BOOL(maxdamage),
    CHALLENGE_FLOAT(adddamage),
    CHALLENGE_FLOAT(minfirerate),
    CHALLENGE_BOOL(minshotspeed),
    CHALLENGE_BOOL(bigrange),
    CHALLENGE_INT(playertype),
    CHALLENGE_INT(difficulty),
    CHALLENGE_BOOL(altfinalboss),
    CHALLENGE_BOOL(vaduviruz),
};

#undef CHALLENGE_INT
#undef CHALLENGE_FLOAT
#undef CHALLENGE_BOOL
#undef CHALLENGE_LIST

void StoreAttribute(Challenge& record, const XmlAttribute& attribute)
{
    const std::string name(attribute.Name());
    if (name == "id")
        return;
    for (const ChallengeAttribute& known : kChallengeAttributes)
    {
        if (name == known.name)
        {
            known.store(record, attribute.Value());
            return;
        }
    }
    // An unknown name is only logged; the record and its other attributes are kept.
    Log(LOG_ERROR, "Got invald parameter %s when reading challenges!\n", name.c_str());
}

Challenge ReadChallenge(const XmlNode& node)
{
    Challenge record;
    for (XmlAttribute attribute = node.FirstAttribute(); attribute; attribute = attribute.Next())
        StoreAttribute(record, attribute);
    return record;
}

} // namespace


void ReadChallenges(const ContentXmlDocument& document, const char* path, bool append, std::vector<Challenge>& table)
{
    // Done before the root is checked, so a document without the root still leaves 36 default
    // records.
    if (!append)
        table.assign(kBuiltInChallenges, Challenge());
    XmlNode root = document.Root("challenges");
    if (!root)
        return;
    if (!root.IsExactly("version", "1"))
        Log(LOG_ERROR, "Invalid version %s for %s\n", root.String("version").c_str(), path);
    for (XmlNode node = root.FirstChild("challenge"); node; node = node.Next("challenge"))
    {
        if (append)
        {
            table.push_back(ReadChallenge(node));
            continue;
        }
        // The fallback -1 fails the range check below, so an element without an id is skipped.
        const int32_t id = node.Int("id", -1);
        if (id < 0 || id >= kBuiltInChallenges)
        {
            Log(LOG_WARN, "Challenge id %s in %s is outside 0..%d; skipped\n", node.String("id").c_str(), path,
                kBuiltInChallenges - 1);
            continue;
        }
        // A repeated id replaces the whole earlier record; nothing is merged.
        table[static_cast<size_t>(id)] = ReadChallenge(node);
    }
}
