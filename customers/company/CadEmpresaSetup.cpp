/*
 * Shows a modal dialog, offered through the first-run hook, in which the placeholder company's
 * data is replaced by the shop's own. The panel and the regime group edit one shared record,
 * DMClient->cdsEmpresa, which FormShow puts in edit mode and btnProximoClick checks, completes,
 * posts and applies. Only once the company row is stored are the default rows seeded, because
 * several of them are selected from that row. The two seeding steps use separate transactions and
 * report their own errors, so the dialog still closes as accepted when one fails. Aborting drops
 * the pending changes and terminates the application.
 */
#include "customers/company/CadEmpresaSetup.h"

#include "core/EmpresaDados.h"
#include "core/ScreenHelpers.h"
#include "core/StartupHooks.h"
#include "core/WaitScreenProgram.h"
#include "core/upgrade/UpgradeSteps.h"
#include "data/DMClient.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/AppLifecycle.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "data/ServerConnections.h"

#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

// Both the trade name and the company name are compared with this text after trimming, and the
// match is exact, including capitals and the accent. It has to equal the name stored in the
// placeholder row, or an unchanged name would pass the check.
const QString TfCadEmpresaSetup::kEmpresaPadrao = QStringLiteral("EMPRESA PADRÃO");

namespace {

using ScreenHelpers::kAtencao;

// Ends the wait display when the scope is left, whether by a normal return or by an exception.
// Declare it before IniciarScreenProgress() so that a failure in any later step still closes the
// display.
struct FimDaEspera
{
    ~FimDaEspera() { EncerrarScreenProgress(); }
};

} // namespace

// Builds the widgets, binds the regime group to the company record and wires the panel's controls
// to this dialog's handlers. The binding uses DMClient->cdsEmpresa, so DMClient must exist before
// the dialog is constructed.
TfCadEmpresaSetup::TfCadEmpresaSetup(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fCadEmpresaSetup"));
    setWindowTitle(QStringLiteral("Cadastro da Empresa"));
    // No close or minimise buttons: the setup ends by "Próximo" or "Abortar".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowContextHelpButtonHint);

    auto *layout = new QVBoxLayout(this);
    auto *dados = new QGroupBox(QStringLiteral("  Dados da Empresa : "), this);
    auto *d = new QVBoxLayout(dados);
    pnlDados = new TEmpresaDados(dados);
    d->addWidget(pnlDados);
    layout->addWidget(dados);

    // The same letters and captions as the company registry (the issuer reads the letter).
    DBRadioGroupTipoRegime = new RadioGroup(QStringLiteral(" Tipo do Regime : "), this);
    DBRadioGroupTipoRegime->setObjectName(QStringLiteral("DBRadioGroupTipoRegime"));
    DBRadioGroupTipoRegime->setItems({QStringLiteral("Simples Nacional"),
                                      QStringLiteral("Simples Nacional - Excesso sublimite da receita Bruta"),
                                      QStringLiteral("Regime Normal")});
    // Moves the options out of the group's vertical layout into a horizontal one, which is then
    // put back as the only entry. If the group had another kind of layout, the cast would give
    // null and the options would stay as they were.
    if (auto *linha = qobject_cast<QVBoxLayout *>(DBRadioGroupTipoRegime->layout())) {
        // Three columns.
        auto *colunas = new QHBoxLayout;
        // takeAt(0) removes the entry it returns, so the count falls at every pass and the loop
        // ends. An index that advanced would skip entries, since the rest move up.
        while (linha->count() > 0) {
            QLayoutItem *item = linha->takeAt(0);
            if (item->widget())
                colunas->addWidget(item->widget());
            // A layout entry taken out belongs to the caller and has to be deleted here. Deleting
            // it does not delete the radio button, which its parent widget still owns.
            delete item;
        }
        linha->addLayout(colunas);
    }
    // Letters and captions are paired by position: the second caption, the one about exceeding the
    // sublimit, stores "P". Reordering one list without the other would save the wrong regime, and
    // with it the wrong CRT in btnProximoClick.
    FieldBinding::bind(DBRadioGroupTipoRegime, DMClient->cdsEmpresa, QStringLiteral("TIPO_REGIME"),
                       {QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("R")});
    layout->addWidget(DBRadioGroupTipoRegime);

    btnProximo = new QPushButton(QStringLiteral("Próximo"), this);
    btnProximo->setObjectName(QStringLiteral("btnProximo"));
    sbAbortar = new QPushButton(QStringLiteral("Abortar"), this);
    sbAbortar->setObjectName(QStringLiteral("sbAbortar"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnProximo);
    botoes->addWidget(sbAbortar);
    layout->addLayout(botoes);

    Handlers::connect(btnProximo, &QPushButton::clicked, this, [this] { btnProximoClick(); });
    Handlers::connect(sbAbortar, &QPushButton::clicked, this, [this] { sbAbortarClick(); });
    Handlers::connect(pnlDados->DBEditCNPJ, &QLineEdit::editingFinished, this, [this] { DBEditCNPJExit(); });
    Handlers::connect(pnlDados->DBEditNome, &QLineEdit::editingFinished, this, [this] { DBEditNomeExit(); });
    // activated is emitted only when the user picks an entry, not when the program changes the
    // selection, so loading the record does not trigger the copy of the state.
    Handlers::connect(pnlDados->dblIDMunicipio, &QComboBox::activated, this,
                      [this] { dblIDMunicipioExit(); });
    Handlers::connect(pnlDados->sbInserirFoto, &QToolButton::clicked, this, [this] { sbInserirFotoClick(); });
    Handlers::connect(pnlDados->sbExcluirFoto, &QToolButton::clicked, this, [this] { sbExcluirFotoClick(); });
    installEnterAsTab(this);
}

// Runs FormShow once, at the first show requested by the program. Spontaneous events come from the
// window system, for example when a minimised window is restored, and are passed over.
void TfCadEmpresaSetup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown || event->spontaneous())
        return;
    // Set before FormShow runs, because FormShow processes events while it waits and another show
    // event arriving then must not start it again.
    m_shown = true;
    Handlers::run([this] { FormShow(); });
}

void TfCadEmpresaSetup::FormShow()
{
    FimDaEspera fim;
    IniciarScreenProgress();
    EventWait::processEventsFor(EventWait::showPauseMs / 2);
    if (!DMClient->cdsMunicipio->active())
        DMClient->cdsMunicipio->open();
    ClientDataSet *empresa = DMClient->cdsEmpresa;
    // Edit mode is what makes the rest of the dialog work: the CNPJ check and "Próximo" do nothing
    // while the record is not being edited.
    if (DMClient->EmpresaPadrao())
        empresa->edit();
    // Preselects Simples Nacional whatever the record held. The test also covers a record that was
    // already being edited when the dialog opened.
    if (empresa->isEditing())
        empresa->fieldByName(QStringLiteral("TIPO_REGIME"))->setAsString(QStringLiteral("S"));
    pnlDados->DBEditNome->setFocus();
}

// QDialog sends both Esc and a window close request here, and a dialog that stays visible ignores
// the close. For that reason sbAbortarClick has to call done() directly.
void TfCadEmpresaSetup::reject()
{
    // Esc does not leave the setup; "Abortar" does.
}

void TfCadEmpresaSetup::DBEditCNPJExit()
{
    if (DMClient->cdsEmpresa->isEditing())
        pnlDados->VerificaCNPJ();
}

void TfCadEmpresaSetup::DBEditNomeExit()
{
    pnlDados->CopiaNomeParaRazao();
}

void TfCadEmpresaSetup::dblIDMunicipioExit()
{
    pnlDados->CopiaUFdoMunicipio();
}

void TfCadEmpresaSetup::sbInserirFotoClick()
{
    pnlDados->InserirLogo();
}

void TfCadEmpresaSetup::sbExcluirFotoClick()
{
    pnlDados->ExcluirLogo();
}

// Abandons the setup after a confirmation. The hook that opens the dialog does not look at its
// result, so it is terminate(), and not the Rejected code, that stops the program from carrying on
// without a configured company.
void TfCadEmpresaSetup::sbAbortarClick()
{
    if (Messages::confirm(QStringLiteral("Deseja realmente abortar a configuração do Sistema ?"))) {
        DMClient->cdsEmpresa->cancelUpdates();
        AppLifecycle::terminate();
        done(QDialog::Rejected);
    }
}

// Validates, stores and seeds, in that order. The refusals come before any field is filled in
// here, so a refused record keeps what the user typed and remains in edit mode.
void TfCadEmpresaSetup::btnProximoClick()
{
    ClientDataSet *empresa = DMClient->cdsEmpresa;
    if (!empresa->isEditing())
        return;
    pnlDados->VerificaObrigatorios(DBRadioGroupTipoRegime);
    // Shows the warning, puts the cursor where the correction is needed and gives up the click.
    // The code after each call goes straight on towards saving, so this helper must never return
    // normally; that is the job of abortSilently().
    auto recusa = [](const QString &texto, QWidget *foco) {
        Messages::bringApplicationToFront();
        Messages::warning(kAtencao + texto);
        if (foco)
            foco->setFocus();
        abortSilently();
    };
    if (empresa->fieldByName(QStringLiteral("CNPJ"))->asString().trimmed()
        == QLatin1String("00.000.000/0000-00"))
        recusa(QStringLiteral("É necessário informar o CNPJ."), nullptr);
    const QString padrao = QStringLiteral(" \"%1\" inválido.").arg(kEmpresaPadrao);
    if (pnlDados->DBEditNome->text().trimmed() == kEmpresaPadrao)
        recusa(QStringLiteral("É necessário informar o Nome Fantasia ->") + padrao, pnlDados->DBEditNome);
    if (pnlDados->DBEditRazao->text().trimmed() == kEmpresaPadrao)
        recusa(QStringLiteral("É necessário informar o Razão Social ->") + padrao, pnlDados->DBEditRazao);

    // The wait display starts only after the checks, so that no warning has to be answered while
    // it is showing.
    FimDaEspera fim;
    IniciarScreenProgress();
    EventWait::processEventsFor(EventWait::showPauseMs);

    // One reading of the clock serves both fields, so the registration date and the change time
    // cannot fall on different days around midnight.
    const QDateTime agora = QDateTime::currentDateTime();
    empresa->fieldByName(QStringLiteral("DTCADASTRO"))->setValue(agora.date());
    empresa->fieldByName(QStringLiteral("DATA_ALT"))->setValue(agora);
    // Derives the CRT from the regime letter: "S" gives 1, "P" gives 2, and anything else, an
    // empty field included, gives 3. A new regime letter would therefore need its own case here.
    const QString regime = empresa->fieldByName(QStringLiteral("TIPO_REGIME"))->asString().trimmed();
    empresa->fieldByName(QStringLiteral("CRT"))
        ->setAsString(regime == QLatin1String("S") ? QStringLiteral("1")
                      : regime == QLatin1String("P") ? QStringLiteral("2")
                                                     : QStringLiteral("3"));
    // The placeholder company's rates are the normal regime's: the shop's are its regime's.
    TEmpresaDados::AliquotasDoRegime();
    // Read while the edited row is still current, before post and applyUpdates, so that the
    // seeding gets the key of this very company.
    const int id = empresa->fieldByName(QStringLiteral("ID"))->asInteger();
    empresa->post();
    // Zero is the number of errors tolerated, and a result above zero means the row was not
    // stored. The record then goes back to edit mode, since without it the next click on "Próximo"
    // would return at once.
    if (empresa->applyUpdates(0) > 0) {
        // The save-error handler said why; the row stays to be corrected.
        if (!empresa->isEmpty())
            empresa->edit();
        abortSilently();
    }
    // Must follow a successful applyUpdates: the seller and customer inserts select from EMPRESA
    // by this key and would add nothing if the row were not there.
    semeiaRegistros(id);
    accept();
}

// Creates the placeholder cheques and bank account in one transaction, committed after the last
// insert. Selecting from RDB$DATABASE, which has exactly one row, turns the first insert into a
// conditional one: one row, or none if the cheque exists. The account, cheque book and own cheque
// have no such test and are added at every call, so call this once per company.
void TfCadEmpresaSetup::semeiaRegistros(int idEmpresa)
{
    SqlConnection &conexao = *serverConnections().Conexao;
    try {
        SqlTransaction transacao(conexao);
        // The placeholder customer cheque of the company (of the placeholder bank), unless the
        // database brought one.
        conexao.execute(QStringLiteral(
                            "INSERT INTO CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, ID_USUARIO, "
                            "ID_VENDEDOR, NUM_CHEQUE, EMISSAO, VENCIMENTO, DTCADASTRO, PF_PJ, "
                            "CH_ANTECIPADO, CH_DEPOSITADO) "
                            "SELECT 0, :pa0, 0, 0, 1, 0, 0, '2000-01-01', '2000-01-01', '2000-01-01', "
                            "'J', 'N', 'N' FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM "
                            "CHEQUE_EXTERNO WHERE ID = 0 AND ID_EMPRESA = :pa0)"),
                        {idEmpresa});
        // The account, its cheque book and an own cheque, each pointing at the keys the
        // database gave the one before. The account belongs to the placeholder bank (key 0,
        // "BANCO PADRÃO"): bank 1 is the first bank the shop registers, which must not find a
        // placeholder account of its own.
        const QVariant conta = conexao.value(
            QStringLiteral("INSERT INTO BANCO_CONTA (ID_EMPRESA, ID_BANCO, IP_PLANO_CONTA, AGENCIA, "
                           "NUM_CONTA, CORRENTISTA, CPF, CNPJ, TIPO_CONTA, GERENTE, CONTATO, FONE1, "
                           "FONE2, EMAIL1, EMAIL2, DATA_ABERTURA, DATA_FECHAMENTO, ATIVA, DATA_ALT) "
                           "VALUES (:pa0, 0, 1, '0000', '00000-0', 'CONTA PADRAO', NULL, "
                           "'00.000.000/0000-01', 'C', ' ', ' ', '(018)3000-0000', '(018)3000-0000', "
                           "NULL, NULL, '2000-08-17', NULL, 'S', '2013-05-17 15:20:07') RETURNING ID"),
            {idEmpresa});
        // Needs the account key returned just above, and returns its own key for the cheque that
        // follows. The three inserts cannot change places.
        const QVariant talao = conexao.value(
            QStringLiteral("INSERT INTO CHEQUE_TALAO (ID_EMPRESA, ID_BANCO_CONTA, NUM_INICIO, NUM_FIM, "
                           "DATA_RECEBIDO, DATA_DESBLOQUEIO, ASSINADO_POR) "
                           "VALUES (:pa0, :pa1, 0, 0, NULL, NULL, NULL) RETURNING ID"),
            {idEmpresa, conta});
        conexao.execute(QStringLiteral("INSERT INTO CHEQUE_INTERNO (ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, "
                                       "NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, NOMINAL_A, STATUS, OBS, "
                                       "DATA_STATUS, DATA_ALT) VALUES (:pa0, :pa1, 1, 0, '1899-12-31', "
                                       "'1899-12-31', NULL, 'NOMINAL PADRÃO', NULL, NULL, NULL, NULL)"),
                        {idEmpresa, talao});
        transacao.commit();
    } catch (const Error &e) {
        Messages::bringApplicationToFront();
        Messages::error(QStringLiteral("Atenção... A empresa foi gravada, mas não foi possível criar a "
                                       "conta bancária e os cheques padrão:\n")
                        + e.message());
    }
    // Stands outside the try block, so the consumer and seller are still attempted when the bank
    // rows failed.
    semeiaConsumidor(idEmpresa);
}

// Each insert tests for its own row first, so a database that already has the seller but not the
// customer gets just what it lacks.
void TfCadEmpresaSetup::semeiaConsumidor(int idEmpresa)
{
    // A new sale starts with customer 0, and a new company copies customer 0 and its seller:
    // the default customer (the consumer of a counter sale without a name), the default
    // seller and the default inspector, in the company's municipality, unless the database
    // brought them.
    SqlConnection &conexao = *serverConnections().Conexao;
    // The order inside the transaction matters: the region is selected from the seller row with
    // key 0, so that seller has to be inserted first. Its description is cut to 50 characters; for
    // 'VENDEDOR PADRÃO' the 27 characters of prefix and 15 of name make 42, and nothing is lost.
    try {
        SqlTransaction transacao(conexao);
        conexao.execute(QStringLiteral(
                            "INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, UF, ATIVO, "
                            "COMISSAO, DTCADASTRO, DATA_ALT) SELECT 0, E.ID, 'VENDEDOR PADRÃO', "
                            "E.ID_MUNICIPIO, E.UF, 'S', 0, CURRENT_DATE, CURRENT_DATE FROM EMPRESA E "
                            "WHERE E.ID = :pa0 AND NOT EXISTS (SELECT 1 FROM VENDEDOR WHERE ID = 0 "
                            "AND ID_EMPRESA = :pa0)"),
                        {idEmpresa});
        // Every seller works in a region, as the seller registry gives one to each seller it
        // saves: the sales reports list only the sales of sellers that have one.
        conexao.execute(QStringLiteral(
                            "INSERT INTO VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO, "
                            "DATA_ALT) SELECT GEN_ID(GEN_VENDEDOR_REGIAO_ID, 1), V.ID_EMPRESA, V.ID, "
                            "LEFT('REGIAO PADRAO DO VENDEDOR: ' || V.NOME, 50), CURRENT_TIMESTAMP "
                            "FROM VENDEDOR V WHERE V.ID = 0 AND V.ID_EMPRESA = :pa0 AND NOT EXISTS "
                            "(SELECT 1 FROM VENDEDOR_REGIAO R WHERE R.ID_EMPRESA = :pa0 AND "
                            "R.ID_VENDEDOR = 0)"),
                        {idEmpresa});
        // Points at seller 0, hence its place after the seller. The home, billing and business
        // addresses all take the company's municipality and state.
        conexao.execute(QStringLiteral(
                            "INSERT INTO CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, RAZAO, "
                            "ID_MUNICIPIO, UF, ID_MUNICIPIO_COBR, UF_COBR, ID_MUNICIPIO_COMERC, "
                            "UF_COMERC, ID_VENDEDOR, PF_PJ, ATIVO, DTCADASTRO, DATA_ALT, "
                            "ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_PAIS, ID_DESCONTO_VIP) "
                            "SELECT 0, E.ID, 0, 'CONSUMIDOR', 'CONSUMIDOR', E.ID_MUNICIPIO, E.UF, "
                            "E.ID_MUNICIPIO, E.UF, E.ID_MUNICIPIO, E.UF, 0, 'F', 'S', CURRENT_DATE, "
                            "CURRENT_TIMESTAMP, 0, 0, 0, 1, 0 FROM EMPRESA E WHERE E.ID = :pa0 AND "
                            "NOT EXISTS (SELECT 1 FROM CLIENTE WHERE ID = 0 AND ID_EMPRESA = :pa0)"),
                        {idEmpresa});
        // The inspector an inspection names when nobody in particular did it: the database
        // could not give it to the placeholder company, which had no municipality yet.
        conexao.execute(defaultInspectorStatement(idEmpresa));
        transacao.commit();
    } catch (const Error &e) {
        Messages::bringApplicationToFront();
        Messages::error(QStringLiteral("Atenção... A empresa foi gravada, mas não foi possível criar o "
                                       "cliente consumidor, o vendedor padrão e o vistoriador "
                                       "padrão:\n")
                        + e.message());
    }
}

// The variable exists for its initialiser, which installs the hook while the program loads, before
// main(). The dialog itself is built only when the hook is called.
static const bool installedHook = [] {
    StartupHooks::firstRunSetup = [](QWidget *owner) {
        TfCadEmpresaSetup dialog(owner);
        ModalRunner::exec(&dialog);
    };
    return true;
}();
