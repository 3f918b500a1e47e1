#include "ui/RunOverlayHost.h"

RunOverlayHost* g_RunOverlayHost = nullptr;
