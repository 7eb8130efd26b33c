/*
 * Gives the steps of a transfer into the sale tables, all on the one connection that conexao()
 * returns. Nothing here starts or commits a transaction: the row lock, the inserts and the number
 * belong to the one the caller has open, such as that of emTransacao in the header. Errors are not
 * caught here either, so that the caller can roll back or run the work again.
 */
#include "sales/TransferenciaVenda.h"

#include "data/ClientSession.h"
#include "data/DMServer2.h"
#include "data/ServerConnections.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/VendaFiscal.h"
#include "platform/data/ClientDataSet.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace TransferenciaVenda {

SqlConnection &conexao()
{
    return *serverConnections().Conexao;
}

QVariantMap lerRegistro(const QString &tabela, int id)
{
    // A table name cannot be a bound parameter, so it goes in as text; the ID is bound.
    QSqlQuery q = conexao().query(QStringLiteral("select * from %1 where ID = :pa0").arg(tabela), {id});
    QVariantMap m;
    if (!q.next())
        return m;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) {
        QVariant v = q.value(i);
        // Only texts are trimmed; numbers and dates keep their type.
        if (v.metaType().id() == QMetaType::QString)
            v = v.toString().trimmed();
        m.insert(r.fieldName(i).toUpper(), v);
    }
    return m;
}

void inserir(const QString &tabela, const QList<std::pair<QString, QVariant>> &valores)
{
    QStringList colunas, marcas;
    QVariantList params;
    // One index ties column, marker and value: columns A and B give "(A, B) values (:pa0, :pa1)".
    for (int i = 0; i < valores.size(); ++i) {
        colunas << valores[i].first;
        marcas << QStringLiteral(":pa%1").arg(i);
        params << valores[i].second;
    }
    conexao().execute(QStringLiteral("insert into %1 (%2) values (%3)")
                          .arg(tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                      params);
}

int novoIdCupom()
{
    // RDB$DATABASE has a single row, so the generator steps once per call.
    return conexao().value(QStringLiteral("select gen_id(GEN_CUPOMFISCAL_ID, 1) from RDB$DATABASE")).toInt();
}

std::pair<QString, int> situacaoTravada(const QString &tabela, int id)
{
    const std::optional<QSqlRecord> linha = lerComTrava(
        conexao(),
        QStringLiteral("select VALIDADO, ID_CUPOM_TRANSFERIDO from %1 where ID = :pa0 with lock")
            .arg(tabela),
        {id});
    if (!linha)
        throw ConflitoDeAtualizacao(); // removed by another workstation
    // Follows the select's column order; a null sale ID reads as 0.
    return {linha->value(0).toString().trimmed(), linha->value(1).toInt()};
}

void completarLinhasDoProduto(int idCupom)
{
    // A blank NCM counts as missing, and the product's loses its dots: 1234.56.78 becomes
    // 12345678. A rate of 0 is kept; only null is replaced.
    conexao().execute(
        QStringLiteral("update CUPOMITEM I set NCM = coalesce(nullif(trim(I.NCM), ''), (select "
                       "replace(N.NCM_SH, '.', '') from PRODUTO P join PRODUTO_NCM_SH N on N.ID = "
                       "P.ID_NCM_SH where P.ID = I.ID_PRODUTO)), TAXA_ICMS_ST = coalesce(I.TAXA_ICMS_ST, "
                       "(select P.TAXA_ICMS_ST from PRODUTO P where P.ID = I.ID_PRODUTO)) "
                       "where I.IDCUPOM = :pa0"),
        {idCupom});
}

QString seriePrincipal()
{
    // SeriePrincipal takes no company, so the session company's settings are selected first.
    clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    return VendaFiscal::SeriePrincipal();
}

std::pair<QString, QString> reservarNumero(const QString &serieConfig)
{
    return invoicingData().ReservarNumero(conexao(), VendaFiscal::ModeloDaVenda(), serieConfig);
}

} // namespace TransferenciaVenda
