/*
 * Search screen for entry notas, built on the base look-up form. One table, kCampos, both fills
 * the field list and turns the user's choice back into a SQL column. The search joins that
 * column's condition with the selected company and hands it to the invoicing module, whose summary
 * dataset feeds the grid.
 */
#include "fiscal/invoicing/nota/ConsNotasFiscaisEntrada.h"

#include "core/ScreenRegistry.h"
#include "data/ClientSession.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"

#include <QComboBox>
#include <QDateTime>

namespace {

// Each label shown to the user with the column it searches. The prefixes NF and Forn are table
// aliases that the summary query has to define; a new entry here needs no other change in this
// screen.
const std::pair<const char *, const char *> kCampos[] = {
    {"Chave de Acesso", "NF.chave_acesso"},
    {"Número", "NF.NUMERO"},
    {"Fornecedor", "Forn.nomefantasia"},
    {"CNPJ", "Forn.CNPJ"},
};

} // namespace

// The grid takes two parallel lists, fields and then titles, paired by position: a column added to
// or moved in one must be changed in the other too.
TfConsNotasFiscaisEntrada::TfConsNotasFiscaisEntrada(QWidget *owner) : TfFormBaseConsulta(owner)
{
    setObjectName(QStringLiteral("fConsNotasFiscaisEntrada"));
    setWindowTitle(QStringLiteral("Consulta Notas Fiscais de Entrada"));
    for (const auto &[campo, coluna] : kCampos)
        cbxCampos->addItem(QString::fromUtf8(campo));
    cbxCampos->setCurrentIndex(0);
    setDataSet(invoicingData().cdsNotaFiscalRel_Resumido);
    Grid->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("xStatus_Nota"), QStringLiteral("NUMERO"),
         QStringLiteral("SERIE"), QStringLiteral("DATA_EMISSAO"),
         QStringLiteral("VALOR_TOTAL_PRODUTOS"), QStringLiteral("VALOR_TOTAL_NOTA"),
         QStringLiteral("NOMEFANTASIA"), QStringLiteral("xNFe_Situacao"), QStringLiteral("CNPJ"),
         QStringLiteral("CHAVE_ACESSO")},
        {QStringLiteral("ID"), QStringLiteral("Status"), QStringLiteral("Número"),
         QStringLiteral("Série"), QStringLiteral("Emissão"), QStringLiteral("Total Produtos"),
         QStringLiteral("Total Nota"), QStringLiteral("Fornecedor"), QStringLiteral("Situação NF-e"),
         QStringLiteral("CNPJ"), QStringLiteral("Chave de Acesso")});
}

// Compares without regard to case, so "número" gives "NF.NUMERO". A text that matches no label
// gives an empty string.
QString TfConsNotasFiscaisEntrada::ColunaDoCampo(const QString &campo)
{
    const QString escolha = campo.toUpper();
    for (const auto &[nome, coluna] : kCampos) {
        if (escolha == QString::fromUtf8(nome).toUpper())
            return QString::fromLatin1(coluna);
    }
    return QString();
}

void TfConsNotasFiscaisEntrada::bbLocalizarClick()
{
    TfFormBaseConsulta::bbLocalizarClick();
    // The typed text goes in quoted; an entry that names no column makes the query fail and
    // the data module say why.
    const QString condicao = QStringLiteral(" and ") + CondicaoPesquisa(ColunaDoCampo(cbxCampos->currentText()))
                             + QStringLiteral(" and NF.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM);
    // Today is passed as both dates; the user's criteria travel in condicao, which opens with "
    // and " because it continues an existing where clause. For company 3 it ends in " and
    // NF.ID_EMPRESA = 3".
    const QDate hoje = QDate::currentDate();
    invoicingData().RelNotaFiscal_Resumido(hoje, hoje, condicao, sTipoOperacao, false);
}

// A look-up other screens open: registered so that what holds for every searching screen is
// checked on it too.
static const bool registeredTfConsNotasFiscaisEntrada = ScreenRegistry::add<TfConsNotasFiscaisEntrada>();
