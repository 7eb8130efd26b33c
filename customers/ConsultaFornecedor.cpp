/*
 * Lets the user find a supplier by one of six fields and shows the rows found in the grid. The
 * constructor fills the base dialog's field list, adds the depositor box and sets the grid's
 * columns. A search starts in bbLocalizarClick, which runs the base class's step and then
 * LocalizarInformacoes; that turns the chosen caption into a column, builds the condition and the
 * order as one SQL text and hands it to partyLookups(). The dataset filled is a member of that
 * shared object, not of this dialog.
 */
#include "customers/ConsultaFornecedor.h"

#include "core/ScreenRegistry.h"
#include "core/WaitScreenProgram.h"
#include "core/PartyLookups.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The search fields and the column each compares, in the list's order.
const std::pair<const char *, const char *> kCamposFornecedor[] = {
    {"Código", "F.ID"},        {"Nome Fantasia", "F.NOMEFANTASIA"}, {"CPF", "F.CPF"},
    {"Razão Social", "F.RAZAOSOCIAL"}, {"CNPJ", "F.CNPJ"},          {"Municipio", "M.NOME"},
};

} // namespace

TfConsultaFornecedor::TfConsultaFornecedor(QWidget *owner) : TfFormBaseConsulta(owner)
{
    setObjectName(QStringLiteral("fConsultaFornecedor"));
    setWindowTitle(QStringLiteral("Consulta Fornecedor"));
    for (const auto &[campo, coluna] : kCamposFornecedor)
        cbxCampos->addItem(QString::fromUtf8(campo));
    // Index 1 is "Nome Fantasia". It is chosen before the signal is connected below, so
    // cbxCamposChange does not run for this first choice.
    cbxCampos->setCurrentIndex(1);
    cbxCampos->setEditable(true);

    cbDepositante = new QCheckBox(QStringLiteral("Somente Fornecedor Depositante"), this);
    cbDepositante->setObjectName(QStringLiteral("cbDepositante"));
    cbDepositante->setChecked(false);
    // The box takes the second place in the base dialog's layout. Were that layout not a
    // QVBoxLayout, the cast would give null and the box would stay a child of the dialog without a
    // place in it.
    if (auto *layout = qobject_cast<QVBoxLayout *>(this->layout()))
        layout->insertWidget(1, cbDepositante);

    setDataSet(partyLookups().cdsConsFornecedor);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("NOMEFANTASIA"),
                                   QStringLiteral("CNPJ"), QStringLiteral("CPF"),
                                   QStringLiteral("CIDADE"), QStringLiteral("FONE1"),
                                   QStringLiteral("CELULAR1"), QStringLiteral("RAZAOSOCIAL")},
                                  {QStringLiteral("Código"), QStringLiteral("Nome Fantasia"),
                                   QStringLiteral("CNPJ"), QStringLiteral("CPF"),
                                   QStringLiteral("Cidade"), QStringLiteral("Telefone"),
                                   QStringLiteral("Celular"), QStringLiteral("Razão Social")});

    // The list takes typed text too: a typed entry counts as a choice.
    connect(cbxCampos, &QComboBox::currentTextChanged, this,
            [this] { Handlers::run([this] { cbxCamposChange(); }); });
}

QString TfConsultaFornecedor::ColunaDoCampo(const QString &campo)
{
    // Both sides are compared in upper case because the entry can be typed: "cnpj" finds "F.CNPJ".
    // The whole caption must match, accents included, so "codigo" does not find "Código".
    const QString chosen = campo.toUpper();
    for (const auto &[nome, coluna] : kCamposFornecedor) {
        if (chosen == QString::fromUtf8(nome).toUpper())
            return QString::fromLatin1(coluna);
    }
    return QString();
}

void TfConsultaFornecedor::cbxCamposChange()
{
    cboxTipoConsulta->setCurrentIndex(cbxCampos->currentText() == QStringLiteral("Código") ? 0 : 1);
}

void TfConsultaFornecedor::LocalizarInformacoes()
{
    const QString coluna = ColunaDoCampo(cbxCampos->currentText());
    QString condicao = CondicaoPesquisa(coluna);
    // The box always adds a condition: ticked lists the 'S' suppliers, unticked the 'N' ones, so
    // one search never mixes the two.
    condicao += cbDepositante->isChecked() ? QStringLiteral(" and F.DEPOSITANTE = 'S'")
                                           : QStringLiteral(" and F.DEPOSITANTE = 'N'");
    // In the order of the index the condition uses: the first rows show without the whole
    // list found being sorted.
    condicao += QStringLiteral(" Order by ") + OrdemPesquisa(coluna);
    QApplication::processEvents();
    bool achou = false;
    {
        // The guard lives only inside this block, so it is gone before the message below opens.
        ScreenProgressGuard espera;
        EventWait::processEventsFor(EventWait::showPauseMs);
        // LocalizaFornecedor takes a single text that continues its own WHERE, hence the " and "
        // in front and the order already at the end.
        achou = partyLookups().LocalizaFornecedor(QStringLiteral(" and ") + condicao);
    }
    if (!achou) {
        Messages::information(QStringLiteral("Nenhum registro foi localizado."));
        edtPesquisa->setFocus();
    }
}

void TfConsultaFornecedor::bbLocalizarClick()
{
    TfFormBaseConsulta::bbLocalizarClick();
    LocalizarInformacoes();
}

// A look-up other screens open: registered so that what holds for every searching screen is
// checked on it too.
static const bool registeredTfConsultaFornecedor = ScreenRegistry::add<TfConsultaFornecedor>();
