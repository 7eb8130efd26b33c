#pragma once

#include <QtGlobal>

// The module of a higher area that answers an interface a lower layer declares (the party
// lookups the pickers use, the counter sales the cash book reads): the higher area names the
// function that returns its module when the library loads. Reaching it before that is a
// programming error, and `fault` says whose.
template <typename Interface>
class Provided
{
public:
    using Function = Interface &(*)();

    void provide(Function function) { provider = function; }

    Interface &get(const char *fault) const
    {
        if (!provider)
            qFatal("%s", fault);
        return provider();
    }

private:
    Function provider = nullptr;
};
