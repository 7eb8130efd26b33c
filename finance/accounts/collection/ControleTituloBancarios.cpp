/*
 * Runs the screen where receivable titles are anticipated at a bank account: it searches past
 * operations, marks open titles, records them with their interest, and reverses them. One titles
 * dataset feeds both the marking page and the page of a recorded operation, so each load replaces
 * what the other page had and only the tab that matches is shown. An operation has no number of
 * its own here: it is the current company's titles under one bank account and one date, kept in
 * m_idBancoConta and m_data. MostrarOperacao must run before confirmarTotais, which takes its
 * account, date, gross and net from those fields.
 */
#include "finance/accounts/collection/ControleTituloBancarios.h"
#include "core/ScreenRights.h"

#include "core/FormSession.h"
#include "core/ScreenRegistry.h"
#include "core/Utilities.h"
#include "finance/banking/BankingData.h"
#include "screens/ConsultaCliente.h"
#include "customers/ConsultaVendedor.h"
#include "finance/accounts/collection/AntecipacaoRecebeiveis.h"
#include "finance/accounts/collection/ControleTituloBancariosItemEstorno.h"
#include "finance/accounts/collection/RelControleTitulosBancarios.h"
#include "finance/accounts/collection/RelTitulos_Bancario_Antecipado.h"
#include "finance/accounts/reports/EstatisticaPrazo.h"
#include "finance/accounts/reports/RelOperacoesBanco.h"
#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Concorrencia.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/WaitCursor.h"
#include "screens/SelectorRows.h"
#include "screens/JanelasFechamento.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"
#include "data/FinanceLookups.h"
#include "core/PartyLookups.h"

#include <QComboBox>
#include <cmath>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The list behind both GridMarcarAntecipacao and GridAntecipado. Whoever reloads it must also call
// CalcularRegistrosTelaMarcacao, or the totals on both pages keep describing the previous rows.
ClientDataSet *titulos()
{
    return bankingData().cdsConsulta_Titulo_Bancario;
}

// The rows of the search page, one for each operation. abrirOperacao takes ID_BANCO_CONTA and
// DATAOPERACAO from its current row to find the titles behind it.
ClientDataSet *operacoes()
{
    return bankingData().cdsControle_Titulo_Bancario;
}

// The operation type handed to the gross/net dialog by confirmarTotais. It goes out as data, not
// as a label, so a change to the text changes what that dialog receives.
const QString kTipo = QStringLiteral("ANTECIPAÇÃO TITULO");

} // namespace

// Sets up the search page and both inner pages, then loads today's operations. The inner pages are
// built here once; ac_incluirExecute and MostrarOperacao later only show or hide them.
TfControleTituloBancarios::TfControleTituloBancarios(QWidget *owner) : TfFormOperacaoBancaria(owner)
{
    // Nothing on this list is deleted from here: "Excluir" is not offered, not even by its key.
    Handlers::withdraw(ac_excluir);
    setObjectName(QStringLiteral("fControleTituloBancarios"));
    setWindowTitle(QStringLiteral("Controle de Titulos Bancários"));
    // Set before the main dataset is assigned. The operations are loaded by recarregarOperacoes at
    // the end of the constructor, which needs a period and a company.
    bNaoAbrirDsPrincipal = true;
    setDsPrinc(operacoes());
    Grid->dataModel()->setColumns(
        {"DATAOPERACAO", "TIPOOPERACAO", "NOMEBANCO", "AGENCIA", "NUM_CONTA", "xQuantidadeTitulos",
         "xValorBruto_Ant", "xValorLiquido_Ant", "xDesagio"},
        {QStringLiteral("Data Operação"), QStringLiteral("Tipo Operação"), QStringLiteral("Banco"),
         QStringLiteral("Agência"), QStringLiteral("Conta"), QStringLiteral("Qtd.Titulos"),
         QStringLiteral("Valor Bruto"), QStringLiteral("Valor Liquido"),
         QStringLiteral("% Deságio")});
    montarConsulta(QStringLiteral("xQuantidadeTitulos"));
    GroupBox1->setVisible(false);
    // Tab 0 is the marking page and tab 1 the recorded operation. Other methods find the tabs with
    // indexOf on the page widget, so they do not depend on these positions.
    PaginaExtra->setTabText(0, QStringLiteral("Antecipar Títulos"));
    PaginaExtra->setTabText(1, QStringLiteral("Antecipação"));
    montarAntecipar();
    montarAntecipacao();

    // Both dates must be set before recarregarOperacoes, which reads them as the period. The day
    // comes from the business clock rather than from QDate::currentDate.
    const QDate hoje = businessClock().agora().date();
    dtpInicio->setDate(hoje);
    dtpFinal->setDate(hoje);
    recarregarOperacoes();
    tbtnexcluir->setVisible(false);
}

// Builds the marking page from top to bottom: filters, mark buttons, the grid, then the account,
// rate and totals. The signals are connected last, so filling the widgets while building does not
// call handlers that use labels not yet created.
void TfControleTituloBancarios::montarAntecipar()
{
    QWidget *pagina = tshCadastroExtra;
    auto *layout = new QVBoxLayout(pagina);
    auto *filtros = new QGroupBox(pagina);
    auto *grade = new QGridLayout(filtros);
    grade->addWidget(new QLabel(QStringLiteral("Período de :"), filtros), 0, 0);
    dtpAntecipacaoInicio = novaData(filtros, QStringLiteral("dtpAntecipacaoInicio"));
    dtpAntecipacaoFim = novaData(filtros, QStringLiteral("dtpAntecipacaoFim"));
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(dtpAntecipacaoInicio);
    periodo->addWidget(new QLabel(QStringLiteral("à"), filtros));
    periodo->addWidget(dtpAntecipacaoFim);
    periodo->addStretch(1);
    grade->addLayout(periodo, 0, 1, 1, 3);
    rgTipoDataAntecipacao = new RadioGroup(QString(), filtros);
    rgTipoDataAntecipacao->setObjectName(QStringLiteral("rgTipoDataAntecipacao"));
    rgTipoDataAntecipacao->setItems(
        {QStringLiteral("Dt.Vencimento"), QStringLiteral("Dt.Emissão")});
    // Index 0 filters and sorts by due date, index 1 by issue date. sbFiltrarAntecipacaoClick
    // tests for index 1, so the order of the two items matters.
    rgTipoDataAntecipacao->setItemIndex(0);
    grade->addWidget(rgTipoDataAntecipacao, 0, 5, 3, 1);
    const SelectorRows::Selector cliente = SelectorRows::criarLinha(
        filtros, grade, 1, QStringLiteral("Cliente :"), QStringLiteral("edtCodigoCliente"),
        QStringLiteral("bbLocalizaCliente"), QStringLiteral("LClienteDescricao"),
        QStringLiteral("LTodosCliente"));
    const SelectorRows::Selector vendedor = SelectorRows::criarLinha(
        filtros, grade, 2, QStringLiteral("Vendedor(a) :"), QStringLiteral("edtCodigoVendedor"),
        QStringLiteral("bbLocalizaVendedor"), QStringLiteral("LVendedorDescricao"),
        QStringLiteral("LTodosVendedor"));
    edtCodigoCliente = cliente.codigo;
    bbLocalizaCliente = cliente.localizar;
    LClienteDescricao = cliente.nome;
    edtCodigoVendedor = vendedor.codigo;
    bbLocalizaVendedor = vendedor.localizar;
    LVendedorDescricao = vendedor.nome;
    // An asterisk stands for no filter, and sbFiltrarAntecipacaoClick compares the text with it.
    // The boxes are read-only: a code enters through the search button, and paraTodos is the way
    // back to all.
    for (QLineEdit *e : {edtCodigoCliente, edtCodigoVendedor}) {
        e->setReadOnly(true);
        e->setText(QStringLiteral("*"));
    }
    LClienteDescricao->setText(SelectorRows::semNome());
    LVendedorDescricao->setText(SelectorRows::semNome());
    auto *documento = new QHBoxLayout;
    documento->addWidget(new QLabel(QStringLiteral("Filtro por Documento"), filtros));
    cboxTipoDeDocumento = new QComboBox(filtros);
    cboxTipoDeDocumento->setObjectName(QStringLiteral("cboxTipoDeDocumento"));
    cboxTipoDeDocumento->setMinimumWidth(200);
    documento->addWidget(cboxTipoDeDocumento);
    grade->addLayout(documento, 0, 4);
    sbFiltrarAntecipacao =
        NamedWidgets::botao(QStringLiteral("Filtrar"), filtros, "sbFiltrarAntecipacao");
    grade->addWidget(sbFiltrarAntecipacao, 2, 6);
    grade->setColumnStretch(3, 1);
    grade->setVerticalSpacing(2);
    layout->addWidget(filtros);

    auto *marcas = new QHBoxLayout;
    marcas->addWidget(new QLabel(QStringLiteral("Marcar e Desmarcar :"), pagina));
    BtnCheck = NamedWidgets::botao(QStringLiteral("Marcar Todos"), pagina, "BtnCheck");
    BtnUncheck = NamedWidgets::botao(QStringLiteral("Desmarcar Todos"), pagina, "BtnUncheck");
    BtnInvert = NamedWidgets::botao(QStringLiteral("Inverter"), pagina, "BtnInvert");
    marcas->addWidget(BtnCheck);
    marcas->addWidget(BtnUncheck);
    marcas->addWidget(BtnInvert);
    marcas->addStretch(1);
    layout->addLayout(marcas);

    GridMarcarAntecipacao = new DataGrid(pagina);
    GridMarcarAntecipacao->setObjectName(QStringLiteral("GridMarcarAntecipacao"));
    GridMarcarAntecipacao->setDataSet(titulos());
    GridMarcarAntecipacao->dataModel()->setColumns(
        {"xCheck", "DT_VENCIMENTO", "DT_EMISSAO", "PRAZO", "NOME", "CPF", "CNPJ", "NUM_DOCUMENTO",
         "xParcelaDe", "xValor", "xSaldoAPagar"},
        {QStringLiteral("Marcar"), QStringLiteral("Vencimento"), QStringLiteral("Emissão"),
         QStringLiteral("Prazo"), QStringLiteral("Cliente"), QStringLiteral("CPF"),
         QStringLiteral("CNPJ"), QStringLiteral("Nº Documento"), QStringLiteral("Parcela"),
         QStringLiteral("Valor"), QStringLiteral("Saldo a Pagar")});
    // The mark lives in the dataset's xCheck column, where "S" means marked. ac_salvarExecute
    // reads it from there and not from the grid.
    GridMarcarAntecipacao->setCheckBoxColumn(QStringLiteral("xCheck"));
    // Marks are changed by the click handler and the three buttons instead of by editing a cell,
    // because those paths also update the running total and count.
    GridMarcarAntecipacao->setReadOnly(true);
    GridMarcarAntecipacao->setMinimumHeight(110);
    layout->addWidget(GridMarcarAntecipacao, 1);

    auto *rodape = new QGroupBox(pagina);
    auto *r = new QGridLayout(rodape);
    r->setVerticalSpacing(2);
    r->addWidget(new QLabel(QStringLiteral("Conta Bancária da Antecipação :"), rodape), 0, 0);
    dblContaAntecipacao = new QComboBox(rodape);
    dblContaAntecipacao->setObjectName(QStringLiteral("dblContaAntecipacao"));
    dblContaAntecipacao->setMinimumWidth(140);
    r->addWidget(dblContaAntecipacao, 0, 1);
    // Puts a caption in one column and its widget in the next, so pairs on the same row must start
    // two columns apart: 0, 2, 4 and 6. The stretch set on column 8 takes the remaining width.
    auto par = [&](int linha, int coluna, const QString &titulo, QWidget *w) {
        r->addWidget(new QLabel(titulo, rodape), linha, coluna, Qt::AlignRight);
        r->addWidget(w, linha, coluna + 1);
    };
    LAgencia = valor(rodape, QStringLiteral("LAgencia"));
    LBanco = valor(rodape, QStringLiteral("LBanco"));
    LCorrentista = valor(rodape, QStringLiteral("LCorrentista"));
    par(1, 0, QStringLiteral("Agência :"), LAgencia);
    par(2, 0, QStringLiteral("Banco :"), LBanco);
    par(1, 2, QStringLiteral("Correntista :"), LCorrentista);
    dtpDataAntecipacao = novaData(rodape, QStringLiteral("dtpDataAntecipacao"));
    par(0, 2, QStringLiteral("Data da Antecipação :"), dtpDataAntecipacao);
    edtTaxaJuros = new DecimalEdit(rodape, 2);
    edtTaxaJuros->setObjectName(QStringLiteral("edtTaxaJuros"));
    edtTaxaJuros->setMaximumWidth(100);
    par(2, 2, QStringLiteral("Taxa de Juros  a.m. :"), edtTaxaJuros);
    // Creates the value label, places it with its caption and returns it, so that the caller can
    // keep it in a member for mostrarMarcacao and CalcularRegistrosTelaMarcacao.
    auto total = [&](int linha, int coluna, const QString &titulo, const QString &n) {
        QLabel *l = valor(rodape, n);
        par(linha, coluna, titulo, l);
        return l;
    };
    LTotalMarcado = total(0, 4, QStringLiteral("Total Marcado :"), QStringLiteral("LTotalMarcado"));
    LQtdMarcado = total(0, 6, QStringLiteral("Qtd. :"), QStringLiteral("LQtdMarcado"));
    LTotalDesmarcado =
        total(1, 4, QStringLiteral("Total Desmarcado :"), QStringLiteral("LTotalDesmarcado"));
    LQtdDesmarcado = total(1, 6, QStringLiteral("Qtd. :"), QStringLiteral("LQtdDesmarcado"));
    LTotalValorAntecipacao =
        total(2, 4, QStringLiteral("Total Filtro :"), QStringLiteral("LTotalValorAntecipacao"));
    LQuantidadeAntecipacao = total(2, 6, QStringLiteral("Quantidade de registros :"),
                                   QStringLiteral("LQuantidadeAntecipacao"));
    r->setColumnStretch(8, 1);
    layout->addWidget(rodape);

    Handlers::connect(sbFiltrarAntecipacao, &QPushButton::clicked, this,
                      [this] { sbFiltrarAntecipacaoClick(); });
    // The handler needs the clicked row, so this is a plain Qt connection with the body run
    // through Handlers::run. Only the row is passed on: a click on any column of a title toggles
    // its mark.
    QObject::connect(GridMarcarAntecipacao, &QAbstractItemView::clicked, this,
                     [this](const QModelIndex &i) {
                         Handlers::run([&] { GridMarcarAntecipacaoCellClick(i.row()); });
                     });
    Handlers::connect(BtnCheck, &QPushButton::clicked, this,
                      [this] { MarcarDesmarcarTodos(true); });
    Handlers::connect(BtnUncheck, &QPushButton::clicked, this,
                      [this] { MarcarDesmarcarTodos(false); });
    Handlers::connect(BtnInvert, &QPushButton::clicked, this,
                      [this] { MarcarDesmarcarInverter(); });
    Handlers::connect(bbLocalizaCliente, &QPushButton::clicked, this, [this] {
        SelectorRows::localizar(std::make_unique<TfConsultaCliente>(this),
                                   partyLookups().cdsConsCliente, edtCodigoCliente, LClienteDescricao,
                                   QStringLiteral("NOME"), false);
    });
    Handlers::connect(bbLocalizaVendedor, &QPushButton::clicked, this, [this] {
        SelectorRows::localizar(std::make_unique<TfConsultaVendedor>(this),
                                   partyLookups().cdsConsVendedor, edtCodigoVendedor, LVendedorDescricao,
                                   QStringLiteral("NOME"), false);
    });
    SelectorRows::aoClicar(cliente.paraTodos, [this] {
        SelectorRows::paraTodos(edtCodigoCliente, LClienteDescricao);
    });
    SelectorRows::aoClicar(vendedor.paraTodos, [this] {
        SelectorRows::paraTodos(edtCodigoVendedor, LVendedorDescricao);
    });
    // currentIndexChanged also fires when the box is filled by code, so mostrarConta can run while
    // carregarContas is still listing the accounts.
    Handlers::connect(dblContaAntecipacao, qOverload<int>(&QComboBox::currentIndexChanged), this,
                      [this] { mostrarConta(); });
}

// Builds the page of a recorded operation: the reversal buttons, the list of its titles, and the
// account and totals below. Its labels are filled by MostrarOperacao and
// CalcularRegistrosTelaMarcacao.
void TfControleTituloBancarios::montarAntecipacao()
{
    QWidget *pagina = tshHistorio;
    auto *layout = new QVBoxLayout(pagina);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Data Antecipado :"), pagina));
    LDataAntecipado = valor(pagina, QStringLiteral("LDataAntecipado"));
    topo->addWidget(LDataAntecipado);
    topo->addStretch(1);
    sbEstornarAntecipacao = NamedWidgets::botao(QStringLiteral("Estornar Antecipação Selecionada"),
                                                pagina, "sbEstornarAntecipacao");
    sbEstornarAntecipacaoTodos = NamedWidgets::botao(QStringLiteral("Estornar Todos "), pagina,
                                                     "sbEstornarAntecipacaoTodos");
    topo->addWidget(sbEstornarAntecipacao);
    topo->addWidget(sbEstornarAntecipacaoTodos);
    layout->addLayout(topo);

    GridAntecipado = new DataGrid(pagina);
    GridAntecipado->setObjectName(QStringLiteral("GridAntecipado"));
    // The same dataset as the marking grid, shown with the interest and net columns. The current
    // row here is the title that a single reversal works on.
    GridAntecipado->setDataSet(titulos());
    GridAntecipado->dataModel()->setColumns(
        {"DT_VENCIMENTO", "DT_EMISSAO", "xParcelaDe", "NOME", "CPF", "CNPJ", "xValor", "TAXA_JUROS",
         "VALOR_JUROS", "xValorLiquidoAntecipacao", "PRAZO", "PRAZO_ANTECIPACAO", "NUM_DOCUMENTO",
         "NUM_CONTA", "NOSSO_NUMERO"},
        {QStringLiteral("Vencimento"), QStringLiteral("Emissão"), QStringLiteral("Parcela"),
         QStringLiteral("Cliente"), QStringLiteral("CPF"), QStringLiteral("CNPJ"),
         QStringLiteral("Valor"), QStringLiteral("Taxa Juros"), QStringLiteral("Valor Juros"),
         QStringLiteral("Vl.Liquido"), QStringLiteral("Prazo Venda"),
         QStringLiteral("Prazo Antecipação"), QStringLiteral("Nº Documento"),
         QStringLiteral("Nº Conta"), QStringLiteral("Nosso Número")});
    GridAntecipado->setReadOnly(true);
    layout->addWidget(GridAntecipado, 1);

    auto *rodape = new QGroupBox(pagina);
    auto *r = new QGridLayout(rodape);
    LVerConta = valor(rodape, QStringLiteral("LVerConta"));
    LVerAgencia = valor(rodape, QStringLiteral("LVerAgencia"));
    LVerBanco = valor(rodape, QStringLiteral("LVerBanco"));
    LVerCorrentista = valor(rodape, QStringLiteral("LVerCorrentista"));
    r->addWidget(new QLabel(QStringLiteral("Conta :"), rodape), 0, 0);
    r->addWidget(LVerConta, 0, 1);
    r->addWidget(new QLabel(QStringLiteral("Agência :"), rodape), 1, 0);
    r->addWidget(LVerAgencia, 1, 1);
    r->addWidget(new QLabel(QStringLiteral("Banco :"), rodape), 2, 0);
    r->addWidget(LVerBanco, 2, 1);
    r->addWidget(new QLabel(QStringLiteral("Correntista :"), rodape), 3, 0);
    r->addWidget(LVerCorrentista, 3, 1);
    r->addWidget(new QLabel(QStringLiteral("Quantidade de registros :"), rodape), 0, 2,
                 Qt::AlignRight);
    LQuantidadeAntecipada = valor(rodape, QStringLiteral("LQuantidadeAntecipada"));
    r->addWidget(LQuantidadeAntecipada, 0, 3);
    r->addWidget(new QLabel(QStringLiteral("Total Antecipado :"), rodape), 1, 2, Qt::AlignRight);
    LTotalValorAntecipado = valor(rodape, QStringLiteral("LTotalValorAntecipado"));
    r->addWidget(LTotalValorAntecipado, 1, 3);
    r->addWidget(new QLabel(QStringLiteral("Total Juros :"), rodape), 2, 2, Qt::AlignRight);
    lblTotalJuros = valor(rodape, QStringLiteral("lblTotalJuros"));
    r->addWidget(lblTotalJuros, 2, 3);
    r->setColumnStretch(4, 1);
    layout->addWidget(rodape);

    Handlers::connect(sbEstornarAntecipacao, &QPushButton::clicked, this,
                      [this] { sbEstornarAntecipacaoClick(); });
    Handlers::connect(sbEstornarAntecipacaoTodos, &QPushButton::clicked, this,
                      [this] { sbEstornarAntecipacaoTodosClick(); });
}

// --- showing -----------------------------------------------------------------------------------

void TfControleTituloBancarios::FormShow()
{
    // Prepares the screen each time it is shown: document types and accounts are read again, dates
    // go back to today and the rate to zero, so values typed in an earlier showing do not carry
    // over.
    PaginaExtra->setCurrentWidget(tshHistorio);
    TfFormBase::FormShow();
    ClientDataSet *tipos = financeLookups().cdsTipoDocumento;
    // Closed and opened again so that document types changed since the last showing are read.
    tipos->close();
    tipos->open();
    cboxTipoDeDocumento->clear();
    cboxTipoDeDocumento->addItem(QStringLiteral("Nenhum"));
    // Runs parallel to the combo box: position 0 is "Nenhum" with id 0, and each type added to the
    // box adds its id here. With types 7 and 12 the list is {0, 7, 12}, and choosing index 2
    // filters by 12. Adding to one without the other would filter by the wrong type.
    ListarCampo = {0};
    for (tipos->first(); !tipos->eof(); tipos->next()) {
        cboxTipoDeDocumento->addItem(tipos->fieldByName(QStringLiteral("DESCRICAO"))->asString());
        ListarCampo << tipos->fieldByName(QStringLiteral("ID"))->asInteger();
    }
    cboxTipoDeDocumento->setCurrentIndex(0);
    const QDate hoje = businessClock().agora().date();
    dtpDataAntecipacao->setDate(hoje);
    dtpAntecipacaoInicio->setDate(hoje);
    dtpAntecipacaoFim->setDate(hoje);
    edtTaxaJuros->setValue(0);
    carregarContas();
    Botoes_Navegacao();
    CalcularRegistrosTela();
    pagConsultaShow();
}

// Loads the current company's bank accounts into the box on the marking page and shows the details
// of the selected one.
void TfControleTituloBancarios::carregarContas()
{
    financeLookups().SelecionarContaBancaria(
        QStringLiteral(" and ID_EMPRESA=%1").arg(clientSession().idEmpresa_DM));
    ClientDataSet *bancos = financeLookups().cdsBanco;
    // The bank list is opened only when it is closed, so rows already loaded by another screen
    // stay as they are.
    if (!bancos->active())
        bancos->open();
    OperacaoBancaria::listarContas(dblContaAntecipacao);
    // Called outright because Qt sends no change signal when the selected index stays the same,
    // which would leave the labels as they were.
    mostrarConta();
}

void TfControleTituloBancarios::mostrarConta()
{
    OperacaoBancaria::mostrarConta(dblContaAntecipacao, LAgencia, LCorrentista, LBanco);
}

// --- search page -------------------------------------------------------------------------------

void TfControleTituloBancarios::recarregarOperacoes()
{
    // Reloads the operations of the chosen period for the current company, then sets the buttons
    // again from m_editando, so that a reload during an edit leaves the save and cancel buttons in
    // place.
    bankingData().SelecionarControle_Titulos_Bancario_Periodo(dtpInicio->date(), dtpFinal->date(),
                                                           QString(), clientSession().idEmpresa_DM);
    CalcularRegistrosTela();
    mostraQuantidade();
    if (m_editando)
        Botoes_Gravacao();
    else
        Botoes_Navegacao();
}

void TfControleTituloBancarios::sbRelatorioControleClick()
{
    ClientDataSet *ds = operacoes();
    // Stops before the report is built when the list has no rows; semRegistros gets the end of the
    // message for the user.
    if (semRegistros(ds, QStringLiteral("a ser visualizado.")))
        return;
    TfRelControleTitulosBancarios relatorio;
    relatorio.setDataSet(ds);
    // The caption takes the dates now in the boxes, while the rows are those of the last load.
    // They agree as long as the list was reloaded after the dates were changed.
    relatorio.rlPeriodo->Caption = QStringLiteral("Período de : ") + dataCurta(dtpInicio->date())
                                   + QStringLiteral(" à ") + dataCurta(dtpFinal->date());
    relatorio.PreviewModal(this);
}

// --- a new anticipation ------------------------------------------------------------------------

void TfControleTituloBancarios::ac_incluirExecute()
{
    // Starts a new anticipation on an empty marking page. Nothing is written until
    // ac_salvarExecute.
    showPage(pagCadastro);
    PaginaExtra->setVisible(true);
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshCadastroExtra), true);
    // The operation's tab is hidden because its grid shares the dataset that is about to hold
    // candidate titles.
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshHistorio), false);
    tshCadastroExtra->setEnabled(true);
    tshHistorio->setEnabled(true);
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    const QDate hoje = businessClock().agora().date();
    // The id of -1 is there to bring back no title: it drops the rows of the last operation or
    // search while leaving the dataset loaded, ready for the grid. The totals computed next then
    // start from zero.
    bankingData().SelecionarTitulo_Bancario_Periodo(QStringLiteral("LAR.DT_VENCIMENTO"), hoje, hoje,
                                                 QStringLiteral(" and LAR.ID = -1"), QString(),
                                                 QStringLiteral("NOME"));
    CalcularRegistrosTelaMarcacao();
    Botoes_Gravacao();
}

void TfControleTituloBancarios::ac_cancelarExecute()
{
    // Leaves the inner pages without writing. Marks exist only in the loaded dataset, so there is
    // nothing to undo in the database.
    showPage(pagConsulta);
    GroupBox1->setEnabled(false);
    tshCadastroExtra->setEnabled(false);
    Botoes_Navegacao();
}

void TfControleTituloBancarios::sbFiltrarAntecipacaoClick()
{
    // Loads the titles that can be anticipated. The condition is built as pieces that each begin
    // with "and", since they are appended to a query that already has its period; a new filter
    // must keep that form.
    if (dtpAntecipacaoFim->date() < dtpAntecipacaoInicio->date()) {
        Messages::warning(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
        dtpAntecipacaoInicio->setFocus();
        return;
    }
    // This is a notice and not a refusal: the search goes on. With the anticipation on the 20th
    // and a period from the 10th, a title due on the 15th falls before the anticipation date,
    // which is the case the message warns about.
    if (dtpDataAntecipacao->date() > dtpAntecipacaoInicio->date())
        JanelasFechamento::mensagemModulo(
            QStringLiteral("AVISO... Data inicio do período menor que data da Antecipação!!!\r"
                           "(Pode ocorrer de problemas no calculo de prazo e juros.)"),
            QStringLiteral("Modulo - ANTECIPAÇÃO RECEBIVEIS"), true, this);
    QString condicao = QStringLiteral(" and LAR.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM);
    // The code goes through toInt before it reaches the SQL, so text that is not a number becomes
    // 0 instead of being placed in the statement.
    if (edtCodigoCliente->text().trimmed() != QLatin1String("*"))
        condicao +=
            QStringLiteral(" and LAR.ID_CLIENTE = %1").arg(edtCodigoCliente->text().toInt());
    if (edtCodigoVendedor->text().trimmed() != QLatin1String("*"))
        condicao += QStringLiteral(" and V.ID = %1").arg(edtCodigoVendedor->text().toInt());
    // A receivable whose flag was never written is not anticipated.
    condicao += QStringLiteral(" and coalesce(LAR.ANTECIPADO, 'N') <> 'S' ")
                + QStringLiteral(" and ((LAR.VALOR + LAR.TOTAL_MULTA + LAR.TOTAL_JUROS - "
                                 "LAR.TOTAL_DESCONTO - LAR.TOTAL_PAGO) > 0) ");
    // Index 0 is "Nenhum" and adds no condition. The upper bound also covers an index with no
    // matching entry in ListarCampo, which would otherwise be read out of range.
    const int doc = cboxTipoDeDocumento->currentIndex();
    if (doc > 0 && doc < ListarCampo.size())
        condicao += QStringLiteral(" and LAR.ID_TIPO_DOCUMENTO = %1").arg(ListarCampo[doc]);
    // One choice decides both the column the period applies to and the sort order. The title id
    // follows in the order so that titles of the same day come in a fixed sequence.
    const bool porEmissao = rgTipoDataAntecipacao->itemIndex() == 1;
    JanelasFechamento::Aguarde aguarde(QStringLiteral("Aguarde... iniciando processo de pesquisa."),
                                       QStringLiteral("executando..."), this);
    bankingData().SelecionarTitulo_Bancario_Periodo(
        porEmissao ? QStringLiteral("LAR.DT_EMISSAO") : QStringLiteral("LAR.DT_VENCIMENTO"),
        dtpAntecipacaoInicio->date(), dtpAntecipacaoFim->date(), condicao,
        porEmissao ? QStringLiteral(" Order by LAR.DT_EMISSAO, LAR.ID ")
                   : QStringLiteral(" Order by LAR.DT_VENCIMENTO, LAR.ID "),
        QStringLiteral("NOME"));
    // Must come before the closing message, which depends on the m_quantidade set here.
    CalcularRegistrosTelaMarcacao();
    // An empty list is no success.
    aguarde.mensagem(m_quantidade > 0 ? QStringLiteral("Filtro executado com sucesso !!!")
                                      : QStringLiteral("Nenhum registro foi localizado."));
    aguarde.linha(QStringLiteral("..."));
    aguarde.pausaResultado(500);
}

// Sums the loaded rows once and refreshes the labels of both pages, which share the dataset. It
// sets the marked total and count to zero without looking at xCheck, so it belongs right after a
// load; called on a list with marks it would make the totals forget them.
void TfControleTituloBancarios::CalcularRegistrosTelaMarcacao()
{
    const OperacaoBancaria::Somas somas =
        OperacaoBancaria::somar(titulos(), QStringLiteral("VALOR_JUROS"));
    m_quantidade = somas.quantidade;
    m_totalFiltro = somas.bruto;
    m_liquidoCalculado = somas.liquido;
    m_juros = somas.juros;
    m_totalMarcado = 0;
    m_qtdMarcado = 0;
    const QString quantidade = QString::number(m_quantidade);
    LQuantidadeAntecipacao->setText(quantidade);
    LQuantidadeAntecipada->setText(quantidade);
    LTotalValorAntecipacao->setText(moeda(m_totalFiltro));
    LTotalValorAntecipado->setText(moeda(m_totalFiltro));
    mostrarMarcacao();
    lblTotalJuros->setText(OperacaoBancaria::textoJuros(m_juros, m_totalFiltro));
}

// The unmarked figures are not counted but derived from the filter totals. With 10 titles worth
// 5,000.00 and 3 marked worth 1,200.00, it shows 7 and 3,800.00 as unmarked. This holds only while
// m_totalMarcado and m_qtdMarcado follow each change of a mark.
void TfControleTituloBancarios::mostrarMarcacao()
{
    LTotalMarcado->setText(moeda(m_totalMarcado));
    LTotalDesmarcado->setText(moeda(m_totalFiltro - m_totalMarcado));
    LQtdMarcado->setText(QString::number(m_qtdMarcado));
    LQtdDesmarcado->setText(QString::number(m_quantidade - m_qtdMarcado));
}

void TfControleTituloBancarios::GridMarcarAntecipacaoCellClick(int linha)
{
    // alternarMarca receives the running total and count to update along with the row. The labels
    // are redrawn only when it answers true.
    if (OperacaoBancaria::alternarMarca(titulos(), linha, m_totalMarcado, m_qtdMarcado))
        mostrarMarcacao();
}

void TfControleTituloBancarios::MarcarDesmarcarTodos(bool marcar)
{
    // The total and count are handed over together with the marks, so the labels can be refreshed
    // without summing the list again here.
    OperacaoBancaria::marcarTodos(titulos(), marcar, m_totalMarcado, m_qtdMarcado);
    mostrarMarcacao();
}

void TfControleTituloBancarios::MarcarDesmarcarInverter()
{
    OperacaoBancaria::inverterMarcas(titulos(), m_totalMarcado, m_qtdMarcado);
    mostrarMarcacao();
}

// Saves in one of two ways. For an operation already recorded it only asks for the gross and net
// again. For a new one it writes the marked titles, reloads them as an operation, asks for the
// totals, and takes the titles out again if the user cancels that dialog.
void TfControleTituloBancarios::ac_salvarExecute()
{
    if (PaginaExtra->currentWidget() == tshHistorio) {
        // An operation opened by edit: its gross and net.
        MostrarOperacao(m_idBancoConta, m_data);
        // The answer is ignored here, unlike in a new anticipation: the titles were recorded
        // earlier, so cancelling the totals removes none of them.
        confirmarTotais();
        depoisDeGravar();
        return;
    }
    // The account is part of what identifies the operation, so an empty selection stops the save
    // before anything is prepared.
    if (dblContaAntecipacao->currentIndex() < 0
        || dblContaAntecipacao->currentText().trimmed().isEmpty()) {
        Messages::warning(
            QStringLiteral("Atenção...\rÉ necessário informar a conta bancária para Antecipação."));
        return;
    }
    const QDate dia = dtpDataAntecipacao->date();
    if (!Messages::confirm(QStringLiteral("Deseja realmente Gravar a Antecipação para dia :")
                           + dataCurta(dia)))
        return;
    // Asks for title 0 of company 0 to get the table's columns with no rows. The loop below then
    // appends to an empty dataset, and what gravar receives is just the new rows.
    bankingData().SelecionaLancamento_A_Receber_Antecipado_CRUD(
        QStringLiteral(" AND ID_LANCAMENTO_A_RECEBER = 0 AND ID_EMPRESA = 0 "));
    ClientDataSet *linhas = bankingData().cdsLancamento_A_Receber_Antecipado;
    const int conta = dblContaAntecipacao->currentData().toInt();
    const int empresa = clientSession().idEmpresa_DM;
    const int usuario = FormSession::loggedUser().id;
    const double taxa = edtTaxaJuros->value();
    // One update for each marked title, collected here and handed to gravar together with the new
    // rows.
    QList<OperacaoBancaria::Comando> marcas;
    // Kept so that a cancelled totals dialog can find exactly the titles written by this save. The
    // titles dataset cannot serve for that, because MostrarOperacao reloads it with the whole
    // operation.
    QList<std::pair<int, int>> gravados; // title, its company
    ClientDataSet *ds = titulos();
    if (ds->active()) {
        // Reads a field by row number, so the loop can go through the list without stepping the
        // dataset's current row.
        auto valorEm = [ds](int r, const char *campo) {
            return ds->valueAt(r, ds->fieldByName(QString::fromLatin1(campo)));
        };
        for (int r = 0; r < ds->recordCount(); ++r) {
            // Unmarked rows are skipped. If none is marked, gravados stays empty and the undo
            // further down is not entered.
            if (valorEm(r, "xCheck").toString().trimmed() != QLatin1String("S"))
                continue;
            const int id = valorEm(r, "ID").toInt();
            // Days between the title's due date and the anticipation date. They are stored as DIAS
            // and also drive the interest below.
            const int dias = DiasEntreDatas(valorEm(r, "DT_VENCIMENTO").toDate(), dia);
            gravados.append({id, valorEm(r, "ID_EMPRESA").toInt()});
            linhas->append();
            linhas->fieldByName(QStringLiteral("ID_LANCAMENTO_A_RECEBER"))->setAsInteger(id);
            linhas->fieldByName(QStringLiteral("ID_EMPRESA"))
                ->setAsInteger(valorEm(r, "ID_EMPRESA").toInt());
            linhas->fieldByName(QStringLiteral("ID_USUARIO"))->setAsInteger(usuario);
            linhas->fieldByName(QStringLiteral("ID_BANCO_CONTA"))->setAsInteger(conta);
            linhas->fieldByName(QStringLiteral("DATA_ANTECIPADO"))->setAsDate(dia);
            linhas->fieldByName(QStringLiteral("DIAS"))->setAsInteger(dias);
            linhas->fieldByName(QStringLiteral("TAXA_JUROS"))->setAsFloat(taxa);
            // Cents: halves away from zero.
            linhas->fieldByName(QStringLiteral("VALOR_JUROS"))
                ->setAsFloat(Format::roundHalfAway(
                    taxa / 30 * std::abs(dias) * valorEm(r, "VALOR").toDouble() / 100, 2));
            linhas->post();
            marcas.append({QStringLiteral(" Update LANCAMENTO_A_RECEBER SET ANTECIPADO = 'S'  "
                                          "Where ID=:pa0 And ID_EMPRESA=:pa1"),
                           {id, empresa}});
        }
    }
    // An empty text means the save went through. Otherwise the text is the reason, and the method
    // returns with the marking page and its marks still in place, so the user can try again.
    const QString recusa = OperacaoBancaria::gravar(linhas, marcas);
    if (!recusa.isEmpty()) {
        Messages::error(QStringLiteral("Erro ao gravar Antecipação : \r") + recusa);
        return;
    }
    // Reloads from the database and sets m_idBancoConta, m_data, the gross and the net, all of
    // which confirmarTotais needs. This is why the titles are recorded before the totals are
    // confirmed.
    MostrarOperacao(conta, dia);
    // A cancelled gross/net dialog cancels the operation: its titles stay as they were.
    if (!confirmarTotais() && !gravados.isEmpty()) {
        // Undoes the save in a transaction of its own, since the first one has already ended.
        // Deleting the rows and clearing the flags are committed together, so an error part way
        // leaves the operation recorded as it was.
        SqlConnection &conexao = *serverConnections().Conexao;
        QString falha;
        try {
            SqlTransaction tx(conexao);
            for (const auto &[titulo, empresaTitulo] : gravados) {
                // Account and date are part of the condition besides the title and its company, so
                // the delete is confined to the row that this operation wrote.
                conexao.execute(QStringLiteral("delete from LANCAMENTO_A_RECEBER_ANTECIPADO where "
                                               "ID_LANCAMENTO_A_RECEBER = :pa0 and ID_EMPRESA = :pa1 and "
                                               "ID_BANCO_CONTA = :pa2 and DATA_ANTECIPADO = :pa3"),
                                {titulo, empresaTitulo, conta, dia});
                conexao.execute(QStringLiteral("update LANCAMENTO_A_RECEBER set ANTECIPADO = 'N' where ID = :pa0 "
                                               "and ID_EMPRESA = :pa1"),
                                {titulo, empresa});
            }
            tx.commit();
        } catch (const Error &e) {
            falha = e.message();
        }
        // Shows what the database holds after the attempt: the titles are gone from the operation
        // if the undo worked, and still listed if it failed.
        MostrarOperacao(conta, dia);
        if (falha.isEmpty())
            Messages::information(QStringLiteral("Antecipação não confirmada nos totais (bruto/líquido): nada "
                                                 "foi gravado e os títulos continuam em carteira."));
        else
            Messages::error(QStringLiteral("Não foi possível desfazer a antecipação não confirmada: ") + falha);
    }
    // Reached whether the totals were confirmed or not; both ways end on the search page with the
    // list reloaded.
    depoisDeGravar();
}

void TfControleTituloBancarios::depoisDeGravar()
{
    // Cleared before the reload, because recarregarOperacoes chooses between the save and the
    // navigation buttons by this flag.
    m_editando = false;
    recarregarOperacoes();
    StatusPanel1->setText(
        QStringLiteral("Quantidade de Registros : %1").arg(operacoes()->recordCount()));
    GroupBox1->setEnabled(false);
    Botoes_Navegacao();
    showPage(pagConsulta);
}

// Asks for the real gross and net of the operation on the screen, offering the computed ones.
// Everything comes from members filled by MostrarOperacao, so that call must come first. False
// means the user did not confirm; the caller decides what follows.
bool TfControleTituloBancarios::confirmarTotais()
{
    TfAntecipacaoRecebeiveis::Operacao op;
    op.mensagem = QStringLiteral("ANTECIPAÇÃO DE TÍTULOS.");
    op.tipo = kTipo;
    op.idBancoConta = m_idBancoConta;
    op.data = m_data;
    op.bruto = m_totalFiltro;
    op.liquidoCalculado = m_liquidoCalculado;
    op.idPlanoConta = -1; // the stored row's
    return TfAntecipacaoRecebeiveis::ConfirmarTotais(op, this);
}

// --- one operation -----------------------------------------------------------------------------

void TfControleTituloBancarios::MostrarOperacao(int idBancoConta, const QDate &dia)
{
    // Remembers which operation is on the screen. confirmarTotais and the reload after a reversal
    // use these two fields, as the search page's current row may have changed by then.
    m_idBancoConta = idBancoConta;
    m_data = dia;
    // The operation's tab is shown and made current before the other is hidden, so the tab being
    // hidden is not the current one.
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshHistorio), true);
    PaginaExtra->setCurrentWidget(tshHistorio);
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshCadastroExtra), false);
    LDataAntecipado->setText(dataCurta(dia));
    ClientDataSet *contas = financeLookups().cdsBanco_Conta;
    // Looks the account up among those already loaded, which moves that dataset's current row.
    // When the account is not there the four labels are emptied, so the previous operation's
    // account does not stay on the screen.
    const bool achou = contas->active() && contas->locate(QStringLiteral("ID"), idBancoConta);
    LVerConta->setText(achou ? contas->fieldByName(QStringLiteral("NUM_CONTA"))->asString()
                             : QString());
    LVerAgencia->setText(achou ? contas->fieldByName(QStringLiteral("AGENCIA"))->asString()
                               : QString());
    LVerBanco->setText(achou ? contas->fieldByName(QStringLiteral("lookupBanco"))->asString()
                             : QString());
    LVerCorrentista->setText(achou ? contas->fieldByName(QStringLiteral("CORRENTISTA"))->asString()
                                   : QString());
    // The period runs from the day to the same day, which together with company and account picks
    // one operation. Two anticipations saved on the same day for the same account are therefore
    // shown as one, and the totals add both.
    bankingData().SelecionarTitulo_Bancario_Periodo(
        QStringLiteral("LAR_ANT.DATA_ANTECIPADO"), dia, dia,
        QStringLiteral(" and LAR.ID_EMPRESA = %1 and LAR.ANTECIPADO = 'S'  and "
                       "LAR_ANT.ID_BANCO_CONTA = %2")
            .arg(clientSession().idEmpresa_DM)
            .arg(idBancoConta),
        QStringLiteral(" Order by LAR.DT_VENCIMENTO, LAR.ID "), QStringLiteral("NOME"));
    CalcularRegistrosTelaMarcacao();
}

// Opens the operation of the search page's current row, for viewing or for change. The two modes
// differ here only in whether the reversal buttons are enabled; callers must check first that
// there is a row and set the main buttons afterwards.
void TfControleTituloBancarios::abrirOperacao(bool editar)
{
    ClientDataSet *ops = operacoes();
    showPage(pagCadastro);
    PaginaExtra->setVisible(true);
    GroupBox1->setEnabled(false);
    // The marking page is for new anticipations, so it stays disabled while a recorded operation
    // is open. ac_incluirExecute enables it again.
    tshCadastroExtra->setEnabled(false);
    sbEstornarAntecipacao->setEnabled(editar);
    sbEstornarAntecipacaoTodos->setEnabled(editar);
    MostrarOperacao(ops->fieldByName(QStringLiteral("ID_BANCO_CONTA"))->asInteger(),
                    ops->fieldByName(QStringLiteral("DATAOPERACAO"))->asDate());
}

void TfControleTituloBancarios::ac_visualizarExecute()
{
    // The same action works both ways: away from the search page it only goes back to it, and on
    // the search page it opens the current operation.
    if (Paginas->currentWidget() != pagConsulta) {
        showPage(pagConsulta);
        Botoes_Navegacao();
        return;
    }
    if (semRegistros(operacoes(), QStringLiteral("a ser visualizado.")))
        return;
    abrirOperacao(false);
    Botoes_Navegacao();
}

void TfControleTituloBancarios::ac_alterarExecute()
{
    if (semRegistros(operacoes(), QStringLiteral("para ser Alterado.")))
        return;
    abrirOperacao(true);
    Botoes_Gravacao();
}

void TfControleTituloBancarios::sbEstornarAntecipacaoClick()
{
    // The right is asked before the dialog opens. The name must match the entry declared for this
    // button at the end of the code.
    ScreenRights::exigirEscrita(this, "sbEstornarAntecipacao");
    estornar(false);
}

void TfControleTituloBancarios::sbEstornarAntecipacaoTodosClick()
{
    ScreenRights::exigirEscrita(this, "sbEstornarAntecipacaoTodos");
    estornar(true);
}

// Reverses one title or the whole operation: it asks for confirmation, checks that no title
// involved has been paid, then deletes the anticipation rows and clears the flags in a single
// transaction. Afterwards the lists are reloaded whether it worked or not.
void TfControleTituloBancarios::estornar(bool todos)
{
    ClientDataSet *ds = titulos();
    if (semRegistros(ds, QStringLiteral("para ser Estornado.")))
        return;
    {
        TfControleTituloBancariosItemEstorno dialogo(this);
        if (todos) {
            dialogo.mostrarSoTodos(
                QStringLiteral("ESTORNAR TODOS OS TÍTULOS DATA:")
                + dataCurta(ds->fieldByName(QStringLiteral("DATA_ANTECIPADO"))->asDate()));
        } else {
            dialogo.lCliente->setText(ds->fieldByName(QStringLiteral("NOME"))->asString());
            dialogo.LVencimento->setText(
                dataCurta(ds->fieldByName(QStringLiteral("DT_VENCIMENTO"))->asDate()));
            dialogo.LEmissao->setText(
                dataCurta(ds->fieldByName(QStringLiteral("DT_EMISSAO"))->asDate()));
            dialogo.LNum_Documento->setText(
                ds->fieldByName(QStringLiteral("NUM_DOCUMENTO"))->asString());
            dialogo.LValor->setText(
                moeda(ds->fieldByName(QStringLiteral("xSaldoAPagar"))->asFloat()));
        }
        ModalRunner::exec(&dialogo);
        // Tests the dialog's own flag and not the result of exec, so closing the window without
        // confirming leaves everything as it is.
        if (!dialogo.bConfirmado)
            return;
    }
    const int empresa = clientSession().idEmpresa_DM;
    // The anticipation goes whole or not at all, and never from under a title the bank has
    // already liquidated (or that was paid otherwise): its money came with the anticipation,
    // so the title would stay paid by money counted nowhere. Its payment is reversed first.
    struct Item
    {
        // The title's id and its audit text, taken from the screen's list before any change. Both
        // passes of the transaction work from these copies and do not touch the dataset.
        int id;
        QString auditoria;
    };
    QList<Item> itens;
    if (todos) {
        for (ds->first(); !ds->eof(); ds->next())
            itens.append({ds->fieldByName(QStringLiteral("ID"))->asInteger(),
                          OperacaoBancaria::textoAuditoria(ds)});
    } else {
        // Read after the dialog closes, from the same current row that filled its labels.
        itens.append({ds->fieldByName(QStringLiteral("ID"))->asInteger(),
                      OperacaoBancaria::textoAuditoria(ds)});
    }
    // Becomes true only after the commit, so the success messages at the end cannot appear for a
    // reversal that failed.
    bool estornado = false;
    try {
        SqlConnection &conexao = *serverConnections().Conexao;
        SqlTransaction tx(conexao);
        QStringList pagos;
        // The first pass only locks and checks; the deletes wait for the second. The row lock
        // holds each title until the transaction ends, so another workstation cannot record a
        // payment on it between the check and the delete.
        for (const Item &item : itens) {
            const auto titulo = lerComTrava(
                conexao,
                QStringLiteral("select NUM_DOCUMENTO, PARCELA, PARCELA_DE, COALESCE(TOTAL_PAGO, "
                               "0), COALESCE(QTD_PAGTOS, 0) from LANCAMENTO_A_RECEBER where ID = "
                               ":pa0 and ID_EMPRESA = :pa1 with lock"),
                {item.id, empresa});
            // With no row to lock, the whole reversal stops, including the titles already checked.
            if (!titulo)
                throw ConflitoDeAtualizacao(); // removed by another workstation
            // A title counts as paid by any of three signs: an amount, a payment count or a
            // payment row. The limit of 0.004 is below half a cent, so a rounding residue such as
            // 0.003 is ignored while a payment of 0.01 counts.
            if (titulo->value(3).toDouble() > 0.004 || titulo->value(4).toInt() > 0
                || conexao.exists(QStringLiteral("select 1 from LANCAMENTO_A_RECEBER_PG where "
                                                 "ID_LANCAMENTO_A_RECEBER = :pa0 and "
                                                 "ID_EMPRESA = :pa1"),
                                  {item.id, empresa}))
                pagos << QStringLiteral("Documento %1, parcela %2/%3: pago R$ %4")
                             .arg(titulo->value(0).toString().trimmed())
                             .arg(titulo->value(1).toInt())
                             .arg(titulo->value(2).toInt())
                             .arg(Format::formatFloat(QStringLiteral("#,##0.00"),
                                                      titulo->value(3).toDouble()));
        }
        // Thrown after the loop and not at the first paid title, so that the message lists them
        // all and the user can reverse the payments in one go. A single paid title refuses the
        // whole operation.
        if (!pagos.isEmpty())
            throw RecusaDaPostagem(
                QStringLiteral("Atenção...\nHá título desta antecipação já liquidado pelo banco "
                               "ou pago de outra forma, e o dinheiro dele veio com a "
                               "antecipação.\nEstorne antes o pagamento em Contas à Receber. "
                               "Nada foi estornado.\n")
                + pagos.join(QLatin1Char('\n')));
        for (const Item &item : itens) {
            conexao.execute(QStringLiteral(" Delete FROM LANCAMENTO_A_RECEBER_ANTECIPADO   Where "
                                           "ID_LANCAMENTO_A_RECEBER =:pa0 And ID_EMPRESA=:pa1"),
                            {item.id, empresa});
            // The audit entry is checked before the commit, so an exception raised at this point
            // keeps the deletes from being committed.
            ReceivableSettlement::exigirAuditoria(clientSession().ExecutaSQLLog(
                IDUsuario, QStringLiteral("D"), item.auditoria, businessClock().agora(),
                QStringLiteral("Titulo Bancário Antecipado")));
            conexao.execute(QStringLiteral(" Update LANCAMENTO_A_RECEBER SET ANTECIPADO = 'N'  "
                                           "Where ID=:pa0 And ID_EMPRESA=:pa1"),
                            {item.id, empresa});
        }
        tx.commit();
        // Must stay after the commit: an exception thrown by the commit itself then leaves the
        // flag false.
        estornado = true;
    } catch (const AbortError &) {
    } catch (const Error &e) {
        // A refusal or an update conflict carries a text meant for the user, such as the list of
        // paid titles. Other errors get the general message.
        if (recusaOuConflito(e))
            Messages::warning(textoDaRecusa(e));
        else
            Messages::warning(QStringLiteral("Atenção...\rProblemas ao Estornar o Item "
                                             "selecionado.\rContate o Administrador do "
                                             "Sistema."));
    }
    {
        // Runs after a failure too, because a conflict means the rows on the screen no longer
        // match the database.
        WaitCursor espera(Qt::WaitCursor);
        MostrarOperacao(m_idBancoConta, m_data);
        // Copied before the reload, so that the decision below rests on the state the screen had
        // when the reversal was asked for.
        const bool editando = m_editando;
        recarregarOperacoes();
        // After a single title the user stays in the edit and can reverse more. After reversing
        // all, no titles are left to work on, so the navigation buttons are set further down.
        if (editando && !todos)
            Botoes_Gravacao();
    }
    if (!estornado)
        return;
    if (todos) {
        Botoes_Navegacao();
        Messages::information(QStringLiteral("Estorno Geral Efetuado com sucesso ."));
    } else {
        Messages::information(QStringLiteral("Estorno Efetuado com sucesso ."));
    }
}

// --- printing ----------------------------------------------------------------------------------

void TfControleTituloBancarios::ac_imprimirExecute()
{
    ClientDataSet *ds = titulos();
    if (semRegistros(ds, QStringLiteral("a ser Impresso.")))
        return;
    // The titles dataset may hold candidates for a new anticipation instead of a recorded one. The
    // report is printed only with the operation's page in front, where the rows and the date in
    // LDataAntecipado belong together.
    if (Paginas->currentWidget() != pagCadastro || PaginaExtra->currentWidget() != tshHistorio)
        return;
    TfRelTitulos_Bancario_Antecipado relatorio;
    relatorio.setDataSet(ds);
    // The term statistics are summed from the same rows that the report prints, before the preview
    // opens.
    relatorio.preencherEstatistica(EstatisticaPrazo::somar(ds));
    relatorio.rlMensagemDetalhadaAntecipado->Caption =
        QStringLiteral("Data da Antecipação :") + LDataAntecipado->text();
    relatorio.PreviewModal(this);
    // Puts the list back on its first row once the preview closes, giving the grid and a later
    // single reversal a definite current title.
    ds->first();
}

// The initialiser does the work: it registers the screen while the program's static objects are
// set up. The constant itself only gives the call a place to run.
static const bool registeredTfControleTituloBancarios = ScreenRegistry::add<TfControleTituloBancarios>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfControleTituloBancarios = ScreenRights::declararEscritas(
    "TfControleTituloBancarios",
    {
        {QStringLiteral("sbEstornarAntecipacao"), ScreenRights::Operacao::Excluir},
        {QStringLiteral("sbEstornarAntecipacaoTodos"), ScreenRights::Operacao::Excluir},
    });
