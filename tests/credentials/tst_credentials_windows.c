/* The credential library on Windows: QuilletSoft.dll's ordinals, the cases
   every system shares (CredentialsCases.h), and what Windows refuses: a file
   whose access list lets others read or write it, another user's file, and
   what is no file on disk (a folder, a device, a pipe). Each case runs
   credentials_probe.exe, found beside this program, in a fresh process,
   because the library answers once per process. Prints one line per case
   and exits non-zero when any fails.
   Usage: tst_credentials_windows.exe [FILE], FILE being a credentials file
   of another user (holding no real strings), for the case that needs one
   where this user may not give a file away. */
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>
#include <aclapi.h>
#include <fcntl.h>
#include <io.h>
#include <sddl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "CredentialsCases.h"
#include "WindowsTestProgram.h"

static int skipped;
static wchar_t probe_path[MAX_PATH];
static wchar_t temp_root[MAX_PATH];
static unsigned char user_sid[SECURITY_MAX_SID_SIZE];
/* A credentials file of another user, made by whoever runs this, for a
   system that does not let this user give one away. */
static const wchar_t* other_owners_file;

static void skip(const char* name) {
  ++skipped;
  printf("skip  %s: the system did not keep the access list asked for\n", name);
}

static wchar_t* wide(const char* utf8) {
  static wchar_t buffers[4][MAX_PATH * 2];
  static int next;
  wchar_t* out = buffers[next++ % 4];
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out, MAX_PATH * 2);
  return out;
}

/* ---- the environment and files a case sets up ---------------------------- */

static void set_variable(const wchar_t* name, const char* value) {
  SetEnvironmentVariableW(name, value != NULL ? wide(value) : NULL);
}

/* A fresh folder for one case, with none of the library's variables set and
   APPDATA inside it, so the machine's own credentials are never read. */
static void new_case(wchar_t* folder) {
  static int number;
  swprintf(folder, MAX_PATH, L"%ls\\case %d", temp_root, ++number);
  CreateDirectoryW(folder, NULL);
  set_variable(L"QUILLETSOFT_DB_USER", NULL);
  set_variable(L"QUILLETSOFT_DB_PASSWORD", NULL);
  set_variable(L"QUILLETSOFT_CREDENTIALS_FILE", NULL);
  wchar_t appdata[MAX_PATH];
  swprintf(appdata, MAX_PATH, L"%ls\\appdata", folder);
  SetEnvironmentVariableW(L"APPDATA", appdata);
}

enum Access {
  OWNER_ONLY,      /* what icacls /inheritance:r /grant:r USER:F leaves */
  PROFILE_DEFAULT, /* the user, SYSTEM and the Administrators, as in AppData */
  EVERYONE_READS,
  USERS_READ, /* the Users group */
  OTHER_USER_WRITES,
  NO_ACCESS_LIST, /* no list at all: everyone may do anything */
  OTHER_OWNER
};

static const wchar_t* const other_user = L"S-1-5-21-1111-2222-3333-1001";

static PSID sid_of(const wchar_t* text) {
  PSID sid = NULL;
  ConvertStringSidToSidW(text, &sid);
  return sid;
}

enum Written { WRITTEN, NOT_KEPT, NOT_WRITTEN };

/* Whether the file's owner and access list hold what was asked: some
   systems (Wine keeps only what Unix file modes say) drop entries. */
static int kept(const wchar_t* path, enum Access access, PSID asked) {
  PSID owner = NULL;
  PACL dacl = NULL;
  PSECURITY_DESCRIPTOR descriptor = NULL;
  if (GetNamedSecurityInfoW(path, SE_FILE_OBJECT,
                            OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, NULL,
                            &dacl, NULL, &descriptor) != ERROR_SUCCESS)
    return 0;
  int found = 0;
  if (access == OTHER_OWNER) {
    found = owner != NULL && EqualSid(owner, asked);
  } else if (access == NO_ACCESS_LIST) {
    found = dacl == NULL;
  } else if (dacl != NULL) {
    for (DWORD i = 0; i < dacl->AceCount && !found; ++i) {
      ACCESS_ALLOWED_ACE* ace;
      if (GetAce(dacl, i, (void**)&ace) && ace->Header.AceType == ACCESS_ALLOWED_ACE_TYPE)
        found = EqualSid((PSID)&ace->SidStart, asked);
    }
  }
  LocalFree(descriptor);
  return found;
}

/* Writes the file, making its folder, with a protected access list (nothing
   inherited) of the kind asked for, given when the file is made; `why` has
   the system's code when it is not written. */
static enum Written write_file(const wchar_t* path, const char* text, enum Access access,
                               DWORD* why) {
  wchar_t folder[MAX_PATH];
  wcscpy(folder, path);
  for (wchar_t* p = folder + 3; *p != L'\0'; ++p) {
    if (*p != L'\\') continue;
    *p = L'\0';
    CreateDirectoryW(folder, NULL);
    *p = L'\\';
  }
  union {
    ACL acl;
    unsigned char bytes[1024];
  } list;
  InitializeAcl(&list.acl, sizeof list, ACL_REVISION);
  AddAccessAllowedAce(&list.acl, ACL_REVISION, FILE_ALL_ACCESS, user_sid);
  const wchar_t* extra[2] = {NULL, NULL};
  DWORD extra_rights = FILE_GENERIC_READ;
  switch (access) {
    case PROFILE_DEFAULT:
      extra[0] = L"S-1-5-18";     /* SYSTEM */
      extra[1] = L"S-1-5-32-544"; /* Administrators */
      extra_rights = FILE_ALL_ACCESS;
      break;
    case EVERYONE_READS:
      extra[0] = L"S-1-1-0";
      break;
    case USERS_READ:
      extra[0] = L"S-1-5-32-545";
      break;
    case OTHER_USER_WRITES:
      extra[0] = other_user;
      extra_rights = FILE_WRITE_DATA;
      break;
    default:
      break;
  }
  PSID sids[2] = {NULL, NULL};
  for (int i = 0; i < 2 && extra[i] != NULL; ++i) {
    sids[i] = sid_of(extra[i]);
    AddAccessAllowedAce(&list.acl, ACL_REVISION, extra_rights, sids[i]);
  }
  PSID other_owner = access == OTHER_OWNER ? sid_of(other_user) : NULL;
  SECURITY_DESCRIPTOR descriptor;
  InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
  SetSecurityDescriptorDacl(&descriptor, TRUE, access == NO_ACCESS_LIST ? NULL : &list.acl, FALSE);
  SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
  if (other_owner != NULL) SetSecurityDescriptorOwner(&descriptor, other_owner, FALSE);
  SECURITY_ATTRIBUTES attributes = {sizeof attributes, &descriptor, FALSE};

  enum Written written = NOT_WRITTEN;
  HANDLE file =
      CreateFileW(path, GENERIC_WRITE, 0, &attributes, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  *why = GetLastError();
  if (file != INVALID_HANDLE_VALUE) {
    DWORD count = 0;
    BOOL ok = WriteFile(file, text, (DWORD)strlen(text), &count, NULL);
    *why = GetLastError();
    CloseHandle(file);
    if (ok && count == strlen(text)) written = WRITTEN;
  }
  if (written == WRITTEN) {
    if (access == OTHER_OWNER || access == NO_ACCESS_LIST) {
      if (!kept(path, access, other_owner)) written = NOT_KEPT;
    } else {
      for (int i = 0; i < 2 && sids[i] != NULL; ++i)
        if (!kept(path, access, sids[i])) written = NOT_KEPT;
    }
  }
  LocalFree(sids[0]);
  LocalFree(sids[1]);
  LocalFree(other_owner);
  return written;
}

/* ---- running the probe ---------------------------------------------------- */

struct Run {
  char out[4096];
  char err[4096];
  ULONGLONG milliseconds;
  const char* failure; /* NULL when the probe ran and ended with 0 */
};

static void read_all(HANDLE pipe, char* buffer, size_t size) {
  size_t filled = 0;
  DWORD got;
  while (filled + 1 < size &&
         ReadFile(pipe, buffer + filled, (DWORD)(size - 1 - filled), &got, NULL) && got > 0)
    filled += got;
  buffer[filled] = '\0';
}

/* Runs the probe with one argument (or none) in this process's environment. */
static void probe(const char* argument, struct Run* run) {
  memset(run, 0, sizeof *run);
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, NULL, TRUE};
  HANDLE out_read, out_write, err_read, err_write;
  CreatePipe(&out_read, &out_write, &inherit, 65536);
  CreatePipe(&err_read, &err_write, &inherit, 65536);
  SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW start;
  memset(&start, 0, sizeof start);
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = NULL;
  start.hStdOutput = out_write;
  start.hStdError = err_write;
  wchar_t command[MAX_PATH * 2];
  swprintf(command, MAX_PATH * 2, L"\"%ls\" %ls", probe_path,
           wide(argument != NULL ? argument : ""));
  PROCESS_INFORMATION process;
  const ULONGLONG began = GetTickCount64();
  BOOL started =
      CreateProcessW(probe_path, command, NULL, NULL, TRUE, 0, NULL, NULL, &start, &process);
  CloseHandle(out_write);
  CloseHandle(err_write);
  if (!started) {
    run->failure = "the probe did not start";
  } else {
    /* Its output is a few lines, well within the pipes: wait first, so that
       a probe that hangs (reading a pipe, say) is caught by the timeout. */
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
      TerminateProcess(process.hProcess, 1);
      run->failure = "the probe did not end within 10 s";
    }
    run->milliseconds = GetTickCount64() - began;
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    if (run->failure == NULL && code != 0) run->failure = "the probe failed";
    read_all(out_read, run->out, sizeof run->out);
    read_all(err_read, run->err, sizeof run->err);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  CloseHandle(out_read);
  CloseHandle(err_read);
}

static int count_of(const char* text, char c) {
  int n = 0;
  for (; *text != '\0'; ++text) n += *text == c;
  return n;
}

/* ---- the cases ------------------------------------------------------------ */

static void ordinals(void) {
  static const char* const names[] = {"QuilletSoftUserName", "QuilletSoftPassword",
                                      "QuilletSoftCredentialsProblem",
                                      "QuilletSoftCredentialsSource"};
  HMODULE library = LoadLibraryW(L"QuilletSoft.dll");
  if (library == NULL) {
    verdict("ordinals", "QuilletSoft.dll does not load (%lu)", GetLastError());
    return;
  }
  const char* failure = NULL;
  for (int ordinal = 1; ordinal <= 4 && failure == NULL; ++ordinal) {
    FARPROC by_ordinal = GetProcAddress(library, (LPCSTR)(ULONG_PTR)ordinal);
    FARPROC by_name = GetProcAddress(library, names[ordinal - 1]);
    if (by_name == NULL || by_ordinal != by_name) failure = names[ordinal - 1];
  }
  if (failure != NULL)
    verdict("ordinals", "%s is not at its ordinal", failure);
  else
    verdict("ordinals 1, 2, 3, 4", NULL);
  FreeLibrary(library);
}

/* `text` with "<file>" as `file`, into `out` (`size` bytes). */
static void with_file(char* out, size_t size, const char* text, const char* file) {
  const char* marker = strstr(text, "<file>");
  if (marker == NULL) {
    snprintf(out, size, "%s", text);
    return;
  }
  snprintf(out, size, "%.*s%s%s", (int)(marker - text), text, file, marker + strlen("<file>"));
}

static void answer(const struct CredentialsAnswer* c) {
  wchar_t folder[MAX_PATH], path[MAX_PATH] = L"", named[MAX_PATH] = L"";
  new_case(folder);
  set_variable(L"QUILLETSOFT_DB_USER", c->env_user);
  set_variable(L"QUILLETSOFT_DB_PASSWORD", c->env_password);
  switch (c->file_at) {
    case CREDENTIALS_FILE_NAMED:
      swprintf(path, MAX_PATH, L"%ls\\secrets\\menu.cred", folder);
      SetEnvironmentVariableW(L"QUILLETSOFT_CREDENTIALS_FILE", path);
      wcscpy(named, path);
      break;
    case CREDENTIALS_FILE_CONFIG:
      swprintf(path, MAX_PATH, L"%ls\\appdata\\QuilletSoft\\credentials", folder);
      wcscpy(named, path);
      break;
    case CREDENTIALS_FILE_HOME:
      ++skipped;
      printf("skip  %s: no such place on Windows\n", c->name);
      return;
    case CREDENTIALS_FILE_NONE: {
      wchar_t missing[MAX_PATH];
      swprintf(missing, MAX_PATH, L"%ls\\nothing-here", folder);
      SetEnvironmentVariableW(L"QUILLETSOFT_CREDENTIALS_FILE", missing);
      wcscpy(named, missing);
      break;
    }
  }
  DWORD why;
  if (path[0] != L'\0' && write_file(path, c->file_text, OWNER_ONLY, &why) == NOT_WRITTEN) {
    verdict(c->name, "cannot write the file (%lu)", why);
    return;
  }
  char expected[512];
  snprintf(expected, sizeof expected, "user=[%s]\npassword=[%s]\nsame=1\n", c->user, c->password);
  static const char* const orders[] = {NULL, "password-first"};
  for (int i = 0; i < 2; ++i) {
    struct Run run;
    probe(orders[i], &run);
    if (run.failure != NULL) return verdict(c->name, "%s", run.failure);
    if (strcmp(run.out, expected) != 0)
      return verdict(c->name, "printed [%s], not [%s]", run.out, expected);
    if (run.err[0] != '\0') return verdict(c->name, "wrote [%s] on stderr", run.err);
  }
  /* Where they came from, for a refused login's message. */
  char source[1024], told[1100];
  with_file(source, sizeof source, c->source, utf8(named));
  snprintf(told, sizeof told, "source=[%s]\n", source);
  struct Run run;
  probe("source", &run);
  if (run.failure != NULL) return verdict(c->name, "%s", run.failure);
  const char* printed = strstr(run.out, "source=");
  if (printed == NULL || strcmp(printed, told) != 0)
    return verdict(c->name, "printed [%s], not ending in [%s]", run.out, told);
  verdict(c->name, NULL);
}

/* What the probe says when asked with `what` ("problem" or "source"):
   `said`, with "<file>" as the file's path. */
static void told(const char* name, const char* what, const char* env_user, const char* env_password,
                 const char* file_text, const char* said) {
  wchar_t folder[MAX_PATH], path[MAX_PATH];
  new_case(folder);
  swprintf(path, MAX_PATH, L"%ls\\credentials", folder);
  SetEnvironmentVariableW(L"QUILLETSOFT_CREDENTIALS_FILE", path);
  set_variable(L"QUILLETSOFT_DB_USER", env_user);
  set_variable(L"QUILLETSOFT_DB_PASSWORD", env_password);
  DWORD why;
  if (file_text != NULL && write_file(path, file_text, OWNER_ONLY, &why) == NOT_WRITTEN)
    return verdict(name, "cannot write the file (%lu)", why);
  char expected[1024];
  snprintf(expected, sizeof expected, "%s=[", what);
  const char* marker = strstr(said, "<file>");
  if (marker != NULL) {
    strncat(expected, said, (size_t)(marker - said));
    strcat(expected, utf8(path));
    strcat(expected, marker + strlen("<file>"));
  } else {
    strcat(expected, said);
  }
  strcat(expected, "]\n");
  struct Run run;
  probe(what, &run);
  if (run.failure != NULL) return verdict(name, "%s", run.failure);
  const size_t out = strlen(run.out), tail = strlen(expected);
  if (out < tail || strcmp(run.out + out - tail, expected) != 0)
    return verdict(name, "printed [%s], not ending in [%s]", run.out, expected);
  if (run.err[0] != '\0') return verdict(name, "wrote [%s] on stderr", run.err);
  verdict(name, NULL);
}

/* Strings from a file the library must take as this user's own. */
static void accepted(const char* name, const wchar_t* relative, enum Access access) {
  wchar_t folder[MAX_PATH], path[MAX_PATH];
  new_case(folder);
  swprintf(path, MAX_PATH, L"%ls\\%ls", folder, relative);
  SetEnvironmentVariableW(L"QUILLETSOFT_CREDENTIALS_FILE", path);
  DWORD why;
  switch (write_file(path, "user=U\npassword=P\n", access, &why)) {
    case NOT_WRITTEN:
      return verdict(name, "cannot write the file (%lu)", why);
    case NOT_KEPT:
      return skip(name);
    case WRITTEN:
      break;
  }
  struct Run run;
  probe("problem", &run);
  if (run.failure != NULL) return verdict(name, "%s", run.failure);
  if (strcmp(run.out, "user=[U]\npassword=[P]\nsame=1\nproblem=[]\n") != 0)
    return verdict(name, "printed [%s]", run.out);
  if (run.err[0] != '\0') return verdict(name, "wrote [%s] on stderr", run.err);
  verdict(name, NULL);
}

/* A refused file: no strings, one line on stderr and the problem text, both
   naming the file and the reason, never what the file holds; at once. */
static void check_refusal(const char* name, const wchar_t* path, const char* reason) {
  SetEnvironmentVariableW(L"QUILLETSOFT_CREDENTIALS_FILE", path);
  struct Run run;
  probe("problem", &run);
  if (run.failure != NULL) return verdict(name, "%s", run.failure);
  if (run.milliseconds > 5000) return verdict(name, "took %llu ms", run.milliseconds);
  const char* start = "user=[]\npassword=[]\nsame=1\nproblem=[";
  if (strncmp(run.out, start, strlen(start)) != 0) return verdict(name, "printed [%s]", run.out);
  const char* told[2] = {run.err, run.out + strlen(start)};
  for (int i = 0; i < 2; ++i) {
    if (strstr(told[i], utf8(path)) == NULL || strstr(told[i], reason) == NULL)
      return verdict(name, "said [%s], not the file and \"%s\"", told[i], reason);
    if (strstr(told[i], "secret") != NULL) return verdict(name, "told the file's strings");
  }
  if (count_of(run.err, '\n') != 1) return verdict(name, "wrote [%s] on stderr", run.err);
  verdict(name, NULL);
}

static const char* const others_reason = "pode ser lido ou alterado por outros utilizadores";

static void refused_access(const char* name, enum Access access, const char* reason) {
  wchar_t folder[MAX_PATH], path[MAX_PATH];
  new_case(folder);
  swprintf(path, MAX_PATH, L"%ls\\credentials", folder);
  DWORD why;
  switch (write_file(path, "user=secret_user_x\npassword=secret_pass_y\n", access, &why)) {
    case NOT_WRITTEN:
      if (access != OTHER_OWNER) return verdict(name, "cannot write the file (%lu)", why);
      ++skipped;
      printf("skip  %s: this user may not give a file away (%lu)\n", name, why);
      return;
    case NOT_KEPT:
      if (access == OTHER_OWNER && other_owners_file != NULL)
        return check_refusal(name, other_owners_file, reason);
      return skip(name);
    case WRITTEN:
      break;
  }
  check_refusal(name, path, reason);
}

static void refused_not_a_file(void) {
  wchar_t folder[MAX_PATH], path[MAX_PATH];
  new_case(folder);
  swprintf(path, MAX_PATH, L"%ls\\credentials", folder);
  CreateDirectoryW(path, NULL);
  check_refusal("a folder", path, "não é um ficheiro normal");

  check_refusal("a device", L"\\\\.\\NUL", "não é um ficheiro normal");

  /* A pipe that someone serves but never writes to: reading it would wait
     for ever. */
  swprintf(path, MAX_PATH, L"\\\\.\\pipe\\qs-credentials-%lu", GetCurrentProcessId());
  HANDLE pipe = CreateNamedPipeW(path, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT,
                                 PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, NULL);
  if (pipe == INVALID_HANDLE_VALUE)
    return verdict("a pipe", "cannot make one (%lu)", GetLastError());
  check_refusal("a pipe", path, "não é um ficheiro normal");
  CloseHandle(pipe);
}

/* Without APPDATA or a named file there is no file to read. */
static void no_settings_folder(void) {
  wchar_t folder[MAX_PATH];
  new_case(folder);
  SetEnvironmentVariableW(L"APPDATA", NULL);
  struct Run run;
  probe("problem", &run);
  const char* expected =
      "user=[]\npassword=[]\nsame=1\nproblem=[sem APPDATA não há ficheiro de credenciais]\n";
  if (run.failure != NULL) return verdict("no APPDATA", "%s", run.failure);
  if (strcmp(run.out, expected) != 0) return verdict("no APPDATA", "printed [%s]", run.out);
  verdict("no APPDATA", NULL);
}

int wmain(int argc, wchar_t** argv) {
  /* Another user's credentials file, which only root can give away on the
     Unix side (scripts/windows-check makes it when it runs as root). */
  if (argc > 1)
    other_owners_file = argv[1];
  else if (_wgetenv(L"QS_TEST_OTHER_OWNERS_FILE") != NULL &&
           *_wgetenv(L"QS_TEST_OTHER_OWNERS_FILE"))
    other_owners_file = _wgetenv(L"QS_TEST_OTHER_OWNERS_FILE");
  _setmode(_fileno(stdout), _O_BINARY);
  /* The probe beside this program, so that it loads the DLL beside it. */
  DWORD length = GetModuleFileNameW(NULL, probe_path, MAX_PATH);
  while (length > 0 && probe_path[length - 1] != L'\\') --length;
  wcscpy(probe_path + length, L"credentials_probe.exe");

  HANDLE token;
  unsigned char user[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
  DWORD got;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) ||
      !GetTokenInformation(token, TokenUser, user, sizeof user, &got) ||
      !CopySid(sizeof user_sid, user_sid, ((TOKEN_USER*)user)->User.Sid)) {
    printf("FAIL  cannot read this user's SID (%lu)\n", GetLastError());
    return 1;
  }
  CloseHandle(token);

  /* Accents in the folder's name: paths reach the library as UTF-8. */
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  int made = 0;
  for (int attempt = 0; attempt < 100 && !made; ++attempt) {
    swprintf(temp_root, MAX_PATH, L"%lsqs-credenciais-ção-%lu-%d", temp, GetCurrentProcessId(),
             attempt);
    made = CreateDirectoryW(temp_root, NULL);
  }
  if (!made) {
    printf("FAIL  cannot make %s (%lu)\n", utf8(temp_root), GetLastError());
    return 1;
  }

  ordinals();
  for (size_t i = 0; i < sizeof credentials_answers / sizeof credentials_answers[0]; ++i)
    answer(&credentials_answers[i]);
  for (size_t i = 0; i < sizeof credentials_problems / sizeof credentials_problems[0]; ++i) {
    const struct CredentialsProblem* c = &credentials_problems[i];
    told(c->name, "problem", c->env_user, NULL, c->file_text, c->problem);
  }
  for (size_t i = 0; i < sizeof credentials_sources / sizeof credentials_sources[0]; ++i) {
    const struct CredentialsSource* c = &credentials_sources[i];
    told(c->name, "source", c->env_user, c->env_password, c->file_text, c->source);
  }
  no_settings_folder();
  accepted("SYSTEM and the Administrators may read", L"credentials", PROFILE_DEFAULT);
  refused_access("everyone may read", EVERYONE_READS, others_reason);
  refused_access("the Users group may read", USERS_READ, others_reason);
  refused_access("another user may write", OTHER_USER_WRITES, others_reason);
  refused_access("no access list", NO_ACCESS_LIST, "não tem lista de acessos");
  refused_access("another user's file", OTHER_OWNER, "pertence a outro utilizador");
  refused_not_a_file();

  remove_tree(temp_root);
  printf("credentials on Windows: %d cases passed, %d failed, %d skipped\n", passed, failed,
         skipped);
  return failed == 0 && passed > 0 ? 0 : 1;
}
