#include "app/Manager.h"

Manager* g_Manager = nullptr;

void Manager::Update()
{
    ++m_frameCounter;
}

void PlaySound(int id, float volume, int frameDelay, bool loop, float pitch)
{
    if (g_Manager != nullptr)
        g_Manager->GetSFXManager().Play(id, volume, frameDelay, loop, pitch);
}
