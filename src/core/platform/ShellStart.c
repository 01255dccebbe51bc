#include "platform/ShellStart.h"

#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>
#include <shellapi.h>
#include <stdlib.h>

/* Appends `argument` to `line` as the C runtime and CommandLineToArgvW split
   it back: quoted when empty or holding a blank or a quote, a quote escaped
   with a backslash, and backslashes doubled only before a quote. */
static wchar_t* append_argument(wchar_t* line, const wchar_t* argument) {
  if (argument[0] != L'\0' && wcspbrk(argument, L" \t\n\v\"") == NULL) {
    wcscpy(line, argument);
    return line + wcslen(argument);
  }
  *line++ = L'"';
  for (const wchar_t* p = argument;; ++p) {
    size_t backslashes = 0;
    while (*p == L'\\') {
      ++p;
      ++backslashes;
    }
    if (*p == L'\0') {
      /* Doubled, so that the closing quote stays a quote. */
      for (size_t i = 0; i < 2 * backslashes; ++i) *line++ = L'\\';
      break;
    }
    const size_t kept = *p == L'"' ? 2 * backslashes + 1 : backslashes;
    for (size_t i = 0; i < kept; ++i) *line++ = L'\\';
    *line++ = *p;
  }
  *line++ = L'"';
  return line;
}

static void system_text(unsigned long code, wchar_t* text, size_t text_size) {
  if (text == NULL || text_size == 0) return;
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL,
                                code, 0, text, (DWORD)text_size, NULL);
  if (length == 0) {
    _snwprintf(text, text_size, L"erro %lu", code);
    text[text_size - 1] = L'\0';
    return;
  }
  while (length > 0 &&
         (text[length - 1] == L'\r' || text[length - 1] == L'\n' || text[length - 1] == L' '))
    text[--length] = L'\0';
}

unsigned long qs_shell_start(void* owner, const wchar_t* folder, const wchar_t* file,
                             const wchar_t* const* arguments, size_t count, wchar_t* text,
                             size_t text_size, unsigned long* process_id) {
  if (text != NULL && text_size > 0) text[0] = L'\0';
  if (process_id != NULL) *process_id = 0;

  /* The program by its full name, so the shell never looks for it elsewhere. */
  const size_t folder_length = wcslen(folder);
  wchar_t* path = malloc((folder_length + wcslen(file) + 2) * sizeof(wchar_t));
  size_t parameters_size = 1;
  for (size_t i = 0; i < count; ++i) parameters_size += 2 * wcslen(arguments[i]) + 3;
  wchar_t* parameters = malloc(parameters_size * sizeof(wchar_t));
  unsigned long error = ERROR_SUCCESS;
  if (path == NULL || parameters == NULL) {
    error = ERROR_NOT_ENOUGH_MEMORY;
  } else {
    wcscpy(path, folder);
    if (folder_length > 0 && folder[folder_length - 1] != L'\\' &&
        folder[folder_length - 1] != L'/')
      wcscat(path, L"\\");
    wcscat(path, file);
    wchar_t* end = parameters;
    for (size_t i = 0; i < count; ++i) {
      if (i > 0) *end++ = L' ';
      end = append_argument(end, arguments[i]);
    }
    *end = L'\0';

    SHELLEXECUTEINFOW info;
    ZeroMemory(&info, sizeof info);
    info.cbSize = sizeof info;
    /* No message box of the shell's own; done before returning, as the
       calling thread may end soon after. */
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC | SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = (HWND)owner;
    info.lpVerb = NULL; /* the shell's default action */
    info.lpFile = path;
    info.lpParameters = count > 0 ? parameters : NULL;
    info.lpDirectory = folder;
    info.nShow = SW_SHOW;
    if (!ShellExecuteExW(&info)) {
      error = GetLastError();
      /* Without a last error the shell's own code says why; the low ones
         are the system's codes too. */
      if (error == ERROR_SUCCESS) {
        const unsigned long shell = (unsigned long)(INT_PTR)info.hInstApp;
        error = shell == SE_ERR_NOASSOC       ? ERROR_NO_ASSOCIATION
                : shell == SE_ERR_DLLNOTFOUND ? ERROR_DLL_NOT_FOUND
                : shell >= 2 && shell <= 8    ? shell
                                              : ERROR_GEN_FAILURE;
      }
    } else if (info.hProcess != NULL) {
      if (process_id != NULL) *process_id = GetProcessId(info.hProcess);
      CloseHandle(info.hProcess);
    }
  }
  free(path);
  free(parameters);
  if (error != ERROR_SUCCESS) system_text(error, text, text_size);
  return error;
}
