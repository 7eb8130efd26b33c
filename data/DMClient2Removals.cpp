// Deletions and small updates the screens ask of the second module: payables, receivables,
// collection links and product photos.
#include "data/DMClient2.h"

#include "data/DMClient.h"
#include "data/DMServer.h"
#include "data/LoggedUser.h"
#include "data/UserFeedback.h"

#include <QBuffer>
#include <QImage>

namespace {

using L = AuditLabel;

} // namespace

// --- one row with its audit row
// --------------------------------------------------------------------

bool TDMClient2::ExcluirRegContasAPagar(int iID, int iID_Empresa, int iIDUsuario)
{
    return removeFirstAudited(
        {cdsExecSQL__,
         QStringLiteral(" Select * From LANCAMENTO_A_PAGAR  Where ID = %1 AND ID_EMPRESA = %2")
             .arg(iID)
             .arg(iID_Empresa),
         {{"ID"},
          {"ID_EMPRESA"},
          {"ID_FORNECEDOR"},
          {"ID_TIPO_DOCUMENTO"},
          {"ID_CHEQUE_EXT"},
          {"ID_USUARIO"},
          {"TIPO_LANCAMENTO"},
          {"NUM_NOTA"},
          {"PARCELA"},
          {"DT_EMISSAO"},
          {"DT_VENCIMENTO"},
          {"VALOR"},
          {"NUM_DOCUMENTO"},
          {"DT_ULT_PAGTO"}},
         QStringLiteral("Contas a Pagar"),
         iIDUsuario,
         QStringLiteral("Auxiliar Excluir Contas a Pagar")});
}

// --- a payable payment that came from a bank statement -------------------------------------------

bool TDMClient2::ExtornarPagtoVindoExtrato(int id_Banco_Conta_Extrato)
{
    ClientDataSet *pagamento = cdsLancamento_A_Pagar_PG;
    const QString titulo = QStringLiteral("Estornar Pagamento Vindo do Extrato");
    if (!openSelection(pagamento,
                       QStringLiteral(" Select *  From LANCAMENTO_A_PAGAR_PG "
                                      "  Where  ID_BANCO_CONTA_EXTRATO = %1")
                           .arg(id_Banco_Conta_Extrato),
                       {}, titulo))
        return pagamento->active(); // nothing to reverse; false when the selection failed
    const int usuario = FormSession::loginUserId();
    const int quemBaixou = pagamento->fieldByName(QStringLiteral("ID_USUARIO"))->asInteger();
    if (quemBaixou != usuario) {
        // Only who settled it reverses it, from that user's cash.
        UserFeedback::bringApplicationToFront();
        UserFeedback::warning(
            QStringLiteral("Atenção...\nO USUÁRIO que baixou (Usuário Id:%1) não é o "
                           "mesmo que esta tentando Estornar.")
                .arg(quemBaixou));
        UserFeedback::information(QStringLiteral(">>> Observação...\nAbra o Caixo do Usuário Id:%1"
                                                 "para efetuar o procedimento de Estorno.")
                                      .arg(quemBaixou));
        abortSilently();
    }
    const int lancamento =
        pagamento->fieldByName(QStringLiteral("ID_LANCAMENTO_A_PAGAR"))->asInteger();
    QString campos;
    for (int i = 0; i < 11 && i < pagamento->fieldCount(); ++i) {
        const Field *f = pagamento->field(i);
        campos += f->fieldName() + QLatin1Char(':') + f->asString() + QStringLiteral(" | ");
    }
    try {
        SqlTransaction tx(*DMServer->Conexao);
        pagamento->deleteRecord();
        if (pagamento->applyUpdates(0) > 0) {
            // The save-error handler told the user; the payment stays, without an audit row.
            pagamento->cancelUpdates();
            return false;
        }
        // The payable's totals from the payments it still has, and the audit row: without
        // either the payment stays, so that the payable is never shown paid by a payment gone.
        if (!DMClient->ExecutaSQLLog(usuario, QStringLiteral("D"), campos,
                                     QDateTime::currentDateTime(),
                                     pagamento->name().mid(3).left(30)))
            abortSilently();
        SelecionarLancamento_Pagar_Notas_PG(lancamento);
        if (!RecalcularTotaisLancamento_A_Pagar(lancamento))
            abortSilently();
        tx.commit();
        return true;
    } catch (const AbortError &) {
        SelecionarLancamento_Pagar_Notas_PG(lancamento); // the payment as it stands again
        return false;
    } catch (const Error &e) {
        reportSqlError(titulo, e.message());
        return false;
    }
}

// --- collection links
// ------------------------------------------------------------------------------

bool TDMClient2::ExcluirVinculoContaCobranca(int iID_Empresa_Cobranca, int iID_Lancamento_A_Receber,
                                             int iID_Empresa)
{
    return runStatement(
        QStringLiteral(" Delete  From COBRANCA_LANCAMENTO_A_RECEBER "
                       "  Where ID_EMPRESA_COBRANCA = :pa0 "
                       " and ID_LANCAMENTO_A_RECEBER = :pa1  and ID_EMPRESA = :pa2 "),
        {iID_Empresa_Cobranca, iID_Lancamento_A_Receber, iID_Empresa},
        QStringLiteral("Excluir vinculo Cobrança Contas à Receber."));
}

bool TDMClient2::ExcluirVinculoLancamento_Cobranca(int iID_Lancamento_A_Receber, int iID_Empresa)
{
    return runStatement(
        QStringLiteral(" Delete  From COBRANCA_LANCAMENTO_A_RECEBER "
                       "  Where ID_LANCAMENTO_A_RECEBER = :pa0  and ID_EMPRESA = :pa1 "),
        {iID_Lancamento_A_Receber, iID_Empresa},
        QStringLiteral("Excluir vinculo Cobrança Contas à Receber."));
}

// --- product photo
// ---------------------------------------------------------------------------------

bool TDMClient2::ExcluirFotoProduto(int iID)
{
    return runStatement(QStringLiteral(" UPDATE PRODUTO SET FOTO = null   Where ID = :pa0"), {iID},
                        QStringLiteral("Excluir Foto Produto."), QStringLiteral("Erro UPDATE SQL"));
}

bool TDMClient2::GravarFotoProduto(int iID, const QImage &xImagem)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (xImagem.isNull() || !xImagem.save(&buffer, "JPEG")) {
        reportSqlError(QStringLiteral("Gravar Foto Produto."),
                       QStringLiteral("Não há imagem para gravar."),
                       QStringLiteral("Erro UPDATE SQL"));
        return false;
    }
    return runStatement(QStringLiteral(" UPDATE PRODUTO SET FOTO = :pa0   Where ID = :pa1"),
                        {jpeg, iID}, QStringLiteral("Gravar Foto Produto."),
                        QStringLiteral("Erro UPDATE SQL"));
}
