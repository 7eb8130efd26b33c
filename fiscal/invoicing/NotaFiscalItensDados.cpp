/*
 * Reads and changes the stored rows of a nota's items with direct SQL on the main connection.
 * Deletions go from the deepest dependent rows up to the item itself, and the two Gravar functions
 * update rows that must already exist, since nothing here inserts. LinhasDifal gives back the
 * stored rates from which a recalculation can start, and GravarDifalItem writes its results to the
 * same rows. No function opens a transaction, so several calls form one unit only inside the
 * caller's.
 */
#include "fiscal/invoicing/NotaFiscalItensDados.h"

#include "data/ServerConnections.h"
#include "platform/data/SqlConnection.h"

#include <QSqlQuery>
#include <QVariant>

namespace NotaFiscalItensDados {

void ExcluirItem(int idNota, int idItem)
{
    SqlConnection &c = *serverConnections().Conexao;
    // The additions carry only the declaration's ID, so they are found through NOTAFISCAL_ITEM_DI;
    // deleting the declarations first would leave this subselect empty and the additions orphaned.
    c.execute(QStringLiteral(" delete from NF_ITEM_DI_ADICAO where ID_DI in (select ID from NOTAFISCAL_ITEM_DI"
                             " where ID_NOTAFISCAL = :pa0 and ID_NOTAFISCAL_ITEM = :pa1)"),
              {idNota, idItem});
    c.execute(QStringLiteral(" delete from NOTAFISCAL_ITEM_DI where ID_NOTAFISCAL = :pa0 and ID_NOTAFISCAL_ITEM = :pa1"),
              {idNota, idItem});
    ExcluirDifalItem(idNota, idItem);
    c.execute(QStringLiteral(" delete from NOTAFISCAL_ITEM where ID_NOTAFISCAL = :pa0 and ID = :pa1"), {idNota, idItem});
}

void ExcluirDifalItem(int idNota, int idItem)
{
    serverConnections().Conexao->execute(
        QStringLiteral(" delete from NOTAFISCAL_ITEM_DIFAL where IDNOTA = :pa0 and IDNOTAITEM = :pa1"), {idNota, idItem});
}

// Values bind by position, pa0 to pa8, so the list must keep the order of the placeholders. An
// item that is not stored matches no row and nothing is written.
void GravarTributosItem(int idNota, int idItem, const TributosItem &t)
{
    serverConnections().Conexao->execute(
        QStringLiteral(" update NOTAFISCAL_ITEM set BASE_ICMS = :pa0, VALOR_ICMS = :pa1,"
                       " BASE_ICMS_ST = :pa2, VALOR_ICMS_ST = :pa3, VALOR_IPI = :pa4,"
                       " VALOR_PIS = :pa5, VALOR_COFINS = :pa6"
                       " where ID_NOTAFISCAL = :pa7 and ID = :pa8"),
        {t.baseICMS, t.valorICMS, t.baseICMSST, t.valorICMSST, t.valorIPI, t.valorPIS,
         t.valorCOFINS, idNota, idItem});
}

QHash<int, LinhaDifal> LinhasDifal(int idNota)
{
    QHash<int, LinhaDifal> linhas;
    QSqlQuery q = serverConnections().Conexao->query(
        QStringLiteral(" select IDNOTAITEM, ALIQUOTA_FCP, ALIQUOTA_ICMS_DEST, ALIQUOTA_ICMS_INTER,"
                       " ALIQUOTA_ICMS_PART from NOTAFISCAL_ITEM_DIFAL where IDNOTA = :pa0"),
        {idNota});
    // The braces fill LinhaDifal in its field order, which the select's columns must follow. A
    // NULL rate reads as 0, and a second row for the same item replaces the first.
    while (q.next())
        linhas.insert(q.value(0).toInt(), {q.value(1).toDouble(), q.value(2).toDouble(),
                                           q.value(3).toDouble(), q.value(4).toDouble()});
    return linhas;
}

// The interstate rate is rewritten with the values, while the fund's rate, the destination's rate
// and its share stay as stored.
void GravarDifalItem(int idNota, int idItem, const ValoresDifal &v)
{
    serverConnections().Conexao->execute(
        QStringLiteral(" update NOTAFISCAL_ITEM_DIFAL set ICMS_BC = :pa0, ALIQUOTA_ICMS_INTER = :pa1,"
                       " VALOR_FCP = :pa2, VALOR_ICMS_DEST = :pa3, VALOR_ICMS_REMET = :pa4"
                       " where IDNOTA = :pa5 and IDNOTAITEM = :pa6"),
        {v.base, v.aliqInter, v.valorFCP, v.valorDest, v.valorRemet, idNota, idItem});
}

void ExcluirDeclaracao(int idDeclaracao)
{
    SqlConnection &c = *serverConnections().Conexao;
    c.execute(QStringLiteral(" delete from NF_ITEM_DI_ADICAO where ID_DI = :pa0"), {idDeclaracao});
    c.execute(QStringLiteral(" delete from NOTAFISCAL_ITEM_DI where ID = :pa0"), {idDeclaracao});
}

QStringList UFsDeclaracao()
{
    QStringList ufs;
    QSqlQuery q = serverConnections().Conexao->query(QStringLiteral(" select UF_ESTADO from UF where ID < 99 order by UF_ESTADO"));
    while (q.next())
        ufs << q.value(0).toString().trimmed();
    return ufs;
}

} // namespace NotaFiscalItensDados
