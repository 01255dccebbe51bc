/* The cases of the credential library that hold on every system, run by its
   Linux test (tst_Credentials.cpp) and its Windows one
   (tst_credentials_windows.c): where each string comes from, and what the
   library says when they are empty. What is refused differs by system (file
   modes on Linux, access lists on Windows) and stays in each test. */
#ifndef CREDENTIALS_CASES_H
#define CREDENTIALS_CASES_H

/* Where a case's credentials file is. */
enum CredentialsFileAt {
  CREDENTIALS_FILE_NAMED,  /* named by QUILLETSOFT_CREDENTIALS_FILE */
  CREDENTIALS_FILE_CONFIG, /* in the settings folder: $XDG_CONFIG_HOME, %APPDATA% */
  CREDENTIALS_FILE_HOME,   /* in ~/.config, XDG_CONFIG_HOME unset (Linux only) */
  CREDENTIALS_FILE_NONE    /* QUILLETSOFT_CREDENTIALS_FILE names a missing file */
};

struct CredentialsAnswer {
  const char* name;
  const char* env_user; /* NULL: the variable is not set */
  const char* env_password;
  enum CredentialsFileAt file_at;
  const char* file_text;
  const char* user; /* what the library answers */
  const char* password;
  const char* source; /* where it says they came from; FROM_FILE, FROM_VARIABLES ... */
};

#define CREDENTIALS_FILE_TEXT "user=file_user\npassword=file pass=1\n"
/* "<file>" stands for the file's path. */
#define FROM_VARIABLES \
  "o utilizador e a palavra-passe das variáveis QUILLETSOFT_DB_USER e QUILLETSOFT_DB_PASSWORD"
#define FROM_FILE "o utilizador e a palavra-passe do ficheiro de credenciais <file>"
#define USER_FROM_VARIABLE                                                                      \
  "o utilizador da variável QUILLETSOFT_DB_USER e a palavra-passe do ficheiro de credenciais " \
  "<file>"

static const struct CredentialsAnswer credentials_answers[] = {
    {"environment wins over the file", "env_user", "env pass", CREDENTIALS_FILE_NAMED,
     CREDENTIALS_FILE_TEXT, "env_user", "env pass", FROM_VARIABLES},
    {"environment, set but empty", "", "", CREDENTIALS_FILE_NAMED, CREDENTIALS_FILE_TEXT, "", "",
     FROM_VARIABLES},
    {"environment, not only ASCII", "joão", "pão €", CREDENTIALS_FILE_NONE, NULL, "joão", "pão €",
     FROM_VARIABLES},
    {"file named by its variable", NULL, NULL, CREDENTIALS_FILE_NAMED, CREDENTIALS_FILE_TEXT,
     "file_user", "file pass=1", FROM_FILE},
    {"file in the settings folder", NULL, NULL, CREDENTIALS_FILE_CONFIG, CREDENTIALS_FILE_TEXT,
     "file_user", "file pass=1", FROM_FILE},
    {"file in ~/.config", NULL, NULL, CREDENTIALS_FILE_HOME, CREDENTIALS_FILE_TEXT, "file_user",
     "file pass=1", FROM_FILE},
    {"each string on its own", "env_user", NULL, CREDENTIALS_FILE_NAMED, CREDENTIALS_FILE_TEXT,
     "env_user", "file pass=1", USER_FROM_VARIABLE},
    {"CR LF, other lines, order", NULL, NULL, CREDENTIALS_FILE_NAMED,
     "# menu\r\npassword= sp ace \r\nusername=no\r\nuser=U\r\n", "U", " sp ace ", FROM_FILE},
    {"last line without line end", NULL, NULL, CREDENTIALS_FILE_NAMED, "user=U\npassword=P", "U",
     "P", FROM_FILE},
    {"file, not only ASCII", NULL, NULL, CREDENTIALS_FILE_NAMED, "user=joão\npassword=pão €\n",
     "joão", "pão €", FROM_FILE},
    {"missing file", NULL, NULL, CREDENTIALS_FILE_NONE, NULL, "", "", FROM_FILE},
    {"file without the keys", NULL, NULL, CREDENTIALS_FILE_NAMED, "USER=U\npassword\n", "", "",
     FROM_FILE},
};

struct CredentialsProblem {
  const char* name;
  const char* env_user;  /* NULL: the variable is not set */
  const char* file_text; /* NULL: no file */
  const char* problem;   /* "<file>" stands for the file's path */
};

static const struct CredentialsProblem credentials_problems[] = {
    {"no file", NULL, NULL, "não há ficheiro de credenciais em <file>"},
    {"file without the lines", NULL, "# nada\n",
     "o ficheiro de credenciais <file> não tem as linhas user= e password="},
    {"empty strings in the file", NULL, "user=\npassword=\n",
     "o utilizador e a palavra-passe estão vazios"},
    {"both strings found", NULL, "user=u\npassword=p\n", ""},
    /* The environment gave the user, the file the password: nothing is missing. */
    {"file lacks what the environment gave", "env_user", "password=p\n", ""},
};

struct CredentialsSource {
  const char* name;
  const char* env_user; /* NULL: the variable is not set */
  const char* env_password;
  const char* file_text; /* NULL: no file */
  const char* source;    /* "<file>" stands for the file's path */
};

/* Where the strings came from, named and never shown. */
#define CREDENTIALS_SECRET_FILE "user=secret_user_x\npassword=secret_pass_y\n"
static const struct CredentialsSource credentials_sources[] = {
    {"both variables", "secret_user_v", "secret_pass_v", CREDENTIALS_SECRET_FILE, FROM_VARIABLES},
    {"the file", NULL, NULL, CREDENTIALS_SECRET_FILE, FROM_FILE},
    {"the user's variable and the file", "secret_user_v", NULL, CREDENTIALS_SECRET_FILE,
     USER_FROM_VARIABLE},
    {"the file and the password's variable", NULL, "secret_pass_v", CREDENTIALS_SECRET_FILE,
     "o utilizador do ficheiro de credenciais <file> e a palavra-passe da variável "
     "QUILLETSOFT_DB_PASSWORD"},
    /* The file is named where the strings were looked for, found or not. */
    {"a file without the password", NULL, NULL, "user=secret_user_x\n", FROM_FILE},
    {"no file", NULL, NULL, NULL, FROM_FILE},
};

#endif
