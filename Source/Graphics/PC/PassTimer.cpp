#include "Graphics/PC/PassTimer.h"

#include <epoxy/gl.h>

#include <cstring>
#include <ctime>

#include "Graphics/PC/Manager.h"

namespace ZIRK::Graphics {

PassTimer g_PassTimer;

namespace {

// Every thread of the process counts, so the software rasteriser's threads are included.
double ProcessCpuSeconds()
{
    timespec now = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace

void PassTimer::SetEnabled(bool on)
{
    m_enabled = on;
    m_running = -1;
}

void PassTimer::Reset()
{
    for (Pass& pass : m_passes)
        pass = Pass();
    m_passCount = 0;
    m_running = -1;
}

void PassTimer::Switch(const char* pass)
{
    if (g_GraphicsManager.HasContext())
        glFinish();
    const double now = ProcessCpuSeconds();
    if (m_running >= 0)
    {
        m_passes[m_running].CpuSeconds += now - m_runningSince;
        ++m_passes[m_running].Count;
    }
    m_running = pass != nullptr ? FindOrAdd(pass) : -1;
    m_runningSince = now;
}

int PassTimer::FindOrAdd(const char* name)
{
    for (int i = 0; i < m_passCount; ++i)
    {
        if (m_passes[i].Name == name || std::strcmp(m_passes[i].Name, name) == 0)
            return i;
    }
    // Beyond the capacity the time goes to the last pass rather than nowhere.
    if (m_passCount == kMaxPasses)
        return kMaxPasses - 1;
    m_passes[m_passCount].Name = name;
    return m_passCount++;
}

} // namespace ZIRK::Graphics
