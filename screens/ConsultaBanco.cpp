/*
 * Searches the banks through the filter of the shared cdsBanco. The constructor starts from an
 * unfiltered, newly opened list, FiltroPesquisa turns the chosen field and the typed text into a
 * filter expression, and LocalizaInformacoes puts that expression on the dataset. The grid is
 * bound to the same dataset, so it shows just the rows the filter lets through.
 */
#include "screens/ConsultaBanco.h"

#include "core/ScreenRegistry.h"
#include "core/SearchCondition.h"
#include "data/FinanceLookups.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

TfConsultaBanco::TfConsultaBanco(QWidget *owner) : TfFormBaseConsulta(owner)
{
    setObjectName(QStringLiteral("fConsultaBanco"));
    setWindowTitle(QStringLiteral("Consulta Bancos"));
    cbxCampos->addItems({QStringLiteral("Nome do Banco"), QStringLiteral("Código do Banco")});
    cbxCampos->setCurrentIndex(0);
    ClientDataSet *bancos = financeLookups().cdsBanco;
    // cdsBanco is shared, so a filter left on by an earlier search would still hide rows here.
    bancos->setFiltered(false);
    bancos->setFilter(QString());
    if (bancos->active())
        bancos->close();
    bancos->open();
    setDataSet(bancos);
    Grid->dataModel()->setColumns({QStringLiteral("CODIGO"), QStringLiteral("NOME")},
                                  {QStringLiteral("Código"), QStringLiteral("Nome")});
}

QString TfConsultaBanco::FiltroPesquisa(int campo, const QString &texto)
{
    if (campo == 0)
        return SearchCondition::filter(QStringLiteral("NOME"), SearchCondition::Kind::Text,
                                       SearchCondition::Type::Contains, texto);
    // The code goes into the filter as a number: only digits may.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,9}$"));
    const QString codigo = texto.trimmed();
    // At most nine digits, so that toInt() cannot overflow. " 033 " gives CODIGO = 33, while
    // "12a", a ten-digit text or an empty one gives CODIGO < 0.
    if (!digitos.match(codigo).hasMatch())
        return QStringLiteral("CODIGO < 0");
    return QStringLiteral("CODIGO = ") + QString::number(codigo.toInt());
}

void TfConsultaBanco::LocalizaInformacoes()
{
    ClientDataSet *bancos = financeLookups().cdsBanco;
    // Off while the expression changes: the new one takes effect when the filter is switched on
    // again.
    bancos->setFiltered(false);
    bancos->setFilter(FiltroPesquisa(cbxCampos->currentIndex(), edtPesquisa->text()));
    bancos->setFiltered(true);
}

void TfConsultaBanco::bbLocalizarClick()
{
    LocalizaInformacoes();
}

// A look-up other screens open: registered so that what holds for every searching screen is
// checked on it too.
static const bool registeredTfConsultaBanco = ScreenRegistry::add<TfConsultaBanco>();
