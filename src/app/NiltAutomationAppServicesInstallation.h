#pragma once

namespace nilt {

// Gives the automation tools the shell's file open and project open.
// Called once at start-up; calling it again changes nothing.
void installAutomationAppServices();

} // namespace nilt
