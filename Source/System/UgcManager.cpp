#include "System/UgcManager.h"

namespace ZIRK::System {

UgcManager g_UgcManager;

} // namespace ZIRK::System
