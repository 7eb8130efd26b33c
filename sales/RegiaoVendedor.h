#pragma once

#include <QRegularExpression>
#include <QString>

// Sales queries reach the seller's regions (VENDEDOR_REGIAO, alias vr) only to filter by one;
// joining them always would bring a sale once per region of its seller. The region rows are
// joined when the caller's condition names them, and otherwise the seller is only asked to
// have a region, which keeps the same sales, each once.

inline bool nomeiaRegiaoVendedor(const QString &condicao)
{
    static const QRegularExpression vr(QStringLiteral("\\bvr\\."),
                                       QRegularExpression::CaseInsensitiveOption);
    return condicao.contains(vr);
}

// The clause that asks the seller (by its alias) to have a region of its company.
inline QString exigeRegiaoVendedor(const QString &aliasVendedor)
{
    return QStringLiteral(" and exists (select 1 from VENDEDOR_REGIAO R where R.ID_EMPRESA = %1.ID_EMPRESA"
                          " and R.ID_VENDEDOR = %1.ID) ")
        .arg(aliasVendedor);
}
