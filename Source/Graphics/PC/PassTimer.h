#pragma once

#include <cstdint>

namespace ZIRK::Graphics {

// CPU time of the whole process per render pass, for the benchmarks. A mark waits until the
// GL has finished what was queued, so the time since the previous mark, the driver's raster
// threads included, belongs to the pass the previous mark began. Switched off (the default),
// a mark costs one test.
class PassTimer
{
public:
    static constexpr int kMaxPasses = 24;

    struct Pass
    {
        const char* Name = nullptr;
        double CpuSeconds = 0.0;
        uint32_t Count = 0;
    };

    void SetEnabled(bool on);
    bool IsEnabled() const { return m_enabled; }
    // Ends the running pass and begins the named one; null only ends the running pass.
    // Names are string literals: a pass is found again by its text.
    void Mark(const char* pass)
    {
        if (m_enabled)
            Switch(pass);
    }
    // Forgets every pass measured so far.
    void Reset();
    int GetPassCount() const { return m_passCount; }
    const Pass& GetPass(int index) const { return m_passes[index]; }

private:
    void Switch(const char* pass);
    int FindOrAdd(const char* name);

    bool m_enabled = false;
    Pass m_passes[kMaxPasses];
    int m_passCount = 0;
    int m_running = -1;
    double m_runningSince = 0.0;
};

extern PassTimer g_PassTimer;

} // namespace ZIRK::Graphics
