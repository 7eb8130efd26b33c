// Reference rows inserted on the fly by the supplier-XML import and the cost apportionment of
// entry invoices.
#include "data/DMClient.h"
#include "data/DMServer.h"
#include "data/UserFeedback.h"
#include "platform/Routines.h"
#include "platform/data/SqlConnection.h"

#include <QSqlQuery>

QString AbreviaturaUnidadeMedida(const QString &sUnidade)
{
    if (sUnidade.size() >= 3)
        return sUnidade.left(3);
    // Short names become a three-letter code: upper case without accents, Z on the left.
    QString out = FormataCampoFixo(sUnidade, 3, QLatin1Char('Z'), false);
    for (QChar &c : out) {
        if (!c.isLetterOrNumber() && c != QLatin1Char(' '))
            c = QLatin1Char(' ');
    }
    return out;
}

int TDMClient::InserirNovaUnidadeMedida(const QString &sUnidade)
{
    const QString title = QStringLiteral("Inserir Nova Unidade de Medida!");
    UserFeedback::Busy wait;
    ClientDataSet *ds = cdsUnidadeMedida;
    try {
        if (!ds->active()) {
            ds->setCommandText(QStringLiteral(" select * from UNIDADEMEDIDA  order by ID "));
            ds->open();
        }
        ds->append(); // the key from the table's generator
        ds->fieldByName(QStringLiteral("DESCRICAO"))->setValue(sUnidade);
        ds->fieldByName(QStringLiteral("MULTIPLICADOR"))->setValue(1);
        ds->fieldByName(QStringLiteral("UN_MED_ABREVIATURA"))
            ->setValue(AbreviaturaUnidadeMedida(sUnidade));
        ds->fieldByName(QStringLiteral("ATIVO"))->setValue(QStringLiteral("S"));
        ds->fieldByName(QStringLiteral("MOSTRAR_ROMANEIO"))->setValue(QStringLiteral("S"));
        ds->fieldByName(QStringLiteral("MOSTRAR_ATRIBUTOS_ENTRADA"))->setValue(QStringLiteral("N"));
        ds->post();
        const int id = ds->fieldByName(QStringLiteral("ID"))->asInteger();
        // A row the database refused was reported by the save-error handler; it is not kept
        // as if it were saved and gives no key to the caller.
        if (ds->applyUpdates(0) > 0) {
            ds->cancelUpdates();
            return 0;
        }
        return id;
    } catch (const Error &e) {
        if (ds->active()) {
            if (ds->isEditing())
                ds->cancel();
            ds->cancelUpdates();
        }
        reportSqlError(title, e.message());
        return 0;
    }
}

void TDMClient::InserirNovoNCM(const QString &pNCM)
{
    SqlParams p;
    p.insert(QStringLiteral(":ncm_sh"), pNCM);
    p.insert(QStringLiteral(":descricao"),
             QStringLiteral("NOVO NCM CADASTRADO ATRAVÉS DO XML DA NF-E. FAVOR VERIFICAR!"));
    p.insert(QStringLiteral(":data_alt"), QDate::currentDate());
    DMServer->Conexao->execute(QStringLiteral("  insert into produto_ncm_sh (ncm_sh, descricao,"
                                              " data_alt) values (:ncm_sh, :descricao,"
                                              " :data_alt) "),
                               p);
}

bool TDMClient::AtualizarEANKorvaProduto_RefFabricante(const QString &sEAN, int iID)
{
    // A product without a barcode in the supplier's XML gets its own id as one: at least six
    // digits, zeros on the left (only the last six of a longer id).
    const QString barra = sEAN.trimmed().isEmpty()
                              ? QStringLiteral("%1").arg(iID, 6, 10, QLatin1Char('0')).right(6)
                              : sEAN;
    UserFeedback::Busy wait;
    try {
        // The supplier's barcode is a value of the file, bound as it came.
        execStatement(QStringLiteral(" UPDATE PRODUTO SET  CODBAR=:pa0 Where ID=%1").arg(iID),
                      QVariantList{barra});
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool TDMClient::SetarItemComoRomanio_Completo(int iID, int iCod_Prod, int iNumNota,
                                              const QString &sStatus)
{
    return runStatement(QStringLiteral(" update notafiscal_Item set romaneio_completo = :pa0"
                                       " where id = :pa1 and id_notafiscal = :pa2"
                                       " and ID_PRODUTO = :pa3 "),
                        {sStatus, iID, iNumNota, iCod_Prod},
                        QStringLiteral("Auxiliar Setar Item da Nota como Romaneio Completo"));
}

bool TDMClient::RemoverRateioProduto(int iIDNotaFiscal)
{
    return runStatement(QStringLiteral(" delete from produto_rateio_custo "
                                       " where id_notafiscal = :pa0  "),
                        {iIDNotaFiscal}, QStringLiteral("Remover - Produto Rateio"));
}
