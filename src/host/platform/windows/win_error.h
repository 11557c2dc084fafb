#pragma once

#include <string>

namespace tiko::platform::windows {

// The system's message for a Win32 error code (GetLastError, LSTATUS, HRESULT) as UTF-8,
// without the trailing line break; "Windows error 0x…" when the system has no text for it.
std::string systemErrorText(unsigned long code);

} // namespace tiko::platform::windows
