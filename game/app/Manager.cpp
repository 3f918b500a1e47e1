#include "app/Manager.h"

Manager* g_Manager = nullptr;
