/*
 * Lets the user search the company's chart of accounts and turns the chosen field and typed text
 * into the tail of an SQL query. The label and column pairs in kCampos feed both the combo and
 * ColunaDoCampo, so what is shown and what is searched stay in step. Showing the window and
 * pressing the search button both end in LocalizarInformacoes, which hands the condition to
 * DMClient2 and tells the user when nothing came back.
 */
#include "finance/accounts/ConsultaPlanoContas.h"

#include "data/DMClient.h"
#include "data/DMClient2.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

const std::pair<const char *, const char *> kCampos[] = {
    {"Código", "ID"}, {"Conta", "CONTA"}, {"Descrição", "DESCRICAO"}};

} // namespace

TfConsultaPlanoContas::TfConsultaPlanoContas(QWidget *owner) : TfFormBaseConsulta(owner)
{
    setObjectName(QStringLiteral("fConsultaPlanoContas"));
    setWindowTitle(QStringLiteral("Consulta de Plano de Contas"));
    for (const auto &[campo, coluna] : kCampos)
        cbxCampos->addItem(QString::fromUtf8(campo));
    setDataSet(DMClient2->cdsConsPlanoContas);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DESCRICAO"),
                                   QStringLiteral("CONTA"), QStringLiteral("TIPO")},
                                  {QStringLiteral("Código"), QStringLiteral("Descrição"),
                                   QStringLiteral("Conta"), QStringLiteral("Tipo")});
    connect(cbxCampos, &QComboBox::currentIndexChanged, this,
            [this] { Handlers::run([this] { cbxCamposChange(); }); });
}

QString TfConsultaPlanoContas::ColunaDoCampo(const QString &campo)
{
    for (const auto &[nome, coluna] : kCampos)
        if (campo == QString::fromUtf8(nome))
            return QString::fromLatin1(coluna);
    return {};
}

void TfConsultaPlanoContas::FormShow()
{
    TfFormBaseConsulta::FormShow();
    cbxCampos->setCurrentIndex(cbxCampos->findText(QStringLiteral("Descrição")));
    // The combo signals only a change of index, so this call sets the search type also when the
    // description was already selected.
    cbxCamposChange();
    LocalizarInformacoes();
}

void TfConsultaPlanoContas::cbxCamposChange()
{
    cboxTipoConsulta->setCurrentIndex(cbxCampos->currentText() == QStringLiteral("Código") ? 0 : 1);
}

void TfConsultaPlanoContas::bbLocalizarClick()
{
    TfFormBaseConsulta::bbLocalizarClick();
    LocalizarInformacoes();
}

void TfConsultaPlanoContas::LocalizarInformacoes()
{
    const QString coluna = ColunaDoCampo(cbxCampos->currentText());
    QString condicao = QStringLiteral(" where 1=1 ");
    if (!coluna.isEmpty() && !edtPesquisa->text().isEmpty())
        condicao += QStringLiteral(" and ") + CondicaoPesquisa(coluna);
    // Both arg calls work on this literal before it is appended, so a percent sign in the searched
    // text is not taken for a placeholder. With no text typed, the company is the only filter.
    condicao += QStringLiteral(" and ID_EMPRESA = %1 Order by %2")
                    .arg(DMClient->idEmpresa_DM)
                    .arg(coluna.isEmpty() ? QStringLiteral("DESCRICAO") : coluna);
    if (!DMClient2->LocalizaPlanoContas(condicao)) {
        Messages::information(QStringLiteral("Nenhum registro foi localizado."));
        edtPesquisa->setFocus();
    }
}
