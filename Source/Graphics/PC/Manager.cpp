#include "Graphics/PC/Manager.h"

namespace ZIRK::Graphics {

Manager g_GraphicsManager;

} // namespace ZIRK::Graphics
