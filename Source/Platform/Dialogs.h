#pragma once

namespace ZIRK::Platform {

// There is no blocking dialog here: the message goes to stderr and the log,
// so an unattended run reports it too.
void ShowMessageBox(const char* text, const char* title);

} // namespace ZIRK::Platform
