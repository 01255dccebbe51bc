#ifndef QUILLETSOFT_CREDENTIALS_H
#define QUILLETSOFT_CREDENTIALS_H

/* The credential library: the user name and password of the central database.
   Both return a zero-terminated string owned by the library, valid until the
   program ends; never NULL (an empty string when nothing is configured). */

#ifdef _WIN32
#define QUILLETSOFT_API __declspec(dllexport)
#else
#define QUILLETSOFT_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

QUILLETSOFT_API const char* QuilletSoftUserName(void); /* ordinal 1 */
QUILLETSOFT_API const char* QuilletSoftPassword(void); /* ordinal 2 */

#ifdef __cplusplus
}
#endif

#endif
