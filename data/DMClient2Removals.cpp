// Deletions and small updates the screens ask of the second module: payables, receivables,
// collection links, the romaneio rows of an invoice and product photos.
#include "data/DMClient2.h"

#include "data/DMClient.h"
#include "data/DMServer.h"
#include "data/LoggedUser.h"
#include "data/UserFeedback.h"

#include <memory>

namespace {

using L = AuditLabel;

// The message window of the romaneio work, shown without blocking.
std::unique_ptr<UserFeedback::Window> janelaRomaneio(UserFeedback::WindowLook look)
{
    look.secondLine = QStringLiteral("Korva - Brenta");
    auto frm = UserFeedback::openWindow(look);
    frm->refresh(UserFeedback::Events::All);
    return frm;
}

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

// --- romaneio rows of an invoice
// -------------------------------------------------------------------

bool TDMClient2::ExcluirItemNotaRomaneio(int iID_Empresa, int iID_NotaFiscal, int iID_Item)
{
    UserFeedback::WindowLook look;
    look.text = QStringLiteral("Aguarde.. Excluindo os itens do romaneio");
    look.module = QStringLiteral("Modulo - CONTROLE DE ESTOQUE");
    look.okButton = true;
    look.panel = Qt::green;
    auto frm = janelaRomaneio(look);
    ExecutaSQL_ExceptionDM2(QStringLiteral(" Delete From PRODUTO_ROMANEIO  Where ID_EMPRESA = %1"
                                           " AND ID_NOTAFISCAL = %2 AND ID_ITEM_NOTAFISCAL = %3")
                                .arg(iID_Empresa)
                                .arg(iID_NotaFiscal)
                                .arg(iID_Item));
    return true;
}

bool TDMClient2::InserirRomaneioItensNFSemRomaneio(int iID_NotaFiscal, int iID_Empresa)
{
    ClientDataSet *itens = cdsItensSemRomaneioNF;
    UserFeedback::WindowLook look;
    look.text = QStringLiteral("Aguarde... Inserindo itens sem romaneio !!!");
    look.module = QStringLiteral("Modulo - Comercial");
    look.steps = itens->recordCount();
    auto frm = janelaRomaneio(look);
    frm->refresh(UserFeedback::Events::All);

    GarantirEnderecoNaoAlocado(iID_Empresa);
    SelecionaProdutoRomaneioPorNF(iID_NotaFiscal, iID_Empresa);
    ClientDataSet *romaneio = cdsProduto_Romaneio;
    for (itens->first(); !itens->eof(); itens->next()) {
        const int produto = itens->fieldByName(QStringLiteral("ID_PRODUTO"))->asInteger();
        const QVariant unidade = itens->fieldByName(QStringLiteral("ID_UNIDADEMEDIDA"))->value();
        const QVariant quantidade = itens->fieldByName(QStringLiteral("QUANTIDADE"))->value();
        int lote = 0, subLote = 0;
        GerarLoteRomaneio(produto, itens->fieldByName(QStringLiteral("ID_NOTAFISCAL"))->asInteger(),
                          DMClient->idEmpresa_DM, lote, subLote);
        try {
            romaneio->append();
            auto set = [romaneio](const char *field, const QVariant &value) {
                romaneio->fieldByName(QLatin1String(field))->setValue(value);
            };
            set("ID_EMPRESA", itens->fieldByName(QStringLiteral("ID_EMPRESA"))->value());
            set("ID_PRODUTO", produto);
            set("ID_UNIDADEMEDIDA", unidade);
            set("ID_UNIEMABLAGEM", unidade);
            set("QUANTIDADE", quantidade);
            set("SALDO", quantidade);
            set("ID_NOTAFISCAL", itens->fieldByName(QStringLiteral("ID_NOTAFISCAL"))->value());
            // The package belongs to its item, which then counts as covered.
            set("ID_ITEM_NOTAFISCAL", itens->fieldByName(QStringLiteral("ID_ITEM_NOTAFISCAL"))->value());
            set("QTDEEMBALAGEM", 1);
            set("STATUS", QStringLiteral("A"));
            set("ID_END_ESTOQUE", 0);
            set("ID_END_EST_ALTURA", 0);
            set("ID_END_EST_NUM", 0);
            set("ENDERECO", QStringLiteral("Não Alocado"));
            set("DATA_ENTRADA", itens->fieldByName(QStringLiteral("DATA_ENTRADA_SAIDA"))->value());
            set("DEVOLUCAO", QStringLiteral("N"));
            set("NR_ARMAZ_LOTE", lote);
            set("NR_ARMAZ_SUBLOTE", subLote);
            romaneio->post();
            if (romaneio->applyUpdates(0) > 0)
                throw DatabaseError(
                    QStringLiteral("o banco de dados recusou o pacote do produto %1.")
                        .arg(produto));
        } catch (const Error &e) {
            // Packages applied before this one stay.
            romaneio->cancelUpdates();
            frm.reset();
            UserFeedback::bringApplicationToFront();
            UserFeedback::error(
                    QStringLiteral("Ocorreu um erro ao inserir romaneio automatico. Erro: ") +
                    e.message());
            abortSilently();
        }
        frm->setProgress(frm->progress() + 1);
        frm->refresh(UserFeedback::Events::All);
    }
    return true;
}
