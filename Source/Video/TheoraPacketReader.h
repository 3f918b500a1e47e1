#pragma once

#include <cstdint>

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

class TheoraDataSource;

// The container side of a clip: splits an Ogg file into its first Theora stream and its
// first Vorbis stream (if any) and hands out their packets. Every byte comes from the data
// source and is untrusted; a file that ends or breaks inside its headers is refused.
class TheoraPacketReader
{
public:
    TheoraPacketReader();
    ~TheoraPacketReader();
    TheoraPacketReader(const TheoraPacketReader&) = delete;
    TheoraPacketReader& operator=(const TheoraPacketReader&) = delete;

    // Reads every header packet; false (with a logged reason) when the file has no
    // usable video stream.
    bool ReadHeaders(TheoraDataSource* source, const char* name);

    // The next packet of a stream; false at the end of the file. Audio reads further
    // into the file only when readMore is set, so it never runs ahead of the video.
    bool NextVideoPacket(ogg_packet& packet);
    bool NextAudioPacket(ogg_packet& packet, bool readMore);

    // The highest granule position of the video stream in the whole file, -1 without one;
    // the read position is kept.
    int64_t ScanLastVideoGranule();

    bool HasAudio() const { return m_hasAudio; }
    // The video stream's last packet was read: a file that ends without it was cut short.
    bool IsVideoComplete() const { return m_videoComplete; }
    // Pages went missing or were damaged somewhere in the file.
    bool HasLostData() const { return m_lostData; }
    const th_info& GetVideoInfo() const { return m_videoInfo; }
    th_setup_info* GetVideoSetup() const { return m_videoSetup; }
    vorbis_info& GetAudioInfo() { return m_audioInfo; }

private:
    static constexpr int kReadChunk = 4096;

    bool ReadPage(ogg_page& page);
    void FeedPage(ogg_page& page);
    bool ReadStreamStarts(ogg_page& firstDataPage, bool& hasDataPage);
    bool AdoptStream(ogg_page& page);
    bool ReadRemainingHeaders(const char* name);
    bool TakeVideoHeaders();
    bool TakeAudioHeaders();
    bool NextPacket(ogg_stream_state& stream, ogg_packet& packet, bool readMore);
    void DropAudio();

    TheoraDataSource* m_source = nullptr;
    ogg_sync_state m_sync;
    ogg_stream_state m_videoStream;
    ogg_stream_state m_audioStream;
    bool m_hasVideo = false;
    bool m_hasAudio = false;
    bool m_videoComplete = false;
    bool m_lostData = false;
    int m_videoHeaders = 0;
    int m_audioHeaders = 0;
    th_info m_videoInfo;
    th_comment m_videoComment;
    th_setup_info* m_videoSetup = nullptr;
    vorbis_info m_audioInfo;
    vorbis_comment m_audioComment;
};
