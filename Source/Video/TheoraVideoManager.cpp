#include "Video/TheoraVideoManager.h"

TheoraVideoManager g_TheoraVideoManager;

void TheoraVideoManager::update(float)
{
}
