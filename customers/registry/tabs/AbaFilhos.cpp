/*
 * Lists the children recorded for one customer and handles inserting, altering and deleting them.
 * mostrarCliente stores the customer's id and loads the rows; later reloads and the dialog reuse
 * that id, so it has to run before the buttons are used. The grid is bound to cdsClienteFilhos in
 * the shared customer data, and altering and deleting act on that dataset.
 */
#include "core/SenhaMaster.h"
#include "customers/registry/tabs/AbasComuns.h"
#include "customers/registry/tabs/ClienteAbas.h"

#include "core/WaitScreenProgram.h"
#include "customers/CustomersData.h"
#include "customers/crm/CadClienteFilhos.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace AbasCliente;

AbaFilhos::AbaFilhos(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tbsFilhos"));
    auto *layout = new QVBoxLayout(this);
    auto *botoes = new QHBoxLayout;
    SpeedButton2 = botao(this, "SpeedButton2", QStringLiteral("Inserir"));
    SpeedButton3 = botao(this, "SpeedButton3", QStringLiteral("Alterar"));
    SpeedButton1 = botao(this, "SpeedButton1", QStringLiteral("Excluir"));
    for (QPushButton *b : {SpeedButton2, SpeedButton3, SpeedButton1})
        botoes->addWidget(b);
    botoes->addStretch(1);
    layout->addLayout(botoes);
    GridFilhos = new DataGrid(this);
    GridFilhos->setObjectName(QStringLiteral("GridFilhos"));
    GridFilhos->setReadOnly(true);
    GridFilhos->setDataSet(customersData().cdsClienteFilhos);
    GridFilhos->dataModel()->setColumns(
        {QStringLiteral("NOME"), QStringLiteral("DTNASCFILHOS"), QStringLiteral("xIdadeAtual"),
         QStringLiteral("SEXO"), QStringLiteral("DATA_ALT")},
        {QStringLiteral("Nome do Filho(a)"), QStringLiteral("Data do Nascimento"),
         QStringLiteral("Idade Atual"), QStringLiteral("Sexo"), QStringLiteral("Data Alteração")});
    layout->addWidget(GridFilhos, 1);
    Handlers::connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    Handlers::connect(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    Handlers::connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
}

// The id must be stored first, because selecionar takes it from m_idCliente. The guard object
// lives until the method returns, so it spans the whole query.
void AbaFilhos::mostrarCliente(int idCliente)
{
    m_idCliente = idCliente;
    ScreenProgressGuard espera;
    selecionar();
}

// For customer 12 in company 3 the condition is " and ID_CLIENTE=12 and ID_EMPRESA=3".
void AbaFilhos::selecionar()
{
    customersData().Selecionar_Filhos_CRUD(QStringLiteral(" and ID_CLIENTE=%1 and ID_EMPRESA=%2")
                                               .arg(m_idCliente)
                                               .arg(empresa()));
}

void AbaFilhos::abrirDialogo(bool inserir)
{
    TfCadClienteFilhos dialogo(this);
    dialogo.bPagar_Baixar = false;
    dialogo.bInserir = inserir;
    ClientDataSet *ds = customersData().cdsClienteFilhos;
    // An insertion passes 0, and an edit passes the ID of the current row. The open and empty
    // tests come before the field is read, so a closed or empty dataset also gives 0.
    dialogo.iID = !inserir && ds->active() && !ds->isEmpty()
                      ? ds->fieldByName(QStringLiteral("ID"))->asInteger()
                      : 0;
    dialogo.iID_Cliente = m_idCliente;
    dialogo.iID_Empresa = empresa();
    ModalRunner::exec(&dialogo);
    if (!dialogo.bConfirmar)
        return;
    // Rows are selected again only after confirmation, so the grid shows what the dialog wrote
    // before the notice appears.
    selecionar();
    Messages::information(inserir ? QStringLiteral("Registro inserido com sucesso.")
                                  : QStringLiteral("Registro alterado com sucesso."));
}

void AbaFilhos::SpeedButton2Click()
{
    abrirDialogo(true);
}

void AbaFilhos::SpeedButton3Click()
{
    // Stopping here on a closed or empty list ensures that abrirDialogo(false) has a current row
    // to take its ID from.
    ClientDataSet *ds = customersData().cdsClienteFilhos;
    if (!ds->active() || ds->isEmpty()) {
        janelaMensagem(QStringLiteral("Atenção...Nenhum Registro para ser Alterado."),
                       QStringLiteral("Modulo - Filhos Cliente"));
        return;
    }
    abrirDialogo(false);
}

// Deletion needs a current row, a confirmation and the master password, in that order, and a
// refusal at any step returns before the row is touched. If excluirComAuditoria reports false,
// neither the reload nor the success notice follows.
void AbaFilhos::SpeedButton1Click()
{
    ClientDataSet *ds = customersData().cdsClienteFilhos;
    if (!ds->active() || ds->isEmpty()) {
        janelaMensagem(QStringLiteral("Atenção...Nenhum Registro para ser Excluido."),
                       QStringLiteral("Modulo - Filhos Cliente"));
        return;
    }
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir este registro ?")))
        return;
    if (!askMasterPassword(nullptr, QStringLiteral("Excluir um filho do cliente")))
        return;
    if (!excluirComAuditoria(ds, QStringLiteral("ClienteFilhos")))
        return;
    selecionar();
    Messages::information(QStringLiteral("Registro excluido com sucesso."));
}
