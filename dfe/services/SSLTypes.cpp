/*
 * Turns digest and protocol values into their names; each table is indexed by the ordinal, so its
 * order must follow the enumeration's, and a value outside the table gives a null string instead
 * of reading past the end.
 */
#include "dfe/services/SSLTypes.h"

#include <iterator>

QString SSLDgstToStr(TSSLDgst value)
{
    static const char *const names[] = {"dgstMD2",    "dgstMD4", "dgstMD5",    "dgstRMD160",
                                        "dgstSHA",    "dgstSHA1", "dgstSHA256", "dgstSHA512"};
    return value >= 0 && value < int(std::size(names)) ? QString::fromLatin1(names[value])
                                                       : QString();
}

QString SSLTypeToStr(TSSLType value)
{
    static const char *const names[] = {"LT_all",     "LT_SSLv2",   "LT_SSLv3", "LT_TLSv1",
                                        "LT_TLSv1_1", "LT_TLSv1_2", "LT_SSHv2"};
    return value >= 0 && value < int(std::size(names)) ? QString::fromLatin1(names[value])
                                                       : QString();
}
