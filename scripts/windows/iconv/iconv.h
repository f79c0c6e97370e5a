/* iconv for FreeXL on Windows, over Windows' own code page conversion.
 * Only what FreeXL asks for: from a Windows code page ("CP936", "ASCII",
 * "MacRoman", ...) or "UTF-16LE" to "UTF-8", a whole buffer at a time. */
#ifndef ZP_ICONV_SHIM_H
#define ZP_ICONV_SHIM_H
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void *iconv_t;

iconv_t iconv_open(const char *tocode, const char *fromcode);
size_t iconv(iconv_t cd, char **inbuf, size_t *inbytesleft, char **outbuf, size_t *outbytesleft);
int iconv_close(iconv_t cd);

#ifdef __cplusplus
}
#endif
#endif
