#pragma once

#include <QString>

#include <type_traits>

// A shared library loaded at run time, its functions looked up by name: a device maker's, or
// one the program loads at the first use of a feature instead of with the program.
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
    // Points `function` at the exported function of that name; false, with the pointer null and
    // erro() filled, when the library is not loaded or has no such function.
    template <typename Function>
    bool find(Function &function, const char *nome)
    {
        static_assert(std::is_pointer_v<Function>, "a function is found into a pointer");
        function = reinterpret_cast<Function>(symbol(nome));
        if (!function && !m_handle)
            m_erro = QStringLiteral("a biblioteca não está carregada");
        return function != nullptr;
    }
    void unload();

    bool isLoaded() const { return m_handle != nullptr; }
    QString fileName() const { return m_nome; }
    QString erro() const { return m_erro; }

private:
    void *m_handle = nullptr;
    QString m_nome;
    QString m_erro;
};
