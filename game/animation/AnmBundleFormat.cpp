/*
 * Turns frames into fixed-size records and back, and stamps a text with its size and checksum.
 * Encoding and decoding move a cursor through one record, first the fields of the frame type and
 * then a tail common to both types, so each pair must name its fields in the same order. Numbers
 * are put together from single bytes by shifts, which keeps the layout independent of the
 * machine's byte order. No bounds are checked: the caller provides room for a whole record.
 */
#include "animation/AnmBundleFormat.h"

#include <cstring>
#include <initializer_list>

namespace {

// Field by field through one record; each call moves the cursor past its field.
void WriteF32(uint8_t*& out, float value)
{
    AnmBundleFormat::PutF32(out, value);
    out += 4;
}

// The bits pass through unchanged: -1 is stored as four bytes of 0xFF, and ReadI32 turns them back
// into -1.
void WriteI32(uint8_t*& out, int32_t value)
{
    AnmBundleFormat::PutU32(out, static_cast<uint32_t>(value));
    out += 4;
}

void WriteBool(uint8_t*& out, bool value)
{
    *out++ = value ? 1 : 0;
}

float ReadF32(const uint8_t*& in)
{
    const float value = AnmBundleFormat::GetF32(in);
    in += 4;
    return value;
}

int32_t ReadI32(const uint8_t*& in)
{
    const int32_t value = static_cast<int32_t>(AnmBundleFormat::GetU32(in));
    in += 4;
    return value;
}

bool ReadBool(const uint8_t*& in)
{
    return *in++ != 0;
}

// The tail is 38 bytes: delay 4, visible 1, tint 16, offset 12, rotation 4, interpolated 1. After
// the 4 leading floats of a frame that makes 54, after the 10 of a layer frame 78; a field added
// here must also change both record sizes and ReadCommonTail.
template <typename Frame>
void WriteCommonTail(uint8_t*& out, const Frame& frame)
{
    WriteI32(out, frame.Delay);
    WriteBool(out, frame.Visible);
    for (float tint : frame.Color.Tint)
        WriteF32(out, tint);
    for (float offset : frame.Color.Offset)
        WriteF32(out, offset);
    WriteF32(out, frame.Rotation);
    WriteBool(out, frame.Interpolated);
}

template <typename Frame>
void ReadCommonTail(const uint8_t*& in, Frame& frame)
{
    frame.Delay = ReadI32(in);
    frame.Visible = ReadBool(in);
    // The record holds only tint and offset, so the rest of the colour is reset in case the frame
    // is being reused.
    frame.Color.Reset();
    for (float& tint : frame.Color.Tint)
        tint = ReadF32(in);
    for (float& offset : frame.Color.Offset)
        offset = ReadF32(in);
    frame.Rotation = ReadF32(in);
    frame.Interpolated = ReadBool(in);
}

} // namespace

void AnmBundleFormat::EncodeFrame(const AnmFrame& frame, uint8_t* out)
{
    for (float value : {frame.XPosition, frame.YPosition, frame.XScale, frame.YScale})
        WriteF32(out, value);
    WriteCommonTail(out, frame);
}

void AnmBundleFormat::DecodeFrame(const uint8_t* in, AnmFrame& frame)
{
    for (float* value : {&frame.XPosition, &frame.YPosition, &frame.XScale, &frame.YScale})
        *value = ReadF32(in);
    ReadCommonTail(in, frame);
}

void AnmBundleFormat::EncodeLayerFrame(const AnmLayerFrame& frame, uint8_t* out)
{
    for (float value : {frame.XCrop, frame.YCrop, frame.Width, frame.Height, frame.XPosition, frame.YPosition,
                        frame.XScale, frame.YScale, frame.XPivot, frame.YPivot})
        WriteF32(out, value);
    WriteCommonTail(out, frame);
}

void AnmBundleFormat::DecodeLayerFrame(const uint8_t* in, AnmLayerFrame& frame)
{
    for (float* value : {&frame.XCrop, &frame.YCrop, &frame.Width, &frame.Height, &frame.XPosition, &frame.YPosition,
                         &frame.XScale, &frame.YScale, &frame.XPivot, &frame.YPivot})
        *value = ReadF32(in);
    ReadCommonTail(in, frame);
}

uint16_t AnmBundleFormat::GetU16(const uint8_t* in)
{
    return static_cast<uint16_t>(in[0] | (in[1] << 8));
}

// Each byte is widened before its shift, since a top byte of 0x80 or more would not fit a signed
// int. The bytes 78 56 34 12 give 0x12345678.
uint32_t AnmBundleFormat::GetU32(const uint8_t* in)
{
    return static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 8) | (static_cast<uint32_t>(in[2]) << 16) |
           (static_cast<uint32_t>(in[3]) << 24);
}

float AnmBundleFormat::GetF32(const uint8_t* in)
{
    const uint32_t bits = GetU32(in);
    float value;
    // Copies the bit pattern; a pointer cast would break the aliasing rules.
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

void AnmBundleFormat::PutU16(uint8_t* out, uint16_t value)
{
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
}

void AnmBundleFormat::PutU32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

void AnmBundleFormat::PutF32(uint8_t* out, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    PutU32(out, bits);
}

AnmBundleFormat::SourceStamp AnmBundleFormat::StampOf(const void* text, size_t size)
{
    // 32-bit FNV-1a: a changed byte anywhere changes the sum.
    constexpr uint32_t kOffsetBasis = 2166136261u;
    constexpr uint32_t kPrime = 16777619u;
    uint32_t checksum = kOffsetBasis;
    const auto* bytes = static_cast<const uint8_t*>(text);
    // The product wraps modulo 2^32. An empty text skips the loop and keeps the basis as its
    // checksum, so even its stamp differs from the all-zero one.
    for (size_t i = 0; i < size; ++i)
        checksum = (checksum ^ bytes[i]) * kPrime;
    return SourceStamp{static_cast<uint32_t>(size), checksum};
}
