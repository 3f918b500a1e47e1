/*
 * Keeps a stack of render targets so that code can draw into its own target and then return to the
 * previous one. Each push reads the graphics manager's current target and each pop hands the
 * newest entry back, so the calls must be paired.
 */
#include "Graphics/RenderTargetStack.h"

#include <vector>

#include "Graphics/FrameLists.h"
#include "Graphics/PC/Manager.h"
#include "System/Log.h"

namespace ZIRK::Graphics {

namespace {

constexpr size_t kExpectedDepth = 16;

struct SavedTarget
{
    ImageBase* Image;
    bool UseScreenProjection;
};

std::vector<SavedTarget>& Stack()
{
    // Built on the first call, with room for 32 entries before the vector has to grow.
    static std::vector<SavedTarget> stack = [] {
        std::vector<SavedTarget> reserved;
        reserved.reserve(kExpectedDepth * 2);
        return reserved;
    }();
    return stack;
}

} // namespace

void PushRenderTarget()
{
    std::vector<SavedTarget>& stack = Stack();
    // Depth 16 is only a reporting limit: the entry is still pushed, so the matching pop finds it.
    if (stack.size() >= kExpectedDepth)
        Log(LOG_ASSERT, "PushRenderTarget: stack overflow!\n");
    SavedTarget saved = {nullptr, true};
    g_GraphicsManager.GetRenderTarget(saved.Image, saved.UseScreenProjection);
    stack.push_back(saved);
}

void PopRenderTarget()
{
    std::vector<SavedTarget>& stack = Stack();
    if (stack.empty())
    {
        // Nothing was saved: the current target stays as it is.
        Log(LOG_ASSERT, "PopRenderTarget: stack is empty!\n");
        return;
    }
    // Copied, because pop_back destroys the entry.
    const SavedTarget saved = stack.back();
    stack.pop_back();
    if (saved.Image != nullptr)
        g_GraphicsManager.SetRenderTarget(saved.Image, saved.UseScreenProjection);
    else
        g_GraphicsManager.ResetRenderTarget();
}

size_t GetRenderTargetStackDepth()
{
    return Stack().size();
}

void FlushQueuedDraws()
{
    g_FrameLists.FlushBatches();
    g_FrameLists.ClearDrawList();
}

} // namespace ZIRK::Graphics
