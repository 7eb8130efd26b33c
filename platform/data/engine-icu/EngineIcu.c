/* The ICU the embedded Firebird engine converts text with, under the name it looks for first.
 *
 * Firebird 3 finds the ICU for its text conversions (every UTF8 connection needs it) by trying
 * library names of fixed versions in a fixed order: 5.2 first, then 4.19, 4.18 ... up to 79.0,
 * three file names each. The engine's configuration has no say in it (icu_versions in
 * fbintl.conf is for collations only), so with Debian's ICU 72 every process that attaches to a
 * database made some 230 failed dlopen calls (some 2,000 failed opens and as many unmappings of
 * the loader's cache) before it found libicuuc.so.72: about half of a short command's time.
 *
 * This library has the name the engine asks for first (libicuuc.so.5, as file and soname: the
 * engine takes an entry point only from a file of the name it asked for) and the entry points
 * an ICU 5.2 would have (name_52), each passing the call to the ICU installed with the system.
 * The program loads it before the engine; the dynamic loader then answers the engine's first
 * dlopen with it, by soname, without looking at the disk. It holds no state: every call is the
 * installed ICU's. */

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/uchar.h>
#include <unicode/uclean.h>
#include <unicode/putil.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

/* The ICU headers rename every entry point to the installed version's (u_init -> u_init_72);
 * the asm label gives our definition the name of the version the engine asks for. */
#define FORWARD(ret, name, params, args)                                                       \
    U_CAPI ret U_EXPORT2 engine_icu_##name params __asm__(#name "_52");                       \
    U_CAPI ret U_EXPORT2 engine_icu_##name params { return name args; }

#define FORWARD_VOID(name, params, args)                                                       \
    U_CAPI void U_EXPORT2 engine_icu_##name params __asm__(#name "_52");                      \
    U_CAPI void U_EXPORT2 engine_icu_##name params { name args; }

FORWARD_VOID(u_init, (UErrorCode *status), (status))
FORWARD_VOID(u_setDataDirectory, (const char *directory), (directory))
FORWARD(UConverter *, ucnv_open, (const char *name, UErrorCode *err), (name, err))
FORWARD_VOID(ucnv_close, (UConverter *converter), (converter))
FORWARD(int32_t, ucnv_fromUChars,
        (UConverter *cnv, char *dest, int32_t destCapacity, const UChar *src, int32_t srcLength,
         UErrorCode *err),
        (cnv, dest, destCapacity, src, srcLength, err))
FORWARD(UChar32, u_tolower, (UChar32 c), (c))
FORWARD(UChar32, u_toupper, (UChar32 c), (c))
FORWARD(int32_t, u_strCompare,
        (const UChar *s1, int32_t length1, const UChar *s2, int32_t length2,
         UBool codePointOrder),
        (s1, length1, s2, length2, codePointOrder))
FORWARD(int32_t, u_countChar32, (const UChar *s, int32_t length), (s, length))
FORWARD(UChar32, utf8_nextCharSafeBody,
        (const uint8_t *s, int32_t *pi, int32_t length, UChar32 c, UBool strict),
        (s, pi, length, c, strict))
FORWARD_VOID(UCNV_FROM_U_CALLBACK_STOP,
             (const void *context, UConverterFromUnicodeArgs *args, const UChar *codeUnits,
              int32_t length, UChar32 codePoint, UConverterCallbackReason reason,
              UErrorCode *err),
             (context, args, codeUnits, length, codePoint, reason, err))
FORWARD_VOID(UCNV_TO_U_CALLBACK_STOP,
             (const void *context, UConverterToUnicodeArgs *args, const char *codeUnits,
              int32_t length, UConverterCallbackReason reason, UErrorCode *err),
             (context, args, codeUnits, length, reason, err))
FORWARD_VOID(ucnv_fromUnicode,
             (UConverter *converter, char **target, const char *targetLimit,
              const UChar **source, const UChar *sourceLimit, int32_t *offsets, UBool flush,
              UErrorCode *err),
             (converter, target, targetLimit, source, sourceLimit, offsets, flush, err))
FORWARD_VOID(ucnv_toUnicode,
             (UConverter *converter, UChar **target, const UChar *targetLimit,
              const char **source, const char *sourceLimit, int32_t *offsets, UBool flush,
              UErrorCode *err),
             (converter, target, targetLimit, source, sourceLimit, offsets, flush, err))
FORWARD_VOID(ucnv_getInvalidChars,
             (const UConverter *converter, char *errBytes, int8_t *len, UErrorCode *err),
             (converter, errBytes, len, err))
FORWARD(int8_t, ucnv_getMaxCharSize, (const UConverter *converter), (converter))
FORWARD(int8_t, ucnv_getMinCharSize, (const UConverter *converter), (converter))

/* The engine hands the stop callbacks it took from here back to the converter: the converter
 * gets the installed ICU's own, as with a real ICU of this version. */
static UConverterFromUCallback realFromCallback(UConverterFromUCallback action)
{
    return action == engine_icu_UCNV_FROM_U_CALLBACK_STOP ? UCNV_FROM_U_CALLBACK_STOP : action;
}

static UConverterToUCallback realToCallback(UConverterToUCallback action)
{
    return action == engine_icu_UCNV_TO_U_CALLBACK_STOP ? UCNV_TO_U_CALLBACK_STOP : action;
}

FORWARD_VOID(ucnv_setFromUCallBack,
             (UConverter *converter, UConverterFromUCallback newAction, const void *newContext,
              UConverterFromUCallback *oldAction, const void **oldContext, UErrorCode *err),
             (converter, realFromCallback(newAction), newContext, oldAction, oldContext, err))
FORWARD_VOID(ucnv_setToUCallBack,
             (UConverter *converter, UConverterToUCallback newAction, const void *newContext,
              UConverterToUCallback *oldAction, const void **oldContext, UErrorCode *err),
             (converter, realToCallback(newAction), newContext, oldAction, oldContext, err))
