/* libcharset's one function, for FreeXL's configure and headers on Windows:
 * the ANSI code page of the system as "CP<number>". */
#ifndef ZP_LOCALCHARSET_SHIM_H
#define ZP_LOCALCHARSET_SHIM_H

#ifdef __cplusplus
extern "C" {
#endif

const char *locale_charset(void);

#ifdef __cplusplus
}
#endif
#endif
