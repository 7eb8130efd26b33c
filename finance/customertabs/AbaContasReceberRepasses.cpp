// The receivables tab's land-lot hand-offs, receipts and boleto reprint.
#include "finance/customertabs/AbaContasReceber.h"

#include "collection/Boleto.h"
#include "core/FormSession.h"
#include "core/Utilities.h"
#include "core/ModulosVerticais.h"
#include "customers/registry/tabs/AbasComuns.h"
#include "finance/accounts/collection/ContaCobranca.h"
#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/accounts/receivables/RelComprovantePagtoAReceber.h"
#include "finance/customertabs/AbasDados.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Messages.h"
#include "data/ReferenceLookups.h"
#include "data/FinanceLookups.h"

using namespace AbasCliente;
using namespace RepassesContasReceber;

namespace {

using AbasDados::arredondado;
using AbasDados::pagamentos;
using AbasDados::receber;

// Copies the current row of ds into a plain value, so the caller keeps it after the cursor moves
// or the list is filtered or reloaded. The dataset must already stand on a row.
Parcela lerParcela(ClientDataSet *ds)
{
    Parcela p;
    p.id = AbasDados::campo(ds, "ID")->asInteger();
    p.idEmpresa = AbasDados::campo(ds, "ID_EMPRESA")->asInteger();
    p.idCliente = AbasDados::campo(ds, "ID_CLIENTE")->asInteger();
    p.idTipoDocumento = AbasDados::campo(ds, "ID_TIPO_DOCUMENTO")->asInteger();
    p.numNota = AbasDados::campo(ds, "NUM_NOTA")->asInteger();
    p.parcela = AbasDados::campo(ds, "PARCELA")->asInteger();
    p.parcelaDe = AbasDados::campo(ds, "PARCELA_DE")->asInteger();
    p.valor = AbasDados::campo(ds, "VALOR")->asFloat();
    // The balance goes through arredondado here, so podeRepassar compares the rounded figure with
    // zero, not the raw calculated field.
    p.saldo = arredondado(AbasDados::campo(ds, "xSaldo")->asFloat());
    p.percReajusteIGPM = AbasDados::campo(ds, "xPercReajusteIGPM")->asFloat();
    p.numDocumento = AbasDados::campo(ds, "NUM_DOCUMENTO")->asString();
    p.mesAnoReajuste = AbasDados::campo(ds, "MES_ANO_REAJUSTE")->asString().trimmed();
    return p;
}

} // namespace

Parcela AbaContasReceber::parcelaAtual() const
{
    return lerParcela(receber());
}

// Reads the rows in list order by moving the grid's own cursor, then puts it back. The
// renegotiation and refinancing handlers call it before they set their NUM_NOTA filter, so it
// reads the list without that restriction.
QList<Parcela> AbaContasReceber::parcelasListadas() const
{
    QList<Parcela> lista;
    ClientDataSet *ds = receber();
    // Taken before the loop, because first() loses the row the user had selected.
    const int atual = idAtual();
    ds->disableControls();
    for (ds->first(); !ds->eof(); ds->next())
        lista << lerParcela(ds);
    // Returns to the row by its ID while the controls are still disabled, so the bound views come
    // back on the same receivable and do not follow the walk.
    ds->locate(QStringLiteral("ID"), atual);
    ds->enableControls();
    return lista;
}

// Pairs the tab's customer id with the name looked up for it; the hand-offs take the customer from
// the tab, not from the instalment's row.
Cliente AbaContasReceber::cliente() const
{
    return {m_idCliente, nomeCliente(m_idCliente)};
}

// --- land-lot hand-offs -----------------------------------------------------------------------

bool AbaContasReceber::podeRepassar(bool exigeSaldo, const QString &mensagemVazia)
{
    // Must stay ahead of the balance test, which reads the current row and so needs one to exist.
    if (listaVazia()) {
        janelaMensagem(mensagemVazia, QStringLiteral("Modulo - CONTAS À RECEBER"));
        return false;
    }
    // Zero and negative balances are both refused: 150.00 goes on, 0 and -0.01 stop here. The
    // adjustment handler passes exigeSaldo as false, so a settled instalment can still reach its
    // dialog.
    if (exigeSaldo && !(parcelaAtual().saldo > 0)) {
        Messages::warning(QStringLiteral(
            "Atenção...\nLançamento já Saldado, não pode ser calculado valor presente."));
        return false;
    }
    return true;
}

// Works in two steps: the vinculo hook turns the current instalment into plot and development ids,
// then the customer's plots are searched for the descriptive data. It reads the current row, so
// callers must place the cursor first.
bool AbaContasReceber::loteDaParcela(RepassesLote::Vinculo &vinculo, Lote &lote)
{
    // The plot is named by the receivable's link row: the characters of its note and document
    // numbers do not hold a development past 9 or a plot number of another width.
    const Parcela p = parcelaAtual();
    const RepassesLote::Dialogos &d = RepassesLote::dialogos();
    // A hook that was not installed is treated like an instalment without a link: same warning,
    // same false.
    if (!d.vinculo || !d.vinculo(p.id, p.idEmpresa, vinculo)) {
        Messages::warning(QStringLiteral("Atenção...\nNão foi possível localizar o vinculo entre "
                                         "Contas à Receber e Lote \nContate o Administrador do "
                                         "Sistema."));
        return false;
    }
    // The caller's plot is reset and given the linked id before the search. If the plots source is
    // absent, inactive or has no matching row, the result is still true and only the id is filled
    // in from the link.
    lote = {};
    lote.id = vinculo.idLote;
    ModulosVerticais::Fontes &f = ModulosVerticais::fontes();
    ClientDataSet *lotes =
        f.lotes ? f.lotes(QStringLiteral(" and L.ID_EMPRESA=%1 and CLI.ID=%2 Order By  E.ID,L.ID,"
                                         "L.QUADRA,L.LOTE_NUM")
                              .arg(empresa())
                              .arg(m_idCliente))
                : nullptr;
    if (lotes && lotes->active()) {
        for (lotes->first(); !lotes->eof(); lotes->next()) {
            // Both the plot id and the development id have to agree with the link before a row is
            // taken.
            if (AbasDados::campo(lotes, "ID")->asInteger() != vinculo.idLote
                || AbasDados::campo(lotes, "ID_EMPREENDIMENTO")->asInteger() != vinculo.idEmpreendimento)
                continue;
            lote.quadra = AbasDados::campo(lotes, "QUADRA")->asString();
            lote.loteNum = AbasDados::campo(lotes, "LOTE_NUM")->asString();
            lote.taxaFinanciamento = AbasDados::campo(lotes, "TAXA_FINANCIAMENTO")->asFloat();
            lote.valorLote = AbasDados::campo(lotes, "VALOR_LOTE")->asFloat();
            break;
        }
    }
    return true;
}

// The hook is tested before podeRepassar, so without a dialog the button does nothing and shows no
// message. The list is reloaded whatever happened in the dialog, as its call gives no result that
// is looked at here.
void AbaContasReceber::sbValorPresenteVPLClick()
{
    const RepassesLote::Dialogos &d = RepassesLote::dialogos();
    if (!d.valorPresente
        || !podeRepassar(true, QStringLiteral("Atenção...Nenhum Registro para ser Calculado.")))
        return;
    RepassesLote::Vinculo vinculo;
    Lote lote;
    if (!loteDaParcela(vinculo, lote))
        return;
    // A copy, not a view of the row: its id is still needed after the dialog to stand on the same
    // instalment again.
    const Parcela p = parcelaAtual();
    d.valorPresente(valorPresente(p, cliente(), vinculo, lote), this);
    recarregarEm(p.id);
    LiberarMemoria();
}

void AbaContasReceber::sbReajusteClick()
{
    const RepassesLote::Dialogos &d = RepassesLote::dialogos();
    if (!d.reajuste
        || !podeRepassar(false, QStringLiteral("Atenção...Nenhum Registro para ser Reajustado.")))
        return;
    RepassesLote::Vinculo vinculo;
    Lote lote;
    if (!loteDaParcela(vinculo, lote))
        return;
    const Parcela p = parcelaAtual();
    // Unlike the other dialogs, this one reports back, and the list is reloaded only when it
    // returns true.
    if (d.reajuste(reajuste(p, cliente(), vinculo, lote), this))
        recarregarEm(p.id);
    LiberarMemoria();
}

// Hands over the listed instalments together with the note number that picks the contract. The
// order matters: copy the selection and the list, filter the grid, run the dialog, remove the
// filter, reload.
void AbaContasReceber::sbRenegociarClick()
{
    const RepassesLote::Dialogos &d = RepassesLote::dialogos();
    if (!d.renegociacao
        || !podeRepassar(true, QStringLiteral("Atenção...Nenhum Registro para ser Calculado.")))
        return;
    RepassesLote::Vinculo vinculo;
    Lote lote;
    if (!loteDaParcela(vinculo, lote))
        return;
    const Parcela selecionada = parcelaAtual();
    // Collected before the filter below, because parcelasListadas walks the same dataset the
    // filter is about to narrow.
    const QList<Parcela> listadas = parcelasListadas();
    ClientDataSet *ds = receber();
    // The list shows the contract alone while its dialog is open.
    ds->setFilter(QStringLiteral("NUM_NOTA = %1").arg(selecionada.numNota));
    ds->setFiltered(true);
    ds->first();
    d.renegociacao(renegociacao(listadas, selecionada.numNota, cliente(), vinculo, lote), this);
    // The filter comes off before the reload, so the balance list returns with the customer's
    // other contracts and not just the one that was negotiated.
    ds->setFiltered(false);
    recarregarEm(selecionada.id);
    LiberarMemoria();
}

// Works on the instalment primeiraAberta picks for the selected note, which need not be the
// clicked one. If instalment 7 is selected and it returns instalment 3, then 3 supplies the link,
// the rate and the dialog's data, and is the row shown afterwards.
void AbaContasReceber::sbRefinanciamentoClick()
{
    const RepassesLote::Dialogos &d = RepassesLote::dialogos();
    if (!d.refinanciamento
        || !podeRepassar(true, QStringLiteral("Atenção...Nenhum Registro para ser Calculado.")))
        return;
    const Parcela selecionada = parcelaAtual();
    const QList<Parcela> listadas = parcelasListadas();
    const Parcela *primeira = primeiraAberta(listadas, selecionada.numNota);
    // A null result means no instalment was picked, and the selected one then stands for the
    // contract. The value is copied, so nothing below depends on the pointer.
    const Parcela contrato = primeira ? *primeira : selecionada;
    ClientDataSet *ds = receber();
    // loteDaParcela reads the current row, so the cursor has to be on the contract's instalment
    // before it is called.
    ds->locate(QStringLiteral("ID"), contrato.id);
    RepassesLote::Vinculo vinculo;
    Lote lote;
    if (!loteDaParcela(vinculo, lote)) {
        // Refused: the cursor goes back to the row the user had selected. No filter has been set
        // yet, so there is nothing else to undo.
        ds->locate(QStringLiteral("ID"), selecionada.id);
        return;
    }
    // The hook's rate has priority; the rate read from the plot's row is used only when no hook is
    // installed.
    const double taxa = d.taxaFinanciamento
                            ? d.taxaFinanciamento(vinculo.idLote, contrato.idEmpresa,
                                                  vinculo.idEmpreendimento)
                            : lote.taxaFinanciamento;
    ds->setFilter(QStringLiteral("NUM_NOTA=%1").arg(contrato.numNota));
    ds->setFiltered(true);
    // Located again because switching the filter on can leave the cursor on another row.
    ds->locate(QStringLiteral("ID"), contrato.id);
    d.refinanciamento(refinanciamento(contrato, cliente(), vinculo, lote, taxa,
                                      FormSession::loggedUser().id),
                      this);
    Messages::bringApplicationToFront();
    ds->setFiltered(false);
    recarregarEm(contrato.id);
    LiberarMemoria();
}

// Needs no selected instalment, only the customer, so podeRepassar is not used. The select call
// both loads the refinancing records and tells whether there are any; without them the dialog is
// not opened.
void AbaContasReceber::sbHistoricoRefinanciamentoClick()
{
    const RepassesLote::Dialogos &d = RepassesLote::dialogos();
    if (!d.historicoRefinanciamento)
        return;
    if (!receivablesData().Selecionar_Controle_Refinanciado(empresa(), m_idCliente)) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum Refinanciamento encontrado."));
        return;
    }
    d.historicoRefinanciamento(this);
    // Clears any filter before the balance list is loaded again. No instalment was chosen here, so
    // the plain list update is used in place of recarregarEm, and the list buttons are set to
    // match it.
    receber()->setFiltered(false);
    AtualizaLancamentosAReceberClienteSaldo();
    botoesLista(Lista::Saldo);
    LiberarMemoria();
}

// Works for the whole customer, without a current row; with no hook installed the click has no
// effect.
void AbaContasReceber::sbImprimirQuitacaoAmortizacaoLoteClick()
{
    const RepassesLote::Dialogos &d = RepassesLote::dialogos();
    if (d.demonstrativoQuitacao)
        d.demonstrativoQuitacao(empresa(), m_idCliente, this);
}

// --- receipts ---------------------------------------------------------------------------------

void AbaContasReceber::sbImprimirReciboClick()
{
    if (listaVazia())
        return;
    // A rent instalment prints the rent receipt; any other the payment receipt.
    ClientDataSet *ds = receber();
    const QString tipo = AbasDados::campo(ds, "TIPO_LANCAMENTO")->asString().trimmed();
    int contrato = 0, imovel = 0;
    // The contract lookup runs only for kinds that tipoProprio does not recognise, and the rent
    // receipt needs both: a foreign kind and a contract found for the company and note. The two
    // integers just receive the lookup's output and are not used afterwards.
    if (!ReceivableSettlement::tipoProprio(tipo)
        && ReceivableSettlement::ServicosAluguel::instancia().contrato(
            AbasDados::campo(ds, "ID_EMPRESA")->asInteger(), AbasDados::campo(ds, "NUM_NOTA")->asInteger(), contrato,
            imovel))
        ImprimirComprovanteAluguel();
    else
        ImprimirComprovantePagamento();
}

// With a payment loaded, the receipt is requested by that payment's date; without one, by the
// receivable's due date and note number.
void AbaContasReceber::ImprimirComprovanteAluguel()
{
    if (listaVazia())
        return;
    ClientDataSet *ds = receber();
    ClientDataSet *pg = pagamentos();
    ReceivableSettlement::ServicosAluguel &aluguel = ReceivableSettlement::ServicosAluguel::instancia();
    if (pg->active() && !pg->isEmpty())
        aluguel.imprimirReciboCadastro(empresa(), m_idCliente,
                                       AbasDados::campo(pg, "DT_PAGAMENTO")->asDate());
    else
        aluguel.imprimirReciboNaoPago(empresa(), m_idCliente, AbasDados::campo(ds, "DT_VENCIMENTO")->asDate(),
                                      AbasDados::campo(ds, "NUM_NOTA")->asInteger());
}

namespace {

// The receipt's data of the current receivable, with its current payment when there is one.
TfRelComprovantePagtoAReceber::Dados dadosRecibo(int idCliente, bool comPagamento)
{
    // Both datasets are read at their current rows, so the caller must have checked that the list
    // has a row, and the payments too when comPagamento is true.
    ClientDataSet *ds = receber();
    ClientDataSet *pg = pagamentos();
    TfRelComprovantePagtoAReceber::Dados d;
    d.idCliente = idCliente;
    d.nomeCliente = nomeCliente(idCliente);
    d.vencimento = AbasDados::campo(ds, "DT_VENCIMENTO")->asDate();
    d.valorOriginal = AbasDados::campo(ds, "VALOR")->asFloat();
    d.saldo = AbasDados::campo(ds, "xSaldo")->asFloat();
    d.parcelaDe = AbasDados::campo(ds, "PARCELA_DE")->asInteger();
    if (comPagamento) {
        // The payment type's name is a lookup on the payment types' list.
        if (!referenceLookups().cdsTipoPagamento->active())
            referenceLookups().cdsTipoPagamento->open();
        // From here id and parcela are the payment's. For the second payment of instalment 3 of
        // 12, parcela takes PARCELA_PG, 2, while parcelaDe stays 12.
        d.id = AbasDados::campo(pg, "ID")->asInteger();
        d.parcela = AbasDados::campo(pg, "PARCELA_PG")->asInteger();
        d.pagamento = AbasDados::campo(pg, "DT_PAGAMENTO")->asDate();
        d.valorPago = AbasDados::campo(pg, "VALOR")->asFloat();
        d.desconto = AbasDados::campo(pg, "VALOR_DESCONTO")->asFloat();
        d.juros = AbasDados::campo(pg, "VALOR_JUROS")->asFloat();
        d.multa = AbasDados::campo(pg, "VALOR_MULTA")->asFloat();
        d.tipoPagamento = AbasDados::campo(pg, "lookupTipoPagamento")->asString();
    } else {
        // Without a payment the same two fields identify the receivable itself, and the payment
        // amounts are left as the structure initialises them.
        d.id = AbasDados::campo(ds, "ID")->asInteger();
        d.parcela = AbasDados::campo(ds, "PARCELA")->asInteger();
    }
    return d;
}

} // namespace

// Prints the current payment if there is one. Otherwise the user is asked first, and the same
// report is printed in its charge layout with the receivable's data alone.
void AbaContasReceber::ImprimirComprovantePagamento()
{
    if (listaVazia())
        return;
    ClientDataSet *pg = pagamentos();
    TfRelComprovantePagtoAReceber rel;
    if (pg->active() && !pg->isEmpty()) {
        rel.preencher(dadosRecibo(m_idCliente, true));
        rel.visualizar(TfRelComprovantePagtoAReceber::Layout::Pagamento, this);
        return;
    }
    if (!Messages::confirm(QStringLiteral("ATENÇÃO... Vencimento não saldado! Deseja imprimir o "
                                          "recibo de cobrança deste vencimento?")))
        return;
    rel.preencher(dadosRecibo(m_idCliente, false));
    rel.visualizar(TfRelComprovantePagtoAReceber::Layout::Cobranca, this);
}

// Has no unpaid form: without a receivable or a loaded payment it returns silently.
void AbaContasReceber::ImprimirComprovanteClinica()
{
    ClientDataSet *pg = pagamentos();
    if (listaVazia() || !pg->active() || pg->isEmpty())
        return;
    TfRelComprovantePagtoAReceber rel;
    rel.preencher(dadosRecibo(m_idCliente, true));
    rel.visualizar(TfRelComprovantePagtoAReceber::Layout::Clinica, this);
}

// --- boleto reprint ---------------------------------------------------------------------------

void AbaContasReceber::ReImprimirBoleto1Click()
{
    if (listaVazia()) {
        Messages::warning(QStringLiteral("Não existe nenhum vencimento para a reimpressão!"));
        return;
    }
    ClientDataSet *ds = receber();
    // Compared after rounding, so a tiny floating-point remainder does not pass for an open
    // balance.
    if (arredondado(AbasDados::campo(ds, "xSaldo")->asFloat()) == 0) {
        Messages::warning(QStringLiteral("Vencimento ja saldado. Não é permitido a reimpressão!"));
        return;
    }
    // Only the trimmed value S counts as issued; an empty flag is refused like any other value.
    if (AbasDados::campo(ds, "GEROUBOLETO")->asString().trimmed() != QLatin1String("S")) {
        Messages::warning(QStringLiteral(
            "Vencimento não foi marcado com nenhum banco. Não é permitido a reimpressão!"));
        return;
    }
    // Loads the account recorded on the receivable into the shared lookup. This has to happen
    // before the check below, which rejects a missing account and then configures the boleto
    // component.
    financeLookups().SelecionarContaBancaria(
        QStringLiteral(" and id = %1").arg(AbasDados::campo(ds, "ID_BANCO_CONTA")->asInteger()));
    ClientDataSet *conta = financeLookups().cdsBanco_Conta;
    // The bank's layout comes from the collection core's own table of bank numbers.
    if (!conta->active() || conta->isEmpty() || !ContaCobranca::configurar(*m_boleto)) {
        ContaCobranca::semCobranca();
        return;
    }
    // The component lives as long as the tab, so titles of an earlier reprint would still be in
    // its list and be printed again.
    m_boleto->ListadeBoletos().Clear();
    // The NOSSONUMERO stored on the receivable is passed on, so the reprint carries the number
    // already recorded for it.
    ContaCobranca::preencherTitulo(*m_boleto->CriarTituloNaLista(), *ds,
                                   AbasDados::campo(ds, "NOSSONUMERO")->asString().trimmed());
    m_boleto->Imprimir();
}
