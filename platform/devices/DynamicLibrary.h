#pragma once

#include <QString>

// A device maker's shared library loaded at run time, its functions looked up by name.
// A bare file name is left to the system's library search (which never looks into the
// working folder); a relative path with a folder resolves against the program's folder, so
// the folder the program was started from cannot choose the library.
class DynamicLibrary
{
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary &) = delete;
    DynamicLibrary &operator=(const DynamicLibrary &) = delete;

    // The path the library is loaded from: absolute, the program folder's, or the bare name.
    static QString resolve(const QString &nome);
    // True when the name carries a folder part ("/" or "\").
    static bool temPasta(const QString &nome);

    // Loads the library (once; a second call with the same name keeps it). False with
    // erro() filled when it cannot be loaded.
    bool load(const QString &nome);
    // The exported symbol, or null with erro() filled.
    void *symbol(const char *nome);
    void unload();

    bool isLoaded() const { return m_handle != nullptr; }
    QString fileName() const { return m_nome; }
    QString erro() const { return m_erro; }

private:
    void *m_handle = nullptr;
    QString m_nome;
    QString m_erro;
};
