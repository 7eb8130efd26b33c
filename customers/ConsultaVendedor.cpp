/*
 * Lets the user find a seller of the current company by one of five fields and shows the rows in
 * the grid. The button runs the base class's step and then LocalizarInformacoes, which maps the
 * chosen caption to a column through the table below, adds the company and the order, and has
 * partyLookups() fill its cdsConsVendedor, the dataset the grid is tied to.
 */
#include "customers/ConsultaVendedor.h"

#include "core/ScreenRegistry.h"
#include "core/WaitScreenProgram.h"
#include "core/PartyLookups.h"
#include "data/ClientSession.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

namespace {

// Each caption is paired with the column it searches. The V and M prefixes are aliases of the
// query LocalizaVendedor runs, so a new entry must use a table that query joins.
const std::pair<const char *, const char *> kCamposVendedor[] = {
    {"Código", "V.ID"}, {"Nome do Vendedor(a)", "V.NOME"}, {"CPF", "V.CPF"},
    {"RG", "V.RG"},     {"Cidade", "M.NOME"},
};

} // namespace

TfConsultaVendedor::TfConsultaVendedor(QWidget *owner) : TfFormBaseConsulta(owner)
{
    setObjectName(QStringLiteral("fConsultaVendedor"));
    setWindowTitle(QStringLiteral("Consulta Vendedor"));
    for (const auto &[campo, coluna] : kCamposVendedor)
        cbxCampos->addItem(QString::fromUtf8(campo));
    cbxCampos->setCurrentIndex(1);
    cbxCampos->setEditable(true);
    setDataSet(partyLookups().cdsConsVendedor);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("NOME"),
                                   QStringLiteral("CIDADE"), QStringLiteral("FONE1"),
                                   QStringLiteral("CELULAR1")},
                                  {QStringLiteral("Código"), QStringLiteral("Nome"),
                                   QStringLiteral("Cidade"), QStringLiteral("Telefone"),
                                   QStringLiteral("Celular")});
    // The handler follows the list's index, not its text, and is connected after the first choice
    // above, so it does not run for it.
    connect(cbxCampos, &QComboBox::currentIndexChanged, this,
            [this] { Handlers::run([this] { cbxCamposChange(); }); });
}

QString TfConsultaVendedor::ColunaDoCampo(const QString &campo)
{
    // Upper case on both sides lets a typed "cidade" find "M.NOME"; an entry that equals no
    // caption gives the empty text.
    const QString chosen = campo.toUpper();
    for (const auto &[nome, coluna] : kCamposVendedor)
        if (chosen == QString::fromUtf8(nome).toUpper())
            return QString::fromLatin1(coluna);
    return QString();
}

void TfConsultaVendedor::cbxCamposChange()
{
    cboxTipoConsulta->setCurrentIndex(cbxCampos->currentText() == QStringLiteral("Código") ? 0 : 1);
}

void TfConsultaVendedor::LocalizarInformacoes()
{
    const QString coluna = ColunaDoCampo(cbxCampos->currentText());
    QString condicao = CondicaoPesquisa(coluna);
    // The company comes from the session at each search, not when the dialog is made.
    condicao += QStringLiteral(" and V.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM);
    // The rows are sorted by the column searched: "Cidade" gives " Order by M.NOME".
    condicao += QStringLiteral(" Order by ") + coluna;
    QApplication::processEvents();
    bool achou = false;
    {
        ScreenProgressGuard espera;
        EventWait::processEventsFor(EventWait::showPauseMs / 2);
        // The condition is built without a leading " and ", which LocalizaVendedor expects at the
        // start of its text.
        achou = partyLookups().LocalizaVendedor(QStringLiteral(" and ") + condicao);
    }
    if (!achou) {
        Messages::information(QStringLiteral("Nenhum registro foi localizado."));
        edtPesquisa->setFocus();
    }
}

void TfConsultaVendedor::bbLocalizarClick()
{
    TfFormBaseConsulta::bbLocalizarClick();
    LocalizarInformacoes();
}

// A look-up other screens open: registered so that what holds for every searching screen is
// checked on it too.
static const bool registeredTfConsultaVendedor = ScreenRegistry::add<TfConsultaVendedor>();
