/*
 * Runs the screen that deposits customers' cheques or advances them at a bank, and later shows,
 * reverses and prints those operations. A new operation filters the cheques in hand, marks some,
 * saves a row and a flag for each, then asks for gross and net totals; cancelling that dialog
 * undoes the save. An operation has no key of its own here: type, bank account and date identify
 * it. All four tabs show one shared cheque data set, so each load replaces the list for every tab
 * and must be followed by CalcularRegistrosTelaMarcacao, which refreshes the totals that saving
 * relies on.
 */
#include "finance/banking/cheques/ControleChequeExterno.h"
#include "core/ScreenRights.h"

#include "core/FormSession.h"
#include "core/ScreenRegistry.h"
#include "core/Utilities.h"
#include "finance/banking/cheques/ChequesData.h"
#include "screens/ConsultaCliente.h"
#include "customers/ConsultaVendedor.h"
#include "finance/accounts/collection/AntecipacaoRecebeiveis.h"
#include "finance/accounts/reports/EstatisticaPrazo.h"
#include "finance/accounts/reports/RelOperacoesBanco.h"
#include "finance/banking/cheques/ControleChequeExternoItemEstorno.h"
#include "finance/banking/cheques/RelCheque_Externo_Deposito_Antecipado.h"
#include "finance/banking/cheques/RelControleCheques.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/EntryBehaviour.h"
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
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace {

// These two texts are compared with the TIPOOPERACAO field of the operations list and are repeated
// inside the filters of recarregarOperacoes, so they must stay equal to what that field holds.
const QString kDepositado = QStringLiteral("Depositado");
const QString kAntecipado = QStringLiteral("Antecipado");
const QString kModulo = QStringLiteral("Modulo - Controle de Cheques");

// The cheque list behind the grids of all four tabs. Loading it for one tab changes the others
// too, marks included.
ClientDataSet *chequesConsultados()
{
    return chequesData().cdsConsulta_Cheque_Externo;
}

// The list of operations on the search page, one row per operation; its current row decides what
// abrirOperacao opens.
ClientDataSet *operacoes()
{
    return chequesData().cdsControle_Cheque_Externo;
}

// A count of cheques, a whole number.
QString contagem(int n)
{
    return QString::number(n);
}

// What a search tells: an empty list is no success.
QString resultadoFiltro(int quantidade)
{
    return quantidade > 0 ? QStringLiteral("Filtro executado com sucesso !!!")
                          : QStringLiteral("Nenhum registro foi localizado.");
}

// Builds the part of the search that picks the cheques of one operation: the session's company,
// the flag of that type and the bank account in the matching detail table. The date is not here;
// MostrarOperacao passes it as the period. With semDevolvidos, returned cheques are left out as
// well, while cheques passed on to others are left out in both cases.
QString condicaoOperacao(const QString &tipo, int idBancoConta, bool semDevolvidos)
{
    QString c = QStringLiteral(" and coalesce(CHEX.CH_REPASSADO, 'N') <> 'S' ")
                + QStringLiteral(" and CHEX.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM);
    if (tipo == kDepositado)
        c += QStringLiteral(" and CHEX.CH_DEPOSITADO = 'S' ")
             + QStringLiteral(" and CHEXDEP.ID_BANCO_CONTA = %1").arg(idBancoConta);
    else
        c += QStringLiteral(" and CHEX.CH_ANTECIPADO = 'S' ")
             + QStringLiteral(" and CHEXANT.ID_BANCO_CONTA = %1").arg(idBancoConta);
    if (semDevolvidos)
        c += QStringLiteral(" and coalesce(CHEX.CH_DEVOLVIDO, 'N') <> 'S' ");
    return c;
}

// A cheque whose flags were never written is still in hand. Cheque 0 is the company's
// placeholder that rows without a cheque point at, no cheque anyone holds.
const char *const kCandidatos =
    " and coalesce(CHEX.CH_REPASSADO, 'N') <> 'S'  and coalesce(CHEX.CH_DEVOLVIDO, 'N') <> 'S' "
    " and coalesce(CHEX.CH_DEPOSITADO, 'N') <> 'S'  and coalesce(CHEX.CH_ANTECIPADO, 'N') <> 'S' "
    " and CHEX.ID <> 0 ";

// The due dates of the company's cheques in hand, today among them: a cheque post-dated weeks
// ahead is as much in hand as one due today.
std::pair<QDate, QDate> periodoDosChequesEmMaos(const QDate &hoje)
{
    // Uses the same kCandidatos condition as sbFiltrarClick, so the proposed period is measured on
    // the cheques that the filter can list.
    auto q = serverConnections().Conexao->query(
        QStringLiteral("select min(CHEX.VENCIMENTO), max(CHEX.VENCIMENTO) from CHEQUE_EXTERNO CHEX "
                       "where CHEX.ID_EMPRESA = :pa0 ")
            + QString::fromLatin1(kCandidatos),
        {clientSession().idEmpresa_DM});
    // Both ends start at today and only move outwards. If today is 10 March and the due dates run
    // from 2 March to 20 April, the result is 2 March to 20 April; if they run from 15 March to 20
    // April, it is 10 March to 20 April.
    QDate inicio = hoje, fim = hoje;
    if (q.next()) {
        // With no cheque in hand, min and max come back null and give invalid dates, so both ends
        // stay at today.
        const QDate primeiro = q.value(0).toDate(), ultimo = q.value(1).toDate();
        if (primeiro.isValid() && primeiro < inicio)
            inicio = primeiro;
        if (ultimo.isValid() && ultimo > fim)
            fim = ultimo;
    }
    return {inicio, fim};
}

} // namespace

// Sets up the screen in a fixed order: the search page first, because it creates the type filter,
// then the four tabs, and last the first load of operations, which reads that filter and the two
// dates.
TfControleChequeExterno::TfControleChequeExterno(QWidget *owner) : TfFormOperacaoBancaria(owner)
{
    // Nothing on this list is deleted from here: "Excluir" is not offered, not even by its key.
    Handlers::withdraw(ac_excluir);
    setObjectName(QStringLiteral("fControleChequeExterno"));
    setWindowTitle(QStringLiteral("Controle de Cheques"));
    bNaoAbrirDsPrincipal = true;
    setDsPrinc(operacoes());
    Grid->dataModel()->setColumns(
        {"DATAOPERACAO", "TIPOOPERACAO", "NOMEBANCO", "AGENCIA", "NUM_CONTA", "xQuantidadeCheque",
         "xValorBruto_Ant", "xValorLiquido_Ant", "xDesagio"},
        {QStringLiteral("Data Operação"), QStringLiteral("Tipo Operação"), QStringLiteral("Banco"),
         QStringLiteral("Agência"), QStringLiteral("Conta"), QStringLiteral("Qtd.Cheque"),
         QStringLiteral("Valor Bruto"), QStringLiteral("Valor Liquido"),
         QStringLiteral("% Deságio")});
    montarConsulta();

    GroupBox1->setVisible(false);
    // The first two tabs are inherited pages given new titles: tshCadastroExtra holds the new
    // deposit and tshHistorio the new advance. The two view tabs are added after them.
    PaginaExtra->setTabText(0, QStringLiteral("Depósito"));
    PaginaExtra->setTabText(1, QStringLiteral("Antecipação"));
    tbsVerDepositado = new QWidget;
    tbsVerDepositado->setObjectName(QStringLiteral("tbsVerDepositado"));
    PaginaExtra->addTab(tbsVerDepositado, QStringLiteral("Depositado"));
    tbsVerAntecipado = new QWidget;
    tbsVerAntecipado->setObjectName(QStringLiteral("tbsVerAntecipado"));
    PaginaExtra->addTab(tbsVerAntecipado, QStringLiteral("Antecipado"));
    montarAbaNova(Deposito, tshCadastroExtra, false);
    montarAbaNova(Antecipacao, tshHistorio, true);
    montarAbaVer(Depositado, tbsVerDepositado, false);
    montarAbaVer(Antecipado, tbsVerAntecipado, true);
    // Both new-operation tabs show the same list, so switching between them while composing
    // empties it. Otherwise cheques marked for a deposit would still be marked on the advance tab
    // and could be saved there.
    Handlers::connect(PaginaExtra, &QTabWidget::currentChanged, this, [this] {
        QWidget *aba = PaginaExtra->currentWidget();
        if (m_novaOperacao && (aba == tshCadastroExtra || aba == tshHistorio))
            carregarVazio();
    });

    // Creation: today's operations of the company, every kind.
    const QDate hoje = businessClock().agora().date();
    // The filter and both dates are set before recarregarOperacoes reads them.
    CboxTipoOperacao->setCurrentIndex(0);
    dtpInicio->setDate(hoje);
    dtpFinal->setDate(hoje);
    recarregarOperacoes();
    tbtnexcluir->setVisible(false);
}

// Hands the base page a callback that adds the operation type filter to its row of filters.
// CboxTipoOperacao is created inside that callback, and the constructor uses it straight after
// this call.
void TfControleChequeExterno::montarConsulta()
{
    TfFormOperacaoBancaria::montarConsulta(
        QStringLiteral("xQuantidadeCheque"), [this](QHBoxLayout *filtros) {
            filtros->addSpacing(20);
            filtros->addWidget(new QLabel(QStringLiteral("Filtro Tipo Operação:"), pagConsulta));
            CboxTipoOperacao = new QComboBox(pagConsulta);
            CboxTipoOperacao->setObjectName(QStringLiteral("CboxTipoOperacao"));
            // The positions matter: recarregarOperacoes and the report title both read the index,
            // with 1 for deposits and 2 for advances.
            CboxTipoOperacao->addItems({QStringLiteral("Nenhum"), QStringLiteral("Depósito"),
                                        QStringLiteral("Antecipação")});
            filtros->addWidget(CboxTipoOperacao);
        });
}

// Builds either new-operation tab from the same code and stores its widgets in the given record,
// so later methods can treat Deposito and Antecipacao alike. The flag chooses object names and
// captions and adds the interest rate box for an advance.
void TfControleChequeExterno::montarAbaNova(AbaNova &aba, QWidget *pagina, bool antecipacao)
{
    // Picks the object name for the tab being built; the first name belongs to the deposit and the
    // second to the advance.
    auto nome = [antecipacao](const char *dep, const char *ant) {
        return QString::fromLatin1(antecipacao ? ant : dep);
    };
    // The same choice as nome, but as plain characters, the form in which the button helper is
    // given its names.
    auto n = [antecipacao](const char *dep, const char *ant) { return antecipacao ? ant : dep; };
    auto *layout = new QVBoxLayout(pagina);
    auto *filtros = new QGroupBox(pagina);
    auto *grade = new QGridLayout(filtros);
    grade->addWidget(new QLabel(QStringLiteral("Período de :"), filtros), 0, 0);
    aba.inicio = novaData(filtros, nome("dtDepositoInicio", "dtpAntecipacaoInicio"));
    aba.fim = novaData(filtros, nome("dtDepositoFim", "dtpAntecipacaoFim"));
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(aba.inicio);
    periodo->addWidget(new QLabel(QStringLiteral("à"), filtros));
    periodo->addWidget(aba.fim);
    periodo->addStretch(1);
    grade->addLayout(periodo, 0, 1, 1, 3);
    aba.tipoData = new RadioGroup(QString(), filtros);
    aba.tipoData->setObjectName(nome("rgTipoDataDeposito", "rgTipoDataAntecipacao"));
    // sbFiltrarClick turns the index into a date column: 1 is the issue date, 2 the registration
    // date, and the rest the due date.
    aba.tipoData->setItems({QStringLiteral("Dt.Vencimento"), QStringLiteral("Dt.Emissão"),
                            QStringLiteral("Dt.Cadastro")});
    aba.tipoData->setItemIndex(0);
    grade->addWidget(aba.tipoData, 0, 5, 3, 1);
    const SelectorRows::Selector cliente =
        SelectorRows::criarLinha(filtros, grade, 1, QStringLiteral("Cliente :"),
                                    nome("edtCodigoClienteDep", "edtCodigoCliente"),
                                    nome("bbLocalizaClienteDep", "bbLocalizaCliente"),
                                    nome("LClienteDescricaoDep", "LClienteDescricao"),
                                    nome("LTodosClienteDep", "LTodosCliente"));
    const SelectorRows::Selector vendedor =
        SelectorRows::criarLinha(filtros, grade, 2, QStringLiteral("Vendedor(a) :"),
                                    nome("edtCodigoVendedorDep", "edtCodigoVendedor"),
                                    nome("bbLocalizaVendedorDep", "bbLocalizaVendedor"),
                                    nome("LVendedorDescricaoDep", "LVendedorDescricao"),
                                    nome("LTodosVendedorDep", "LTodosVendedor"));
    aba.codigoCliente = cliente.codigo;
    aba.localizaCliente = cliente.localizar;
    aba.nomeCliente = cliente.nome;
    aba.todosCliente = cliente.paraTodos;
    aba.codigoVendedor = vendedor.codigo;
    aba.localizaVendedor = vendedor.localizar;
    aba.nomeVendedor = vendedor.nome;
    aba.todosVendedor = vendedor.paraTodos;
    // An asterisk stands for no restriction, and sbFiltrarClick tests for exactly that text. The
    // boxes are read-only, so a code arrives through the search button rather than by typing.
    for (QLineEdit *e : {aba.codigoCliente, aba.codigoVendedor}) {
        e->setReadOnly(true);
        e->setText(QStringLiteral("*"));
    }
    aba.nomeCliente->setText(SelectorRows::semNome());
    aba.nomeVendedor->setText(SelectorRows::semNome());
    auto *numero = new QHBoxLayout;
    numero->addWidget(new QLabel(QStringLiteral("Nº Cheque :"), filtros));
    aba.numCheque = new QLineEdit(filtros);
    aba.numCheque->setObjectName(nome("edtNumChequeDeposito", "edtNumChequeAntecipacao"));
    // Limits the number to what a 32-bit signed integer holds, from 0 to 2147483647. An empty box
    // means that the filter ignores the cheque number.
    EntryBehaviour::typedWholeNumber(aba.numCheque, 0, std::numeric_limits<qint32>::max());
    aba.numCheque->setMaximumWidth(120);
    numero->addWidget(aba.numCheque);
    grade->addLayout(numero, 0, 4);
    aba.filtrar = NamedWidgets::botao(QStringLiteral("Filtrar"), filtros,
                                      n("sbFiltrarDeposito", "sbFiltrarAntecipacao"));
    grade->addWidget(aba.filtrar, 2, 6);
    grade->setColumnStretch(3, 1);
    grade->setVerticalSpacing(2);
    layout->addWidget(filtros);

    auto *marcas = new QHBoxLayout;
    marcas->addWidget(new QLabel(QStringLiteral("Marcar e Desmarcar :"), pagina));
    aba.marcar =
        NamedWidgets::botao(QStringLiteral("Marcar Todos"), pagina, n("BtnCheck", "SpeedButton1"));
    aba.desmarcar = NamedWidgets::botao(QStringLiteral("Desmarcar Todos"), pagina,
                                        n("BtnUncheck", "SpeedButton2"));
    aba.inverter =
        NamedWidgets::botao(QStringLiteral("Inverter"), pagina, n("BtnInvert", "SpeedButton3"));
    marcas->addWidget(aba.marcar);
    marcas->addWidget(aba.desmarcar);
    marcas->addWidget(aba.inverter);
    marcas->addStretch(1);
    layout->addLayout(marcas);

    aba.grid = new DataGrid(pagina);
    aba.grid->setObjectName(nome("GridMarcarDeposito", "GridMarcarAntecipacao"));
    aba.grid->setDataSet(chequesConsultados());
    aba.grid->dataModel()->setColumns(
        {"xCheck", "VENCIMENTO", "EMISSAO", "PRAZO", "DTCADASTRO", "CORRENTISTA", "CPF", "CNPJ",
         "NUM_CHEQUE", "NUM_CONTA", "xValor"},
        {QStringLiteral("Marcar"), QStringLiteral("Vencimento"), QStringLiteral("Emissão"),
         QStringLiteral("Prazo"), QStringLiteral("Dt.Cadastro"), QStringLiteral("Correntista"),
         QStringLiteral("CPF"), QStringLiteral("CNPJ"), QStringLiteral("Nº Cheque"),
         QStringLiteral("Nº Conta"), QStringLiteral("Valor")});
    aba.grid->setCheckBoxColumn(QStringLiteral("xCheck"));
    // The grid is not edited directly; marks are changed by the click handler and the three
    // buttons, which also keep the marked totals in step with the rows.
    aba.grid->setReadOnly(true);
    aba.grid->setMinimumHeight(110);
    layout->addWidget(aba.grid, 1);

    auto *rodape = new QGroupBox(pagina);
    auto *r = new QGridLayout(rodape);
    r->setVerticalSpacing(2);
    r->addWidget(new QLabel(antecipacao ? QStringLiteral("Conta Bancária da Antecipação :")
                                        : QStringLiteral("Conta Bancária do Depósito :"),
                            rodape),
                 0, 0);
    aba.conta = new QComboBox(rodape);
    aba.conta->setObjectName(nome("dblContaDeposito", "dblContaAntecipacao"));
    aba.conta->setMinimumWidth(140);
    r->addWidget(aba.conta, 0, 1);
    aba.agencia = valor(rodape, nome("LAgenciaDep", "LAgenciaAnt"));
    aba.banco = valor(rodape, nome("LBancoDep", "LBancoAnt"));
    aba.correntista = valor(rodape, nome("LCorrentistaDep", "LCorrentistaAnt"));
    // Places a caption in the given column and its widget in the next one, so each pair takes two
    // columns and callers step by two: 0, 2, 4 and 6.
    auto par = [&](int linha, int coluna, const QString &titulo, QWidget *w) {
        r->addWidget(new QLabel(titulo, rodape), linha, coluna, Qt::AlignRight);
        r->addWidget(w, linha, coluna + 1);
    };
    par(1, 0, QStringLiteral("Agência :"), aba.agencia);
    par(2, 0, QStringLiteral("Banco :"), aba.banco);
    par(1, 2, QStringLiteral("Correntista :"), aba.correntista);
    aba.data = novaData(rodape, nome("dtpDataDeposito", "dtpDataAntecipacao"));
    par(0, 2,
        antecipacao ? QStringLiteral("Data da Antecipação :")
                    : QStringLiteral("Data do Depósito :"),
        aba.data);
    // The rate box exists on the advance tab alone. The constructor builds both tabs, so FormShow
    // can reset it without testing for null.
    if (antecipacao) {
        edtTaxaJuros = new DecimalEdit(rodape, 2);
        edtTaxaJuros->setObjectName(QStringLiteral("edtTaxaJuros"));
        edtTaxaJuros->setMaximumWidth(100);
        par(2, 2, QStringLiteral("Taxa de Juros  a.m. :"), edtTaxaJuros);
    }
    // Creates a value label, places it with its caption and returns it for the tab's record. The
    // parameter n is the object name here and hides the helper of the same name.
    auto total = [&](int linha, int coluna, const QString &titulo, const QString &n) {
        QLabel *l = valor(rodape, n);
        par(linha, coluna, titulo, l);
        return l;
    };
    aba.totalMarcado =
        total(0, 4, QStringLiteral("Total Marcado :"), nome("LTotalMarcadoDep", "LTotalMarcado"));
    aba.qtdMarcado = total(0, 6, QStringLiteral("Qtd. :"), nome("LQtdMarcadoDep", "LQtdMarcado"));
    aba.totalDesmarcado = total(1, 4, QStringLiteral("Total Desmarcado :"),
                                nome("LTotalDesmarcadoDep", "LTotalDesmarcado"));
    aba.qtdDesmarcado =
        total(1, 6, QStringLiteral("Qtd. :"), nome("LQtdDesmarcadoDep", "LQtdDesmarcado"));
    aba.totalFiltro = total(2, 4, QStringLiteral("Total Filtro :"),
                            nome("LTotalValorDeposito", "LTotalValorAntecipacao"));
    aba.quantidade = total(2, 6, QStringLiteral("Quantidade de registros :"),
                           nome("LQuantidadeDeposito", "LQuantidadeAntecipacao"));
    r->setColumnStretch(8, 1);
    layout->addWidget(rodape);

    Handlers::connect(aba.filtrar, &QPushButton::clicked, this,
                      [this, antecipacao] { sbFiltrarClick(antecipacao); });
    // This handler needs the row from the signal's index, so it is connected directly and its body
    // goes through Handlers::run. A click on any cell of the row counts, since the column is not
    // passed on.
    QObject::connect(aba.grid, &QAbstractItemView::clicked, this,
                     [this, antecipacao](const QModelIndex &i) {
                         Handlers::run([&] { GridCellClick(antecipacao, i.row()); });
                     });
    // The three marking buttons do not say which tab they are on: there is a single cheque list
    // and a single set of marked totals.
    Handlers::connect(aba.marcar, &QPushButton::clicked, this,
                      [this] { MarcarDesmarcarTodos(true); });
    Handlers::connect(aba.desmarcar, &QPushButton::clicked, this,
                      [this] { MarcarDesmarcarTodos(false); });
    Handlers::connect(aba.inverter, &QPushButton::clicked, this,
                      [this] { MarcarDesmarcarInverter(); });
    // The lambdas below run long after this call returns. They hold the address of the tab's
    // record, which is a member of the form and lives as long as the form does.
    AbaNova *a = &aba;
    Handlers::connect(aba.localizaCliente, &QPushButton::clicked, this, [this, a] {
        SelectorRows::localizar(std::make_unique<TfConsultaCliente>(this),
                                   partyLookups().cdsConsCliente, a->codigoCliente, a->nomeCliente,
                                   QStringLiteral("NOME"), false);
    });
    Handlers::connect(aba.localizaVendedor, &QPushButton::clicked, this, [this, a] {
        SelectorRows::localizar(std::make_unique<TfConsultaVendedor>(this),
                                   partyLookups().cdsConsVendedor, a->codigoVendedor, a->nomeVendedor,
                                   QStringLiteral("NOME"), false);
    });
    // Clicking the "all" label puts the code box and the name back to their unrestricted state,
    // which drops that condition from the next filter.
    SelectorRows::aoClicar(
        aba.todosCliente, [a] { SelectorRows::paraTodos(a->codigoCliente, a->nomeCliente); });
    SelectorRows::aoClicar(
        aba.todosVendedor, [a] { SelectorRows::paraTodos(a->codigoVendedor, a->nomeVendedor); });
    // Keeps the branch, bank and holder labels in step with the chosen account.
    Handlers::connect(aba.conta, qOverload<int>(&QComboBox::currentIndexChanged), this,
                      [this, a] { mostrarConta(*a); });
}

// Builds a view tab for an operation already saved. It has no marks and no filters:
// MostrarOperacao decides what is listed, and the two reversal buttons act on the current row or
// on the whole list.
void TfControleChequeExterno::montarAbaVer(AbaVer &aba, QWidget *pagina, bool antecipado)
{
    auto nome = [antecipado](const char *dep, const char *ant) {
        return QString::fromLatin1(antecipado ? ant : dep);
    };
    auto n = [antecipado](const char *dep, const char *ant) { return antecipado ? ant : dep; };
    auto *layout = new QVBoxLayout(pagina);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(antecipado ? QStringLiteral("Data Antecipado :")
                                          : QStringLiteral("Data Depositado :"),
                               pagina));
    aba.data = valor(pagina, nome("LDataDepositado", "LDataAntecipado"));
    topo->addWidget(aba.data);
    topo->addStretch(1);
    aba.estornar =
        NamedWidgets::botao(antecipado ? QStringLiteral("Estornar Antecipação Selecionada")
                                       : QStringLiteral("Estornar Depósito Selecionado"),
                            pagina, n("sbEstornarDeposito", "sbEstornarAntecipacao"));
    aba.estornarTodos =
        NamedWidgets::botao(QStringLiteral("Estornar Todos "), pagina,
                            n("sbEstornarDepositoTodos", "sbEstornarAntecipacaoTodos"));
    topo->addWidget(aba.estornar);
    topo->addWidget(aba.estornarTodos);
    layout->addLayout(topo);

    aba.grid = new DataGrid(pagina);
    aba.grid->setObjectName(nome("GridDepositado", "GridAntecipado"));
    // The same data set as on the new-operation tabs, with other columns on display.
    aba.grid->setDataSet(chequesConsultados());
    // An advance also shows its rate, its interest and the term counted for the advance, which a
    // deposit does not have.
    if (antecipado)
        aba.grid->dataModel()->setColumns(
            {"VENCIMENTO", "EMISSAO", "DTCADASTRO", "CORRENTISTA", "CPF", "CNPJ", "NUM_CHEQUE",
             "NUM_CONTA", "xValor", "ANT_TAXA_JUROS", "ANT_VALOR_JUROS", "xDevolvido", "xRepassado",
             "PRAZO", "PRAZO_ANTECIPACAO"},
            {QStringLiteral("Vencimento"), QStringLiteral("Emissão"), QStringLiteral("Dt.Cadastro"),
             QStringLiteral("Correntista"), QStringLiteral("CPF"), QStringLiteral("CNPJ"),
             QStringLiteral("Nº Cheque"), QStringLiteral("Nº Conta"), QStringLiteral("Valor"),
             QStringLiteral("Taxa Juros"), QStringLiteral("Valor Juros"), QStringLiteral("Dev."),
             QStringLiteral("Rep."), QStringLiteral("Prazo Venda"),
             QStringLiteral("Prazo Antecipação")});
    else
        aba.grid->dataModel()->setColumns(
            {"VENCIMENTO", "EMISSAO", "PRAZO", "DTCADASTRO", "CORRENTISTA", "CPF", "CNPJ",
             "NUM_CHEQUE", "NUM_CONTA", "xValor", "xDevolvido", "xRepassado"},
            {QStringLiteral("Vencimento"), QStringLiteral("Emissão"), QStringLiteral("Prazo"),
             QStringLiteral("Dt.Cadastro"), QStringLiteral("Correntista"), QStringLiteral("CPF"),
             QStringLiteral("CNPJ"), QStringLiteral("Nº Cheque"), QStringLiteral("Nº Conta"),
             QStringLiteral("Valor"), QStringLiteral("Dev."), QStringLiteral("Rep.")});
    aba.grid->setReadOnly(true);
    layout->addWidget(aba.grid, 1);

    auto *rodape = new QGroupBox(pagina);
    auto *r = new QGridLayout(rodape);
    aba.agencia = valor(rodape, nome("LVerAgenciaDep", "LVerAgenciaAnt"));
    aba.banco = valor(rodape, nome("LVerBancoDep", "LVerBancoAnt"));
    aba.correntista = valor(rodape, nome("LVerCorrentistaDep", "LVerCorrentistaAnt"));
    aba.conta = valor(rodape, nome("LVerContaDep", "LVerContaAnt"));
    r->addWidget(new QLabel(QStringLiteral("Conta :"), rodape), 0, 0);
    r->addWidget(aba.conta, 0, 1);
    r->addWidget(new QLabel(QStringLiteral("Agência :"), rodape), 1, 0);
    r->addWidget(aba.agencia, 1, 1);
    r->addWidget(new QLabel(QStringLiteral("Banco :"), rodape), 2, 0);
    r->addWidget(aba.banco, 2, 1);
    r->addWidget(new QLabel(QStringLiteral("Correntista :"), rodape), 3, 0);
    r->addWidget(aba.correntista, 3, 1);
    r->addWidget(new QLabel(QStringLiteral("Quantidade de registros :"), rodape), 0, 2,
                 Qt::AlignRight);
    aba.quantidade = valor(rodape, nome("LQuantidadeDepositado", "LQuantidadeAntecipada"));
    r->addWidget(aba.quantidade, 0, 3);
    r->addWidget(new QLabel(antecipado ? QStringLiteral("Total Antecipado :")
                                       : QStringLiteral("Total Depositado :"),
                            rodape),
                 1, 2, Qt::AlignRight);
    aba.total = valor(rodape, nome("LTotalValorDepositado", "LTotalValorAntecipado"));
    r->addWidget(aba.total, 1, 3);
    // CalcularRegistrosTelaMarcacao writes to this label on every load, deposits included, so the
    // advance view tab has to be built before any cheques are loaded.
    if (antecipado) {
        r->addWidget(new QLabel(QStringLiteral("Total Juros :"), rodape), 2, 2, Qt::AlignRight);
        lblTotalJuros = valor(rodape, QStringLiteral("lblTotalJuros"));
        r->addWidget(lblTotalJuros, 2, 3);
    }
    r->setColumnStretch(4, 1);
    layout->addWidget(rodape);

    Handlers::connect(aba.estornar, &QPushButton::clicked, this,
                      [this, antecipado] { sbEstornarClick(antecipado); });
    Handlers::connect(aba.estornarTodos, &QPushButton::clicked, this,
                      [this, antecipado] { sbEstornarTodosClick(antecipado); });
}

// --- showing -----------------------------------------------------------------------------------

void TfControleChequeExterno::FormShow()
{
    // Selects a view tab, for which the tab-change handler does nothing, so opening the screen
    // does not trigger a cheque search from there.
    PaginaExtra->setCurrentWidget(tbsVerDepositado);
    TfFormBase::FormShow();
    const QDate hoje = businessClock().agora().date();
    // The filters propose the period of the cheques in hand, by due date: the first "Filtrar"
    // of a deposit lists every one of them, that of an anticipation those not yet due.
    const auto [inicio, fim] = periodoDosChequesEmMaos(hoje);
    // The two tabs differ in the start date alone. With cheques due from 2 March to 20 April and
    // today 10 March, the deposit proposes 2 March to 20 April and the advance 10 March to 20
    // April.
    for (AbaNova *aba : {&Deposito, &Antecipacao}) {
        aba->data->setDate(hoje);
        aba->inicio->setDate(aba == &Deposito ? inicio : hoje);
        aba->fim->setDate(fim);
    }
    // The rate starts at zero, which would record an advance with zero interest until the user
    // types one.
    edtTaxaJuros->setValue(0);
    carregarContas();
    Botoes_Navegacao();
    CalcularRegistrosTela();
    pagConsultaShow();
}

// Loads the bank accounts of the session's company once and lists them in both new-operation tabs.
// MostrarOperacao later looks up the account of a saved operation in this same lookup data.
void TfControleChequeExterno::carregarContas()
{
    financeLookups().SelecionarContaBancaria(
        QStringLiteral(" and ID_EMPRESA=%1").arg(clientSession().idEmpresa_DM));
    for (AbaNova *aba : {&Deposito, &Antecipacao}) {
        OperacaoBancaria::listarContas(aba->conta);
        // Called directly as well as from the combo's signal, because filling a list does not have
        // to end in an index change.
        mostrarConta(*aba);
    }
    ClientDataSet *bancos = financeLookups().cdsBanco;
    if (!bancos->active())
        bancos->open();
}

void TfControleChequeExterno::mostrarConta(const AbaNova &aba)
{
    OperacaoBancaria::mostrarConta(aba.conta, aba.agencia, aba.correntista, aba.banco);
}

// --- search page -------------------------------------------------------------------------------

void TfControleChequeExterno::recarregarOperacoes()
{
    // Loads every kind of operation in the period for the company. The type is applied afterwards
    // as a filter on the loaded rows, so the totals computed below it follow the filter.
    chequesData().SelecionarControle_Cheque_Externo_Periodo(
        dtpInicio->date(), dtpFinal->date(), QString(), QString(), clientSession().idEmpresa_DM);
    ClientDataSet *ds = operacoes();
    switch (CboxTipoOperacao->currentIndex()) {
    case 1:
        ds->setFilter(QStringLiteral("TipoOperacao='Depositado' "));
        ds->setFiltered(true);
        break;
    case 2:
        ds->setFilter(QStringLiteral("TipoOperacao='Antecipado' "));
        ds->setFiltered(true);
        break;
    // Covers "Nenhum" and a combo with nothing selected. The filter is switched off before its
    // text is cleared.
    default:
        ds->setFiltered(false);
        ds->setFilter(QString());
        break;
    }
    // Has to follow the filter, because the count and the totals describe the rows that remain
    // visible.
    CalcularRegistrosTela();
    mostraQuantidade();
    // Restores the button set that fits the current state, so a reload in the middle of an edit
    // leaves the save and cancel buttons in place.
    if (m_editando)
        Botoes_Gravacao();
    else
        Botoes_Navegacao();
}

void TfControleChequeExterno::sbRelatorioControleClick()
{
    ClientDataSet *ds = operacoes();
    if (semRegistros(ds, QStringLiteral("a ser visualizado.")))
        return;
    // In the order of the type filter's items. An index of -1 is clamped to 0 below and prints as
    // all types.
    static const QString tipos[] = {QStringLiteral("  - Todos os tipos de operações"),
                                    QStringLiteral("  - Tipo de Operação ( Depósito )"),
                                    QStringLiteral("  - Tipo de Operação ( Antecipação )")};
    TfRelControleCheques relatorio;
    relatorio.setDataSet(ds);
    relatorio.rlPeriodo->Caption = QStringLiteral("Período de : ") + dataCurta(dtpInicio->date())
                                   + QStringLiteral(" à ") + dataCurta(dtpFinal->date())
                                   + tipos[qBound(0, CboxTipoOperacao->currentIndex(), 2)];
    relatorio.PreviewModal(this);
}

// --- a new operation ---------------------------------------------------------------------------

void TfControleChequeExterno::ac_incluirExecute()
{
    showPage(pagCadastro);
    PaginaExtra->setVisible(true);
    // Set before the tabs change, since the tab-change handler looks at this flag to decide
    // whether to empty the list.
    m_novaOperacao = true;
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshCadastroExtra), true);
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshHistorio), true);
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tbsVerDepositado), false);
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tbsVerAntecipado), false);
    tshCadastroExtra->setEnabled(true);
    tshHistorio->setEnabled(true);
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    // Called explicitly because no change signal comes when the deposit tab was already the
    // current one; without it the cheques of the last operation viewed would still be listed.
    carregarVazio();
    Botoes_Gravacao();
}

// Empties the shared list by searching for cheque -1, which leaves the data set open with its
// columns and no rows, then sets all counts and totals to zero to match.
void TfControleChequeExterno::carregarVazio()
{
    const QDate hoje = businessClock().agora().date();
    chequesData().SelecionarCheque_Externo_Periodo(
        QStringLiteral("CHEX.VENCIMENTO"), hoje, hoje,
        QStringLiteral(" and CHEX.ID=-1") + QString::fromLatin1(kCandidatos), QString());
    CalcularRegistrosTelaMarcacao();
}

// Leaves the new or opened operation and returns to the search page. Marks exist in memory until
// gravarNovaOperacao runs, so there is nothing to undo in the database. Reversals already made
// through the view tabs are not taken back here.
void TfControleChequeExterno::ac_cancelarExecute()
{
    m_novaOperacao = false;
    showPage(pagConsulta);
    GroupBox1->setEnabled(false);
    tshCadastroExtra->setEnabled(false);
    Botoes_Navegacao();
}

// Lists the cheques in hand that meet the filters of one tab. It builds the condition step by
// step, chooses the date column and the order, then loads and totals the list. Marks from an
// earlier search are lost, because the rows are replaced.
void TfControleChequeExterno::sbFiltrarClick(bool antecipacao)
{
    AbaNova &aba = antecipacao ? Antecipacao : Deposito;
    // Equal dates pass, so a single day can be searched.
    if (aba.fim->date() < aba.inicio->date()) {
        Messages::warning(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
        aba.inicio->setFocus();
        return;
    }
    // A warning and nothing more; the search goes on. It concerns cheques that fall due before the
    // advance date, for which the term between the two dates runs backwards.
    if (antecipacao && aba.data->date() > aba.inicio->date())
        JanelasFechamento::mensagemModulo(
            QStringLiteral("AVISO... Data inicio do período menor que data da Antecipação!!!\r"
                           "(Pode ocorrer de problemas no calculo de prazo e juros.)"),
            QStringLiteral("Modulo - ANTECIPAÇÃO RECEBIVEIS"), true, this);
    QString condicao =
        QStringLiteral(" and CHEX.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM);
    // The codes come from the searches and go in as numbers.
    if (aba.codigoCliente->text().trimmed() != QLatin1String("*"))
        condicao += QStringLiteral(" and CLI.ID = %1").arg(aba.codigoCliente->text().toInt());
    if (aba.codigoVendedor->text().trimmed() != QLatin1String("*"))
        condicao += QStringLiteral(" and V.ID = %1").arg(aba.codigoVendedor->text().toInt());
    // A typed cheque number narrows the list to that cheque (the box keeps it as its digits).
    bool numero = false;
    // An empty box does not convert, so numero stays false and the condition is left out. A typed
    // 0 does convert and searches for cheque number 0.
    const qlonglong numCheque = aba.numCheque->text().trimmed().toLongLong(&numero);
    if (numero)
        condicao += QStringLiteral(" and CHEX.NUM_CHEQUE = %1").arg(numCheque);
    // Leaves out cheques that were passed on, returned, deposited or advanced, so the same cheque
    // is not offered for a second operation.
    condicao += QString::fromLatin1(kCandidatos);
    QString coluna, ordem;
    // The period applies to the chosen column. By registration date the rows are still ordered by
    // holder and due date, not by the date searched.
    switch (aba.tipoData->itemIndex()) {
    case 1:
        coluna = QStringLiteral("CHEX.EMISSAO");
        ordem = QStringLiteral(" Order by CHEX.EMISSAO, CHEX.CORRENTISTA, CHEX.VENCIMENTO");
        break;
    case 2:
        coluna = QStringLiteral("CHEX.DTCADASTRO");
        ordem = QStringLiteral(" Order by CHEX.CORRENTISTA, CHEX.VENCIMENTO");
        break;
    default:
        coluna = QStringLiteral("CHEX.VENCIMENTO");
        ordem = QStringLiteral(" Order by CHEX.VENCIMENTO, CHEX.CORRENTISTA");
        break;
    }
    {
        // The inner block limits the life of the wait window, so that it is gone before the
        // message box below opens.
        JanelasFechamento::Aguarde aguarde(
            QStringLiteral("Aguarde... iniciando processo de pesquisa."),
            QStringLiteral("executando..."), this);
        chequesData().SelecionarCheque_Externo_Periodo(coluna, aba.inicio->date(), aba.fim->date(),
                                                       condicao, ordem);
        CalcularRegistrosTelaMarcacao();
        // m_quantidade is set by the totals call just above; asking for the text earlier would
        // report on the previous search.
        aguarde.mensagem(resultadoFiltro(m_quantidade));
        aguarde.linha(QStringLiteral("..."));
        aguarde.pausaResultado(500);
    }
    Messages::information(resultadoFiltro(m_quantidade));
}

// Recomputes everything that depends on the loaded cheques and shows it on all four tabs. Each
// method that loads the shared list calls it afterwards. It also fills the gross and calculated
// net that confirmarTotais passes to the dialog, so a load without this call would confirm the
// totals of another list.
void TfControleChequeExterno::CalcularRegistrosTelaMarcacao()
{
    const OperacaoBancaria::Somas somas =
        OperacaoBancaria::somar(chequesConsultados(), QStringLiteral("ANT_VALOR_JUROS"));
    m_quantidade = somas.quantidade;
    m_totalFiltro = somas.bruto;
    m_liquidoCalculado = somas.liquido;
    m_juros = somas.juros;
    // A new list starts with nothing marked, so the running totals restart at zero with it.
    m_totalMarcado = 0;
    m_qtdMarcado = 0;
    for (AbaNova *aba : {&Deposito, &Antecipacao}) {
        aba->quantidade->setText(contagem(m_quantidade));
        aba->totalFiltro->setText(moeda(m_totalFiltro));
    }
    mostrarMarcacao();
    for (AbaVer *aba : {&Depositado, &Antecipado}) {
        aba->quantidade->setText(contagem(m_quantidade));
        aba->total->setText(moeda(m_totalFiltro));
    }
    lblTotalJuros->setText(OperacaoBancaria::textoJuros(m_juros, m_totalFiltro));
}

// Shows the marked totals and derives the unmarked ones by subtraction, without another pass over
// the rows. With 5 cheques worth 1000.00 and 2 marked worth 300.00, it shows 3 unmarked worth
// 700.00.
void TfControleChequeExterno::mostrarMarcacao()
{
    for (AbaNova *aba : {&Deposito, &Antecipacao}) {
        aba->totalMarcado->setText(moeda(m_totalMarcado));
        aba->totalDesmarcado->setText(moeda(m_totalFiltro - m_totalMarcado));
        aba->qtdMarcado->setText(QString::number(m_qtdMarcado));
        aba->qtdDesmarcado->setText(QString::number(m_quantidade - m_qtdMarcado));
    }
}

// Flips the mark of the clicked row and adjusts the running totals. The first parameter is unused,
// because both tabs share the list. The labels are redrawn when the helper reports a change.
void TfControleChequeExterno::GridCellClick(bool, int linha)
{
    if (OperacaoBancaria::alternarMarca(chequesConsultados(), linha, m_totalMarcado, m_qtdMarcado))
        mostrarMarcacao();
}

// Marks or clears the whole filtered list in one step, with the marked total and count handed over
// so that they follow.
void TfControleChequeExterno::MarcarDesmarcarTodos(bool marcar)
{
    OperacaoBancaria::marcarTodos(chequesConsultados(), marcar, m_totalMarcado, m_qtdMarcado);
    mostrarMarcacao();
}

// Swaps marked and unmarked rows. With 2 of 5 cheques marked, 3 are marked afterwards.
void TfControleChequeExterno::MarcarDesmarcarInverter()
{
    OperacaoBancaria::inverterMarcas(chequesConsultados(), m_totalMarcado, m_qtdMarcado);
    mostrarMarcacao();
}

void TfControleChequeExterno::ac_salvarExecute()
{
    // One save command serves two cases, told apart by the current tab: the new-operation tabs
    // write a new operation, while the view tabs confirm the totals of an existing one again.
    QWidget *aba = PaginaExtra->currentWidget();
    if (aba == tshCadastroExtra || aba == tshHistorio) {
        gravarNovaOperacao(aba == tshHistorio);
        return;
    }
    // A view tab opened by edit: the operation's gross and net.
    const bool antecipado = aba == tbsVerAntecipado;
    // Taken from the current row of the operations list while it is still the one being edited;
    // recarregarOperacoes further down replaces those rows. Zero is used when the list is closed
    // or empty.
    const int plano =
        operacoes()->active() && !operacoes()->isEmpty()
            ? operacoes()->fieldByName(QStringLiteral("ANTRECEBIVEIS_ID_PLANO_CONTA"))->asInteger()
            : 0;
    // The gross is what went to the bank: cheques returned since then count too.
    MostrarOperacao(m_tipo, m_idBancoConta, m_data, false);
    // Works on the totals that the MostrarOperacao call above has just refreshed.
    confirmarTotais(antecipado, plano);
    Botoes_Navegacao();
    recarregarOperacoes();
    StatusPanel1->setText(
        QStringLiteral("Quantidade de Registros : %1").arg(operacoes()->recordCount()));
    showPage(pagConsulta);
}

// Opens the gross and net dialog and returns whether the user confirmed. Account, date and amounts
// come from members that MostrarOperacao sets, so that method has to run first for the same
// operation.
bool TfControleChequeExterno::confirmarTotais(bool antecipado, int idPlanoConta)
{
    TfAntecipacaoRecebeiveis::Operacao op;
    op.mensagem = antecipado ? QStringLiteral("ANTECIPAÇÃO DE CHEQUES.")
                             : QStringLiteral("DEPÓSITO DE CHEQUES.");
    op.tipo =
        antecipado ? QStringLiteral("CHEQUE ANTECIPADO") : QStringLiteral("CHEQUE DEPOSITADO");
    op.idBancoConta = m_idBancoConta;
    op.data = m_data;
    // The gross is the sum of all cheques listed for that type, account and date. Cheques saved
    // earlier for the same account and day are therefore included along with the new ones.
    op.bruto = m_totalFiltro;
    op.liquidoCalculado = m_liquidoCalculado;
    op.idPlanoConta = idPlanoConta;
    return TfAntecipacaoRecebeiveis::ConfirmarTotais(op, this);
}

// Saves the marked cheques as a deposit or an advance: one detail row and one flag update each,
// handed over together. It then shows the operation, asks for the totals, and takes the save back
// if they are not confirmed. Returning early leaves the tab and its marks as they are, so the user
// can correct and try again.
void TfControleChequeExterno::gravarNovaOperacao(bool antecipacao)
{
    AbaNova &aba = antecipacao ? Antecipacao : Deposito;
    if (aba.conta->currentIndex() < 0 || aba.conta->currentText().trimmed().isEmpty()) {
        Messages::warning(
            antecipacao ? QStringLiteral(
                "Atenção...\rÉ necessário informar a conta bancária para Antecipação.")
                        : QStringLiteral(
                            "Atenção...\rÉ necessário informar a conta bancária para Depósito."));
        return;
    }
    const QDate dia = aba.data->date();
    if (!Messages::confirm((antecipacao
                                ? QStringLiteral("Deseja realmente Gravar a Antecipação para dia :")
                                : QStringLiteral("Deseja realmente Gravar o Depósito para dia :"))
                           + dataCurta(dia)))
        return;
    // The combo shows the account's text, while its item data carries the ID that is stored.
    const int conta = aba.conta->currentData().toInt();
    const int empresa = clientSession().idEmpresa_DM;
    const int usuario = FormSession::loggedUser().id;
    // A deposit bears no interest, so the rate box is not read for it.
    const double taxa = antecipacao ? edtTaxaJuros->value() : 0;
    // Points to the detail table of the chosen type. The search for cheque 0 of company 0 is there
    // to open the table without existing rows, ready for the appends below.
    ClientDataSet *linhas;
    if (antecipacao) {
        chequesData().SelecionarCheque_Externo_Antecipado(
            QStringLiteral(" AND ID_CHEQUE_EXTERNO = 0 AND ID_EMPRESA = 0 "), QString());
        linhas = chequesData().cdsCheque_Externo_Antecipado;
    } else {
        chequesData().SelecionarCheque_Externo_Depositado(
            QStringLiteral(" AND ID_CHEQUE_EXTERNO = 0 AND ID_EMPRESA = 0 "), QString());
        linhas = chequesData().cdsCheque_Externo_Depositado;
    }
    // Collects the flag updates while the rows are appended; nothing is sent until
    // OperacaoBancaria::gravar receives both.
    QList<OperacaoBancaria::Comando> marcas;
    // Remembers exactly which cheques this save touched, so that an undo leaves alone others
    // already in the operation of the same account and day.
    QList<std::pair<int, int>> gravados; // cheque, its company
    ClientDataSet *ds = chequesConsultados();
    if (ds->active()) {
        // Reads each row by its number instead of moving the cursor, so the selected row in the
        // grid stays where it is.
        for (int r = 0; r < ds->recordCount(); ++r) {
            // A row counts as marked when xCheck holds "S"; an empty or blank value means not
            // marked.
            if (ds->valueAt(r, ds->fieldByName(QStringLiteral("xCheck"))).toString().trimmed()
                != QLatin1String("S"))
                continue;
            const int id = ds->valueAt(r, ds->fieldByName(QStringLiteral("ID"))).toInt();
            const int idEmpresa =
                ds->valueAt(r, ds->fieldByName(QStringLiteral("ID_EMPRESA"))).toInt();
            gravados.append({id, idEmpresa});
            linhas->append();
            linhas->fieldByName(QStringLiteral("ID_CHEQUE_EXTERNO"))->setAsInteger(id);
            linhas->fieldByName(QStringLiteral("ID_EMPRESA"))->setAsInteger(idEmpresa);
            linhas->fieldByName(QStringLiteral("ID_USUARIO"))->setAsInteger(usuario);
            linhas->fieldByName(QStringLiteral("ID_BANCO_CONTA"))->setAsInteger(conta);
            if (antecipacao) {
                const QDate vencimento =
                    ds->valueAt(r, ds->fieldByName(QStringLiteral("VENCIMENTO"))).toDate();
                const double valorCheque =
                    ds->valueAt(r, ds->fieldByName(QStringLiteral("VALOR"))).toDouble();
                // Days between the due date and the date of the advance. The stored DIAS keeps the
                // sign, while the interest below uses the absolute value.
                const int dias = DiasEntreDatas(vencimento, dia);
                linhas->fieldByName(QStringLiteral("DATA_ANTECIPADO"))->setAsDate(dia);
                linhas->fieldByName(QStringLiteral("DIAS"))->setAsInteger(dias);
                // The monthly rate used is stored with each cheque, so a later change of rate does
                // not alter what was recorded.
                linhas->fieldByName(QStringLiteral("TAXA_JUROS"))->setAsFloat(taxa);
                // Cents: halves away from zero.
                linhas->fieldByName(QStringLiteral("VALOR_JUROS"))
                    ->setAsFloat(
                        Format::roundHalfAway(taxa / 30 * std::abs(dias) * valorCheque / 100, 2));
            } else {
                linhas->fieldByName(QStringLiteral("DATA_DEPOSITO"))->setAsDate(dia);
            }
            linhas->post();
            // The flag takes the cheque out of kCandidatos, so it is no longer offered. It must be
            // saved with the detail row: a row without the flag would leave the cheque open to a
            // second operation.
            marcas.append({antecipacao
                               ? QStringLiteral(" Update CHEQUE_EXTERNO SET CH_ANTECIPADO = 'S'  "
                                                "Where ID=:pa0 And ID_EMPRESA=:pa1 ")
                               : QStringLiteral(" Update CHEQUE_EXTERNO SET CH_DEPOSITADO = 'S'  "
                                                "Where ID=:pa0 And ID_EMPRESA=:pa1 "),
                           {id, empresa}});
        }
    }
    // An empty text means success; otherwise it is the reason for the refusal. On a refusal
    // m_novaOperacao stays true and the screen remains on the new operation.
    const QString recusa = OperacaoBancaria::gravar(linhas, marcas);
    if (!recusa.isEmpty()) {
        Messages::error(QStringLiteral("Erro ao gravar Antecipação : \r") + recusa);
        return;
    }
    // Cleared before MostrarOperacao changes the tab, because composing has ended and the
    // tab-change handler must no longer empty the list.
    m_novaOperacao = false;
    m_tipo = antecipacao ? kAntecipado : kDepositado;
    m_idBancoConta = conta;
    m_data = dia;
    // Replaces the list of candidates with the cheques of the saved operation and totals them. It
    // has to come before confirmarTotais, which would otherwise present the total of everything
    // filtered, marked or not.
    MostrarOperacao(m_tipo, conta, dia);
    const bool confirmou = confirmarTotais(antecipacao, 0);
    // A cancelled gross/net dialog cancels the operation: its cheques stay in hand, as if
    // nothing had been saved.
    QString desfeito;
    // With no cheque saved there is nothing to take back, so the undo is skipped. An empty
    // desfeito afterwards means that the undo succeeded.
    if (!confirmou && !gravados.isEmpty())
        desfeito = desfazerNovaOperacao(antecipacao, gravados, conta, dia);
    // Indexed by two booleans, where false is 0 and true is 1: the row is the type and the column
    // is whether the totals were confirmed. A confirmed deposit is [0][1].
    static const QString resultados[2][2] = {
        {QStringLiteral("DEPÓSITO NÃO FOI CONFIRMADO NOS TOTAIS (BRUTO/LIQUIDO) !!!"),
         QStringLiteral("DEPÓSITO EFETUADA COM SUCESSO !!!")},
        {QStringLiteral("ANTECIPAÇÃO NÃO FOI CONFIRMADO NOS TOTAIS (BRUTO/LIQUIDO) !!!"),
         QStringLiteral("ANTECIPAÇÃO EFETUADA COM SUCESSO !!!")}};
    QString resultado = resultados[antecipacao][confirmou];
    if (!confirmou && !gravados.isEmpty())
        resultado += desfeito.isEmpty()
                         ? QStringLiteral("\rNada foi gravado: os cheques continuam em carteira.")
                         : QStringLiteral("\rNão foi possível desfazer a operação: ") + desfeito;
    JanelasFechamento::mensagemModulo(resultado, kModulo, !confirmou, this);
    Botoes_Navegacao();
    // Run after the undo as well as after a success, so the search page shows what is really
    // stored.
    recarregarOperacoes();
    StatusPanel1->setText(
        QStringLiteral("Quantidade de Registros : %1").arg(operacoes()->recordCount()));
    GroupBox1->setEnabled(false);
    showPage(pagConsulta);
}

// Takes back a save whose totals were not confirmed: deletes the detail row of each listed cheque
// and sets its flag to 'N', which puts it in hand again. Returns an empty text on success or the
// error message.
QString TfControleChequeExterno::desfazerNovaOperacao(bool antecipacao,
                                                     const QList<std::pair<int, int>> &cheques,
                                                     int conta, const QDate &dia)
{
    // Account and date are part of the condition, so the delete reaches the rows of this operation
    // and no row of the cheque under another account or day.
    const QString linhas =
        antecipacao ? QStringLiteral("delete from CHEQUE_EXTERNO_ANTECIPADO where ID_CHEQUE_EXTERNO = :pa0 "
                                     "and ID_EMPRESA = :pa1 and ID_BANCO_CONTA = :pa2 and DATA_ANTECIPADO = :pa3")
                    : QStringLiteral("delete from CHEQUE_EXTERNO_DEPOSITADO where ID_CHEQUE_EXTERNO = :pa0 "
                                     "and ID_EMPRESA = :pa1 and ID_BANCO_CONTA = :pa2 and DATA_DEPOSITO = :pa3");
    const QString marca =
        antecipacao ? QStringLiteral("update CHEQUE_EXTERNO set CH_ANTECIPADO = 'N' where ID = :pa0 and ID_EMPRESA = :pa1")
                    : QStringLiteral("update CHEQUE_EXTERNO set CH_DEPOSITADO = 'N' where ID = :pa0 and ID_EMPRESA = :pa1");
    SqlConnection &conexao = *serverConnections().Conexao;
    try {
        // One transaction covers all the cheques, and the commit comes after the last one. An
        // error on any of them jumps to the catch before the commit, so no cheque is left with its
        // row deleted and its flag still set.
        SqlTransaction tx(conexao);
        for (const auto &[cheque, empresa] : cheques) {
            conexao.execute(linhas, {cheque, empresa, conta, dia});
            conexao.execute(marca, {cheque, empresa});
        }
        tx.commit();
    } catch (const Error &e) {
        return e.message();
    }
    // Lists the operation again. It can still hold cheques if the same account and day already had
    // some before this save.
    MostrarOperacao(antecipacao ? kAntecipado : kDepositado, conta, dia);
    return QString();
}

// --- one operation -----------------------------------------------------------------------------

void TfControleChequeExterno::MostrarOperacao(const QString &tipo, int idBancoConta,
                                              const QDate &dia, bool semDevolvidos)
{
    const bool antecipado = tipo == kAntecipado;
    // Some callers pass these very members as arguments, by reference. Assigning a member to
    // itself changes nothing, but clearing the members first would destroy the arguments before
    // they are used.
    m_tipo = tipo;
    m_idBancoConta = idBancoConta;
    m_data = dia;
    // Kept so that estornarItens can reload the list with the same choice about returned cheques.
    m_semDevolvidos = semDevolvidos;
    QWidget *aba = antecipado ? tbsVerAntecipado : tbsVerDepositado;
    QWidget *outra = antecipado ? tbsVerDepositado : tbsVerAntecipado;
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(aba), true);
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(outra), false);
    // The current tab tells ac_salvarExecute and ac_imprimirExecute which type they are working
    // on.
    PaginaExtra->setCurrentWidget(aba);
    AbaVer &ver = antecipado ? Antecipado : Depositado;
    ver.data->setText(dataCurta(dia));
    ClientDataSet *contas = financeLookups().cdsBanco_Conta;
    // If the accounts are not loaded or the ID is not among them, the four labels are blanked, so
    // they do not keep the data of the operation shown before.
    const bool achou = contas->active() && contas->locate(QStringLiteral("ID"), idBancoConta);
    ver.conta->setText(achou ? contas->fieldByName(QStringLiteral("NUM_CONTA"))->asString()
                             : QString());
    ver.agencia->setText(achou ? contas->fieldByName(QStringLiteral("AGENCIA"))->asString()
                               : QString());
    ver.banco->setText(achou ? contas->fieldByName(QStringLiteral("lookupBanco"))->asString()
                             : QString());
    ver.correntista->setText(achou ? contas->fieldByName(QStringLiteral("CORRENTISTA"))->asString()
                                   : QString());
    // The same day is given as both ends of the period, on the date column of the matching detail
    // table. Together with the account in condicaoOperacao this selects one operation.
    chequesData().SelecionarCheque_Externo_Periodo(
        antecipado ? QStringLiteral("CHEXANT.DATA_ANTECIPADO")
                   : QStringLiteral("CHEXDEP.DATA_DEPOSITO"),
        dia, dia, condicaoOperacao(tipo, idBancoConta, semDevolvidos),
        QStringLiteral(" Order by CHEX.VENCIMENTO, CHEX.CORRENTISTA"));
    CalcularRegistrosTelaMarcacao();
}

// Opens the current row of the operations list on its view tab, for editing or just for viewing.
// Callers check beforehand that there is a row. It hides the new-operation tabs and lets
// MostrarOperacao choose between the two view tabs.
void TfControleChequeExterno::abrirOperacao(bool editar)
{
    ClientDataSet *ops = operacoes();
    // Cleared first, so the tab changes below are not taken for a new operation.
    m_novaOperacao = false;
    showPage(pagCadastro);
    PaginaExtra->setVisible(true);
    GroupBox1->setEnabled(false);
    tshCadastroExtra->setEnabled(false);
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshCadastroExtra), false);
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshHistorio), false);
    for (AbaVer *aba : {&Depositado, &Antecipado}) {
        // Reversal is offered when the operation was opened for editing; when viewing, both
        // buttons are disabled.
        aba->estornar->setEnabled(editar);
        aba->estornarTodos->setEnabled(editar);
    }
    // The last argument, editar, also decides on returned cheques: an edit hides them, so they are
    // not offered for reversal, while a plain view lists them.
    MostrarOperacao(ops->fieldByName(QStringLiteral("TIPOOPERACAO"))->asString().trimmed(),
                    ops->fieldByName(QStringLiteral("ID_BANCO_CONTA"))->asInteger(),
                    ops->fieldByName(QStringLiteral("DATAOPERACAO"))->asDate(), editar);
}

void TfControleChequeExterno::ac_visualizarExecute()
{
    // The command works as a toggle: away from the search page it goes back there instead of
    // opening anything.
    if (Paginas->currentWidget() != pagConsulta) {
        showPage(pagConsulta);
        Botoes_Navegacao();
        return;
    }
    ClientDataSet *ops = operacoes();
    if (semRegistros(ops, QStringLiteral("a ser visualizado.")))
        return;
    abrirOperacao(false);
    Botoes_Navegacao();
}

void TfControleChequeExterno::ac_alterarExecute()
{
    ClientDataSet *ops = operacoes();
    if (semRegistros(ops, QStringLiteral("para ser Alterado.")))
        return;
    // The operation is opened before the buttons change. Saving from here confirms the totals
    // again, while reversals take effect as soon as they are confirmed.
    abrirOperacao(true);
    Botoes_Gravacao();
}

void TfControleChequeExterno::sbEstornarClick(bool antecipado)
{
    estornarItens(antecipado, false);
}

void TfControleChequeExterno::sbEstornarTodosClick(bool antecipado)
{
    estornarItens(antecipado, true);
}

// Reverses the current cheque or every cheque listed: checks the right, asks for confirmation,
// deletes the detail rows and clears the flags, then reloads both lists. A reversed cheque meets
// kCandidatos again unless another flag still keeps it out.
void TfControleChequeExterno::estornarItens(bool antecipado, bool todos)
{
    // Asked before any data is read or any dialog opens, under the name of the button pressed. The
    // same four names are given to the buttons in montarAbaVer and declared at the end of the
    // file, so a renamed button has to change in all three places.
    ScreenRights::exigirEscrita(this, antecipado ? (todos ? "sbEstornarAntecipacaoTodos"
                                                          : "sbEstornarAntecipacao")
                                                 : (todos ? "sbEstornarDepositoTodos"
                                                          : "sbEstornarDeposito"));
    ClientDataSet *ds = chequesConsultados();
    if (semRegistros(ds, QStringLiteral("para ser Estornado.")))
        return;
    {
        TfControleChequeExternoItemEstorno dialogo(this);
        if (todos) {
            // For a full reversal the dialog shows just the operation's date. It can be read from
            // whichever row is current, because all listed cheques share that date.
            dialogo.mostrarSoTodos(
                QStringLiteral("ESTORNAR TODOS OS CHEQUES DATA:")
                + dataCurta(ds->fieldByName(antecipado ? QStringLiteral("DATA_ANTECIPADO")
                                                       : QStringLiteral("DATA_DEPOSITO"))
                                ->asDate()));
        } else {
            dialogo.LCorrentista->setText(
                ds->fieldByName(QStringLiteral("CORRENTISTA"))->asString());
            dialogo.LVencimento->setText(
                dataCurta(ds->fieldByName(QStringLiteral("VENCIMENTO"))->asDate()));
            dialogo.LEmissao->setText(
                dataCurta(ds->fieldByName(QStringLiteral("EMISSAO"))->asDate()));
            dialogo.LNum_Cheque->setText(ds->fieldByName(QStringLiteral("NUM_CHEQUE"))->asString());
            dialogo.LValor->setText(moeda(ds->fieldByName(QStringLiteral("VALOR"))->asFloat()));
        }
        ModalRunner::exec(&dialogo);
        // Closing the dialog without confirming leaves the data untouched.
        if (!dialogo.bConfirmado)
            return;
    }
    const int empresa = clientSession().idEmpresa_DM;
    const QString tabela = antecipado ? QStringLiteral("CHEQUE_EXTERNO_ANTECIPADO")
                                      : QStringLiteral("CHEQUE_EXTERNO_DEPOSITADO");
    const QString flag =
        antecipado ? QStringLiteral("CH_ANTECIPADO") : QStringLiteral("CH_DEPOSITADO");
    // The helper chooses the rows, the current one or all, and asks the lambda for two commands
    // per cheque ID: the delete of the detail row and the update that sets the flag to 'N'. Both
    // are needed, since the flag decides whether the cheque is in hand and the row holds its
    // account and date.
    OperacaoBancaria::estornarLinhas(
        ds, todos,
        [&](int id) {
            return std::pair<OperacaoBancaria::Comando, OperacaoBancaria::Comando>{
                {QStringLiteral(
                     " Delete FROM %1   Where ID_CHEQUE_EXTERNO=:pa0 And ID_EMPRESA=:pa1 ")
                     .arg(tabela),
                 {id, empresa}},
                {QStringLiteral(
                     " Update CHEQUE_EXTERNO SET %1 = 'N'  Where ID=:pa0 And ID_EMPRESA=:pa1 ")
                     .arg(flag),
                 {id, empresa}}};
        },
        antecipado ? QStringLiteral("Cheque Externo Antecipado")
                   : QStringLiteral("Cheque Externo Depositado"),
        IDUsuario);
    {
        // The inner block ends the wait cursor before the closing message appears.
        WaitCursor espera(Qt::WaitCursor);
        // Reloads the operation with the choices it was opened with, so the reversed cheques leave
        // the list and the totals follow.
        MostrarOperacao(m_tipo, m_idBancoConta, m_data, m_semDevolvidos);
        // Noted before the reload, which sets the buttons itself. After a single reversal the edit
        // can continue with the remaining cheques; after a full one the screen goes back to the
        // navigation buttons.
        const bool editando = m_editando;
        recarregarOperacoes();
        if (editando && !todos)
            Botoes_Gravacao();
    }
    if (todos) {
        Botoes_Navegacao();
        Messages::information(QStringLiteral("Estorno Geral Efetuado com sucesso ."));
    } else {
        Messages::information(QStringLiteral("Estorno Efetuado com sucesso ."));
    }
}

// --- printing ----------------------------------------------------------------------------------

void TfControleChequeExterno::ac_imprimirExecute()
{
    // Prints the operation on display. Elsewhere, such as on the search page or a new-operation
    // tab, the command does nothing, because the shared list then holds no saved operation to
    // print.
    QWidget *aba = PaginaExtra->currentWidget();
    if (Paginas->currentWidget() != pagCadastro
        || (aba != tbsVerDepositado && aba != tbsVerAntecipado))
        return;
    ClientDataSet *ds = chequesConsultados();
    if (semRegistros(ds, QStringLiteral("a ser Impresso.")))
        return;
    // The statistics are summed before the report is created and passed to it, with the flag that
    // says whether they describe an advance.
    const EstatisticaPrazo::Somas somas = EstatisticaPrazo::somar(ds);
    TfRelCheque_Externo_Deposito_Antecipado relatorio;
    relatorio.setDataSet(ds);
    const bool antecipado = aba == tbsVerAntecipado;
    relatorio.preencherEstatistica(somas, antecipado);
    if (antecipado) {
        // The date comes from the label that MostrarOperacao filled, so the heading matches the
        // operation on the screen.
        relatorio.rlMensagemAntecipado->Caption =
            QStringLiteral("Data da Antecipação :") + Antecipado.data->text();
        // The advance has its own layout inside the same report form and is previewed directly;
        // the deposit uses the form's main preview.
        previewReport(relatorio.RLReportAntecipado, this);
    } else {
        relatorio.rlMensagemDeposito->Caption =
            QStringLiteral("Data do Depósito :") + Depositado.data->text();
        relatorio.PreviewModal(this);
    }
    // Puts the shared list back on its first row, since going through it for the report can leave
    // the cursor elsewhere.
    ds->first();
}

// The constant exists for its initializer, which registers the screen while the program starts,
// before any code asks for it.
static const bool registeredTfControleChequeExterno = ScreenRegistry::add<TfControleChequeExterno>();
// Reversing a deposit or an advance undoes what was posted for the cheques.
static const bool escritasTfControleChequeExterno = ScreenRights::declararEscritas(
    "TfControleChequeExterno",
    {
        {QStringLiteral("sbEstornarDeposito"), ScreenRights::Operacao::Excluir},
        {QStringLiteral("sbEstornarDepositoTodos"), ScreenRights::Operacao::Excluir},
        {QStringLiteral("sbEstornarAntecipacao"), ScreenRights::Operacao::Excluir},
        {QStringLiteral("sbEstornarAntecipacaoTodos"), ScreenRights::Operacao::Excluir},
    });
