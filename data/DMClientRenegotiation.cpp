// The renegotiation of a customer's overdue instalments through a collection agency: the
// instalments are kept as backup under a new refinancing control row and removed, an agreement
// with the agency is recorded, and a new series of monthly instalments, each linked to that
// agreement, takes their place. All of it happens in one transaction.
#include "data/DMClient.h"

#include "data/DMClient2.h"
#include "data/MessageWindow.h"
#include "data/UserFeedback.h"
#include "platform/Format.h"

#include <QCoreApplication>

namespace {

// The backup keeps these columns of each instalment as they are; its own key, the replaced
// instalment's key and the refinancing are set apart.
const char *const kColunasCopiadas[] = {
    "ID_EMPRESA", "ID_CLIENTE", "ID_TIPO_DOCUMENTO", "ID_CHEQUE_EXT", "ID_VENDEDOR",
    "ID_USUARIO", "TIPO_LANCAMENTO", "NUM_NOTA", "PARCELA", "PARCELA_DE", "DT_EMISSAO",
    "DT_VENCIMENTO", "VALOR", "NUM_DOCUMENTO", "DT_ULT_PAGTO", "TOTAL_PAGO", "TOTAL_MULTA",
    "TOTAL_JUROS", "TOTAL_DESCONTO", "QTD_PAGTOS", "ANTECIPADO", "TOTAL_OUTROS", "DIAS_PG",
    "INDICE_REAJUSTE", "VALOR_ORIGINAL", "OBS", "IND_QUITADO", "MES_ANO_REAJUSTE",
    "GEROUBOLETO", "TITULOENVIADO", "ID_BANCO_CONTA", "DATA_ENVIO", "NOSSONUMERO",
    "NUMARQREMESSA", "DATADEFINIUTITULO", "LT_ENTRADA", "LT_REAJUSTE_IGPM", "JUROS_ACORDO",
    "OUTROS_ACORDO",
};

// While it lives, the refused rows of a dataset's apply are counted instead of shown.
class RecusasContadas
{
public:
    explicit RecusasContadas(ClientDataSet *ds, bool ativo)
        : m_ds(ds), m_anterior(ds->onReconcileError), m_ativo(ativo)
    {
        if (m_ativo)
            m_ds->onReconcileError = [](ClientDataSet &, const DatabaseError &, UpdateKind,
                                        ReconcileAction &) {};
    }
    ~RecusasContadas()
    {
        if (m_ativo)
            m_ds->onReconcileError = m_anterior;
    }

private:
    ClientDataSet *m_ds;
    ClientDataSet::ReconcileHandler m_anterior;
    bool m_ativo;
};

} // namespace

bool TDMClient::Gravar_Bkp_Renegociacao_NumNota(int nIDCliente, int nNumNota, int idEmpresa,
                                                int nParcela, int nParcelaAte,
                                                int iID_Refinanciamento)
{
    return backupInstallments(nIDCliente, nNumNota, idEmpresa, nParcela, nParcelaAte,
                              iID_Refinanciamento, true);
}

bool TDMClient::backupInstallments(int nIDCliente, int nNumNota, int idEmpresa, int nParcela,
                                   int nParcelaAte, int iID_Refinanciamento, bool reportRefusals)
{
    ClientDataSet *parcelas = DMClient2->cdsLancamento_A_Receber;
    ClientDataSet *backup = DMClient2->cdsLANCTO_A_REC_REFINAN;
    try {
        DMClient2->SelecionarLancamento_Receber_Cupom_IDCliente(
            nIDCliente, QStringLiteral(" and ID_EMPRESA = %1 and NUM_NOTA = %2"
                                       " and parcela >= %3 and parcela <= %4")
                            .arg(idEmpresa)
                            .arg(nNumNota)
                            .arg(nParcela)
                            .arg(nParcelaAte));
        DMClient2->SelecionaLanctoRecRefinanciamento(-1);
        if (!parcelas->active() || !backup->active())
            throw DataSetError(QStringLiteral("As parcelas não puderam ser lidas."));
        for (parcelas->first(); !parcelas->eof(); parcelas->next()) {
            backup->append();
            for (const char *coluna : kColunasCopiadas) {
                const QString nome = QString::fromLatin1(coluna);
                backup->fieldByName(nome)->setValue(parcelas->fieldByName(nome)->value());
            }
            backup->fieldByName(QStringLiteral("ID_LANCTO"))
                ->setValue(parcelas->fieldByName(QStringLiteral("ID"))->value());
            backup->fieldByName(QStringLiteral("ID_REFINANCIAMENTO"))
                ->setValue(iID_Refinanciamento);
            backup->post();
        }
        // A refused row means the backup is not whole: the caller must not go on.
        RecusasContadas recusas(backup, !reportRefusals);
        return backup->applyUpdates(0) == 0;
    } catch (const Error &e) {
        if (backup->active() && backup->isEditing())
            backup->cancel();
        if (reportRefusals) {
            UserFeedback::bringApplicationToFront();
            UserFeedback::error(
                    QStringLiteral("Ocorreu um erro ao excluir parcelas do refinanciamento!"));
        }
        return false;
    }
}

bool TDMClient::RenegociarVencimentos(int nIDCliente, int nIDTipoDoc, int nIDVendedor,
                                      int nNumNota, int nParcela, int nParcelaAte,
                                      int nTotalParcela, const QString &sTipoLancto,
                                      const QString &sNumDoc, const QDateTime &dDataVencoVencto,
                                      double dValor, int iID_Empresa_Cobranca, double vJuros,
                                      double vlHonorarios, double vlDespesasCobr,
                                      double dTotalRenegociado)
{
    MessageWindow janela(QStringLiteral("Selecionando Vencimentos a serem renegociados"), 14);
    const QString mesAno = Format::formatDate(QStringLiteral("mm/yyyy"), QDate::currentDate());
    // Interest, fees and expenses are kept apart from the instalment's own value. Each is
    // rounded to the cent; the last instalment carries what the rounding left, so the series
    // adds up to the renegotiated total (1.000,00 in three: 333,33, 333,33 and 333,34).
    const double honorarios = Format::roundHalfAway(vlHonorarios, 2);
    const double despesas = Format::roundHalfAway(vlDespesasCobr, 2);
    const double principal =
        Format::roundHalfAway(dValor - vJuros - vlHonorarios - vlDespesasCobr, 2);
    const double juros = Format::roundHalfAway(vJuros, 2);
    const double total = dTotalRenegociado > 0 ? dTotalRenegociado : dValor * nTotalParcela;
    const double totalJuros = Format::roundHalfAway(vJuros * nTotalParcela, 2);
    const double totalPrincipal = Format::roundHalfAway(
        total - (vlHonorarios + vlDespesasCobr) * nTotalParcela - vJuros * nTotalParcela, 2);
    const double ultimoPrincipal =
        Format::roundHalfAway(totalPrincipal - principal * (nTotalParcela - 1), 2);
    const double ultimosJuros = Format::roundHalfAway(totalJuros - juros * (nTotalParcela - 1), 2);
    const QDate primeiroVencimento = dDataVencoVencto.date();
    SqlConnection &conexao = *connection();
    try {
        SqlTransaction transacao(conexao);
        const int refinanciamento = DMClient2->Grava_Controle_Refinanciamento(
            idEmpresa_DM, nIDCliente, nNumNota, 0, nParcela, nParcelaAte, 0, 0, nTotalParcela, 0,
            principal, primeiroVencimento, IDUsuario, QStringLiteral("X"), 0);
        if (refinanciamento < 0)
            throw DatabaseError(QStringLiteral("O controle do refinanciamento não foi gravado."));

        if (!backupInstallments(nIDCliente, nNumNota, idEmpresa_DM, nParcela, nParcelaAte,
                                refinanciamento, false)) {
            // The transaction goes back as the method leaves: nothing of it stays.
            janela.close();
            UserFeedback::bringApplicationToFront();
            UserFeedback::error(QStringLiteral("Erro ao fazer o backup da renegociação."));
            return false;
        }

        conexao.execute(QStringLiteral(" delete From LANCAMENTO_A_RECEBER  Where NUM_NOTA = %1"
                                       " AND ID_EMPRESA=%2 and ID_CLIENTE = %3"
                                       " and parcela >= %4 and parcela <= %5")
                            .arg(nNumNota)
                            .arg(idEmpresa_DM)
                            .arg(nIDCliente)
                            .arg(nParcela)
                            .arg(nParcelaAte));

        // Each link names this operation's own agreement and instalment, as the inserts
        // return them: other workstations may take keys from the same generators meanwhile.
        const QDateTime agora = QDateTime::currentDateTime();
        const int acordo =
            conexao
                .value(QStringLiteral(" insert into COBRANCA_ACORDO  (ID_EMPRESA_COBRANCA,"
                                      "ID_EMPRESA,  DATA_ACORDO,ID_USUARIO)  values"
                                      " (:pa0,:pa1,  :pa2,:pa3) returning ID"),
                       {iID_Empresa_Cobranca, idEmpresa_DM, agora, IDUsuario})
                .toInt();

        for (int n = 1; n <= nTotalParcela; ++n) {
            // Every due date is counted from the first one, so a month without that day
            // moves only its own instalment to its last day.
            const QDate vencimento = primeiroVencimento.addMonths(n - 1);
            const bool ultima = n == nTotalParcela;
            const double valor = ultima ? ultimoPrincipal : principal;
            const double jurosParcela = ultima ? ultimosJuros : juros;
            const int parcela =
                conexao
                    .value(QStringLiteral(
                               " insert into lancamento_a_receber (id_empresa, id_cliente,"
                               " id_tipo_documento,  id_cheque_ext, id_vendedor, id_usuario,"
                               " tipo_lancamento, num_nota, parcela,  parcela_de, dt_emissao,"
                               " dt_vencimento, valor, num_documento,   total_pago, total_multa,"
                               " total_juros, total_desconto, qtd_pagtos, antecipado, "
                               " total_outros, indice_reajuste, valor_original, "
                               " mes_ano_reajuste, total_honorarios, id_refinanciamento,"
                               " juros_acordo, outros_acordo)"
                               " values (:pa0, :pa1, :pa2, :pa3, :pa4, :pa5, :pa6, :pa7, :pa8,"
                               " :pa9, :pa10, :pa11, :pa12, :pa13, :pa14, :pa15, :pa16, :pa17,"
                               " :pa18, :pa19, :pa20, :pa21, :pa22, :pa23, :pa24, :pa25, :pa16,"
                               " :pa20)"
                               " returning ID"),
                           {idEmpresa_DM, nIDCliente, nIDTipoDoc, 0, nIDVendedor, IDUsuario,
                            sTipoLancto, nNumNota, n, nTotalParcela, QDate::currentDate(),
                            vencimento, valor, sNumDoc, 0, 0, jurosParcela, 0, 0,
                            QStringLiteral("N"), despesas, 0, valor, mesAno, honorarios,
                            refinanciamento})
                    .toInt();
            conexao.execute(QStringLiteral(" insert into COBRANCA_LANCAMENTO_A_RECEBER "
                                           " (ID_EMPRESA_COBRANCA,ID_LANCAMENTO_A_RECEBER, "
                                           " ID_EMPRESA,DATA_COBRANCA,SALDO_COBRADO,ID_USUARIO, "
                                           " ID_COBRANCA_ACORDO)  values (:pa0,:pa1, :pa2,:pa3,"
                                           ":pa4,:pa5,  :pa6)"),
                            {iID_Empresa_Cobranca, parcela, idEmpresa_DM,
                             QDateTime::currentDateTime(),
                             Format::roundHalfAway(valor + jurosParcela + honorarios + despesas, 2),
                             IDUsuario, acordo});
            janela.setText(QStringLiteral("Renegociando a parcela: %1").arg(n));
        }
        transacao.commit();
    } catch (const Error &e) {
        janela.close();
        reportSqlError(QStringLiteral("Renegociar vencimentos"), e.message());
        return false;
    }
    return true;
}
