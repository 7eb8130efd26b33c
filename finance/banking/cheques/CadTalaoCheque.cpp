/*
 * Keeps the current company's cheque books: one tab registers a book with its number range and
 * bank account, the other lists, filters, totals, changes and prints the cheques drawn from it.
 * The books are the form base's main dataset; the cheques are a second dataset held by
 * chequesData() and loaded for the book under the cursor. Opening the cheque tab, or moving to
 * another book while it is open, reloads the list, and each load ends by recounting the totals.
 * The cheque dialogs answer through bConfirmar, and the list is read again only after a
 * confirmation.
 */
#include "finance/banking/cheques/CadTalaoCheque.h"
#include "core/ScreenRights.h"

#include "core/FormSupport.h"
#include "core/Mensagem.h"
#include "core/ParamRelDinamico.h"
#include "core/ScreenRegistry.h"
#include "core/SenhaMaster.h"
#include "core/Usuario.h"
#include "core/SearchCondition.h"
#include "finance/banking/BankingData.h"
#include "finance/banking/cheques/ChequeInternoStatus.h"
#include "finance/banking/cheques/ChequeIntertoCad.h"
#include "finance/banking/cheques/ChequesData.h"
#include "finance/banking/cheques/RelChequeInternoTalao.h"
#include "finance/banking/cheques/RelCopiaChequeInterno.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "platform/ui/RadioGroup.h"
#include "finance/FinanceReportsData.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"
#include "data/FinanceLookups.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

// The parent widget owns the button. The object name matters beyond styling: the right declared at
// the end of the file uses the same "sbExcluir" text.
QPushButton *novoBotao(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

// Never returns to the caller, because abortSilently leaves by an exception. That is why the
// checks that call it have no return after them.
void recusarTalao(const QString &texto)
{
    Messages::warning(texto);
    abortSilently();
}

// The dataset belongs to chequesData(), not to the form, so its rows and cursor outlive this
// screen.
ClientDataSet *chequesInternos()
{
    return chequesData().cdsCheque_Interno;
}

// Returns 0 when the list is closed or empty; the button handlers refuse to go on for 0 or less.
int chequeAtual()
{
    ClientDataSet *ds = chequesInternos();
    return ds->active() && !ds->isEmpty() ? ds->fieldByName(QStringLiteral("ID"))->asInteger() : 0;
}

} // namespace

// Loads the data first, then builds the two tabs inside the form base's pages, and connects the
// signals last, so that no handler runs while widgets it uses are still missing.
TfCadTalaoCheque::TfCadTalaoCheque(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadTalaoCheque"));
    setWindowTitle(QStringLiteral("Talão de Cheque"));
    ClientDataSet *ds = chequesData().cdsCheque_Talao;
    // Loaded before DBLcboxContaBancaria is bound, as that box takes its choices from this
    // dataset.
    financeLookups().SelecionarContaBancaria(
        QStringLiteral(" and ID_EMPRESA=%1").arg(clientSession().idEmpresa_DM));
    chequesData().SelecionaChequeTalao_Crud(
        QStringLiteral(" and ID_EMPRESA=%1").arg(clientSession().idEmpresa_DM),
        QStringLiteral(" Order by ID DESC "));
    // Captions are set on the dataset's fields. A column the dataset does not have gives a null
    // field and is passed over. Titles go through fromUtf8 because they carry accents, while the
    // column names are plain ASCII.
    for (const auto &[c, titulo] :
         {std::pair{"DATA_RECEBIDO", "Dt.Recebido"}, {"NUM_INICIO", "Nº Inicial"},
          {"NUM_FIM", "Nº Final"}, {"lookupBancoConta", "Conta Bancária"}})
        if (Field *f = ds->findField(QString::fromLatin1(c)))
            f->setDisplayLabel(QString::fromUtf8(titulo));
    // Cheque numbers show with six digits: 125 appears as 000125.
    for (const char *c : {"NUM_INICIO", "NUM_FIM"})
        if (Field *f = ds->findField(QString::fromLatin1(c)))
            f->setDisplayFormat(QStringLiteral("000000"));
    // From here on DsPrinc() gives the books, which idTalao and the other methods rely on.
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DATA_RECEBIDO"),
                                   QStringLiteral("NUM_INICIO"), QStringLiteral("NUM_FIM"),
                                   QStringLiteral("lookupBancoConta")});

    // --- "Cadastro" -----------------------------------------------------------------------------
    PaginaExtra->setTabText(PaginaExtra->indexOf(tshCadastroExtra), QStringLiteral("Cadastro"));
    // GroupBox1 comes from the form base and may already sit in a layout there. It is taken out
    // before it joins the new one on the registration tab.
    if (QWidget *pai = GroupBox1->parentWidget(); pai && pai->layout())
        pai->layout()->removeWidget(GroupBox1);
    GroupBox1->setTitle(QStringLiteral("  Dados do Talão  "));
    // Qt accepts one layout per widget, so the base must leave tshCadastroExtra without one; the
    // same holds for GroupBox1 and tshHistorio below.
    auto *cad = new QVBoxLayout(tshCadastroExtra);
    cad->addWidget(GroupBox1);
    auto *form = new QFormLayout(GroupBox1);
    DBEditID = criarCampo(GroupBox1, "DBEditID", ds, "ID");
    DBEditID->setReadOnly(true);
    DBEditID->setMaximumWidth(100);
    form->addRow(QStringLiteral("ID"), DBEditID);
    DBEditNumInicio = criarCampo(GroupBox1, "DBEditNumInicio", ds, "NUM_INICIO");
    DBEditNumInicio->setMaximumWidth(120);
    form->addRow(QStringLiteral("Nº Inicial"), DBEditNumInicio);
    DBEditNumFim = criarCampo(GroupBox1, "DBEditNumFim", ds, "NUM_FIM");
    DBEditNumFim->setMaximumWidth(120);
    form->addRow(QStringLiteral("Nº Final"), DBEditNumFim);
    DBDateRecebido = NamedWidgets::campoData(GroupBox1, "DBDateRecebido");
    FieldBinding::bind(DBDateRecebido, ds, QStringLiteral("DATA_RECEBIDO"));
    form->addRow(QStringLiteral("Dt.Recebido"), DBDateRecebido);
    DBDateDesbloqueio = NamedWidgets::campoData(GroupBox1, "DBDateDesbloqueio");
    FieldBinding::bind(DBDateDesbloqueio, ds, QStringLiteral("DATA_DESBLOQUEIO"));
    form->addRow(QStringLiteral("Dt.Desbloqueio"), DBDateDesbloqueio);
    DBLcboxContaBancaria = new QComboBox(GroupBox1);
    DBLcboxContaBancaria->setObjectName(QStringLiteral("DBLcboxContaBancaria"));
    DBLcboxContaBancaria->setMinimumWidth(200);
    // The box shows NUM_CONTA, but what goes into the book's ID_BANCO_CONTA is the account's ID.
    FieldBinding::bindLookup(DBLcboxContaBancaria, ds, QStringLiteral("ID_BANCO_CONTA"),
                             financeLookups().cdsBanco_Conta, QStringLiteral("ID"),
                             QStringLiteral("NUM_CONTA"));
    form->addRow(QStringLiteral("Conta Bancária"), DBLcboxContaBancaria);
    DBEditAssinadoPor = criarCampo(GroupBox1, "DBEditAssinadoPor", ds, "ASSINADO_POR");
    setUpperCaseInput(DBEditAssinadoPor);
    form->addRow(QStringLiteral("Os cheques são assinados por :"), DBEditAssinadoPor);
    auto *dados = new QGroupBox(QStringLiteral(" Dados da Conta : "), tshCadastroExtra);
    auto *dl = new QVBoxLayout(dados);
    // Not bound to a field: mostrarDadosConta writes its text and has to be called whenever the
    // book or its account changes.
    lblDadosConta = new QLabel(dados);
    lblDadosConta->setObjectName(QStringLiteral("lblDadosConta"));
    dl->addWidget(lblDadosConta);
    cad->addWidget(dados);
    cad->addStretch(1);

    // --- "Emissão de Cheque" --------------------------------------------------------------------
    PaginaExtra->setTabText(PaginaExtra->indexOf(tshHistorio), QStringLiteral("Emissão de Cheque"));
    auto *em = new QVBoxLayout(tshHistorio);
    lblCabecalhoTalao = new QLabel(tshHistorio);
    lblCabecalhoTalao->setObjectName(QStringLiteral("lblCabecalhoTalao"));
    lblCabecalhoTalao->setStyleSheet(QStringLiteral("font-weight: bold;"));
    em->addWidget(lblCabecalhoTalao);
    auto *botoes = new QHBoxLayout;
    sbInserir = novoBotao(tshHistorio, "sbInserir", QStringLiteral("Inserir"));
    sbAlterar = novoBotao(tshHistorio, "sbAlterar", QStringLiteral("Alterar"));
    sbExcluir = novoBotao(tshHistorio, "sbExcluir", QStringLiteral("Excluir"));
    sbStatus = novoBotao(tshHistorio, "sbStatus", QStringLiteral("Informe o Status do Cheque"));
    sbCopiaCheque = novoBotao(tshHistorio, "sbCopiaCheque", QStringLiteral("Cópia de Cheque"));
    sbImpressaoCheque =
        novoBotao(tshHistorio, "sbImpressaoCheque", QStringLiteral("Impressão do Cheque"));
    for (QPushButton *b : {sbInserir, sbAlterar, sbExcluir, sbStatus, sbCopiaCheque, sbImpressaoCheque})
        botoes->addWidget(b);
    botoes->addStretch(1);
    em->addLayout(botoes);
    auto *filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Obs. :"), tshHistorio));
    edtObs = new QLineEdit(tshHistorio);
    edtObs->setObjectName(QStringLiteral("edtObs"));
    setUpperCaseInput(edtObs);
    filtro->addWidget(edtObs, 1);
    filtro->addWidget(new QLabel(QStringLiteral("Vencimento :"), tshHistorio));
    dtpInicio = NamedWidgets::campoData(tshHistorio, "dtpInicio");
    filtro->addWidget(dtpInicio);
    filtro->addWidget(new QLabel(QStringLiteral("à"), tshHistorio));
    dtpFinal = NamedWidgets::campoData(tshHistorio, "dtpFinal");
    filtro->addWidget(dtpFinal);
    filtro->addWidget(new QLabel(QStringLiteral("Valor :"), tshHistorio));
    edtValor = new DecimalEdit(tshHistorio);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    edtValor->setMaximumWidth(110);
    filtro->addWidget(edtValor);
    sbFiltraCheques = novoBotao(tshHistorio, "sbFiltraCheques", QStringLiteral("Filtrar"));
    filtro->addWidget(sbFiltraCheques);
    em->addLayout(filtro);
    ClientDataSet *ch = chequesInternos();
    for (const auto &[c, titulo] :
         {std::pair{"NUM_CHEQUE", "Nº Cheque"}, {"EMISSAO", "Emissão"}, {"VENCIMENTO", "Vencimento"},
          {"DATA_STATUS", "Dt.Status"}, {"VALOR", "Valor"}, {"NOMINAL_A", "Nominal"},
          {"xStatus", "Status"}})
        if (Field *f = ch->findField(QString::fromLatin1(c)))
            f->setDisplayLabel(QString::fromUtf8(titulo));
    if (Field *f = ch->findField(QStringLiteral("NUM_CHEQUE")))
        f->setDisplayFormat(QStringLiteral("000000"));
    GridCheques = new DataGrid(tshHistorio);
    GridCheques->setObjectName(QStringLiteral("GridCheques"));
    GridCheques->setDataSet(ch);
    GridCheques->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("NUM_CHEQUE"), QStringLiteral("EMISSAO"),
         QStringLiteral("VENCIMENTO"), QStringLiteral("DATA_STATUS"), QStringLiteral("VALOR"),
         QStringLiteral("NOMINAL_A"), QStringLiteral("xStatus")});
    // Cheques are not edited in the grid; changes go through the dialogs opened by the buttons
    // above it.
    GridCheques->setReadOnly(true);
    em->addWidget(GridCheques, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Quantidade emitidos :"), tshHistorio));
    LQtdEmitidos = new QLabel(QStringLiteral("0"), tshHistorio);
    LQtdEmitidos->setObjectName(QStringLiteral("LQtdEmitidos"));
    rodape->addWidget(LQtdEmitidos);
    rodape->addSpacing(20);
    rodape->addWidget(new QLabel(QStringLiteral("Total emitidos :"), tshHistorio));
    LTotalEmitidos = new QLabel(QStringLiteral("R$ 0,00"), tshHistorio);
    LTotalEmitidos->setObjectName(QStringLiteral("LTotalEmitidos"));
    rodape->addWidget(LTotalEmitidos);
    rodape->addStretch(1);
    sbVendasCliente =
        novoBotao(tshHistorio, "sbVendasCliente", QStringLiteral("Relatório Resumido no Período"));
    rodape->addWidget(sbVendasCliente);
    em->addLayout(rodape);

    // QComboBox emits activated only for a choice made by the user. When the code moves to another
    // book, aposNavegar refreshes the account details instead.
    Handlers::connect(DBLcboxContaBancaria, &QComboBox::activated, this,
                      [this] { DBLcboxContaBancariaClick(); });
    Handlers::connect(sbFiltraCheques, &QPushButton::clicked, this, [this] { sbFiltraChequesClick(); });
    Handlers::connect(sbInserir, &QPushButton::clicked, this, [this] { sbInserirClick(); });
    Handlers::connect(sbAlterar, &QPushButton::clicked, this, [this] { sbAlterarClick(); });
    Handlers::connect(sbExcluir, &QPushButton::clicked, this, [this] { sbExcluirClick(); });
    Handlers::connect(sbStatus, &QPushButton::clicked, this, [this] { sbStatusClick(); });
    Handlers::connect(sbCopiaCheque, &QPushButton::clicked, this, [this] { sbCopiaChequeClick(); });
    Handlers::connect(sbImpressaoCheque, &QPushButton::clicked, this,
                      [this] { sbImpressaoChequeClick(); });
    Handlers::connect(sbVendasCliente, &QPushButton::clicked, this, [this] { sbVendasClienteClick(); });
    // The handler needs the field and column the signal carries, so the call is wrapped in
    // Handlers::run by hand.
    connect(GridCheques, &DataGrid::titleClicked, this, [this](Field *f, int c) {
        Handlers::run([&] { GridChequesTitleClick(f, c); });
    });
    // Also fires when code changes the tab, as ac_incluirExecute does. Whatever tab is not the
    // cheque tab is treated as the registration tab.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this](int) { Handlers::run([this] {
        if (PaginaExtra->currentWidget() == tshHistorio)
            tshHistorioShow();
        else
            tshCadastroExtraShow();
    }); });
}

// Returns 0 when there is no book. sbInserirClick tests for it; the loading methods pass it on as
// the book to search for.
int TfCadTalaoCheque::idTalao() const
{
    ClientDataSet *ds = DsPrinc();
    return ds->active() && !ds->isEmpty() ? ds->fieldByName(QStringLiteral("ID"))->asInteger() : 0;
}

// The accounts are read again, so changes made since the form was built are picked up. Both filter
// dates return to today, taken from the business clock and not from the workstation's date.
void TfCadTalaoCheque::FormShow()
{
    TfFormBase::FormShow();
    financeLookups().SelecionarContaBancaria(
        QStringLiteral(" and ID_EMPRESA=%1").arg(clientSession().idEmpresa_DM));
    const QDate hoje = businessClock().agora().date();
    dtpInicio->setDate(hoje);
    dtpFinal->setDate(hoje);
    mostraQuantidade();
}

// The base goes first, because it opens the new record that the default values below are written
// into. The cheque tab is hidden, as a book not yet saved has no cheques to show; saving or
// cancelling brings it back.
void TfCadTalaoCheque::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshHistorio), false);
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    ClientDataSet *ds = DsPrinc();
    ds->fieldByName(QStringLiteral("NUM_INICIO"))->setAsInteger(0);
    ds->fieldByName(QStringLiteral("NUM_FIM"))->setAsInteger(0);
    ds->fieldByName(QStringLiteral("DATA_RECEBIDO"))->setAsDate(businessClock().agora().date());
    // No widget on the form offers this field, so it must be set here. The constructor loads books
    // by ID_EMPRESA, and a book without it would not be found again.
    ds->fieldByName(QStringLiteral("ID_EMPRESA"))->setAsInteger(clientSession().idEmpresa_DM);
    DBEditNumInicio->setFocus();
}

// The cheque tab is hidden while the book is being changed, so its cheques cannot be touched
// meanwhile; ac_salvarExecute or ac_cancelarExecute shows it again.
void TfCadTalaoCheque::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshHistorio), false);
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    DBEditNumInicio->setFocus();
}

// The account is checked before the base saves. A refusal leaves the method there, with the record
// still being edited and the cheque tab still hidden. The tab returns only once the base's save
// has come back normally.
void TfCadTalaoCheque::ac_salvarExecute()
{
    ClientDataSet *ds = DsPrinc();
    if (ds->isEditing() && ds->fieldByName(QStringLiteral("ID_BANCO_CONTA"))->asInteger() <= 0) {
        PaginaExtra->setCurrentWidget(tshCadastroExtra);
        recusarTalao(QStringLiteral("Atenção...\nÉ necessário informar a conta bancária."));
    }
    TfFormBase::ac_salvarExecute();
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshHistorio), true);
}

// As with saving, the tab returns only after the base has finished; if the base aborts the cancel,
// editing goes on with the tab hidden.
void TfCadTalaoCheque::ac_cancelarExecute()
{
    TfFormBase::ac_cancelarExecute();
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshHistorio), true);
}

// The profile is applied after the toolbar is set up, so the user's rights have the last word on
// the buttons. tshCadastroExtraShow and tshHistorioShow keep the same order.
void TfCadTalaoCheque::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    mostrarDadosConta();
    barraCadastro(this);
    aplicarPerfil();
}

// Reads the account from the book's record and fetches its bank, branch and contacts. With no
// book, no account, or an account that is not found, the label is cleared, so details of the
// previous account do not stay on screen.
void TfCadTalaoCheque::mostrarDadosConta()
{
    ClientDataSet *ds = DsPrinc();
    const int conta = ds->active() && !ds->isEmpty()
                          ? ds->fieldByName(QStringLiteral("ID_BANCO_CONTA"))->asInteger()
                          : 0;
    ClientDataSet *dados = chequesData().cdsCheque_TalaoDados;
    if (conta <= 0 || !chequesData().SelecionaDadosContaBancaria(conta)) {
        lblDadosConta->clear();
        return;
    }
    auto v = [dados](const char *c) { return dados->fieldByName(QString::fromLatin1(c))->asString(); };
    // All nine values go into one arg call, which replaces the markers in a single pass. A percent
    // sign inside a name or phone is therefore left as text and not taken for a marker.
    lblDadosConta->setText(
        QStringLiteral("Banco : %1 - %2\nCorrentista : %3\nAgência : %4     Conta : %5     %6\n"
                       "Gerente : %7     Telefones : %8  %9")
            .arg(v("BANCO_CODIGO"), v("BANCO_NOME"), v("CORRENTISTA"), v("AGENCIA"), v("NUM_CONTA"),
                 v("xTipoConta"), v("GERENTE"), v("FONE1"), v("FONE2")));
}

// mostrarDadosConta looks at the dataset, not at the box, so the binding must already have stored
// the choice in ID_BANCO_CONTA when this runs.
void TfCadTalaoCheque::DBLcboxContaBancariaClick()
{
    mostrarDadosConta();
}

// The status button follows the right to change, since giving a status changes the cheque.
// Filtering and the print buttons are not affected here.
void TfCadTalaoCheque::aplicarPerfil()
{
    sbInserir->setVisible(NivelIncluir);
    sbAlterar->setVisible(NivelAlterar);
    sbStatus->setVisible(NivelAlterar);
    sbExcluir->setVisible(NivelExcluir);
}

void TfCadTalaoCheque::tshCadastroExtraShow()
{
    barraCadastro(this);
    aplicarPerfil();
}

// Loads the cheques of the book without the filter row's conditions, so a filtered list becomes
// the full one again after an insert, a change or a deletion.
void TfCadTalaoCheque::lerCheques()
{
    chequesData().SelecionaChequeInternoDoTalao(idTalao());
    AtualizaValoresChequeEmitidos();
}

// Builds the heading from the current book, with the range in six digits: 1 to 20 reads "000001 à
// 000020". Then it loads that book's cheques.
void TfCadTalaoCheque::tshHistorioShow()
{
    barraHistorico(this);
    aplicarPerfil();
    ClientDataSet *ds = DsPrinc();
    if (ds->active() && !ds->isEmpty())
        lblCabecalhoTalao->setText(
            QStringLiteral("Talão : %1     Conta : %2     Numeração de : %3 à %4")
                .arg(ds->fieldByName(QStringLiteral("ID"))->asString(),
                     ds->fieldByName(QStringLiteral("lookupBancoConta"))->asString(),
                     Format::formatFloat(QStringLiteral("000000"),
                                         ds->fieldByName(QStringLiteral("NUM_INICIO"))->asInteger()),
                     Format::formatFloat(QStringLiteral("000000"),
                                         ds->fieldByName(QStringLiteral("NUM_FIM"))->asInteger())));
    lerCheques();
}

// Runs after each move to another book. The text filter is cleared because it was typed for the
// previous one. The cheques are loaded only if their tab is in front, which spares a query per
// move elsewhere.
void TfCadTalaoCheque::aposNavegar()
{
    edtObs->clear();
    mostrarDadosConta();
    if (Paginas->currentWidget() == pagCadastro && PaginaExtra->currentWidget() == tshHistorio)
        tshHistorioShow();
}

// The base moves the cursor first and aposNavegar then reads the row it landed on; in the reverse
// order the screen would show the previous book. The three methods below depend on the same order.
void TfCadTalaoCheque::ac_nav_primeiroExecute()
{
    TfFormBase::ac_nav_primeiroExecute();
    aposNavegar();
}

void TfCadTalaoCheque::ac_nav_anteriorExecute()
{
    TfFormBase::ac_nav_anteriorExecute();
    aposNavegar();
}

void TfCadTalaoCheque::ac_nav_proximoExecute()
{
    TfFormBase::ac_nav_proximoExecute();
    aposNavegar();
}

void TfCadTalaoCheque::ac_nav_ultimoExecute()
{
    TfFormBase::ac_nav_ultimoExecute();
    aposNavegar();
}

// Filters the current book's cheques by due dates, and by note text and amount if given. Equal
// dates are accepted, so a single day can be searched. The totals are then recounted for the rows
// found.
void TfCadTalaoCheque::sbFiltraChequesClick()
{
    if (dtpInicio->date() > dtpFinal->date())
        recusarTalao(
            QStringLiteral("Atenção...\nA data inicial deve ser menor ou igual a data final."));
    QString condicao;
    const QString obs = edtObs->text().trimmed();
    if (!obs.isEmpty()) {
        // SearchCondition::sql can reject the typed text with an Error, whose message is shown as
        // an ordinary warning of this screen.
        try {
            condicao += QStringLiteral(" and ")
                        + SearchCondition::sql(QStringLiteral("obs"), SearchCondition::Kind::Text,
                                               SearchCondition::Type::Contains, obs);
        } catch (const AbortError &) {
            // A silent abort is passed on as it is, so it does not turn into a warning in the
            // handler below.
            throw;
        } catch (const Error &e) {
            recusarTalao(e.message());
        }
    }
    // The amount is read as a number first: what was typed never reaches the query.
    if (!edtValor->text().trimmed().isEmpty() && edtValor->value() != 0)
        condicao += QStringLiteral(" and VALOR = ") + Format::roundedText(edtValor->value(), 2);
    // Each piece of the condition begins with " and ", so the pieces can be joined in whatever
    // combination was filled in. An empty note, or an amount that is empty or zero, adds nothing
    // and leaves just the book and the dates.
    chequesData().SelecionaChequeInternoDoTalaoPorDescacao(idTalao(), dtpInicio->date(),
                                                           dtpFinal->date(), condicao);
    AtualizaValoresChequeEmitidos();
}

// Counts and sums the rows loaded at the moment, so after a filter the figures are those of the
// filtered list. Cheques of 100, 250.50 and 49.50 give 3 and 400.00. A closed dataset gives zero
// for both.
void TfCadTalaoCheque::AtualizaValoresChequeEmitidos()
{
    ClientDataSet *ds = chequesInternos();
    int qtd = 0;
    double total = 0;
    if (ds->active()) {
        // The loop moves the cursor that the grid shares, so the row is remembered first; 0 marks
        // an empty list, with nothing to return to.
        const int atual = ds->isEmpty() ? 0 : ds->recNo();
        // Keeps the grid from following the cursor through the whole loop.
        ds->disableControls();
        for (ds->first(); !ds->eof(); ds->next()) {
            ++qtd;
            total += ds->fieldByName(QStringLiteral("VALOR"))->asFloat();
        }
        if (atual > 0)
            ds->setRecNo(atual);
        // Comes after the cursor is back in place, so the grid wakes up on the row the user had
        // selected.
        ds->enableControls();
    }
    LQtdEmitidos->setText(Format::formatFloat(QStringLiteral("0"), qtd));
    LTotalEmitidos->setText(Format::formatFloat(QStringLiteral("R$ #,##0.00"), total));
}

// Finds the cheque by ID and not by position, because a reload can change how many rows there are
// and in which order.
void TfCadTalaoCheque::localizarCheque(int id)
{
    if (id > 0)
        chequesInternos()->locate(QStringLiteral("ID"), id);
}

// Passes the dialog the book and its first and last numbers. After a confirmation the list is read
// again, but the cursor is not moved to the new cheque.
void TfCadTalaoCheque::sbInserirClick()
{
    ClientDataSet *ds = DsPrinc();
    if (idTalao() <= 0)
        recusarTalao(QStringLiteral("Atenção...\nNenhum Talão selecionado."));
    TfChequeIntertoCad dialogo(this);
    dialogo.bInserir = true;
    dialogo.iID_Talao = idTalao();
    dialogo.iNumInicio = ds->fieldByName(QStringLiteral("NUM_INICIO"))->asInteger();
    dialogo.iNumFinal = ds->fieldByName(QStringLiteral("NUM_FIM"))->asInteger();
    // The cheque dataset may still be closed at this point; it is opened before the dialog runs.
    if (!chequesInternos()->active())
        lerCheques();
    ModalRunner::exec(&dialogo);
    // A cancelled dialog leaves the list as it was, including a filter in force.
    if (!dialogo.bConfirmar)
        return;
    lerCheques();
    Messages::information(QStringLiteral("Registro inserido com sucesso."));
}

// The ID is kept before the dialog opens, since lerCheques replaces the rows and the selection has
// to be found again afterwards.
void TfCadTalaoCheque::sbAlterarClick()
{
    const int id = chequeAtual();
    if (id <= 0)
        recusarTalao(QStringLiteral("Atenção...\nNenhum Registro para ser Alterado."));
    ClientDataSet *ds = DsPrinc();
    TfChequeIntertoCad dialogo(this);
    dialogo.bInserir = false;
    dialogo.iID_Talao = idTalao();
    dialogo.iNumInicio = ds->fieldByName(QStringLiteral("NUM_INICIO"))->asInteger();
    dialogo.iNumFinal = ds->fieldByName(QStringLiteral("NUM_FIM"))->asInteger();
    ModalRunner::exec(&dialogo);
    if (!dialogo.bConfirmar)
        return;
    lerCheques();
    localizarCheque(id);
    Messages::information(QStringLiteral("Registro alterado com sucesso."));
}

// Takes the same path as sbAlterarClick, but the dialog receives neither the book nor its number
// range.
void TfCadTalaoCheque::sbStatusClick()
{
    const int id = chequeAtual();
    if (id <= 0)
        recusarTalao(QStringLiteral("Atenção...\nNenhum Registro para ser Alterado."));
    TfChequeInternoStatus dialogo(this);
    ModalRunner::exec(&dialogo);
    if (!dialogo.bConfirmar)
        return;
    lerCheques();
    localizarCheque(id);
    Messages::information(QStringLiteral("Registro alterado com sucesso."));
}

// Nothing is deleted until five gates are passed, in this order: the user's right, a selected
// cheque, the confirmation, no linked payment, and the master password. Each refusal leaves by an
// exception.
void TfCadTalaoCheque::sbExcluirClick()
{
    ScreenRights::exigirEscrita(this, "sbExcluir");
    ClientDataSet *ds = chequesInternos();
    const int id = chequeAtual();
    if (id <= 0)
        recusarTalao(QStringLiteral("Atenção...\nNenhum Registro para ser Excluido."));
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir este registro ?")))
        abortSilently();
    // The three variables are filled by the check below and are used only when it reports a linked
    // payment.
    int pagamento = 0;
    QDate dataPagamento;
    double valorPagamento = 0;
    // A cheque tied to a payment cannot be deleted here. The window names the payment's ID, date
    // and amount, so the user knows which one to reverse first.
    if (chequesData().VerificarChequeVinculado_APagar(clientSession().idEmpresa_DM, id, pagamento,
                                                      dataPagamento, valorPagamento)) {
        TfrmMensagem janela(this);
        // The first arg call puts the number in %1. The second takes two strings and fills the
        // lowest markers left, %2 and %3.
        janela.lblMensagem->setText(
            QStringLiteral("Atenção... Cheque Vinculado ao Pagamento ID:%1 | Data Pagto. %2 | "
                           "Valor : %3, antes de excluir estorne o Pagamento relacionado.")
                .arg(pagamento)
                .arg(Format::formatDate(QStringLiteral("dd/mm/yyyy"), dataPagamento),
                     Format::formatFloat(QStringLiteral("R$#,##0.00"), valorPagamento)));
        janela.lblMensagem->setStyleSheet(QStringLiteral("background-color: #fff3a0;"));
        janela.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
        janela.sLabel009Mens->setText(QStringLiteral("Modulo - TALÃO DE CHEQUE"));
        janela.BBOK->setVisible(true);
        ModalRunner::exec(&janela);
        abortSilently();
    }
    if (!askMasterPassword(this, QStringLiteral("Excluir o cheque %1 do talão").arg(id)))
        abortSilently();
    // Collects the row's stored fields for the log while the row is still at hand, as in "ID:7 |
    // NUM_CHEQUE:125 | ". Fields for which isData is false are left out.
    QString campos;
    for (int i = 0; i < ds->fieldCount(); ++i) {
        const Field *f = ds->field(i);
        if (f->isData())
            campos += f->fieldName() + QLatin1Char(':') + f->asString() + QStringLiteral(" | ");
    }
    const int numero = ds->fieldByName(QStringLiteral("NUM_CHEQUE"))->asInteger();
    // Zero or less means the cheque points to no statement row, and the lookup below is skipped.
    const int linha = ds->fieldByName(QStringLiteral("ID_BANCO_CONTA_EXTRATO"))->asInteger();
    SqlConnection &c = *serverConnections().Conexao;
    // Declared outside the try because the balance is recomputed after it. conta stays 0 unless
    // the statement row is found, so it also serves as the sign that there is one.
    int conta = 0;
    QDate dia;
    try {
        // The cheque and its statement row go together.
        SqlTransaction tx(c);
        if (linha > 0) {
            // The account and date must be read before the row is deleted; afterwards there would
            // be nothing to tell which balances to recompute.
            QSqlQuery q = c.query(QStringLiteral("select ID_BANCO_CONTA, DATA from "
                                                 "BANCO_CONTA_EXTRATO where ID = :pa0"),
                                  {linha});
            if (q.next()) {
                conta = q.value(0).toInt();
                dia = q.value(1).toDate();
            }
        }
        if (conta > 0)
            c.execute(QStringLiteral("delete from BANCO_CONTA_EXTRATO where ID = :pa0"), {linha});
        else
            Messages::warning(QStringLiteral("Atenção o cheque número: %1 não foi encontrado no "
                                             "lancamentos bancarios! Não será excluido!.")
                                  .arg(numero));
        c.execute(QStringLiteral("delete from CHEQUE_INTERNO where ID = :pa0"), {id});
        clientSession().ExecutaSQLLog(IDUsuario, QStringLiteral("D"), campos,
                                      businessClock().agora(), QStringLiteral("Cheque_Interno"));
        // Reached only when the deletes and the log call have gone through; a DatabaseError from
        // them jumps past it to the handler.
        tx.commit();
    } catch (const DatabaseError &e) {
        Messages::error(QStringLiteral("Erro ao Excluir : \n") + e.message());
        // Leaves the method, so after a failure neither the balance is recomputed nor the success
        // message shown.
        abortSilently();
    }
    // Taking a row out of the statement changes the running balance from its day onward. If the
    // row was dated the 10th, balances are redone from the 10th, not from the start of the
    // account. This waits until the deletion is committed.
    if (conta > 0)
        bankingData().RefazSaldoContaAPartirDe(conta, clientSession().idEmpresa_DM, dia);
    lerCheques();
    Messages::information(QStringLiteral("Registro excluido com sucesso."));
}

// Sorts the grid through the base and also records the matching order for sbVendasClienteClick.
// Clicking VALOR, for example, stores " Order By 8". The numbers are column positions in the
// report's query, so a change to that query's column list must be carried over to this table.
void TfCadTalaoCheque::GridChequesTitleClick(Field *field, int column)
{
    GridTitleClick(GridCheques, field, column);
    // The report follows the list's order (positions of the cheque report's columns).
    static const std::pair<const char *, const char *> ordens[] = {
        {"ID", " Order By 1"},          {"NUM_CHEQUE", " Order By 5"},
        {"EMISSAO", " Order By 6"},     {"VENCIMENTO", " Order By 7"},
        {"DATA_STATUS", " Order By 12"}, {"VALOR", " Order By 8"},
        {"NOMINAL_A", " Order By 9"},
    };
    // Set before the search, so a null field or a column missing from the table, such as xStatus,
    // falls back to the order by position 5.
    sOrdemRelatorio = QStringLiteral(" Order By 5");
    for (const auto &[nome, ordem] : ordens)
        if (field && field->fieldName() == QLatin1String(nome))
            sOrdemRelatorio = QString::fromLatin1(ordem);
}

// Prints the selected cheque. The preview opens only if PrepararCopia succeeds; sbCopiaChequeClick
// does the same but passes true as the last argument.
void TfCadTalaoCheque::ac_imprimirExecute()
{
    TfFormBase::ac_imprimirExecute();
    const int id = chequeAtual();
    if (id <= 0)
        recusarTalao(QStringLiteral("Atenção...\nNenhum Registro para ser visualizado."));
    TfRelCopiaChequeInterno relatorio;
    if (relatorio.PrepararCopia(idTalao(), id, false))
        relatorio.Visualizar(this);
}

void TfCadTalaoCheque::sbCopiaChequeClick()
{
    const int id = chequeAtual();
    if (id <= 0)
        recusarTalao(QStringLiteral("Atenção...\nNenhum Registro para ser visualizado."));
    TfRelCopiaChequeInterno relatorio;
    if (relatorio.PrepararCopia(idTalao(), id, true))
        relatorio.Visualizar(this);
}

// Asks which layout to use before preparing the sheet. Closing the dialog without confirming
// prints nothing.
void TfCadTalaoCheque::sbImpressaoChequeClick()
{
    const int id = chequeAtual();
    if (id <= 0)
        recusarTalao(QStringLiteral("Atenção...\nNenhum Registro para ser visualizado."));
    TfParamRelDinamico escolha(this);
    escolha.setWindowTitle(QStringLiteral("Escolha o Parâmetro :"));
    // The order of these items matters, because the choice is read by position: index 0 is the
    // cheque book layout, and index 1 passes true to PrepararFolha.
    escolha.rgTipoParam->setItems(
        {QStringLiteral("Impressão Talão"), QStringLiteral("Impressão Formulário")});
    escolha.rgTipoParam->setItemIndex(0);
    ModalRunner::exec(&escolha);
    if (!escolha.bConfirmado)
        return;
    TfRelCopiaChequeInterno relatorio;
    if (relatorio.PrepararFolha(idTalao(), id, escolha.rgTipoParam->itemIndex() == 1))
        relatorio.Visualizar(this);
}

// Reports on the whole current book: the query receives the book's ID and the order left by the
// last title click, but not the dates, text or amount of the filter row.
void TfCadTalaoCheque::sbVendasClienteClick()
{
    TfParamRelDinamico escolha(this);
    escolha.setWindowTitle(QStringLiteral("Escolha o Parâmetro :"));
    escolha.rgTipoParam->setItems(
        {QStringLiteral("Impressão - Simples"), QStringLiteral("Impressão - Detalhada")});
    escolha.rgTipoParam->setItemIndex(0);
    ModalRunner::exec(&escolha);
    if (!escolha.bConfirmado)
        return;
    // The query runs before the report is built, so an empty result ends with a warning and no
    // blank preview.
    if (!financeReportsData().SelectionaRelChequeInternosEmitidos(
            QStringLiteral(" and CHT.ID=%1").arg(idTalao()), sOrdemRelatorio)) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum Registro para ser visualizado."));
        return;
    }
    // Index 1, the second item above, asks for the detailed form; index 0 gives the simple one.
    TfRelChequeInternoTalao relatorio(escolha.rgTipoParam->itemIndex() == 1);
    relatorio.PreviewModal(this);
}

// The variable exists for its initializer, which registers the screen while the program's static
// objects are being set up, without a call from elsewhere.
static const bool registeredTfCadTalaoCheque = ScreenRegistry::add<TfCadTalaoCheque>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfCadTalaoCheque = ScreenRights::declararEscritas(
    "TfCadTalaoCheque",
    {
        {QStringLiteral("sbExcluir"), ScreenRights::Operacao::Excluir},
    });
