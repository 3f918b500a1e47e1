#pragma once

#include <cstddef>
#include <cstdint>

#include "animation/AnmFrame.h"
#include "animation/AnmLayerFrame.h"

// The little-endian records of the animation bundle, shared by its reader and its writer.
// Scales are stored as factors and colours as 0..1; frames carry no colorize.
struct AnmBundleFormat
{
    static constexpr uint32_t kFrameRecordSize = 54;
    static constexpr uint32_t kLayerFrameRecordSize = 78;
    static constexpr uint32_t kMaxStringLength = 0xFFFF;

    // The size and checksum of the anm2 text a record was made from, so that the game can
    // tell its loose copy unchanged without parsing it; zero when unknown, which no text has.
    struct SourceStamp
    {
        uint32_t Size = 0;
        uint32_t Checksum = 0;

        bool operator==(const SourceStamp&) const = default;
    };
    static SourceStamp StampOf(const void* text, size_t size);

    static void EncodeFrame(const AnmFrame& frame, uint8_t* out);
    static void DecodeFrame(const uint8_t* in, AnmFrame& frame);
    static void EncodeLayerFrame(const AnmLayerFrame& frame, uint8_t* out);
    static void DecodeLayerFrame(const uint8_t* in, AnmLayerFrame& frame);

    static uint16_t GetU16(const uint8_t* in);
    static uint32_t GetU32(const uint8_t* in);
    static float GetF32(const uint8_t* in);
    static void PutU16(uint8_t* out, uint16_t value);
    static void PutU32(uint8_t* out, uint32_t value);
    static void PutF32(uint8_t* out, float value);
};
