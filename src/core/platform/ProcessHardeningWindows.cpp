#include <qt_windows.h>

#include "platform/ProcessHardening.h"

namespace qs {
namespace {

// An exception that nothing handled ends the process at once with its code:
// Windows Error Reporting, which would otherwise write a dump of the
// process's memory for the user or the administrator, never sees it.
LONG WINAPI endWithoutDump(EXCEPTION_POINTERS* exception) {
  ::TerminateProcess(::GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void ProcessHardening::apply() {
  // No box of the system's for a crash either: the process just ends.
  ::SetErrorMode(::GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX |
                 SEM_NOOPENFILEERRORBOX);
  ::SetUnhandledExceptionFilter(endWithoutDump);
  // What still reaches Windows Error Reporting (a fail-fast ends a process
  // without the filter) goes without the heap, where the secrets are
  // (WER_FAULT_REPORTING_FLAG_NOHEAP); taken where Windows has it.
  if (const HMODULE wer = ::LoadLibraryW(L"wer.dll")) {
    using SetFlags = HRESULT(WINAPI*)(DWORD);
    if (const auto setFlags = reinterpret_cast<SetFlags>(
            reinterpret_cast<void*>(::GetProcAddress(wer, "WerSetFlags"))))
      setFlags(1);
  }
}

}  // namespace qs
