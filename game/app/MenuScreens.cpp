/*
 * Holds the registered menu factory and the current menus, which the Manager creates and deletes.
 */
#include "app/MenuScreens.h"

MenuScreens* g_MenuScreens = nullptr;

namespace {

MenuScreens::Factory s_factory = nullptr;

} // namespace

void MenuScreens::SetFactory(Factory factory)
{
    s_factory = factory;
}

MenuScreens* MenuScreens::Create()
{
    return s_factory != nullptr ? s_factory() : nullptr;
}
