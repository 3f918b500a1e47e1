#pragma once

#include <cstdint>

#include "Video/TheoraAudioInterfaceFactoryZIRK.h"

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

// The engine's system service: drives the video player's clock.
class Manager : public ManagerBase
{
public:
    // Installs the video player's audio output with 16 precached frames per
    // clip; called last by the engine start-up.
    bool Init() override;
    // Advances the video player by the time since the previous call.
    void Update() override;

private:
    TheoraAudioInterfaceFactoryZIRK m_audioFactory;
    uint32_t m_lastUpdateMs = 0;
};

extern Manager g_SystemManager;

} // namespace ZIRK::System
