/*
 * Searches issued sales by one chosen field. The captions of a small table fill the combo; on a
 * search the chosen caption is turned back into its SQL column, joined with the company condition
 * and passed to RelCupom. The grid shows the same dataset that the caller reads afterwards.
 */
#include "sales/ConsCupomFiscal.h"

#include "data/ClientSession.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "core/ScreenRegistry.h"
#include "core/SaleRecords.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Caption and SQL column. The caption is also the lookup key, and the column prefixes must match
// the aliases of the RelCupom query.
const std::pair<const char *, const char *> kCampos[] = {
    {"Chave de Acesso", "cu.chave_acesso"}, {"Número", "cu.NUMERO"}, {"Cliente", "C.Nome"}, {"CNPJ", "c.CNPJ"}};

} // namespace

TfConsCupomFiscal::TfConsCupomFiscal(QWidget *owner) : TfFormBaseConsulta(owner)
{
    setObjectName(QStringLiteral("fConsCupomFiscal"));
    setWindowTitle(QStringLiteral("Consulta Cupom Fiscal"));
    for (const auto &[campo, coluna] : kCampos)
        cbxCampos->addItem(QString::fromUtf8(campo));
    cbxCampos->setCurrentIndex(0);
    setDataSet(saleRecords().cdsCupomRel);
    Grid->dataModel()->setColumns({QStringLiteral("IDCUPOM"), QStringLiteral("NOMEDIZIMISTA"),
                                   QStringLiteral("DATA"), QStringLiteral("TOTALBRUTO"),
                                   QStringLiteral("TOTALLIQUIDO"), QStringLiteral("CHAVE_ACESSO")},
                                  {QStringLiteral("ID"), QStringLiteral("Cliente"), QStringLiteral("Data"),
                                   QStringLiteral("Total Bruto"), QStringLiteral("Total Líquido"),
                                   QStringLiteral("Chave de Acesso NF-e")});
}

QString TfConsCupomFiscal::ColunaDoCampo(const QString &campo)
{
    // Both sides are upper-cased, so "número" also finds cu.NUMERO; an unknown caption gives an
    // empty string.
    const QString chosen = campo.toUpper();
    for (const auto &[nome, coluna] : kCampos) {
        if (chosen == QString::fromUtf8(nome).toUpper())
            return QString::fromLatin1(coluna);
    }
    return QString();
}

void TfConsCupomFiscal::bbLocalizarClick()
{
    TfFormBaseConsulta::bbLocalizarClick();
    // The text begins with " and " because it extends a condition already begun; the dates stay
    // null, as this search has no period.
    saleRecords().RelCupom(
        QDate(), QDate(),
        QStringLiteral(" and ") + CondicaoPesquisa(ColunaDoCampo(cbxCampos->currentText()))
            + QStringLiteral(" and cu.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM),
        false);
}

// A look-up other screens open: registered so that what holds for every searching screen is
// checked on it too.
static const bool registeredTfConsCupomFiscal = ScreenRegistry::add<TfConsCupomFiscal>();
