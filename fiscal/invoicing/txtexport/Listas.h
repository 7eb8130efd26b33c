#pragma once

#include "fiscal/invoicing/txtexport/Grupos.h"
#include "fiscal/invoicing/txtexport/ProdutosServicos.h"
#include "platform/Exceptions.h"

#include <memory>
#include <typeinfo>
#include <vector>

namespace NFe {

// An index outside a list.
class EListaIndice : public Error
{
public:
    explicit EListaIndice(int indice)
        : Error(QStringLiteral("Índice fora dos limites da lista (%1)").arg(indice))
    {
    }
};

// A list that owns its entries: removing or clearing an entry, or releasing the list,
// releases it.
template <typename T>
class TListaObjetos
{
public:
    TListaObjetos() = default;
    TListaObjetos(const TListaObjetos &) = delete;
    TListaObjetos &operator=(const TListaObjetos &) = delete;

    // Appends an independent copy of the entry and returns its index; the entry stays the
    // caller's, who may change it and add it again.
    int Add(const T &AEntrada)
    {
        auto copia = std::make_unique<T>();
        copia->Assign(AEntrada);
        m_itens.push_back(std::move(copia));
        return Count() - 1;
    }
    // Places the entry itself at Index; the list takes it over.
    void Insert(int Index, T *AEntrada)
    {
        if (Index < 0 || Index > Count())
            throw EListaIndice(Index);
        m_itens.insert(m_itens.begin() + Index, std::unique_ptr<T>(AEntrada));
    }
    // Removes and releases the entry; its former index, or -1 when it is not in the list.
    int Remove(const T *AEntrada)
    {
        const int i = IndexOf(AEntrada);
        if (i >= 0)
            m_itens.erase(m_itens.begin() + i);
        return i;
    }
    int IndexOf(const T *AEntrada) const
    {
        for (int i = 0; i < Count(); ++i) {
            if (m_itens[std::size_t(i)].get() == AEntrada)
                return i;
        }
        return -1;
    }
    // The first index at or after AStartAt whose entry is of class C (AExact) or of C or a
    // class derived from it; -1 when none.
    template <typename C>
    int FindInstanceOf(bool AExact = true, int AStartAt = 0) const
    {
        for (int i = qMax(AStartAt, 0); i < Count(); ++i) {
            const T *e = m_itens[std::size_t(i)].get();
            if (AExact ? typeid(*e) == typeid(C) : dynamic_cast<const C *>(e) != nullptr)
                return i;
        }
        return -1;
    }
    T &Items(int Index) const
    {
        if (Index < 0 || Index >= Count())
            throw EListaIndice(Index);
        return *m_itens[std::size_t(Index)];
    }
    T &operator[](int Index) const { return Items(Index); }
    int Count() const { return int(m_itens.size()); }
    void Delete(int Index)
    {
        Items(Index);
        m_itens.erase(m_itens.begin() + Index);
    }
    void Clear() { m_itens.clear(); }

private:
    std::vector<std::unique_ptr<T>> m_itens;
};

class TListaProdutosServicos : public TListaObjetos<TProdutosServicos>
{
};

class TListaCobrancas : public TListaObjetos<TCobranca>
{
};

class TListaPagamentos : public TListaObjetos<TPagamento>
{
};

} // namespace NFe
