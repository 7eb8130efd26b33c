// The registry's prints: the simple list of the cheques the search finds, or the sheet of the
// cheque on the data page with its passing-on, return and payments.
#include "finance/banking/cheques/CadCheque_Externo.h"

#include "finance/accounts/reports/EstatisticaPrazo.h"
#include "finance/banking/cheques/ChequesData.h"
#include "finance/banking/reports/RelCheque_Externo_Lista.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Messages.h"
#include "data/ClientSession.h"

#include <QTabWidget>

namespace {

// Shared by both refusals in ac_imprimirExecute: no cheque in the registry, or a list search that
// finds nothing.
const QString kNenhum = QStringLiteral("Nenhum registro a ser visualizado.");

// A null or closed dataset counts as having no rows, so callers can use this as the only guard
// before reading fields.
bool temLinhas(const ClientDataSet *ds)
{
    return ds && ds->active() && !ds->isEmpty();
}

} // namespace

// One action, two prints, chosen by the page in front. The check on the registry's dataset comes
// before that choice, so the list also needs at least one cheque loaded there.
void TfCadCheque_Externo::ac_imprimirExecute()
{
    TfFormBase::ac_imprimirExecute();
    ClientDataSet *cheque = chequesData().cdsCheque_Externo;
    if (!temLinhas(cheque)) {
        Messages::information(kNenhum);
        abortSilently();
    }
    // The list reuses the search page's own condition, with the columns prefixed for the CHEX
    // query. The null argument declines the search's order: the print runs by due date and then by
    // holder.
    if (Paginas->currentWidget() == pagConsulta) {
        const QString condicao = condicaoCheques(QStringLiteral("CHEX."), nullptr)
                                 + QStringLiteral(" and CHEX.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM);
        ClientDataSet *lista = chequesData().cdsConsulta_Cheque_Externo;
        if (!chequesData().SelecionarCheque_Externo(
                condicao, QStringLiteral(" Order by CHEX.VENCIMENTO,CHEX.CORRENTISTA"))
            || !temLinhas(lista)) {
            Messages::information(kNenhum);
            abortSilently();
        }
        TfRelCheque_Externo_Lista rel(this);
        rel.setDataSetLista(lista);
        // The term figures are summed from the same dataset the list prints, so both cover the
        // same cheques.
        EstatisticaPrazo::preencher(rel.prazosSimples, EstatisticaPrazo::somar(lista));
        rel.PreviewModal(this);
        return;
    }

    const int id = cheque->fieldByName(QStringLiteral("ID"))->asInteger();
    // Both reads are keyed by this cheque's ID and come before setDataSetFicha hands their
    // datasets to the sheet.
    chequesData().SelecionarChequeExternoDevolvidoID(id);
    chequesData().SelecionarChequeExternoDevolvido_PG(id);
    TfRelCheque_Externo_Lista rel(this);
    rel.setDataSetFicha(cheque, chequesData().cdsCheque_Externo_Devolvido,
                        chequesData().cdsCheque_Externo_Dev_Pagto);
    // Trimming makes a padded "S " count as yes; whatever else the flag holds counts as no.
    const bool repassado =
        cheque->fieldByName(QStringLiteral("CH_REPASSADO"))->asString().trimmed() == QLatin1String("S");
    const bool devolvido =
        cheque->fieldByName(QStringLiteral("CH_DEVOLVIDO"))->asString().trimmed() == QLatin1String("S");
    // The passing-on lines start blank and hidden. A cheque flagged as passed on but without a
    // record then shows the status line alone, with no name or reason.
    rel.rlStatusRepasse->Caption.clear();
    rel.rlRepassadoPara->visible = false;
    rel.rlMemoRepasseMotivo->visible = false;
    if (repassado) {
        chequesData().SelecionarChequeExternoRepassadoID(id);
        ClientDataSet *rp = chequesData().cdsCheque_Externo_Repassado;
        rel.rlStatusRepasse->Caption = QStringLiteral("O Cheque foi repassado para terceiros.");
        if (temLinhas(rp)) {
            rel.rlRepassadoPara->visible = true;
            rel.rlRepassadoPara->Caption = QStringLiteral("Repassado para: ")
                                           + rp->fieldByName(QStringLiteral("NOME_REPASSE"))->asString();
            rel.rlMemoRepasseMotivo->visible = true;
            rel.rlMemoRepasseMotivo->Lines = {
                QStringLiteral("Motivo: ") + rp->fieldByName(QStringLiteral("MOTIVO"))->asString()};
        }
    }
    ClientDataSet *dev = chequesData().cdsCheque_Externo_Devolvido;
    // The return date is read only when the flag is set and a return record exists; otherwise the
    // caption stays empty.
    rel.rlStatusDevolvido->Caption =
        devolvido && temLinhas(dev)
            ? QStringLiteral("O Cheque foi devolvido em :")
                  + Format::formatDate(QStringLiteral("dd/mm/yyyy"),
                                       dev->fieldByName(QStringLiteral("DATA_DEVOLUCAO"))->asDate())
            : QString();
    // The sheet prints the one cheque; the registry comes back to it afterwards.
    cheque->setFilter(QStringLiteral("ID=%1").arg(id));
    // This is the registry's own dataset, not a copy: for cheque 57 the filter is "ID=57" and the
    // screen's dataset is down to that row until restaura undoes it.
    cheque->setFiltered(true);
    struct Restaura
    {
        ClientDataSet *ds;
        int id;
        // Being a destructor, it also runs when the preview ends in an exception. The filter comes
        // off before the locate, so the search covers the full set.
        ~Restaura()
        {
            ds->setFiltered(false);
            ds->locate(QStringLiteral("ID"), id);
        }
    } restaura{cheque, id};
    previewReport(rel.RLReportFicha, this);
}
