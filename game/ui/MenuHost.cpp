/*
 * Holds the pointer through which the menus reach the application.
 */
#include "ui/MenuHost.h"

MenuHost* g_MenuHost = nullptr;
