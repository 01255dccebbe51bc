/* Test helper: prints what the credential library returns, password first
   when asked with "password-first", and whether a second call gives the same
   pointer; with "problem", also why a string is empty; with "source", where
   they came from. Prints the strings,
   so it is for tests only. */
#include <stdio.h>
#include <string.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "QuilletSoft.h"

int main(int argc, char** argv) {
#ifdef _WIN32
  /* Bytes as the library gives them: no CR added before each LF. */
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  const char* user;
  const char* password;
  if (argc > 1 && strcmp(argv[1], "password-first") == 0) {
    password = QuilletSoftPassword();
    user = QuilletSoftUserName();
  } else {
    user = QuilletSoftUserName();
    password = QuilletSoftPassword();
  }
  int same = QuilletSoftUserName() == user && QuilletSoftPassword() == password;
  printf("user=[%s]\npassword=[%s]\nsame=%d\n", user, password, same);
  if (argc > 1 && strcmp(argv[argc - 1], "problem") == 0)
    printf("problem=[%s]\n", QuilletSoftCredentialsProblem());
  if (argc > 1 && strcmp(argv[argc - 1], "source") == 0)
    printf("source=[%s]\n", QuilletSoftCredentialsSource());
  return 0;
}
