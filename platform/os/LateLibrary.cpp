/*
 * Opens the library once, on construction, and looks functions up in it by name; a failure becomes
 * the text that complete() and problem() go by.
 */
#include "platform/os/LateLibrary.h"

#include <dlfcn.h>

LateLibrary::LateLibrary(const char *soname) : m_soname(QString::fromLatin1(soname))
{
    m_handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        m_problem = QStringLiteral("a biblioteca %1 não pôde ser carregada (%2)")
                        .arg(m_soname, QString::fromLocal8Bit(::dlerror()));
}

void *LateLibrary::address(const char *name)
{
    if (!m_handle)
        return nullptr;
    void *found = ::dlsym(m_handle, name);
    // Only the first missing function is reported.
    if (!found && m_problem.isEmpty())
        m_problem = QStringLiteral("a biblioteca %1 não tem a função %2")
                        .arg(m_soname, QLatin1String(name));
    return found;
}
