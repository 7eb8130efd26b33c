/*
 * Turns the choices of the report screens into pieces of SQL text: conditions, an instalment
 * sub-condition and an order clause. Each of the three condition builders starts from one blank
 * and appends a fragment opening with " and " for every active filter, so the result only fits
 * behind a condition the query already has. The fragments name tables by alias (LAR, C, CHEX, CLI
 * and others), which the receiving query must define. Nothing is kept between calls; the result
 * depends on the arguments alone.
 */
#include "finance/accounts/reports/CondicaoRelReceber.h"

#include <QStringList>

namespace CondicaoRelReceber {

namespace {

// Appends "<prefix> = <code>" with the code read as a number and written back from it; a
// code that is not a number matches no row. The typed text itself never enters the query.
void codigo(Condicao &c, const QString &prefixo, const QString &texto)
{
    // "*" adds nothing, " 12 " gives "<prefix> = 12", and both "abc" and an empty text give the
    // condition that is false for every row.
    const QString t = texto.trimmed();
    if (t == QLatin1String("*"))
        return;
    bool ok = false;
    const int n = t.toInt(&ok);
    c.sql += ok ? prefixo + QStringLiteral(" = %1").arg(n) : QStringLiteral(" and 1 = 0");
}

// Writes {3, 12} as "3,12". An empty list gives an empty text, which is not valid inside "in ()",
// so callers must deal with that case first.
QString idsTexto(const QList<int> &ids)
{
    QStringList partes;
    for (int id : ids)
        partes << QString::number(id);
    return partes.join(QLatin1Char(','));
}

void municipios(Condicao &c, const Filtros &f, const QString &coluna)
{
    // A filled list replaces the single municipality instead of being added to it; the combo's
    // choice counts only while the list is empty.
    if (!f.municipios.isEmpty())
        c.sql += QStringLiteral(" and %1 in (").arg(coluna) + idsTexto(f.municipios)
                 + QStringLiteral(") ");
    else if (f.municipio > 0)
        c.sql += QStringLiteral(" and %1 = %2").arg(coluna).arg(f.municipio);
}

void regiao(Condicao &c, const Filtros &f, const QString &coluna)
{
    // The region's IDs come from the database as numbers; a region without municipalities
    // lists nothing.
    QList<int> ids;
    // Empty parts and parts that are not numbers are dropped, so "5,,x,8" leaves 5 and 8.
    for (const QString &p : f.cidadesRegiao.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = p.trimmed().toInt(&ok);
        if (ok)
            ids << id;
    }
    // Null and empty mean different things here: a null text is no region chosen and adds no
    // filter, while an empty one is a region without municipalities and ends as "in(null)", which
    // no row satisfies.
    if (f.cidadesRegiao.isNull())
        return;
    c.sql += QStringLiteral(" and %1 in(").arg(coluna)
             + (ids.isEmpty() ? QStringLiteral("null") : idsTexto(ids)) + QLatin1Char(')');
}

void origem(Condicao &c, int origem)
{
    // The position is the index: 1 gives C, 2 gives O, 3 gives N and 4 gives L. Entry 0 is a null
    // pointer, so the range test below must keep it out.
    static const char *const tipos[] = {nullptr, "C", "O", "N", "L"};
    if (origem > 0 && origem < 5)
        c.sql += QStringLiteral(" and (LAR.TIPO_LANCAMENTO = '%1') ").arg(QLatin1String(tipos[origem]));
    else
        c.sql += QStringLiteral(" ");
}

void saldo(Condicao &c, int saldo, const QString &expressao)
{
    // The expression has to bring its own " and " and a closing blank, because only the comparison
    // is added. A balance of exactly zero, or below it after an overpayment, counts as settled.
    if (saldo == 1)
        c.sql += expressao + QStringLiteral("> 0 ");
    else if (saldo == 2)
        c.sql += expressao + QStringLiteral("<= 0 ");
    else
        c.sql += QStringLiteral(" ");
}

} // namespace

Condicao receber(const Filtros &f)
{
    Condicao c;
    c.sql = QStringLiteral(" ");
    if (f.empresa > 0)
        c.sql += QStringLiteral(" and LAR.ID_EMPRESA = %1").arg(f.empresa);
    if (f.antecipados == 1)
        c.sql += QStringLiteral(" and LAR.ANTECIPADO = 'S' ");
    else if (f.antecipados == 2)
        c.sql += QStringLiteral(" and LAR.ANTECIPADO <> 'S' ");
    codigo(c, QStringLiteral(" and C.ID"), f.cliente);
    // Tests whether a type was chosen, not its value, so type 0 still filters.
    if (f.tipoCliente)
        c.sql += QStringLiteral(" and C.ID_CLIENTETIPO = %1").arg(*f.tipoCliente);
    codigo(c, QStringLiteral(" and LAR.ID_VENDEDOR"), f.vendedor);
    // Other charges and fees count here but not in cobranca: a value of 100 with 10 of other
    // charges and 100 paid is open by 10 here and settled there.
    saldo(c, f.saldo,
          QStringLiteral(" and (LAR.VALOR + LAR.TOTAL_MULTA + LAR.TOTAL_JUROS + LAR.TOTAL_OUTROS"
                         " + LAR.TOTAL_HONORARIOS - LAR.TOTAL_DESCONTO - LAR.TOTAL_PAGO) "));
    if (f.tipoDocumento > 0)
        c.sql += QStringLiteral(" and LAR.ID_TIPO_DOCUMENTO = %1").arg(f.tipoDocumento);
    // Only the combo's municipality is used; the list and the region in the same Filtros are read
    // by cobranca and chequeDevolvido.
    if (f.municipio > 0)
        c.sql += QStringLiteral(" and C.ID_MUNICIPIO = %1").arg(f.municipio);
    if (f.numeroNotaLote > 0)
        c.sql += QStringLiteral(" and LAR.NUM_NOTA = %1").arg(f.numeroNotaLote);
    origem(c, f.origem);
    return c;
}

Condicao cobranca(const Filtros &f)
{
    Condicao c;
    c.sql = QStringLiteral(" ");
    if (f.empresa > 0)
        c.sql += QStringLiteral(" and LAR.ID_EMPRESA = %1").arg(f.empresa);
    codigo(c, QStringLiteral(" and C.ID"), f.cliente);
    if (f.tipoCliente)
        c.sql += QStringLiteral(" and C.ID_CLIENTETIPO = %1").arg(*f.tipoCliente);
    codigo(c, QStringLiteral(" and LAR.ID_VENDEDOR"), f.vendedor);
    saldo(c, f.saldo,
          QStringLiteral(" and (LAR.VALOR + LAR.TOTAL_MULTA + LAR.TOTAL_JUROS - LAR.TOTAL_DESCONTO"
                         " - LAR.TOTAL_PAGO) "));
    if (f.tipoDocumento > 0)
        c.sql += QStringLiteral(" and LAR.ID_TIPO_DOCUMENTO = %1").arg(f.tipoDocumento);
    municipios(c, f, QStringLiteral("C.ID_MUNICIPIO"));
    regiao(c, f, QStringLiteral("C.ID_MUNICIPIO"));
    origem(c, f.origem);
    return c;
}

// Uses the cheque query's aliases (CHEX, CLI, V, CHEXDEV). Balance, document type and origin are
// not read, and the last condition is fixed, so no choice can bring in a settled cheque.
Condicao chequeDevolvido(const Filtros &f)
{
    Condicao c;
    c.sql = QStringLiteral(" ");
    if (f.empresa > 0)
        c.sql += QStringLiteral(" and CHEX.ID_EMPRESA = %1").arg(f.empresa);
    codigo(c, QStringLiteral(" and CLI.ID"), f.cliente);
    codigo(c, QStringLiteral(" and V.ID"), f.vendedor);
    if (f.tipoCliente)
        c.sql += QStringLiteral(" and CLI.ID_CLIENTETIPO = %1").arg(*f.tipoCliente);
    municipios(c, f, QStringLiteral("CLI.ID_MUNICIPIO"));
    regiao(c, f, QStringLiteral("CLI.ID_MUNICIPIO"));
    c.sql += QStringLiteral(" and CHEX.CH_DEVOLVIDO = 'S' and CHEXDEV.QUITADO = 'N'");
    return c;
}

QString subCondicaoQtdeParcelas(int saldo)
{
    // Repeats the balance formula of receber on the alias xLR; a charge added to one has to be
    // added to the other for the count to agree with the listing.
    const QString expressao =
        QStringLiteral(" and (xLR.VALOR + xLR.TOTAL_MULTA + xLR.TOTAL_JUROS + xLR.TOTAL_OUTROS"
                       " + xLR.TOTAL_HONORARIOS - xLR.TOTAL_DESCONTO - xLR.TOTAL_PAGO) ");
    if (saldo == 1)
        return expressao + QStringLiteral("> 0 ");
    if (saldo == 2)
        return expressao + QStringLiteral("<= 0 ");
    return QStringLiteral(" ");
}

int numeroNotaDoLote(int idEmpreendimento, int idLote)
{
    bool ok = false;
    // The IDs are joined as digits, not added. A result beyond the range of int, such as 12345 and
    // 678901, fails to convert and gives 0, which receber takes as no filter.
    const int n = (QString::number(idEmpreendimento) + QString::number(idLote)).toInt(&ok);
    return ok ? n : 0;
}

QString ordem(int posicao, const QString &nameColumn)
{
    // The name goes into the SQL as it is, so it must be a column of the customer table.
    const QString nome = QStringLiteral("C.") + nameColumn;
    switch (posicao) {
    case 0:
        return QStringLiteral(" Order by LAR.ID_CLIENTE ");
    case 1:
        return QStringLiteral(" Order by %1, LAR.DT_VENCIMENTO ").arg(nome);
    case 2:
        return QStringLiteral(" Order by M.NOMEACENTUADO, C.BAIRRO, C.ENDERECO, C.ENDERECONUM ");
    case 4:
        return QStringLiteral(" Order by LAR.DT_ULT_PAGTO, %1 ").arg(nome);
    case 5:
        return QStringLiteral(" Order by LAR.DT_EMISSAO, %1, LAR.DT_VENCIMENTO ").arg(nome);
    case 6:
        return QStringLiteral(" Order by V.NOME, LAR.DT_VENCIMENTO ");
    case 7:
        return QStringLiteral(" Order by V.NOME, M.NOMEACENTUADO, C.RAZAO, %1, LAR.DT_VENCIMENTO ")
            .arg(nome);
    // Shares the default, so a position outside the list, such as -1 for nothing selected, also
    // sorts by due date.
    case 3:
    default:
        return QStringLiteral(" Order by LAR.DT_VENCIMENTO, %1 ").arg(nome);
    }
}

} // namespace CondicaoRelReceber
