/*
 * Chooses a room's music and hands it to the music manager. Choose tries its cases from the most
 * specific to the floor's own track and returns at the first that fits, so their order is the
 * priority. Apply then turns the choice into queue or crossfade calls and sets the pitch, for
 * which PitchFactor supplies the player's factor.
 */
#include "room/RoomMusic.h"

#include "Math/Random.h"
#include "audio/Music.h"
#include "core/RoomType.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SoundIds.h"

namespace {

constexpr float kSlowPitch = 0.7f;
constexpr float kFastPitch = 1.43f;

struct BossTrack
{
    int32_t Boss;
    int32_t Track;
};

constexpr BossTrack kBossTracks[] = {
    {6, 20}, {8, 21}, {25, 21}, {24, 33}, {55, 33}, {39, 22}, {40, 25}, {63, 25}, {54, 24}, {62, 28}, {70, 103},
};

// Tracks that keep their own pitch whatever the player's items say.
constexpr int32_t kFixedPitchTracks[] = {0, 9, 20, 21, 22, 23, 24, 25, 26, 103};

int32_t FightTrack(const RoomMusic::Situation& s)
{
    return s.AlternateBossMusic ? MusicBossAlternate : MusicBoss;
}

int32_t BossRoomTrack(const RoomMusic::Situation& s)
{
    // Tested before the boss table, so a beaten boss's own track does not start again.
    if (s.Clear)
        return MusicCleared;
    for (const BossTrack& entry : kBossTracks)
    {
        if (entry.Boss == s.BossID)
            return entry.Track;
    }
    // Bosses without a row in the table share the two common fight tracks.
    return FightTrack(s);
}

// The special rooms' own tracks; 0 for the other rooms.
int32_t SpecialRoomTrack(int32_t type)
{
    switch (type)
    {
    case ROOM_SHOP: return 35;
    case ROOM_LIBRARY: return 30;
    case ROOM_ANGEL: return 34;
    case ROOM_ARCADE: return 36;
    case ROOM_DEVIL: return 33;
    case ROOM_SECRET:
    case ROOM_SUPERSECRET: return 31;
    default: return 0;
    }
}

bool HasFixedPitch(int32_t track)
{
    for (int32_t fixed : kFixedPitchTracks)
    {
        if (fixed == track)
            return true;
    }
    return false;
}

} // namespace

int32_t RoomMusic::FloorTrack(int32_t stage, int32_t stageType)
{
    // Rows by stage pair 1-2, 3-4, 5-6, 7-8, then stages 9 to 12; columns by stage type 0..2.
    static constexpr int32_t kTracks[8][3] = {
        {1, 4, 14}, {2, 5, 15}, {3, 6, 16}, {7, 7, 17}, {18, 18, 18}, {11, 10, 10}, {12, 13, 13}, {102, 102, 102},
    };
    static constexpr int32_t kAlternativeTracks[8] = {14, 15, 16, 17, 11, 35, 35, 0};
    // Handled first because this stage type has a row of its own, indexed by single stage rather
    // than by pair.
    if (stageType == StageTypeAlternative)
        return stage >= 1 && stage <= 8 ? kAlternativeTracks[stage - 1] : 0;
    // Keeps the column index inside the table; other stage types have no track.
    if (stageType < 0 || stageType > StageTypeThirdLook)
        return 0;
    // Integer division pairs the stages: 3 and 4 both give row 1, 7 and 8 both give row 3.
    if (stage >= 1 && stage <= 8)
        return kTracks[(stage - 1) / 2][stageType];
    // Stage 9 lands on row 4, right after the four pairs, and stage 12 on row 7.
    if (stage >= 9 && stage <= 12)
        return kTracks[stage - 5][stageType];
    return 0;
}

RoomMusic::Choice RoomMusic::Choose(const Situation& s)
{
    Choice choice;
    if (s.RoomType == ROOM_BOSS)
    {
        choice.Track = BossRoomTrack(s);
        return choice;
    }
    // Placed before the miniboss and special room cases, so on this stage even a shop plays the
    // floor's track; only boss rooms come first.
    if (s.StageType != StageTypeAlternative && s.Stage == StageNine)
    {
        choice.Track = MusicFloorNine;
        return choice;
    }
    if (s.RoomType == ROOM_MINIBOSS || s.SurpriseMiniboss)
    {
        choice.Track = s.Clear ? MusicCleared : FightTrack(s);
        return choice;
    }
    // A result of 0 means no track of its own, and the search goes on below.
    if (const int32_t special = SpecialRoomTrack(s.RoomType))
    {
        choice.Track = special;
        return choice;
    }
    if (s.RoomType == ROOM_CHALLENGE)
    {
        // An uncleared challenge room sets only the jingle and leaves Track at 0, so Apply queues
        // nothing after it.
        if (s.Clear)
            choice.Track = MusicCleared;
        else
            choice.Jingle = MusicChallengeJingle;
        return choice;
    }
    // The mask gives 0 to 3, one of four consecutive jingles. There is no return here, so the
    // floor track is still chosen and follows the jingle.
    if (s.RoomType == ROOM_TREASURE && s.FirstVisit)
        choice.Jingle = MusicTreasureJingle + static_cast<int32_t>(Random() & 3);
    choice.Track = FloorTrack(s.Stage, s.StageType);
    return choice;
}

void RoomMusic::Apply(Music& music, const Choice& choice, float pitch, bool fastMusicChallenge)
{
    // In this state the track is only queued and a chosen jingle is dropped.
    if (music.GetCurrentMusicID() == MusicQueueOnly)
        music.Queue(choice.Track);
    else if (choice.Jingle != 0)
    {
        music.Crossfade(choice.Jingle);
        if (choice.Track != 0)
            music.Queue(choice.Track);
    }
    else if (choice.Track == 0)
        music.ClearMusicIds();
    else if (choice.Track != music.GetQueuedMusicID())
        music.Crossfade(choice.Track);
    // Exact comparison works for PitchFactor's result, which is the literal 1 when nothing changes
    // the pitch. Track 0 is among the fixed ones, so a choice without a track resets the pitch
    // unless the fast music challenge is on.
    if (pitch == 1.0f)
        music.ResetPitch();
    else if (fastMusicChallenge || !HasFixedPitch(choice.Track))
        music.PitchSlide(pitch);
    else
        music.ResetPitch();
}

float RoomMusic::PitchFactor(bool slowItem, bool fastChallenge, int32_t brokenWatchState)
{
    // The first match wins: the slow item beats the challenge, and both beat the broken watch.
    if (slowItem)
        return kSlowPitch;
    if (fastChallenge)
        return kFastPitch;
    if (brokenWatchState == 1)
        return kSlowPitch;
    if (brokenWatchState == 2)
        return kFastPitch;
    return 1.0f;
}
