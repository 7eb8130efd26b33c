/*
 * Runs the screen for customers' cheques: search, registration, passing a cheque on to a third
 * party, and its return with the payments that settle it. The datasets belong to chequesData(),
 * and the extra tabs reread their rows by the ID of the cheque the list stands on. The form base
 * saves the cheque itself; a passing-on, and the removal of a return, are written with direct SQL
 * in one transaction with the cheque's flag. marcarCheque then brings the flag in the screen's
 * copy into line, and the passing-on buttons are set from that copy.
 */
#include "finance/banking/cheques/CadCheque_Externo.h"
#include "core/ScreenRights.h"

#include "core/FormBaseConsulta.h"
#include "core/FormSupport.h"
#include "core/ScreenRegistry.h"
#include "core/SenhaMaster.h"
#include "core/Utilities.h"
#include "finance/accounts/receivables/RelComprovantePagtoAReceber.h"
#include "finance/banking/cheques/ChequesData.h"
#include "finance/banking/cheques/LancamentosChequeDevolvidoBaixa.h"
#include "finance/banking/cheques/LancamentosChequeDevolvidoCad.h"
#include "finance/banking/cheques/ReturnedChequeSettlement.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/WaitCursor.h"
#include "screens/ConsultaBanco.h"
#include "screens/ConsultaCliente.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "data/PostingAccounts.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"
#include "data/FinanceLookups.h"
#include "core/PartyLookups.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QThread>
#include <QVBoxLayout>

namespace {

// This and the three functions below are short names for datasets owned by chequesData(). Their
// current row and edit state are shared by the methods of this screen, so moving or closing one of
// them affects the code that runs afterwards.
ClientDataSet *cheques()
{
    return chequesData().cdsCheque_Externo;
}

ClientDataSet *repasse()
{
    return chequesData().cdsCheque_Externo_Repassado;
}

ClientDataSet *devolvido()
{
    return chequesData().cdsCheque_Externo_Devolvido;
}

ClientDataSet *pagamentos()
{
    return chequesData().cdsCheque_Externo_Dev_Pagto;
}

// For columns the code counts on. Where a column may be absent, the code calls findField instead
// and tests the result.
Field *campo(ClientDataSet *ds, const char *nome)
{
    return ds->fieldByName(QString::fromLatin1(nome));
}

// The usual guard before a current row is read: a closed dataset and an open one without rows both
// give false. active is tested first, so isEmpty is not asked of a closed dataset.
bool temLinha(ClientDataSet *ds)
{
    return ds->active() && !ds->isEmpty();
}

QComboBox *comboItens(QWidget *pai, const char *nome, const QStringList &itens)
{
    QComboBox *c = NamedWidgets::combo(pai, nome);
    c->addItems(itens);
    return c;
}

// Refuses the action: the message, the focus where the user must act, nothing written.
[[noreturn]] void recusar(const QString &texto, QWidget *foco = nullptr)
{
    Messages::warning(texto);
    if (foco)
        foco->setFocus();
    // Leaves by an exception, which is what stops the caller: the code after a recusar can rely on
    // the condition tested before it.
    abortSilently();
}

// A field whose text cannot be produced gives an empty text, so one such column does not stop the
// audit entry from being built.
QString textoDoCampo(const Field *f)
{
    try {
        return f->asString();
    } catch (const Error &) {
        return QString();
    }
}

// "NAME:value | " for every column of the dataset's current row.
QString textoDaLinha(ClientDataSet *ds)
{
    QString texto;
    // Columns for which isData is false are skipped. A row with ID 7 and MOTIVO X gives "ID:7 |
    // MOTIVO:X | ", with the separator after the last column too.
    for (Field *f : ds->fields())
        if (f->isData())
            texto += f->fieldName() + QLatin1Char(':') + textoDoCampo(f) + QStringLiteral(" | ");
    return texto;
}

int usuarioAtual()
{
    return FormSession::loggedUser().id;
}

// Writes the audit entry with the user, the action (I, U or D in this screen), the text, the time
// and the table. The callers run it before their commit, so an error raised here keeps the change
// from being committed.
void auditar(const QString &acao, const QString &texto, const QString &tabela)
{
    clientSession().ExecutaSQLLog(usuarioAtual(), acao, texto, businessClock().agora(), tabela);
}

} // namespace

// The order of the steps matters: the lookups and an empty cheque list are loaded first, then
// titles and formats are put on the fields, then the grid and the tabs are built on them. The
// change of tab is connected last, when the controls it works with exist.
TfCadCheque_Externo::TfCadCheque_Externo(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadCheque_Externo"));
    setWindowTitle(QStringLiteral("Cheque Cliente"));
    ClientDataSet *ds = cheques();
    // The bank list is shared, so it is opened only if it is not open already.
    if (!financeLookups().cdsBanco->active())
        financeLookups().cdsBanco->open();
    partyLookups().LocalizaCliente_Lookup(
              QStringLiteral(" and C.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM),
              QStringLiteral(" order by C.NOME"));
    // Nothing is listed until the user searches.
    chequesData().SelecionarChequeExterno(QStringLiteral("and id= -1 and id_empresa = -1"), QString());
    // findField lets a column that the dataset does not have be passed over, while the others
    // still get their titles.
    for (const auto &[c, titulo] :
         {std::pair{"NUM_CHEQUE", "Nº Cheque"}, {"EMISSAO", "Emissão"},
          {"VENCIMENTO", "Vencimento"}, {"xValor", "Valor"}, {"CORRENTISTA", "Correntista"},
          {"xCH_Repassado", "Repassado"}, {"xCH_Devolvido", "Devolvido"},
          {"AVALISTA_TERCEIRO", "Avalista/Terceiro"}})
        if (Field *f = ds->findField(QString::fromLatin1(c)))
            f->setDisplayLabel(QString::fromUtf8(titulo));
    if (Field *f = ds->findField(QStringLiteral("NUM_CHEQUE")))
        f->setDisplayFormat(QStringLiteral("000000"));
    setDsPrinc(ds);
    Grid->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("NUM_CHEQUE"), QStringLiteral("EMISSAO"),
         QStringLiteral("VENCIMENTO"), QStringLiteral("xValor"), QStringLiteral("CPF"),
         QStringLiteral("CNPJ"), QStringLiteral("CORRENTISTA"), QStringLiteral("xCH_Repassado"),
         QStringLiteral("xCH_Devolvido"), QStringLiteral("AVALISTA_TERCEIRO")});
    GridExportacao = Grid;

    construirConsulta();
    construirCheque();
    construirRepasse();
    construirDevolvido();
    PaginaExtra->setVisible(true);

    // Each change of tab reloads what the new tab shows. It is connected after the three builders,
    // so adding the third page cannot call a Show method whose controls have not been created.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this](int) {
        Handlers::run([this] {
            QWidget *aba = PaginaExtra->currentWidget();
            if (aba == tshHistorio)
                tshHistorioShow();
            else if (aba == tshDevolvido)
                tshDevolvidoShow();
            else
                tshCadastroExtraShow();
        });
    });
    // Both ends of the period start as today, so a first search by period covers a single day.
    const QDate hoje = businessClock().agora().date();
    dtpInicio->setDate(hoje);
    dtpFinal->setDate(hoje);
}

// --- construction --------------------------------------------------------------------------

void TfCadCheque_Externo::construirConsulta()
{
    auto *barra = new QFrame(pagConsulta);
    barra->setObjectName(QStringLiteral("pnlPesquisaCheque"));
    auto *g = new QGridLayout(barra);
    g->setContentsMargins(4, 4, 4, 4);
    rgTipoPesquisa = new RadioGroup(QStringLiteral(" Tipo de Pesquisa "), barra);
    rgTipoPesquisa->setObjectName(QStringLiteral("rgTipoPesquisa"));
    rgTipoPesquisa->setItems({QStringLiteral("Período"), QStringLiteral("Campos")});
    g->addWidget(rgTipoPesquisa, 0, 0, 2, 1);
    rgDataPesquisa = new RadioGroup(QStringLiteral(" Data "), barra);
    rgDataPesquisa->setObjectName(QStringLiteral("rgDataPesquisa"));
    rgDataPesquisa->setItems({QStringLiteral("Emissão"), QStringLiteral("Vencimento")});
    // The due date is preselected. condicaoCheques reads index 0 as the issue date and any other
    // index as the due date.
    rgDataPesquisa->setItemIndex(1);
    g->addWidget(rgDataPesquisa, 0, 1, 2, 1);
    dtpInicio = NamedWidgets::campoData(barra, "dtpInicio");
    dtpFinal = NamedWidgets::campoData(barra, "dtpFinal");
    g->addWidget(NamedWidgets::rotulo(QStringLiteral("Período de :"), barra), 0, 2);
    g->addWidget(dtpInicio, 1, 2);
    g->addWidget(NamedWidgets::rotulo(QStringLiteral("à"), barra), 1, 3);
    g->addWidget(dtpFinal, 1, 4);
    cboxFiltroTipoPessoa = comboItens(barra, "cboxFiltroTipoPessoa",
                                 {QStringLiteral("Nenhum"), QStringLiteral("Fisica"),
                                  QStringLiteral("Juridica")});
    // Positions count here, not texts: condicaoCheques reads index 1 as Sim, 2 as Não and adds no
    // condition for 0. A new item must not shift these.
    const QStringList simNao{QStringLiteral("Nenhum"), QStringLiteral("Sim"), QStringLiteral("Não")};
    cboxFiltroRepassado = comboItens(barra, "cboxFiltroRepassado", simNao);
    cboxFiltroDevolvido = comboItens(barra, "cboxFiltroDevolvido", simNao);
    g->addWidget(NamedWidgets::rotulo(QStringLiteral("Tipo Pessoa :"), barra), 0, 5);
    g->addWidget(cboxFiltroTipoPessoa, 1, 5);
    g->addWidget(NamedWidgets::rotulo(QStringLiteral("Repassado :"), barra), 0, 6);
    g->addWidget(cboxFiltroRepassado, 1, 6);
    g->addWidget(NamedWidgets::rotulo(QStringLiteral("Devolvido :"), barra), 0, 7);
    g->addWidget(cboxFiltroDevolvido, 1, 7);
    g->setColumnStretch(8, 1);
    // Index 0 puts the bar above what the form base has already laid out on the page. The cast
    // leaves the page's layout alone if it is not a vertical box.
    if (auto *l = qobject_cast<QVBoxLayout *>(pagConsulta->layout()))
        l->insertWidget(0, barra);
    Handlers::connect(rgTipoPesquisa, &RadioGroup::itemIndexChanged, this,
                      [this] { rgTipoPesquisaClick(); });
}

void TfCadCheque_Externo::construirCheque()
{
    ClientDataSet *ds = cheques();
    PaginaExtra->setTabText(PaginaExtra->indexOf(tshCadastroExtra), QStringLiteral("Cheque"));
    // GroupBox1 comes from the form base with a place in another layout. It is taken out of there
    // first, because further down it is placed beside gbInformacoes on the cheque tab.
    if (QWidget *pai = GroupBox1->parentWidget(); pai && pai->layout())
        pai->layout()->removeWidget(GroupBox1);
    GroupBox1->setTitle(QStringLiteral("  Dados do Cheque  "));
    auto *aba = new QVBoxLayout(tshCadastroExtra);
    auto *g = new QGridLayout(GroupBox1);
    g->setHorizontalSpacing(8);

    DBEditID = criarCampo(GroupBox1, "DBEditID", ds, "ID");
    DBEditID->setReadOnly(true);
    DBEditID->setMaximumWidth(90);
    g->addWidget(NamedWidgets::rotulo(QStringLiteral("ID"), GroupBox1), 0, 0);
    g->addWidget(DBEditID, 0, 1);

    // Bank: its code, the lookup and the search.
    edtCodigoBanco = new QLineEdit(GroupBox1);
    edtCodigoBanco->setObjectName(QStringLiteral("edtCodigoBanco"));
    edtCodigoBanco->setMaximumWidth(60);
    edtCodigoBanco->setMaxLength(3);
    dbl_ID_Banco = NamedWidgets::combo(GroupBox1, "dbl_ID_Banco");
    // The combo shows NOME but stores the bank's ID in ID_BANCO. The code box beside it is not
    // bound to a field: the code of this screen keeps it in step, from ID to code when a row is
    // shown and from code to ID on Enter.
    FieldBinding::bindLookup(dbl_ID_Banco, ds, QStringLiteral("ID_BANCO"),
                             financeLookups().cdsBanco, QStringLiteral("ID"),
                             QStringLiteral("NOME"));
    sbConsultaBanco = NamedWidgets::botao(QStringLiteral("..."), GroupBox1, "sbConsultaBanco");
    sbConsultaBanco->setMaximumWidth(30);
    auto *banco = new QHBoxLayout;
    banco->addWidget(edtCodigoBanco);
    banco->addWidget(dbl_ID_Banco, 1);
    banco->addWidget(sbConsultaBanco);
    g->addWidget(NamedWidgets::rotulo(QStringLiteral("Banco"), GroupBox1), 1, 0);
    g->addLayout(banco, 1, 1, 1, 5);

    // Customer: its code, the lookup and the search.
    DBEditID_Cliente = new QLineEdit(GroupBox1);
    // Not bound to a field, unlike the boxes made by criarCampo. bancoSegueCheque and
    // clienteEscolhido write the customer's ID into it, and on Enter it is read as the ID to look
    // up.
    DBEditID_Cliente->setObjectName(QStringLiteral("DBEditID_Cliente"));
    DBEditID_Cliente->setMaximumWidth(60);
    dbl_id_Cliente = NamedWidgets::combo(GroupBox1, "dbl_id_Cliente");
    FieldBinding::bindLookup(dbl_id_Cliente, ds, QStringLiteral("ID_CLIENTE"),
                             partyLookups().cdsClienteLookup, QStringLiteral("ID"),
                             QStringLiteral("NOME"));
    sbConsultaCliente = NamedWidgets::botao(QStringLiteral("..."), GroupBox1, "sbConsultaCliente");
    sbConsultaCliente->setMaximumWidth(30);
    auto *cliente = new QHBoxLayout;
    cliente->addWidget(DBEditID_Cliente);
    cliente->addWidget(dbl_id_Cliente, 1);
    cliente->addWidget(sbConsultaCliente);
    g->addWidget(NamedWidgets::rotulo(QStringLiteral("Cliente"), GroupBox1), 2, 0);
    g->addLayout(cliente, 2, 1, 1, 5);

    dbrgTipoPessoa = new RadioGroup(QStringLiteral(" Tipo Pessoa "), GroupBox1);
    dbrgTipoPessoa->setObjectName(QStringLiteral("dbrgTipoPessoa"));
    dbrgTipoPessoa->setItems({QStringLiteral("Pessoa Fisica"), QStringLiteral("Pessoa Juridica")});
    // Gives the stored value of each item in order: the first stores F, the second J. These are
    // the letters that the Tipo Pessoa filter of the search compares with.
    FieldBinding::bind(dbrgTipoPessoa, ds, QStringLiteral("PF_PJ"),
                       {QStringLiteral("F"), QStringLiteral("J")});
    // The two choices side by side.
    if (auto *caixa = qobject_cast<QBoxLayout *>(dbrgTipoPessoa->layout()))
        caixa->setDirection(QBoxLayout::LeftToRight);
    g->addWidget(dbrgTipoPessoa, 3, 0, 1, 2);
    DBEditCPF = criarCampo(GroupBox1, "DBEditCPF", ds, "CPF");
    DBEditCNPJ = criarCampo(GroupBox1, "DBEditCNPJ", ds, "CNPJ");
    g->addWidget(NamedWidgets::rotulo(QStringLiteral("CPF"), GroupBox1), 3, 2);
    g->addWidget(DBEditCPF, 3, 3);
    g->addWidget(NamedWidgets::rotulo(QStringLiteral("CNPJ"), GroupBox1), 3, 4);
    g->addWidget(DBEditCNPJ, 3, 5);

    DBEditAgencia = criarCampo(GroupBox1, "DBEditAgencia", ds, "AGENCIA");
    DBEditConta = criarCampo(GroupBox1, "DBEditConta", ds, "NUM_CONTA");
    DBEditCorrentista = criarCampo(GroupBox1, "DBEditCorrentista", ds, "CORRENTISTA");
    setUpperCaseInput(DBEditCorrentista);
    DBEditNum_Cheque = criarCampo(GroupBox1, "DBEditNum_Cheque", ds, "NUM_CHEQUE");
    DBEditEmissao = NamedWidgets::campoData(GroupBox1, "DBEditEmissao");
    FieldBinding::bind(DBEditEmissao, ds, QStringLiteral("EMISSAO"));
    DBEditVencimento = NamedWidgets::campoData(GroupBox1, "DBEditVencimento");
    FieldBinding::bind(DBEditVencimento, ds, QStringLiteral("VENCIMENTO"));
    // Bound to VALOR like the other boxes, but its text is rewritten by mostrarValor when the
    // focus leaves it and when another cheque is shown, so the amount appears with two decimals.
    DBEditValorCheque = criarCampo(GroupBox1, "DBEditValorCheque", ds, "VALOR");
    DBEditValorCheque->setAlignment(Qt::AlignRight);
    DBEditNomialA = criarCampo(GroupBox1, "DBEditNomialA", ds, "NOMINAL_A");
    setUpperCaseInput(DBEditNomialA);
    DBEditAvalistaTerceiros = criarCampo(GroupBox1, "DBEditAvalistaTerceiros", ds, "AVALISTA_TERCEIRO");
    setUpperCaseInput(DBEditAvalistaTerceiros);
    DBEditNum_Nota = criarCampo(GroupBox1, "DBEditNum_Nota", ds, "NUM_NOTA");
    dbl_Id_Vendedor = NamedWidgets::combo(GroupBox1, "dbl_Id_Vendedor");
    FieldBinding::bindLookup(dbl_Id_Vendedor, ds, QStringLiteral("ID_VENDEDOR"),
                             partyLookups().cdsVendedor, QStringLiteral("ID"), QStringLiteral("NOME"));
    DBEditDataAlt = criarCampo(GroupBox1, "DBEditDataAlt", ds, "DATA_ALT");
    DBEditDtCadastro = criarCampo(GroupBox1, "DBEditDtCadastro", ds, "DTCADASTRO");
    // The code fills both dates, the registration date on a new cheque and the date of change on
    // each save, so the user can only read them.
    for (QLineEdit *e : {DBEditDataAlt, DBEditDtCadastro})
        e->setReadOnly(true);
    g->addWidget(NamedWidgets::rotulo(QStringLiteral("Data Cadastro"), GroupBox1), 0, 2);
    g->addWidget(DBEditDtCadastro, 0, 3);
    g->addWidget(NamedWidgets::rotulo(QStringLiteral("Data Alteração"), GroupBox1), 0, 4);
    g->addWidget(DBEditDataAlt, 0, 5);

    // Three label-and-field pairs a row; the flags stand beside the cheque.
    auto poe = [&](int linha, int coluna, const QString &texto, QWidget *w, int largura = 1) {
        // Each pair takes two grid columns, so pair 2 has its label in column 4 and its field in
        // column 5. largura counts pairs, and the field spans all of them except its own label:
        // with 3, as for Correntista, it covers 3 * 2 - 1 = 5 columns.
        g->addWidget(NamedWidgets::rotulo(texto, GroupBox1), linha, coluna * 2);
        g->addWidget(w, linha, coluna * 2 + 1, 1, largura * 2 - 1);
    };
    poe(4, 0, QStringLiteral("Agência"), DBEditAgencia);
    poe(4, 1, QStringLiteral("Conta"), DBEditConta);
    poe(4, 2, QStringLiteral("Nº Cheque"), DBEditNum_Cheque);
    poe(5, 0, QStringLiteral("Correntista"), DBEditCorrentista, 3);
    poe(6, 0, QStringLiteral("Emissão"), DBEditEmissao);
    poe(6, 1, QStringLiteral("Vencimento"), DBEditVencimento);
    poe(6, 2, QStringLiteral("Valor do Cheque"), DBEditValorCheque);
    poe(7, 0, QStringLiteral("Nominal a"), DBEditNomialA);
    poe(7, 1, QStringLiteral("Avalista / Terceiros"), DBEditAvalistaTerceiros, 2);
    poe(8, 0, QStringLiteral("Nº da Nota"), DBEditNum_Nota);
    DBEditNum_Nota->setToolTip(QStringLiteral("Nº da Nota correspondente ao cheque"));
    poe(8, 1, QStringLiteral("Vendedor"), dbl_Id_Vendedor, 2);
    DBMemoObs = new QPlainTextEdit(GroupBox1);
    DBMemoObs->setObjectName(QStringLiteral("DBMemoObs"));
    DBMemoObs->setMaximumHeight(44);
    FieldBinding::bind(DBMemoObs, ds, QStringLiteral("OBS"));
    poe(9, 0, QStringLiteral("Obs."), DBMemoObs, 3);
    // The odd columns hold the fields, so they take up the spare width while the label columns
    // stay narrow.
    for (int c : {1, 3, 5})
        g->setColumnStretch(c, 1);

    gbInformacoes = new QGroupBox(QStringLiteral(" Informações "), tshCadastroExtra);
    gbInformacoes->setObjectName(QStringLiteral("gbInformacoes"));
    // Disabled as a whole: the user sees the flags but cannot tick them. The passed-on and
    // returned flags change only along with their own rows, through the actions on the other two
    // tabs.
    gbInformacoes->setEnabled(false);
    auto *info = new QVBoxLayout(gbInformacoes);
    auto marca = [&](const char *nome, const QString &texto, const char *coluna) {
        auto *b = new QCheckBox(texto, gbInformacoes);
        b->setObjectName(QString::fromLatin1(nome));
        FieldBinding::bind(b, ds, QString::fromLatin1(coluna));
        info->addWidget(b);
        return b;
    };
    DBCheckDevolvido = marca("DBCheckDevolvido", QStringLiteral("Cheque Devolvido."), "CH_DEVOLVIDO");
    DBCheckRepassado = marca("DBCheckRepassado", QStringLiteral("Cheque Repassado para terceiros."),
                             "CH_REPASSADO");
    DBCheckDepositado = marca("DBCheckDepositado", QStringLiteral("Cheque Depositado."), "CH_DEPOSITADO");
    DBCheckAntecipado = marca("DBCheckAntecipado", QStringLiteral("Cheque Antecipado"), "CH_ANTECIPADO");
    LOperacao = new QLabel(QStringLiteral("Nº da Conta da Operação :"), gbInformacoes);
    LOperacao->setObjectName(QStringLiteral("LOperacao"));
    LContaOperacao = new QLabel(gbInformacoes);
    LContaOperacao->setObjectName(QStringLiteral("LContaOperacao"));
    LContaOperacao->setStyleSheet(QStringLiteral("font-weight: bold;"));
    info->addWidget(LOperacao);
    info->addWidget(LContaOperacao);
    info->addStretch(1);
    auto *lado = new QHBoxLayout;
    lado->addWidget(GroupBox1, 1);
    lado->addWidget(gbInformacoes);
    aba->addLayout(lado);
    aba->addStretch(1);

    // Enter on a code looks it up instead of moving on.
    edtCodigoBanco->setProperty("handlesEnter", true);
    DBEditID_Cliente->setProperty("handlesEnter", true);
    Handlers::onFocusOut(dbl_ID_Banco, [this] { dbl_ID_BancoExit(); });
    Handlers::connect(edtCodigoBanco, &QLineEdit::returnPressed, this,
                      [this] { edtCodigoBancoKeyPress(); });
    Handlers::connect(sbConsultaBanco, &QPushButton::clicked, this, [this] { sbConsultaBancoClick(); });
    Handlers::connect(sbConsultaCliente, &QPushButton::clicked, this,
                      [this] { sbConsultaClienteClick(); });
    Handlers::connect(DBEditID_Cliente, &QLineEdit::returnPressed, this,
                      [this] { DBEditID_ClienteKeyPress(); });
    // Connected both to the choice of an item and to the loss of focus, so a customer picked
    // without the activated signal is noticed too. dbl_id_ClienteClick can therefore run more than
    // once for the same customer.
    Handlers::connect(dbl_id_Cliente, &QComboBox::activated, this, [this] { dbl_id_ClienteClick(); });
    Handlers::onFocusOut(dbl_id_Cliente, [this] { dbl_id_ClienteClick(); });
    Handlers::connect(dbrgTipoPessoa, &RadioGroup::itemIndexChanged, this,
                      [this] { dbrgTipoPessoaExit(); });
    Handlers::onFocusOut(DBEditCPF, [this] { DBEditCPFExit(); });
    Handlers::onFocusOut(DBEditValorCheque, [this] { mostrarValor(); });
    Handlers::onFocusOut(DBEditCNPJ, [this] { DBEditCNPJExit(); });
}

void TfCadCheque_Externo::construirRepasse()
{
    ClientDataSet *ds = repasse();
    // tshHistorio is a page of the form base. This screen gives it the caption and the controls
    // for the passing-on of a cheque.
    PaginaExtra->setTabText(PaginaExtra->indexOf(tshHistorio), QStringLiteral("Repasse do Cheque"));
    auto *v = new QVBoxLayout(tshHistorio);
    lblChequeRepasse = new QLabel(tshHistorio);
    lblChequeRepasse->setObjectName(QStringLiteral("lblChequeRepasse"));
    lblChequeRepasse->setStyleSheet(QStringLiteral("font-weight: bold;"));
    v->addWidget(lblChequeRepasse);
    auto *botoes = new QHBoxLayout;
    sbInserirRepasse = NamedWidgets::botao(QStringLiteral("Inserir"), tshHistorio, "sbInserirRepasse");
    sbAlterarRepasse = NamedWidgets::botao(QStringLiteral("Alterar"), tshHistorio, "sbAlterarRepasse");
    sbExcluirRepasse = NamedWidgets::botao(QStringLiteral("Excluir"), tshHistorio, "sbExcluirRepasse");
    sbCancelarRepasse = NamedWidgets::botao(QStringLiteral("Cancelar"), tshHistorio, "sbCancelarRepasse");
    sbSalvarRepasse = NamedWidgets::botao(QStringLiteral("Salvar"), tshHistorio, "sbSalvarRepasse");
    for (QPushButton *b : {sbInserirRepasse, sbAlterarRepasse, sbExcluirRepasse, sbCancelarRepasse,
                           sbSalvarRepasse})
        botoes->addWidget(b);
    botoes->addStretch(1);
    v->addLayout(botoes);
    painelDadosRepasse = new QGroupBox(QStringLiteral(" Dados do Repasse "), tshHistorio);
    painelDadosRepasse->setObjectName(QStringLiteral("painelDadosRepasse"));
    auto *g = new QGridLayout(painelDadosRepasse);
    DBEditDataRepasse = NamedWidgets::campoData(painelDadosRepasse, "DBEditDataRepasse");
    FieldBinding::bind(DBEditDataRepasse, ds, QStringLiteral("DATA_REPASSE"));
    DBEditNomeRepasse = criarCampo(painelDadosRepasse, "DBEditNomeRepasse", ds, "NOME_REPASSE");
    setUpperCaseInput(DBEditNomeRepasse);
    DBEditMotivoRepasse = criarCampo(painelDadosRepasse, "DBEditMotivoRepasse", ds, "MOTIVO");
    g->addWidget(NamedWidgets::rotulo(QStringLiteral("Data Repasse"), painelDadosRepasse), 0, 0);
    g->addWidget(DBEditDataRepasse, 0, 1, Qt::AlignLeft);
    g->addWidget(NamedWidgets::rotulo(QStringLiteral("Nome para quem repassou"), painelDadosRepasse), 1, 0);
    g->addWidget(DBEditNomeRepasse, 1, 1);
    g->addWidget(NamedWidgets::rotulo(QStringLiteral("Motivo do Repasse"), painelDadosRepasse), 2, 0);
    g->addWidget(DBEditMotivoRepasse, 2, 1);
    g->setColumnStretch(1, 1);
    // Locked until Inserir or Alterar puts a row in entry; Salvar and Cancelar lock it again, as
    // does each showing of the tab.
    painelDadosRepasse->setEnabled(false);
    v->addWidget(painelDadosRepasse);
    v->addStretch(1);

    Handlers::connect(sbInserirRepasse, &QPushButton::clicked, this, [this] { sbInserirRepasseClick(); });
    Handlers::connect(sbAlterarRepasse, &QPushButton::clicked, this, [this] { sbAlterarRepasseClick(); });
    Handlers::connect(sbExcluirRepasse, &QPushButton::clicked, this, [this] { sbExcluirRepasseClick(); });
    Handlers::connect(sbCancelarRepasse, &QPushButton::clicked, this,
                      [this] { sbCancelarRepasseClick(); });
    Handlers::connect(sbSalvarRepasse, &QPushButton::clicked, this, [this] { sbSalvarRepasseClick(); });
}

void TfCadCheque_Externo::construirDevolvido()
{
    // Created without a parent because addTab hands the page to the tab widget, which owns it from
    // then on.
    tshDevolvido = new QWidget;
    tshDevolvido->setObjectName(QStringLiteral("tshDevolvido"));
    PaginaExtra->addTab(tshDevolvido, QStringLiteral("Cheque Devolvido"));
    auto *v = new QVBoxLayout(tshDevolvido);
    lblChequeDevolvido = new QLabel(tshDevolvido);
    lblChequeDevolvido->setObjectName(QStringLiteral("lblChequeDevolvido"));
    lblChequeDevolvido->setStyleSheet(QStringLiteral("font-weight: bold;"));
    v->addWidget(lblChequeDevolvido);
    auto *botoes = new QHBoxLayout;
    sbInserirDevolvido = NamedWidgets::botao(QStringLiteral("Inserir"), tshDevolvido, "sbInserirDevolvido");
    sbAlterarDevolvido = NamedWidgets::botao(QStringLiteral("Alterar"), tshDevolvido, "sbAlterarDevolvido");
    sbExcluirDevolvido = NamedWidgets::botao(QStringLiteral("Excluir"), tshDevolvido, "sbExcluirDevolvido");
    sbPagarChequeDevolvido =
        NamedWidgets::botao(QStringLiteral("&Pagar / Baixar"), tshDevolvido, "sbPagarChequeDevolvido");
    sbEstornarPagamento =
        NamedWidgets::botao(QStringLiteral("Estornar Pagto. selecionado"), tshDevolvido, "sbEstornarPagamento");
    sbImprimirRecibo = NamedWidgets::botao(QStringLiteral("Imprimir Recibo"), tshDevolvido, "sbImprimirRecibo");
    for (QPushButton *b : {sbInserirDevolvido, sbAlterarDevolvido, sbExcluirDevolvido,
                           sbPagarChequeDevolvido, sbEstornarPagamento, sbImprimirRecibo})
        botoes->addWidget(b);
    botoes->addStretch(1);
    v->addLayout(botoes);

    auto *painel = new QGroupBox(QStringLiteral(" Devolução "), tshDevolvido);
    painel->setObjectName(QStringLiteral("painelDevolvido"));
    auto *g = new QGridLayout(painel);
    // Shown as the fields display them; filled whenever the return is read.
    auto leitura = [&](const char *nome, const char *coluna) {
        auto *e = new QLineEdit(painel);
        e->setObjectName(QString::fromLatin1(nome));
        // The property names the column from which lerDevolvido fills this box. A new box
        // therefore needs its line here, a place in the grid below and an entry in lerDevolvido's
        // list.
        e->setProperty("coluna", QString::fromLatin1(coluna));
        e->setReadOnly(true);
        return e;
    };
    DBEditDataDevolvido = leitura("DBEditDataDevolvido", "DATA_DEVOLUCAO");
    DBEditTotalPago = leitura("DBEditTotalPago", "TOTAL_PAGO");
    DBEditDataQuitacao = leitura("DBEditDataQuitacao", "DATA_QUITACAO");
    DBEditDtUltPagto = leitura("DBEditDtUltPagto", "DT_ULT_PAGTO");
    DBEditTotalMulta = leitura("DBEditTotalMulta", "TOTAL_MULTA");
    DBEditTotalJuros = leitura("DBEditTotalJuros", "TOTAL_JUROS");
    DBEditTotalDesconto = leitura("DBEditTotalDesconto", "TOTAL_DESCONTO");
    DBEditQtdPagtos = leitura("DBEditQtdPagtos", "QTD_PAGTOS");
    DBEditSaldo = leitura("DBEditSaldo", "xSaldo");
    DBCheckQuitado = new QCheckBox(QStringLiteral("Cheque Quitado"), painel);
    DBCheckQuitado->setObjectName(QStringLiteral("DBCheckQuitado"));
    DBCheckQuitado->setEnabled(false);
    const std::pair<QString, QWidget *> campos[] = {
        {QStringLiteral("Data Devolvido"), DBEditDataDevolvido},
        {QStringLiteral("Total Pago"), DBEditTotalPago},
        {QStringLiteral("Data Quitação"), DBEditDataQuitacao},
        {QString(), DBCheckQuitado},
        {QStringLiteral("Dt.Último Pagto."), DBEditDtUltPagto},
        {QStringLiteral("Total Multa"), DBEditTotalMulta},
        {QStringLiteral("Total Juros"), DBEditTotalJuros},
        {QStringLiteral("Total Desconto"), DBEditTotalDesconto},
        {QStringLiteral("Qtd.Pagtos."), DBEditQtdPagtos},
        {QStringLiteral("Saldo a Pagar"), DBEditSaldo}};
    int i = 0;
    for (const auto &[texto, w] : campos) {
        // Five fields to a row, each with its label in the grid row above. For item 7 the integer
        // division gives 7 / 5 * 2 = 2 and the remainder is 2, so its label stands in row 2 and
        // its box in row 3, both in column 2.
        const int linha = i / 5 * 2, coluna = i % 5;
        // The tick box carries its own caption, so its entry has no label text and the cell above
        // it stays free.
        if (!texto.isEmpty())
            g->addWidget(NamedWidgets::rotulo(texto, painel), linha, coluna);
        g->addWidget(w, linha + 1, coluna);
        ++i;
    }
    v->addWidget(painel);
    v->addWidget(NamedWidgets::rotulo(QStringLiteral("Pagamentos do  Cheque Devolvido"), tshDevolvido));
    ClientDataSet *pg = pagamentos();
    // The formats are put on the fields and not on the controls, so the payments grid and the
    // read-only boxes, which take displayText, show the amounts in the same way.
    for (const auto &[ds, c] :
         {std::pair{devolvido(), "TOTAL_PAGO"}, {devolvido(), "TOTAL_MULTA"},
          {devolvido(), "TOTAL_JUROS"}, {devolvido(), "TOTAL_DESCONTO"}, {pg, "VALOR"},
          {pg, "VALOR_DESCONTO"}, {pg, "VALOR_JUROS"}, {pg, "VALOR_MULTA"}})
        if (Field *f = ds->findField(QString::fromLatin1(c)))
            f->setDisplayFormat(QStringLiteral("#,##0.00"));
    for (const char *c : {"TAXA_DESCONTO", "TAXA_JUROS", "TAXA_MULTA"})
        if (Field *f = pg->findField(QString::fromLatin1(c)))
            f->setDisplayFormat(QStringLiteral("0.00"));
    for (const auto &[c, titulo] :
         {std::pair{"PARCELA_PG", "Parcela"}, {"DT_PAGAMENTO", "Dt.Pagamento"}, {"VALOR", "Valor"},
          {"TAXA_DESCONTO", "Tx.Desconto"}, {"VALOR_DESCONTO", "Vl.Desconto"},
          {"TAXA_JUROS", "Tx.Juros"}, {"VALOR_JUROS", "Vl.Juros"}, {"TAXA_MULTA", "Tx.Multa"},
          {"VALOR_MULTA", "Vl.Multa"}, {"lookupTipoDePagamento", "Tipo Pagamento"}})
        if (Field *f = pg->findField(QString::fromLatin1(c)))
            f->setDisplayLabel(QString::fromUtf8(titulo));
    GridPagamentos = new DataGrid(tshDevolvido);
    GridPagamentos->setObjectName(QStringLiteral("GridPagamentos"));
    GridPagamentos->setReadOnly(true);
    GridPagamentos->setDataSet(pg);
    GridPagamentos->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("PARCELA_PG"), QStringLiteral("DT_PAGAMENTO"),
         QStringLiteral("VALOR"), QStringLiteral("TAXA_DESCONTO"), QStringLiteral("VALOR_DESCONTO"),
         QStringLiteral("TAXA_JUROS"), QStringLiteral("VALOR_JUROS"), QStringLiteral("TAXA_MULTA"),
         QStringLiteral("VALOR_MULTA"), QStringLiteral("lookupTipoDePagamento")});
    v->addWidget(GridPagamentos, 1);

    Handlers::connect(sbInserirDevolvido, &QPushButton::clicked, this,
                      [this] { sbInserirDevolvidoClick(); });
    Handlers::connect(sbAlterarDevolvido, &QPushButton::clicked, this,
                      [this] { sbAlterarDevolvidoClick(); });
    Handlers::connect(sbExcluirDevolvido, &QPushButton::clicked, this,
                      [this] { sbExcluirDevolvidoClick(); });
    Handlers::connect(sbPagarChequeDevolvido, &QPushButton::clicked, this,
                      [this] { sbPagarChequeDevolvidoClick(); });
    Handlers::connect(sbEstornarPagamento, &QPushButton::clicked, this,
                      [this] { sbEstornarPagamentoClick(); });
    Handlers::connect(sbImprimirRecibo, &QPushButton::clicked, this,
                      [this] { sbImprimirReciboClick(); });
}

// --- the screen ----------------------------------------------------------------------------

void TfCadCheque_Externo::FormShow()
{
    bNaoAbrirDsPrincipal = true;
    using Kind = SearchCondition::Kind;
    setCamposPesquisa({{QStringLiteral("CPF"), QStringLiteral("CPF"), QStringLiteral("CPF"), Kind::Document},
                       {QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), Kind::Document},
                       {QStringLiteral("Nº do Cheque"), QStringLiteral("NUM_CHEQUE"),
                        QStringLiteral("NUM_CHEQUE"), Kind::Number},
                       {QStringLiteral("Correntista"), QStringLiteral("CORRENTISTA"),
                        QStringLiteral("CORRENTISTA"), Kind::Text},
                       {QStringLiteral("Avalista/Terceiro"), QStringLiteral("AVALISTA_TERCEIRO"),
                        QStringLiteral("AVALISTA_TERCEIRO"), Kind::Text},
                       {QStringLiteral("Nº da Conta"), QStringLiteral("NUM_CONTA"),
                        QStringLiteral("NUM_CONTA"), Kind::Text}});
    TfFormBase::FormShow();
    // Set after the base's FormShow, so that these choices are the ones that stand when the screen
    // appears: search by field, with equality as the first comparison.
    rgTipoPesquisa->setItemIndex(1);
    cboxTipoConsulta->clear();
    cboxTipoConsulta->addItems({QStringLiteral("igual"), QStringLiteral("que contenha a(s) palavra(s)"),
                                QStringLiteral("que inicie com a(s) palavra(s)")});
    cboxTipoConsulta->setCurrentIndex(0);
    partyLookups().Seleciona_Vendedor(QStringLiteral(" and ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM),
                                      QStringLiteral(" Order By ID_EMPRESA,NOME"));
    if (!referenceLookups().cdsTipoPagamento->active())
        referenceLookups().Fitro_TipoPagamento_Todos();
    // Called directly, so the search bar fits the chosen type even if setting the index above did
    // not change it and no signal came.
    rgTipoPesquisaClick();
}

void TfCadCheque_Externo::FormClose()
{
    TfFormBase::FormClose();
    // The shared bank list is left open and freshly read for whoever uses it after this screen.
    financeLookups().cdsBanco->close();
    financeLookups().cdsBanco->open();
}

// 0 stands for no cheque, whether the list is closed or empty. The insert actions test for it, so
// no passing-on or return is entered without a cheque to belong to.
int TfCadCheque_Externo::idCheque() const
{
    ClientDataSet *ds = cheques();
    return temLinha(ds) ? campo(ds, "ID")->asInteger() : 0;
}

void TfCadCheque_Externo::rgTipoPesquisaClick()
{
    // Index 0 is the search by period. Only one of the two groups of controls is visible, matching
    // the branch that condicaoCheques will take.
    const bool periodo = rgTipoPesquisa->itemIndex() == 0;
    for (QWidget *w : {static_cast<QWidget *>(rgDataPesquisa), static_cast<QWidget *>(dtpInicio),
                       static_cast<QWidget *>(dtpFinal)})
        w->setVisible(periodo);
    for (QWidget *w : {static_cast<QWidget *>(cbxCampos), static_cast<QWidget *>(cboxTipoConsulta),
                       static_cast<QWidget *>(edtPesquisa)})
        w->setVisible(!periodo);
}

// The list shows the cheques by CPF (its dataset's own order) and, for one CPF, in the order
// of the search: the query hands them over so, from an index of that order, and the first
// ones show without every cheque found being read and sorted.
QString TfCadCheque_Externo::condicaoCheques(const QString &prefixo, QString *ordem)
{
    // prefixo goes before each column, so the same condition can serve a query that uses a table
    // alias: with "CH." the flag becomes CH.CH_DEVOLVIDO. ordem may be null, and is filled only
    // when the caller asks for it; its columns carry no prefix.
    auto coluna = [&prefixo](const char *nome) { return prefixo + QString::fromLatin1(nome); };
    QString condicao;
    if (rgTipoPesquisa->itemIndex() == 1) {
        const CampoPesquisa *campo = campoPesquisaAtual();
        if (!campo)
            recusar(QStringLiteral("Atenção... é necessário informar o campo necessário."), cbxCampos);
        // The chosen field by the chosen search type; nothing typed lists every cheque. A CPF
        // or CNPJ is found typed with or without its punctuation.
        const QString c = condicaoPesquisa(prefixo + campo->coluna);
        condicao = QStringLiteral(" and ") + (c.isEmpty() ? QStringLiteral("1=1") : c);
        if (ordem)
            *ordem = QStringLiteral(" Order By CPF,VENCIMENTO,CORRENTISTA,NUM_CHEQUE ");
    } else {
        const bool vencimento = rgDataPesquisa->itemIndex() != 0;
        // Between takes in both ends, so the same day in both boxes finds the cheques of that day.
        condicao = QStringLiteral("  and %1 Between '%2' and '%3' ")
                       .arg(coluna(vencimento ? "VENCIMENTO" : "EMISSAO"),
                            Format::formatDate(QStringLiteral("dd.mm.yyyy"), dtpInicio->date()),
                            Format::formatDate(QStringLiteral("dd.mm.yyyy"), dtpFinal->date()));
        if (ordem)
            *ordem = vencimento
                         ? QStringLiteral(" Order By CPF,VENCIMENTO,CORRENTISTA,NUM_CHEQUE ")
                         : QStringLiteral(" Order By CPF,EMISSAO,VENCIMENTO,CORRENTISTA,NUM_CHEQUE ");
    }
    switch (cboxFiltroTipoPessoa->currentIndex()) {
    case 1: condicao += QStringLiteral(" and Upper(%1) = 'F' ").arg(coluna("PF_PJ")); break;
    case 2: condicao += QStringLiteral(" and Upper(%1) = 'J' ").arg(coluna("PF_PJ")); break;
    default: break;
    }
    // Não is written as <> 'S' and not as = 'N', so another letter in the column also counts as
    // not passed on or not returned. If both filters are set, both conditions must hold for a
    // cheque to be listed.
    for (const auto &[filtro, nome] : {std::pair{cboxFiltroRepassado, "CH_REPASSADO"},
                                       std::pair{cboxFiltroDevolvido, "CH_DEVOLVIDO"}}) {
        if (filtro->currentIndex() == 1)
            condicao += QStringLiteral(" and Upper(%1) = 'S' ").arg(coluna(nome));
        else if (filtro->currentIndex() == 2)
            condicao += QStringLiteral(" and Upper(%1) <> 'S' ").arg(coluna(nome));
    }
    return condicao;
}

void TfCadCheque_Externo::bbLocalizarClick()
{
    QString ordem;
    // Built before the wait cursor appears, because condicaoCheques may refuse with a message and
    // leave by exception if no search field is chosen.
    const QString condicao = condicaoCheques(QString(), &ordem);
    bool achou = false;
    {
        // The inner block ends the wait cursor before the message below, so the user does not have
        // to answer it under an hourglass.
        WaitCursor espera(Qt::WaitCursor);
        achou = chequesData().SelecionarChequeExterno(condicao, ordem);
    }
    if (!achou) {
        Messages::information(QStringLiteral("Nenhum registro foi localizado."));
        edtPesquisa->setFocus();
    }
    mostraQuantidade();
}

// The passing-on and return tabs depend on a cheque that is already stored. They are hidden while
// one is being added or changed, and come back on save, cancel, delete or view.
void TfCadCheque_Externo::mostrarTodasAbas(bool todas)
{
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshHistorio), todas);
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshDevolvido), todas);
}

void TfCadCheque_Externo::Botoes_EstiloCadastro()
{
    // The user's rights decide whether a button is visible; the state of the cheque decides
    // whether it is enabled, which is left to Controla_Botoes_Repasse and
    // Controla_Botoes_Devolvido.
    barraCadastro(this);
    // The passing-on and returned tabs' buttons follow the same rights.
    for (QPushButton *b : {sbInserirRepasse, sbCancelarRepasse, sbSalvarRepasse, sbInserirDevolvido,
                           sbPagarChequeDevolvido})
        b->setVisible(NivelIncluir);
    for (QPushButton *b : {sbAlterarRepasse, sbAlterarDevolvido, sbEstornarPagamento})
        b->setVisible(NivelAlterar);
    for (QPushButton *b : {sbExcluirRepasse, sbExcluirDevolvido})
        b->setVisible(NivelExcluir);
}

void TfCadCheque_Externo::Botoes_SomenteNavegador()
{
    // The bar used on the passing-on and return tabs, which have buttons of their own. Going back
    // to the cheque tab restores the registration bar through tshCadastroExtraShow.
    barraHistorico(this);
}

void TfCadCheque_Externo::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    mostrarTodasAbas(false);
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    ClientDataSet *ds = cheques();
    // The base's action may already have started a new row; a second append would begin another
    // one.
    if (ds->state() != DataSetState::Insert)
        ds->append();
    const QDate hoje = businessClock().agora().date();
    // The company set here is what ties the cheque to the rest of the screen: the later updates
    // and deletes name both the cheque's ID and ID_EMPRESA.
    campo(ds, "ID_EMPRESA")->setAsInteger(clientSession().idEmpresa_DM);
    campo(ds, "ID_USUARIO")->setAsInteger(IDUsuario);
    campo(ds, "EMISSAO")->setAsDate(hoje);
    campo(ds, "DTCADASTRO")->setAsDate(hoje);
    campo(ds, "PF_PJ")->setAsString(QStringLiteral("F"));
    for (const char *c : {"CH_REPASSADO", "CH_DEVOLVIDO", "CH_DEPOSITADO", "CH_ANTECIPADO"})
        campo(ds, c)->setAsString(QStringLiteral("N"));
    campo(ds, "NUM_NOTA")->setAsInteger(0);
    edtCodigoBanco->setText(QStringLiteral("0"));
    DBEditID_Cliente->clear();
    // While this is true, choosing a customer copies the documents and the name into the cheque,
    // and the duplicate search on leaving CPF or CNPJ is held back until the save.
    bInserindo = true;
    // Opens the CPF box and locks the CNPJ box to fit the F just set, without waiting for the user
    // to touch the group.
    dbrgTipoPessoaExit();
    dbrgTipoPessoa->setFocus();
    InformacoesOperacao();
}

void TfCadCheque_Externo::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    // With this false, another choice of customer changes only the customer: CPF, CNPJ and
    // Correntista stay as the cheque has them.
    bInserindo = false;
    mostrarTodasAbas(false);
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    dbrgTipoPessoaExit();
    InformacoesOperacao();
}

// Works on the digits alone, so points and dashes do not matter: a CPF needs 11 and a CNPJ 14, and
// the check digits must then agree. An empty box is accepted, since a cheque may carry just one of
// the two; ac_salvarExecute demands at least one. On failure it tells the user and returns the
// focus, but stopping is left to the caller.
bool TfCadCheque_Externo::documentoValido(QLineEdit *edit, bool cpf)
{
    const QString d = Format::onlyDigits(edit->text());
    if (d.isEmpty())
        return true;
    // A number left incomplete in its mask is as invalid as a wrong check digit.
    const bool ok = d.size() == (cpf ? 11 : 14) && (cpf ? ValidaCPF(d) : ValidaCNPJ(d));
    if (!ok) {
        Messages::warning(cpf ? QStringLiteral("Atenção...\nO CPF digitado é inválido.")
                              : QStringLiteral("Atenção...\nO CNPJ digitado é inválido."));
        edit->setFocus();
    }
    return ok;
}

// Searches by document, account, branch, cheque number and bank, with the row's own ID passed
// along. The values come from the dataset's fields; edit serves only to receive the focus. Any
// column name other than CPF is treated as CNPJ.
bool TfCadCheque_Externo::duplicado(const QString &coluna, QLineEdit *edit)
{
    ClientDataSet *ds = cheques();
    const bool achou = chequesData().VerificaChequeExternoCadastrado(
        coluna, campo(ds, coluna == QLatin1String("CPF") ? "CPF" : "CNPJ")->asString(),
        campo(ds, "NUM_CONTA")->asString(), campo(ds, "AGENCIA")->asString(),
        campo(ds, "NUM_CHEQUE")->asString(), campo(ds, "ID_BANCO")->asInteger(),
        campo(ds, "ID")->asInteger(), QString());
    if (achou)
        edit->setFocus();
    return achou;
}

void TfCadCheque_Externo::ac_salvarExecute()
{
    ClientDataSet *ds = cheques();
    // With nothing in entry there is nothing to check, and the base alone handles the action.
    if (!ds->isEditing()) {
        TfFormBase::ac_salvarExecute();
        return;
    }
    // The refusals below put the focus on controls of the cheque tab, so that tab has to be in
    // front.
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    // Trims before testing, so a branch made only of spaces is refused like a missing one.
    auto vazio = [ds](const char *c) { return campo(ds, c)->asString().trimmed().isEmpty(); };
    // A document left as its bare mask is no document.
    for (const char *c : {"CPF", "CNPJ"})
        if (Format::onlyDigits(campo(ds, c)->asString()).isEmpty() && !campo(ds, c)->isNull())
            campo(ds, c)->clear();
    // From here on the first failing test ends the save, with the focus on its control. Lookup
    // columns are tested for null, texts for being blank.
    if (campo(ds, "ID_BANCO")->isNull())
        recusar(QStringLiteral("Atenção...\nÉ necessário informar o Banco."), dbl_ID_Banco);
    if (campo(ds, "ID_CLIENTE")->isNull())
        recusar(QStringLiteral("Atenção...\nÉ necessário informar o Cliente."), dbl_id_Cliente);
    if (campo(ds, "ID_VENDEDOR")->isNull())
        recusar(QStringLiteral("Atenção...\nÉ necessário informar o Vendedor."), dbl_Id_Vendedor);
    if (vazio("AGENCIA"))
        recusar(QStringLiteral("Atenção...\nÉ necessário informar a Agência."), DBEditAgencia);
    if (vazio("NUM_CONTA"))
        recusar(QStringLiteral("Atenção...\nÉ necessário informar a Conta Bancária."), DBEditConta);
    if (vazio("CORRENTISTA"))
        recusar(QStringLiteral("Atenção...\nÉ necessário informar o Correntista."), DBEditCorrentista);
    // Tested on the digits in the boxes, so a bare mask does not pass for a document. One of the
    // two is enough.
    if (Format::onlyDigits(DBEditCPF->text()).isEmpty()
        && Format::onlyDigits(DBEditCNPJ->text()).isEmpty())
        recusar(QStringLiteral("Atenção...\nÉ necessário informar o CPF ou CNPJ."), DBEditCPF);
    if (vazio("NUM_CHEQUE"))
        recusar(QStringLiteral("Atenção...\nÉ necessário informar o Nº do Cheque."), DBEditNum_Cheque);
    if (vazio("NUM_NOTA"))
        recusar(QStringLiteral("Atenção...\nÉ necessário informar o Nº da Nota Fiscal/Cupom correspondente."),
                DBEditNum_Nota);
    // Both dates must be present before they are compared. A cheque due on its day of issue is
    // accepted; only an earlier due date is refused.
    const QDate emissao = campo(ds, "EMISSAO")->asDate();
    const QDate vencimento = campo(ds, "VENCIMENTO")->asDate();
    if (!emissao.isValid())
        recusar(QStringLiteral("Atenção...\nÉ necessário informar a Data de Emissão."), DBEditEmissao);
    if (!vencimento.isValid())
        recusar(QStringLiteral("Atenção...\nÉ necessário informar a Data do Vencimento."),
                DBEditVencimento);
    if (vencimento < emissao)
        recusar(QStringLiteral("Atenção...\nA Data do Vencimento deve ser maior ou igual a data de "
                               "Emissão do Cheque."),
                DBEditVencimento);
    if (campo(ds, "VALOR")->isNull())
        recusar(QStringLiteral("Atenção...\nO Valor do Cheque deve ser preenchido."), DBEditValorCheque);
    // Written as "not greater than zero", so zero, a negative amount and a value that is not a
    // number are refused alike.
    if (!(campo(ds, "VALOR")->asFloat() > 0))
        recusar(QStringLiteral("Atenção...\nO Valor do Cheque deve ser maior que zero ( 0 )."),
                DBEditValorCheque);
    // Stamped once the field checks have passed. If a document test below stops the save, the row
    // is still in entry and the next attempt stamps it again.
    campo(ds, "DATA_ALT")->setAsDateTime(businessClock().agora());
    // Any index but 1 gives F, the same reading that dbrgTipoPessoaExit uses to choose the open
    // box.
    campo(ds, "PF_PJ")->setAsString(dbrgTipoPessoa->itemIndex() == 1 ? QStringLiteral("J")
                                                                     : QStringLiteral("F"));
    // Both documents are checked and both duplicate tests run on every save.
    if (!documentoValido(DBEditCPF, true) || duplicado(QStringLiteral("CPF"), DBEditCPF))
        abortSilently();
    // An invalid document ends the test before the duplicate search is run.
    if (!documentoValido(DBEditCNPJ, false) || duplicado(QStringLiteral("CNPJ"), DBEditCNPJ))
        abortSilently();
    // The base does the writing. If it leaves by an exception, the next two lines are not reached
    // and the screen stays in entry, with the other tabs hidden.
    TfFormBase::ac_salvarExecute();
    mostrarTodasAbas(true);
    bInserindo = false;
}

void TfCadCheque_Externo::ac_cancelarExecute()
{
    TfFormBase::ac_cancelarExecute();
    mostrarTodasAbas(true);
    bInserindo = false;
}

void TfCadCheque_Externo::ac_excluirExecute()
{
    ClientDataSet *ds = cheques();
    // The tests apply to a stored cheque that is being browsed. With an empty list or a row in
    // entry the base's action is called straight away.
    if (temLinha(ds) && !ds->isEditing()) {
        // A cheque that has left the company's hands keeps its row until that is undone: its
        // passing-on, return, deposit or anticipation rows would point at nothing.
        const int id = idCheque();
        const int empresa = clientSession().idEmpresa_DM;
        SqlConnection &c = *serverConnections().Conexao;
        auto existe = [&](const char *tabela) {
            // A table name cannot be a bound parameter, so it is put into the text, and it comes
            // only from the literals below. The cheque and company IDs are bound.
            return c.value(QStringLiteral("select count(*) from %1 where ID_CHEQUE_EXTERNO = :pa0 "
                                          "and ID_EMPRESA = :pa1")
                               .arg(QLatin1String(tabela)),
                           {id, empresa})
                       .toInt() > 0;
        };
        auto marcado = [&](const char *coluna) {
            return campo(ds, coluna)->asString().trimmed() == QLatin1String("S");
        };
        // Either sign is enough to refuse. The flag is the screen's copy and may be older than the
        // database, so the table is asked when the flag is not set; when it is, the query is
        // spared.
        if (marcado("CH_REPASSADO") || existe("CHEQUE_EXTERNO_REPASSADO"))
            recusar(QStringLiteral("Atenção...\nCheque repassado para terceiros não pode ser excluido.\n"
                                   "Exclua antes o repasse do cheque."));
        // The payments are asked for as well as the return itself, so a payment row alone also
        // keeps the cheque from being deleted.
        if (marcado("CH_DEVOLVIDO") || existe("CHEQUE_EXTERNO_DEVOLVIDO")
            || existe("CHEQUE_EXTERNO_DEV_PAGTO"))
            recusar(QStringLiteral("Atenção...\nCheque devolvido não pode ser excluido.\n"
                                   "Exclua antes a devolução do cheque."));
        if (marcado("CH_DEPOSITADO") || existe("CHEQUE_EXTERNO_DEPOSITADO"))
            recusar(QStringLiteral("Atenção...\nCheque depositado não pode ser excluido.\n"
                                   "Estorne antes o depósito do cheque."));
        if (marcado("CH_ANTECIPADO") || existe("CHEQUE_EXTERNO_ANTECIPADO"))
            recusar(QStringLiteral("Atenção...\nCheque antecipado não pode ser excluido.\n"
                                   "Estorne antes a antecipação do cheque."));
    }
    TfFormBase::ac_excluirExecute();
    mostrarTodasAbas(true);
    bInserindo = false;
}

void TfCadCheque_Externo::ac_visualizarExecute()
{
    ClientDataSet *ds = cheques();
    if (Paginas->currentWidget() == pagConsulta && !temLinha(ds)) {
        Messages::information(QStringLiteral("Nenhum registro a ser visualizado."));
        return;
    }
    TfFormBase::ac_visualizarExecute();
    // After the base has opened the record, the parts that do not follow the dataset by themselves
    // are brought up to date by hand: the bar, the tabs, the code boxes, the passing-on buttons
    // and the account of the operation.
    Botoes_EstiloCadastro();
    mostrarTodasAbas(true);
    bancoSegueCheque();
    Controla_Botoes_Repasse(false);
    InformacoesOperacao();
}

// Common end of the four navigation actions. The code boxes are refreshed on every move, but of
// the tabs only the one in front is reloaded; the others read their data when they are shown.
void TfCadCheque_Externo::aposNavegar()
{
    bancoSegueCheque();
    QWidget *aba = PaginaExtra->currentWidget();
    if (aba == tshCadastroExtra) {
        InformacoesOperacao();
    } else if (aba == tshHistorio) {
        chequesData().SelecionarChequeExternoRepassadoID(idCheque());
        Controla_Botoes_Repasse(false);
        tshHistorioShow();
    } else if (aba == tshDevolvido) {
        tshDevolvidoShow();
    }
}

void TfCadCheque_Externo::ac_nav_primeiroExecute()
{
    TfFormBase::ac_nav_primeiroExecute();
    aposNavegar();
}

void TfCadCheque_Externo::ac_nav_anteriorExecute()
{
    TfFormBase::ac_nav_anteriorExecute();
    aposNavegar();
}

void TfCadCheque_Externo::ac_nav_proximoExecute()
{
    TfFormBase::ac_nav_proximoExecute();
    aposNavegar();
}

void TfCadCheque_Externo::ac_nav_ultimoExecute()
{
    TfFormBase::ac_nav_ultimoExecute();
    aposNavegar();
}

void TfCadCheque_Externo::tshCadastroExtraShow()
{
    Botoes_EstiloCadastro();
    Controla_Botoes_Repasse(false);
    bancoSegueCheque();
}

// Fills what the bindings leave out: the bank's code found from ID_BANCO, the customer's ID, and
// the amount with two decimals. It needs a current cheque with a bank, and is called when a record
// is opened, after navigation and when the cheque tab is shown.
void TfCadCheque_Externo::bancoSegueCheque()
{
    ClientDataSet *ds = cheques();
    if (!temLinha(ds) || campo(ds, "ID_BANCO")->isNull())
        return;
    const int banco = campo(ds, "ID_BANCO")->asInteger();
    if (banco >= 0)
        edtCodigoBanco->setText(QString::number(financeLookups().PegarCodigo_BancoPeloID(banco)));
    DBEditID_Cliente->setText(campo(ds, "ID_CLIENTE")->asString());
    mostrarValor();
}

// Takes the number from the field and not from the typed text, so the box shows what the dataset
// holds. A null amount leaves the box alone, instead of showing a zero nobody entered.
void TfCadCheque_Externo::mostrarValor()
{
    ClientDataSet *ds = cheques();
    if (temLinha(ds) && !campo(ds, "VALOR")->isNull())
        DBEditValorCheque->setText(
            Format::formatFloat(QStringLiteral("0.00"), campo(ds, "VALOR")->asFloat()));
}

// --- lookups -------------------------------------------------------------------------------

void TfCadCheque_Externo::dbl_ID_BancoExit()
{
    // The counterpart of edtCodigoBancoKeyPress: the combo has stored an ID, and here the code
    // that belongs to it is shown.
    ClientDataSet *ds = cheques();
    if (temLinha(ds) && !campo(ds, "ID_BANCO")->isNull())
        edtCodigoBanco->setText(
            QString::number(financeLookups().PegarCodigo_BancoPeloID(campo(ds, "ID_BANCO")->asInteger())));
}

// Turns the typed code into the bank's ID, which is what the cheque stores; code and ID are
// different numbers. Outside an entry it does nothing, so Enter on a browsed cheque does not
// change it.
void TfCadCheque_Externo::edtCodigoBancoKeyPress()
{
    ClientDataSet *ds = cheques();
    if (!ds->isEditing())
        return;
    bool ok = false;
    const int codigo = edtCodigoBanco->text().trimmed().toInt(&ok);
    campo(ds, "ID_BANCO")->setAsInteger(ok ? financeLookups().PegarID_BancoPeloCodigo(codigo) : 0);
}

void TfCadCheque_Externo::sbConsultaBancoClick()
{
    ClientDataSet *ds = cheques();
    TfConsultaBanco consulta(this);
    ModalRunner::exec(&consulta);
    ClientDataSet *bancos = financeLookups().cdsBanco;
    // The answer is the row on which the dialog left the shared bank list. It is used only if the
    // dialog was confirmed, the list has a row and the cheque is in entry.
    if (consulta.Confirmou && temLinha(bancos) && ds->isEditing()) {
        campo(ds, "ID_BANCO")->setAsInteger(campo(bancos, "ID")->asInteger());
        edtCodigoBanco->setText(campo(bancos, "CODIGO")->asString());
        edtCodigoBanco->setFocus();
    }
    // Clears a filter that the dialog may have left. The same list feeds the bank combo, which
    // would otherwise offer only the banks found there. It comes after the row was read, because
    // dropping a filter can change the current row.
    bancos->setFiltered(false);
    bancos->setFilter(QString());
}

// Stores the customer in the cheque and, on a new cheque, proposes the customer's documents and
// name as those of the account holder. These come from cdsConsCliente, so the callers must have it
// standing on that customer, and may close it only afterwards.
void TfCadCheque_Externo::clienteEscolhido(int id)
{
    ClientDataSet *ds = cheques();
    ClientDataSet *cli = partyLookups().cdsConsCliente;
    if (!ds->isEditing())
        return;
    campo(ds, "ID_CLIENTE")->setAsInteger(id);
    DBEditID_Cliente->setText(QString::number(id));
    if (bInserindo && temLinha(cli)) {
        campo(ds, "CPF")->setAsString(campo(cli, "CPF")->asString());
        campo(ds, "CNPJ")->setAsString(campo(cli, "CNPJ")->asString());
        // Keeps the first 60 characters: a name of 75 loses its last 15.
        campo(ds, "CORRENTISTA")->setAsString(campo(cli, "NOME")->asString().left(60));
    }
}

void TfCadCheque_Externo::sbConsultaClienteClick()
{
    TfConsultaCliente consulta(this);
    ModalRunner::exec(&consulta);
    ClientDataSet *cli = partyLookups().cdsConsCliente;
    if (consulta.Confirmou) {
        if (temLinha(cli))
            clienteEscolhido(campo(cli, "ID")->asInteger());
        else
            Messages::information(QStringLiteral("Nenhum registro encontrado."));
    }
    // Closed on every way through, confirmed or not, but only after clienteEscolhido has copied
    // from it.
    cli->close();
}

void TfCadCheque_Externo::DBEditID_ClienteKeyPress()
{
    // The code is a number: anything else finds nobody.
    bool ok = false;
    const int id = DBEditID_Cliente->text().trimmed().toInt(&ok);
    // The company is part of the condition, so the code of a customer of another company is
    // reported as not found too.
    if (!ok || !partyLookups().LocalizaCliente(QStringLiteral(" and C.ID=%1 and C.ID_EMPRESA = %2")
                                                    .arg(id)
                                                    .arg(clientSession().idEmpresa_DM),
                                               QString())) {
        Messages::information(
            QStringLiteral("Nenhum registro foi localizado para o codigo do Cliente informado."));
        DBEditID_Cliente->setFocus();
        return;
    }
    clienteEscolhido(id);
    partyLookups().cdsConsCliente->close();
}

void TfCadCheque_Externo::dbl_id_ClienteClick()
{
    ClientDataSet *ds = cheques();
    // The binding has already stored ID_CLIENTE by now. What remains is to copy the documents and
    // the name, which is wanted only on a new cheque, so a change to an existing one stops here.
    if (!bInserindo || !ds->isEditing() || campo(ds, "ID_CLIENTE")->isNull())
        return;
    const int id = campo(ds, "ID_CLIENTE")->asInteger();
    DBEditID_Cliente->setText(QString::number(id));
    // Loads the customer into cdsConsCliente, the dataset from which clienteEscolhido copies.
    if (partyLookups().LocalizaCliente(QStringLiteral(" and C.ID=%1 and C.ID_EMPRESA = %2")
                                            .arg(id)
                                            .arg(clientSession().idEmpresa_DM),
                                       QString()))
        clienteEscolhido(id);
    partyLookups().cdsConsCliente->close();
}

// Only opens one box and locks the other. A number already present in the locked box is not
// removed.
void TfCadCheque_Externo::dbrgTipoPessoaExit()
{
    const bool fisica = dbrgTipoPessoa->itemIndex() != 1;
    DBEditCPF->setEnabled(fisica);
    DBEditCNPJ->setEnabled(!fisica);
}

void TfCadCheque_Externo::DBEditCPFExit()
{
    if (!cheques()->isEditing())
        return;
    // On a new cheque the duplicate search waits for the save: branch, account and cheque number
    // stand after the document on the form and may not be filled in yet. The result is not used
    // here, since duplicado already moves the focus.
    if (documentoValido(DBEditCPF, true) && !bInserindo
        && cheques()->state() == DataSetState::Edit)
        duplicado(QStringLiteral("CPF"), DBEditCPF);
}

void TfCadCheque_Externo::DBEditCNPJExit()
{
    if (!cheques()->isEditing())
        return;
    if (documentoValido(DBEditCNPJ, false) && !bInserindo
        && cheques()->state() == DataSetState::Edit)
        duplicado(QStringLiteral("CNPJ"), DBEditCNPJ);
}

// Shows the account used for the deposit or the anticipation of the cheque. The labels are hidden
// first, so nothing remains from the cheque before; then each flag holding S runs its own query
// and filter. If both operations are found, the account of the anticipation stays, as it is
// handled last.
void TfCadCheque_Externo::InformacoesOperacao()
{
    LOperacao->setVisible(false);
    LContaOperacao->setVisible(false);
    LContaOperacao->clear();
    ClientDataSet *ds = cheques();
    if (!temLinha(ds))
        return;
    const int id = campo(ds, "ID")->asInteger();
    const QString base = QStringLiteral(" and CH.ID=%1 and CH.ID_EMPRESA = %2")
                             .arg(id)
                             .arg(clientSession().idEmpresa_DM);
    ClientDataSet *controle = chequesData().cdsControle_Cheque_Externo;
    for (const auto &[coluna, tipo] : {std::pair{"CH_DEPOSITADO", "Depositado"},
                                       std::pair{"CH_ANTECIPADO", "Antecipado"}}) {
        if (campo(ds, coluna)->asString().trimmed() != QLatin1String("S"))
            continue;
        const QString cond = base + QStringLiteral(" and CH.%1 = 'S' ").arg(QLatin1String(coluna));
        chequesData().SelecionarControle_Cheque_Externo(cond, cond, QString());
        if (!controle->active())
            continue;
        controle->setFilter(QStringLiteral(" TIPOOPERACAO = '%1' ").arg(QLatin1String(tipo)));
        controle->setFiltered(true);
        if (!controle->isEmpty()) {
            LContaOperacao->setText(campo(controle, "NUM_CONTA")->asString());
            LOperacao->setVisible(true);
            LContaOperacao->setVisible(true);
        }
        // The dataset is shared and the next flag filters by another type, so the filter is taken
        // off before the loop goes on.
        controle->setFiltered(false);
        controle->setFilter(QString());
    }
}

// --- passing on ----------------------------------------------------------------------------

bool TfCadCheque_Externo::Status_ChequeRepassado()
{
    ClientDataSet *ds = cheques();
    const bool repassado =
        temLinha(ds) && campo(ds, "CH_REPASSADO")->asString().trimmed() == QLatin1String("S");
    // Asking also sets the button: a cheque already passed on cannot be passed on again. Code that
    // wants another state for Inserir must set it after this call.
    sbInserirRepasse->setEnabled(!repassado);
    return repassado;
}

// Called with true while a passing-on is being entered and with false for browsing. When browsing,
// the settings of Inserir, Alterar and Excluir made first are provisional and are replaced by
// those that follow from the cheque's flag; Cancelar and Salvar stay disabled.
void TfCadCheque_Externo::Controla_Botoes_Repasse(bool editando)
{
    sbInserirRepasse->setEnabled(!editando);
    sbAlterarRepasse->setEnabled(!editando);
    sbExcluirRepasse->setEnabled(editando);
    sbCancelarRepasse->setEnabled(editando);
    sbSalvarRepasse->setEnabled(editando);
    if (editando)
        return;
    // Browsing: a cheque passed on can be changed or undone, one in hand only passed on.
    const bool repassado = Status_ChequeRepassado();
    sbInserirRepasse->setEnabled(!repassado);
    sbAlterarRepasse->setEnabled(repassado);
    sbExcluirRepasse->setEnabled(repassado);
}

void TfCadCheque_Externo::tshHistorioShow()
{
    ClientDataSet *ds = cheques();
    // Read again at each showing, because the list may have moved to another cheque while a
    // different tab was in front.
    chequesData().SelecionarChequeExternoRepassadoID(idCheque());
    // The heading tells which cheque the tab belongs to, as the cheque's own fields are not
    // visible here. The number is padded to six digits as in the grid: 123 appears as 000123.
    if (temLinha(ds))
        lblChequeRepasse->setText(
            QStringLiteral("Correntista : %1     Vencimento : %2     Valor : %3     Nº Cheque : %4")
                .arg(campo(ds, "CORRENTISTA")->asString(),
                     Format::formatDate(QStringLiteral("dd/mm/yyyy"), campo(ds, "VENCIMENTO")->asDate()),
                     Format::formatFloat(QStringLiteral("#,##0.00"), campo(ds, "VALOR")->asFloat()),
                     Format::formatFloat(QStringLiteral("000000"), campo(ds, "NUM_CHEQUE")->asFloat())));
    Botoes_SomenteNavegador();
    painelDadosRepasse->setEnabled(false);
    Controla_Botoes_Repasse(false);
}

void TfCadCheque_Externo::sbInserirRepasseClick()
{
    // Status_ChequeRepassado reads the flag again here, so the decision does not rest on the
    // button's state alone. Without a cheque, or with one already passed on, nothing happens.
    if (idCheque() == 0 || Status_ChequeRepassado())
        return;
    ClientDataSet *rp = repasse();
    // A row can only be appended to an open dataset, so it is loaded here if the tab has not done
    // so.
    if (!rp->active())
        chequesData().SelecionarChequeExternoRepassadoID(idCheque());
    rp->append();
    campo(rp, "DATA_REPASSE")->setAsDate(businessClock().agora().date());
    painelDadosRepasse->setEnabled(true);
    Controla_Botoes_Repasse(true);
    DBEditDataRepasse->setFocus();
}

void TfCadCheque_Externo::sbAlterarRepasseClick()
{
    ClientDataSet *rp = repasse();
    if (!temLinha(rp))
        return;
    rp->edit();
    painelDadosRepasse->setEnabled(true);
    Controla_Botoes_Repasse(true);
    DBEditDataRepasse->setFocus();
}

void TfCadCheque_Externo::sbCancelarRepasseClick()
{
    ClientDataSet *rp = repasse();
    // Drops the changes in entry, and with them a row that Inserir has just added. Nothing has
    // gone to the database at this point, since only sbSalvarRepasseClick writes.
    if (rp->active())
        rp->cancelUpdates();
    painelDadosRepasse->setEnabled(false);
    Controla_Botoes_Repasse(false);
}

void TfCadCheque_Externo::marcarCheque(const char *coluna, const QString &valor)
{
    // The row was written by the caller's transaction: the screen's copy follows, with
    // nothing left pending.
    ClientDataSet *ds = cheques();
    // Marks the row on which the list stands. The callers must not move to another cheque between
    // their write and this call, or the wrong row would be marked.
    if (!temLinha(ds))
        return;
    ds->edit();
    campo(ds, coluna)->setAsString(valor);
    ds->post();
    ds->mergeChangeLog();
}

void TfCadCheque_Externo::sbSalvarRepasseClick()
{
    // The right is asked before anything is read or written. The name has to match the entry
    // declared for this screen at the end of the code.
    ScreenRights::exigirEscrita(this, "sbSalvarRepasse");
    ClientDataSet *rp = repasse();
    if (!rp->isEditing())
        return;
    if (campo(rp, "DATA_REPASSE")->asDate().isNull())
        recusar(QStringLiteral("Atenção...\nÉ  necessário informar a Data do Repasse."),
                DBEditDataRepasse);
    if (campo(rp, "NOME_REPASSE")->asString().trimmed().isEmpty())
        recusar(QStringLiteral("Atenção...\nÉ  necessário informar o Nome para quem foi repassado."),
                DBEditNomeRepasse);
    if (campo(rp, "MOTIVO")->asString().trimmed().isEmpty())
        recusar(QStringLiteral("Atenção...\nÉ  necessário informar o motivo do repasse."),
                DBEditMotivoRepasse);
    const int id = idCheque();
    const int empresa = clientSession().idEmpresa_DM;
    // Noted while the row is still in entry: after the post below the state no longer tells a new
    // row from a changed one, and the statement and the audit code depend on it.
    const bool novo = rp->state() == DataSetState::Insert;
    // The keys and the user go into the local row as well as into the statement, so that after the
    // post the screen's copy agrees with the stored row.
    campo(rp, "ID_CHEQUE_EXTERNO")->setAsInteger(id);
    campo(rp, "ID_EMPRESA")->setAsInteger(empresa);
    campo(rp, "ID_USUARIO")->setAsInteger(IDUsuario);
    // A new row is logged by the cheque's ID, a changed one by the list from PegaCamposAlterados.
    // That list is taken before post and mergeChangeLog, which end the difference between old and
    // new values.
    const QString texto = novo ? QStringLiteral("ID Inseridos: ID_CHEQUE_EXTERNO:%1").arg(id)
                               : QStringLiteral("Campo Alterados: ") + PegaCamposAlterados(rp);
    SqlConnection &c = *serverConnections().Conexao;
    try {
        // The passing-on row and the cheque's flag are written together.
        SqlTransaction tx(c);
        // One list serves both statements: pa0 to pa3 are the data and the user, pa4 and pa5 the
        // cheque and the company. The insert stores the last two as columns, the update uses them
        // in its where clause. A change of order has to be made in both.
        const QVariantList valores{campo(rp, "DATA_REPASSE")->value(),
                                   campo(rp, "NOME_REPASSE")->asString().trimmed(),
                                   campo(rp, "MOTIVO")->asString().trimmed(), IDUsuario, id,
                                   empresa};
        if (novo)
            c.execute(QStringLiteral("insert into CHEQUE_EXTERNO_REPASSADO (DATA_REPASSE, "
                                     "NOME_REPASSE, MOTIVO, ID_USUARIO, ID_CHEQUE_EXTERNO, "
                                     "ID_EMPRESA) values (:pa0, :pa1, :pa2, :pa3, :pa4, :pa5)"),
                      valores);
        else
            c.execute(QStringLiteral("update CHEQUE_EXTERNO_REPASSADO set DATA_REPASSE = :pa0, "
                                     "NOME_REPASSE = :pa1, MOTIVO = :pa2, ID_USUARIO = :pa3 "
                                     "where ID_CHEQUE_EXTERNO = :pa4 and ID_EMPRESA = :pa5"),
                      valores);
        c.execute(QStringLiteral("update CHEQUE_EXTERNO set CH_REPASSADO = 'S' where ID = :pa0 "
                                 "and ID_EMPRESA = :pa1"),
                  {id, empresa});
        auditar(novo ? QStringLiteral("I") : QStringLiteral("U"), texto,
                QStringLiteral("Cheque_Externo_Repassado"));
        tx.commit();
    } catch (const AbortError &) {
        // An abort is passed on as it is, without a second message; any other error is shown with
        // its own text. In both cases the commit is not reached.
        throw;
    } catch (const Error &e) {
        recusar(QStringLiteral("Erro ao Gravar : \n") + e.message());
    }
    // The local row is settled only after the commit. If the write fails the row is still in
    // entry, so the user can correct it and save again without typing it anew.
    rp->post();
    rp->mergeChangeLog();
    marcarCheque("CH_REPASSADO", QStringLiteral("S"));
    painelDadosRepasse->setEnabled(false);
    Controla_Botoes_Repasse(false);
    Messages::information(QStringLiteral("Registro gravado com sucesso."));
}

void TfCadCheque_Externo::sbExcluirRepasseClick()
{
    ScreenRights::exigirEscrita(this, "sbExcluirRepasse");
    ClientDataSet *rp = repasse();
    // A row still in entry is not for deletion here; Cancelar is the way to drop it.
    if (!temLinha(rp) || rp->isEditing())
        return;
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir este registro ?")))
        return;
    // Taken before the delete and the new selection below, after which the row is no longer there
    // to be described.
    const QString texto = textoDaLinha(rp);
    const int id = idCheque();
    const int empresa = clientSession().idEmpresa_DM;
    SqlConnection &c = *serverConnections().Conexao;
    try {
        SqlTransaction tx(c);
        c.execute(QStringLiteral("delete from CHEQUE_EXTERNO_REPASSADO where ID_CHEQUE_EXTERNO = "
                                 ":pa0 and ID_EMPRESA = :pa1"),
                  {id, empresa});
        // The flag goes back to N in the same transaction as the delete. Left at S, it would keep
        // Inserir closed and the cheque itself would be refused for deletion.
        c.execute(QStringLiteral("update CHEQUE_EXTERNO set CH_REPASSADO = 'N' where ID = :pa0 "
                                 "and ID_EMPRESA = :pa1"),
                  {id, empresa});
        auditar(QStringLiteral("D"), texto, QStringLiteral("Cheque_Externo_Repassado"));
        tx.commit();
    } catch (const AbortError &) {
        throw;
    } catch (const Error &e) {
        recusar(QStringLiteral("Erro ao Gravar : \n") + e.message());
    }
    // The delete went straight to the database and the local dataset still holds the row, so it is
    // read again.
    chequesData().SelecionarChequeExternoRepassadoID(id);
    // Has to come before Controla_Botoes_Repasse, which reads the flag from the screen's copy to
    // choose between Inserir and Alterar with Excluir.
    marcarCheque("CH_REPASSADO", QStringLiteral("N"));
    Controla_Botoes_Repasse(false);
    Messages::information(QStringLiteral("Registro excluido com sucesso."));
}

// --- returned ------------------------------------------------------------------------------

void TfCadCheque_Externo::lerDevolvido()
{
    // Loads the return and its payments for the current cheque and rewrites the whole panel. These
    // boxes are not bound, so this must be called after each change and each move to another
    // cheque. Without a return they are emptied and the tick is removed, so nothing remains from
    // the cheque before.
    const int id = idCheque();
    chequesData().SelecionarChequeExternoDevolvidoID(id);
    chequesData().SelecionarChequeExternoDevolvido_PG(id);
    ClientDataSet *dv = devolvido();
    const bool existe = temLinha(dv);
    for (QLineEdit *e : {DBEditDataDevolvido, DBEditTotalPago, DBEditDataQuitacao, DBEditDtUltPagto,
                         DBEditTotalMulta, DBEditTotalJuros, DBEditTotalDesconto, DBEditQtdPagtos,
                         DBEditSaldo}) {
        // The box's own property says which column to read. A missing row, a missing column and a
        // null value all give an empty box.
        const Field *f = existe ? dv->findField(e->property("coluna").toString()) : nullptr;
        e->setText(f && !f->isNull() ? f->displayText() : QString());
    }
    DBCheckQuitado->setChecked(existe
                               && campo(dv, "QUITADO")->asString().trimmed() == QLatin1String("S"));
}

// Rounds to cents before callers compare with zero, so a trace left by floating-point arithmetic
// does not count as debt: 0.004 becomes 0 and is settled, while 0.01 is still owed. It also gives
// 0 when there is no return, so a caller that must tell the two apart tests the row first.
double TfCadCheque_Externo::saldoDevolvido() const
{
    ClientDataSet *dv = devolvido();
    return temLinha(dv) ? Format::roundHalfAway(campo(dv, "xSaldo")->asFloat(), 2) : 0;
}

void TfCadCheque_Externo::Controla_Botoes_Devolvido()
{
    const bool existe = temLinha(devolvido());
    // One return to a cheque: Inserir is open only while none exists and a cheque is selected,
    // Alterar only while one exists.
    sbInserirDevolvido->setEnabled(!existe && idCheque() != 0);
    sbAlterarDevolvido->setEnabled(existe);
    // Stays open in every case, because the handler itself tells the user why a deletion is
    // refused.
    sbExcluirDevolvido->setEnabled(true);
}

void TfCadCheque_Externo::tshDevolvidoShow()
{
    ClientDataSet *ds = cheques();
    if (temLinha(ds))
        lblChequeDevolvido->setText(
            QStringLiteral("Nº Cheque : %1     Vencimento : %2     Correntista : %3     Valor : %4")
                .arg(Format::formatFloat(QStringLiteral("000000"), campo(ds, "NUM_CHEQUE")->asFloat()),
                     Format::formatDate(QStringLiteral("dd/mm/yyyy"), campo(ds, "VENCIMENTO")->asDate()),
                     campo(ds, "CORRENTISTA")->asString(),
                     Format::formatFloat(QStringLiteral("#,##0.00"), campo(ds, "VALOR")->asFloat())));
    Botoes_SomenteNavegador();
    painelDadosRepasse->setEnabled(false);
    // Must come before Controla_Botoes_Devolvido, which sets the buttons by whether a return row
    // was found.
    lerDevolvido();
    Controla_Botoes_Devolvido();
}

void TfCadCheque_Externo::sbInserirDevolvidoClick()
{
    ScreenRights::exigirEscrita(this, "sbInserirDevolvido");
    // Tested again at the click, so a second return is not entered for the same cheque even if the
    // button was still open.
    if (idCheque() == 0 || temLinha(devolvido()))
        return;
    TfLancamentosChequeDevolvidoCad dialogo(this);
    // The dialog gets its task through these members, so they are set before it runs; its answer
    // is read from bConfirmar afterwards.
    dialogo.bPagar_Baixar = false;
    dialogo.bInserir = true;
    dialogo.id_cheque = idCheque();
    ModalRunner::exec(&dialogo);
    if (!dialogo.bConfirmar)
        return;
    // Only the screen's copy of the cheque is marked here; this method sends nothing to the
    // database itself.
    marcarCheque("CH_DEVOLVIDO", QStringLiteral("S"));
    lerDevolvido();
    Controla_Botoes_Devolvido();
    Messages::information(QStringLiteral("Registro inserido com sucesso."));
}

void TfCadCheque_Externo::sbAlterarDevolvidoClick()
{
    ScreenRights::exigirEscrita(this, "sbAlterarDevolvido");
    if (!temLinha(devolvido()))
        return;
    TfLancamentosChequeDevolvidoCad dialogo(this);
    dialogo.bPagar_Baixar = false;
    dialogo.bInserir = false;
    dialogo.id_cheque = idCheque();
    ModalRunner::exec(&dialogo);
    // The return is read again even when the dialog was not confirmed, so the panel shows what is
    // stored and not what may have been left in the shared dataset.
    if (!dialogo.bConfirmar) {
        lerDevolvido();
        return;
    }
    marcarCheque("CH_DEVOLVIDO", QStringLiteral("S"));
    lerDevolvido();
    Controla_Botoes_Devolvido();
    Messages::information(QStringLiteral("Registro alterado com sucesso."));
}

void TfCadCheque_Externo::sbExcluirDevolvidoClick()
{
    ScreenRights::exigirEscrita(this, "sbExcluirDevolvido");
    ClientDataSet *dv = devolvido();
    if (!temLinha(dv))
        recusar(QStringLiteral("Atenção...\nNenhum Registro para ser Excluido."));
    // Its payments went into the cash book or a bank account: they are reversed first.
    if (temLinha(pagamentos()))
        recusar(QStringLiteral("Atenção...\nCheque Devolvido com pagamentos não pode ser excluido.\n"
                               "Estorne antes os pagamentos."));
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir este registro ?")))
        return;
    // Asked last, so nobody has to give the master password for a deletion that the tests above
    // refuse or that the user does not confirm.
    if (!askMasterPassword(nullptr, QStringLiteral("Excluir um cheque devolvido")))
        return;
    const QString texto = textoDaLinha(dv);
    const int id = idCheque();
    const int empresa = clientSession().idEmpresa_DM;
    SqlConnection &c = *serverConnections().Conexao;
    try {
        SqlTransaction tx(c);
        // Counted again inside the transaction, because a payment may have been entered elsewhere
        // since the tab was read. The refusal leaves through the AbortError branch, so neither the
        // delete nor the change of flag is committed.
        if (c.value(QStringLiteral("select count(*) from CHEQUE_EXTERNO_DEV_PAGTO where "
                                   "ID_CHEQUE_EXTERNO = :pa0 and ID_EMPRESA = :pa1"),
                    {id, empresa})
                .toInt()
            > 0)
            recusar(QStringLiteral("Atenção...\nCheque Devolvido com pagamentos não pode ser excluido.\n"
                                   "Estorne antes os pagamentos."));
        c.execute(QStringLiteral("delete from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = "
                                 ":pa0 and ID_EMPRESA = :pa1"),
                  {id, empresa});
        c.execute(QStringLiteral("update CHEQUE_EXTERNO set CH_DEVOLVIDO = 'N' where ID = :pa0 "
                                 "and ID_EMPRESA = :pa1"),
                  {id, empresa});
        auditar(QStringLiteral("D"), texto, QStringLiteral("Cheque_Externo_Devolvido"));
        tx.commit();
    } catch (const AbortError &) {
        throw;
    } catch (const Error &e) {
        recusar(QStringLiteral("Erro ao Gravar : \n") + e.message());
    }
    marcarCheque("CH_DEVOLVIDO", QStringLiteral("N"));
    lerDevolvido();
    Controla_Botoes_Devolvido();
    Messages::information(QStringLiteral("Registro excluido com sucesso."));
}

void TfCadCheque_Externo::sbPagarChequeDevolvidoClick()
{
    ScreenRights::exigirEscrita(this, "sbPagarChequeDevolvido");
    ClientDataSet *dv = devolvido();
    if (!temLinha(dv))
        recusar(QStringLiteral("Atenção...\nNenhum Registro para ser Pago / Baixado."));
    // Works with the rounded balance, so a remainder below half a cent is refused as already
    // settled.
    const double saldo = saldoDevolvido();
    if (!(saldo > 0))
        recusar(QStringLiteral("Atenção...\nCheque Devolvido já Saldado, não pode ser mais pago."));
    postingAccounts().RetornaIDFixoPlanoConta_Cheque_Dev_Pagto();
    TfLancamentosChequeDevolvidoBaixa dialogo(this);
    dialogo.bPagar_Baixar = true;
    dialogo.bInserir = true;
    // The return is identified by its cheque, so this receives ID_CHEQUE_EXTERNO and not an ID of
    // the return row.
    dialogo.iID_Lancamentos = campo(dv, "ID_CHEQUE_EXTERNO")->asInteger();
    dialogo.iID_Cliente = campo(cheques(), "ID_CLIENTE")->asInteger();
    dialogo.edtSaldo->setText(Format::formatFloat(QStringLiteral("0.00"), saldo));
    ModalRunner::exec(&dialogo);
    if (!dialogo.bConfirmar)
        return;
    lerDevolvido();
    // The payments have just been read again, so the new one is looked up. It becomes the current
    // row, which is the one that Imprimir Recibo and Estornar work on.
    pagamentos()->locate(QStringLiteral("ID"), dialogo.iID_Pagamento);
    // Compares the balance as read after the payment: 180.00 still owed gives the first message, 0
    // the second.
    if (saldoDevolvido() > 0)
        Messages::information(QStringLiteral("Registro Pago / Baixado com sucesso."));
    else
        Messages::information(QStringLiteral("Registro Pago/Baixado e \" Quitado \" com sucesso."));
}

void TfCadCheque_Externo::sbEstornarPagamentoClick()
{
    ScreenRights::exigirEscrita(this, "sbEstornarPagamento");
    ClientDataSet *pg = pagamentos();
    if (!temLinha(pg))
        recusar(QStringLiteral("Atenção...\nNenhum Registro para ser Excluido."));
    // Works on the payment selected in the grid. A false result ends the action quietly, with
    // nothing reread and no success message.
    if (!ReturnedChequeSettlement::estornar(campo(pg, "ID")->asInteger()))
        return;
    lerDevolvido();
    Messages::information(QStringLiteral("Registro estornado com sucesso."));
}

void TfCadCheque_Externo::sbImprimirReciboClick()
{
    ClientDataSet *pg = pagamentos();
    ClientDataSet *ds = cheques();
    if (!temLinha(pg)) {
        Messages::information(QStringLiteral("Nenhum registro de pagamento a ser visualizado."));
        return;
    }
    TfRelComprovantePagtoAReceber recibo;
    TfRelComprovantePagtoAReceber::Dados d;
    d.id = campo(pg, "ID")->asInteger();
    d.idCliente = campo(ds, "ID")->asInteger();
    d.nomeCliente = campo(ds, "CORRENTISTA")->asString();
    d.vencimento = campo(ds, "VENCIMENTO")->asDate();
    d.valorOriginal = campo(ds, "VALOR")->asFloat();
    d.pagamento = campo(pg, "DT_PAGAMENTO")->asDate();
    d.valorPago = campo(pg, "VALOR")->asFloat();
    d.desconto = campo(pg, "VALOR_DESCONTO")->asFloat();
    d.juros = campo(pg, "VALOR_JUROS")->asFloat();
    d.multa = campo(pg, "VALOR_MULTA")->asFloat();
    // The present balance of the return, whichever payment is selected, while the amounts above
    // come from the payment's own row.
    d.saldo = saldoDevolvido();
    d.tipoConta = QStringLiteral("Cheque Devolvido");
    d.tipoPagamento = campo(pg, "lookupTipoDePagamento")->asString();
    recibo.preencher(d);
    // A returned cheque's payments are numbered on their own, without a total.
    const QString parcela = campo(pg, "PARCELA_PG")->asString();
    // Set after preencher, so that these captions replace whatever it has put there. Both labels
    // get the same number.
    recibo.rlParcela->Caption = parcela;
    recibo.rlParcela2->Caption = parcela;
    // The receipt is a local object, so the preview has to be modal: it is destroyed as soon as
    // this method returns.
    recibo.PreviewModal(this);
}

// The initialiser runs as the program starts and enters the form in ScreenRegistry; the variable
// exists only to make that call happen.
static const bool registeredTfCadCheque_Externo = ScreenRegistry::add<TfCadCheque_Externo>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfCadCheque_Externo = ScreenRights::declararEscritas(
    "TfCadCheque_Externo",
    {
        {QStringLiteral("sbSalvarRepasse"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("sbExcluirRepasse"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("sbInserirDevolvido"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("sbAlterarDevolvido"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("sbExcluirDevolvido"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("sbPagarChequeDevolvido"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("sbEstornarPagamento"), ScreenRights::Operacao::Alterar},
    });
