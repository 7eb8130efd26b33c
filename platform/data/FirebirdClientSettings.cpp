#include "platform/data/FirebirdClientSettings.h"

#include <dlfcn.h>
#include <ibase.h>

namespace {

thread_local QByteArray t_settings;

using AttachFunction = ISC_STATUS (*)(ISC_STATUS *, short, const ISC_SCHAR *, isc_db_handle *,
                                      short, const ISC_SCHAR *);

AttachFunction clientAttach()
{
    static const AttachFunction next =
        reinterpret_cast<AttachFunction>(dlsym(RTLD_NEXT, "isc_attach_database"));
    return next;
}

ISC_STATUS refuse(ISC_STATUS *status, ISC_STATUS code)
{
    if (status) {
        status[0] = isc_arg_gds;
        status[1] = code;
        status[2] = isc_arg_end;
    }
    return code;
}

} // namespace

FirebirdClientSettings::FirebirdClientSettings(const QByteArray &lines) : m_previous(t_settings)
{
    t_settings = lines;
}

FirebirdClientSettings::~FirebirdClientSettings()
{
    t_settings = m_previous;
}

QByteArray FirebirdClientSettings::current()
{
    return t_settings;
}

QByteArray FirebirdClientSettings::secureServer()
{
    return QByteArrayLiteral("AuthClient = Srp\nWireCrypt = Required\n");
}

// Every attachment of the process passes here, the ones Qt's Firebird driver opens included:
// this definition comes before the client library's in the order the dynamic linker looks
// symbols up. The settings of the current thread travel in the parameter block as its
// configuration item; the call then goes on to the client library.
extern "C" ISC_STATUS ISC_EXPORT isc_attach_database(ISC_STATUS *status, short nameLength,
                                                     const ISC_SCHAR *name, isc_db_handle *handle,
                                                     short dpbLength, const ISC_SCHAR *dpb)
{
    const AttachFunction next = clientAttach();
    if (!next)
        return refuse(status, isc_unavailable);
    if (t_settings.isEmpty())
        return next(status, nameLength, name, handle, dpbLength, dpb);
    // Only the first form of the block has one-byte lengths to extend; settings that cannot
    // be passed refuse the attachment rather than let it go without them.
    QByteArray block = dpbLength > 0 ? QByteArray(dpb, dpbLength) : QByteArray(1, char(isc_dpb_version1));
    if (block.at(0) != char(isc_dpb_version1) || t_settings.size() > 255
        || block.size() + 2 + t_settings.size() > 0x7FFF)
        return refuse(status, isc_bad_dpb_form);
    block += char(isc_dpb_config);
    block += char(t_settings.size());
    block += t_settings;
    return next(status, nameLength, name, handle, short(block.size()), block.constData());
}
