/*
 * Builds the dialog that searches the company's own cheques and runs its query. A search starts at
 * the locate button, turns the chosen field, match type, text and status into one SQL condition,
 * and loads the matching rows into a data set of the shared finance reports module. The grid is
 * bound to that same data set, so a new search replaces what it shows. The combo boxes are read by
 * position, so the order of their items has to match the arrays in CondicaoLocalizar.
 */
#include "finance/banking/cheques/ConsultaChequesInternos.h"

#include "core/ScreenRegistry.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "finance/FinanceReportsData.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfConsultaChequesInternos::TfConsultaChequesInternos(QWidget *owner) : TfFormBaseConsulta(owner)
{
    setObjectName(QStringLiteral("fConsultaChequesInternos"));
    setWindowTitle(QStringLiteral("Consulta Cheques Internos"));
    resize(900, 480);
    cbxCampos->addItems({QStringLiteral("ID Cheque"), QStringLiteral("Nº do Cheque"),
                         QStringLiteral("Nº da Conta")});
    cbxCampos->setCurrentIndex(0);
    cboxTipoConsulta->setCurrentIndex(0);
    auto *status = new QHBoxLayout;
    status->addWidget(new QLabel(QStringLiteral("Filtro do Status :"), this));
    cboxFiltroTipoPessoa = new QComboBox(this);
    cboxFiltroTipoPessoa->setObjectName(QStringLiteral("cboxFiltroTipoPessoa"));
    cboxFiltroTipoPessoa->addItems({QStringLiteral("Nenhum"), QStringLiteral("Cheque em Aberto"),
                                    QStringLiteral("Cheque Compensado"),
                                    QStringLiteral("Cheque Sustado"),
                                    QStringLiteral("Cheque Cancelado")});
    // Starts on open cheques, so a first search leaves out the other statuses until "Nenhum" is
    // chosen.
    cboxFiltroTipoPessoa->setCurrentIndex(1);
    status->addWidget(cboxFiltroTipoPessoa);
    status->addStretch(1);
    if (auto *l = qobject_cast<QVBoxLayout *>(layout()))
        l->insertLayout(1, status);
    ClientDataSet *ds = financeReportsData().cdsRelChequesEmitidos;
    setDataSet(ds);
    Grid->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("NUM_CHEQUE"), QStringLiteral("VENCIMENTO"),
         QStringLiteral("EMISSAO"), QStringLiteral("xValor"), QStringLiteral("xStatus"),
         QStringLiteral("BCONTA_NUMCONTA"), QStringLiteral("BANCO_NOME")},
        {QStringLiteral("ID"), QStringLiteral("Nº Cheque"), QStringLiteral("Vencimento"),
         QStringLiteral("Emissão"), QStringLiteral("Valor"), QStringLiteral("Status"),
         QStringLiteral("Nº da Conta"), QStringLiteral("Banco")});
    // Connected after the initial indexes are set, so building the form does not run the handler.
    Handlers::connect(cbxCampos, &QComboBox::currentIndexChanged, this,
                      [this] { cbxCamposChange(); });
}

// Picks the usual match type for the field: index 0 for the ID, index 1 for the cheque and account
// numbers. The user can still change it afterwards.
void TfConsultaChequesInternos::cbxCamposChange()
{
    cboxTipoConsulta->setCurrentIndex(cbxCampos->currentIndex() == 0 ? 0 : 1);
}

// Joins the text condition and the status condition. With field 1 and status 2 it tests
// CHI.NUM_CHEQUE against the text and adds CHI.STATUS = 'C'.
QString TfConsultaChequesInternos::CondicaoLocalizar() const
{
    static const char *const colunas[] = {"CHI.ID", "CHI.NUM_CHEQUE", "BC.NUM_CONTA"};
    // A combo with nothing selected reports -1, which is clamped to 0 and so searches by ID.
    const int campo = qBound(0, cbxCampos->currentIndex(), 2);
    // "igual" compares the text as typed and "que inicie com" matches its start; the text
    // goes in quoted.
    QString condicao = QStringLiteral(" and ")
                       + CondicaoPesquisa(QString::fromLatin1(colunas[campo]),
                                          cboxTipoConsulta->currentIndex(),
                                          edtPesquisa->text().trimmed());
    static const char *const status[] = {" ", " and Upper(CHI.STATUS) = 'A' ",
                                         " and Upper(CHI.STATUS) = 'C' ",
                                         " and Upper(CHI.STATUS) = 'S' ",
                                         " and Upper(CHI.STATUS) = 'X' "};
    condicao += QString::fromLatin1(status[qBound(0, cboxFiltroTipoPessoa->currentIndex(), 4)]);
    return condicao;
}

void TfConsultaChequesInternos::LocalizarInformacoes()
{
    // A false result means nothing was found; focus returns to the text so another search can be
    // typed.
    if (!financeReportsData().SelectionaRelChequeInternosEmitidos(CondicaoLocalizar(),
                                                          QStringLiteral(" Order By 13,10"))) {
        Messages::information(QStringLiteral("Nenhum registro foi localizado."));
        edtPesquisa->setFocus();
    }
}

void TfConsultaChequesInternos::bbLocalizarClick()
{
    TfFormBaseConsulta::bbLocalizarClick();
    LocalizarInformacoes();
}

// A look-up other screens open: registered so that what holds for every searching screen is
// checked on it too.
static const bool registeredTfConsultaChequesInternos = ScreenRegistry::add<TfConsultaChequesInternos>();
