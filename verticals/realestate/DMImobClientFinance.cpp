// The real-estate module's writes to receivables and payables: the owners' payables of a
// rent receipt and their reversal, the discount on an open rent instalment, the first open
// rent instalment and the removal of a customer's unpaid rent receivables.
#include "verticals/realestate/DMImobClient.h"

#include "data/CalcFields.h"
#include "finance/accounts/payables/PayablesData.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Messages.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"
#include "data/AuxiliaryQueries.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

// What one payment of a receivable passes on: the payment's value, at most what the
// receivable still owed when it was made, and whether it was the receivable's first.
struct Recebimento
{
    // Stays 0 when the receivable has no payment, which the caller reads as nothing to pass on.
    double valor = 0;
    // True when the receivable has exactly one payment; InserirContasPagarProprietarionoRec takes
    // the rental's fee only then.
    bool primeiro = false;
};

// Works from the payment rows in the database, so the payment has to be stored before this is
// called. The first read gives what the receivable was worth and how much came in over all its
// payments, the second the newest payment alone. Example: a receivable of 1000 paid 600 and then
// 500, without interest or discount, gives devido 1000, pago 1100, ultimo 500 and abertoAntes 1000
// - (1100 - 500) = 400, so 400 is passed on and primeiro is false.
Recebimento ultimoRecebimento(int idReceber, int idEmpresa)
{
    SqlConnection &conexao = *serverConnections().Conexao;
    // The left join keeps a receivable without payments as one row with a count of 0, since
    // count(p.ID) skips nulls. The inner coalesce calls matter too: one null surcharge would turn
    // that payment's whole expression null and drop it from the sum.
    QSqlQuery q = conexao.query(
        QStringLiteral(
            "select l.VALOR, count(p.ID), coalesce(sum(p.VALOR), 0), "
            "coalesce(sum(coalesce(p.VALOR_JUROS, 0) + coalesce(p.VALOR_MULTA, 0) + "
            "coalesce(p.VALOR_OUTROS, 0) - coalesce(p.VALOR_DESCONTO, 0)), 0) "
            "from LANCAMENTO_A_RECEBER l left join LANCAMENTO_A_RECEBER_PG p "
            "on p.ID_LANCAMENTO_A_RECEBER = l.ID and p.ID_EMPRESA = l.ID_EMPRESA "
            "where l.ID = :pa0 and l.ID_EMPRESA = :pa1 group by l.VALOR"),
        {idReceber, idEmpresa});
    Recebimento r;
    // No row means the receivable isn't in this company, and a count of 0 means nothing has been
    // paid; both return a valor of 0.
    if (!q.next() || q.value(1).toInt() == 0)
        return r;
    const int pagamentos = q.value(1).toInt();
    // Interest, fines and other additions raise what was owed and discounts lower it: 1000 with 50
    // of interest and 20 of discount makes 1030.
    const double devido = q.value(0).toDouble() + q.value(3).toDouble();
    const double pago = q.value(2).toDouble();
    // The newest payment is the one with the highest PARCELA_PG; the ID decides between equal
    // numbers.
    QSqlQuery u = conexao.query(
        QStringLiteral("select first 1 VALOR from LANCAMENTO_A_RECEBER_PG "
                       "where ID_LANCAMENTO_A_RECEBER = :pa0 and ID_EMPRESA = :pa1 "
                       "order by PARCELA_PG desc, ID desc"),
        {idReceber, idEmpresa});
    const double ultimo = u.next() ? u.value(0).toDouble() : 0;
    // pago already counts the newest payment, so it is taken out again to get the balance just
    // before it.
    const double abertoAntes = devido - (pago - ultimo);
    // The lower limit of 0 covers a receivable that was already settled before this payment, where
    // the open balance is 0 or negative.
    r.valor = money(std::max(0.0, std::min(ultimo, abertoAntes)));
    r.primeiro = pagamentos == 1;
    return r;
}

} // namespace

// Writes one payable through the payables' own dataset, with today as both issue and due date, and
// answers whether the row was accepted. It opens no transaction and cleans up nothing itself: both
// callers hold the SqlTransaction around their rows and call cancelUpdates when this returns
// false.
bool TDM_Imob_Client::inserirPagar(int nIDAluguel, int iIDLancto, int idFornecedor,
                                   const QString &tipo, int parcela, int parcelaDe, double valor)
{
    ClientDataSet *pagar = payablesData().cdsLancamento_A_Pagar;
    // The dataset has to be open before a row can be appended; -1 is passed because no existing
    // payable is wanted.
    payablesData().SelecionarLancamento_Pagar_ID(-1);
    if (!pagar->active())
        return false;
    const QDate hoje = businessClock().agora().date();
    pagar->append();
    // NUM_NOTA and NUM_DOCUMENTO below, stored as text, are the key by which
    // ExtornarContasPagarProprietarionoRec finds and deletes these rows. Writing anything else
    // there would leave the payables behind on a reversal.
    auto set = [pagar](const char *campo, const QVariant &v) {
        pagar->fieldByName(QString::fromLatin1(campo))->setValue(v);
    };
    set("ID_EMPRESA", clientSession().idEmpresa_DM);
    set("ID_TIPO_DOCUMENTO", 1);
    set("ID_CHEQUE_INT", 0);
    set("ID_CHEQUE_EXT", 0);
    set("ID_FORNECEDOR", idFornecedor);
    set("ID_USUARIO", clientSession().IDUsuario);
    set("TIPO_LANCAMENTO", tipo);
    set("NUM_NOTA", QString::number(nIDAluguel));
    set("NUM_DOCUMENTO", QString::number(iIDLancto));
    set("PARCELA", parcela);
    set("PARCELA_DE", parcelaDe);
    set("DT_EMISSAO", hoje);
    set("DT_VENCIMENTO", hoje);
    set("VALOR", valor);
    // The totals start at 0 and not at null; the reversal compares TOTAL_PAGO with 0 to see
    // whether an owner has been paid.
    for (const char *total :
         {"TOTAL_PAGO", "TOTAL_JUROS", "TOTAL_MULTA", "TOTAL_DESCONTO", "TOTAL_OUTROS"})
        set(total, 0.0);
    set("QTD_PAGTOS", 0);
    set("SERIE_NOTA", QStringLiteral("000"));
    // post only puts the row into the client dataset; applyUpdates sends it, and with no errors
    // tolerated a result of 0 means it was accepted.
    pagar->post();
    // A refused row has been shown by the payables' save-error handler.
    return pagar->applyUpdates(0) == 0;
}

// Gathers the owners, the rental's fee and the charge kind's rule first, then works out the amount
// and writes one payable per owner through inserirPagar. A result of false makes
// ServicosAluguelImob::inserirContasProprietario abort the settlement, so having nothing to pass
// on must return true. Example: a first payment of 1000 with a fee of 100 to subtract and two
// owners writes two rows of 450.
bool TDM_Imob_Client::InserirContasPagarProprietarionoRec(int nIDAluguel, int nIDImovel,
                                                          int iIDLancto,
                                                          const QString &sTipoVencto)
{
    Selecionar_ImovelProprietarios(nIDImovel);
    // The IDs are copied out first, so the writing loop doesn't depend on the cursor of
    // cdsImovel_Prop.
    QList<int> donos;
    if (cdsImovel_Prop->active()) {
        for (cdsImovel_Prop->first(); !cdsImovel_Prop->eof(); cdsImovel_Prop->next())
            donos << cdsImovel_Prop->fieldByName(QStringLiteral("ID_FORNEC"))->asInteger();
    }
    // This also keeps the division by donos.size() further down away from zero.
    if (donos.isEmpty())
        return true;

    Selecionar_AluguelCliente(nIDAluguel);
    // The fee stays 0 when the selection brings no rental.
    double honorario = 0;
    if (cdsAluguel_Cliente->active() && !cdsAluguel_Cliente->isEmpty()) {
        cdsAluguel_Cliente->first();
        honorario = cdsAluguel_Cliente->fieldByName(QStringLiteral("VL_HONORARIO"))->asFloat();
    }
    // Only the first letter counts: it selects the charge kind here and becomes the payables'
    // TIPO_LANCAMENTO.
    const QString tipo = sTipoVencto.trimmed().left(1);
    // The fragment is plain SQL text without bound values, so QuotedStr puts the letter in as a
    // literal.
    SelecionaIM_Adicionais(QStringLiteral(" and IDENTIDICADOR = ") + QuotedStr(tipo));
    // Without a matching charge kind, or with anything but S in the field, the fee isn't
    // subtracted.
    const bool subtrairHonorario =
        cdsIM_adicionais->active() && !cdsIM_adicionais->isEmpty()
        && cdsIM_adicionais->fieldByName(QStringLiteral("SUBTRAIR_HONORARIO"))->asString().trimmed()
               == QLatin1String("S");

    try {
        // Each receipt passes on what it collected, once; the agency keeps its fee from the
        // receivable's first receipt only.
        const Recebimento recebido = ultimoRecebimento(iIDLancto, clientSession().idEmpresa_DM);
        double valor = recebido.valor;
        // With a rent of 1000, a fee of 100 and payments of 600 and 400, the first receipt passes
        // on 500 and the second the full 400.
        if (subtrairHonorario && recebido.primeiro)
            valor = money(valor - honorario);
        // A fee that uses up the payment, say 100 against 80, leaves nothing to write, and the
        // settlement still goes on.
        if (valor <= 0)
            return true;
        // The owners all get the same rounded amount; a share of ownership plays no part here.
        const double parte = money(valor / donos.size());

        // The owners' rows of one receipt are written together or not at all.
        SqlTransaction tx(*serverConnections().Conexao);
        for (int dono : donos) {
            if (!inserirPagar(nIDAluguel, iIDLancto, dono, tipo, 1, 1, parte)) {
                // Returning without the commit gives up the rows already sent for other owners.
                // cancelUpdates drops what is still pending in the shared payables dataset, so
                // that a later applyUpdates can't send it.
                payablesData().cdsLancamento_A_Pagar->cancelUpdates();
                return false;
            }
        }
        tx.commit();
        return true;
    } catch (const AbortError &) {
        // An AbortError ends the posting with no message from here; the caller still learns of the
        // failure from the result.
        return false;
    } catch (const Error &e) {
        payablesData().cdsLancamento_A_Pagar->cancelUpdates();
        reportSqlError(QStringLiteral("Inserir Contas a Pagar Proprietario"), e.message());
        return false;
    }
}

// Numbers the rows from 1 to nqtdeParc and gives them all the same PARCELA_DE: 3 instalments of
// 500 are written as 1 of 3, 2 of 3 and 3 of 3, each worth 500. dValor is the amount of one
// instalment, and neither the rental's fee nor the number of owners changes it.
bool TDM_Imob_Client::InserirContasPagarProprietarionoRecVariasParc(
    int nIDAluguel, int nIDImovel, int iIDLancto, int nqtdeParc, const QString &sTipoVencto,
    double dValor)
{
    Selecionar_ImovelProprietarios(nIDImovel);
    // Without instalments or without an owner there is nothing to write, which counts as success.
    if (nqtdeParc <= 0 || !cdsImovel_Prop->active() || cdsImovel_Prop->isEmpty())
        return true;
    cdsImovel_Prop->first();
    const int dono = cdsImovel_Prop->fieldByName(QStringLiteral("ID_FORNEC"))->asInteger();
    try {
        // One transaction spans the whole series, so a refused instalment takes the earlier ones
        // with it.
        SqlTransaction tx(*serverConnections().Conexao);
        for (int i = 1; i <= nqtdeParc; ++i) {
            if (!inserirPagar(nIDAluguel, iIDLancto, dono, sTipoVencto.trimmed().left(1), i,
                              nqtdeParc, money(dValor))) {
                payablesData().cdsLancamento_A_Pagar->cancelUpdates();
                return false;
            }
        }
        tx.commit();
        return true;
    } catch (const Error &e) {
        payablesData().cdsLancamento_A_Pagar->cancelUpdates();
        reportSqlError(QStringLiteral("Inserir Contas a Pagar Proprietario"), e.message());
        return false;
    }
}

// Runs in three steps whose order matters: the receivable's kind is checked, then each owner's
// payables are searched for a payment, and only then is the delete sent, so a refusal leaves the
// payables as they were. The search and the delete use the same key of company, rental and
// receivable that inserirPagar wrote; the last two are quoted because they are stored as text.
bool TDM_Imob_Client::ExtornarContasPagarProprietarionoRec(int nIDAluguel, int nIDImovel,
                                                           int iID_Lancto)
{
    const int empresa = clientSession().idEmpresa_DM;
    // Stays empty when the receivable isn't found, which then fails the comparison with A and
    // returns false.
    QString tipo;
    try {
        QSqlQuery q = serverConnections().Conexao->query(
            QStringLiteral("select TIPO_LANCAMENTO from LANCAMENTO_A_RECEBER "
                           "where ID = :pa0 and ID_EMPRESA = :pa1"),
            {iID_Lancto, empresa});
        // Trimmed so that blanks padding the column can't spoil the comparison with A.
        if (q.next())
            tipo = q.value(0).toString().trimmed();
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Estornar Contas a Pagar Proprietario"), e.message());
        return false;
    }
    // Only the rent itself is reversed here; any other charge's reversal is abandoned.
    if (tipo != QLatin1String("A"))
        return false;

    // Integers only: the receipt's payables are found by the rental and the receivable.
    const QString filtro = QStringLiteral(" and id_empresa = %1 and num_nota = '%2' "
                                          "and num_documento = '%3'")
                               .arg(empresa)
                               .arg(nIDAluguel)
                               .arg(iID_Lancto);
    Selecionar_ImovelProprietarios(nIDImovel);
    QList<int> donos;
    if (cdsImovel_Prop->active()) {
        for (cdsImovel_Prop->first(); !cdsImovel_Prop->eof(); cdsImovel_Prop->next())
            donos << cdsImovel_Prop->fieldByName(QStringLiteral("ID_FORNEC"))->asInteger();
    }
    ClientDataSet *pagar = payablesData().cdsLancamento_A_Pagar;
    for (int dono : donos) {
        if (!payablesData().SelecionarLancamento_Pagar_Notas_IDFornecedor(dono, filtro))
            continue;
        for (pagar->first(); !pagar->eof(); pagar->next()) {
            // Any amount counts, so a payable paid only in part blocks the reversal as well.
            if (pagar->fieldByName(QStringLiteral("TOTAL_PAGO"))->asFloat() != 0) {
                Messages::warning(QStringLiteral("Atenção... Ja foi realizado um pagamento para o "
                                                 "Proprietario. Não é permitido extornar o "
                                                 "lançamento!"));
                // Leaves before the delete, so the payables of the other owners stay too.
                return false;
            }
        }
    }
    // A removal that failed stops the reversal: the payables and the payment stay together.
    return auxiliaryQueries().ExecutaSQL_ExceptionDM2(
        QStringLiteral(" delete from LANCAMENTO_A_PAGAR where  id_empresa = %1 and num_nota = '%2' "
                       "and num_documento = '%3'")
            .arg(empresa)
            .arg(nIDAluguel)
            .arg(iID_Lancto));
}

// Writes the discount and the note over whatever the instalment had; nothing is added up. An open
// rent instalment is the same here as in SelecionaPrimeiroLanctoRecAluguelAberto, kind A with
// valor above total_pago, so one that is settled in full stays untouched even when its number
// matches.
bool TDM_Imob_Client::SetarDivisaoDescontoLanctoRec(double nValor, const QString &sDescricao,
                                                    int nIDEmpresa, int nIDCliente, int nParcela)
{
    // The statement has no :pa0; the empty first value holds its place so that money(nValor) lines
    // up with :pa1 and nParcela with :pa5.
    return executar(
        QStringLiteral("  update lancamento_a_receber set TOTAL_DESCONTO = :pa1, obs = :pa2  "
                       "where id_empresa = :pa3 and id_cliente = :pa4       and parcela = :pa5 "
                       "      and valor > total_pago and tipo_lancamento = 'A' "),
        QVariantList{QVariant(), money(nValor), sDescricao, nIDEmpresa, nIDCliente, nParcela},
        QStringLiteral("Setar Desconto lancto a vencer"));
}

// Answers the instalment's number, not its ID, which is the form SetarDivisaoDescontoLanctoRec
// takes as nParcela. The earliest due date wins, not the lowest number, and an instalment paid in
// part still counts as open. An empty result turns into 0 through toInt().
int TDM_Imob_Client::SelecionaPrimeiroLanctoRecAluguelAberto(int nIDEmpresa, int nIDCliente)
{
    return pegarValor(sdsAuxiliar,
                       QStringLiteral(" select first 1 l.parcela  from lancamento_a_receber l  "
                                      "where l.valor > l.total_pago and l.tipo_lancamento = 'A' "
                                      "      and l.id_empresa = :pa0 and l.id_cliente = :pa1  "
                                      "order by l.dt_vencimento "),
                       {nIDEmpresa, nIDCliente}, QStringLiteral("PARCELA"),
                       QStringLiteral("Seleciona Primero lancto a vencer"))
        .toInt();
}

// Reads the rows before deleting them, because the audit texts need values that are gone
// afterwards. The select and the delete share the tail deAluguel, so a changed condition reaches
// both and the log keeps describing what is removed. A customer without such receivables ends in
// true with no log entry.
bool TDM_Imob_Client::ExcluirLacntoRec(int nIDCliente)
{
    const int empresa = clientSession().idEmpresa_DM;
    // Only the rent receivables go: those of a rental of the company carrying a charge kind's
    // letter, none of them paid in any part.
    const QString deAluguel = QStringLiteral(
        " from lancamento_a_receber l where l.total_pago = 0 and l.id_empresa = :pa0 "
        " and l.id_cliente = :pa1 "
        " and exists (select 1 from im_aluguel a where a.id = l.num_nota "
        " and a.id_empresa = l.id_empresa) "
        " and exists (select 1 from im_adicionais ad where ad.identidicador = l.tipo_lancamento) ");
    try {
        SqlConnection &conexao = *serverConnections().Conexao;
        // The read, the delete and the log entries all come before the commit, so an Error on the
        // way leaves the receivables in place.
        SqlTransaction tx(conexao);
        QSqlQuery q = conexao.query(
            QStringLiteral(" select l.id, l.num_nota, l.tipo_lancamento, l.parcela, l.valor ")
                + deAluguel,
            {empresa, nIDCliente});
        QStringList textos;
        while (q.next()) {
            // The multi-argument arg() fills all six places in one pass, so a percent sign inside
            // a value isn't taken for another place.
            textos << QStringLiteral("ID=%1 | ID_CLIENTE=%2 | NUM_NOTA=%3 | TIPO_LANCAMENTO=%4 | "
                                     "PARCELA=%5 | VALOR=%6")
                          .arg(q.value(0).toString(), QString::number(nIDCliente),
                               q.value(1).toString(), q.value(2).toString().trimmed(),
                               q.value(3).toString(), q.value(4).toString());
        }
        conexao.execute(QStringLiteral(" delete ") + deAluguel, {empresa, nIDCliente});
        // Taken once for the whole removal, so its log entries all carry the same time.
        const QDateTime agora = businessClock().agora();
        for (const QString &texto : textos)
            clientSession().ExecutaSQLLog(clientSession().IDUsuario, QStringLiteral("D"), texto,
                                          agora, QStringLiteral("Lancamento_A_Receber"));
        tx.commit();
        return true;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Excluir Lancamentos a Receber"), e.message());
        return false;
    }
}

// --- rent receipts ----------------------------------------------------------------------------

namespace {

// Shared by the paid and the unpaid receipt, which append their own conditions. Rental, property,
// customer and company are inner joins, so a receivable lacking one of them gives no row, while
// the property type, the municipality and the charge kind may be missing. Charge kinds are joined
// by their letter alone, so the letters have to be unique: two kinds with the same one would print
// a charge twice.
const char *const kReciboOrigem =
    " from lancamento_a_receber l "
    " join im_aluguel a on a.id = l.num_nota and a.id_empresa = l.id_empresa "
    " join im_imovel im on im.id = a.id_imovel "
    " left join im_tipoimovel ti on ti.id = im.id_tipoimovel "
    " join cliente c on c.id = l.id_cliente and c.id_empresa = l.id_empresa "
    " join empresa e on e.id = c.id_empresa "
    " left join municipio me on me.id = e.id_municipio "
    " left join im_adicionais ad on ad.identidicador = l.tipo_lancamento ";

// The receipt report finds its fields by these aliases, such as NOMECLIENTE and MUNICIPO, so a
// renamed one would print blank. The coalesce calls keep an address with a missing part printable,
// because joining a null with || makes the whole text null.
const char *const kReciboColunas =
    " ti.descricao as TIPOIMOVEL, c.razao as NOMECLIENTE, l.dt_vencimento as DT_VENCIMENTO, "
    " im.endereco as ENDERECO, im.endereconum as ENDERECONUM, ad.descricao as TIPO_LANCTO, "
    " e.razaosocial as RAZAOEMPRESA, "
    " (coalesce(e.endereco, '') || ', ' || coalesce(e.endereconum, '') || '-' || "
    " coalesce(e.bairro, '')) as ENDERECOEMPRESA, "
    " (coalesce(me.nomeacentuado, '') || '-' || coalesce(me.uf, '')) as MUNICIPO, "
    " l.valor as VALOR_ORIGINAL, l.obs as OBS ";

} // namespace

// Gives one row per payment and not per receivable, so two payments of one charge on the same day
// print as two lines. The rental isn't a condition: the receipt covers what the customer paid in
// the company that day over all rentals.
bool TDM_Imob_Client::Seleciona_RelReciboAluguel(int nIDEmpresa, int nIDCliente,
                                                 const QDate &dDataPagto)
{
    return selecionar(
        cdsRelRecibo,
        QStringLiteral(" select ") + QString::fromUtf8(kReciboColunas)
            + QStringLiteral(", p.valor as VALOR, p.dt_pagamento as DT_PAGAMENTO, "
                             " coalesce(p.valor_desconto, 0) as VALOR_DESCONTO, "
                             " coalesce(p.valor_juros, 0) as VALOR_JUROS, "
                             " coalesce(p.valor_multa, 0) as VALOR_MULTA, "
                             " coalesce(p.valor_outros, 0) as VALOR_OUTROS ")
            + QString::fromUtf8(kReciboOrigem)
            + QStringLiteral(" join lancamento_a_receber_pg p on p.id_lancamento_a_receber = l.id "
                             " and p.id_empresa = l.id_empresa "
                             " where p.dt_pagamento = :pa0 and l.id_empresa = :pa1 "
                             " and l.id_cliente = :pa2 order by l.dt_vencimento, l.id, p.id "),
        {dDataPagto, nIDEmpresa, nIDCliente}, QStringLiteral("Seleciona Relatório Recibo Aluguel"));
}

// Fills the same columns as Seleciona_RelReciboAluguel, so one report serves both. The
// receivable's own value and discount stand in for a payment's, and the surcharges are zeros cast
// to decimal(15,2) to be of a money type and not integers. Despite its name, dDataPagto is
// compared with the due date, which also comes back as DT_PAGAMENTO.
bool TDM_Imob_Client::Seleciona_RelReciboAluguelNaoPago(int nIDEmpresa, int nIDCliente,
                                                        int nNumNota, const QDate &dDataPagto)
{
    return selecionar(
        cdsRelRecibo,
        QStringLiteral(" select ") + QString::fromUtf8(kReciboColunas)
            + QStringLiteral(", l.valor as VALOR, l.dt_vencimento as DT_PAGAMENTO, "
                             " coalesce(l.total_desconto, 0) as VALOR_DESCONTO, "
                             " cast(0 as decimal(15,2)) as VALOR_JUROS, "
                             " cast(0 as decimal(15,2)) as VALOR_MULTA, "
                             " cast(0 as decimal(15,2)) as VALOR_OUTROS ")
            + QString::fromUtf8(kReciboOrigem)
            + QStringLiteral(" where l.dt_vencimento = :pa0 and l.id_empresa = :pa1 "
                             " and l.id_cliente = :pa2 and l.num_nota = :pa3 "
                             " order by l.id "),
        {dDataPagto, nIDEmpresa, nIDCliente, nNumNota},
        QStringLiteral("Seleciona Relatório Recibo Aluguel"));
}

// Gives one row per customer, rental and due date, so rent and extra charges due on the same day
// make one receipt; each row holds the arguments Seleciona_RelReciboAluguelNaoPago takes. sCompl
// lands between the where and the group by, so it has to continue the condition with "and" and may
// use the aliases l, a and c. Both dates are inclusive. The list goes to cdsAuxiliar, so selecting
// receipts into cdsRelRecibo while walking through it doesn't replace it.
bool TDM_Imob_Client::Seleciona_RelReciboAluguelNaoPagoRel(int nIDEmpresa,
                                                           const QDate &dDataVenctoIni,
                                                           const QDate &dDataVenctoFim,
                                                           const QString &sCompl)
{
    return selecionar(
        cdsAuxiliar,
        QStringLiteral(" select l.id_empresa, l.id_cliente, l.num_nota, l.dt_vencimento, c.nome "
                       " from lancamento_a_receber l "
                       " join im_aluguel a on a.id = l.num_nota and a.id_empresa = l.id_empresa "
                       " join cliente c on c.id = l.id_cliente and c.id_empresa = l.id_empresa "
                       " where l.total_pago < l.valor and l.id_empresa = :pa0 "
                       " and l.dt_vencimento between :pa1 and :pa2 ")
            + sCompl
            + QStringLiteral(" group by l.id_empresa, l.id_cliente, l.num_nota, l.dt_vencimento, "
                             " c.nome order by c.nome "),
        {nIDEmpresa, dDataVenctoIni, dDataVenctoFim},
        QStringLiteral("Seleciona Relatório Recibo Aluguel Rel"));
}
