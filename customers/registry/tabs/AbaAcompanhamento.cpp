/*
 * Follow-up tab of the customer screen. The work is done by the partner base class, which this
 * class configures with the customer's dataset, selection, dialog, report and texts. Those
 * callbacks read m_idCliente when they are called, so mostrarCliente has to set it before it
 * triggers any selection.
 */
#include "customers/registry/tabs/AbasComuns.h"
#include "customers/registry/tabs/ClienteAbas.h"

#include "core/WaitScreenProgram.h"
#include "customers/RelClienteAcompanhamento.h"
#include "customers/crm/CadAcompanhamentoCliente.h"
#include "customers/crm/DMCRM_Client.h"
#include "platform/data/ClientDataSet.h"
#include "data/ReferenceLookups.h"
#include "core/PartyLookups.h"

using namespace AbasCliente;

// The lambdas capture this while the base is still being built, before m_idCliente is initialised,
// so the base may store them in its constructor but must not call them there.
AbaAcompanhamento::AbaAcompanhamento(QWidget *parent)
    : AbaAcompanhamentoParceiro(
          {.acompanhamentos = &TDMCRM_Client::cdsCliente_Acompanhar,
           .selecionar = &TDMCRM_Client::Selecionar_Acompanhar_Cliente_CRUD,
           .colunaId = "ID_CLIENTE",
           .id = [this] { return m_idCliente; },
           .dialogo =
               [this](QWidget *dono) {
                   auto dialogo = std::make_unique<TfCadAcompanhamentoCliente>(dono);
                   dialogo->id_cliente = m_idCliente;
                   return dialogo;
               },
           .relatorio = [] { return std::make_unique<TfRelClienteAcompanhamento>(); },
           .cadastro = [this] { return cadastro(); },
           .campoNome = "NOME",
           .municipio =
               [](ClientDataSet *cliente) {
                   // cadastro() returns null when the customer's data is not at hand; the
                   // municipality is then left empty.
                   if (!cliente)
                       return QString();
                   ClientDataSet *municipios = referenceLookups().cdsMunicipio;
                   if (!municipios->active())
                       municipios->open();
                   return municipios
                       ->lookup(QStringLiteral("ID"), cliente->fieldByName(QStringLiteral("ID_MUNICIPIO"))->value(),
                                QStringLiteral("NOME"))
                       .toString();
               },
           .tabelaAuditoria = "Cliente_Acompanhar",
           .modulo = "Acompanhamento Cliente",
           .margemPropria = true,
           .avisoEmpresaCorrente = true},
          parent)
{
    setObjectName(QStringLiteral("tbsAcompanharCliente"));
}

void AbaAcompanhamento::mostrarCliente(int idCliente)
{
    // Set first, because the selection below reads the id through the callback given to the base.
    m_idCliente = idCliente;
    ScreenProgressGuard espera;
    // The channel filter lists the channels as they are now.
    listarCanais(true);
    SelecionarAcompanhamentoCliente();
    // Comes after the selection, so that the count is taken from the new customer's rows.
    atualizaContagem();
}

void AbaAcompanhamento::SelecionarAcompanhamentoCliente()
{
    SelecionarAcompanhamento();
}

ClientDataSet *AbaAcompanhamento::cadastro() const
{
    // The customer's data as the data page shows it.
    nomeCliente(m_idCliente);
    ClientDataSet *c = partyLookups().cdsCliente;
    // The dataset is shared and may be closed, empty or on another customer. The tests run in this
    // order so that ID is read only when there is a row, and a different customer gives null
    // instead of wrong data.
    const bool temCliente = c->active() && !c->isEmpty()
                            && c->fieldByName(QStringLiteral("ID"))->asInteger() == m_idCliente;
    return temCliente ? c : nullptr;
}
