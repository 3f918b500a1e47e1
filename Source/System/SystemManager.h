#pragma once

#include <cstdint>

namespace ZIRK::System {

constexpr uint32_t kTextInputIdle = 4;

struct TextInputRequest
{
    static constexpr int kMaxTitleLength = 256;

    uint32_t state = kTextInputIdle;
    wchar_t title[kMaxTitleLength] = L"Enter Text Here";
    uint32_t maxLength = 64;
    uint32_t extra[2] = {0, 0};
};

using EventCallback = void (*)(void* event, void* user);

class ManagerBase
{
public:
    static constexpr int kMaxCallbacks = 16;

    virtual ~ManagerBase() = default;
    virtual bool Init() = 0;
    virtual void Shutdown() { m_initialized = false; }
    virtual void Update() = 0;

    virtual void ShowTextInput(const TextInputRequest& request) { m_textInput = request; }
    virtual bool IsTextInputActive() const { return m_textInput.state != kTextInputIdle; }
    virtual void CancelTextInput() { m_textInput.state = kTextInputIdle; }
    virtual const wchar_t* GetTextInputResult() const { return L""; }

    // False (and logged) when the list is full.
    virtual bool AddCallback(EventCallback callback, void* user);
    // Removes the first pair registered with callback.
    virtual void RemoveCallback(EventCallback callback);
    // Calls every registered pair in the order they were added.
    virtual void DispatchEvent(void* event);

    bool IsInitialized() const { return m_initialized; }

protected:
    struct CallbackPair
    {
        EventCallback callback;
        void* user;
    };

    bool m_initialized = false;
    TextInputRequest m_textInput;
    CallbackPair m_callbacks[kMaxCallbacks] = {};
    int m_callbackCount = 0;
};

// Called by each update with the seconds since the previous one.
using FrameClock = void (*)(float seconds);

// The engine's system service: drives the clock of whoever installed one (the video player).
class Manager : public ManagerBase
{
public:
    // Starts the clock; called last by the engine start-up.
    bool Init() override;
    // Passes the time since the previous call to the installed clock.
    void Update() override;

    // Null takes the clock away.
    void SetFrameClock(FrameClock clock) { m_frameClock = clock; }
    FrameClock GetFrameClock() const { return m_frameClock; }

private:
    FrameClock m_frameClock = nullptr;
    uint32_t m_lastUpdateMs = 0;
};

extern Manager g_SystemManager;

} // namespace ZIRK::System
