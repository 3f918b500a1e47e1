#include "System/Thread.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>
#include <pthread.h>
#include <semaphore>
#include <sys/resource.h>

#include "System/Log.h"

namespace ZIRK::System {

namespace {

// Nice steps for the five priority classes, lowest first.
constexpr int kNiceSteps[5] = {10, 5, 0, -5, -10};
constexpr int kNiceMin = -20;
constexpr int kNiceMax = 19;

int NiceStepFor(int priority)
{
    return priority >= THREAD_PRIORITY_LOWEST && priority <= THREAD_PRIORITY_HIGHEST ? kNiceSteps[priority] : 0;
}

} // namespace

// Shared by the owner and the new thread; whoever lets go last frees it, so
// a thread left running after its owner started another can still finish.
struct ThreadStartBlock
{
    ThreadEntry entry = nullptr;
    void* argument = nullptr;
    int niceStep = 0;
    std::atomic<int> references{2};
    std::atomic<bool> running{false};
    std::binary_semaphore started{0};
    bool priorityApplied = false;

    void Release()
    {
        if (references.fetch_sub(1) == 1)
            delete this;
    }
};

struct NativeThread
{
    pthread_t handle{};
    ThreadStartBlock* block = nullptr;
};

namespace {

// Linux keeps a nice value per thread; a thread may always lower its
// priority, while raising it needs a privilege ordinary users lack. Then it
// stays at normal priority, which is what the other systems give it too.
bool ApplyPriority(int niceStep)
{
    if (niceStep == 0)
        return true;
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, 0);
    if (current == -1 && errno != 0)
        return false;
    int wanted = current + niceStep;
    wanted = wanted < kNiceMin ? kNiceMin : (wanted > kNiceMax ? kNiceMax : wanted);
    if (setpriority(PRIO_PROCESS, 0, wanted) == 0)
        return true;
    if (niceStep < 0 && (errno == EACCES || errno == EPERM))
    {
        Log(LOG_WARN, "Raising a thread's priority is not permitted; it runs at normal priority\n");
        return true;
    }
    Log(LOG_ERROR, "Could not set a thread's priority: %s\n", std::strerror(errno));
    return false;
}

void* ThreadProcedure(void* parameter)
{
    ThreadStartBlock* block = static_cast<ThreadStartBlock*>(parameter);
    block->priorityApplied = ApplyPriority(block->niceStep);
    block->running = true;
    block->started.release();
    block->entry(block->argument);
    block->running = false;
    block->Release();
    return nullptr;
}

} // namespace

Thread::~Thread()
{
    Stop();
}

void Thread::ReleaseNativeThread(bool wait)
{
    if (m_native == nullptr)
        return;
    if (wait)
        pthread_join(m_native->handle, nullptr);
    else
        pthread_detach(m_native->handle);
    m_native->block->Release();
    delete m_native;
    m_native = nullptr;
}

bool Thread::Start(ThreadEntry entry, int priority, uint32_t, void* argument)
{
    const bool stillRunning = IsRunning();
    if (stillRunning)
        Log(LOG_ASSERT, "Trying to start a thread when there's already one running!");
    // A thread still running here is the caller's error; it is let go and
    // finishes on its own.
    ReleaseNativeThread(!stillRunning);
    if (entry == nullptr)
        return false;

    NativeThread* native = new (std::nothrow) NativeThread();
    ThreadStartBlock* block = new (std::nothrow) ThreadStartBlock();
    if (native == nullptr || block == nullptr)
    {
        delete native;
        delete block;
        return false;
    }
    block->entry = entry;
    block->argument = argument;
    block->niceStep = NiceStepFor(priority);
    native->block = block;
    if (pthread_create(&native->handle, nullptr, ThreadProcedure, block) != 0)
    {
        Log(LOG_ERROR, "Could not create a thread\n");
        delete block;
        delete native;
        return false;
    }
    block->started.acquire();
    m_native = native;
    return block->priorityApplied;
}

void Thread::Stop()
{
    ReleaseNativeThread(true);
}

bool Thread::IsRunning() const
{
    return m_native != nullptr && m_native->block->running;
}

} // namespace ZIRK::System
