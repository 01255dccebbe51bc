#ifndef QS_SHELL_START_H
#define QS_SHELL_START_H

/* The Windows program starter's core, without Qt: the shell's default action
   (ShellExecuteEx) on the file `file` of the folder `folder`, with that
   folder as the program's working folder. Never through a command shell.
   The shell shows no message of its own when the start fails
   (SEE_MASK_FLAG_NO_UI): the caller tells the user, once, with the text
   this gives. */

#include <stddef.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Starts the program without waiting for it. `arguments` (`count` of them,
   none for a module) reach it as separate arguments, quoted as Windows
   programs split their command line. `owner` is the window that owns
   whatever the shell shows, or NULL. Returns 0 when it started, with the
   new process's id in `*process_id` (0 when the shell handed the file to a
   program already running) unless `process_id` is NULL; otherwise the
   system's error code, with the system's text for it, without a line end,
   in `text` (`text_size` characters with the terminating zero). */
unsigned long qs_shell_start(void* owner, const wchar_t* folder, const wchar_t* file,
                             const wchar_t* const* arguments, size_t count, wchar_t* text,
                             size_t text_size, unsigned long* process_id);

#ifdef __cplusplus
}
#endif

#endif
