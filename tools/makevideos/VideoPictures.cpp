/*
 * Paints small animated test and scene pictures and turns them into complete video files as byte
 * strings. Each encode function creates a VideoEncoder, repaints one Picture per frame and passes
 * it to AddFrame, then adds sine tones and returns what Finish gives. The picture can be reused
 * because AddFrame converts it into the encoder's own buffer before returning. Results of the
 * single add calls are not looked at; an encoder that never became ready shows up as an empty
 * string from Finish.
 */
#include "VideoPictures.h"

#include <cmath>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;

// Rows are packed at three bytes a pixel, the layout AddFrame expects.
struct Picture
{
    int width;
    int height;
    std::vector<uint8_t> rgb;

    Picture(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w * h * 3)) {}
    void Set(int x, int y, float r, float g, float b)
    {
        // Points outside the picture are ignored, so painters may draw over the edge.
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        uint8_t* p = &rgb[static_cast<size_t>((y * width + x) * 3)];
        // Clamped before the cast, since converting a float outside the range of uint8_t is
        // undefined. The flame in PaintDescent does go above 255.
        p[0] = static_cast<uint8_t>(std::fmin(255.0f, std::fmax(0.0f, r)));
        p[1] = static_cast<uint8_t>(std::fmin(255.0f, std::fmax(0.0f, g)));
        p[2] = static_cast<uint8_t>(std::fmin(255.0f, std::fmax(0.0f, b)));
    }
};

// Adds sound made of sine partials: frequency, amplitude; faded in and out.
void AddTones(VideoEncoder& encoder, const VideoSpec& spec, float seconds, const float* partials, int count)
{
    const int frames = static_cast<int>(seconds * static_cast<float>(spec.sampleRate));
    std::vector<float> samples(static_cast<size_t>(frames * spec.channels));
    for (int i = 0; i < frames; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(spec.sampleRate);
        // Ramps up over the first 0.05 s and down over the last, so the sound doesn't click at its
        // ends; at 0.01 s the factor is 0.2.
        const float edge = std::fmin(1.0f, std::fmin(t * 20.0f, (seconds - t) * 20.0f));
        float value = 0.0f;
        for (int p = 0; p < count; ++p)
            value += partials[p * 2 + 1] * std::sin(2.0f * kPi * partials[p * 2] * t);
        for (int c = 0; c < spec.channels; ++c)
            samples[static_cast<size_t>(i * spec.channels + c)] = value * edge;
    }
    // With 0 channels the buffer is empty and AddSound turns it down, which leaves the video
    // silent.
    encoder.AddSound(samples.data(), frames);
}

// Brick rows of a shaft scrolling upwards, and a lantern's warm glow in the middle.
void PaintDescent(Picture& picture, int frame)
{
    const int scroll = frame * 2;
    const float cx = picture.width * 0.5f;
    const float cy = picture.height * 0.55f + std::sin(frame * 0.3f) * 2.0f;
    for (int y = 0; y < picture.height; ++y)
    {
        // Rows are counted in scrolled coordinates, so a brick keeps its shade as it moves up. In
        // frame 3, y = 2 gives 8: row 1, on its mortar line.
        const int row = (y + scroll) / 8;
        const bool mortarRow = (y + scroll) % 8 == 0;
        for (int x = 0; x < picture.width; ++x)
        {
            // Odd rows are shifted by 8, half of a 16-pixel brick.
            const bool mortar = mortarRow || (x + (row % 2) * 8) % 16 == 0;
            // The remainder 0 .. 4 gives five shades from 48 to 64.
            const float stone = mortar ? 22.0f : 48.0f + static_cast<float>((row * 7 + x / 16) % 5) * 4.0f;
            const float dx = (static_cast<float>(x) - cx) / 40.0f;
            const float dy = (static_cast<float>(y) - cy) / 40.0f;
            // The glow reaches 40 pixels from the centre. The factor of 8 below shrinks the flame
            // to 5.
            const float glow = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            const float flame = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) * 8.0f);
            picture.Set(x, y, stone * (0.3f + glow) + flame * 255.0f, stone * (0.25f + glow * 0.8f) + flame * 200.0f,
                        stone * (0.3f + glow * 0.4f) + flame * 80.0f);
        }
    }
}

// Hills in front of a sky that brightens while the sun climbs.
void PaintDawn(Picture& picture, int frame, int frames)
{
    // Runs from 0 to just under 1; the last of 45 frames has 44 / 45.
    const float rise = static_cast<float>(frame) / static_cast<float>(frames);
    const float sunX = picture.width * 0.5f;
    // y grows downwards, so the sun climbs as this falls: at height 96 from 86.4 to about 39.5.
    const float sunY = picture.height * (0.9f - rise * 0.5f);
    for (int y = 0; y < picture.height; ++y)
    {
        for (int x = 0; x < picture.width; ++x)
        {
            const float fx = static_cast<float>(x);
            const float hill = picture.height * 0.7f + std::sin(fx * 0.06f) * 6.0f + std::sin(fx * 0.023f) * 9.0f;
            // Hills are tested before the sun and so cover it. At height 96 the sun starts hidden,
            // as the hills in the middle reach up to about y = 70.
            if (static_cast<float>(y) > hill)
            {
                picture.Set(x, y, 30.0f + rise * 40.0f, 60.0f + rise * 70.0f, 30.0f + rise * 20.0f);
                continue;
            }
            const float dx = fx - sunX;
            const float dy = static_cast<float>(y) - sunY;
            // Compares squares to avoid a root; the radius is 10 pixels.
            const bool sun = dx * dx + dy * dy < 100.0f;
            const float height = static_cast<float>(y) / static_cast<float>(picture.height);
            const float r = sun ? 255.0f : 60.0f + rise * 180.0f * (1.0f - height * 0.3f);
            const float g = sun ? 230.0f : 40.0f + rise * 130.0f;
            const float b = sun ? 120.0f : 90.0f + rise * 120.0f * height;
            picture.Set(x, y, r, g, b);
        }
    }
}

} // namespace

// Depends on the frame number alone, so the colour of a frame can be worked out again elsewhere.
// Frame 6 gives 288 % 256 = 32, then 223 and 64. The sequence repeats after 16 frames.
void PatternColour(int frame, uint8_t rgb[3])
{
    rgb[0] = static_cast<uint8_t>((frame * 48) % 256);
    rgb[1] = static_cast<uint8_t>(255 - (frame * 48) % 256);
    rgb[2] = static_cast<uint8_t>(frame % 2 == 0 ? 64 : 192);
}

std::string EncodePatternVideo(const VideoSpec& spec, int frames, float soundSeconds)
{
    VideoEncoder encoder(spec);
    Picture picture(spec.width, spec.height);
    for (int k = 0; k < frames; ++k)
    {
        uint8_t colour[3];
        PatternColour(k, colour);
        for (int i = 0; i < spec.width * spec.height; ++i)
            for (int c = 0; c < 3; ++c)
                picture.rgb[static_cast<size_t>(i * 3 + c)] = colour[c];
        encoder.AddFrame(picture.rgb.data());
    }
    // The sound's length is independent of the picture's, so either may outlast the other.
    if (spec.channels > 0 && soundSeconds > 0.0f)
    {
        const float tone[] = {440.0f, 0.3f};
        AddTones(encoder, spec, soundSeconds, tone, 1);
    }
    return encoder.Finish();
}

std::string EncodeDescentVideo()
{
    VideoSpec spec;
    spec.width = 160;
    spec.height = 96;
    spec.framesPerSecond = 15;
    spec.channels = 1;
    // 45 frames at 15 per second last 3 s.
    return EncodeDescentVideo(spec, 45);
}

std::string EncodeDescentVideo(const VideoSpec& spec, int frames)
{
    VideoEncoder encoder(spec);
    Picture picture(spec.width, spec.height);
    for (int k = 0; k < frames; ++k)
    {
        PaintDescent(picture, k);
        encoder.AddFrame(picture.rgb.data());
    }
    // A low drone under a slow fifth.
    const float drone[] = {55.0f, 0.25f, 110.0f, 0.12f, 164.8f, 0.08f};
    // The sound is as long as the pictures, which needs a frame rate above 0.
    AddTones(encoder, spec, static_cast<float>(frames) / static_cast<float>(spec.framesPerSecond), drone, 3);
    return encoder.Finish();
}

std::string EncodeDawnVideo()
{
    VideoSpec spec;
    spec.width = 160;
    spec.height = 96;
    spec.framesPerSecond = 15;
    spec.channels = 1;
    const int frames = 45;
    VideoEncoder encoder(spec);
    Picture picture(spec.width, spec.height);
    for (int k = 0; k < frames; ++k)
    {
        PaintDawn(picture, k, frames);
        encoder.AddFrame(picture.rgb.data());
    }
    // A bright major chord.
    const float chord[] = {261.6f, 0.12f, 329.6f, 0.1f, 392.0f, 0.1f};
    // The 3 s match 45 frames at 15 per second and must change along with them.
    AddTones(encoder, spec, 3.0f, chord, 3);
    return encoder.Finish();
}
