/*
 * Lists the accounts of the session's company and searches them by code, account or description.
 * FormShow selects the description, matches the comparison to it and searches at once, so the
 * dialog opens with rows already listed; the search button repeats the same LocalizarInformacoes
 * with the field and text then on screen. The rows go into the shared cdsConsPlanoContas, which
 * the grid shows.
 */
#include "screens/ConsultaPlanoContas.h"

#include "core/ScreenRegistry.h"
#include "data/ClientSession.h"
#include "data/FinanceLookups.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QComboBox>
#include <QLineEdit>

TfConsultaPlanoContas::TfConsultaPlanoContas(QWidget *owner) : TfFormBaseConsulta(owner)
{
    setObjectName(QStringLiteral("fConsultaPlanoContas"));
    setWindowTitle(QStringLiteral("Consulta de Plano de Contas"));
    cbxCampos->clear();
    cbxCampos->addItems(
        {QStringLiteral("Código"), QStringLiteral("Conta"), QStringLiteral("Descrição")});
    setDataSet(financeLookups().cdsConsPlanoContas);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DESCRICAO"),
                                   QStringLiteral("CONTA"), QStringLiteral("TIPO")},
                                  {QStringLiteral("Código"), QStringLiteral("Descrição"),
                                   QStringLiteral("Conta"), QStringLiteral("Tipo")});
    Handlers::connect(cbxCampos, &QComboBox::currentIndexChanged, this,
                      [this] { cbxCamposChange(); });
}

void TfConsultaPlanoContas::FormShow()
{
    TfFormBaseConsulta::FormShow();
    cbxCampos->setCurrentIndex(cbxCampos->findText(QStringLiteral("Descrição")));
    // Called directly because setCurrentIndex emits its signal only when the index changes: on a
    // second show with "Descrição" still selected, the comparison would not be set. It must come
    // before the search, which uses that comparison.
    cbxCamposChange();
    LocalizarInformacoes();
}

void TfConsultaPlanoContas::cbxCamposChange()
{
    // The code is a number: it is found by equality; texts by the words they contain.
    cboxTipoConsulta->setCurrentIndex(cbxCampos->currentText() == QStringLiteral("Código") ? 0 : 1);
}

void TfConsultaPlanoContas::bbLocalizarClick()
{
    TfFormBaseConsulta::bbLocalizarClick();
    LocalizarInformacoes();
}

void TfConsultaPlanoContas::LocalizarInformacoes()
{
    const QString campo = cbxCampos->currentText();
    // A text that is neither "Código" nor "Conta" falls back to DESCRICAO, so the column is never
    // empty.
    const QString coluna = campo == QStringLiteral("Código")  ? QStringLiteral("ID")
                           : campo == QStringLiteral("Conta") ? QStringLiteral("CONTA")
                                                              : QStringLiteral("DESCRICAO");
    // The list is sorted by the column searched. For "Conta" in company 3 the tail is " and
    // ID_EMPRESA = 3 Order by CONTA". Both arg() calls act on that last literal alone, never on
    // the typed text.
    const QString condicao = QStringLiteral(" and ") + CondicaoPesquisa(coluna)
                             + QStringLiteral(" and ID_EMPRESA = %1 Order by %2")
                                   .arg(clientSession().idEmpresa_DM)
                                   .arg(coluna);
    // "1=1" gives the WHERE a first term, so the conditions can all begin with "and".
    if (!financeLookups().LocalizaPlanoContas(QStringLiteral(" where 1=1 ") + condicao)
        || financeLookups().cdsConsPlanoContas->isEmpty()) {
        Messages::information(QStringLiteral("Nenhum registro foi localizado."));
        edtPesquisa->setFocus();
    }
}

// A look-up other screens open: registered so that what holds for every searching screen is
// checked on it too.
static const bool registeredTfConsultaPlanoContas = ScreenRegistry::add<TfConsultaPlanoContas>();
