#include "collection/ListadeBoletos.h"

#include "platform/Exceptions.h"

int TListadeBoletos::Add(TTucaTitulo *titulo)
{
    m_items.emplace_back(titulo);
    return int(m_items.size()) - 1;
}

TTucaTitulo *TListadeBoletos::Objects(int index) const
{
    if (index < 0 || index >= Count()) {
        throw Error(QStringLiteral("Índice de título fora da lista (%1 de %2).")
                        .arg(index)
                        .arg(Count()));
    }
    return m_items[size_t(index)].get();
}

int TListadeBoletos::IndexOf(const TTucaTitulo *titulo) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].get() == titulo)
            return int(i);
    }
    return -1;
}
