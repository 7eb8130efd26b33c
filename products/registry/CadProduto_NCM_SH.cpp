#include "products/registry/CadProduto_NCM_SH.h"
#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "products/registry/ConsIBPT.h"
#include "products/registry/ProductsData.h"
#include "products/registry/RelProdutoNCN.h"
#include "products/registry/TaxData.h"
#include "products/registry/ProductsReportsData.h"
#include "screens/ReferenceRegistry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

TfCadProduto_NCM_SH::TfCadProduto_NCM_SH(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadProduto_NCM_SH"));
    setWindowTitle(QStringLiteral("NCM/SH do Produto"));
    ClientDataSet *ds = productsData().cdsProduto_ncm_sh;
    for (const auto &[campo, titulo] :
         {std::pair{"ID", "ID NCM"}, {"NCM_SH", "NCM / SH"}, {"DESCRICAO", "Descrição"},
          {"DATA_ALT", "Dt.Alteração"}, {"ID_FISCO_IBPT", "IBPT"}})
        ds->fieldByName(QString::fromLatin1(campo))->setDisplayLabel(QString::fromUtf8(titulo));
    setDsPrinc(ds);
    Grid->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("NCM_SH"), QStringLiteral("DESCRICAO")});

    using ReferenceRegistry::edit;
    GroupBox1->setTitle(QStringLiteral("  Dados do NCM/SH  "));
    auto *grade = new QGridLayout(GroupBox1);
    DBEditID = edit(grade, 0, 0, "DBEditID", ds, "ID", QStringLiteral("ID NCM"), 90);
    DBEditID->setReadOnly(true);
    DBEditNCM = edit(grade, 2, 0, "DBEditNCM", ds, "NCM_SH", QStringLiteral("NCM / SH"), 120);
    // Its mask ("9999.99.99") takes digits alone.
    DBEditDescricao = edit(grade, 4, 0, "DBEditDescricao", ds, "DESCRICAO",
                           QStringLiteral("Descrição"));
    grade->addWidget(DBEditDescricao, 5, 0, 1, 3);
    DBEditDescricao->setMaxLength(250);
    setUpperCaseInput(DBEditDescricao);
    DBEditIBPT = edit(grade, 6, 0, "DBEditIBPT", ds, "ID_FISCO_IBPT", QStringLiteral("IBPT"), 120);
    btnIBPT = new QPushButton(QStringLiteral("..."), GroupBox1);
    btnIBPT->setObjectName(QStringLiteral("btnIBPT"));
    btnIBPT->setToolTip(QStringLiteral("Clique para abrir a tela de consulta IBPT..."));
    btnIBPT->setMaximumWidth(40);
    btnIBPT->setAutoDefault(false);
    grade->addWidget(btnIBPT, 7, 1, Qt::AlignLeft);
    grade->setColumnStretch(2, 1);
    grade->setRowStretch(8, 1);
    Handlers::connect(btnIBPT, &QPushButton::clicked, this, [this] { btnIBPTClick(); });
}

void TfCadProduto_NCM_SH::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    DBEditNCM->setFocus();
}

void TfCadProduto_NCM_SH::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    DBEditNCM->setFocus();
}

void TfCadProduto_NCM_SH::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    PaginaExtra->setVisible(false);
}

void TfCadProduto_NCM_SH::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    PaginaExtra->setVisible(false);
}

void TfCadProduto_NCM_SH::btnIBPTClick()
{
    TfConsIBPT consulta(this);
    ModalRunner::exec(&consulta);
    // Confirmed or not, the row the lookup stands on is the code's IBPT row.
    ClientDataSet *ibpt = taxData().cdsFisco_IBPT;
    ClientDataSet *ds = DsPrinc();
    if (ibpt->active() && !ibpt->isEmpty() && ds->state() != DataSetState::Browse) {
        ds->fieldByName(QStringLiteral("ID_FISCO_IBPT"))
            ->setValue(ibpt->fieldByName(QStringLiteral("ID"))->asInteger());
    }
}

void TfCadProduto_NCM_SH::ac_salvarExecute()
{
    ClientDataSet *ds = DsPrinc();
    // The tax-burden table is only downloaded from the maker's server: without it a code is
    // saved on the reference row 0 (no tax burden), and the user is told so once.
    Field *ibpt = ds->fieldByName(QStringLiteral("ID_FISCO_IBPT"));
    if (ds->state() != DataSetState::Browse
        && (ibpt->isNull() || DBEditIBPT->text().trimmed().isEmpty())) {
        ibpt->setValue(0);
        if (!m_avisouSemIBPT) {
            m_avisouSemIBPT = true;
            Messages::information(QStringLiteral(
                "O NCM será gravado sem referência do IBPT (sem carga tributária aproximada). "
                "Informe o IBPT do NCM quando a tabela do IBPT estiver carregada."));
        }
    }
    if (ds->state() != DataSetState::Browse)
        ds->fieldByName(QStringLiteral("DATA_ALT"))->setValue(QDateTime::currentDateTime());
    TfFormBase::ac_salvarExecute();
}

void TfCadProduto_NCM_SH::ac_imprimirExecute()
{
    TfRelProdutoNCN relatorio;
    ReferenceRegistry::imprime(
        *this, relatorio, [](int id) { return productsReportsData().SelecionaProdutosNCNID(id); },
        productsReportsData().cdsRelProdutosNCM, QStringLiteral("Ficha de NCM / SH de Produto"),
        [&](const QString &t) { relatorio.RLLabelTitulo->Caption = t; });
}

void TfCadProduto_NCM_SH::FormClose()
{
    ReferenceRegistry::fechaRelendo(*this, DsPrinc(), [this] { TfFormBase::FormClose(); });
}

static const bool registeredTfCadProduto_NCM_SH = ScreenRegistry::add<TfCadProduto_NCM_SH>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadProduto_NCM_SH = ScreenRights::declararEscritas("TfCadProduto_NCM_SH", {});
