/*
 * Serialises a song as an 18-byte header, sixteen 6-byte track entries and then the notes, which
 * therefore start at byte 114.
 */
#include "OrgSongData.h"

#include "LittleEndian.h"

namespace {

uint16_t WrittenNoteCount(const OrgSongData::Track& track)
{
    // A negative claim selects the real count. A track with 3 notes and a claim of 500 announces
    // 500 but is still followed by 3 notes' data.
    return static_cast<uint16_t>(track.claimedCount >= 0 ? track.claimedCount : static_cast<int>(track.notes.size()));
}

} // namespace

std::string OrgSongBytes(const OrgSongData& song)
{
    std::string out = "ZKSONG";
    AppendU16(out, song.wait);
    AppendU8(out, song.beatsPerMeasure);
    AppendU8(out, song.stepsPerBeat);
    AppendU32(out, static_cast<uint32_t>(song.loopStart));
    AppendU32(out, static_cast<uint32_t>(song.loopEnd));
    for (const OrgSongData::Track& track : song.tracks)
    {
        AppendU16(out, track.fineTune);
        AppendU8(out, track.wave);
        AppendU8(out, track.pipi);
        AppendU16(out, WrittenNoteCount(track));
    }
    // Each track's notes field by field: all positions, then all keys, and so on.
    for (const OrgSongData::Track& track : song.tracks)
    {
        // Two notes give 8 bytes of positions, then 2 bytes each of keys, lengths, volumes and
        // pans. A track without notes adds nothing.
        for (const OrgSongData::Note& note : track.notes)
            AppendU32(out, note.position);
        for (const OrgSongData::Note& note : track.notes)
            AppendU8(out, note.key);
        for (const OrgSongData::Note& note : track.notes)
            AppendU8(out, note.length);
        for (const OrgSongData::Note& note : track.notes)
            AppendU8(out, note.volume);
        for (const OrgSongData::Note& note : track.notes)
            AppendU8(out, note.pan);
    }
    return out;
}
