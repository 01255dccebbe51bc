/* The credential library. See QuilletSoft.h for where the strings come from. */

#ifndef _WIN32
#define _POSIX_C_SOURCE 200809L
#endif

#include "QuilletSoft.h"

#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifndef _WIN32
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

/* A credentials file is two short lines; anything much larger is not one. */
#define MAX_FILE_SIZE 65536

static char* user_name;
static char* password;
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

#ifndef _WIN32

static void refuse(const char* path, const char* reason) {
  fprintf(stderr, "QuilletSoft: ficheiro de credenciais %s recusado: %s\n", path, reason);
  note("o ficheiro de credenciais %s foi recusado: %s", path, reason);
}

/* The credentials file's path, in a buffer the caller frees; NULL when none
   can be named (no HOME either). */
static char* credentials_path(void) {
  const char* explicit_path = getenv("QUILLETSOFT_CREDENTIALS_FILE");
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

static void load_from_file(char** file_user, char** file_password) {
  char* path = credentials_path();
  if (path == NULL) {
    note("sem HOME não há ficheiro de credenciais");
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

#else

/* On Windows only the environment variables are read. */
static void load_from_file(char** file_user, char** file_password) {
  (void)file_user;
  (void)file_password;
  note("as variáveis QUILLETSOFT_DB_USER e QUILLETSOFT_DB_PASSWORD não estão definidas");
}

#endif

static void load(void) {
  const char* env_user = getenv("QUILLETSOFT_DB_USER");
  const char* env_password = getenv("QUILLETSOFT_DB_PASSWORD");
  char* file_user = NULL;
  char* file_password = NULL;
  /* The file is only opened when one of the two is still missing, so a
     station configured by environment never touches it. */
  if (env_user == NULL || env_password == NULL) load_from_file(&file_user, &file_password);

  if (env_user != NULL) {
    user_name = copy_of(env_user, strlen(env_user));
  } else {
    user_name = file_user;
    file_user = NULL;
  }
  if (env_password != NULL) {
    password = copy_of(env_password, strlen(env_password));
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
/* The programs call the library from their one GUI thread only. */
static int loaded;
static void ensure_loaded(void) {
  if (!loaded) {
    loaded = 1;
    load();
  }
}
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
