#pragma once

#include "collection/Titulo.h"

#include <memory>
#include <vector>

// The titles of a boleto component, in the order they were added; owns them.
class TListadeBoletos
{
public:
    int Add(TTucaTitulo *titulo);
    TTucaTitulo *Objects(int index) const;
    TTucaTitulo *operator[](int index) const { return Objects(index); }
    int Count() const { return int(m_items.size()); }
    // Position from 0, or -1 when the title is not in the list.
    int IndexOf(const TTucaTitulo *titulo) const;
    void Clear() { m_items.clear(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<TTucaTitulo>> m_items;
};
