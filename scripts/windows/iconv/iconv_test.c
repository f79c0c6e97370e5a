/* The iconv shim against what FreeXL hands it (run under Wine by test.sh). */
#include "iconv.h"
#include "localcharset.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

static int failures;

static void check(const char *from, const char *in, size_t inLength, size_t room, const char *expected, int expectedErrno)
{
    char out[64];
    char *inPtr = (char *)in;
    char *outPtr = out;
    size_t inLeft = inLength;
    size_t outLeft = room;
    size_t result;
    iconv_t cd = iconv_open("UTF-8", from);
    if (cd == (iconv_t)-1) {
        printf("FAIL %s: iconv_open refused\n", from);
        ++failures;
        return;
    }
    errno = 0;
    result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    if (expected) {
        size_t n = strlen(expected);
        if (result != 0 || inLeft != 0 || (size_t)(outPtr - out) != n || memcmp(out, expected, n) != 0
            || outLeft != room - n) {
            printf("FAIL %s: wrong text\n", from);
            ++failures;
        }
    } else if (result != (size_t)-1 || errno != expectedErrno || inLeft != inLength || outPtr != out) {
        printf("FAIL %s: expected errno %d, got result %d errno %d\n", from, expectedErrno, (int)result, errno);
        ++failures;
    }
    iconv_close(cd);
}

int main(void)
{
    /* 中文 in GBK, in UTF-16LE, a Latin-1 letter in CP1252, plain ASCII. */
    check("CP936", "\xd6\xd0\xce\xc4", 4, 64, "\xe4\xb8\xad\xe6\x96\x87", 0);
    check("UTF-16LE", "\x2d\x4e\x87\x65", 4, 64, "\xe4\xb8\xad\xe6\x96\x87", 0);
    check("CP1252", "caf\xe9", 4, 64, "caf\xc3\xa9", 0);
    check("ASCII", "abc", 3, 64, "abc", 0);
    check("MacRoman", "\x8e", 1, 64, "\xc3\xa9", 0);
    /* Too little room leaves everything where it was. */
    check("CP936", "\xd6\xd0\xce\xc4", 4, 5, NULL, E2BIG);
    /* Half a UTF-16 unit. */
    check("UTF-16LE", "\x2d\x4e\x87", 3, 64, NULL, EINVAL);
    /* Names FreeXL never asks for are refused at the start. */
    if (iconv_open("UTF-8", "KOI8-Z") != (iconv_t)-1 || iconv_open("UTF-16LE", "CP936") != (iconv_t)-1) {
        printf("FAIL: unknown names accepted\n");
        ++failures;
    }
    if (strncmp(locale_charset(), "CP", 2) != 0) {
        printf("FAIL: locale_charset gave %s\n", locale_charset());
        ++failures;
    }
    printf(failures ? "iconv shim: %d failures\n" : "iconv shim: all passed\n", failures);
    return failures != 0;
}
