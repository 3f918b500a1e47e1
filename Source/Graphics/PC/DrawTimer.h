#pragma once

#include <cstdint>

namespace ZIRK::Graphics {

// CPU time of the whole process per kind of draw, for the benchmarks: a kind is the target
// drawn into, the image drawn from, the blend factors and whether depth was tested. Switched on, each draw waits for the
// GL before and after it, so its time, the driver's raster threads included, is its own; the
// waits slow the frame down, so these figures rank the draws rather than add up to a frame.
// Switched off (the default), a draw costs one test.
class DrawTimer
{
public:
    static constexpr int kMaxKinds = 64;
    static constexpr int kNameSize = 112;

    struct Kind
    {
        char Name[kNameSize] = {};
        double CpuSeconds = 0.0;
        uint32_t Draws = 0;
        uint32_t Quads = 0;
    };

    void SetEnabled(bool on) { m_enabled = on; }
    // Draws from images whose path holds the text are left out, so that a frame without them
    // shows what they cost in a frame that is not slowed down by waits; null leaves out none.
    void SetLeftOut(const char* text) { m_leftOut = text; }
    bool LeavesOut(const char* image) const { return m_leftOut != nullptr && Holds(image); }
    bool IsEnabled() const { return m_enabled; }
    // Waits for what was queued before the draw, so that none of it is charged to the draw.
    void BeginDraw()
    {
        if (m_enabled)
            Begin();
    }
    // Waits for the draw and charges its time to its kind; a null name is drawn as "-".
    void EndDraw(const char* target, const char* image, const uint32_t (&blend)[4], bool depthTested,
                 uint32_t indices)
    {
        if (m_enabled)
            End(target, image, blend, depthTested, indices);
    }
    void Reset();
    int GetKindCount() const { return m_kindCount; }
    const Kind& GetKind(int index) const { return m_kinds[index]; }

private:
    void Begin();
    void End(const char* target, const char* image, const uint32_t (&blend)[4], bool depthTested, uint32_t indices);
    int FindOrAdd(const char* name);
    bool Holds(const char* image) const;

    bool m_enabled = false;
    const char* m_leftOut = nullptr;
    Kind m_kinds[kMaxKinds];
    int m_kindCount = 0;
    double m_drawSince = 0.0;
};

extern DrawTimer g_DrawTimer;

} // namespace ZIRK::Graphics
