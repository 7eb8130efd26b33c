#include "customers/registry/tabs/AbasComuns.h"
#include "customers/registry/tabs/ClienteAbas.h"

#include "core/WaitScreenProgram.h"
#include "customers/RelClienteAcompanhamento.h"
#include "customers/crm/CadAcompanhamentoCliente.h"
#include "customers/crm/DMCRM_Client.h"
#include "platform/data/ClientDataSet.h"
#include "data/ReferenceLookups.h"
#include "customers/PartyLookups.h"

using namespace AbasCliente;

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
           .relatorio = [this] { return relatorio(); },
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
    m_idCliente = idCliente;
    ScreenProgressGuard espera;
    // The channel filter lists the channels as they are now.
    listarCanais(true);
    SelecionarAcompanhamento();
    atualizaContagem();
}

std::unique_ptr<TfRelClienteAcompanhamento> AbaAcompanhamento::relatorio() const
{
    auto rel = std::make_unique<TfRelClienteAcompanhamento>();
    // The customer's data as the data page shows it.
    nomeCliente(m_idCliente);
    ClientDataSet *c = partyLookups().cdsCliente;
    const bool temCliente = c->active() && !c->isEmpty()
                            && c->fieldByName(QStringLiteral("ID"))->asInteger() == m_idCliente;
    auto f = [&](const char *nome) {
        return temCliente ? c->fieldByName(QString::fromLatin1(nome))->asString() : QString();
    };
    rel->RLNome->Caption = f("NOME");
    rel->RLEndereco->Caption = f("ENDERECO") + QStringLiteral("  Nº ") + f("ENDERECONUM")
                               + QStringLiteral(" Bairro :") + f("BAIRRO");
    ClientDataSet *municipios = referenceLookups().cdsMunicipio;
    if (temCliente && !municipios->active())
        municipios->open();
    rel->RLMunicipio->Caption = temCliente ? municipios
                                                 ->lookup(QStringLiteral("ID"),
                                                          c->fieldByName(QStringLiteral("ID_MUNICIPIO"))->value(),
                                                          QStringLiteral("NOME"))
                                                 .toString()
                                           : QString();
    rel->RLUF->Caption = f("UF");
    rel->RLCEP->Caption = f("CEP");
    rel->RLFone->Caption = f("FONE1");
    rel->RLCelular->Caption = f("CELULAR1");
    rel->RLEmail->Caption = f("EMAIL1");
    return rel;
}
