#include "ui/MenuManager.h"

MenuManager* g_MenuManager = nullptr;
