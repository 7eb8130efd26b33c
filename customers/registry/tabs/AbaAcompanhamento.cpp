#include "core/SenhaMaster.h"
#include "customers/registry/tabs/AbasComuns.h"
#include "customers/registry/tabs/ClienteAbas.h"

#include "core/WaitScreenProgram.h"
#include "customers/RelClienteAcompanhamento.h"
#include "customers/crm/CadAcompanhamentoCliente.h"
#include "customers/crm/DMCRM_Client.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "data/ReferenceLookups.h"
#include "customers/PartyLookups.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace AbasCliente;

namespace {

const char kModuloAcompanhamento[] = "Acompanhamento Cliente";

ClientDataSet *acompanhamentos()
{
    return DMCRM_Client->cdsCliente_Acompanhar;
}

} // namespace

AbaAcompanhamento::AbaAcompanhamento(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tbsAcompanharCliente"));
    auto *layout = new QVBoxLayout(this);
    auto *filtros = new QGridLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Período de :"), this), 0, 0);
    dtpInicioAcompanhamento = campoData(this, "dtpInicioAcompanhamento");
    dtpFimAcompanhamento = campoData(this, "dtpFimAcompanhamento");
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(dtpInicioAcompanhamento);
    periodo->addWidget(new QLabel(QStringLiteral("à"), this));
    periodo->addWidget(dtpFimAcompanhamento);
    periodo->addStretch(1);
    filtros->addLayout(periodo, 0, 1);
    auto lista = [this](const char *nome, const QStringList &itens) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->addItems(itens);
        c->setMinimumWidth(180);
        return c;
    };
    cbFiltrarMotivo = lista("cbFiltrarMotivo", {QStringLiteral("Nenhum"), QStringLiteral("Atendimento"),
                                                QStringLiteral("Venda")});
    cbFiltrarMotivoTipo = lista(
        "cbFiltrarMotivoTipo",
        {QStringLiteral("Nenhum"), QStringLiteral("Suporte"), QStringLiteral("Projeto"),
         QStringLiteral("Financeiro"), QStringLiteral("Prospecção"), QStringLiteral("Qualificação"),
         QStringLiteral("Apresentação"), QStringLiteral("Follow up - Retorno")});
    cbFiltrarCanal = lista("cbFiltrarCanal", {QStringLiteral("Nenhum")});
    filtros->addWidget(new QLabel(QStringLiteral("Filtrar Motivo :"), this), 0, 2);
    filtros->addWidget(cbFiltrarMotivo, 0, 3);
    filtros->addWidget(new QLabel(QStringLiteral("Filtrar Motivo Tipo :"), this), 1, 2);
    filtros->addWidget(cbFiltrarMotivoTipo, 1, 3);
    filtros->addWidget(new QLabel(QStringLiteral("Filtrar Canal de Contato :"), this), 1, 0);
    filtros->addWidget(cbFiltrarCanal, 1, 1);
    sbFiltrarAcompanhamento = botao(this, "sbFiltrarAcompanhamento", QStringLiteral("Filtrar"));
    filtros->addWidget(sbFiltrarAcompanhamento, 0, 4);
    auto *nota = new QLabel(QStringLiteral("\"Apenas da Empresa Corrente\""), this);
    nota->setStyleSheet(QStringLiteral("color: #a00000;"));
    filtros->addWidget(nota, 1, 4);
    filtros->setColumnStretch(5, 1);
    layout->addLayout(filtros);

    auto *botoes = new QHBoxLayout;
    sbInseirAcomapanhamento = botao(this, "sbInseirAcomapanhamento", QStringLiteral("Inserir"));
    sbAlterarAcompanhamento = botao(this, "sbAlterarAcompanhamento", QStringLiteral("Alterar"));
    sbExcluirAcompanhamento = botao(this, "sbExcluirAcompanhamento", QStringLiteral("Excluir"));
    sbHistoricoAcompanhamento = botao(this, "sbHistoricoAcompanhamento",
                                      QStringLiteral("Relatório histórico do período"));
    for (QPushButton *b : {sbInseirAcomapanhamento, sbAlterarAcompanhamento, sbExcluirAcompanhamento})
        botoes->addWidget(b);
    botoes->addStretch(1);
    botoes->addWidget(sbHistoricoAcompanhamento);
    layout->addLayout(botoes);

    ClientDataSet *ds = acompanhamentos();
    GridAcompanhamento = new DataGrid(this);
    GridAcompanhamento->setObjectName(QStringLiteral("GridAcompanhamento"));
    GridAcompanhamento->setReadOnly(true);
    GridAcompanhamento->setDataSet(ds);
    GridAcompanhamento->dataModel()->setColumns(
        {QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("CONTATO"),
         QStringLiteral("loockupCanal_Contato"), QStringLiteral("xTipo_Contato"),
         QStringLiteral("MOTIVO"), QStringLiteral("MOTIVO_TIPO")},
        {QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("Contato"),
         QStringLiteral("Canal de Contato"), QStringLiteral("Tipo de Contato"),
         QStringLiteral("Motivo"), QStringLiteral("Motivo Tipo")});
    layout->addWidget(GridAcompanhamento, 2);
    layout->addWidget(new QLabel(QStringLiteral("Descrição da convesa do registro selecionado:"), this));
    mmoConversa = new QPlainTextEdit(this);
    mmoConversa->setObjectName(QStringLiteral("mmoConversa"));
    mmoConversa->setReadOnly(true);
    FieldBinding::bind(mmoConversa, ds, QStringLiteral("CONVERSA"));
    layout->addWidget(mmoConversa, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Conversas selecionadas :"), this));
    lblConversasSelecionadas = rotulo(this, "lblConversasSelecionadas", QStringLiteral("0"));
    rodape->addWidget(lblConversasSelecionadas);
    rodape->addStretch(1);
    layout->addLayout(rodape);

    Handlers::connect(sbFiltrarAcompanhamento, &QPushButton::clicked, this,
                      [this] { sbFiltrarAcompanhamentoClick(); });
    Handlers::connect(sbInseirAcomapanhamento, &QPushButton::clicked, this,
                      [this] { sbInseirAcomapanhamentoClick(); });
    Handlers::connect(sbAlterarAcompanhamento, &QPushButton::clicked, this,
                      [this] { sbAlterarAcompanhamentoClick(); });
    Handlers::connect(sbExcluirAcompanhamento, &QPushButton::clicked, this,
                      [this] { sbExcluirAcompanhamentoClick(); });
    Handlers::connect(sbHistoricoAcompanhamento, &QPushButton::clicked, this,
                      [this] { sbHistoricoAcompanhamentoClick(); });
}

void AbaAcompanhamento::mostrarCliente(int idCliente)
{
    m_idCliente = idCliente;
    ScreenProgressGuard espera;
    // The channel filter lists the channels as they are now.
    ClientDataSet *canais = DMCRM_Client->cdsCRM_Canal_Contato;
    if (!canais->active())
        canais->open();
    const int escolhido = ListarCampoCanalContato.value(cbFiltrarCanal->currentIndex());
    cbFiltrarCanal->clear();
    ListarCampoCanalContato.clear();
    cbFiltrarCanal->addItem(QStringLiteral("Nenhum"));
    ListarCampoCanalContato.append(0);
    Field *id = canais->fieldByName(QStringLiteral("ID"));
    Field *descricao = canais->fieldByName(QStringLiteral("DESCRICAO"));
    for (int r = 0; r < canais->recordCount(); ++r) {
        cbFiltrarCanal->addItem(canais->valueAt(r, descricao).toString());
        ListarCampoCanalContato.append(canais->valueAt(r, id).toInt());
    }
    cbFiltrarCanal->setCurrentIndex(std::max(0, int(ListarCampoCanalContato.indexOf(escolhido))));
    SelecionarAcompanhamentoCliente();
    atualizaContagem();
}

QString AbaAcompanhamento::condicaoAcompanhamento() const
{
    // The period is bound (:pa0, :pa1); the chosen reason, kind and channel are added only
    // when their list is off its first entry "Nenhum".
    QString cond = QStringLiteral(" and ID_CLIENTE=%1 and ID_EMPRESA=%2 and DATA>=:pa0 and DATA<=:pa1")
                       .arg(m_idCliente)
                       .arg(empresa());
    if (cbFiltrarMotivo->currentIndex() > 0)
        cond += QStringLiteral(" and MOTIVO = ") + QuotedStr(cbFiltrarMotivo->currentText());
    if (cbFiltrarMotivoTipo->currentIndex() > 0)
        cond += QStringLiteral(" and MOTIVO_TIPO = ") + QuotedStr(cbFiltrarMotivoTipo->currentText());
    if (cbFiltrarCanal->currentIndex() > 0)
        cond += QStringLiteral(" and ID_CANAL=%1")
                    .arg(ListarCampoCanalContato.value(cbFiltrarCanal->currentIndex()));
    return cond;
}

void AbaAcompanhamento::SelecionarAcompanhamentoCliente()
{
    DMCRM_Client->Selecionar_Acompanhar_Cliente_CRUD(
        condicaoAcompanhamento(), QStringLiteral(" Order By DATA DESC, HORA"),
        {dtpInicioAcompanhamento->date(), dtpFimAcompanhamento->date()});
}

void AbaAcompanhamento::atualizaContagem()
{
    ClientDataSet *ds = acompanhamentos();
    lblConversasSelecionadas->setText(QString::number(ds->active() ? ds->recordCount() : 0));
}

void AbaAcompanhamento::posicionar(int id)
{
    ClientDataSet *ds = acompanhamentos();
    if (ds->active())
        ds->locate(QStringLiteral("ID"), id);
}

void AbaAcompanhamento::sbFiltrarAcompanhamentoClick()
{
    if (dtpInicioAcompanhamento->date() > dtpFimAcompanhamento->date()) {
        Messages::warning(QStringLiteral("Atenção...\nData inicial deve ser menor ou igual a data final."));
        dtpInicioAcompanhamento->setFocus();
        return;
    }
    SelecionarAcompanhamentoCliente();
    ClientDataSet *ds = acompanhamentos();
    if (!ds->active() || ds->isEmpty()) {
        lblConversasSelecionadas->setText(QStringLiteral("0"));
        Messages::information(QStringLiteral("Nenhum registro foi localizado."));
        return;
    }
    atualizaContagem();
    Messages::information(QStringLiteral("Registro(s) localizado(s) com sucesso!!!"));
}

void AbaAcompanhamento::editarAcompanhamento(bool inserir, const QString &aviso)
{
    TfCadAcompanhamentoCliente dialogo(this);
    dialogo.bPagar_Baixar = false;
    dialogo.bInserir = inserir;
    dialogo.id_cliente = m_idCliente;
    ModalRunner::exec(&dialogo);
    if (!dialogo.bConfirmar)
        return;
    posicionar(dialogo.iID);
    atualizaContagem();
    Messages::information(aviso);
}

void AbaAcompanhamento::sbInseirAcomapanhamentoClick()
{
    editarAcompanhamento(true, QStringLiteral("Registro inserido com sucesso."));
}

void AbaAcompanhamento::sbAlterarAcompanhamentoClick()
{
    ClientDataSet *ds = acompanhamentos();
    if (!ds->active() || ds->isEmpty()) {
        janelaMensagem(QStringLiteral("Atenção...Nenhum Registro para ser Alterado."),
                       QStringLiteral("Módulo - ") + QLatin1String(kModuloAcompanhamento));
        return;
    }
    editarAcompanhamento(false, QStringLiteral("Registro alterado com sucesso."));
}

void AbaAcompanhamento::sbExcluirAcompanhamentoClick()
{
    ClientDataSet *ds = acompanhamentos();
    if (!ds->active() || ds->isEmpty()) {
        janelaMensagem(QStringLiteral("Atenção...Nenhum Registro para ser Excluido."),
                       QStringLiteral("Modulo - ") + QLatin1String(kModuloAcompanhamento));
        return;
    }
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir este registro ?")))
        return;
    if (!askMasterPassword())
        return;
    if (!excluirComAuditoria(ds, QStringLiteral("Cliente_Acompanhar")))
        return;
    atualizaContagem();
    Messages::information(QStringLiteral("Registro excluido com sucesso."));
}

void AbaAcompanhamento::sbHistoricoAcompanhamentoClick()
{
    ClientDataSet *ds = acompanhamentos();
    if (!ds->active() || ds->isEmpty()) {
        Messages::information(QStringLiteral("Nenhum registro foi localizado."));
        return;
    }
    TfRelClienteAcompanhamento rel;
    rel.RLPeriodo->Caption = QStringLiteral("Período de :")
                             + dtpInicioAcompanhamento->date().toString(QStringLiteral("dd/MM/yyyy"))
                             + QStringLiteral(" à ")
                             + dtpFimAcompanhamento->date().toString(QStringLiteral("dd/MM/yyyy"));
    // The customer's data as the data page shows it.
    nomeCliente(m_idCliente);
    ClientDataSet *c = partyLookups().cdsCliente;
    const bool temCliente = c->active() && !c->isEmpty()
                            && c->fieldByName(QStringLiteral("ID"))->asInteger() == m_idCliente;
    auto f = [&](const char *nome) {
        return temCliente ? c->fieldByName(QString::fromLatin1(nome))->asString() : QString();
    };
    rel.RLNome->Caption = f("NOME");
    rel.RLEndereco->Caption = f("ENDERECO") + QStringLiteral("  Nº ") + f("ENDERECONUM")
                              + QStringLiteral(" Bairro :") + f("BAIRRO");
    ClientDataSet *municipios = referenceLookups().cdsMunicipio;
    if (temCliente && !municipios->active())
        municipios->open();
    rel.RLMunicipio->Caption = temCliente ? municipios
                                                ->lookup(QStringLiteral("ID"),
                                                         c->fieldByName(QStringLiteral("ID_MUNICIPIO"))->value(),
                                                         QStringLiteral("NOME"))
                                                .toString()
                                          : QString();
    rel.RLUF->Caption = f("UF");
    rel.RLCEP->Caption = f("CEP");
    rel.RLFone->Caption = f("FONE1");
    rel.RLCelular->Caption = f("CELULAR1");
    rel.RLEmail->Caption = f("EMAIL1");
    ds->first();
    rel.PreviewModal(this);
}
