#pragma once

#include "dfe/model/FiscalText.h"
#include "dfe/model/Gerador.h"
#include "dfe/model/GeradorAlertas.h"

#include <QVariant>

#include <cstddef>
#include <type_traits>

// What the three parts of the NF-e writer (the frame and parties, the items, the taxes)
// share: the alert text, the digits of a number, and the tables that write a group's elements
// one row each.
namespace nfe_escrita {

using gerador_alertas::kInvalido;

inline bool positivo(Currency c)
{
    return c > Currency();
}

// One element of a group whose values come from one model object. The version window
// [desde, ate) limits the layouts that carry it; the default window is every layout.
template <typename T>
struct Campo
{
    TpcnTipoCampo tipo;
    const char *id;
    const char *tag;
    int min;
    int max;
    int ocorrencias;
    const char *descricao;
    QVariant (*valor)(const T &);
    double desde = 0;
    double ate = 99;
};

template <typename T, std::size_t N>
void escreverCampos(TGerador &g, const T &objeto, const Campo<T> (&campos)[N], double versao)
{
    for (const Campo<T> &c : campos) {
        if (versao < c.desde || versao >= c.ate)
            continue;
        g.wCampo(c.tipo, QString::fromLatin1(c.id), QString::fromLatin1(c.tag), c.min, c.max,
                 c.ocorrencias, c.valor(objeto), QString::fromUtf8(c.descricao));
    }
}

template <typename V>
QVariant var(const V &v)
{
    if constexpr (std::is_same_v<V, Currency>)
        return QVariant::fromValue(v);
    else
        return QVariant(v);
}

} // namespace nfe_escrita

// The value of a member of the row's model object.
#define CAMPO(T, membro) [](const T &o) { return nfe_escrita::var(o.membro); }
