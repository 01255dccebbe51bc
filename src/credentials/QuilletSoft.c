/* The credential library. See QuilletSoft.h for where the strings come from. */

#ifndef _WIN32
#define _POSIX_C_SOURCE 200809L
#elif !defined(_WIN32_WINNT)
#define _WIN32_WINNT 0x0601 /* Windows 7: one-time initialisation */
#endif

#include "QuilletSoft.h"

#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
#include <aclapi.h>
#else
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

/* A credentials file is two short lines; anything much larger is not one. */
#define MAX_FILE_SIZE 65536

static char* user_name;
static char* password;
/* Where each string came from, for the programs' log and their message
   when the database refuses the login: the variable's name or the file's
   path, never a string itself. */
static char source[1200];
/* Why a string came out empty, for the program's message: names and reasons
   only, never a string itself. The first reason noted is kept. */
static char problem[1024];

static void note(const char* format, ...) {
  if (problem[0] != '\0') return;
  va_list args;
  va_start(args, format);
  vsnprintf(problem, sizeof problem, format, args);
  va_end(args);
}

static char* copy_of(const char* text, size_t length) {
  char* copy = malloc(length + 1);
  if (copy == NULL) return NULL;
  memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

/* Wipes a buffer that held secrets before it is freed; the volatile pointer
   keeps the compiler from dropping the stores. */
static void wipe(void* buffer, size_t length) {
  volatile unsigned char* p = buffer;
  while (length--) *p++ = 0;
}

static void refuse(const char* path, const char* reason) {
  fprintf(stderr, "QuilletSoft: ficheiro de credenciais %s recusado: %s\n", path, reason);
  note("o ficheiro de credenciais %s foi recusado: %s", path, reason);
}

/* The value of "key=" in the file's text, or NULL when no line has it. */
static char* value_of(const char* text, size_t length, const char* key) {
  size_t key_length = strlen(key);
  const char* end = text + length;
  const char* line = text;
  while (line < end) {
    const char* line_end = memchr(line, '\n', (size_t)(end - line));
    if (line_end == NULL) line_end = end;
    const char* value_end = line_end;
    if (value_end > line && value_end[-1] == '\r') --value_end;
    if ((size_t)(value_end - line) > key_length && memcmp(line, key, key_length) == 0 &&
        line[key_length] == '=')
      return copy_of(line + key_length + 1, (size_t)(value_end - line - key_length - 1));
    line = line_end + 1;
  }
  return NULL;
}

#ifndef _WIN32

#define NO_PATH_REASON "sem HOME não há ficheiro de credenciais"

/* The variable's value in a fresh buffer, or NULL when it is not set. */
static char* env_value(const char* name) {
  const char* value = getenv(name);
  return value != NULL ? copy_of(value, strlen(value)) : NULL;
}

/* The credentials file's path, in a buffer the caller frees; NULL when none
   can be named (no HOME either). */
static char* credentials_path(void) {
  const char* explicit_path = getenv(QUILLETSOFT_FILE_VARIABLE);
  if (explicit_path != NULL && explicit_path[0] != '\0')
    return copy_of(explicit_path, strlen(explicit_path));
  const char* base = getenv("XDG_CONFIG_HOME");
  const char* suffix = "/QuilletSoft/credentials";
  if (base == NULL || base[0] == '\0') {
    base = getenv("HOME");
    suffix = "/.config/QuilletSoft/credentials";
  }
  if (base == NULL || base[0] == '\0') return NULL;
  size_t length = strlen(base) + strlen(suffix);
  char* path = malloc(length + 1);
  if (path == NULL) return NULL;
  snprintf(path, length + 1, "%s%s", base, suffix);
  return path;
}

/* Reads the whole file into a fresh buffer, after checking on the open file
   itself (not its name, which could be swapped meanwhile) that it is a
   regular file of this user that no one else may read or write. NULL when
   missing, refused or unreadable. */
static char* read_credentials_file(const char* path, size_t* length) {
  /* Without O_NONBLOCK a FIFO in its place would hold the open for ever. */
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT)
      note("não há ficheiro de credenciais em %s", path);
    else
      refuse(path, strerror(errno));
    return NULL;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    refuse(path, strerror(errno));
    close(fd);
    return NULL;
  }
  if (!S_ISREG(st.st_mode)) {
    refuse(path, "não é um ficheiro normal");
    close(fd);
    return NULL;
  }
  if (st.st_uid != geteuid()) {
    refuse(path, "pertence a outro utilizador");
    close(fd);
    return NULL;
  }
  if (st.st_mode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH)) {
    refuse(path, "pode ser lido ou alterado pelo grupo ou por outros (use chmod 600)");
    close(fd);
    return NULL;
  }
  if (st.st_size > MAX_FILE_SIZE) {
    refuse(path, "demasiado grande para um ficheiro de credenciais");
    close(fd);
    return NULL;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  char* buffer = malloc((size_t)st.st_size + 1);
  if (buffer == NULL) {
    close(fd);
    return NULL;
  }
  size_t filled = 0;
  while (filled < (size_t)st.st_size) {
    ssize_t got = read(fd, buffer + filled, (size_t)st.st_size - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      refuse(path, strerror(errno));
      wipe(buffer, filled);
      free(buffer);
      close(fd);
      return NULL;
    }
    if (got == 0) break;
    filled += (size_t)got;
  }
  close(fd);
  buffer[filled] = '\0';
  *length = filled;
  return buffer;
}

#else /* _WIN32 */

#define NO_PATH_REASON "sem APPDATA não há ficheiro de credenciais"

/* Wide text to UTF-8 (the library's strings are UTF-8 on every system) and
   back, in fresh buffers; NULL when out of memory or not convertible. */
static char* utf8_of(const wchar_t* text) {
  int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, NULL, 0, NULL, NULL);
  if (size <= 0) return NULL;
  char* utf8 = malloc((size_t)size);
  if (utf8 == NULL) return NULL;
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, size, NULL, NULL);
  return utf8;
}

static wchar_t* wide_of(const char* text) {
  int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, NULL, 0);
  if (size <= 0) return NULL;
  wchar_t* wide = malloc((size_t)size * sizeof(wchar_t));
  if (wide == NULL) return NULL;
  MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, size);
  return wide;
}

/* The variable's value as UTF-8, or NULL when it is not set. Read from the
   process's own environment in UTF-16, so that a password that is not plain
   ASCII arrives whole whatever the code page. */
static char* env_value(const char* name) {
  wchar_t wide_name[64];
  size_t i = 0;
  for (; name[i] != '\0' && i + 1 < sizeof wide_name / sizeof wide_name[0]; ++i)
    wide_name[i] = (wchar_t)(unsigned char)name[i];
  wide_name[i] = L'\0';
  DWORD size = GetEnvironmentVariableW(wide_name, NULL, 0);
  if (size == 0) return NULL; /* not set (an empty value still needs 1) */
  wchar_t* value = malloc((size_t)size * sizeof(wchar_t));
  if (value == NULL) return NULL;
  DWORD got = GetEnvironmentVariableW(wide_name, value, size);
  char* utf8 = got < size ? utf8_of(value) : NULL;
  wipe(value, (size_t)size * sizeof(wchar_t));
  free(value);
  return utf8;
}

static char* credentials_path(void) {
  char* explicit_path = env_value(QUILLETSOFT_FILE_VARIABLE);
  if (explicit_path != NULL && explicit_path[0] != '\0') return explicit_path;
  free(explicit_path);
  char* base = env_value("APPDATA");
  if (base == NULL || base[0] == '\0') {
    free(base);
    return NULL;
  }
  const char* suffix = "\\QuilletSoft\\credentials";
  size_t length = strlen(base) + strlen(suffix);
  char* path = malloc(length + 1);
  if (path != NULL) snprintf(path, length + 1, "%s%s", base, suffix);
  free(base);
  return path;
}

/* The system's text for an error code, without its closing full stop. */
static const char* system_text(DWORD code) {
  static char text[512];
  wchar_t* wide = NULL;
  DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      NULL, code, 0, (LPWSTR)&wide, 0, NULL);
  char* utf8 = length > 0 ? utf8_of(wide) : NULL;
  if (wide != NULL) LocalFree(wide);
  if (utf8 == NULL) {
    snprintf(text, sizeof text, "erro %lu", (unsigned long)code);
    return text;
  }
  snprintf(text, sizeof text, "%s", utf8);
  free(utf8);
  size_t end = strlen(text);
  while (end > 0 && strchr(" \r\n.", text[end - 1]) != NULL) text[--end] = '\0';
  return text;
}

/* The token's SID of the given kind (TokenUser or TokenOwner), copied into
   `sid`; 0 when it cannot be read. */
static int token_sid(TOKEN_INFORMATION_CLASS kind, unsigned char* sid, DWORD sid_size) {
  HANDLE token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return 0;
  unsigned char buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
  DWORD got = 0;
  int ok = GetTokenInformation(token, kind, buffer, sizeof buffer, &got);
  CloseHandle(token);
  if (!ok) return 0;
  /* TOKEN_USER starts with a SID_AND_ATTRIBUTES, TOKEN_OWNER with a PSID. */
  PSID found = kind == TokenUser ? ((TOKEN_USER*)buffer)->User.Sid : ((TOKEN_OWNER*)buffer)->Owner;
  return CopySid(sid_size, sid, found);
}

/* Why no one but this user may be trusted with the open file, or NULL when
   it is this user's own: owned by the user (or by the owner the user's token
   gives new files, the Administrators group for an elevated program), and
   no entry of its access list lets anyone else read, write or change that
   list, apart from SYSTEM and the Administrators, who can read every file
   anyway and whom Windows gives every file in a user's profile. */
static const char* access_problem(HANDLE file) {
  PSID owner = NULL;
  PACL dacl = NULL;
  PSECURITY_DESCRIPTOR descriptor = NULL;
  DWORD error =
      GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                      &owner, NULL, &dacl, NULL, &descriptor);
  if (error != ERROR_SUCCESS) return system_text(error);

  enum { USER, TOKEN_OWNER_SID, SYSTEM, ADMINISTRATORS, OWNER_RIGHTS, TRUSTED };
  unsigned char trusted[TRUSTED][SECURITY_MAX_SID_SIZE];
  DWORD size;
  int known = token_sid(TokenUser, trusted[USER], SECURITY_MAX_SID_SIZE) &&
              token_sid(TokenOwner, trusted[TOKEN_OWNER_SID], SECURITY_MAX_SID_SIZE);
  size = SECURITY_MAX_SID_SIZE;
  known = known && CreateWellKnownSid(WinLocalSystemSid, NULL, trusted[SYSTEM], &size);
  size = SECURITY_MAX_SID_SIZE;
  known = known &&
          CreateWellKnownSid(WinBuiltinAdministratorsSid, NULL, trusted[ADMINISTRATORS], &size);
  size = SECURITY_MAX_SID_SIZE;
  known = known && CreateWellKnownSid(WinCreatorOwnerRightsSid, NULL, trusted[OWNER_RIGHTS], &size);
  const char* problem_found = NULL;
  if (!known) {
    problem_found = system_text(GetLastError());
  } else if (owner == NULL ||
             (!EqualSid(owner, trusted[USER]) && !EqualSid(owner, trusted[TOKEN_OWNER_SID]))) {
    problem_found = "pertence a outro utilizador";
  } else if (dacl == NULL) {
    problem_found = "não tem lista de acessos: todos o podem ler e alterar";
  } else {
    const DWORD shared_rights = FILE_READ_DATA | FILE_WRITE_DATA | FILE_APPEND_DATA | WRITE_DAC |
                                WRITE_OWNER | GENERIC_READ | GENERIC_WRITE | GENERIC_ALL;
    for (DWORD i = 0; i < dacl->AceCount && problem_found == NULL; ++i) {
      ACE_HEADER* header;
      if (!GetAce(dacl, i, (void**)&header)) {
        problem_found = system_text(GetLastError());
        break;
      }
      if (header->AceFlags & INHERIT_ONLY_ACE) continue; /* for files made inside, not this one */
      if (header->AceType == ACCESS_ALLOWED_ACE_TYPE ||
          header->AceType == ACCESS_ALLOWED_CALLBACK_ACE_TYPE) {
        ACCESS_ALLOWED_ACE* ace = (ACCESS_ALLOWED_ACE*)header;
        if (!(ace->Mask & shared_rights)) continue;
        PSID sid = (PSID)&ace->SidStart;
        /* The token's owner may own the file, but an entry that shares it
           with that owner (a group, on some systems) shares it with others. */
        int trusted_sid = 0;
        for (int t = 0; t < TRUSTED; ++t)
          trusted_sid = trusted_sid || (t != TOKEN_OWNER_SID && EqualSid(sid, trusted[t]));
        if (!trusted_sid)
          problem_found =
              "pode ser lido ou alterado por outros utilizadores "
              "(use icacls com /inheritance:r /grant:r %USERNAME%:F)";
      } else if (header->AceType == ACCESS_ALLOWED_OBJECT_ACE_TYPE ||
                 header->AceType == ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE) {
        problem_found = "tem acessos que não se podem verificar";
      }
      /* Denials and audit entries take nothing away from what is checked. */
    }
  }
  LocalFree(descriptor);
  return problem_found;
}

/* Reads the whole file into a fresh buffer, after checking on the open file
   itself that it is a file on disk (not a pipe, a device or a folder) of
   this user that no one else may read or write. NULL when missing, refused
   or unreadable. */
static char* read_credentials_file(const char* path, size_t* length) {
  wchar_t* wide_path = wide_of(path);
  if (wide_path == NULL) return NULL;
  /* Folders are opened too (backup semantics), so they are refused as what
     they are; a pipe's name opens without waiting and is refused unread. */
  HANDLE file =
      CreateFileW(wide_path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
  free(wide_path);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
      note("não há ficheiro de credenciais em %s", path);
    else
      refuse(path, system_text(error));
    return NULL;
  }
  BY_HANDLE_FILE_INFORMATION info;
  const char* problem_found = NULL;
  if (GetFileType(file) != FILE_TYPE_DISK)
    problem_found = "não é um ficheiro normal";
  else if (!GetFileInformationByHandle(file, &info))
    problem_found = system_text(GetLastError());
  else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
    problem_found = "não é um ficheiro normal";
  else if ((problem_found = access_problem(file)) != NULL)
    ;
  else if (info.nFileSizeHigh != 0 || info.nFileSizeLow > MAX_FILE_SIZE)
    problem_found = "demasiado grande para um ficheiro de credenciais";
  if (problem_found != NULL) {
    refuse(path, problem_found);
    CloseHandle(file);
    return NULL;
  }
  const DWORD size = info.nFileSizeLow;
  char* buffer = malloc((size_t)size + 1);
  if (buffer == NULL) {
    CloseHandle(file);
    return NULL;
  }
  DWORD filled = 0;
  while (filled < size) {
    DWORD got = 0;
    if (!ReadFile(file, buffer + filled, size - filled, &got, NULL)) {
      refuse(path, system_text(GetLastError()));
      wipe(buffer, filled);
      free(buffer);
      CloseHandle(file);
      return NULL;
    }
    if (got == 0) break;
    filled += got;
  }
  CloseHandle(file);
  buffer[filled] = '\0';
  *length = filled;
  return buffer;
}

#endif

/* "o utilizador da variável ... e a palavra-passe do ficheiro ...". */
static void describe_source(int user_from_env, int password_from_env, const char* path) {
  const char* file = path != NULL ? path : "(nenhum: " NO_PATH_REASON ")";
  if (user_from_env && password_from_env) {
    snprintf(source, sizeof source, "o utilizador e a palavra-passe das variáveis %s e %s",
             QUILLETSOFT_USER_VARIABLE, QUILLETSOFT_PASSWORD_VARIABLE);
  } else if (!user_from_env && !password_from_env) {
    snprintf(source, sizeof source, "o utilizador e a palavra-passe do ficheiro de credenciais %s",
             file);
  } else if (user_from_env) {
    snprintf(source, sizeof source,
             "o utilizador da variável %s e a palavra-passe do ficheiro de credenciais %s",
             QUILLETSOFT_USER_VARIABLE, file);
  } else {
    snprintf(source, sizeof source,
             "o utilizador do ficheiro de credenciais %s e a palavra-passe da variável %s", file,
             QUILLETSOFT_PASSWORD_VARIABLE);
  }
}

static void load_from_file(char** file_user, char** file_password, char** file_path) {
  char* path = credentials_path();
  *file_path = path != NULL ? copy_of(path, strlen(path)) : NULL;
  if (path == NULL) {
    note(NO_PATH_REASON);
    return;
  }
  size_t length = 0;
  char* text = read_credentials_file(path, &length);
  if (text != NULL) {
    *file_user = value_of(text, length, "user");
    *file_password = value_of(text, length, "password");
    wipe(text, length);
    free(text);
    if (*file_user == NULL || *file_password == NULL)
      note("o ficheiro de credenciais %s não tem as linhas user= e password=", path);
  }
  free(path);
}

static void load(void) {
  char* env_user = env_value(QUILLETSOFT_USER_VARIABLE);
  char* env_password = env_value(QUILLETSOFT_PASSWORD_VARIABLE);
  char* file_user = NULL;
  char* file_password = NULL;
  char* file_path = NULL;
  /* The file is only opened when one of the two is still missing, so a
     station configured by environment never touches it. */
  if (env_user == NULL || env_password == NULL)
    load_from_file(&file_user, &file_password, &file_path);
  describe_source(env_user != NULL, env_password != NULL, file_path);
  free(file_path);

  if (env_user != NULL) {
    user_name = env_user;
  } else {
    user_name = file_user;
    file_user = NULL;
  }
  if (env_password != NULL) {
    password = env_password;
  } else {
    password = file_password;
    file_password = NULL;
  }
  if (file_user != NULL) {
    wipe(file_user, strlen(file_user));
    free(file_user);
  }
  if (file_password != NULL) {
    wipe(file_password, strlen(file_password));
    free(file_password);
  }
  const int user_empty = user_name == NULL || user_name[0] == '\0';
  const int password_empty = password == NULL || password[0] == '\0';
  if (!user_empty && !password_empty)
    problem[0] = '\0'; /* a file that lacks a key the environment gave */
  else if (user_empty && password_empty)
    note("o utilizador e a palavra-passe estão vazios");
}

#ifndef _WIN32
static pthread_once_t loaded = PTHREAD_ONCE_INIT;
static void ensure_loaded(void) { pthread_once(&loaded, load); }
#else
static INIT_ONCE loaded = INIT_ONCE_STATIC_INIT;
static BOOL CALLBACK load_once(PINIT_ONCE once, PVOID parameter, PVOID* context) {
  (void)once;
  (void)parameter;
  (void)context;
  load();
  return TRUE;
}
static void ensure_loaded(void) { InitOnceExecuteOnce(&loaded, load_once, NULL, NULL); }
#endif

QUILLETSOFT_API const char* QuilletSoftUserName(void) {
  ensure_loaded();
  return user_name != NULL ? user_name : "";
}

QUILLETSOFT_API const char* QuilletSoftPassword(void) {
  ensure_loaded();
  return password != NULL ? password : "";
}

QUILLETSOFT_API const char* QuilletSoftCredentialsProblem(void) {
  ensure_loaded();
  return problem;
}

QUILLETSOFT_API const char* QuilletSoftCredentialsSource(void) {
  ensure_loaded();
  return source;
}
