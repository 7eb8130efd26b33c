// The supplier registry's follow-up tab: the contacts the company had with the supplier.
#include "customers/registry/CadFornecedor.h"

#include "core/FormSupport.h"
#include "core/WaitScreenProgram.h"
#include "customers/RelClienteAcompanhamento.h"
#include "customers/crm/CadAcompanhamentoFornecedor.h"
#include "customers/crm/DMCRM_Client.h"
#include "customers/registry/tabs/AbaAcompanhamentoParceiro.h"
#include "customers/registry/tabs/AbasComuns.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "data/ClientSession.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace AbasCliente;

// --- Acompanhamento -------------------------------------------------------------------------------

QWidget *TfCadFornecedor::montaAcompanhamento()
{
    // The page is generic: this description ties it to suppliers. The dataset and the query are
    // pointers to members of TDMCRM_Client, so naming them needs no instance yet. The id, record
    // and municipality are lambdas, so each call reads the supplier shown at that moment instead
    // of the one shown when the tab was built.
    abaAcompanhamento = new AbaAcompanhamentoParceiro(
        {.acompanhamentos = &TDMCRM_Client::cdsFornecedor_Acompanhar,
         .selecionar = &TDMCRM_Client::Selecionar_Acompanhar_Fornecedor_CRUD,
         .colunaId = "ID_FORNECEDOR",
         .id = [this] { return idFornecedor(); },
         .dialogo =
             [this](QWidget *dono) {
                 auto dialogo = std::make_unique<TfCadAcompanhamentoFornecedor>(dono);
                 // The dialog is given its supplier here, before the page receives it; the id
                 // comes from the ID box and is 0 when that box holds no number.
                 dialogo->id_Fornecedor = idFornecedor();
                 return dialogo;
             },
         .relatorio = [] { return std::make_unique<TfRelFornecedorAcompanhamento>(); },
         .cadastro = [this] { return fornecedor(); },
         .campoNome = "NOMEFANTASIA",
         .municipio = [this](ClientDataSet *) { return dblIDMunicipio->currentText(); },
         .tabelaAuditoria = "Fornecedor_Acompanhar",
         .modulo = "Acompanhamento Fornecedor"});
    return abaAcompanhamento;
}

void TfCadFornecedor::tbsAcompanharFornecedorShow()
{
    ScreenProgressGuard espera;
    // Letting events run for a moment gives the wait window time to appear before the queries
    // below occupy the thread.
    EventWait::processEventsFor(EventWait::showPauseMs);
    ConfigurarBotoesHistorico();
    if (!DMCRM_Client->cdsCRM_Canal_Contato->active())
        DMCRM_Client->cdsCRM_Canal_Contato->open();
    SelecionarAcompanhamentoFornecedor();
    // Counted after the selection, so that the count follows the rows just loaded.
    abaAcompanhamento->atualizaContagem();
}

void TfCadFornecedor::SelecionarAcompanhamentoFornecedor()
{
    abaAcompanhamento->SelecionarAcompanhamento();
}
