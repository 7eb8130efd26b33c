/*
 * Builds a registry page that lists one partner's contacts over a period and lets the user record,
 * edit, delete and report them. What differs between registries arrives in the Parceiro
 * descriptor: its member pointers pick the dataset and the selection call inside DMCRM_Client, and
 * its callbacks supply the partner's id, the dialog and the report. Filtering turns the widgets
 * into an SQL condition and runs the selection; the grid, the conversation memo and the row
 * counter all read the same dataset. Altering, deleting and reporting stop early unless that
 * dataset is open and has rows, so they depend on a selection having run first.
 */
#include "customers/registry/tabs/AbaAcompanhamentoParceiro.h"

#include "core/SenhaMaster.h"
#include "customers/RelClienteAcompanhamento.h"
#include "customers/crm/DMCRM_Client.h"
#include "customers/crm/FollowUpDialog.h"
#include "customers/registry/tabs/AbasComuns.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace AbasCliente;

// The descriptor is taken by value and moved into m_parceiro, so the body must read m_parceiro and
// not the parameter, whose callbacks are in an unspecified state after the move.
AbaAcompanhamentoParceiro::AbaAcompanhamentoParceiro(Parceiro parceiro, QWidget *parent)
    : QWidget(parent), m_parceiro(std::move(parceiro))
{
    auto *layout = new QVBoxLayout(this);
    if (!m_parceiro.margemPropria)
        layout->setContentsMargins(0, 0, 0, 0);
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
    // The texts of the reason and kind lists are themselves the values compared with MOTIVO and
    // MOTIVO_TIPO in condicaoAcompanhamento, so rewording an entry changes which rows match.
    // "Nenhum" must stay first, because index 0 means that no filter applies.
    cbFiltrarMotivo = lista("cbFiltrarMotivo", {QStringLiteral("Nenhum"), QStringLiteral("Atendimento"),
                                                QStringLiteral("Venda")});
    cbFiltrarMotivoTipo = lista(
        "cbFiltrarMotivoTipo",
        {QStringLiteral("Nenhum"), QStringLiteral("Suporte"), QStringLiteral("Projeto"),
         QStringLiteral("Financeiro"), QStringLiteral("Prospecção"), QStringLiteral("Qualificação"),
         QStringLiteral("Apresentação"), QStringLiteral("Follow up - Retorno")});
    cbFiltrarCanal = lista("cbFiltrarCanal", {QStringLiteral("Nenhum")});
    // Starts as a single 0 to match the one "Nenhum" entry, so the list and the vector have equal
    // lengths even before listarCanais has run.
    ListarCampoCanalContato = {0};
    filtros->addWidget(new QLabel(QStringLiteral("Filtrar Motivo :"), this), 0, 2);
    filtros->addWidget(cbFiltrarMotivo, 0, 3);
    filtros->addWidget(new QLabel(QStringLiteral("Filtrar Motivo Tipo :"), this), 1, 2);
    filtros->addWidget(cbFiltrarMotivoTipo, 1, 3);
    filtros->addWidget(new QLabel(QStringLiteral("Filtrar Canal de Contato :"), this), 1, 0);
    filtros->addWidget(cbFiltrarCanal, 1, 1);
    sbFiltrarAcompanhamento = botao(this, "sbFiltrarAcompanhamento", QStringLiteral("Filtrar"));
    filtros->addWidget(sbFiltrarAcompanhamento, 0, 4);
    if (m_parceiro.avisoEmpresaCorrente) {
        auto *nota = new QLabel(QStringLiteral("\"Apenas da Empresa Corrente\""), this);
        nota->setStyleSheet(QStringLiteral("color: #a00000;"));
        filtros->addWidget(nota, 1, 4);
    }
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

    // A screen opened without the CRM module shows the page empty.
    ClientDataSet *ds = DMCRM_Client ? acompanhamentos() : nullptr;
    GridAcompanhamento = new DataGrid(this);
    GridAcompanhamento->setObjectName(QStringLiteral("GridAcompanhamento"));
    GridAcompanhamento->setReadOnly(true);
    // Without a dataset the grid and the memo are still created but stay unbound, so the member
    // pointers are valid either way.
    if (ds) {
        GridAcompanhamento->setDataSet(ds);
        GridAcompanhamento->dataModel()->setColumns(
            {QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("CONTATO"),
             QStringLiteral("loockupCanal_Contato"), QStringLiteral("xTipo_Contato"),
             QStringLiteral("MOTIVO"), QStringLiteral("MOTIVO_TIPO")},
            {QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("Contato"),
             QStringLiteral("Canal de Contato"), QStringLiteral("Tipo de Contato"),
             QStringLiteral("Motivo"), QStringLiteral("Motivo Tipo")});
    }
    layout->addWidget(GridAcompanhamento, 2);
    layout->addWidget(new QLabel(QStringLiteral("Descrição da convesa do registro selecionado:"), this));
    mmoConversa = new QPlainTextEdit(this);
    mmoConversa->setObjectName(QStringLiteral("mmoConversa"));
    mmoConversa->setReadOnly(true);
    // The memo hangs on the same dataset as the grid, which is how it follows the selected row
    // without any handler of its own.
    if (ds)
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

// Applies the descriptor's pointer to member to the global data module, so the same code serves
// whichever partner dataset the registry named. DMCRM_Client has to exist by then; the constructor
// tests it before calling.
ClientDataSet *AbaAcompanhamentoParceiro::acompanhamentos() const
{
    return DMCRM_Client->*m_parceiro.acompanhamentos;
}

// Rebuilds the combo box and ListarCampoCanalContato in step, so position i in one describes
// position i in the other. With channels 4 and 9 the vector becomes {0, 4, 9}; if 9 was chosen and
// is to be kept, indexOf gives 2 and entry 2 is selected again.
void AbaAcompanhamentoParceiro::listarCanais(bool manterEscolhido)
{
    ClientDataSet *canais = DMCRM_Client->cdsCRM_Canal_Contato;
    if (!canais->active())
        canais->open();
    // The chosen ID has to be read before the two clear() calls below, which wipe both the index
    // and the vector. value() yields 0 for an index out of range, such as -1 when the combo box
    // has no current entry.
    const int escolhido = manterEscolhido ? ListarCampoCanalContato.value(cbFiltrarCanal->currentIndex()) : 0;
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
    // indexOf returns -1 when the channel kept is no longer listed, and max turns that into 0,
    // "Nenhum". The cast to int gives std::max two arguments of the same type.
    cbFiltrarCanal->setCurrentIndex(std::max(0, int(ListarCampoCanalContato.indexOf(escolhido))));
}

// The text begins with " and", so it can only follow an existing WHERE condition. With colunaId
// "ID_CLIENTE", partner 12 and company 3 it starts " and ID_CLIENTE=12 and ID_EMPRESA=3", and the
// two date bounds, both inclusive, come next.
QString AbaAcompanhamentoParceiro::condicaoAcompanhamento() const
{
    // The period is bound (:pa0, :pa1); the chosen reason, kind and channel are added only
    // when their list is off its first entry "Nenhum".
    QString cond = QStringLiteral(" and %1=%2 and ID_EMPRESA=%3 and DATA>=:pa0 and DATA<=:pa1")
                       .arg(QLatin1String(m_parceiro.colunaId), QString::number(m_parceiro.id()),
                            QString::number(empresa()));
    // Testing for more than 0 leaves out both "Nenhum" at 0 and a combo box without a current
    // entry at -1.
    if (cbFiltrarMotivo->currentIndex() > 0)
        cond += QStringLiteral(" and MOTIVO = ") + QuotedStr(cbFiltrarMotivo->currentText());
    if (cbFiltrarMotivoTipo->currentIndex() > 0)
        cond += QStringLiteral(" and MOTIVO_TIPO = ") + QuotedStr(cbFiltrarMotivoTipo->currentText());
    // This filter compares the channel's ID, looked up by position in the parallel vector, while
    // the two above compare the displayed text.
    if (cbFiltrarCanal->currentIndex() > 0)
        cond += QStringLiteral(" and ID_CANAL=%1")
                    .arg(ListarCampoCanalContato.value(cbFiltrarCanal->currentIndex()));
    return cond;
}

// Calls the descriptor's selection method on the data module. The dates must stay in this order,
// the start for :pa0 and the end for :pa1. Rows come with the latest day first and, within a day,
// by ascending hour.
void AbaAcompanhamentoParceiro::SelecionarAcompanhamento()
{
    (DMCRM_Client->*m_parceiro.selecionar)(condicaoAcompanhamento(), QStringLiteral(" Order By DATA DESC, HORA"),
                                           {dtpInicioAcompanhamento->date(), dtpFimAcompanhamento->date()});
}

void AbaAcompanhamentoParceiro::atualizaContagem()
{
    ClientDataSet *ds = acompanhamentos();
    lblConversasSelecionadas->setText(QString::number(ds->active() ? ds->recordCount() : 0));
}

// Does nothing while the dataset is closed, which can happen when a contact is recorded before any
// filter has run.
void AbaAcompanhamentoParceiro::posicionar(int id)
{
    ClientDataSet *ds = acompanhamentos();
    if (ds->active())
        ds->locate(QStringLiteral("ID"), id);
}

void AbaAcompanhamentoParceiro::sbFiltrarAcompanhamentoClick()
{
    // Equal dates pass, so a period of a single day is valid; only a start later than the end is
    // refused, before any query runs.
    if (dtpInicioAcompanhamento->date() > dtpFimAcompanhamento->date()) {
        Messages::warning(QStringLiteral("Atenção...\nData inicial deve ser menor ou igual a data final."));
        dtpInicioAcompanhamento->setFocus();
        return;
    }
    SelecionarAcompanhamento();
    ClientDataSet *ds = acompanhamentos();
    // A dataset that did not open and one that opened without rows are reported alike, as nothing
    // found.
    if (!ds->active() || ds->isEmpty()) {
        lblConversasSelecionadas->setText(QStringLiteral("0"));
        Messages::information(QStringLiteral("Nenhum registro foi localizado."));
        return;
    }
    atualizaContagem();
    Messages::information(QStringLiteral("Registro(s) localizado(s) com sucesso!!!"));
}

// Both edit modes share this path. The flags are set before the modal call, and bConfirmar and iID
// are read after it, while the unique_ptr still keeps the dialog alive. A dialog that was not
// confirmed leaves the position, the counter and the screen messages untouched.
void AbaAcompanhamentoParceiro::editarAcompanhamento(bool inserir, const QString &aviso)
{
    std::unique_ptr<FollowUpDialog> dialogo = m_parceiro.dialogo(this);
    dialogo->bPagar_Baixar = false;
    dialogo->bInserir = inserir;
    ModalRunner::exec(dialogo.get());
    if (!dialogo->bConfirmar)
        return;
    posicionar(dialogo->iID);
    atualizaContagem();
    Messages::information(aviso);
}

// Unlike altering, this needs no open dataset, since a new contact does not depend on a current
// row.
void AbaAcompanhamentoParceiro::sbInseirAcomapanhamentoClick()
{
    editarAcompanhamento(true, QStringLiteral("Registro inserido com sucesso."));
}

void AbaAcompanhamentoParceiro::sbAlterarAcompanhamentoClick()
{
    ClientDataSet *ds = acompanhamentos();
    if (!ds->active() || ds->isEmpty()) {
        janelaMensagem(QStringLiteral("Atenção...Nenhum Registro para ser Alterado."),
                       QStringLiteral("Módulo - ") + QLatin1String(m_parceiro.modulo));
        return;
    }
    editarAcompanhamento(false, QStringLiteral("Registro alterado com sucesso."));
}

// A row must be there, the user must confirm and the master password must be accepted before the
// deletion is tried. Refusing either prompt, or a false result from excluirComAuditoria, ends the
// handler without the success notice. No new selection runs afterwards; the counter is simply read
// again from the dataset.
void AbaAcompanhamentoParceiro::sbExcluirAcompanhamentoClick()
{
    ClientDataSet *ds = acompanhamentos();
    if (!ds->active() || ds->isEmpty()) {
        janelaMensagem(QStringLiteral("Atenção...Nenhum Registro para ser Excluido."),
                       QStringLiteral("Modulo - ") + QLatin1String(m_parceiro.modulo));
        return;
    }
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir este registro ?")))
        return;
    if (!askMasterPassword(nullptr, QStringLiteral("Excluir um acompanhamento")))
        return;
    if (!excluirComAuditoria(ds, QString::fromLatin1(m_parceiro.tabelaAuditoria)))
        return;
    atualizaContagem();
    Messages::information(QStringLiteral("Registro excluido com sucesso."));
}

void AbaAcompanhamentoParceiro::sbHistoricoAcompanhamentoClick()
{
    ClientDataSet *ds = acompanhamentos();
    if (!ds->active() || ds->isEmpty()) {
        Messages::information(QStringLiteral("Nenhum registro foi localizado."));
        return;
    }
    std::unique_ptr<TfRelClienteAcompanhamento> rel = m_parceiro.relatorio();
    // For a period from 1 to 31 March 2024 the caption reads "Período de :01/03/2024 à
    // 31/03/2024".
    rel->RLPeriodo->Caption = QStringLiteral("Período de :")
                              + dtpInicioAcompanhamento->date().toString(QStringLiteral("dd/MM/yyyy"))
                              + QStringLiteral(" à ")
                              + dtpFimAcompanhamento->date().toString(QStringLiteral("dd/MM/yyyy"));
    // The registry row may be null, in which case f gives an empty string for each field it is
    // asked for. The municipio callback receives the same pointer, so it has to accept null too.
    ClientDataSet *cadastro = m_parceiro.cadastro();
    auto f = [cadastro](const char *nome) {
        return cadastro ? cadastro->fieldByName(QString::fromLatin1(nome))->asString() : QString();
    };
    rel->RLNome->Caption = f(m_parceiro.campoNome);
    rel->RLEndereco->Caption = f("ENDERECO") + QStringLiteral("  Nº ") + f("ENDERECONUM")
                               + QStringLiteral(" Bairro :") + f("BAIRRO");
    rel->RLMunicipio->Caption = m_parceiro.municipio(cadastro);
    rel->RLUF->Caption = f("UF");
    rel->RLCEP->Caption = f("CEP");
    rel->RLFone->Caption = f("FONE1");
    rel->RLCelular->Caption = f("CELULAR1");
    rel->RLEmail->Caption = f("EMAIL1");
    // The preview starts from the first row wherever the user was standing. The grid and the memo
    // share this dataset, so their position moves as well.
    ds->first();
    rel->PreviewModal(this);
}
