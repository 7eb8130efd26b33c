// The date of a product's last entry, which the schema upgrade sets through the upgrade services
// (the prices and stock postings are the stock module's).
#include "data/DMClient.h"

#include "data/UserFeedback.h"

bool TDMClient::Aplica_Data_Ultima_Entrada_Estoque(int iID_Empresa, int iID_Produto,
                                                   const QDate &dtNota)
{
    UserFeedback::Busy wait;
    bool result = false;
    // The date never moves back: the latest emission date found wins over an older one.
    QDate data = dtNota;
    try {
        openValueQuery(QStringLiteral(" select Max(nf.data_emissao)as data from   NOTAFISCAL nf"
                                      " inner join notafiscal_item nfi    on(nf.id ="
                                      " nfi.id_notafiscal) where nf.id_empresa = :pa0  and"
                                      " nfi.id_produto = :pa1  "),
                       QVariantList{iID_Empresa, iID_Produto});
        result = true;
        const QDate maximo = sds_Con_2Camadas->fieldByName(QStringLiteral("DATA"))->asDate();
        sds_Con_2Camadas->close();
        if (maximo.isValid() && !(dtNota > maximo))
            data = maximo;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Localiza Última entrada Estoque"), e.message());
    }
    try {
        execStatement(QStringLiteral(" UPDATE PRODUTO Set DT_ULTIMA_ENTRADA = :pa0"
                                     "  Where ID = :pa1 "),
                      QVariantList{data, iID_Produto});
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Atualizar Última entrada Estoque"), e.message());
    }
    return result;
}
