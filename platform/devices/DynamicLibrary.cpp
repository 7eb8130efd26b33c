/*
 * Keeps one dlopen handle and the resolved path it came from, m_nome, by which load() recognises a
 * repeated request. Addresses from symbol() hold only while that library stays loaded: unload(),
 * the destructor or loading another name may invalidate them.
 */
#include "platform/devices/DynamicLibrary.h"

#include "platform/os/ProgramFolder.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

DynamicLibrary::~DynamicLibrary()
{
    unload();
}

bool DynamicLibrary::temPasta(const QString &nome)
{
    return nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\'));
}

QString DynamicLibrary::resolve(const QString &nome)
{
    QString caminho = nome;
    caminho.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!temPasta(nome) || QDir::isAbsolutePath(caminho))
        return caminho;
    return QDir::cleanPath(ProgramFolder::path() + caminho);
}

bool DynamicLibrary::load(const QString &nome)
{
    const QString caminho = resolve(nome);
    if (m_handle && caminho == m_nome)
        return true;
    // The old library goes before the new one is tried, so a failed load leaves none loaded and
    // fileName() empty.
    unload();
    m_erro.clear();
    dlerror();
    m_handle = dlopen(QFile::encodeName(caminho).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char *e = dlerror();
        m_erro = e ? QString::fromLocal8Bit(e) : QString();
        return false;
    }
    m_nome = caminho;
    return true;
}

void *DynamicLibrary::symbol(const char *nome)
{
    if (!m_handle)
        return nullptr;
    // Clears any older message, so the text read after a failed dlsym belongs to this lookup.
    dlerror();
    void *s = dlsym(m_handle, nome);
    if (!s) {
        const char *e = dlerror();
        m_erro = e ? QString::fromLocal8Bit(e) : QString();
    }
    return s;
}

void DynamicLibrary::unload()
{
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
    m_nome.clear();
}
