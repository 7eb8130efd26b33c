/*
 * Runs the screen for goods handed to a seller on consignment: search, header, lines entered by
 * bar code, returns, closing, reopening and printing. Two shared datasets hold the state, one with
 * the header rows and one with the lines of a single header, and Totais keeps the last sums of
 * those lines. Changes to lines go to the database first; then the lines are reloaded, summed
 * again and the sums stored in an open header, in that order. Closing and reopening work by SQL in
 * one transaction with their audit row, and then read the header list anew.
 */
#include "sales/consignment/ConsignadoVendedor.h"
#include "core/ScreenRights.h"

#include "core/FormSupport.h"
#include "core/Mensagem.h"
#include "core/ParamRelDinamico.h"
#include "core/ScreenRegistry.h"
#include "core/SenhaMaster.h"
#include "core/WaitScreenProgram.h"
#include "products/registry/ProductsData.h"
#include "sales/SalesData.h"
#include "sales/consignment/ConsignadoVendedorDevolver.h"
#include "sales/consignment/FormatoConsignado.h"
#include "sales/consignment/RelConsignadoVendedor.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Concorrencia.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/CodeBox.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/EntryBehaviour.h"
#include "sales/SalesReportsData.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "core/PartyLookups.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The header rows live in the shared sales data, not in this screen. The cursor there decides
// which consignment idConsignado() and fechado() speak of, so a new selection or a move changes
// their answer at once.
ClientDataSet *consignado()
{
    return salesData().cdsVendedorConsignado;
}

// Holds the lines of the consignment that carregaItens() last asked for. A move of the header
// cursor therefore has to be followed by a reload, as Navegar() does.
ClientDataSet *itens()
{
    return salesReportsData().cdsVendedorConsigRel;
}

const QString kFechada = QStringLiteral("Consignação Fechada, não pode ser alterado.");

// The header columns a closing or reopening changes, as stored now.
QVariantList cabecalhoConsignadoGravado(SqlConnection &conexao, int id)
{
    // The order of the columns is a contract with camposAlteradosConsignado(), which pairs the
    // values by position and takes position 0 as text and the other four as numbers.
    QSqlQuery q = conexao.query(QStringLiteral("select FECHADO, TOTAL, TOTAL_SALDO, TOTAL_PECAS, "
                                               "TOTAL_PECAS_SALDO from VENDEDORCONSIGNADO where ID = :pa0"),
                                {id});
    QVariantList valores;
    if (q.next())
        for (int i = 0; i < 5; ++i)
            valores << q.value(i);
    return valores;
}

// The audit text of those columns that changed, in the words of the form base's save.
QString camposAlteradosConsignado(const QVariantList &antes, const QVariantList &depois)
{
    static const char *const nomes[] = {"FECHADO", "TOTAL", "TOTAL_SALDO", "TOTAL_PECAS",
                                        "TOTAL_PECAS_SALDO"};
    // The text carries the new values; the earlier ones serve just for the comparison. A closing
    // that turns FECHADO from N to S and TOTAL from 100 to 150.5 gives: Campo Alterados: |
    // FECHADO:"S"| TOTAL:"150.5".
    QString texto = QStringLiteral("Campo Alterados: ");
    for (int i = 0; i < depois.size(); ++i) {
        const QVariant agora = depois[i];
        const QVariant era = i < antes.size() ? antes[i] : QVariant();
        // Numbers are compared as formatted text, so 10 and 10.00 count as equal. The null test
        // below still reports a change from null to 0, although both are written as 0.
        const QString valor = i == 0 ? agora.toString().trimmed() : QString::number(agora.toDouble());
        const QString anterior = i == 0 ? era.toString().trimmed() : QString::number(era.toDouble());
        if (era.isNull() != agora.isNull() || valor != anterior)
            texto += QStringLiteral("| %1:\"%2\"").arg(QLatin1String(nomes[i]), valor);
    }
    return texto;
}

using FormatoConsignado::dinheiro;

// The screen's refusals: "Atenção..." over the reason.
[[noreturn]] void recusa(const QString &texto, QWidget *foco = nullptr)
{
    // The message comes first, then the focus, then the abort that leaves the calling handler.
    // Since this function does not return, callers write their checks without an else, and the
    // lines after a check can count on it.
    Messages::warning(QStringLiteral("Atenção...\n") + texto);
    if (foco)
        foco->setFocus();
    abortSilently();
}

// Whether the consignment is closed as it stands now, its row held until the closing or
// reopening commits: another workstation doing the same to it waits, and then finds it done.
bool fechadoTravado(SqlConnection &conexao, int id)
{
    // Has to run inside the caller's SqlTransaction: the row lock ends with the transaction, so an
    // answer obtained outside one would say nothing about the moment of the update that follows.
    const std::optional<QSqlRecord> linha = lerComTrava(
        conexao, QStringLiteral("select FECHADO from VENDEDORCONSIGNADO where ID = :pa0 with lock"),
        {id});
    if (!linha)
        throw ConflitoDeAtualizacao(); // removed by another workstation
    return linha->value(0).toString().trimmed() == QLatin1String("S");
}

QLabel *rotuloDeValor(QWidget *parent, const char *nome)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nome));
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    l->setFont(f);
    l->setMinimumWidth(110);
    return l;
}

} // namespace

TfConsignadoVendedor::TfConsignadoVendedor(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fConsignadoVendedor"));
    setWindowTitle(QStringLiteral("Consignado Vendedor"));
    dtpInicio = new QDateEdit(QDate::currentDate(), this);
    dtpFinal = new QDateEdit(QDate::currentDate(), this);
    // Needs the two date edits above, whose dates are its arguments. The screen thus opens on
    // today's consignments with no further condition.
    salesData().SelecionaVendedorConsignadoDia(dtpInicio->date(), dtpFinal->date(), QString());
    ClientDataSet *ds = consignado();
    // Naming std::pair in the first entry lets the type of the list be deduced; the plain braces
    // after it convert to the same pair. The titles carry accents and are read as UTF-8, while
    // Latin-1 is enough for the field names.
    for (const auto &[campo, titulo] :
         {std::pair{"ID", "Número"}, {"DATA_SAIDA", "Data Saída"}, {"HORA_SAIDA", "Hora Saída"},
          {"xFechado", "Fechado"}, {"TOTAL", "Total"}, {"TOTAL_PECAS", "Total Peças"},
          {"TOTAL_SALDO", "Total Saldo"}, {"TOTAL_PECAS_SALDO", "Total Peças Saldo"}, {"xStatus", "Status"},
          {"LookupVendedor", "Vendedor"}})
        ds->fieldByName(QString::fromLatin1(campo))->setDisplayLabel(QString::fromUtf8(titulo));
    setDsPrinc(ds);
    // This grid is given names alone, the titles having been put on the fields above; GridItens
    // further down receives names and titles together.
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DATA_SAIDA"), QStringLiteral("HORA_SAIDA"),
                                   QStringLiteral("xFechado"), QStringLiteral("TOTAL"), QStringLiteral("TOTAL_PECAS"),
                                   QStringLiteral("TOTAL_SALDO"), QStringLiteral("TOTAL_PECAS_SALDO"),
                                   QStringLiteral("xStatus"), QStringLiteral("LookupVendedor")});

    // --- search page: period, state and seller filters, the open balance in the footer ------
    for (QDateEdit *d : {dtpInicio, dtpFinal}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    dtpInicio->setObjectName(QStringLiteral("dtpInicio"));
    dtpFinal->setObjectName(QStringLiteral("dtpFinal"));
    cboxFiltro = new QComboBox(this);
    cboxFiltro->setObjectName(QStringLiteral("cboxFiltro"));
    cboxFiltro->addItems({QStringLiteral("Nenhum"), QStringLiteral("Consignação Aberta"),
                          QStringLiteral("Consignação Fechada")});
    cboxFiltroVendedor = new QComboBox(this);
    cboxFiltroVendedor->setObjectName(QStringLiteral("cboxFiltroVendedor"));
    cboxFiltroVendedor->setMinimumWidth(220);
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Período de :"), this));
    filtros->addWidget(dtpInicio);
    filtros->addWidget(new QLabel(QStringLiteral("à"), this));
    filtros->addWidget(dtpFinal);
    filtros->addWidget(new QLabel(QStringLiteral("Status :"), this));
    filtros->addWidget(cboxFiltro);
    filtros->addWidget(new QLabel(QStringLiteral("Vendedor :"), this));
    filtros->addWidget(cboxFiltroVendedor);
    filtros->addStretch(1);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Totais Saldo Consignado fechado:"), this));
    lblSaldoTotal = rotuloDeValor(this, "lblSaldoTotal");
    rodape->addWidget(lblSaldoTotal);
    rodape->addStretch(1);
    // Position 1 places the filters after the first element of the base's search page, and the
    // totals go to its end. With a layout of another kind neither row would be placed.
    if (auto *consulta = qobject_cast<QVBoxLayout *>(pagConsulta->layout())) {
        consulta->insertLayout(1, filtros);
        consulta->addLayout(rodape);
    }

    // --- data page: header, line entry, lines, totals -----------------------------------------
    auto *pagina = new QVBoxLayout(GroupBox1);
    GroupBox1->setTitle(QStringLiteral("  Dados do Consignado  "));
    GroupBoxCabecalho = new QGroupBox(GroupBox1);
    GroupBoxCabecalho->setObjectName(QStringLiteral("GroupBoxCabecalho"));
    auto *cab = new QGridLayout(GroupBoxCabecalho);
    // These header fields are read-only: the number, date, time and transfer numbers are shown,
    // not typed. The seller is the one header value the user chooses here.
    auto campo = [&](const char *nome, const char *field) {
        QLineEdit *e = criarCampo(GroupBoxCabecalho, nome, ds, field);
        e->setReadOnly(true);
        return e;
    };
    DBEditID = campo("DBEditID", "ID");
    DBEditDataSaida = campo("DBEditDataSaida", "DATA_SAIDA");
    DBEditHoraSaida = campo("DBEditHoraSaida", "HORA_SAIDA");
    DBEditNotaTransf = campo("DBEditNotaTransf", "ID_NOTA_FISCAL_TRANSF");
    DBEditCupomTransf = campo("DBEditCupomTransf", "ID_CUPOM_TRANSF");
    dblID_Vendedor = new QComboBox(GroupBoxCabecalho);
    dblID_Vendedor->setObjectName(QStringLiteral("dblID_Vendedor"));
    dblID_Vendedor->setMinimumWidth(260);
    // The list comes from the seller dataset that FormShow() loads; the combo shows NOME and
    // stores ID in the header's ID_VENDEDOR.
    FieldBinding::bindLookup(dblID_Vendedor, ds, QStringLiteral("ID_VENDEDOR"), partyLookups().cdsConsVendedor,
                             QStringLiteral("ID"), QStringLiteral("NOME"));
    ImageValidadorOK = new QLabel(GroupBoxCabecalho);
    ImageValidadorOK->setObjectName(QStringLiteral("ImageValidadorOK"));
    ImageValidadorOK->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(40, 40));
    ImageValidadorOK->setToolTip(QStringLiteral("Consignado fechado"));
    ImageValidadorNao = new QLabel(GroupBoxCabecalho);
    ImageValidadorNao->setObjectName(QStringLiteral("ImageValidadorNao"));
    ImageValidadorNao->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(40, 40));
    ImageValidadorNao->setToolTip(QStringLiteral("Consignado aberto"));
    cab->addWidget(new QLabel(QStringLiteral("Número :"), GroupBoxCabecalho), 0, 0);
    cab->addWidget(DBEditID, 0, 1);
    cab->addWidget(new QLabel(QStringLiteral("Data Emissão:"), GroupBoxCabecalho), 0, 2);
    cab->addWidget(DBEditDataSaida, 0, 3);
    cab->addWidget(new QLabel(QStringLiteral("Hora Emissão:"), GroupBoxCabecalho), 0, 4);
    cab->addWidget(DBEditHoraSaida, 0, 5);
    cab->addWidget(new QLabel(QStringLiteral("Vendedor :"), GroupBoxCabecalho), 1, 0);
    cab->addWidget(dblID_Vendedor, 1, 1, 1, 3);
    cab->addWidget(new QLabel(QStringLiteral("Nº da Nota Fiscal Saida transferida :"), GroupBoxCabecalho), 2, 0, 1, 2);
    cab->addWidget(DBEditNotaTransf, 2, 2);
    cab->addWidget(new QLabel(QStringLiteral("Nº da Venda Cliente transferida :"), GroupBoxCabecalho), 2, 3, 1, 2);
    cab->addWidget(DBEditCupomTransf, 2, 5);
    // Both icons share one grid cell, as do the close and reopen buttons further down.
    // ImagemValidada() keeps one of each pair visible, so they do not overlap.
    cab->addWidget(ImageValidadorOK, 0, 6, 3, 1);
    cab->addWidget(ImageValidadorNao, 0, 6, 3, 1);
    cab->setColumnStretch(7, 1);
    pagina->addWidget(GroupBoxCabecalho);
    // The lines and the summary stay usable while the record is only viewed (returns are
    // recorded on closed consignments); only the header follows the editing state.
    QWidget *conteudo = GroupBox1->parentWidget();
    // Relies on the base page having a vertical box layout. Positions 1, 2 and 3 below then stack
    // the entry panel, the line grid and the summary in that order.
    auto *paginaDados = qobject_cast<QVBoxLayout *>(conteudo->layout());

    PanelItem = new QFrame(conteudo);
    PanelItem->setObjectName(QStringLiteral("PanelItem"));
    auto *entrada = new QHBoxLayout(PanelItem);
    entrada->setContentsMargins(0, 0, 0, 0);
    EdtCodigoBarra = new QLineEdit(PanelItem);
    EdtCodigoBarra->setObjectName(QStringLiteral("EdtCodigoBarra"));
    EdtCodigoBarra->setMaximumWidth(200);
    EdtCodigoBarra->setToolTip(
        QStringLiteral("Para alterar a quantidade, digite a quantidade desejada e tecle INSERT no teclado"));
    CodeBox::install(EdtCodigoBarra, 14, QStringLiteral("-"));
    EdtCodigoBarra->installEventFilter(this);
    // Enter in this box registers a product through the returnPressed connection below; the
    // property marks the box as taking the key itself.
    EdtCodigoBarra->setProperty("handlesEnter", true);
    lblQuantidade = rotuloDeValor(PanelItem, "lblQuantidade");
    lblQuantidade->setMinimumWidth(40);
    lblQuantidade->setText(QStringLiteral("1"));
    bbLocalizaProduto = new QPushButton(QStringLiteral("..."), PanelItem);
    bbLocalizaProduto->setObjectName(QStringLiteral("bbLocalizaProduto"));
    bbLocalizaProduto->setVisible(false); // the product lookup dialog is opened by the sale screen only
    labelDescricaoFornecedor = new QLabel(PanelItem);
    labelDescricaoFornecedor->setObjectName(QStringLiteral("labelDescricaoFornecedor"));
    entrada->addWidget(new QLabel(QStringLiteral("Código de Barra"), PanelItem));
    entrada->addWidget(EdtCodigoBarra);
    entrada->addWidget(new QLabel(QStringLiteral("Qtd.:"), PanelItem));
    entrada->addWidget(lblQuantidade);
    entrada->addWidget(bbLocalizaProduto);
    entrada->addWidget(labelDescricaoFornecedor, 1);
    paginaDados->insertWidget(1, PanelItem);

    GridItens = new DataGrid(conteudo);
    GridItens->setObjectName(QStringLiteral("GridItens"));
    GridItens->setDataSet(itens());
    GridItens->dataModel()->setColumns(
        {QStringLiteral("CODBAR"), QStringLiteral("DESCRICAOLONGA"), QStringLiteral("QUANTIDADE"),
         QStringLiteral("QUANT_DEVOLVIDA"), QStringLiteral("QTD_ACERTADO"), QStringLiteral("xSaldoQtd"),
         QStringLiteral("PRECO"), QStringLiteral("xSubTotal"), QStringLiteral("xStatus")},
        {QStringLiteral("Código de Barra"), QStringLiteral("Descrição"), QStringLiteral("Qtde."),
         QStringLiteral("Devolvida"), QStringLiteral("Acertado"), QStringLiteral("Saldo"), QStringLiteral("Preço"),
         QStringLiteral("SubTotal"), QStringLiteral("Status")});
    GridItens->installEventFilter(this);
    ligaGrid(GridItens);
    paginaDados->insertWidget(2, GridItens, 1);

    auto *resumo = new QGroupBox(QStringLiteral("Resumo da Operação :"), conteudo);
    resumo->setObjectName(QStringLiteral("GroupBoxResumo"));
    auto *res = new QGridLayout(resumo);
    lblTotal = rotuloDeValor(resumo, "lblTotal");
    lblTotalPecas = rotuloDeValor(resumo, "lblTotalPecas");
    lblTotalSaldo = rotuloDeValor(resumo, "lblTotalSaldo");
    lblTotalPecasSaldo = rotuloDeValor(resumo, "lblTotalPecasSaldo");
    res->addWidget(new QLabel(QStringLiteral("Total :"), resumo), 0, 0);
    res->addWidget(lblTotal, 0, 1);
    res->addWidget(new QLabel(QStringLiteral("Total Peças:"), resumo), 0, 2);
    res->addWidget(lblTotalPecas, 0, 3);
    res->addWidget(new QLabel(QStringLiteral("Total Saldo:"), resumo), 1, 0);
    res->addWidget(lblTotalSaldo, 1, 1);
    res->addWidget(new QLabel(QStringLiteral("Total Peças Saldo:"), resumo), 1, 2);
    res->addWidget(lblTotalPecasSaldo, 1, 3);
    sbDevolveItem = new QPushButton(QStringLiteral("   Devolver Item - F10"), resumo);
    sbDevolveItem->setObjectName(QStringLiteral("sbDevolveItem"));
    sbFecharConsignado = new QPushButton(QStringLiteral("Fechar Consignado - F12"), resumo);
    sbFecharConsignado->setObjectName(QStringLiteral("sbFecharConsignado"));
    sbReabrirConsignado = new QPushButton(QStringLiteral("Reabrir Reabrir - F12"), resumo);
    sbReabrirConsignado->setObjectName(QStringLiteral("sbReabrirConsignado"));
    res->addWidget(sbDevolveItem, 0, 4);
    res->addWidget(sbFecharConsignado, 1, 4);
    res->addWidget(sbReabrirConsignado, 1, 4);
    res->addWidget(new QLabel(QStringLiteral("Localizar Produto por Cód.Barra:"), resumo), 0, 5);
    edtLocalizaBarra = new QLineEdit(resumo);
    edtLocalizaBarra->setObjectName(QStringLiteral("edtLocalizaBarra"));
    setUpperCaseInput(edtLocalizaBarra);
    res->addWidget(edtLocalizaBarra, 1, 5);
    res->setColumnStretch(6, 1);
    paginaDados->insertWidget(3, resumo);

    // --- actions of the export menu and keys ----------------------------------------------------
    auto acao = [&](const char *nome, const QString &texto, void (TfConsignadoVendedor::*fn)()) {
        auto *a = new QAction(texto, this);
        a->setObjectName(QString::fromLatin1(nome));
        Handlers::connect(a, &QAction::triggered, this, [this, fn] { (this->*fn)(); });
        PopupMenuExportar->addAction(a);
        return a;
    };
    PopupMenuExportar->addSeparator();
    ac_TransNF = acao("ac_TransNF", QStringLiteral("Transferir p/ N.F. Saída"), &TfConsignadoVendedor::ac_TransNFExecute);
    ac_TransCupom = acao("ac_TransCupom", QStringLiteral("Transferir p/ Venda Cliente"),
                         &TfConsignadoVendedor::ac_TransCupomExecute);
    ac_recalculartotais = acao("ac_recalculartotais", QStringLiteral("Recalcular Totais"),
                               &TfConsignadoVendedor::ac_recalculartotaisExecute);
    auto tecla = [&](Qt::Key key, std::function<void()> fn) {
        auto *a = new QAction(this);
        a->setShortcut(QKeySequence(key));
        // The shortcut answers while the focus is in this screen or one of its children, so the
        // same key can serve another open screen.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        // The keys do nothing unless the header is being edited. The buttons have no such test, so
        // on a record that is merely viewed a return or a closing starts from its button.
        Handlers::connect(a, &QAction::triggered, this, [this, fn] {
            if (editando())
                fn();
        });
    };
    tecla(Qt::Key_Insert, [this] { InserirQuantidade(); });
    tecla(Qt::Key_F12, [this] { sbFecharConsignadoClick(); });
    tecla(Qt::Key_F10, [this] { sbDevolveItemClick(); });

    Handlers::connect(EdtCodigoBarra, &QLineEdit::returnPressed, this, [this] { EdtCodigoBarraEnter(); });
    Handlers::connect(sbFecharConsignado, &QPushButton::clicked, this, [this] { sbFecharConsignadoClick(); });
    Handlers::connect(sbReabrirConsignado, &QPushButton::clicked, this, [this] { sbReabrirConsignadoClick(); });
    Handlers::connect(edtLocalizaBarra, &QLineEdit::textChanged, this, [this] { edtLocalizaBarraChange(); });
    Handlers::connect(sbDevolveItem, &QPushButton::clicked, this, [this] { sbDevolveItemClick(); });

    tbtnExportacao->setVisible(true);
    tbtnAuxiliar->setVisible(false);
    Handlers::connect(tbtnAuxiliar, &QToolButton::clicked, this, [this] { ac_TransNFExecute(); });
    // The screen starts as a viewer: ac_incluirExecute() and ac_alterarExecute() enable the entry,
    // saving, cancelling and closing disable it again.
    habilitaEntrada(false);
    ImagemValidada();
}

// The result 0 stands for no current consignment, whether the dataset is closed or has no rows.
int TfConsignadoVendedor::idConsignado() const
{
    ClientDataSet *ds = consignado();
    return ds->active() && !ds->isEmpty() ? ds->fieldByName(QStringLiteral("ID"))->asInteger() : 0;
}

// False also when there is no row, so a false answer does not prove that an open consignment
// exists; the closing tests idConsignado() as well. The answer is as old as the last selection,
// which is why closing and reopening ask the database again under a lock.
bool TfConsignadoVendedor::fechado() const
{
    ClientDataSet *ds = consignado();
    return ds->active() && !ds->isEmpty()
           && ds->fieldByName(QStringLiteral("FECHADO"))->asString().trimmed() == QLatin1String("S");
}

// A new record counts as editing too: ac_incluirExecute() relies on this state to tell whether the
// inclusion began.
bool TfConsignadoVendedor::editando() const
{
    ClientDataSet *ds = consignado();
    return ds->active() && ds->isEditing();
}

void TfConsignadoVendedor::habilitaEntrada(bool sim)
{
    PanelItem->setEnabled(sim);
    GroupBoxCabecalho->setEnabled(sim);
}

void TfConsignadoVendedor::FormShow()
{
    TfFormBase::FormShow();
    if (!clientSession().cdsConfiguracoesGerais->active())
        clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    partyLookups().LocalizaVendedor(
        QStringLiteral(" and V.ID_EMPRESA=%1 Order By V.Nome ").arg(clientSession().idEmpresa_DM));
    cboxFiltroVendedor->clear();
    // The combo and this list are emptied and filled together, because the position in one is the
    // position in the other. Adding, sorting or filtering entries in just one of them would make
    // the search use the wrong seller.
    ListarCampoVendedor.clear();
    cboxFiltroVendedor->addItem(QStringLiteral("Nenhum"));
    // The 0 pairs with the entry that sets no filter. With sellers 7 and 12 the list becomes 0, 7,
    // 12, so combo index 2 stands for seller 12.
    ListarCampoVendedor << 0;
    ClientDataSet *v = partyLookups().cdsConsVendedor;
    for (v->first(); !v->eof(); v->next()) {
        cboxFiltroVendedor->addItem(v->fieldByName(QStringLiteral("NOME"))->asString());
        ListarCampoVendedor << v->fieldByName(QStringLiteral("ID"))->asInteger();
    }
    cboxFiltroVendedor->setCurrentIndex(0);
    AtualizaSaldoTotal();
}

// The sums ignore the search filters: the condition passed names the line status 'C' alone, the
// status that closing gives to lines and reopening takes back to 'E'. The call hands its three
// results back through the members passed to it.
void TfConsignadoVendedor::AtualizaSaldoTotal()
{
    salesData().PegaSaldoVendedorConsignado(QStringLiteral(" and VCI.Status = 'C' "), dSaldoCusto, dSaldoVenda,
                                          iSaldoPecas);
    lblSaldoTotal->setText(QStringLiteral("Pr.Custo ") + dinheiro(dSaldoCusto) + QStringLiteral(" | Pr.Venda ")
                           + dinheiro(dSaldoVenda) + QStringLiteral(" | Qtd.: ")
                           + Format::formatFloat(QStringLiteral("0000"), iSaldoPecas));
}

void TfConsignadoVendedor::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    ImagemValidada();
}

void TfConsignadoVendedor::carregaItens()
{
    salesReportsData().SelecionaVendedorConsignadoIDItens(idConsignado());
}

// The lines are loaded before they are summed; the other way round the totals would be those of
// the consignment shown before.
void TfConsignadoVendedor::Navegar()
{
    carregaItens();
    ImagemValidada();
    SubTotalizaConsignadoAtual();
}

// With no current row fechado() is false, so the screen then shows the warning icon and the close
// button.
void TfConsignadoVendedor::ImagemValidada()
{
    const bool f = fechado();
    ImageValidadorOK->setVisible(f);
    ImageValidadorNao->setVisible(!f);
    sbReabrirConsignado->setVisible(f);
    sbFecharConsignado->setVisible(!f);
}

void TfConsignadoVendedor::SubTotalizaConsignadoAtual()
{
    QList<Consignado::Item> linhas;
    ClientDataSet *ds = itens();
    if (ds->active()) {
        // The controls are detached during the walk so that the grid does not follow the cursor.
        // The cursor ends on the first line, and a caller that wants to stay on a line has to
        // locate it again afterwards.
        ds->disableControls();
        // The cost goes in as 0 because this screen shows pieces and selling prices; Totais.custo
        // and Totais.saldoCusto therefore stay 0 here and say nothing about the real cost.
        for (ds->first(); !ds->eof(); ds->next())
            linhas << Consignado::Item{ds->fieldByName(QStringLiteral("QUANTIDADE"))->asFloat(),
                                       ds->fieldByName(QStringLiteral("QUANT_DEVOLVIDA"))->asFloat(),
                                       ds->fieldByName(QStringLiteral("QTD_ACERTADO"))->asFloat(),
                                       ds->fieldByName(QStringLiteral("PRECO"))->asFloat(), 0};
        ds->first();
        ds->enableControls();
    }
    // A line of 10 pieces at 5.00 with 3 returned and 2 settled gives 10 pieces, a total of 50, a
    // balance of 5 pieces and 25 in money. With the dataset closed the list is empty and the sums
    // are zero.
    Totais = Consignado::totalizar(linhas);
    lblTotalPecas->setText(Format::formatFloat(QStringLiteral("0.0"), Totais.pecas));
    lblTotalPecasSaldo->setText(Format::formatFloat(QStringLiteral("0.0"), Totais.pecasSaldo));
    lblTotal->setText(dinheiro(Totais.total));
    lblTotalSaldo->setText(dinheiro(Totais.saldo));
    // The header being typed carries the same totals the database holds.
    ClientDataSet *cab = consignado();
    // The fields are set in memory and reach the database when the header is next applied. A
    // closed header is left out, so that looking at it does not replace its stored totals.
    if (cab->isEditing() && !fechado()) {
        cab->fieldByName(QStringLiteral("TOTAL"))->setValue(Totais.total);
        cab->fieldByName(QStringLiteral("TOTAL_SALDO"))->setValue(Totais.saldo);
        cab->fieldByName(QStringLiteral("TOTAL_PECAS"))->setValue(Totais.pecas);
        cab->fieldByName(QStringLiteral("TOTAL_PECAS_SALDO"))->setValue(Totais.pecasSaldo);
    }
}

// Computes the totals in the database from the stored lines, whatever the closing state, and
// leaves the commit to the caller. The header dataset is not touched, so callers reload the list
// to see the result. GravarTotais() is the counterpart that goes through the dataset and skips
// closed consignments.
void TfConsignadoVendedor::gravaTotais(SqlConnection &conexao, int id)
{
    // A null in the returned or settled quantity would make the whole difference null and drop the
    // line from the sum, hence the inner coalesce. The outer ones below give 0 for a consignment
    // without lines.
    const QString saldo = QStringLiteral("(i.QUANTIDADE - coalesce(i.QUANT_DEVOLVIDA, 0) - coalesce(i.QTD_ACERTADO, 0))");
    conexao.execute(
        QStringLiteral("update VENDEDORCONSIGNADO set "
                       " TOTAL = (select coalesce(sum(i.PRECO * i.QUANTIDADE), 0) from VENDEDORCONSIGNADO_ITEM i"
                       "  where i.ID_VENDEDORCONSIGNADO = :pa0),"
                       " TOTAL_SALDO = (select coalesce(sum(i.PRECO * %1), 0) from VENDEDORCONSIGNADO_ITEM i"
                       "  where i.ID_VENDEDORCONSIGNADO = :pa0),"
                       " TOTAL_PECAS = (select coalesce(sum(i.QUANTIDADE), 0) from VENDEDORCONSIGNADO_ITEM i"
                       "  where i.ID_VENDEDORCONSIGNADO = :pa0),"
                       " TOTAL_PECAS_SALDO = (select coalesce(sum(%1), 0) from VENDEDORCONSIGNADO_ITEM i"
                       "  where i.ID_VENDEDORCONSIGNADO = :pa0)"
                       " where ID = :pa0")
            .arg(saldo),
        {id});
}

// Stores what SubTotalizaConsignadoAtual() left in Totais, so that method has to run first, on
// freshly loaded lines. A closed consignment is skipped without a message.
void TfConsignadoVendedor::GravarTotais()
{
    ClientDataSet *cab = consignado();
    if (!cab->active() || cab->isEmpty() || fechado())
        return;
    // Applying ends the editing state, so the state found here is remembered and restored at the
    // end: the user goes on typing in a header that was open for editing, and a viewed one stays
    // viewed.
    const bool editava = cab->isEditing();
    if (!editava)
        cab->edit();
    cab->fieldByName(QStringLiteral("TOTAL"))->setValue(Totais.total);
    cab->fieldByName(QStringLiteral("TOTAL_SALDO"))->setValue(Totais.saldo);
    cab->fieldByName(QStringLiteral("TOTAL_PECAS"))->setValue(Totais.pecas);
    cab->fieldByName(QStringLiteral("TOTAL_PECAS_SALDO"))->setValue(Totais.pecasSaldo);
    // No error is tolerated, so a count above zero means that the header was not stored. Editing
    // is resumed before the abort, which keeps the user in the record.
    if (cab->applyUpdates(0) > 0) {
        if (!cab->isEditing() && editava)
            cab->edit();
        abortSilently();
    }
    if (editava)
        cab->edit();
}

void TfConsignadoVendedor::VerificarCamposObrigatorios()
{
    // Null and 0 both mean that no seller was chosen. The test guards the points at which a header
    // being typed is stored: the save, the first bar code and the closing.
    if (consignado()->fieldByName(QStringLiteral("ID_VENDEDOR"))->isNull()
        || consignado()->fieldByName(QStringLiteral("ID_VENDEDOR"))->asInteger() == 0)
        recusa(QStringLiteral("É necessário informar o Vendedor(a)."), dblID_Vendedor);
}

// The quantity goes back to 1, so that an amount set for one product is not applied to the next
// code read.
void TfConsignadoVendedor::limpaEntrada()
{
    EdtCodigoBarra->clear();
    lblQuantidade->setText(QStringLiteral("1"));
    EdtCodigoBarra->setFocus();
}

// Stores the header in the middle of an entry, so that lines and SQL updates find it in the
// database, and then puts it back in edit. A header neither in edit nor with pending changes is
// left as it is, so callers cannot assume the editing state afterwards.
void TfConsignadoVendedor::gravaCabecalho()
{
    ClientDataSet *ds = consignado();
    if (!ds->isEditing() && ds->changeCount() == 0)
        return;
    if (ds->applyUpdates(0) > 0) {
        if (!ds->isEditing() && !ds->isEmpty())
            ds->edit();
        abortSilently();
    }
    ds->edit();
}

// Reduces the list to one departure day, without the search filters, and returns to the given
// consignment. The selection replaces the rows, so callers take the date and the ID from the
// current row beforehand.
void TfConsignadoVendedor::recarregaLista(const QDate &dia, int id)
{
    salesData().SelecionaVendedorConsignadoDia(dia, dia, QString());
    consignado()->locate(QStringLiteral("ID"), id);
}

void TfConsignadoVendedor::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    ClientDataSet *ds = consignado();
    // The base may end without starting a new record, and the defaults below would then have no
    // row in edit to go to.
    if (!ds->isEditing())
        return;
    tbtnAuxiliar->setVisible(false);
    habilitaEntrada(true);
    const QDateTime agora = QDateTime::currentDateTime();
    ds->fieldByName(QStringLiteral("DATA_SAIDA"))->setValue(agora.date());
    ds->fieldByName(QStringLiteral("HORA_SAIDA"))->setValue(agora.time());
    ds->fieldByName(QStringLiteral("ID_USUARIO"))->setValue(clientSession().IDUsuario);
    for (const char *t : {"TOTAL", "TOTAL_SALDO", "TOTAL_PECAS", "TOTAL_PECAS_SALDO"})
        ds->fieldByName(QString::fromLatin1(t))->setValue(0);
    // Set before ImagemValidada(), which reads this field to choose the icon and the button.
    ds->fieldByName(QStringLiteral("FECHADO"))->setAsString(QStringLiteral("N"));
    ds->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(clientSession().idEmpresa_DM);
    ImagemValidada();
    // Asks for the lines of the new header, so that those of the consignment seen before leave the
    // grid and the totals.
    carregaItens();
    SubTotalizaConsignadoAtual();
    dblID_Vendedor->setFocus();
}

void TfConsignadoVendedor::ac_alterarExecute()
{
    ClientDataSet *ds = consignado();
    if (Paginas->currentWidget() == pagConsulta && (!ds->active() || ds->isEmpty()))
        recusa(QStringLiteral("Nenhum registro a ser alterado."));
    if (fechado())
        recusa(kFechada);
    // These three steps run before the base puts the header in edit. On a header not yet in edit
    // SubTotalizaConsignadoAtual() refreshes the labels and leaves the fields alone.
    ImagemValidada();
    carregaItens();
    SubTotalizaConsignadoAtual();
    TfFormBase::ac_alterarExecute();
    habilitaEntrada(true);
    dblID_Vendedor->setFocus();
}

void TfConsignadoVendedor::ac_salvarExecute()
{
    ClientDataSet *ds = consignado();
    if (!ds->isEditing())
        return;
    VerificarCamposObrigatorios();
    // Summed while the header is still in edit, so that the current totals are stored by the same
    // save.
    SubTotalizaConsignadoAtual();
    // Date and ID are taken before the save, because the list is selected again afterwards and has
    // to return to this consignment.
    const QDate dia = ds->fieldByName(QStringLiteral("DATA_SAIDA"))->asDate();
    const int id = idConsignado();
    TfrmMensagem janela(this);
    janela.lblMensagem->setText(QStringLiteral("Aguarde... salvando consignação."));
    janela.sLabel009Mens->setText(QStringLiteral("executando..."));
    janela.show();
    // Gives the message window a chance to paint before the save occupies the thread.
    QApplication::processEvents();
    TfFormBase::ac_salvarExecute();
    habilitaEntrada(false);
    janela.sLabel009Mens->setText(QStringLiteral("Atualizando Dados..."));
    recarregaLista(dia, id);
    ImagemValidada();
    janela.sLabel009Mens->setText(QStringLiteral("Calcula registro tela..."));
    labelDescricaoFornecedor->clear();
}

void TfConsignadoVendedor::ac_cancelarExecute()
{
    TfFormBase::ac_cancelarExecute();
    habilitaEntrada(false);
    labelDescricaoFornecedor->clear();
    // Lines entered by bar code were committed as they were read, and nothing here takes them
    // back. The list is read again so that the header shows what the database holds.
    ClientDataSet *ds = consignado();
    if (ds->active() && !ds->isEmpty())
        recarregaLista(ds->fieldByName(QStringLiteral("DATA_SAIDA"))->asDate(), idConsignado());
    ImagemValidada();
}

void TfConsignadoVendedor::ac_excluirExecute()
{
    if (fechado())
        recusa(QStringLiteral("Consignação Fechada, não pode ser excluido."));
    // Taken before the base deletes the row, since the cursor may stand on another consignment
    // afterwards and the count below needs the deleted one.
    const int id = idConsignado();
    SqlConnection &conexao = *serverConnections().Conexao;
    {
        // The lines go with their consignment, or neither goes.
        SqlTransaction transacao(conexao);
        conexao.execute(QStringLiteral("delete from VENDEDORCONSIGNADO_ITEM where ID_VENDEDORCONSIGNADO = :pa0"), {id});
        TfFormBase::ac_excluirExecute();
        // The base's delete can come back without having removed the header, for instance when it
        // is declined. The count settles it: with the header still there no commit happens, and
        // the deletion of the lines is undone with the transaction.
        if (conexao.value(QStringLiteral("select count(*) from VENDEDORCONSIGNADO where ID = :pa0"), {id}).toInt() == 0)
            transacao.commit();
    }
    bbLocalizarClick();
}

void TfConsignadoVendedor::ac_visualizarExecute()
{
    ClientDataSet *ds = consignado();
    if (Paginas->currentWidget() == pagConsulta && (!ds->active() || ds->isEmpty()))
        recusa(QStringLiteral("Nenhum registro a ser visualizado."));
    TfFormBase::ac_visualizarExecute();
    // The page that is current after the base's step decides: the data page needs the lines, their
    // sums and the overall balance, the search page just the right icon and button.
    if (Paginas->currentWidget() == pagCadastro) {
        Navegar();
        AtualizaSaldoTotal();
    } else {
        ImagemValidada();
    }
}

// The four navigation steps share this shape: the base moves the header cursor, then Navegar()
// loads the lines of the row reached. In the reverse order the grid would show the lines of the
// row just left.
void TfConsignadoVendedor::ac_nav_primeiroExecute()
{
    TfFormBase::ac_nav_primeiroExecute();
    Navegar();
}

void TfConsignadoVendedor::ac_nav_anteriorExecute()
{
    TfFormBase::ac_nav_anteriorExecute();
    Navegar();
}

void TfConsignadoVendedor::ac_nav_proximoExecute()
{
    TfFormBase::ac_nav_proximoExecute();
    Navegar();
}

void TfConsignadoVendedor::ac_nav_ultimoExecute()
{
    TfFormBase::ac_nav_ultimoExecute();
    Navegar();
}

void TfConsignadoVendedor::bbLocalizarClick()
{
    QString condicao;
    // The indexes follow the order in which the constructor filled the combo: 0 no filter, 1 open,
    // 2 closed. Closed with seller 12 adds a test for FECHADO = 'S' and one for ID_VENDEDOR = 12.
    if (cboxFiltro->currentIndex() == 1)
        condicao += QStringLiteral(" and Upper(FECHADO) = 'N' ");
    else if (cboxFiltro->currentIndex() == 2)
        condicao += QStringLiteral(" and Upper(FECHADO) = 'S' ");
    const int vendedor = ListarCampoVendedor.value(cboxFiltroVendedor->currentIndex());
    if (cboxFiltroVendedor->currentIndex() > 0)
        condicao += QStringLiteral(" and ID_VENDEDOR = %1").arg(vendedor);
    // The period is checked before the wait guard is created, so a refusal does not appear under
    // the wait state. Two equal dates are accepted and select a single day.
    if (dtpFinal->date() < dtpInicio->date()) {
        Messages::warning(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
        dtpInicio->setFocus();
        abortSilently();
    }
    ScreenProgressGuard espera;
    QApplication::processEvents();
    salesData().SelecionaVendedorConsignadoDia(dtpInicio->date(), dtpFinal->date(), QStringLiteral(" ") + condicao);
}

bool TfConsignadoVendedor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return TfFormBase::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    if (watched == GridItens && k->key() == Qt::Key_Delete) {
        // Run through Handlers because a refusal inside leaves by abortSilently(). The key counts
        // as handled in either case, so the grid does not receive it.
        Handlers::run([this] { GridItensDelete(); });
        return true;
    }
    if (watched == EdtCodigoBarra) {
        // Insert belongs to the quantity in this box and is consumed even when the header is not
        // being edited, where it has no effect.
        if (k->key() == Qt::Key_Insert) {
            if (editando())
                Handlers::run([this] { InserirQuantidade(); });
            return true;
        }
        // The code box has dropped the characters a code never holds; a closed consignment
        // takes none (keys that move, leave or copy pass).
        if (!EntryBehaviour::typesCharacter(k))
            return false;
        // Refusing at the first typed character spares the user from entering a whole code that
        // EdtCodigoBarraEnter() would turn down.
        if (fechado()) {
            Handlers::run([] { recusa(kFechada); });
            return true;
        }
    }
    return TfFormBase::eventFilter(watched, event);
}

void TfConsignadoVendedor::InserirQuantidade()
{
    // The bar-code box doubles as quantity entry: typing 5 and pressing Insert moves the 5 to
    // lblQuantidade, and the next code read adds 5 pieces. The box is emptied before the checks,
    // so a refused text does not remain to be taken for a code.
    const QString texto = EdtCodigoBarra->text().trimmed();
    EdtCodigoBarra->clear();
    if (texto.isEmpty())
        recusa(QStringLiteral("Nenhuma quantidade foi informada para ser alterado."), EdtCodigoBarra);
    bool ok = false;
    // Whole numbers from 1 upwards pass. A number beyond int, such as 3000000000, fails the
    // conversion and is refused like a letter.
    const int n = texto.toInt(&ok);
    if (!ok || n <= 0)
        recusa(QStringLiteral("Não é permitido Quantidade menor igual a zero (0) ou uma Letra."), EdtCodigoBarra);
    lblQuantidade->setText(QString::number(n));
}

void TfConsignadoVendedor::EdtCodigoBarraEnter()
{
    if (fechado())
        recusa(kFechada);
    const QString barra = EdtCodigoBarra->text().trimmed();
    if (barra.isEmpty())
        return;
    // Comes before the product lookup because gravaCabecalho() further down stores the header,
    // which needs its seller by then.
    VerificarCamposObrigatorios();
    ClientDataSet *produto = productsData().cdsConsProduto;
    if (!productsData().LocalizaProdutoEmpresa(QStringLiteral(" and PE.id_empresa = :pa0 and P.CODBAR = :pa1"),
                                          {clientSession().idEmpresa_DM, barra})
        || produto->isEmpty())
        recusa(QStringLiteral("Código de barra não encontrado."), EdtCodigoBarra);
    // Shown before the price and tax checks, and limpaEntrada() leaves it in place, so after a
    // refusal the user still sees which product it was about.
    labelDescricaoFornecedor->setText(QStringLiteral("Produto: ")
                                      + produto->fieldByName(QStringLiteral("DESCRICAOLONGA"))->asString().trimmed()
                                      + QStringLiteral("  Estoque: ")
                                      + produto->fieldByName(QStringLiteral("ESTOQUE"))->asString());
    // Unlike recusa(), this clears the code and resets the quantity before it leaves, since the
    // product cannot be used until its registry is corrected. A code that was not found goes
    // through recusa(), which keeps the text in the box.
    auto refusa = [this](const QString &texto) {
        Messages::warning(QStringLiteral("Atenção...\n") + texto);
        limpaEntrada();
        abortSilently();
    };
    const double preco = produto->fieldByName(QStringLiteral("PRVENDA"))->asFloat();
    if (preco <= 0)
        refusa(QStringLiteral("O Preço de Venda deve ser maior que zero, verifique no cadastro de produtos."));
    // This value in the registry is treated as an NCM not yet defined, so the product is refused
    // although the field is filled.
    if (produto->fieldByName(QStringLiteral("NCM_SH_1"))->asString().trimmed() == QLatin1String("0000.00.00"))
        refusa(QStringLiteral("O NCM do Produto deve ser definido, verifique no cadastro de produtos."));
    if (produto->fieldByName(QStringLiteral("CST"))->asString().trimmed().isEmpty())
        refusa(QStringLiteral("O CST do Produto deve ser definido, verifique no cadastro de produtos."));
    const int idProduto = produto->fieldByName(QStringLiteral("ID"))->asInteger();
    const double custo = produto->fieldByName(QStringLiteral("PRCUSTO"))->asFloat();
    const double quantidade = lblQuantidade->text().toDouble();

    // The header is stored first, so that the line written below has a consignment to belong to.
    // The ID is read after that step.
    gravaCabecalho();
    const int id = idConsignado();
    SqlConnection &conexao = *serverConnections().Conexao;
    int linha = 0;
    {
        SqlTransaction transacao(conexao);
        // A product already on the consignment grows its first line.
        QSqlQuery q = conexao.query(QStringLiteral("select first 1 ID from VENDEDORCONSIGNADO_ITEM"
                                                   " where ID_VENDEDORCONSIGNADO = :pa0 and ID_PRODUTO = :pa1"
                                                   " order by ID"),
                                    {id, idProduto});
        // Just the quantity grows: the line keeps the price and cost of its first entry, even if
        // the product has other values now. Reading a code with quantity 3 on a line of 2 leaves
        // 5.
        if (q.next()) {
            linha = q.value(0).toInt();
            conexao.execute(QStringLiteral("update VENDEDORCONSIGNADO_ITEM set QUANTIDADE = QUANTIDADE + :pa0"
                                           " where ID_VENDEDORCONSIGNADO = :pa1 and ID = :pa2"),
                            {quantidade, id, linha});
        } else {
            // Lines are numbered within their consignment: if the highest number is 3, the new
            // line gets 4.
            linha = salesData().SelecionaVendedorConsignadoItemMax(id) + 1;
            // A new line starts with nothing returned or settled and with status 'E', which the
            // closing turns into 'C'. The selling price is rounded to two places, while the cost
            // is stored as read.
            conexao.execute(QStringLiteral("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO,"
                                           " ID_PRODUTO, PRECO, PRECOCUSTO, QUANTIDADE, QUANT_DEVOLVIDA,"
                                           " QTD_ACERTADO, STATUS) values (:pa0, :pa1, :pa2, :pa3, :pa4, :pa5,"
                                           " 0, 0, 'E')"),
                            {linha, id, idProduto, Format::roundHalfAway(preco, 2), custo, quantidade});
        }
        transacao.commit();
    }
    carregaItens();
    SubTotalizaConsignadoAtual();
    GravarTotais();
    // Comes last, because the reload and the summing leave the cursor on the first line; the grid
    // ends on the line just entered or increased.
    itens()->locate(QStringLiteral("ID_1"), linha);
    limpaEntrada();
}

// The grid stays usable on a viewed record, so the editing state is tested here and the key is
// ignored without a message outside it.
void TfConsignadoVendedor::GridItensDelete()
{
    if (!editando())
        return;
    if (fechado())
        recusa(QStringLiteral("Consignação Fechada, não pode ser excluido."));
    ClientDataSet *ds = itens();
    if (!ds->active() || ds->isEmpty())
        return;
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir o Item ?")))
        return;
    const int id = idConsignado();
    // A false result ends the step with the lines and totals as they are, since there is nothing
    // new to load.
    if (!salesData().ExcluirRegVendedorConsignadoItem(ds->fieldByName(QStringLiteral("ID_1"))->asInteger(), id,
                                                    clientSession().IDUsuario))
        return;
    carregaItens();
    SubTotalizaConsignadoAtual();
    GravarTotais();
    labelDescricaoFornecedor->clear();
}

// Starts from the first line at each change of the text and stops at the first code that begins
// with it, leaving the cursor there. Without a match the grid goes to the first line. The
// comparison is case-sensitive, which suits a box that turns its input to upper case.
void TfConsignadoVendedor::edtLocalizaBarraChange()
{
    const QString texto = edtLocalizaBarra->text();
    ClientDataSet *ds = itens();
    if (texto.isEmpty() || !ds->active())
        return;
    for (ds->first(); !ds->eof(); ds->next())
        if (ds->fieldByName(QStringLiteral("CODBAR"))->asString().startsWith(texto))
            return;
    ds->first();
}

// Asks for a line with a balance above zero and makes no test for closing, as pieces also come
// back from a closed consignment.
void TfConsignadoVendedor::sbDevolveItemClick()
{
    ClientDataSet *ds = itens();
    if (!ds->active() || ds->isEmpty() || ds->fieldByName(QStringLiteral("xSaldoQtd"))->asFloat() <= 0)
        recusa(QStringLiteral("Item já saldado não pode ser devolvido."));
    // Both keys are read before the dialog, because the reload after it replaces the rows; the
    // line number is needed again to return to the line.
    const int linha = ds->fieldByName(QStringLiteral("ID_1"))->asInteger();
    const int id = ds->fieldByName(QStringLiteral("ID_VENDEDORCONSIGNADO"))->asInteger();
    {
        // The outcome of the dialog is not examined: the lines are reloaded and summed whether a
        // return was recorded or given up.
        TfConsignadoVendedorDevolver devolver(id, linha, this);
        devolver.labelDescricaoProduto->setText(ds->fieldByName(QStringLiteral("DESCRICAOECF"))->asString());
        devolver.EdtCodigoBarra->setText(ds->fieldByName(QStringLiteral("CODBAR"))->asString());
        ModalRunner::exec(&devolver);
    }
    carregaItens();
    SubTotalizaConsignadoAtual();
    // A closed consignment keeps the totals stored at closing until they are recalculated.
    GravarTotais();
    itens()->locate(QStringLiteral("ID_1"), linha);
}

void TfConsignadoVendedor::mensagemModulo(const QString &texto)
{
    TfrmMensagem mensagem(this);
    mensagem.lblMensagem->setText(texto);
    mensagem.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
    mensagem.sLabel009Mens->setText(QStringLiteral("Modulo - CONSIGNADO VENDEDOR"));
    mensagem.BBOK->setVisible(true);
    ModalRunner::exec(&mensagem);
}

void TfConsignadoVendedor::sbFecharConsignadoClick()
{
    exigirDireitoDeMudarRegistro();
    // The row already read says closed, so labels, icon and button are brought in line with it
    // before the refusal.
    if (fechado()) {
        SubTotalizaConsignadoAtual();
        ImagemValidada();
        recusa(QStringLiteral("Consignado já se encontra fechado."));
    }
    if (idConsignado() == 0)
        return;
    if (editando())
        VerificarCamposObrigatorios();
    // Whatever was typed in the header is stored before the transaction starts. The SQL below then
    // works on the current row, and the later cancel() has no typed values to lose.
    gravaCabecalho();
    const int id = idConsignado();
    const QDate dia = consignado()->fieldByName(QStringLiteral("DATA_SAIDA"))->asDate();
    SqlConnection &conexao = *serverConnections().Conexao;
    try {
        // Header and lines change together.
        SqlTransaction transacao(conexao);
        // Another workstation may have closed it since this screen read it.
        if (fechadoTravado(conexao, id))
            throw RecusaDaPostagem(QStringLiteral("Consignado já se encontra fechado."));
        // Read after the lock was obtained, so the audit compares against values that another
        // workstation cannot change in between.
        const QVariantList antes = cabecalhoConsignadoGravado(conexao, id);
        conexao.execute(QStringLiteral("update VENDEDORCONSIGNADO set FECHADO = 'S' where ID = :pa0"), {id});
        // Lines with a status other than 'C' or 'E' keep it, along with their settlement date. The
        // parameters go by number, so the date is :pa1 although it stands first in the statement.
        conexao.execute(QStringLiteral("update VENDEDORCONSIGNADO_ITEM set STATUS = 'C', DATA_ACERTO = :pa1"
                                       " where ID_VENDEDORCONSIGNADO = :pa0 and STATUS in ('C', 'E')"),
                        {id, QDate::currentDate()});
        // Summed from the stored lines within the same transaction, so the closed header carries
        // totals that match its lines. From here on GravarTotais() leaves them alone.
        gravaTotais(conexao, id);
        // Audited as the save that ends a closing is; the closing stands only with its audit
        // row (the audit service told the user).
        if (!clientSession().ExecutaSQLLog(
                clientSession().IDUsuario, QStringLiteral("U"),
                camposAlteradosConsignado(antes, cabecalhoConsignadoGravado(conexao, id)),
                QDateTime::currentDateTime(), nomeTabela()))
            abortSilently();
        transacao.commit();
    } catch (const RecusaDaPostagem &e) {
        if (editando())
            consignado()->cancel();
        // The list is read again before the message, so the screen already shows the closing done
        // elsewhere when the user is told of it.
        recarregaLista(dia, id);
        recusa(e.message());
    }
    // gravaCabecalho() may have left the header in edit with the values from before the closing.
    // The edit is dropped before the list is reselected, so those old values are not applied over
    // the closed row.
    if (editando())
        consignado()->cancel();
    habilitaEntrada(false);
    recarregaLista(dia, id);
    Navegar();
    showPage(pagConsulta);
    // The lines just closed now have status 'C' and enter this overall balance.
    AtualizaSaldoTotal();
    mensagemModulo(QStringLiteral("CONSIGNADO GRAVADO E FECHADO COM SUCESSO !!!"));
}

void TfConsignadoVendedor::sbReabrirConsignadoClick()
{
    exigirDireitoDeMudarRegistro();
    if (!fechado()) {
        SubTotalizaConsignadoAtual();
        ImagemValidada();
        recusa(QStringLiteral("Consignado já se encontra aberto."));
    }
    // A declined password skips the whole change and goes on to the refresh at the end.
    if (askMasterPassword(this, QStringLiteral("Reabrir o consignado %1").arg(idConsignado()))) {
        const int id = idConsignado();
        const QDate dia = consignado()->fieldByName(QStringLiteral("DATA_SAIDA"))->asDate();
        SqlConnection &conexao = *serverConnections().Conexao;
        try {
            SqlTransaction transacao(conexao);
            // Another workstation may have reopened it since this screen read it.
            if (!fechadoTravado(conexao, id))
                throw RecusaDaPostagem(QStringLiteral("Consignado já se encontra aberto."));
            // This side updates FECHADO and does not recompute the totals, so the audit text comes
            // down to that one field: Campo Alterados: | FECHADO:"N".
            const QVariantList antes = cabecalhoConsignadoGravado(conexao, id);
            conexao.execute(QStringLiteral("update VENDEDORCONSIGNADO set FECHADO = 'N' where ID = :pa0"), {id});
            // Mirrors the closing: the same two statuses are chosen, so lines in another status
            // are left out here too. The settlement date is set to the day of the reopening, not
            // emptied.
            conexao.execute(QStringLiteral("update VENDEDORCONSIGNADO_ITEM set STATUS = 'E', DATA_ACERTO = :pa1"
                                           " where ID_VENDEDORCONSIGNADO = :pa0 and STATUS in ('C', 'E')"),
                            {id, QDate::currentDate()});
            // The reopening stands only with its audit row (the audit service told the user).
            if (!clientSession().ExecutaSQLLog(
                    clientSession().IDUsuario, QStringLiteral("R"),
                    camposAlteradosConsignado(antes, cabecalhoConsignadoGravado(conexao, id)),
                    QDateTime::currentDateTime(), nomeTabela()))
                abortSilently();
            transacao.commit();
        } catch (const RecusaDaPostagem &e) {
            recarregaLista(dia, id);
            recusa(e.message());
        }
        recarregaLista(dia, id);
        carregaItens();
        mensagemModulo(QStringLiteral("CONSIGNADO RE-ABERTO COM SUCESSO !!!"));
    }
    // Reached after a reopening as well as after a declined password; the first call needs the
    // lines that carregaItens() loaded above.
    SubTotalizaConsignadoAtual();
    ImagemValidada();
}

void TfConsignadoVendedor::ac_recalculartotaisExecute()
{
    // The right is asked for before the question and before anything is written. The name has to
    // match the one declared at the end for this step.
    ScreenRights::exigirEscrita(this, "ac_recalculartotais");
    if (!Messages::confirm(QStringLiteral("Este processo recalcula os \"Totais\" mesmo com o Consignado Validado.\n"
                                          "Deseja Continuar ?")))
        return;
    const int id = idConsignado();
    {
        ScreenProgressGuard espera;
        QApplication::processEvents();
        carregaItens();
        SubTotalizaConsignadoAtual();
    }
    // With the header in edit the totals go through its dataset, so that the row is not changed
    // underneath it. Otherwise the SQL path is used, which also reaches a closed consignment,
    // where GravarTotais() would do nothing.
    if (editando()) {
        GravarTotais();
    } else {
        {
            SqlTransaction transacao(*serverConnections().Conexao);
            gravaTotais(*serverConnections().Conexao, id);
            transacao.commit();
        }
        // The SQL update went past the dataset, so the list is read again to show the stored
        // totals.
        recarregaLista(consignado()->fieldByName(QStringLiteral("DATA_SAIDA"))->asDate(), id);
    }
    Messages::information(QStringLiteral("***   Totais recalculados com sucesso!!!  ***"));
}

void TfConsignadoVendedor::ac_imprimirExecute()
{
    TfFormBase::ac_imprimirExecute();
    ClientDataSet *ds = consignado();
    if (!ds->active() || ds->isEmpty())
        recusa(QStringLiteral("Nenhum registro a ser visualizado."));
    {
        TfrmMensagem janela(this);
        janela.lblMensagem->setText(QStringLiteral("Gerando relatório..."));
        janela.show();
        QApplication::processEvents();
        // The lines are fetched again, so the printout does not depend on whether the data page
        // was opened for this consignment.
        carregaItens();
    }
    TfParamRelDinamico escolha(this);
    escolha.setWindowTitle(QStringLiteral("Escolha o Parâmetro :"));
    // The order of these items decides the document below: index 1 gives the administrative one,
    // index 0, preselected here, the seller's.
    escolha.rgTipoParam->setItems({QStringLiteral("Impressão Vendedor "), QStringLiteral("Impressão Administrativa")});
    escolha.rgTipoParam->setItemIndex(0);
    ModalRunner::exec(&escolha);
    if (!escolha.bConfirmado)
        return;
    TfRelConsignadoVendedor relatorio(escolha.rgTipoParam->itemIndex() == 1
                                          ? TfRelConsignadoVendedor::Documento::Administrativo
                                          : TfRelConsignadoVendedor::Documento::Vendedor);
    // The printed totals are the header's stored ones, not a new sum, so a closed consignment
    // shows what was kept at its closing or last recalculation.
    relatorio.rlTotal->Caption = dinheiro(ds->fieldByName(QStringLiteral("TOTAL"))->asFloat());
    relatorio.rlTotalPecas->Caption = Format::formatFloat(QStringLiteral("0.0"), ds->fieldByName(QStringLiteral("TOTAL_PECAS"))->asFloat());
    relatorio.rlTotalSaldo->Caption = dinheiro(ds->fieldByName(QStringLiteral("TOTAL_SALDO"))->asFloat());
    relatorio.rlTotalPecasSaldo->Caption =
        Format::formatFloat(QStringLiteral("0.0"), ds->fieldByName(QStringLiteral("TOTAL_PECAS_SALDO"))->asFloat());
    relatorio.PreviewModal(this);
}

// The variable exists for its initialiser, which adds the screen to the registry while the program
// loads.
static const bool registeredTfConsignadoVendedor = ScreenRegistry::add<TfConsignadoVendedor>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfConsignadoVendedor = ScreenRights::declararEscritas(
    "TfConsignadoVendedor",
    {
        {QStringLiteral("ac_recalculartotais"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("ac_TransCupom"), ScreenRights::Operacao::Incluir},
        {QStringLiteral("ac_TransNF"), ScreenRights::Operacao::Incluir},
    });
