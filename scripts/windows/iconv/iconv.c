/*
 * Implements the three iconv calls over the Windows conversion functions, always to UTF-8 and
 * always through UTF-16. iconv_open turns the source name into a code page and keeps it in a small
 * allocated converter. iconv reads it to convert the whole input buffer in one call, either
 * consuming everything or changing no pointer at all. iconv_close frees the converter, and
 * locale_charset names the system's ANSI code page.
 */
#include "iconv.h"
#include "localcharset.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

/* Input in this page is already in WCHAR units, so iconv copies it instead of calling
   MultiByteToWideChar. */
#define UTF16LE_PAGE 1200

struct converter {
    UINT page;
};

static int same_name(const char *a, const char *b)
{
    return _stricmp(a, b) == 0;
}

/* The Windows code page of a name iconv knows, or 0. */
static UINT page_of(const char *name)
{
    if (same_name(name, "UTF-16LE"))
        return UTF16LE_PAGE;
    if (same_name(name, "UTF-8"))
        return CP_UTF8;
    if (same_name(name, "ASCII") || same_name(name, "US-ASCII"))
        return 20127;
    if (same_name(name, "MacRoman"))
        return 10000;
    if (same_name(name, "GBK"))
        return 936;
    /* A "CPnnn" name is read as a number, so "cp1252" gives 1252. "CP936x" is refused because
       strtoul stops before the end, and so is any page Windows does not report as valid. */
    if ((name[0] == 'C' || name[0] == 'c') && (name[1] == 'P' || name[1] == 'p') && name[2] >= '0' && name[2] <= '9') {
        char *end = NULL;
        unsigned long page = strtoul(name + 2, &end, 10);
        if (*end == '\0' && page > 0 && page < 65536 && (page == UTF16LE_PAGE || IsValidCodePage((UINT)page)))
            return (UINT)page;
    }
    return 0;
}

iconv_t iconv_open(const char *tocode, const char *fromcode)
{
    UINT page = page_of(fromcode);
    struct converter *c;
    /* Only UTF-8 is a target, so iconv_open("UTF-16LE", "CP936") fails with EINVAL. */
    if (!same_name(tocode, "UTF-8") || page == 0) {
        errno = EINVAL;
        return (iconv_t)-1;
    }
    c = malloc(sizeof *c);
    if (!c) {
        errno = ENOMEM;
        return (iconv_t)-1;
    }
    c->page = page;
    return c;
}

int iconv_close(iconv_t cd)
{
    free(cd);
    return 0;
}

/* Converts the whole input: no state is kept between calls. Bytes that are no
 * character of the code page become U+FFFD, as Windows decodes them. */
size_t iconv(iconv_t cd, char **inbuf, size_t *inbytesleft, char **outbuf, size_t *outbytesleft)
{
    const struct converter *c = cd;
    WCHAR *wide;
    int wideLength;
    int outLength;
    /* A null or empty input is the iconv flush call; with no shift state kept it has nothing to
       write and succeeds. */
    if (!inbuf || !*inbuf || *inbytesleft == 0)
        return 0;
    /* The bound keeps the int casts of the byte count and the wide length below from overflowing. */
    if (*inbytesleft > 0x7fffffff / 2) {
        errno = EINVAL;
        return (size_t)-1;
    }
    if (c->page == UTF16LE_PAGE) {
        if (*inbytesleft % 2 != 0) {
            errno = EINVAL; /* half a UTF-16 unit at the end */
            return (size_t)-1;
        }
        wideLength = (int)(*inbytesleft / 2);
        wide = malloc(*inbytesleft);
        if (!wide) {
            errno = ENOMEM;
            return (size_t)-1;
        }
        memcpy(wide, *inbuf, *inbytesleft);
    } else {
        /* The call with a null buffer only measures. A zero result means the bytes could not be
           decoded. */
        wideLength = MultiByteToWideChar(c->page, 0, *inbuf, (int)*inbytesleft, NULL, 0);
        if (wideLength <= 0) {
            errno = EILSEQ;
            return (size_t)-1;
        }
        wide = malloc(sizeof(WCHAR) * (size_t)wideLength);
        if (!wide) {
            errno = ENOMEM;
            return (size_t)-1;
        }
        MultiByteToWideChar(c->page, 0, *inbuf, (int)*inbytesleft, wide, wideLength);
    }
    outLength = WideCharToMultiByte(CP_UTF8, 0, wide, wideLength, NULL, 0, NULL, NULL);
    /* The whole UTF-8 text must fit or nothing is written. For example, 中文 needs 6 bytes, so a
       room of 5 gives E2BIG with input and output left where they were. */
    if (outLength <= 0 || (size_t)outLength > *outbytesleft) {
        free(wide);
        errno = outLength <= 0 ? EILSEQ : E2BIG;
        return (size_t)-1;
    }
    WideCharToMultiByte(CP_UTF8, 0, wide, wideLength, *outbuf, outLength, NULL, NULL);
    free(wide);
    *inbuf += *inbytesleft;
    *inbytesleft = 0;
    *outbuf += outLength;
    *outbytesleft -= (size_t)outLength;
    return 0;
}

const char *locale_charset(void)
{
    /* The buffer is static, so each call overwrites the text an earlier call returned. "CP" and at
       most five digits fit in it. */
    static char name[16];
    snprintf(name, sizeof name, "CP%u", GetACP());
    return name;
}
