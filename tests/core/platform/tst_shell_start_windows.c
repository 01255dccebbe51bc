/* The Windows program starter's core (src/platform/ShellStart.c) through the
   real shell: a program is started from its folder, with that folder as its
   working folder and its arguments whole; a program that is not there is
   answered at once with the system's code and text, the shell showing
   nothing of its own (a message box would hold the start, here for good).
   start_marker.exe, beside this program, stands for the module. Prints one
   line per case and exits non-zero when any fails. */
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <objbase.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "WindowsTestProgram.h"
#include "platform/ShellStart.h"

static wchar_t here[MAX_PATH];
static wchar_t temp_root[MAX_PATH];

/* A fresh folder holding the marker program under `name`. */
static int module_folder(wchar_t* folder, const wchar_t* name) {
  static int number;
  swprintf(folder, MAX_PATH, L"%ls\\Programas %d", temp_root, ++number);
  if (!CreateDirectoryW(folder, NULL)) return 0;
  wchar_t marker[MAX_PATH], copy[MAX_PATH];
  swprintf(marker, MAX_PATH, L"%lsstart_marker.exe", here);
  swprintf(copy, MAX_PATH, L"%ls\\%ls", folder, name);
  return CopyFileW(marker, copy, TRUE);
}

/* What the marker wrote, once the file is there (up to 20 s). */
static int read_marker(const wchar_t* folder, char* text, size_t size) {
  wchar_t path[MAX_PATH];
  swprintf(path, MAX_PATH, L"%ls\\started.txt", folder);
  for (int wait = 0; wait < 200; ++wait) {
    FILE* in = _wfopen(path, L"rb");
    if (in != NULL) {
      size_t got = fread(text, 1, size - 1, in);
      fclose(in);
      text[got] = '\0';
      return 1;
    }
    Sleep(100);
  }
  return 0;
}

static void starts(const char* name, const wchar_t* const* arguments, size_t count) {
  wchar_t folder[MAX_PATH];
  if (!module_folder(folder, L"Módulo Contab.exe"))
    return verdict(name, "cannot make the module's folder (%lu)", GetLastError());
  wchar_t text[512];
  unsigned long pid = 0;
  unsigned long code = qs_shell_start(NULL, folder, L"Módulo Contab.exe", arguments, count, text,
                                      sizeof text / sizeof text[0], &pid);
  if (code != 0) return verdict(name, "not started: %lu %s", code, utf8(text));
  if (pid == 0) return verdict(name, "started without its process id");
  if (text[0] != L'\0') return verdict(name, "gave a text for a start: %s", utf8(text));
  char written[8192];
  if (!read_marker(folder, written, sizeof written))
    return verdict(name, "the program wrote nothing within 20 s");
  char expected[8192];
  snprintf(expected, sizeof expected, "%lu\n%s\n", pid, utf8(folder));
  for (size_t i = 0; i < count; ++i) {
    strcat(expected, utf8(arguments[i]));
    strcat(expected, "\n");
  }
  /* The working folder as the system spells it may differ in case only. */
  if (_stricmp(written, expected) != 0)
    return verdict(name, "the program wrote [%s], not [%s]", written, expected);
  verdict(name, NULL);
}

struct Missing {
  const wchar_t* folder;
  unsigned long code;
  wchar_t text[512];
};

static DWORD WINAPI start_missing(void* parameter) {
  struct Missing* missing = parameter;
  CoInitializeEx(NULL, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  missing->code = qs_shell_start(NULL, missing->folder, L"Ausente.exe", NULL, 0, missing->text,
                                 sizeof missing->text / sizeof missing->text[0], NULL);
  CoUninitialize();
  return 0;
}

static void missing_program(void) {
  const char* name = "a missing program: the system's code and text, nothing shown";
  wchar_t folder[MAX_PATH];
  if (!module_folder(folder, L"Outro.exe"))
    return verdict(name, "cannot make the module's folder (%lu)", GetLastError());
  struct Missing missing = {folder, 0, L""};
  HANDLE thread = CreateThread(NULL, 0, start_missing, &missing, 0, NULL);
  if (WaitForSingleObject(thread, 20000) != WAIT_OBJECT_0)
    return verdict(name, "the start did not return within 20 s (a message box of the shell's?)");
  CloseHandle(thread);
  if (missing.code != ERROR_FILE_NOT_FOUND)
    return verdict(name, "error %lu, not %lu", missing.code, (unsigned long)ERROR_FILE_NOT_FOUND);
  const size_t length = wcslen(missing.text);
  if (length == 0) return verdict(name, "no text");
  if (wcschr(missing.text, L'\n') != NULL || wcschr(missing.text, L'\r') != NULL)
    return verdict(name, "a line end in [%s]", utf8(missing.text));
  printf("      the system's text: %s\n", utf8(missing.text));
  verdict(name, NULL);
}

int wmain(void) {
  _setmode(_fileno(stdout), _O_BINARY);
  CoInitializeEx(NULL, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  DWORD length = GetModuleFileNameW(NULL, here, MAX_PATH);
  while (length > 0 && here[length - 1] != L'\\') --length;
  here[length] = L'\0';

  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  int made = 0;
  for (int attempt = 0; attempt < 100 && !made; ++attempt) {
    swprintf(temp_root, MAX_PATH, L"%lsqs-início %lu-%d", temp, GetCurrentProcessId(), attempt);
    made = CreateDirectoryW(temp_root, NULL);
  }
  if (!made) {
    printf("FAIL  cannot make a folder in %s (%lu)\n", utf8(temp), GetLastError());
    return 1;
  }

  starts("a module: from its folder, in its folder, without arguments", NULL, 0);
  static const wchar_t* const arguments[] = {L"https://www.example.com/página?a=1&b=\"dois\"",
                                             L"plain",
                                             L"two words",
                                             L"",
                                             L"ends in a backslash\\",
                                             L"back\\\\slashes\\\"quote",
                                             L"C:\\Program Files\\"};
  starts("the browser: each argument whole", arguments, sizeof arguments / sizeof arguments[0]);
  missing_program();

  Sleep(500); /* the marker programs have closed their files */
  remove_tree(temp_root);
  CoUninitialize();
  printf("program starter on Windows: %d cases passed, %d failed\n", passed, failed);
  return failed == 0 && passed > 0 ? 0 : 1;
}
