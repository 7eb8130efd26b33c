/*
 * Search form for picking a bank account. The table of labels and columns fills the search-field
 * combo and later turns the chosen label back into a column for the query condition. Showing the
 * form and pressing search both end in SelecionarContaBancaria, which receives an SQL fragment;
 * the grid displays the shared cdsBanco_Conta dataset, so its state outlives this form.
 */
#include "finance/banking/ConsultaContaCorrente.h"

#include "core/ScreenRegistry.h"
#include "data/FinanceLookups.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"

#include <QComboBox>

namespace {

// Order matters: the constructor adds the labels in this sequence and preselects by index. Labels
// are UTF-8 because of their accents; column names are plain ASCII.
const std::pair<const char *, const char *> kCampos[] = {
    {"Código do Banco", "ID"},
    {"Agência", "AGENCIA"},
    {"Conta Corrente", "NUM_CONTA"},
};

} // namespace

TfConsultaContaCorrente::TfConsultaContaCorrente(QWidget *owner) : TfFormBaseConsulta(owner)
{
    setObjectName(QStringLiteral("fConsultaContaCorrente"));
    setWindowTitle(QStringLiteral("Consulta de Contas Correntes"));
    for (const auto &[campo, coluna] : kCampos)
        cbxCampos->addItem(QString::fromUtf8(campo));
    // Index 2 is the third entry of kCampos, "Conta Corrente"; reordering the table changes this
    // default.
    cbxCampos->setCurrentIndex(2);
    setDataSet(financeLookups().cdsBanco_Conta);
    Grid->dataModel()->setColumns({QStringLiteral("lookupBanco"), QStringLiteral("AGENCIA"),
                                   QStringLiteral("NUM_CONTA"), QStringLiteral("CORRENTISTA"),
                                   QStringLiteral("ID")},
                                  {QStringLiteral("Banco"), QStringLiteral("Agência"),
                                   QStringLiteral("Conta Corrente"), QStringLiteral("Correntista"),
                                   QStringLiteral("ID Conta")});
}

QString TfConsultaContaCorrente::ColunaDoCampo(const QString &campo)
{
    // Both sides are decoded before upper-casing, so accented letters match too: "agência" becomes
    // "AGÊNCIA" and yields AGENCIA.
    const QString escolhido = campo.toUpper();
    for (const auto &[nome, coluna] : kCampos)
        if (escolhido == QString::fromUtf8(nome).toUpper())
            return QString::fromLatin1(coluna);
    return QString();
}

namespace {

// The grid's bank column is looked up in the banks: they are read before the accounts.
void abrirBancos()
{
    if (!financeLookups().cdsBanco->active())
        financeLookups().cdsBanco->open();
}

} // namespace

void TfConsultaContaCorrente::FormShow()
{
    TfFormBaseConsulta::FormShow();
    abrirBancos();
    // The accounts are closed before being selected again with an empty extra condition, so no
    // earlier search text is passed on.
    financeLookups().cdsBanco_Conta->close();
    financeLookups().SelecionarContaBancaria(QString());
}

void TfConsultaContaCorrente::bbLocalizarClick()
{
    TfFormBaseConsulta::bbLocalizarClick();
    const QString coluna = ColunaDoCampo(cbxCampos->currentText());
    // A filter left on the shared dataset would hide rows that the new search finds.
    financeLookups().cdsBanco_Conta->setFiltered(false);
    abrirBancos();
    // A field that names no column searches nothing rather than everything.
    financeLookups().SelecionarContaBancaria(coluna.isEmpty() ? QStringLiteral(" and 1=0")
                                                        : QStringLiteral(" and ") + CondicaoPesquisa(coluna));
}

// A look-up other screens open: registered so that what holds for every searching screen is
// checked on it too.
static const bool registeredTfConsultaContaCorrente = ScreenRegistry::add<TfConsultaContaCorrente>();
