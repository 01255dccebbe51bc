/* A tiny Windows program for the starter's check: writes its process id,
   its working folder and its arguments, one per line in UTF-8, to
   started.txt in its working
   folder (through a temporary name, so the file is whole when it appears). */
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>
#include <stdio.h>

static void write_line(FILE* out, const wchar_t* text) {
  char line[4096];
  WideCharToMultiByte(CP_UTF8, 0, text, -1, line, sizeof line, NULL, NULL);
  fprintf(out, "%s\n", line);
}

int wmain(int argc, wchar_t** argv) {
  wchar_t folder[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, folder);
  FILE* out = _wfopen(L"started.tmp", L"wb");
  if (out == NULL) return 1;
  fprintf(out, "%lu\n", GetCurrentProcessId());
  write_line(out, folder);
  for (int i = 1; i < argc; ++i) write_line(out, argv[i]);
  if (fclose(out) != 0) return 1;
  return MoveFileW(L"started.tmp", L"started.txt") ? 0 : 1;
}
