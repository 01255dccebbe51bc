#ifndef QUILLETSOFT_CREDENTIALS_H
#define QUILLETSOFT_CREDENTIALS_H

/* The credential library: the user name and password of the central database.
   Both return a zero-terminated string owned by the library, valid until the
   program ends; never NULL (an empty string when nothing is configured).

   Where the strings come from, for each of the two on its own:
   1. the environment variable QUILLETSOFT_DB_USER (user name) or
      QUILLETSOFT_DB_PASSWORD (password), when it is set;
   2. otherwise the credentials file: the path in QUILLETSOFT_CREDENTIALS_FILE
      when set, else $XDG_CONFIG_HOME/QuilletSoft/credentials, else
      ~/.config/QuilletSoft/credentials. It holds two lines:
          user=<user name>
          password=<password>
      Lines end in LF or CR LF; the value is everything after the first "="
      up to the line end, untrimmed. Other lines are ignored.
   Only a regular file owned by the user that neither its group nor others
   may read or write is read. Any other (a FIFO, another user's file, mode
   644 or 602) is refused: both strings from it are empty and one line on
   stderr names the file and the reason (never its content). A missing file
   gives empty strings silently. Opening the file never blocks.

   On Windows the file is QUILLETSOFT_CREDENTIALS_FILE, else
   %APPDATA%\QuilletSoft\credentials. It must be a file on disk (not a
   folder, a pipe or a device) owned by the user, whose access list lets no
   one else read it, write it or change the list, SYSTEM and the
   Administrators apart. The variables are read as Unicode; the strings are
   UTF-8 there as here.

   QuilletSoftCredentialsProblem says why a string is empty: the file that
   was refused and why, the file that is missing, the lines it lacks; an
   empty string when neither is empty. It never holds a user name or a
   password.

   QuilletSoftCredentialsSource says where the two strings were taken from,
   for a message about a login that the database refused: the variables'
   names, the file's path, or both ("o utilizador da variável
   QUILLETSOFT_DB_USER e a palavra-passe do ficheiro de credenciais ...").
   It never holds a user name or a password.

   Each function works out its answer on its first call and returns the same
   pointer afterwards. The strings are never printed, logged or written. */

/* The variables the strings and the file are taken from. */
#define QUILLETSOFT_USER_VARIABLE "QUILLETSOFT_DB_USER"
#define QUILLETSOFT_PASSWORD_VARIABLE "QUILLETSOFT_DB_PASSWORD"
#define QUILLETSOFT_FILE_VARIABLE "QUILLETSOFT_CREDENTIALS_FILE"

#ifdef _WIN32
#define QUILLETSOFT_API __declspec(dllexport)
#else
#define QUILLETSOFT_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

QUILLETSOFT_API const char* QuilletSoftUserName(void);           /* ordinal 1 */
QUILLETSOFT_API const char* QuilletSoftPassword(void);           /* ordinal 2 */
QUILLETSOFT_API const char* QuilletSoftCredentialsProblem(void); /* ordinal 3 */
QUILLETSOFT_API const char* QuilletSoftCredentialsSource(void);  /* ordinal 4 */

#ifdef __cplusplus
}
#endif

#endif
