#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

// A place where a screen of a lower area shows or opens something a higher area owns: the
// customer registry's receivables tab, a product's sales history, a receivable opening its
// sale. The lower area declares the slot, a function answering one static Extension, in its
// own header; the higher area fills it when the library loads, so the lower area includes
// nothing of the higher one:
//
//     // customers/registry/CadCliente.h
//     Extension<void(TfCadCliente &)> &customerRegistryTabs();
//
//     // finance/customertabs/AbaContasReceber.cpp
//     static const bool added = customerRegistryTabs().add(20, [](TfCadCliente &screen) { ... });
//
// Fillers run in their order (then in the order they were added); a slot nobody filled runs
// nothing, and one() answers an empty function.
template <typename Signature>
class Extension;

template <typename Result, typename... Arguments>
class Extension<Result(Arguments...)>
{
public:
    using Function = std::function<Result(Arguments...)>;

    // Adds a filler. Answers true, for static registration.
    bool add(int order, Function function)
    {
        const auto after = std::upper_bound(
            fillers.begin(), fillers.end(), order,
            [](int value, const Filler &filler) { return value < filler.order; });
        fillers.insert(after, Filler{order, std::move(function)});
        return true;
    }

    // Calls every filler with the arguments.
    void forEach(Arguments... arguments) const
    {
        for (const Filler &filler : fillers)
            filler.function(arguments...);
    }

    // The first filler, for a slot that one area answers (opening a record of that area), or
    // an empty function when none did.
    Function one() const { return fillers.empty() ? Function() : fillers.front().function; }

    bool empty() const { return fillers.empty(); }

private:
    struct Filler
    {
        int order;
        Function function;
    };
    std::vector<Filler> fillers;
};
