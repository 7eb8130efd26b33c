#pragma once

#include <QString>

#include <type_traits>

// A shared library loaded when a feature first needs it instead of with the program: a start
// that never uses the feature maps neither the library nor the libraries it stands on. The
// feature keeps one of these for the life of the program (the library is never unloaded) and
// finds each function it calls by its name.
class LateLibrary
{
public:
    // Loads the library by its ABI name (as "libcurl.so.4").
    explicit LateLibrary(const char *soname);

    // Points `function` at the library's function of that name; when the library was not
    // loaded or has no such function, leaves it null and notes the problem.
    template <typename Function>
    void find(Function &function, const char *name)
    {
        static_assert(std::is_pointer_v<Function>, "a function is found into a pointer");
        function = reinterpret_cast<Function>(address(name));
    }

    // Whether the library was loaded and every function asked for was found.
    bool complete() const { return m_problem.isEmpty(); }
    // What went wrong, in Portuguese, naming the library; empty when complete.
    QString problem() const { return m_problem; }

private:
    void *address(const char *name);

    QString m_soname;
    void *m_handle = nullptr;
    QString m_problem;
};
