/*
 * Finds customers by one chosen column, within the session's company, and lets the user confirm a
 * row. The search field's label is mapped to a table-qualified column by ColunaDoCampo;
 * LocalizarInformacoes builds the condition and the order from that column and has partyLookups()
 * fill cdsConsCliente, the dataset the grid is bound to. The result therefore outlives the dialog:
 * escolher returns only whether a row was confirmed. The registry's button works through the
 * AbrirCadastroClientes hook, which has to be set before the dialog is built.
 */
#include "screens/ConsultaCliente.h"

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
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The search fields and the column each compares, in the list's order.
const std::pair<const char *, const char *> kCamposCliente[] = {
    {"Código", "C.ID"},      {"Nome do Cliente", "C.NOME"}, {"CPF", "C.CPF"},
    {"RG", "C.RG"},          {"Razão Social", "C.RAZAO"},   {"CNPJ", "C.CNPJ"},
    {"Conjuge", "C.CONJUGE"}, {"Municipio", "M.NOME"},       {"Nome Vendedor(a)", "V.NOME"},
};

} // namespace

TfConsultaCliente::TfConsultaCliente(QWidget *owner) : TfFormBaseConsulta(owner)
{
    setObjectName(QStringLiteral("fConsultaCliente"));
    setWindowTitle(QStringLiteral("Consulta Cliente"));
    // Entries are added in the order of kCamposCliente, so index 1 below is "Nome do Cliente".
    // Reordering that table changes the field the search starts with.
    for (const auto &[campo, coluna] : kCamposCliente)
        cbxCampos->addItem(QString::fromUtf8(campo));
    cbxCampos->setCurrentIndex(1);
    cbxCampos->setEditable(true);

    btnCadClientes = new QPushButton(QStringLiteral("&Clientes"), this);
    btnCadClientes->setObjectName(QStringLiteral("btnCadClientes"));
    btnCadClientes->setToolTip(QStringLiteral("Clientes"));
    // Decided once, here: a hook set after construction does not enable the button of a dialog
    // already built.
    btnCadClientes->setEnabled(static_cast<bool>(AbrirCadastroClientes));
    // Enter in the search box searches: it never presses the registry's button.
    btnCadClientes->setAutoDefault(false);
    if (auto *layout = qobject_cast<QVBoxLayout *>(this->layout())) {
        auto *linha = new QHBoxLayout;
        linha->addStretch(1);
        linha->addWidget(btnCadClientes);
        layout->insertLayout(1, linha);
    }
    Handlers::connect(btnCadClientes, &QPushButton::clicked, this, [this] { btnCadClientesClick(); });

    // The customers' search list, as the registry reads it: a packet at a time.
    setDataSet(partyLookups().cdsConsCliente);
    Grid->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("CPF"), QStringLiteral("RAZAO"),
         QStringLiteral("CNPJ"), QStringLiteral("CIDADE"), QStringLiteral("NOMEVENDEDOR"),
         QStringLiteral("ENDERECO"), QStringLiteral("ENDERECONUM"), QStringLiteral("xAtivo")},
        {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("CPF"),
         QStringLiteral("Razão Social"), QStringLiteral("CNPJ"), QStringLiteral("Cidade"),
         QStringLiteral("Vendedor(a)"), QStringLiteral("Endereço"), QStringLiteral("Nº"),
         QStringLiteral("Ativo")});

    // Connected after the list is filled, so filling it does not run the handler. The list is
    // editable, hence the text signal: it also fires while a field's name is being typed.
    connect(cbxCampos, &QComboBox::currentTextChanged, this,
            [this] { Handlers::run([this] { cbxCamposChange(); }); });
}

QString TfConsultaCliente::ColunaDoCampo(const QString &campo)
{
    const QString chosen = campo.toUpper();
    for (const auto &[nome, coluna] : kCamposCliente) {
        // Both sides are upper-cased, so a typed "nome do cliente" still gives C.NOME. Labels are
        // read as UTF-8 because of their accents.
        if (chosen == QString::fromUtf8(nome).toUpper())
            return QString::fromLatin1(coluna);
    }
    return QString();
}

void TfConsultaCliente::cbxCamposChange()
{
    // "Código" is compared by equality (index 0), the other fields by contained text (index 1).
    cboxTipoConsulta->setCurrentIndex(cbxCampos->currentText() == QStringLiteral("Código") ? 0 : 1);
}

bool TfConsultaCliente::LocalizarInformacoes()
{
    const QString coluna = ColunaDoCampo(cbxCampos->currentText());
    // arg() binds before the +, so it fills only the company's own literal; a "%1" in the typed
    // text is left as it is.
    const QString condicao = CondicaoPesquisa(coluna)
        + QStringLiteral(" and C.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM);
    QApplication::processEvents();
    // The block ends the wait guard before the message below, so the wait screen is not held
    // during a modal dialog.
    bool achou = false;
    {
        ScreenProgressGuard espera;
        EventWait::processEventsFor(EventWait::showPauseMs);
        // Read from the table of the column searched, in the order of the index that finds it.
        achou = partyLookups().LocalizaCliente(QStringLiteral(" and ") + condicao,
                                               QStringLiteral(" Order by ") + OrdemPesquisa(coluna),
                                               PartyLookups::primeiraTabelaDe(coluna));
    }
    if (!achou) {
        Messages::bringApplicationToFront();
        Messages::information(QStringLiteral("Nenhum registro foi localizado."));
        edtPesquisa->setFocus();
    }
    return achou;
}

void TfConsultaCliente::bbLocalizarClick()
{
    TfFormBaseConsulta::bbLocalizarClick();
    LocalizarInformacoes();
}

void TfConsultaCliente::btnCadClientesClick()
{
    // The slot is public and can be called without the button; calling an empty std::function
    // would throw.
    if (AbrirCadastroClientes)
        AbrirCadastroClientes(this);
}

bool TfConsultaCliente::escolher(QWidget *owner)
{
    // The dialog lives on the stack and is gone on return, so Confirmou is copied out as the
    // result.
    TfConsultaCliente consulta(owner);
    ModalRunner::exec(&consulta);
    return consulta.Confirmou;
}

// A look-up other screens open: registered so that what holds for every searching screen is
// checked on it too.
static const bool registeredTfConsultaCliente = ScreenRegistry::add<TfConsultaCliente>();
