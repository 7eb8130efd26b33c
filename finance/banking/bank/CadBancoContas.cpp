/*
 * Shows a company's bank accounts with their collection data, statement and saved daily balances,
 * on tabs that follow one account list. The current row of DsPrinc() drives the rest: idConta()
 * takes the key from it, and the tabs and the navigation steps read the statement or the balances
 * for that key. sFiltroMovimento keeps the last statement selection, so that a reload after a
 * write repeats it. Statement rows are entered through TfCadBancoContaExtrato, which reads the
 * shared account and chart lists for its own use, so both are put back after it closes.
 */
#include "finance/banking/bank/CadBancoContas.h"
#include "core/ScreenRights.h"

#include "core/FormSupport.h"
#include "core/Mensagem.h"
#include "core/ParamRelDinamico.h"
#include "core/ScreenRegistry.h"
#include "core/SenhaMaster.h"
#include "core/Usuario.h"
#include "core/Utilities.h"
#include "core/GradeExportacaoOffice.h"
#include "core/SearchCondition.h"
#include "finance/banking/bank/CadBancoContaExtrato.h"
#include "finance/banking/bank/RelBanco.h"
#include "finance/banking/bank/RelExtratoBancario.h"
#include "finance/banking/BankingData.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/report/GridExport.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "platform/ui/RadioGroup.h"
#include "finance/FinanceReportsData.h"
#include "screens/ConsultaBanco.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"
#include "data/FinanceLookups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kModuloContas = QStringLiteral("Módulo - CONTAS BANCÁRIAS");
const QString kModuloExtrato = QStringLiteral("Modulo - Extrato Bancário");

// The parent owns the button, so callers do not delete it. The object name is more than a label:
// the write steps at the end of the file are declared under the same texts, "sbExcluir" and
// "sbRecalcularSaldos".
QPushButton *novoBotao(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

QString dinheiro(double v)
{
    return Format::formatFloat(QStringLiteral("R$ #,##0.00"), v);
}

// Leaves through abortSilently() after the warning, so callers use it as a guard and write no
// return after it.
void recusar(const QString &texto)
{
    Messages::warning(texto);
    abortSilently();
}

// The whole chart of the company, for the statement list's entry names (the statement dialog
// narrows it to one sign).
void lerPlanoContas()
{
    // The same selection as in FormShow(), so the chart goes back to the state in which the screen
    // opened.
    financeLookups().SelecionaPlano_de_Contas_Crud(
        QStringLiteral(" and ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM),
        QStringLiteral(" Order by DESCRICAO"));
}

} // namespace

// Builds the tabs from left to right and connects the signals at the end, when the widgets they
// refer to exist. Most account and collection fields are bound to DsPrinc() and need no further
// code; the account type is an exception, and the record steps carry it to and from the row by
// hand.
TfCadBancoContas::TfCadBancoContas(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadBancoContas"));
    setWindowTitle(QStringLiteral("Contas Bancárias"));
    ClientDataSet *ds = financeLookups().cdsBanco_Conta;
    financeLookups().SelecionarContaBancaria(
        QStringLiteral(" and ID_EMPRESA=%1").arg(clientSession().idEmpresa_DM));
    // The first entry is written as std::pair to fix the element type, and the bare braces after
    // it take that type. A column the dataset does not have is passed over instead of failing.
    for (const auto &[campo, titulo] :
         {std::pair{"lookupBanco", "Banco"}, {"AGENCIA", "Agência"}, {"NUM_CONTA", "Nº da Conta"},
          {"CORRENTISTA", "Correntista"}})
        if (Field *f = ds->findField(QString::fromLatin1(campo)))
            f->setDisplayLabel(QString::fromUtf8(titulo));
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("lookupBanco"),
                                   QStringLiteral("AGENCIA"), QStringLiteral("NUM_CONTA"),
                                   QStringLiteral("CORRENTISTA")});

    // --- page 0: the account ------------------------------------------------------------------
    PaginaExtra->setTabText(PaginaExtra->indexOf(tshCadastroExtra), QStringLiteral("Conta"));
    // The base has already placed the group box in a layout. It is taken out first, because a
    // widget belongs in one layout at a time and this one moves into the scroll area.
    if (QWidget *pai = GroupBox1->parentWidget(); pai && pai->layout())
        pai->layout()->removeWidget(GroupBox1);
    GroupBox1->setTitle(QStringLiteral("  Dados da Conta Corrente  "));
    // The account's many fields scroll inside their page, so the statement pages keep the
    // screen's height for their lists.
    auto *contaPagina = new QVBoxLayout(tshCadastroExtra);
    contaPagina->setContentsMargins(0, 0, 0, 0);
    auto *contaRolagem = new QScrollArea(tshCadastroExtra);
    contaRolagem->setWidgetResizable(true);
    contaRolagem->setFrameShape(QFrame::NoFrame);
    // Created without a parent on purpose: setWidget() hands it to the scroll area, which owns it
    // from then on.
    auto *contaCorpo = new QWidget;
    auto *contaLayout = new QVBoxLayout(contaCorpo);
    contaLayout->addWidget(GroupBox1);
    contaRolagem->setWidget(contaCorpo);
    contaPagina->addWidget(contaRolagem);
    auto *g = new QGridLayout(GroupBox1);
    int linha = 0;
    // The helpers capture by reference, so they use the value linha has at the moment of the call.
    // campo() makes a bound edit and limits its width when a width above zero is given; par() puts
    // a label at the given column and the widget in the next one, which is why its columns are 0
    // and 2.
    auto campo = [&](const char *nome, const char *field, int largura = 0) {
        QLineEdit *e = criarCampo(GroupBox1, nome, ds, field);
        if (largura > 0)
            e->setMaximumWidth(largura);
        return e;
    };
    auto par = [&](int coluna, const QString &titulo, QWidget *w, int span = 1) {
        g->addWidget(new QLabel(titulo, GroupBox1), linha, coluna);
        g->addWidget(w, linha, coluna + 1, 1, span);
    };
    DBEditID = campo("DBEditID", "ID", 90);
    DBEditID->setReadOnly(true);
    par(0, QStringLiteral("ID"), DBEditID);
    DBCheckBoxAtiva = new QCheckBox(QStringLiteral("Conta Ativa."), GroupBox1);
    DBCheckBoxAtiva->setObjectName(QStringLiteral("DBCheckBoxAtiva"));
    FieldBinding::bind(DBCheckBoxAtiva, ds, QStringLiteral("ATIVA"));
    g->addWidget(DBCheckBoxAtiva, linha, 2);
    // Not bound to TIPO_CONTA. The new, change and view steps set its index and ac_salvarExecute()
    // writes it back, with index 0 as C and index 1 as P, so the order of the items matters. The
    // group takes two rows from column 3 on, which is why the bank row beneath ends at column 2.
    rgTipoConta = new RadioGroup(QStringLiteral(" Tipo da Conta :"), GroupBox1);
    rgTipoConta->setObjectName(QStringLiteral("rgTipoConta"));
    rgTipoConta->setItems({QStringLiteral("Conta Corrente"), QStringLiteral("Conta Poupança")});
    g->addWidget(rgTipoConta, linha, 3, 2, 2);
    ++linha;
    DBLookupBanco = new QComboBox(GroupBox1);
    DBLookupBanco->setObjectName(QStringLiteral("DBLookupBanco"));
    DBLookupBanco->setMinimumWidth(260);
    FieldBinding::bindLookup(DBLookupBanco, ds, QStringLiteral("ID_BANCO"),
                             financeLookups().cdsBanco, QStringLiteral("ID"),
                             QStringLiteral("NOME"));
    sbConsultaBanco = novoBotao(GroupBox1, "sbConsultaBanco", QStringLiteral("..."));
    sbConsultaBanco->setMaximumWidth(30);
    auto *banco = new QHBoxLayout;
    banco->addWidget(DBLookupBanco, 1);
    banco->addWidget(sbConsultaBanco);
    g->addWidget(new QLabel(QStringLiteral("Banco"), GroupBox1), linha, 0);
    g->addLayout(banco, linha, 1, 1, 2);
    ++linha;
    DBEditAgencia = campo("DBEditAgencia", "AGENCIA", 120);
    setUpperCaseInput(DBEditAgencia);
    par(0, QStringLiteral("Agência"), DBEditAgencia);
    DBEditAgenciaDigito = campo("DBEditAgenciaDigito", "AGENCIA_DIGITO", 50);
    par(2, QStringLiteral("Digito Agência"), DBEditAgenciaDigito);
    ++linha;
    DBEditNumConta = campo("DBEditNumConta", "NUM_CONTA", 120);
    setUpperCaseInput(DBEditNumConta);
    par(0, QStringLiteral("Numero da Conta"), DBEditNumConta);
    DBEditNumContaDigito = campo("DBEditNumContaDigito", "NUM_CONTA_DIGITO", 50);
    par(2, QStringLiteral("Digito Conta"), DBEditNumContaDigito);
    ++linha;
    DBEditCorrentista = campo("DBEditCorrentista", "CORRENTISTA");
    setUpperCaseInput(DBEditCorrentista);
    par(0, QStringLiteral("Correntista"), DBEditCorrentista, 3);
    ++linha;
    par(0, QStringLiteral("CPF"), campo("DBEditCPF", "CPF", 160));
    par(2, QStringLiteral("CNPJ"), campo("DBEditCNPJ", "CNPJ", 180));
    ++linha;
    par(0, QStringLiteral("Gerente"), campo("DBEditGerente", "GERENTE"));
    par(2, QStringLiteral("Contato"), campo("DBEditContato", "CONTATO"));
    ++linha;
    par(0, QStringLiteral("Telefone 1"), campo("DBEditFone1", "FONE1", 160));
    par(2, QStringLiteral("Telefone 2"), campo("DBEditFone2", "FONE2", 160));
    ++linha;
    par(0, QStringLiteral("e-mail 1"), campo("DBEditEmail1", "EMAIL1"));
    par(2, QStringLiteral("e-mail 2"), campo("DBEditEmail2", "EMAIL2"));
    ++linha;
    auto *abertura = NamedWidgets::campoData(GroupBox1, "DBDateAbertura");
    FieldBinding::bind(abertura, ds, QStringLiteral("DATA_ABERTURA"));
    par(0, QStringLiteral("Data Abertura"), abertura);
    auto *fechamento = NamedWidgets::campoData(GroupBox1, "DBDateFechamento");
    FieldBinding::bind(fechamento, ds, QStringLiteral("DATA_FECHAMENTO"));
    par(2, QStringLiteral("Data Fechamento"), fechamento);
    ++linha;
    DBLookupPlanoConta = new QComboBox(GroupBox1);
    DBLookupPlanoConta->setObjectName(QStringLiteral("DBLookupPlanoConta"));
    FieldBinding::bindLookup(DBLookupPlanoConta, ds, QStringLiteral("IP_PLANO_CONTA"),
                             financeLookups().cdsPlano_Conta, QStringLiteral("ID"),
                             QStringLiteral("DESCRICAO"));
    par(0, QStringLiteral("Plano de Conta :"), DBLookupPlanoConta, 3);
    ++linha;
    par(0, QStringLiteral("Convênio"), campo("DBEditConvenio", "CONVENIO", 180));
    // Read-only because ac_salvarExecute() stamps the time of the change itself.
    QLineEdit *alteracao = campo("DBEditDataAlt", "DATA_ALT", 180);
    alteracao->setReadOnly(true);
    par(2, QStringLiteral("Dt.Alteração"), alteracao);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    contaLayout->addStretch(1);

    // --- page 1: collection -------------------------------------------------------------------
    tshCobranca = new QWidget;
    tshCobranca->setObjectName(QStringLiteral("tshCobranca"));
    // Inserting at index 1 moves the statement page one place to the right. The rest of the code
    // looks pages up by widget through indexOf() or currentWidget(), so a new tab does not upset
    // it.
    PaginaExtra->insertTab(1, tshCobranca, QStringLiteral("Cobrança"));
    auto *cobPagina = new QVBoxLayout(tshCobranca);
    cobPagina->setContentsMargins(0, 0, 0, 0);
    auto *cobRolagem = new QScrollArea(tshCobranca);
    cobRolagem->setWidgetResizable(true);
    cobRolagem->setFrameShape(QFrame::NoFrame);
    auto *cobCorpo = new QWidget;
    auto *cobLayout = new QVBoxLayout(cobCorpo);
    cobRolagem->setWidget(cobCorpo);
    cobPagina->addWidget(cobRolagem);
    auto *cob = new QGroupBox(QStringLiteral(" Dados da Cobrança : "), cobCorpo);
    cob->setObjectName(QStringLiteral("gbCobranca"));
    // Kept as a member so that the whole page can be locked or opened at once: a disabled group
    // box disables the widgets inside it.
    gbCobranca = cob;
    cobLayout->addWidget(cob);
    auto *gc = new QGridLayout(cob);
    // Each entry pairs a label with its column. The object name is "DBEdit" followed by the
    // column, so CARTEIRA gives DBEditCARTEIRA.
    const std::pair<const char *, const char *> camposCobranca[] = {
        {"Carteira", "CARTEIRA"},
        {"Variação Carteira", "VARIACAOCARTEIRA"},
        {"Código Cedente", "CODIGO_CEDENTE"},
        {"UF", "UF"},
        {"Espécie Documento", "ESPECIE_DOC"},
        {"Juros Mora", "VALOR_MORA_JUROS"},
        {"Dias Juros Mora", "DIAS_MORA_JUROS"},
        {"Desconto", "VALOR_DESCONTO"},
        {"Dias Desconto", "DIAS_DESCONTO"},
        {"Abatimento", "VALOR_ABATIMENTO"},
        {"Dias Abatimento", "DIAS_ABATIMENTO"},
        {"Multa", "VALOR_MULTA"},
        {"Dias Multa", "DIAS_MULTA"},
        {"Protestar Após (dias)", "PROTESTAR_APOS"},
    };
    int i = 0;
    for (const auto &[titulo, field] : camposCobranca) {
        // The joined name is a temporary that lasts until the end of this statement, so the
        // pointer taken from it is good for the call and must not be kept beyond it.
        QLineEdit *e =
            criarCampo(cob, (QByteArray("DBEdit") + field).constData(), ds, field);
        // Two label and edit pairs share a row. Entry 5, for example, goes to row 5 / 2 = 2, with
        // its label in column (5 % 2) * 2 = 2 and its edit in column 3.
        gc->addWidget(new QLabel(QString::fromUtf8(titulo), cob), i / 2, (i % 2) * 2);
        gc->addWidget(e, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    // First free row, rounded up so that a half-filled row is not used again: 14 entries fill rows
    // 0 to 6 and give 7, and a fifteenth would make it 8.
    int lc = (i + 1) / 2;
    // itens are the texts shown and valores the matching values handed to the binding, position by
    // position; the list is empty where no separate values are given. The helper does not advance
    // lc, so two calls with columns 0 and 2 share a row and the caller moves on to the next.
    auto comboCob = [&](const char *nome, const char *field, const QString &titulo,
                        const QStringList &itens, const QStringList &valores, int coluna) {
        auto *c = new QComboBox(cob);
        c->setObjectName(QString::fromLatin1(nome));
        c->addItems(itens);
        FieldBinding::bind(c, ds, QString::fromLatin1(field), valores);
        gc->addWidget(new QLabel(titulo, cob), lc, coluna);
        gc->addWidget(c, lc, coluna + 1);
        return c;
    };
    comboCob("DBComboPadraoCNAB", "PADRAO_CNAB", QStringLiteral("Padrão CNAB"),
             {QStringLiteral("C240"), QStringLiteral("C400")}, {}, 0);
    comboCob("DBComboAceite", "ACEITE", QStringLiteral("Aceite"),
             {QStringLiteral("Sim"), QStringLiteral("Não")}, {}, 2);
    ++lc;
    comboCob("DBComboEspecieMoeda", "ESPECIE_MOEDA", QStringLiteral("Espécie Moeda"),
             {QStringLiteral("R$"), QStringLiteral("$")}, {}, 0);
    // The two lists must stay in step: "Banco Reemite" is the third text and "2" the third value,
    // so an item added to one needs its partner at the same place in the other.
    comboCob("DBComboResponsavel", "RESPONSAVEL_EMISSAO_BOLETO",
             QStringLiteral("Responsável Emissão"),
             {QStringLiteral("Cliente"), QStringLiteral("Banco"), QStringLiteral("Banco Reemite"),
              QStringLiteral("Banco Não Reemite")},
             {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
             2);
    ++lc;
    comboCob("DBComboTipoCarteira", "TIPO_CARTEIRA", QStringLiteral("Tipo Carteira"),
             {QStringLiteral("Simples"), QStringLiteral("Registrada")},
             {QStringLiteral("0"), QStringLiteral("1")}, 0);
    auto *municipio = new QComboBox(cob);
    municipio->setObjectName(QStringLiteral("DBLookupMunicipio"));
    FieldBinding::bindLookup(municipio, ds, QStringLiteral("ID_MUNICIPIO"),
                             referenceLookups().cdsMunicipio, QStringLiteral("ID"),
                             QStringLiteral("NOMEACENTUADO"));
    gc->addWidget(new QLabel(QStringLiteral("Município"), cob), lc, 2);
    gc->addWidget(municipio, lc, 3);
    ++lc;
    auto *tipoPagto = new QComboBox(cob);
    tipoPagto->setObjectName(QStringLiteral("DBLookupTipoPagto"));
    FieldBinding::bindLookup(tipoPagto, ds, QStringLiteral("ID_TIPO_PGTO_COBRANCA"),
                             referenceLookups().cdsTipoPagamento, QStringLiteral("ID"),
                             QStringLiteral("DESCRICAO"));
    gc->addWidget(new QLabel(QStringLiteral("Tipo Pagto. no Retorno"), cob), lc, 0);
    gc->addWidget(tipoPagto, lc, 1);
    ++lc;
    for (const auto &[titulo, field] :
         {std::pair{"Local de Pagamento", "MENS_LOCAL_PAGTO"}, {"Instrução 1", "INSTRUCAO_1"},
          {"Instrução 2", "INSTRUCAO_2"}, {"Mensagem Instruções", "MENSAGEM_INSTRUCOES"}}) {
        gc->addWidget(new QLabel(QString::fromUtf8(titulo), cob), lc, 0);
        gc->addWidget(criarCampo(cob, (QByteArray("DBEdit") + field).constData(), ds, field), lc,
                      1, 1, 3);
        ++lc;
    }
    // Lies inside gbCobranca, so these counters are locked and opened together with the other
    // collection fields.
    auto *atencao = new QGroupBox(
        QStringLiteral("  Atenção... Somente alterar esses campos com autorização do Banco"), cob);
    atencao->setObjectName(QStringLiteral("gbAtencaoCobranca"));
    auto *ga = new QHBoxLayout(atencao);
    for (const auto &[titulo, field] :
         {std::pair{"Último Nosso Número", "ULTIMO_NOSSO_NUMERO"},
          {"Última Remessa", "ULTIMA_REMESSA"}, {"Último Retorno", "ULTIMO_RET_COBRANCA"}}) {
        ga->addWidget(new QLabel(QString::fromUtf8(titulo), atencao));
        ga->addWidget(criarCampo(atencao, (QByteArray("DBEdit") + field).constData(), ds, field));
    }
    gc->addWidget(atencao, lc, 0, 1, 4);
    cobLayout->addStretch(1);
    // Locked from the start. The new and change steps open it; save, cancel and view lock it
    // again.
    gbCobranca->setEnabled(false);

    // --- page 2: the statement ----------------------------------------------------------------
    PaginaExtra->setTabText(PaginaExtra->indexOf(tshHistorio), QStringLiteral("Lançamentos"));
    auto *mov = new QVBoxLayout(tshHistorio);
    lblContaCabecalho = new QLabel(tshHistorio);
    lblContaCabecalho->setObjectName(QStringLiteral("lblContaCabecalho"));
    lblContaCabecalho->setStyleSheet(QStringLiteral("font-weight: bold;"));
    mov->addWidget(lblContaCabecalho);
    auto *filtro = new QHBoxLayout;
    // Takes the layout and the parent as arguments because the balance tab further down uses it as
    // well.
    auto rotulo = [&](QBoxLayout *l, const QString &t, QWidget *pai) {
        l->addWidget(new QLabel(t, pai));
    };
    rotulo(filtro, QStringLiteral("Descrição :"), tshHistorio);
    edtPesquisaCheque = new QLineEdit(tshHistorio);
    edtPesquisaCheque->setObjectName(QStringLiteral("edtPesquisaCheque"));
    setUpperCaseInput(edtPesquisaCheque);
    filtro->addWidget(edtPesquisaCheque, 1);
    rotulo(filtro, QStringLiteral("Crédito:"), tshHistorio);
    edtCredito = new DecimalEdit(tshHistorio);
    edtCredito->setObjectName(QStringLiteral("edtCredito"));
    edtCredito->setMaximumWidth(100);
    filtro->addWidget(edtCredito);
    rotulo(filtro, QStringLiteral("Debito:"), tshHistorio);
    // Holds the debit amount to look for, while edtCredito holds the credit. Zero in either one
    // means that its column is not filtered.
    edtValor = new DecimalEdit(tshHistorio);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    edtValor->setMaximumWidth(100);
    filtro->addWidget(edtValor);
    rotulo(filtro, QStringLiteral("Período de :"), tshHistorio);
    dtpInicio = NamedWidgets::campoData(tshHistorio, "dtpInicio");
    filtro->addWidget(dtpInicio);
    rotulo(filtro, QStringLiteral("à"), tshHistorio);
    dtpFinal = NamedWidgets::campoData(tshHistorio, "dtpFinal");
    filtro->addWidget(dtpFinal);
    rotulo(filtro, QStringLiteral("Filtro :"), tshHistorio);
    cboxFiltroCredDeb = new QComboBox(tshHistorio);
    cboxFiltroCredDeb->setObjectName(QStringLiteral("cboxFiltroCredDeb"));
    // The order counts: ExecutaFiltroMovimento() tests for index 1 as credit and index 2 as debit,
    // and index 0 adds no condition.
    cboxFiltroCredDeb->addItems(
        {QStringLiteral("Nenhum"), QStringLiteral("Crédito"), QStringLiteral("Débito")});
    filtro->addWidget(cboxFiltroCredDeb);
    sbFiltrar = novoBotao(tshHistorio, "sbFiltrar", QStringLiteral("Filtrar"));
    filtro->addWidget(sbFiltrar);
    mov->addLayout(filtro);
    auto *botoes = new QHBoxLayout;
    sbInserirCredito = novoBotao(tshHistorio, "sbInserirCredito", QStringLiteral("Inserir Crédito"));
    sbInserirDebito = novoBotao(tshHistorio, "sbInserirDebito", QStringLiteral("Inserir Débito"));
    sbAlterar = novoBotao(tshHistorio, "sbAlterar", QStringLiteral("Alterar"));
    sbExcluir = novoBotao(tshHistorio, "sbExcluir", QStringLiteral("Excluir"));
    for (QPushButton *b : {sbInserirCredito, sbInserirDebito, sbAlterar, sbExcluir})
        botoes->addWidget(b);
    botoes->addStretch(1);
    mov->addLayout(botoes);
    ClientDataSet *extrato = bankingData().cdsBanco_Conta_Extrato;
    for (const auto &[c, titulo] :
         {std::pair{"xCredDeb", "Tipo"}, {"DATA", "Data"}, {"DOCUMENTO", "Nº Documento"},
          {"DESCRICAO", "Descrição"}, {"xValor_Credito", "Crédito"}, {"xValor_Debito", "Débito"},
          {"NUM_CHEQUE", "Nº Cheque"}, {"xConciliado", "Conciliação"},
          {"lookupPlanoConta", "Plano de Contas"}})
        if (Field *f = extrato->findField(QString::fromLatin1(c)))
            f->setDisplayLabel(QString::fromUtf8(titulo));
    GridMov = new DataGrid(tshHistorio);
    GridMov->setObjectName(QStringLiteral("GridMov"));
    GridMov->setDataSet(extrato);
    GridMov->dataModel()->setColumns(
        {QStringLiteral("xCredDeb"), QStringLiteral("DATA"), QStringLiteral("DOCUMENTO"),
         QStringLiteral("DESCRICAO"), QStringLiteral("xValor_Credito"),
         QStringLiteral("xValor_Debito"), QStringLiteral("NUM_CHEQUE"),
         QStringLiteral("xConciliado"), QStringLiteral("lookupPlanoConta")});
    GridMov->setReadOnly(true);
    mov->addWidget(GridMov, 1);
    auto *rodape = new QGridLayout;
    // Puts a caption at the given cell and a bold value beside it, and returns the value label so
    // that it can be kept as a member and refreshed after each read. It starts as "0" until the
    // first read.
    auto total = [&](const char *nome, const QString &titulo, int r, int c) {
        rodape->addWidget(new QLabel(titulo, tshHistorio), r, c);
        auto *l = new QLabel(QStringLiteral("0"), tshHistorio);
        l->setObjectName(QString::fromLatin1(nome));
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
        rodape->addWidget(l, r, c + 1);
        return l;
    };
    LQtdLancamentos = total("LQtdLancamentos", QStringLiteral("Quantidade de Lançamentos :"), 0, 0);
    LTotalCreditos = total("LTotalCreditos", QStringLiteral("Total Geral Créditos :"), 0, 2);
    LTotalDebitos = total("LTotalDebitos", QStringLiteral("Total Geral Débitos :"), 1, 2);
    LSaldoFinal = total("LSaldoFinal", QStringLiteral("Saldo final atualizado :"), 1, 0);
    sbExportar = novoBotao(tshHistorio, "sbExportar", QStringLiteral("Exportar"));
    sbRelExtratoPeriodo =
        novoBotao(tshHistorio, "sbRelExtratoPeriodo", QStringLiteral("Extrato no Período"));
    rodape->setColumnStretch(4, 1);
    rodape->addWidget(sbExportar, 0, 5);
    rodape->addWidget(sbRelExtratoPeriodo, 1, 5);
    mov->addLayout(rodape);
    PopupMenuExtrato = new QMenu(this);
    ExportarTXT1 = PopupMenuExtrato->addAction(QStringLiteral("Exportar TXT"));
    ExportarTXT1->setObjectName(QStringLiteral("ExportarTXT1"));
    ExportarExcel1 = PopupMenuExtrato->addAction(QStringLiteral("Exportar Excel"));
    ExportarExcel1->setObjectName(QStringLiteral("ExportarExcel1"));

    // --- page 3: daily balances ---------------------------------------------------------------
    tsbSaldoDiario = new QWidget;
    tsbSaldoDiario->setObjectName(QStringLiteral("tsbSaldoDiario"));
    PaginaExtra->addTab(tsbSaldoDiario,
                        QStringLiteral("Saldo Diário ( Recalculo de saldos no período desejado )"));
    auto *saldo = new QVBoxLayout(tsbSaldoDiario);
    lblContaCabecalhoSaldo = new QLabel(tsbSaldoDiario);
    lblContaCabecalhoSaldo->setObjectName(QStringLiteral("lblContaCabecalhoSaldo"));
    lblContaCabecalhoSaldo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    saldo->addWidget(lblContaCabecalhoSaldo);
    auto *fs = new QHBoxLayout;
    rotulo(fs, QStringLiteral("Período de :"), tsbSaldoDiario);
    dtpInicioSaldoDia = NamedWidgets::campoData(tsbSaldoDiario, "dtpInicioSaldoDia");
    fs->addWidget(dtpInicioSaldoDia);
    rotulo(fs, QStringLiteral("à"), tsbSaldoDiario);
    dtpFinalSaldoDia = NamedWidgets::campoData(tsbSaldoDiario, "dtpFinalSaldoDia");
    fs->addWidget(dtpFinalSaldoDia);
    sbFiltrarSaldo = novoBotao(tsbSaldoDiario, "sbFiltrarSaldo", QStringLiteral("Filtrar"));
    sbRecalcularSaldos = novoBotao(tsbSaldoDiario, "sbRecalcularSaldos",
                                   QStringLiteral("Recalcular Saldos Período"));
    sbExportarExcel = novoBotao(tsbSaldoDiario, "sbExportarExcel",
                                QStringLiteral("Excel - Exportar Dados Abaixo"));
    fs->addWidget(sbFiltrarSaldo);
    fs->addWidget(sbRecalcularSaldos);
    fs->addStretch(1);
    fs->addWidget(sbExportarExcel);
    saldo->addLayout(fs);
    ClientDataSet *saldos = bankingData().cdsBanco_Conta_Saldos;
    for (const auto &[c, titulo] :
         {std::pair{"CODIGO", "Código Banco"}, {"NOME", "Banco"}, {"ID_EMPRESA", "ID Empresa"},
          {"ID_BANCO", "Id Banco"}, {"AGENCIA", "Agência"}, {"NUM_CONTA", "Nº da Conta"},
          {"CORRENTISTA", "Correntista"}, {"DATA", "Data"}, {"SALDO", "Saldo"},
          {"xSaldo", "Saldo Dia"}})
        if (Field *f = saldos->findField(QString::fromLatin1(c)))
            f->setDisplayLabel(QString::fromUtf8(titulo));
    GridSaldo = new DataGrid(tsbSaldoDiario);
    GridSaldo->setObjectName(QStringLiteral("GridSaldo"));
    GridSaldo->setDataSet(saldos);
    GridSaldo->dataModel()->setColumns(
        {QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("ID_EMPRESA"),
         QStringLiteral("ID_BANCO"), QStringLiteral("AGENCIA"), QStringLiteral("NUM_CONTA"),
         QStringLiteral("CORRENTISTA"), QStringLiteral("DATA"), QStringLiteral("SALDO"),
         QStringLiteral("xSaldo")});
    GridSaldo->setReadOnly(true);
    saldo->addWidget(GridSaldo, 1);

    // Both periods begin as a single day, today by the business clock, so the first view of the
    // statement and of the balances covers just that day.
    for (QDateEdit *d : {dtpInicio, dtpFinal, dtpInicioSaldoDia, dtpFinalSaldoDia})
        d->setDate(businessClock().agora().date());

    // The steps behind these buttons can end early through abortSilently(), and Qt does not
    // support an exception that leaves a slot. They are therefore connected through Handlers, and
    // a new button belongs here in the same form.
    Handlers::connect(sbConsultaBanco, &QPushButton::clicked, this, [this] { sbConsultaBancoClick(); });
    Handlers::connect(sbFiltrar, &QPushButton::clicked, this, [this] { ExecutaFiltroMovimento(); });
    Handlers::connect(sbInserirCredito, &QPushButton::clicked, this, [this] { sbInserirCreditoClick(); });
    Handlers::connect(sbInserirDebito, &QPushButton::clicked, this, [this] { sbInserirDebitoClick(); });
    Handlers::connect(sbAlterar, &QPushButton::clicked, this, [this] { sbAlterarClick(); });
    Handlers::connect(sbExcluir, &QPushButton::clicked, this, [this] { sbExcluirClick(); });
    Handlers::connect(sbFiltrarSaldo, &QPushButton::clicked, this, [this] { sbFiltrarSaldoClick(); });
    Handlers::connect(sbRecalcularSaldos, &QPushButton::clicked, this,
                      [this] { sbRecalcularSaldosClick(); });
    Handlers::connect(sbExportarExcel, &QPushButton::clicked, this, [this] { sbExportarExcelClick(); });
    Handlers::connect(sbRelExtratoPeriodo, &QPushButton::clicked, this,
                      [this] { sbRelExtratoPeriodoClick(); });
    // The button itself exports nothing: it opens the menu at the mouse, and the two actions do
    // the work.
    Handlers::connect(sbExportar, &QPushButton::clicked, this,
                      [this] { PopupMenuExtrato->popup(QCursor::pos()); });
    Handlers::connect(ExportarTXT1, &QAction::triggered, this, [this] { ExportarTXT1Click(); });
    Handlers::connect(ExportarExcel1, &QAction::triggered, this, [this] { ExportarExcel1Click(); });
    // Choosing a tab is what loads its data, so the statement and the balances are not read until
    // their page is shown. The account and collection pages share one step. Connected after the
    // tabs have been added, so that building the pages starts no reads.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this](int) { Handlers::run([this] {
        QWidget *w = PaginaExtra->currentWidget();
        if (w == tshCadastroExtra || w == tshCobranca)
            tshCadastroExtraShow();
        else if (w == tshHistorio)
            tshHistorioShow();
        else if (w == tsbSaldoDiario)
            tsbSaldoDiarioShow();
    }); });
}

// Gives 0 when the list is closed or empty. The steps that insert or change a statement row and
// the one that deletes the account take 0 or less as "no account" and refuse; the read steps pass
// the value straight into their filter.
int TfCadBancoContas::idConta() const
{
    ClientDataSet *ds = DsPrinc();
    if (!ds->active() || ds->isEmpty())
        return 0;
    return ds->fieldByName(QStringLiteral("ID"))->asInteger();
}

// Modal: the code after a call goes on when the user has closed the window. The module text tells
// which part of the screen is speaking.
void TfCadBancoContas::janela(const QString &texto, const QString &modulo)
{
    TfrmMensagem j(this);
    j.lblMensagem->setText(texto);
    j.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
    j.sLabel009Mens->setText(modulo);
    j.BBOK->setVisible(true);
    ModalRunner::exec(&j);
}

// Cities, settings and payment types are read just when they are not open yet, while the banks and
// the chart of accounts are read again at each showing. The chart needs it, since the statement
// dialog can leave it narrowed to one sign. The base step follows the lookups, so the combos have
// their lists when it runs.
void TfCadBancoContas::FormShow()
{
    if (!referenceLookups().cdsMunicipio->active())
        referenceLookups().cdsMunicipio->open();
    if (!clientSession().cdsConfiguracoesGerais->active())
        clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    if (!referenceLookups().cdsTipoPagamento->active())
        referenceLookups().cdsTipoPagamento->open();
    financeLookups().cdsBanco->close();
    financeLookups().cdsBanco->open();
    financeLookups().SelecionaPlano_de_Contas_Crud(
        QStringLiteral(" and ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM),
        QStringLiteral(" Order by DESCRICAO"));
    TfFormBase::FormShow();
    mostraQuantidade();
}

// The statement and balance tabs are hidden while an account is entered or changed, so their steps
// cannot run against a row that is not saved yet. Save and cancel bring them back.
void TfCadBancoContas::mostrarPaginasMovimento(bool mostrar)
{
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshHistorio), mostrar);
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tsbSaldoDiario), mostrar);
}

void TfCadBancoContas::ac_incluirExecute()
{
    // The base step comes first because the defaults below need the new row to be open.
    TfFormBase::ac_incluirExecute();
    gbCobranca->setEnabled(true);
    ClientDataSet *ds = DsPrinc();
    ds->fieldByName(QStringLiteral("ATIVA"))->setAsString(QStringLiteral("S"));
    ds->fieldByName(QStringLiteral("TIPO_CONTA"))->setAsString(QStringLiteral("C"));
    // The form has no field for the company, so it is set here. Without it the saved account would
    // not match the company filter with which the list is read.
    ds->fieldByName(QStringLiteral("ID_EMPRESA"))->setAsInteger(clientSession().idEmpresa_DM);
    rgTipoConta->setItemIndex(0);
    mostrarPaginasMovimento(false);
    // The account's fields live on the first tab of the extra pages, which the base shows
    // only for Visualizar.
    PaginaExtra->setVisible(true);
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
}

void TfCadBancoContas::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    gbCobranca->setEnabled(true);
    // "P" selects the savings item and any other content, an empty one included, selects the
    // first. As the save writes the index back, such a value becomes "C" when the account is
    // saved.
    rgTipoConta->setItemIndex(
        DsPrinc()->fieldByName(QStringLiteral("TIPO_CONTA"))->asString() == QLatin1String("P") ? 1
                                                                                              : 0);
    mostrarPaginasMovimento(false);
    PaginaExtra->setVisible(true);
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
}

void TfCadBancoContas::ac_salvarExecute()
{
    ClientDataSet *ds = DsPrinc();
    // The radio choice and the change time have to be in the row before the base step posts it.
    // When the dataset is not being edited there is no open row to write to, and the base step
    // deals with the call alone.
    if (ds->isEditing()) {
        ds->fieldByName(QStringLiteral("TIPO_CONTA"))
            ->setAsString(rgTipoConta->itemIndex() == 1 ? QStringLiteral("P") : QStringLiteral("C"));
        ds->fieldByName(QStringLiteral("DATA_ALT"))->setAsDateTime(businessClock().agora());
    }
    TfFormBase::ac_salvarExecute();
    // Reached when the base save has returned. If it leaves by an exception, the collection fields
    // stay open and the movement tabs stay hidden, so the user can go on with the same edit.
    gbCobranca->setEnabled(false);
    mostrarPaginasMovimento(true);
}

void TfCadBancoContas::ac_cancelarExecute()
{
    TfFormBase::ac_cancelarExecute();
    gbCobranca->setEnabled(false);
    mostrarPaginasMovimento(true);
}

void TfCadBancoContas::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    gbCobranca->setEnabled(false);
    // The type has no binding, so a view has to set it from the row just as a change does;
    // otherwise the group would go on showing the type of the account seen before.
    rgTipoConta->setItemIndex(
        DsPrinc()->fieldByName(QStringLiteral("TIPO_CONTA"))->asString() == QLatin1String("P") ? 1
                                                                                              : 0);
    atualizarCabecalho();
}

// Replaces the base's delete step instead of extending it, since the account's dependent rows have
// to go as well. It needs a current account, a confirmation and the master password, in that
// order, and a refusal at any of these leaves before the first statement is run.
void TfCadBancoContas::ac_excluirExecute()
{
    const int conta = idConta();
    if (conta <= 0) {
        janela(QStringLiteral("Atenção...Nenhum Registro para ser Excluido."), kModuloContas);
        abortSilently();
    }
    if (!Messages::confirm(QStringLiteral("Isso apagará todos os registros vinculados\nDeseja "
                                          "realmente excluir este registro ?")))
        abortSilently();
    if (!askMasterPassword(this, QStringLiteral("Excluir uma conta bancária")))
        abortSilently();
    ClientDataSet *ds = DsPrinc();
    // The row is written out as text before it is deleted, because the log entry needs its
    // contents afterwards. The form is "ID:7 | AGENCIA:0123 | " and so on; fields for which
    // isData() is false are left out.
    QString campos;
    for (int i = 0; i < ds->fieldCount(); ++i) {
        const Field *f = ds->field(i);
        if (f->isData())
            campos += f->fieldName() + QLatin1Char(':') + f->asString() + QStringLiteral(" | ");
    }
    // The account goes with its statement, saved balances, books and own cheques, or nothing
    // goes.
    try {
        SqlTransaction tx(*serverConnections().Conexao);
        SqlConnection &c = *serverConnections().Conexao;
        // The order follows the references. The cheques are found through their books, so they
        // must go while CHEQUE_TALAO still has its rows, and the account itself goes last because
        // the other tables point to its ID.
        c.execute(QStringLiteral("delete from CHEQUE_INTERNO where ID_CHEQUE_TALAO in (select ID "
                                 "from CHEQUE_TALAO where ID_BANCO_CONTA = :pa0)"),
                  {conta});
        c.execute(QStringLiteral("delete from CHEQUE_TALAO where ID_BANCO_CONTA = :pa0"), {conta});
        c.execute(QStringLiteral("delete from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = :pa0"),
                  {conta});
        c.execute(QStringLiteral("delete from BANCO_CONTA_EXTRATO where ID_BANCO_CONTA = :pa0"),
                  {conta});
        c.execute(QStringLiteral("delete from BANCO_CONTA where ID = :pa0"), {conta});
        // The log entry is made before the commit, inside the same block, so a database error
        // while writing it keeps the deletes from being committed.
        clientSession().ExecutaSQLLog(IDUsuario, QStringLiteral("D"), campos,
                                      businessClock().agora(), QStringLiteral("Banco_Conta"));
        tx.commit();
    } catch (const DatabaseError &e) {
        // Turns a database error into a message and then aborts, so the reload and the success
        // notices below are not reached. Exceptions of other kinds pass through to the caller.
        Messages::error(QStringLiteral("Erro ao Excluir : \n%1").arg(e.message()));
        abortSilently();
    }
    // The rows were removed by direct statements and not through the dataset, so the list has to
    // be read again to lose the deleted account.
    financeLookups().SelecionarContaBancaria(
        QStringLiteral(" and ID_EMPRESA=%1").arg(clientSession().idEmpresa_DM));
    mostraQuantidade();
    Messages::information(QStringLiteral("Registro excluido com sucesso."));
    janela(QStringLiteral("Registro excluido com sucesso."), kModuloExtrato);
}

// The source depends on the current page: the record page prints one account, read by its ID
// through the reports data, and otherwise the report runs over the account list itself. suspensa
// stays in scope until the preview is over, because the report may be walking that same list.
void TfCadBancoContas::ac_imprimirExecute()
{
    TfFormBase::ac_imprimirExecute();
    ClientDataSet *lista = DsPrinc();
    ListaSuspensa suspensa(lista);
    if (!lista->active() || lista->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        abortSilently();
    }
    TfRelBancoContas relatorio;
    if (Paginas->currentWidget() == pagCadastro) {
        if (!financeReportsData().SelecionaBancoContaID(idConta()))
            abortSilently();
        relatorio.setDataSet(financeReportsData().cdsRelBancoContas);
        relatorio.RLLabelTitulo->Caption = QStringLiteral("Ficha de Conta Corrente");
    } else {
        relatorio.setDataSet(lista);
    }
    relatorio.PreviewModal(this);
}

// Common ending of the four navigation steps, for the account the cursor has just reached. On the
// list page it stops after the header, so moving through the list does not read statements; on the
// record page it reads again just what the open tab shows.
void TfCadBancoContas::aposNavegar()
{
    edtPesquisaCheque->clear();
    atualizarCabecalho();
    if (Paginas->currentWidget() != pagCadastro)
        return;
    if (PaginaExtra->currentWidget() == tshHistorio) {
        // Built afresh because the stored filter names the former account's ID. With account 7 it
        // becomes " and ID_BANCO_CONTA=7", and the period on the screen stays as it is.
        sFiltroMovimento = QStringLiteral(" and ID_BANCO_CONTA=%1").arg(idConta());
        bankingData().SelecionaContaBancoExtratoPeriodo(dtpInicio->date(), dtpFinal->date(),
                                                     sFiltroMovimento);
        AtualizarValoresMovimento();
        LSaldoFinal->setText(dinheiro(bankingData().PegaSaldoConta(idConta())));
    } else if (PaginaExtra->currentWidget() == tsbSaldoDiario) {
        // No notice here: moving across accounts without saved balances would otherwise stop the
        // user with a message at each one.
        lerSaldosDiarios(false);
    }
}

// As in the three steps after it, the base moves the cursor first, since aposNavegar() reads the
// key of the row on which it lands.
void TfCadBancoContas::ac_nav_primeiroExecute()
{
    TfFormBase::ac_nav_primeiroExecute();
    aposNavegar();
}

void TfCadBancoContas::ac_nav_anteriorExecute()
{
    TfFormBase::ac_nav_anteriorExecute();
    aposNavegar();
}

void TfCadBancoContas::ac_nav_proximoExecute()
{
    TfFormBase::ac_nav_proximoExecute();
    aposNavegar();
}

void TfCadBancoContas::ac_nav_ultimoExecute()
{
    TfFormBase::ac_nav_ultimoExecute();
    aposNavegar();
}

void TfCadBancoContas::atualizarCabecalho()
{
    ClientDataSet *ds = DsPrinc();
    QString texto;
    // Without an account the text stays empty and both headers are cleared. The three values go in
    // through one arg() call, which replaces the markers in a single pass, so a holder's name that
    // contains "%2" is not taken for a marker, as it could be with chained calls.
    if (ds->active() && !ds->isEmpty())
        texto = QStringLiteral("Correntista : %1     Conta : %2     Banco : %3")
                    .arg(ds->fieldByName(QStringLiteral("CORRENTISTA"))->asString(),
                         ds->fieldByName(QStringLiteral("NUM_CONTA"))->asString(),
                         ds->fieldByName(QStringLiteral("lookupBanco"))->asString());
    lblContaCabecalho->setText(texto);
    lblContaCabecalhoSaldo->setText(texto);
}

void TfCadBancoContas::tshCadastroExtraShow()
{
    barraCadastro(this);
}

// Prepares the statement page whenever it is shown: the whole chart first, because the list names
// its entries from it, then the header and the buttons the user's rights allow. The list is read
// last, with the filter fields as they stand on the page.
void TfCadBancoContas::tshHistorioShow()
{
    barraHistorico(this);
    lerPlanoContas();
    atualizarCabecalho();
    sbInserirCredito->setVisible(NivelIncluir);
    sbInserirDebito->setVisible(NivelIncluir);
    sbExcluir->setVisible(NivelExcluir);
    sbAlterar->setVisible(NivelAlterar);
    // The statement's files take its data out as a print does.
    sbExportar->setVisible(NivelImprimir);
    // Asked for the account alone, without a period, so it does not follow the filter. The credit
    // and debit totals beside it are added up from the rows selected.
    LSaldoFinal->setText(dinheiro(bankingData().PegaSaldoConta(idConta())));
    ExecutaFiltroMovimento();
}

void TfCadBancoContas::lerSaldosDiarios(bool avisar)
{
    ClientDataSet *ds = DsPrinc();
    // The company comes from the account row when there is one and from the session otherwise.
    // With no account idConta() gives 0, and the filter is then made with that 0.
    const int empresa = ds->active() && !ds->isEmpty()
                            ? ds->fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger()
                            : clientSession().idEmpresa_DM;
    const bool achou = bankingData().SelecionaContaBancoSaldoPeriodo(
        dtpInicioSaldoDia->date(), dtpFinalSaldoDia->date(),
        QStringLiteral(" and BC.id_empresa = %1 and bc.ID=%2").arg(empresa).arg(idConta()));
    // The tab and the filter button ask for the notice; navigation passes false and leaves an
    // empty list to speak for itself.
    if (!achou && avisar)
        Messages::information(QStringLiteral("Nenhum registro foi localizado."));
}

void TfCadBancoContas::tsbSaldoDiarioShow()
{
    barraHistorico(this);
    atualizarCabecalho();
    sbRecalcularSaldos->setVisible(NivelIncluir);
    sbExportarExcel->setVisible(NivelImprimir);
    lerSaldosDiarios(true);
}

void TfCadBancoContas::sbConsultaBancoClick()
{
    TfConsultaBanco consulta(this);
    ModalRunner::exec(&consulta);
    // The lookup window hands its choice over through the shared bank list: the chosen bank is the
    // row on which the cursor stands when the window closes. Confirmou is tested because that
    // cursor stands on some row after a cancel too.
    ClientDataSet *bancos = financeLookups().cdsBanco;
    if (consulta.Confirmou && bancos->active() && !bancos->isEmpty()) {
        const int id = bancos->fieldByName(QStringLiteral("ID"))->asInteger();
        ClientDataSet *ds = DsPrinc();
        // The button also works on an account that is merely being viewed, in which case the row
        // has to be put into edit state before ID_BANCO can be set.
        if (!ds->isEditing())
            ds->edit();
        ds->fieldByName(QStringLiteral("ID_BANCO"))->setAsInteger(id);
        DBEditAgencia->setFocus();
    }
    // Done after the ID has been read, since taking the filter off may move the cursor. It also
    // runs after a cancel, so a filter set during the search does not go on narrowing the bank
    // combo.
    bancos->setFiltered(false);
}

// Reads the statement for the account and the period, with one more condition for each search
// field in use. Account 7 with "Crédito" chosen gives " and ID_BANCO_CONTA = 7 and TIPO = 'C' ".
// Each piece starts with " and ", as the text is added to a query that already has its first
// condition. The result tells whether rows were found; a refused input leaves by exception
// instead.
bool TfCadBancoContas::ExecutaFiltroMovimento()
{
    if (dtpInicio->date() > dtpFinal->date())
        recusar(QStringLiteral("Atenção...\nA data inicial deve ser menor ou igual a data final."));
    // Amounts are read as numbers and written back by the program; the description goes in
    // through the quoting routine, so nothing typed changes the query.
    const double credito = edtCredito->value();
    const double debito = edtValor->value();
    QString filtro = QStringLiteral(" and ID_BANCO_CONTA = %1").arg(idConta());
    if (cboxFiltroCredDeb->currentIndex() == 1)
        filtro += QStringLiteral(" and TIPO = 'C' ");
    else if (cboxFiltroCredDeb->currentIndex() == 2)
        filtro += QStringLiteral(" and TIPO = 'D' ");
    const QString descricao = edtPesquisaCheque->text().trimmed();
    if (!descricao.isEmpty()) {
        try {
            filtro += QStringLiteral(" and ")
                      + SearchCondition::sql(QStringLiteral("DESCRICAO"), SearchCondition::Kind::Text,
                                             SearchCondition::Type::Contains, descricao);
        } catch (const AbortError &) {
            // Passed on unchanged, so that a silent abort does not turn into a message. The other
            // errors are shown with their own text by recusar(), which then aborts.
            throw;
        } catch (const Error &e) {
            recusar(e.message());
        }
    }
    // Looks for the exact amount, rounded to two places as the amounts are shown. Debit and credit
    // are separate conditions, so filling in both asks for rows that carry both amounts.
    if (debito != 0)
        filtro += QStringLiteral(" and valor_debito = ") + Format::roundedText(debito, 2);
    if (credito != 0)
        filtro += QStringLiteral(" and VALOR_CREDITO = ") + Format::roundedText(credito, 2);
    const bool achou =
        bankingData().SelecionaContaBancoExtratoPeriodo(dtpInicio->date(), dtpFinal->date(), filtro);
    // Stored after the read, so a search that was refused leaves the former filter in force. The
    // reloads after an insert, a change or a delete use this text.
    sFiltroMovimento = filtro;
    AtualizarValoresMovimento();
    if (!achou)
        Messages::information(QStringLiteral("Nenhum registro foi localizado para os parâmetros;"));
    return achou;
}

// Counts and adds up the rows now in the statement dataset, so it has to be called after each new
// read. A credit of 100 and debits of 30 and 20 give 3 rows, 100 and 50. With the dataset closed
// the labels go to zero instead of keeping old totals.
void TfCadBancoContas::AtualizarValoresMovimento()
{
    ClientDataSet *ds = bankingData().cdsBanco_Conta_Extrato;
    int qtd = 0;
    double creditos = 0, debitos = 0;
    if (ds->active()) {
        // 0 stands for "no row to go back to", which is why the cursor is put back just when the
        // number is above zero.
        const int atual = ds->isEmpty() ? 0 : ds->recNo();
        // Keeps the grid from following the cursor through the whole list. enableControls() must
        // come after the cursor is back in place, or the grid would show the end of the list for a
        // moment.
        ds->disableControls();
        for (ds->first(); !ds->eof(); ds->next()) {
            ++qtd;
            creditos += ds->fieldByName(QStringLiteral("VALOR_CREDITO"))->asFloat();
            debitos += ds->fieldByName(QStringLiteral("VALOR_DEBITO"))->asFloat();
        }
        if (atual > 0)
            ds->setRecNo(atual);
        ds->enableControls();
    }
    LQtdLancamentos->setText(Format::formatFloat(QStringLiteral("0"), qtd));
    LTotalCreditos->setText(dinheiro(creditos));
    LTotalDebitos->setText(dinheiro(debitos));
}

// Runs the entry dialog and tells whether it was confirmed. Its members have to be set before it
// runs, because its FormShow() picks the lists by the sign and fills a new row from them. The
// dialog reloads nothing on this screen, so a true result obliges the caller to run
// aposLancamento().
bool TfCadBancoContas::abrirLancamento(bool inserir, bool credito)
{
    TfCadBancoContaExtrato dialogo(this);
    dialogo.bInserir = inserir;
    dialogo.sSinal = credito ? QStringLiteral("+") : QStringLiteral("-");
    dialogo.setWindowTitle(credito ? QStringLiteral("Movimento de Conta Bancária ( Crédito )")
                                   : QStringLiteral("Movimento de Conta Bancária ( Débito )"));
    // Lets the user cancel here whatever the setting that podeFechar() consults says.
    dialogo.bPodeFecharTela = true;
    if (inserir) {
        dialogo.iID = idConta();
        dialogo.setValor(0);
        dialogo.sDescricao = QString();
        // The dialog refuses an empty document number, so "0" lets a row without one be saved as
        // proposed.
        dialogo.sNumDocumento = QStringLiteral("0");
        dialogo.sDataPagamento = businessClock().agora().date();
        dialogo.iID_Plano_Conta = 0;
        dialogo.iNum_Cheque_Emitido = 0;
    } else {
        ClientDataSet *ds = bankingData().cdsBanco_Conta_Extrato;
        // Just the amount is handed over, since the other values reach the dialog through its
        // bound fields. The save leaves one of the two columns at zero, so the sum is the amount
        // whichever side the row is on: 0 + 150 = 150.
        dialogo.setValor(ds->fieldByName(QStringLiteral("VALOR_CREDITO"))->asFloat()
                         + ds->fieldByName(QStringLiteral("VALOR_DEBITO"))->asFloat());
    }
    const int conta = idConta();
    ModalRunner::exec(&dialogo);
    // The dialog reads the company's accounts again: back to this one.
    if (DsPrinc()->active() && idConta() != conta)
        DsPrinc()->locate(QStringLiteral("ID"), conta);
    return dialogo.bConfirmar;
}

// Brings the page up to date after a confirmed entry. The whole chart comes first, because the
// dialog has left it narrowed to one sign and the other side's entries would have no name in the
// list. The account's balances are saved again before the final filter run, which applies the
// search fields as they stand now.
void TfCadBancoContas::aposLancamento(int idLinha)
{
    lerPlanoContas();
    const int conta = idConta();
    bankingData().SelecionaContaBancoExtratoPeriodo(dtpInicio->date(), dtpFinal->date(),
                                                 sFiltroMovimento);
    AtualizarValoresMovimento();
    LSaldoFinal->setText(dinheiro(bankingData().PegaSaldoConta(conta)));
    bankingData().GravaSaldoContaDia(dtpInicioSaldoDia->date(), dtpFinalSaldoDia->date(),
                                  QStringLiteral(" and bc.ID = %1 and bc.ID_EMPRESA = %2")
                                      .arg(conta)
                                      .arg(clientSession().idEmpresa_DM),
                                  false);
    ExecutaFiltroMovimento();
    // Comes after the last read, since a reload loses the cursor position. A new row passes 0
    // because its ID is not known here; a changed row is found again by its ID, provided it still
    // matches the filter.
    if (idLinha > 0)
        bankingData().cdsBanco_Conta_Extrato->locate(QStringLiteral("ID"), idLinha);
    Messages::information(QStringLiteral("Registro inserido com sucesso."));
}

void TfCadBancoContas::sbInserirCreditoClick()
{
    // Checked before the dialog opens, as the new row takes its ID_BANCO_CONTA from the current
    // account and has nowhere to go without one.
    if (idConta() <= 0)
        recusar(QStringLiteral("Atenção... A Conta deve ser preenchida."));
    if (abrirLancamento(true, true))
        aposLancamento(0);
}

void TfCadBancoContas::sbInserirDebitoClick()
{
    if (idConta() <= 0)
        recusar(QStringLiteral("Atenção... A Conta deve ser preenchida."));
    if (abrirLancamento(true, false))
        aposLancamento(0);
}

void TfCadBancoContas::sbAlterarClick()
{
    if (idConta() <= 0)
        recusar(QStringLiteral("Atenção...\nA Conta deve ser preenchida."));
    ClientDataSet *ds = bankingData().cdsBanco_Conta_Extrato;
    if (!ds->active() || ds->isEmpty()) {
        janela(QStringLiteral("Atenção...Nenhum Registro para ser Alterado."), kModuloContas);
        abortSilently();
    }
    // Read before the dialog runs, because aposLancamento() reloads the dataset and needs the ID
    // to come back to the row.
    const int linha = ds->fieldByName(QStringLiteral("ID"))->asInteger();
    // The side comes from the row and not from a button, so a change keeps it: the dialog writes
    // TIPO again from the sign it is given, and a credit opened as a debit would be saved as one.
    const bool credito = ds->fieldByName(QStringLiteral("TIPO"))->asString() == QLatin1String("C");
    if (abrirLancamento(false, credito))
        aposLancamento(linha);
}

void TfCadBancoContas::sbExcluirClick()
{
    // Asked before the row, the confirmation and the password, so a user without the right gets no
    // further. The name must match the entry declared at the end of the file.
    ScreenRights::exigirEscrita(this, "sbExcluir");
    ClientDataSet *ds = bankingData().cdsBanco_Conta_Extrato;
    if (!ds->active() || ds->isEmpty()) {
        janela(QStringLiteral("Atenção...Nenhum Registro para ser Excluido."), kModuloContas);
        abortSilently();
    }
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir este registro ?")))
        abortSilently();
    if (!askMasterPassword(this, QStringLiteral("Excluir um lançamento do extrato bancário")))
        abortSilently();
    // Both values are taken before the delete, while the cursor still stands on the row: the ID
    // says what to remove, and the day is where the rebuild of the later balances has to begin.
    const int linha = ds->fieldByName(QStringLiteral("ID"))->asInteger();
    const QDate dia = ds->fieldByName(QStringLiteral("DATA"))->asDate();
    // A false answer ends the step with the list and the balances on the screen left as they were.
    if (!bankingData().ExcluirLancamentoExtrato(linha))
        abortSilently();
    const int conta = idConta();
    bankingData().SelecionaContaBancoExtratoPeriodo(dtpInicio->date(), dtpFinal->date(),
                                                 sFiltroMovimento);
    AtualizarValoresMovimento();
    LSaldoFinal->setText(dinheiro(bankingData().PegaSaldoConta(conta)));
    bankingData().GravaSaldoContaDia(dtpInicio->date(), dtpFinal->date(),
                                  QStringLiteral(" and bc.ID = %1 and bc.ID_EMPRESA = %2")
                                      .arg(conta)
                                      .arg(clientSession().idEmpresa_DM),
                                  false);
    // The days after the removed row's keep no stale balance.
    bankingData().RefazSaldoContaAPartirDe(conta, clientSession().idEmpresa_DM, dia);
    ExecutaFiltroMovimento();
    Messages::information(QStringLiteral("Registro excluido com sucesso."));
    janela(QStringLiteral("ATENÇÃO...Caso tenha lançamentos futuros favor usar o processo de "
                          "recalcular saldos no período !!!"),
           kModuloExtrato);
}

void TfCadBancoContas::sbFiltrarSaldoClick()
{
    if (dtpInicioSaldoDia->date() > dtpFinalSaldoDia->date())
        recusar(QStringLiteral("Atenção...\nA data inicial deve ser menor ou igual a data final."));
    lerSaldosDiarios(true);
}

void TfCadBancoContas::sbRecalcularSaldosClick()
{
    ScreenRights::exigirEscrita(this, "sbRecalcularSaldos");
    if (dtpInicioSaldoDia->date() > dtpFinalSaldoDia->date())
        recusar(QStringLiteral("Atenção...\nA data inicial deve ser menor ou igual a data final."));
    // Unlike the calls after a write, this one restricts the movements to the reconciled ones
    // through CONCILIADO = 'S' and passes true as its last argument. The period is checked first,
    // so a reversed one does not reach the write.
    bankingData().GravaSaldoContaDia(dtpInicioSaldoDia->date(), dtpFinalSaldoDia->date(),
                                  QStringLiteral(" and bc.ID = %1 and bc.ID_EMPRESA = %2 "
                                                 " and bce.CONCILIADO = 'S' ")
                                      .arg(idConta())
                                      .arg(clientSession().idEmpresa_DM),
                                  true);
    lerSaldosDiarios(true);
}

// Turns the statement rows into lines of fixed columns. The widths asked for are 11, 29, 10, 80,
// 12 and 12, and each column is followed by ";", which makes 154 + 6 = 160 characters before the
// line end. A closed dataset gives an empty result, and the cursor is put back where it was.
QByteArray TfCadBancoContas::LinhasExtratoTXT(ClientDataSet *ds)
{
    QByteArray saida;
    if (!ds->active())
        return saida;
    const int atual = ds->isEmpty() ? 0 : ds->recNo();
    ds->disableControls();
    for (ds->first(); !ds->eof(); ds->next()) {
        // A row without a cheque holds 0 here and gets a blank column, so that no "0" is read as a
        // cheque number; the column keeps its place.
        const int cheque = ds->fieldByName(QStringLiteral("NUM_CHEQUE"))->asInteger();
        const QString campos[] = {
            FormataCampoFixo(Format::formatDate(QStringLiteral("dd/mm/yyyy"),
                                                ds->fieldByName(QStringLiteral("DATA"))->asDate()),
                             11, QLatin1Char(' '), true),
            FormataCampoFixo(ds->fieldByName(QStringLiteral("DOCUMENTO"))->asString(), 29,
                             QLatin1Char(' '), true),
            FormataCampoFixo(cheque > 0 ? QString::number(cheque) : QString(), 10,
                             QLatin1Char(' '), true),
            FormataCampoFixo(ds->fieldByName(QStringLiteral("DESCRICAO"))->asString(), 80,
                             QLatin1Char(' '), true),
            FormataCampoFixo(
                Format::formatFloat(QStringLiteral("#,##0.00"),
                                    ds->fieldByName(QStringLiteral("VALOR_CREDITO"))->asFloat()),
                12, QLatin1Char(' '), true),
            FormataCampoFixo(
                Format::formatFloat(QStringLiteral("#,##0.00"),
                                    ds->fieldByName(QStringLiteral("VALOR_DEBITO"))->asFloat()),
                12, QLatin1Char(' '), true),
        };
        QString linha;
        for (const QString &c : campos)
            linha += c + QLatin1Char(';');
        // Latin-1 uses one byte for a character, so accented letters do not shift the columns. In
        // UTF-8 a letter such as "ã" would take two bytes and push the rest of the line along.
        saida += linha.toLatin1() + "\r\n";
    }
    if (atual > 0)
        ds->setRecNo(atual);
    ds->enableControls();
    return saida;
}

namespace {

// The save dialog of the exports: the chosen name, empty when cancelled.
QString escolherArquivo(QWidget *owner, const QString &filtro, const QString &proposto = {})
{
    QFileDialog dialogo(owner, QStringLiteral("Salvar como"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setNameFilter(filtro);
    if (!proposto.isEmpty())
        dialogo.selectFile(proposto);
    // An accepted dialog without a file counts as a cancel too, so callers have a single test to
    // make: an empty name means do nothing. The extension is left to them.
    if (ModalRunner::exec(&dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().first();
}

} // namespace

void TfCadBancoContas::ExportarTXT1Click()
{
    exigirDireito(ScreenRights::Operacao::Exportar);
    ClientDataSet *ds = bankingData().cdsBanco_Conta_Extrato;
    if (!ds->active() || ds->isEmpty())
        recusar(QStringLiteral("Nenhum registro a ser visualizado!"));
    const QString escolhido = escolherArquivo(this, QStringLiteral("TXT (*.txt)"));
    if (escolhido.isEmpty())
        return;
    const QString nome = escolhido + QStringLiteral(".txt");
    QFile arquivo(nome);
    // The rows are built just when the file has opened, because || stops at the first failure.
    // Truncate drops the former content of an existing file. A failed open and a failed write
    // share one message, with the reason taken from the file object.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || arquivo.write(LinhasExtratoTXT(ds)) < 0) {
        Messages::error(QStringLiteral("Erro de E/S ao gravar o arquivo: %1\n%2")
                            .arg(nome, arquivo.errorString()));
        abortSilently();
    }
    arquivo.close();
    Messages::information(QStringLiteral("Arquivo salvo com sucesso em: ") + nome);
}

void TfCadBancoContas::ExportarExcel1Click()
{
    // The right is asked in the action itself and not left to the visibility of the button that
    // opens the menu.
    exigirDireito(ScreenRights::Operacao::Exportar);
    showGradeExportacaoOffice(bankingData().cdsBanco_Conta_Extrato, this);
}

void TfCadBancoContas::sbExportarExcelClick()
{
    exigirDireito(ScreenRights::Operacao::Exportar);
    ClientDataSet *ds = DsPrinc();
    // Account "1234" proposes "ResumoSaldoExtrato_1234", without an extension, which is added
    // after the user has chosen.
    const QString proposto = QStringLiteral("ResumoSaldoExtrato_")
                             + ds->fieldByName(QStringLiteral("NUM_CONTA"))->asString().trimmed();
    // The workbook is written in the Excel 2007 format, so it is named as one: a workbook
    // named ".xls" holding that format is refused or questioned by the programs that open it.
    const QString escolhido =
        escolherArquivo(this, QStringLiteral("Arquivos do Excel (*.XLSX)"), proposto);
    if (escolhido.isEmpty())
        return;
    QString nome = escolhido;
    // Brings the name to one ending, whatever the case of the letters: "saldo.xls" loses its four
    // last characters and becomes "saldo.xlsx", "saldo" gets the ending added, and "saldo.XLSX"
    // stays as typed.
    if (nome.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        nome.chop(4);
    if (!nome.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        nome += QStringLiteral(".xlsx");
    bool ok = true;
    {
        // The braces around this block end the life of the waiting window, so it is gone before
        // the result is announced.
        TfrmMensagem espera(this);
        espera.lblMensagem->setText(QStringLiteral("Aguarde... Gerando arquivo de Exportação - Office."));
        espera.sLabelVias->setText(QStringLiteral("executando..."));
        // Shown without a modal loop, because the export goes on in this same method. repaint()
        // and the short run of the event loop give the window time to be drawn before the write
        // keeps the thread busy.
        espera.show();
        espera.repaint();
        EventWait::processEventsFor(200);
        try {
            // Exports from the grid's model, so the workbook follows the columns and rows of the
            // balance list on the screen. A standard exception is turned into the error message
            // below instead of leaving the step.
            GridExport::write(GridExport::Kind::Excel, *GridSaldo->dataModel(), nome);
        } catch (const std::exception &) {
            ok = false;
        }
    }
    if (ok)
        Messages::information(QStringLiteral("Arquivo exportado com sucesso."),
                              QStringLiteral("Informação do Sistema"));
    else
        Messages::error(QStringLiteral("Ocorreu um erro na exportação dos dados."),
                        QStringLiteral("Erro"));
}

void TfCadBancoContas::sbRelExtratoPeriodoClick()
{
    TfParamRelDinamico escolha(this);
    escolha.setWindowTitle(QStringLiteral("Escolha o Parâmetro :"));
    // The report supplies the option texts and Preparar() takes back the chosen position, so the
    // meaning of each position is settled in the report alone and nothing here changes when an
    // option is added.
    escolha.rgTipoParam->setItems(TfRelExtratoBancario::opcoes());
    escolha.rgTipoParam->setItemIndex(0);
    ModalRunner::exec(&escolha);
    if (!escolha.bConfirmado)
        return;
    TfRelExtratoBancario relatorio;
    // Uses the period of the statement page, not that of the balances, along with the current
    // account and its company. When Preparar() answers false no preview is opened.
    if (relatorio.Preparar(escolha.rgTipoParam->itemIndex(), dtpInicio->date(), dtpFinal->date(),
                           idConta(),
                           DsPrinc()->fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger()))
        relatorio.Visualizar(this);
}

// The registration happens as this constant is initialised at program start, so the screen is
// known without a call from elsewhere; the value itself is not read here.
static const bool registeredTfCadBancoContas = ScreenRegistry::add<TfCadBancoContas>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfCadBancoContas = ScreenRights::declararEscritas(
    "TfCadBancoContas",
    {
        {QStringLiteral("sbExcluir"), ScreenRights::Operacao::Excluir},
        {QStringLiteral("sbRecalcularSaldos"), ScreenRights::Operacao::Alterar},
    });
