/*
 * Measures the processor time of single draws and adds it up by kind. Begin waits for the GL and
 * reads the clock; End waits again and books the difference under a name built from the draw's
 * properties, which FindOrAdd turns into a slot. The two share one start time, so timed draws
 * cannot be nested.
 */
#include "Graphics/PC/DrawTimer.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "Graphics/PC/Manager.h"

namespace ZIRK::Graphics {

DrawTimer g_DrawTimer;

namespace {

constexpr uint32_t kIndicesPerQuad = 6;

double ProcessCpuSeconds()
{
    timespec now = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void WaitForGL()
{
    if (g_GraphicsManager.HasContext())
        glFinish();
}

} // namespace

void DrawTimer::Reset()
{
    for (Kind& kind : m_kinds)
        kind = Kind();
    m_kindCount = 0;
}

void DrawTimer::Begin()
{
    WaitForGL();
    m_drawSince = ProcessCpuSeconds();
}

void DrawTimer::End(const char* target, const char* image, const uint32_t (&blend)[4], bool depthTested,
                    uint32_t indices)
{
    WaitForGL();
    // Read before the name is built, so that the formatting is not charged to the draw.
    const double seconds = ProcessCpuSeconds() - m_drawSince;
    char name[kNameSize];
    // Names are cut to 111 characters, so kinds that differ only beyond that are counted as one.
    std::snprintf(name, sizeof(name), "%s <- %s [%u %u %u %u]%s", target != nullptr ? target : "-",
                  image != nullptr ? image : "-", blend[0], blend[1], blend[2], blend[3], depthTested ? " depth" : "");
    Kind& kind = m_kinds[FindOrAdd(name)];
    kind.CpuSeconds += seconds;
    ++kind.Draws;
    // Two triangles make a quad: 600 indices count as 100 quads.
    kind.Quads += indices / kIndicesPerQuad;
}

bool DrawTimer::Holds(const char* image) const
{
    return image != nullptr && std::strstr(image, m_leftOut) != nullptr;
}

int DrawTimer::FindOrAdd(const char* name)
{
    for (int i = 0; i < m_kindCount; ++i)
    {
        if (std::strcmp(m_kinds[i].Name, name) == 0)
            return i;
    }
    // Beyond the capacity the time goes to the last kind rather than nowhere.
    if (m_kindCount == kMaxKinds)
        return kMaxKinds - 1;
    std::snprintf(m_kinds[m_kindCount].Name, kNameSize, "%s", name);
    return m_kindCount++;
}

} // namespace ZIRK::Graphics
