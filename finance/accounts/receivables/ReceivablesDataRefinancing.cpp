// The refinancing control row of a renegotiation, a customer's instalments and the backup rows
// of one refinancing; the renegotiation of a customer's overdue instalments through a collection
// agency (the instalments kept as backup under a new refinancing control row and removed, an
// agreement with the agency recorded, and a new series of monthly instalments, each linked to that
// agreement, in their place, all in one transaction); and the monthly IGP-M (the latest month
// taken from the central bank and stored with its accumulated indexes, the readers of the stored
// months, and the receivables that still wait for this month's readjustment).
#include "finance/accounts/receivables/ReceivablesData.h"

#include "data/DMServer2.h"
#include "data/MessageWindow.h"
#include "data/UserFeedback.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/SqlConnection.h"
#include "platform/net/BC_IGPM.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"
#include "data/AuxiliaryQueries.h"
#include "finance/accounts/Instalments.h"
#include "platform/data/Concorrencia.h"

#include <QCoreApplication>
#include <QSqlQuery>

// --- refinancing --------------------------------------------------------------------------------

int ReceivablesData::Grava_Controle_Refinanciamento(
    int iID_Empresa, int iID_CLIENTE, int iNUM_NOTA, double dVALOR_PRESENTE_AMORT,
    int iPARC_INIC_AMORT, int iPARC_FIM_AMORT, double dVALOR_PAGO_AMORT, double dSALDO_DEVEDOR,
    int iQUANT_PARC_REFIN, double dCOEFICIENTE, double dVALOR_PRESTACAO,
    const QDate &dtPRIMEIRO_VENCIMENTO, int iIDUsuario, const QString &sTipoMovimento,
    double dIGPM_Aplicado)
{
    UserFeedback::Busy wait;
    try {
        // The new row's own key, as the insert returns it: the highest key of the customer's
        // document could be another workstation's control row of the same moment.
        const QVariant id = serverConnections().Conexao->value(
            QStringLiteral(" Insert Into  LANCTO_A_REC_CONTRREFI    (ID_EMPRESA, ID_CLIENTE,"
                           " NUM_NOTA, VALOR_PRESENTE_AMORT,PARC_INIC_AMORT,  PARC_FIM_AMORT,"
                           " VALOR_PAGO_AMORT, SALDO_DEVEDOR,QUANT_PARC_REFIN, COEFICIENTE,"
                           " VALOR_PRESTACAO,PRIMEIRO_VENCIMENTO,DATA_ALT,ID_USUARIO_REFIN,"
                           " DESFEITO,CAIXA_OU_BANCO, IGPM_APLICADO )  Values (:pa0,:pa1,:pa2,"
                           ":pa3,:pa4,:pa5,:pa6,:pa7,:pa8,:pa9, :pa10,:pa11,:pa12,:pa13,'N',"
                           ":pa14,:pa15) returning ID"),
            QVariantList{iID_Empresa, iID_CLIENTE, iNUM_NOTA, dVALOR_PRESENTE_AMORT,
                         iPARC_INIC_AMORT, iPARC_FIM_AMORT, dVALOR_PAGO_AMORT, dSALDO_DEVEDOR,
                         iQUANT_PARC_REFIN, dCOEFICIENTE, dVALOR_PRESTACAO, dtPRIMEIRO_VENCIMENTO,
                         businessClock().agora().date(), iIDUsuario, sTipoMovimento,
                         dIGPM_Aplicado});
        return id.toInt();
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Gravar Controle de Refinanciamento."), e.message());
        return -1;
    }
}

bool ReceivablesData::SelecionarLancamento_Receber_Cupom_IDCliente(int pID_Cliente,
                                                                   const QString &pFiltroSql)
{
    return openSelection(cdsLancamento_A_Receber,
                         QStringLiteral(" Select *  From LANCAMENTO_A_RECEBER   Where "
                                        " ID_CLIENTE = %1")
                                 .arg(pID_Cliente)
                             + pFiltroSql + QStringLiteral(" Order By DT_VENCIMENTO ASC "),
                         {}, QStringLiteral("Lançamento A Receber ID Cliente"),
                         {.disableControls = true,
                          .filterOff = true,
                          .closeFirst = DMServer2->sdsLancamentos_A_Receber});
}

bool ReceivablesData::SelecionaLanctoRecRefinanciamento(int nID_Refinanciamento)
{
    // With -1 the set comes empty, ready for the backup rows of a new refinancing.
    return openSelection(cdsLANCTO_A_REC_REFINAN,
                         QStringLiteral(" select * from LANCTO_A_REC_REFINAN "
                                        " where ID_REFINANCIAMENTO = %1")
                             .arg(nID_Refinanciamento),
                         {}, QStringLiteral("Lançamento a Receber Nosso Numero - CRUD."));
}

// --- renegotiation ------------------------------------------------------------------------------

namespace {

// The backup keeps these columns of each instalment as they are; its own key, the replaced
// instalment's key, the refinancing and the one that had written the instalment are set apart.
const char *const kColunasCopiadas[] = {
    "ID_EMPRESA",
    "ID_CLIENTE",
    "ID_TIPO_DOCUMENTO",
    "ID_CHEQUE_EXT",
    "ID_VENDEDOR",
    "ID_USUARIO",
    "TIPO_LANCAMENTO",
    "NUM_NOTA",
    "PARCELA",
    "PARCELA_DE",
    "DT_EMISSAO",
    "DT_VENCIMENTO",
    "VALOR",
    "NUM_DOCUMENTO",
    "DT_ULT_PAGTO",
    "TOTAL_PAGO",
    "TOTAL_MULTA",
    "TOTAL_JUROS",
    "TOTAL_DESCONTO",
    "QTD_PAGTOS",
    "ANTECIPADO",
    "TOTAL_OUTROS",
    "DIAS_PG",
    "INDICE_REAJUSTE",
    "VALOR_ORIGINAL",
    "OBS",
    "IND_QUITADO",
    "MES_ANO_REAJUSTE",
    "GEROUBOLETO",
    "TITULOENVIADO",
    "ID_BANCO_CONTA",
    "DATA_ENVIO",
    "NOSSONUMERO",
    "NUMARQREMESSA",
    "DATADEFINIUTITULO",
    "LT_ENTRADA",
    "LT_REAJUSTE_IGPM",
    "JUROS_ACORDO",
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

bool ReceivablesData::Gravar_Bkp_Renegociacao_NumNota(int nIDCliente, int nNumNota, int idEmpresa,
                                                      int nParcela, int nParcelaAte,
                                                      int iID_Refinanciamento)
{
    return backupInstallments(nIDCliente, nNumNota, idEmpresa, nParcela, nParcelaAte,
                              iID_Refinanciamento, true);
}

bool ReceivablesData::backupInstallments(int nIDCliente, int nNumNota, int idEmpresa, int nParcela,
                                         int nParcelaAte, int iID_Refinanciamento,
                                         bool reportRefusals, const QList<int> &ids)
{
    ClientDataSet *parcelas = cdsLancamento_A_Receber;
    ClientDataSet *backup = cdsLANCTO_A_REC_REFINAN;
    try {
        QString somente;
        if (!ids.isEmpty()) {
            QStringList lista;
            for (int id : ids)
                lista << QString::number(id);
            somente = QStringLiteral(" and ID in (%1)").arg(lista.join(QLatin1Char(',')));
        }
        SelecionarLancamento_Receber_Cupom_IDCliente(
            nIDCliente, QStringLiteral(" and ID_EMPRESA = %1 and NUM_NOTA = %2"
                                       " and parcela >= %3 and parcela <= %4")
                                .arg(idEmpresa)
                                .arg(nNumNota)
                                .arg(nParcela)
                                .arg(nParcelaAte)
                            + somente);
        SelecionaLanctoRecRefinanciamento(-1);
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
            // The operation that had written the instalment, if one did: the chain a boleto
            // of it follows to the series that stands.
            const int origem =
                parcelas->fieldByName(QStringLiteral("ID_REFINANCIAMENTO"))->asInteger();
            backup->fieldByName(QStringLiteral("ID_REFIN_ORIGEM"))
                ->setValue(origem > 0 ? QVariant(origem) : QVariant());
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

double ReceivablesData::saldoDaParcela(const ClientDataSet *ds)
{
    const auto num = [ds](const char *nome) {
        const Field *f = ds->findField(QString::fromLatin1(nome));
        return f ? f->asFloat() : 0.0;
    };
    return Format::roundHalfAway(num("VALOR") + num("TOTAL_MULTA") + num("TOTAL_JUROS")
                                     + num("TOTAL_HONORARIOS") + num("TOTAL_OUTROS")
                                     - num("TOTAL_DESCONTO") - num("TOTAL_PAGO"),
                                 2);
}

QString ReceivablesData::saldoDaParcelaSql()
{
    return QStringLiteral(
        "(VALOR + COALESCE(TOTAL_MULTA, 0) + COALESCE(TOTAL_JUROS, 0) + "
        "COALESCE(TOTAL_HONORARIOS, 0) + COALESCE(TOTAL_OUTROS, 0) - COALESCE(TOTAL_DESCONTO, 0) "
        "- COALESCE(TOTAL_PAGO, 0))");
}

namespace {

const QString kParcelasAlteradas = QStringLiteral(
    "Atenção...\nAs parcelas desta renegociação foram pagas ou alteradas em outra estação de "
    "trabalho depois de mostradas nesta tela.\nNada foi gravado: feche a renegociação e abra-a "
    "de novo para ver o que ainda se deve.");
const QString kNadaDevido =
    QStringLiteral("Atenção...\nNenhuma parcela desta faixa tem saldo a pagar: não há o que "
                   "renegociar.");

// One instalment of the range as it stands under lock.
struct ParcelaDaFaixa
{
    int id = 0;
    double saldo = 0;
    double pago = 0;
};

qint64 centavos(double v)
{
    return qRound64(Format::roundHalfAway(v, 2) * 100);
}

} // namespace

bool ReceivablesData::RenegociarVencimentos(
    int nIDCliente, int nIDTipoDoc, int nIDVendedor, int nNumNota, int nParcela, int nParcelaAte,
    int nTotalParcela, const QString &sTipoLancto, const QString &sNumDoc,
    const QDateTime &dDataVencoVencto, double dValor, int iID_Empresa_Cobranca, double vJuros,
    double vlHonorarios, double vlDespesasCobr, double dTotalRenegociado,
    const QMap<int, double> &saldosMostrados)
{
    MessageWindow janela(QStringLiteral("Selecionando Vencimentos a serem renegociados"), 14);
    // The issue date, the adjustment month and the agreement's moment are the business day's.
    const QDateTime agora = businessClock().agora();
    const QDate hoje = agora.date();
    const QString mesAno = Format::formatDate(QStringLiteral("mm/yyyy"), hoje);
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
    SqlConnection &conexao = *clientSession().connection();
    const int empresa = clientSession().idEmpresa_DM;
    try {
        // A few cents in many instalments would leave the last one at zero or below.
        if (nTotalParcela < 1 || centavos(ultimoPrincipal) <= 0
            || (nTotalParcela > 1 && centavos(principal) <= 0)) {
            janela.close();
            UserFeedback::bringApplicationToFront();
            UserFeedback::warning(
                QStringLiteral("Atenção...\nO valor renegociado de %1 não comporta %2 parcelas: "
                               "nenhuma parcela pode ficar zerada ou negativa.\nInforme menos "
                               "parcelas.")
                    .arg(Format::formatFloat(QStringLiteral("R$ #,##0.00"), total))
                    .arg(nTotalParcela));
            return false;
        }
        SqlTransaction transacao(conexao);
        // The range as it stands, held until the end: a cash desk paying one of its
        // instalments waits for this renegotiation, and this one for a payment under way.
        QList<ParcelaDaFaixa> abertas;
        for (const QSqlRecord &linha : lerTodasComTrava(
                 conexao,
                 QStringLiteral("select ID, %1, COALESCE(TOTAL_PAGO, 0) from "
                                "LANCAMENTO_A_RECEBER where NUM_NOTA = :pa0 and ID_EMPRESA = :pa1 "
                                "and ID_CLIENTE = :pa2 and PARCELA >= :pa3 and PARCELA <= :pa4 "
                                "order by PARCELA, ID with lock")
                     .arg(saldoDaParcelaSql()),
                 {nNumNota, empresa, nIDCliente, nParcela, nParcelaAte})) {
            const ParcelaDaFaixa p{linha.value(0).toInt(),
                                   Format::roundHalfAway(linha.value(1).toDouble(), 2),
                                   linha.value(2).toDouble()};
            // What is settled is no part of a renegotiation: it stays with its payments.
            if (centavos(p.saldo) > 0)
                abertas << p;
        }
        // What the screen computed the new series from must be what is owed now.
        bool mudou = !saldosMostrados.isEmpty() && saldosMostrados.size() != abertas.size();
        for (const ParcelaDaFaixa &p : abertas) {
            if (!saldosMostrados.isEmpty()
                && (!saldosMostrados.contains(p.id)
                    || centavos(saldosMostrados.value(p.id)) != centavos(p.saldo)))
                mudou = true;
        }
        if (mudou)
            throw RecusaDaPostagem(kParcelasAlteradas);
        if (abertas.isEmpty())
            throw RecusaDaPostagem(kNadaDevido);
        QList<int> ids, pagasEmParte;
        for (const ParcelaDaFaixa &p : abertas) {
            ids << p.id;
            if (centavos(p.pago) > 0)
                pagasEmParte << p.id;
        }

        const int refinanciamento = Grava_Controle_Refinanciamento(
            clientSession().idEmpresa_DM, nIDCliente, nNumNota, 0, nParcela, nParcelaAte, 0, 0,
            nTotalParcela, 0, principal, primeiroVencimento, clientSession().IDUsuario,
            QStringLiteral("X"), 0);
        if (refinanciamento < 0)
            throw DatabaseError(QStringLiteral("O controle do refinanciamento não foi gravado."));

        if (!backupInstallments(nIDCliente, nNumNota, empresa, nParcela, nParcelaAte,
                                refinanciamento, false, ids)) {
            // The transaction goes back as the method leaves: nothing of it stays.
            janela.close();
            UserFeedback::bringApplicationToFront();
            UserFeedback::error(QStringLiteral("Erro ao fazer o backup da renegociação."));
            return false;
        }

        // An instalment with payments keeps them: it is closed at what was paid (its value
        // less what it still owed, which the new series carries) and marked with this
        // renegotiation, whose undoing gives it back as it was. The others go.
        for (int id : ids) {
            if (pagasEmParte.contains(id)) {
                conexao.execute(
                    QStringLiteral("update LANCAMENTO_A_RECEBER set VALOR = VALOR - %1, "
                                   "ID_REFINANCIAMENTO = :pa0, DATA_ALT = :pa1 where ID = :pa2 "
                                   "and ID_EMPRESA = :pa3")
                        .arg(saldoDaParcelaSql()),
                    {refinanciamento, agora, id, empresa});
            } else {
                conexao.execute(QStringLiteral("delete from LANCAMENTO_A_RECEBER where ID = :pa0 "
                                               "and ID_EMPRESA = :pa1"),
                                {id, empresa});
            }
        }

        // The new series reads "1/3", "2/3"... unless an instalment the contract keeps (one
        // paid in part, or one outside the range) reads the same: then it goes on after the
        // contract's last instalment, so that each instalment of the contract reads once.
        int primeira = 0;
        {
            QSqlQuery q = conexao.query(
                QStringLiteral("select coalesce(max(PARCELA), 0), count(case when PARCELA_DE = "
                               ":pa3 and PARCELA between 1 and :pa3 then 1 end) from "
                               "LANCAMENTO_A_RECEBER where NUM_NOTA = :pa0 and ID_EMPRESA = :pa1 "
                               "and ID_CLIENTE = :pa2"),
                {nNumNota, empresa, nIDCliente, nTotalParcela});
            if (q.next() && q.value(1).toInt() > 0)
                primeira = q.value(0).toInt();
        }

        // Each link names this operation's own agreement and instalment, as the inserts
        // return them: other workstations may take keys from the same generators meanwhile.
        // The new instalments are not boletos yet: the collection screen lists them to issue.
        const int acordo =
            conexao
                .value(QStringLiteral(" insert into COBRANCA_ACORDO  (ID_EMPRESA_COBRANCA,"
                                      "ID_EMPRESA,  DATA_ACORDO,ID_USUARIO)  values"
                                      " (:pa0,:pa1,  :pa2,:pa3) returning ID"),
                       {iID_Empresa_Cobranca, clientSession().idEmpresa_DM, agora,
                        clientSession().IDUsuario})
                .toInt();

        for (int n = 1; n <= nTotalParcela; ++n) {
            // One instalment a month on the first one's day, or the month's last day.
            const QDate vencimento =
                Instalments::vencimentoMensal(primeiroVencimento, primeiroVencimento.day(), n - 1);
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
                               " juros_acordo, outros_acordo, gerouboleto)"
                               " values (:pa0, :pa1, :pa2, :pa3, :pa4, :pa5, :pa6, :pa7, :pa8,"
                               " :pa9, :pa10, :pa11, :pa12, :pa13, :pa14, :pa15, :pa16, :pa17,"
                               " :pa18, :pa19, :pa20, :pa21, :pa22, :pa23, :pa24, :pa25, :pa16,"
                               " :pa20, 'N')"
                               " returning ID"),
                           {clientSession().idEmpresa_DM,
                            nIDCliente,
                            nIDTipoDoc,
                            0,
                            nIDVendedor,
                            clientSession().IDUsuario,
                            sTipoLancto,
                            nNumNota,
                            primeira + n,
                            primeira + nTotalParcela,
                            hoje,
                            vencimento,
                            valor,
                            sNumDoc,
                            0,
                            0,
                            jurosParcela,
                            0,
                            0,
                            QStringLiteral("N"),
                            despesas,
                            0,
                            valor,
                            mesAno,
                            honorarios,
                            refinanciamento})
                    .toInt();
            conexao.execute(QStringLiteral(" insert into COBRANCA_LANCAMENTO_A_RECEBER "
                                           " (ID_EMPRESA_COBRANCA,ID_LANCAMENTO_A_RECEBER, "
                                           " ID_EMPRESA,DATA_COBRANCA,SALDO_COBRADO,ID_USUARIO, "
                                           " ID_COBRANCA_ACORDO)  values (:pa0,:pa1, :pa2,:pa3,"
                                           ":pa4,:pa5,  :pa6)"),
                            {iID_Empresa_Cobranca, parcela, clientSession().idEmpresa_DM,
                             agora,
                             Format::roundHalfAway(valor + jurosParcela + honorarios + despesas, 2),
                             clientSession().IDUsuario, acordo});
            janela.setText(QStringLiteral("Renegociando a parcela: %1").arg(n));
        }
        transacao.commit();
    } catch (const Error &e) {
        janela.close();
        if (recusaOuConflito(e)) {
            UserFeedback::bringApplicationToFront();
            UserFeedback::warning(textoDaRecusa(e));
        } else {
            reportSqlError(QStringLiteral("Renegociar vencimentos"), e.message());
        }
        return false;
    }
    return true;
}

// --- IGP-M --------------------------------------------------------------------------------------

namespace {

const QString kTituloSomar = QStringLiteral("Somar IGP-M do Ano.");
const QString kTituloGravar = QStringLiteral("Gravar IGP-M do Mês.");

// Indexes compound from a base of 50: each month adds its percentage of the base so far.
double compor(double base, double indiceMes)
{
    return base + indiceMes * base / 100;
}

double percentual(double base)
{
    return (base / 50 - 1) * 100;
}

// A month as a single count, so that months compare across years.
int mesCorrido(int ano, int mes)
{
    return ano * 12 + mes;
}

} // namespace

bool ReceivablesData::Gravar_IGPM_BancoCentral()
{
    int dia = 0, mes = 0, ano = 0;
    const double valor = TBC_IGPM::GetInstance()->getUltimoIGPM(dia, mes, ano);
    const QDate data(ano, mes, dia);
    if (!data.isValid()) {
        throw ConversionError(QStringLiteral("'%1/%2/%3' não é uma data válida (IGP-M).")
                                  .arg(dia, 2, 10, QLatin1Char('0'))
                                  .arg(mes, 2, 10, QLatin1Char('0'))
                                  .arg(ano, 4, 10, QLatin1Char('0')));
    }

    // The service answers the same month until the next one is published: a month already
    // stored keeps its row.
    ClientDataSet *ds = auxiliaryQueries().sds_Exec_2Camadas;
    const bool guardado = openSelection(ds,
                                        QStringLiteral(" Select ANO,MES  From IGPM "
                                                       "  Where ANO = :pa0  and MES = :pa1 "),
                                        {ano, mes}, kTituloGravar);
    if (!ds->active())
        return false;
    ds->close();
    if (guardado)
        return true;

    // The year index compounds the stored months of the value's own year before it (a
    // December fetched in January belongs to the year before); the twelve-month index the
    // eleven calendar months before it.
    double baseAno = 50;
    if (openSelection(
            ds,
            QStringLiteral(" select ID, MES, ANO, INDICE_MES, INDICE_ANO, INDICE_DOZEMESES"
                           " from IGPM   Where ANO = :pa0  and MES < :pa1 "),
            {ano, mes}, kTituloSomar)) {
        for (ds->first(); !ds->eof(); ds->next())
            baseAno = compor(baseAno, ds->fieldByName(QStringLiteral("INDICE_MES"))->asFloat());
    }
    ds->close();
    baseAno = compor(baseAno, valor);

    double baseDozeMeses = 50;
    if (openSelection(
            ds,
            QStringLiteral(" select ID, MES, ANO, INDICE_MES, INDICE_ANO, INDICE_DOZEMESES"
                           " from IGPM   Where (ANO * 12 + MES) Between :pa0 and :pa1 "
                           " Order By ANO, MES "),
            {mesCorrido(ano, mes) - 11, mesCorrido(ano, mes) - 1}, kTituloSomar)) {
        for (ds->first(); !ds->eof(); ds->next()) {
            baseDozeMeses =
                compor(baseDozeMeses, ds->fieldByName(QStringLiteral("INDICE_MES"))->asFloat());
        }
    }
    ds->close();
    baseDozeMeses = compor(baseDozeMeses, valor);

    return runStatement(QStringLiteral(" INSERT INTO IGPM (MES, ANO, INDICE_MES, INDICE_ANO,"
                                       "DT_CAD_IGPM,INDICE_DOZEMESES) "
                                       "  VALUES (:pa0, :pa1, :pa2, :pa3, :pa4, :pa5)  "),
                        {mes, ano, valor, percentual(baseAno), data, percentual(baseDozeMeses)},
                        kTituloGravar);
}

// --- readers of the stored months --------------------------------------------------------------

double ReceivablesData::Pegar_IGPM_MesAno(int iMes, int iAno)
{
    return selectValue(auxiliaryQueries().sds_Exec_2Camadas,
                       QStringLiteral(" Select ANO,MES,INDICE_MES,INDICE_ANO  From IGPM  "
                                      " Where ANO = :pa0  and MES = :pa1 "),
                       {iAno, iMes}, QStringLiteral("INDICE_ANO"),
                       QStringLiteral("Pegar IGP-M do Mês/Ano."))
        .toDouble();
}

double ReceivablesData::Pegar_IGPM_AcumuladoDozeMeses(int iMes, int iAno)
{
    return selectValue(auxiliaryQueries().sds_Exec_2Camadas,
                       QStringLiteral(" Select ANO,MES,INDICE_MES,INDICE_ANO,INDICE_DOZEMESES "
                                      " From IGPM   Where ANO = :pa0  and MES = :pa1 "),
                       {iAno, iMes}, QStringLiteral("INDICE_DOZEMESES"),
                       QStringLiteral("Pegar IGP-M do Mês/Ano."))
        .toDouble();
}

double ReceivablesData::Pegar_IGPM_Ultimos_12meses()
{
    const int id =
        selectValue(auxiliaryQueries().sds_Exec_2Camadas,
                    QStringLiteral(" Select Max(ID)as xID From IGPM  "), {}, QStringLiteral("XID"),
                    QStringLiteral("Pegar Max IGP-M do 12 Meses."))
            .toInt();
    if (id == 0)
        return 0;
    return selectValue(auxiliaryQueries().sds_Exec_2Camadas,
                       QStringLiteral(" Select ANO,MES,INDICE_MES,INDICE_ANO,INDICE_DOZEMESES "
                                      " From IGPM   Where ID = :pa0 "),
                       {id}, QStringLiteral("INDICE_DOZEMESES"),
                       QStringLiteral("Pegar IGP-M acumulado 12 meses."))
        .toDouble();
}

double ReceivablesData::Pegar_IGPM_Ultimo_MesAno(int &iMes, int &iAno)
{
    iMes = 0;
    iAno = 0;
    const int id = selectValue(auxiliaryQueries().sds_Exec_2Camadas,
                               QStringLiteral(" Select Max(ID)as xID From IGPM  "), {},
                               QStringLiteral("XID"), QStringLiteral("Pegar Max IGP-M do Mês/Ano."))
                       .toInt();
    if (id == 0)
        return 0;
    ClientDataSet *ds = auxiliaryQueries().sds_Exec_2Camadas;
    double indice = 0;
    if (openSelection(ds,
                      QStringLiteral(" Select ANO,MES,INDICE_MES,INDICE_ANO  From IGPM  "
                                     " Where ID = :pa0 "),
                      {id}, QStringLiteral("Pegar Último IGP-M do Mês/Ano."))) {
        iAno = ds->fieldByName(QStringLiteral("ANO"))->asInteger();
        iMes = ds->fieldByName(QStringLiteral("MES"))->asInteger();
        indice = ds->fieldByName(QStringLiteral("INDICE_ANO"))->asFloat();
    }
    ds->close();
    return indice;
}

double ReceivablesData::Pegar_IGPM_Nao_Aplicado(int iMesUlt_Reajuste, int iAnoUlt_Reajuste)
{
    const QString titulo = QStringLiteral("Pegar IGP-M Não aplicado.");
    const int id = selectValue(auxiliaryQueries().sds_Exec_2Camadas,
                               QStringLiteral(" Select ID From IGPM   Where ANO = :pa0 "
                                              " and MES = :pa1 "),
                               {iAnoUlt_Reajuste, iMesUlt_Reajuste}, QStringLiteral("ID"), titulo)
                       .toInt();
    // A month that was never stored gives nothing, whatever came after it.
    if (id == 0)
        return 0;
    ClientDataSet *ds = auxiliaryQueries().sds_Exec_2Camadas;
    double base = 50;
    if (openSelection(ds,
                      QStringLiteral(" Select ID,ANO,MES,INDICE_MES  From IGPM   Where ID >= :pa0 "
                                     " Order by ID "),
                      {id}, titulo)) {
        for (ds->first(); !ds->eof(); ds->next())
            base = compor(base, ds->fieldByName(QStringLiteral("INDICE_MES"))->asFloat());
    }
    ds->close();
    return percentual(base);
}

bool ReceivablesData::Verifica_IGPM_Mes_Lancado()
{
    // The service's failure reaches the caller.
    int dia = 0, mes = 0, ano = 0;
    TBC_IGPM::GetInstance()->getUltimoIGPM(dia, mes, ano);
    return selectExists(auxiliaryQueries().sds_Exec_2Camadas,
                        QStringLiteral(" Select ANO,MES  From IGPM   Where ANO = :pa0 "
                                       " and MES = :pa1 "),
                        {ano, mes}, QStringLiteral("Verifica se IGP-M do Mês foi cadastrado."));
}

bool ReceivablesData::Verifica_IGPM_Mes_Lancado_BaseLocal()
{
    const QDate anterior = businessClock().agora().date().addMonths(-1);
    return selectExists(auxiliaryQueries().sds_Exec_2Camadas,
                        QStringLiteral(" Select ANO,MES  From IGPM   Where ANO = :pa0 "
                                       " and MES = :pa1 "),
                        {anterior.year(), anterior.month()},
                        QStringLiteral("Verifica se IGP-M do Mês foi cadastrado base local."));
}

bool ReceivablesData::VerificaNecessidadeReajuste_IGPM()
{
    const QDate hoje = businessClock().agora().date();
    const QString complemento =
        QStringLiteral(" and (LAR.VALOR + LAR.TOTAL_MULTA + LAR.TOTAL_JUROS - LAR.TOTAL_DESCONTO"
                       " - LAR.TOTAL_PAGO) > 0 ")
        + QStringLiteral(" And LAR.ID_EMPRESA=%1").arg(clientSession().idEmpresa_DM)
        + QStringLiteral(" and LAR.LT_REAJUSTE_IGPM = 'S' ")
        + QStringLiteral(" and LAR.MES_ANO_REAJUSTE <> %1")
              .arg(QuotedStr(hoje.toString(QStringLiteral("MM/yyyy"))));
    const QString nome =
        auxiliaryQueries().configuracaoGeral("CONTA_RECEBER_VER_RAZAO") == QLatin1String("S")
            ? QStringLiteral("RAZAO")
            : QStringLiteral("NOME");
    return SelecionarLancamento_A_Receber_MesAno(
        QStringLiteral("LAR.DT_VENCIMENTO"), hoje, complemento,
        QStringLiteral(" Order By LAR.DT_VENCIMENTO,C.NOME"), nome);
}
