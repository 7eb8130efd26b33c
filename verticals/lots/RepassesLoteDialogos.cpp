// The land-lot contract dialogs that the customer registry's receivables and plots tabs open,
// registered with the hand-off interface as the program loads.
#include "core/RepassesLote.h"

#include "core/FormBaseLancamentos.h"
#include "verticals/lots/CalcularValorPresente.h"
#include "verticals/lots/ConsultaRefinanciamento.h"
#include "verticals/lots/Mostrar_Dados_Lotes_QuitadosAmortizados.h"
#include "verticals/lots/ReajusteIGPM.h"
#include "verticals/lots/Refinanciamento.h"
#include "verticals/lots/RenegociarDivida.h"
#include "verticals/lots/TransferirLoteCliente.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Messages.h"
#include "verticals/lots/DMLoteamentoClient.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Looks up which development and lot a receivable belongs to. Returns false when there is no data
// module or the lookup fails, and v then keeps whatever it held, so a caller may read it only
// after true.
bool vinculo(int idReceber, int idEmpresa, RepassesLote::Vinculo &v)
{
    if (!DMLoteamentoClient || !DMLoteamentoClient->Get_ContaReceber_Lote(idReceber, idEmpresa))
        return false;
    ClientDataSet *link = DMLoteamentoClient->cdsLote_Lancamento_a_Receber;
    v.idEmpreendimento = link->fieldByName(QStringLiteral("ID_EMPREENDIMENTO"))->asInteger();
    v.idLote = link->fieldByName(QStringLiteral("ID_LOTE"))->asInteger();
    return true;
}

// Gives 0 when there is no data module, so a caller can't tell that case from a lot whose rate is
// 0.
double taxaFinanciamento(int idLote, int idEmpresa, int idEmpreendimento)
{
    return DMLoteamentoClient
               ? DMLoteamentoClient->Get_TaxaFinanciamento_Lote(idLote, idEmpresa, idEmpreendimento)
               : 0;
}

// Copies the request into a dialog on the stack, runs it modally and then reads its bConfirmar,
// the pattern the other openers with a request share. The dialog must outlive exec because the
// answer is a member of it, not the value exec returns.
bool valorPresente(const RepassesLote::ValorPresente &e, QWidget *owner)
{
    TfCalcularValorPresente d(owner);
    d.LMensagem->setText(QStringLiteral("Calculo VPL"));
    d.bPagar_Baixar = false;
    d.bInserir = false;
    d.setParcelaApartir(e.parcelaApartir);
    d.EditParcelasRestante->setText(QString::number(e.parcelasRestante));
    d.EditValorParcela->setValue(e.valorParcela);
    d.sNomeCliente = e.nomeCliente;
    d.lblCliente->setText(e.cliente);
    d.lblParcelaDe->setText(e.parcelaDe);
    d.id_Empreendimento = e.idEmpreendimento;
    d.EditTaxaDeJuros->setValue(e.taxaJuros);
    d.sQuadra = e.quadra;
    d.sNumero_Lote = e.numeroLote;
    d.iNum_Nota_Lancamento = e.numNota;
    d.iID_Cliente = e.idCliente;
    d.iID_Empresa = e.idEmpresa;
    // The request carries no IGP-M rate or index, so both fields start from 0 while the interest
    // rate comes from the request.
    d.EditTaxaDeIGPM->setValue(0);
    d.EdtIndiceIGMP->setValue(0);
    ModalRunner::exec(&d);
    return d.bConfirmar;
}

// Passes the first and last instalment as a range, along with the document number and the former
// value. The instalment numbers become text because their fields are text edits; the amounts stay
// numeric.
bool reajuste(const RepassesLote::Reajuste &e, QWidget *owner)
{
    TfReajusteIGPM d(owner);
    d.LMensagem->setText(QStringLiteral("Reajuste Anual IGP-M"));
    d.bPagar_Baixar = false;
    d.bInserir = false;
    d.EditTaxaDeJuros->setValue(e.taxaJuros);
    d.EditParcelaInicio->setText(QString::number(e.parcelaInicio));
    d.EditParcelaFim->setText(QString::number(e.parcelaFim));
    d.lblCliente->setText(e.cliente);
    d.id_Cliente = e.idCliente;
    d.id_Empreendimento = e.idEmpreendimento;
    d.sQuadra = e.quadra;
    d.sNumero_Lote = e.numeroLote;
    d.sNumDocumentoFiltro = e.numDocumento;
    d.iNum_Nota = e.numNota;
    d.dValor_Anterior = e.valorAnterior;
    ModalRunner::exec(&d);
    return d.bConfirmar;
}

// Unlike the other openers that take a request, this one sets no LMensagem text. The count of
// instalments to renegotiate and both ends of the range are handed over separately; nothing here
// checks that they agree.
bool renegociacao(const RepassesLote::Renegociacao &e, QWidget *owner)
{
    TfRenegociarDivida d(owner);
    d.iNum_Nota = e.numNota;
    d.EditParcelaApartir->setText(QString::number(e.parcelaApartir));
    d.EditParcelaAte->setText(QString::number(e.parcelaAte));
    d.EditQtdParcelasRenegociar->setText(QString::number(e.qtdParcelas));
    d.EditValorParcela->setValue(e.valorParcela);
    d.lblCliente->setText(e.cliente);
    d.lblParcelaDe->setText(e.parcelaDe);
    d.id_Empreendimento = e.idEmpreendimento;
    d.sQuadra = e.quadra;
    d.sNumero_Lote = e.numeroLote;
    d.EditSaldoRestante->setValue(e.saldoRestante);
    // The request has no rate to bring, so the field starts at 0 until a calculation from a rate
    // or from a typed instalment is made.
    d.EditTaxaDeJuros->setValue(0);
    ModalRunner::exec(&d);
    return d.bConfirmar;
}

// Takes no request and gives no answer: nothing is read from the dialog after it closes.
void historico(QWidget *owner)
{
    TfConsultaRefinanciamento d(owner);
    ModalRunner::exec(&d);
}

// The widest request: besides the contract and the customer it carries the user, the document type
// and the last IGP-M applied, which the dialog receives as plain members or field text.
bool refinanciamento(const RepassesLote::Refinanciamento &e, QWidget *owner)
{
    TfrmRefinanciamento d(owner);
    d.LMensagem->setText(QStringLiteral("Refinanciamento"));
    // One rate fills both fields, so they start out equal.
    d.EditTaxaDeJuros->setValue(e.taxaJuros);
    d.edtTaxaAplicar->setValue(e.taxaJuros);
    d.EditParcelaApartir->setText(QString::number(e.parcelaApartir));
    d.iParcela_De_geral = e.parcelaDeGeral;
    // The count of remaining instalments is kept twice, as a number here and as the text of the
    // field below, both from the same request value.
    d.iParcelaRestante = e.parcelasRestante;
    d.EditParcelasRestante->setText(QString::number(e.parcelasRestante));
    d.EditValorParcela->setValue(e.valorParcela);
    d.EditValorFinanciado->setValue(e.valorFinanciado);
    d.iID_Usuario = e.idUsuario;
    d.iID_TipoDocumento = e.idTipoDocumento;
    d.sNomeCliente = e.nomeCliente;
    d.lblCliente->setText(e.cliente);
    d.lblParcelaDe->setText(e.parcelaDe);
    d.id_Empreendimento = e.idEmpreendimento;
    d.sQuadra = e.quadra;
    d.sNumero_Lote = e.numeroLote;
    d.iNum_Nota_Lancamento = e.numNota;
    d.iID_Cliente = e.idCliente;
    d.iID_Empresa = e.idEmpresa;
    d.edtTaxaUlt_IGPM->setValue(e.taxaUltIGPM);
    d.edtAnoMesIGPM_Aplicado->setText(e.anoMesIGPMAplicado);
    ModalRunner::exec(&d);
    return d.bConfirmar;
}

// The dialog's FormShow and bbGravarClick work from these members, so they must be filled before
// exec. If one is left out, the labels or the conditions of the updates no longer point at the
// lot.
bool transferencia(const RepassesLote::Transferencia &e, QWidget *owner)
{
    TfTransferirLoteCliente d(owner);
    d.LMensagem->setText(QStringLiteral("Transferir Lote"));
    d.bPagar_Baixar = false;
    d.bInserir = false;
    d.lblCliente->setText(e.cliente);
    d.iId_Empreendimento = e.idEmpreendimento;
    d.sQuadra = e.quadra;
    d.sNumero_Lote = e.numeroLote;
    // The lot's ID. The dialog joins it to the development's ID to find the contract's
    // receivables, and also uses it to pick the lot row.
    d.iID = e.idLote;
    d.iId_Cliente = e.idCliente;
    // This balance is shown read-only and later stored as the value transferred, so it is data for
    // the record and not only for display.
    d.edtSaldo->setValue(e.saldo);
    ModalRunner::exec(&d);
    return d.bConfirmar;
}

// Selects the customer's lots before the dialog is built; when that selection returns false
// nothing opens. True therefore means the statement was shown, not that the user confirmed
// something in it.
bool demonstrativo(int idEmpresa, int idCliente, QWidget *owner)
{
    if (!TfMostrar_Dados_Lotes_QuitadosAmortizados::selecionarLotes(idEmpresa, idCliente))
        return false;
    TfMostrar_Dados_Lotes_QuitadosAmortizados d(owner);
    ModalRunner::exec(&d);
    return true;
}

// The lambda runs during static initialisation for its side effect, and the bool only gives the
// static something to hold. The functions above are local to this file, so these assignments are
// the way other code reaches them; a new dialog needs its own line here.
const bool registrados = [] {
    RepassesLote::Dialogos &d = RepassesLote::dialogos();
    d.vinculo = vinculo;
    d.taxaFinanciamento = taxaFinanciamento;
    d.valorPresente = valorPresente;
    d.reajuste = reajuste;
    d.transferencia = transferencia;
    d.refinanciamento = refinanciamento;
    d.renegociacao = renegociacao;
    d.historicoRefinanciamento = historico;
    d.demonstrativoQuitacao = demonstrativo;
    return true;
}();

} // namespace
