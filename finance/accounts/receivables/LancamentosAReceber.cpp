#include "finance/accounts/receivables/LancamentosAReceber.h"

#include "core/ScreenRegistry.h"
#include "core/SenhaMaster.h"
#include "core/Utilities.h"
#include "data/DMClient.h"
#include "data/DMClient2.h"
#include "finance/accounts/receivables/AlterarVariosCR.h"
#include "finance/accounts/receivables/LancamentosAReceberCad.h"
#include "finance/accounts/receivables/LancamentosAReceber_BaixaEmLote.h"
#include "finance/accounts/receivables/PaymentFields.h"
#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "finance/accounts/receivables/RelComprovantePagtoAReceber.h"
#include "finance/accounts/receivables/RelLancamentosAReceber.h"
#include "finance/accounts/receivables/RelLancamentosAReceberPagamentos.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/AppLook.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ReceivableSettlement;

namespace {

// The field search: the list's captions and the columns they compare.
struct CampoPesquisa
{
    const char *nome;
    const char *coluna;
};
const CampoPesquisa kCampos[] = {
    {"Nome do Cliente", "C.NOME"},
    {"Nome do Vendedor(a)", "V.NOME"},
    {"ID do Cliente", "LAR.ID_CLIENTE"},
    {"CPF do Cliente", "C.CPF"},
    {"CNPJ do Cliente", "C.CNPJ"},
    {"ID do Cupom", "LAR.NUM_NOTA"},
    {"Número do Documento", "LAR.NUM_DOCUMENTO"},
};

const QString kSaldo = QStringLiteral(
    " (LAR.VALOR + LAR.TOTAL_MULTA + LAR.TOTAL_JUROS + LAR.TOTAL_OUTROS + LAR.TOTAL_HONORARIOS "
    "- LAR.TOTAL_DESCONTO - LAR.TOTAL_PAGO) ");

QString moeda(double v)
{
    return Format::formatFloat(QStringLiteral("R$ #,##0.00"), v);
}

QString valor(double v)
{
    return Format::formatFloat(QStringLiteral("#,##0.00"), v);
}

QString dataTexto(const QDate &d)
{
    return Format::formatDate(QStringLiteral("dd/mm/yyyy"), d);
}

ClientDataSet *consulta()
{
    return DMClient2->cdsConsulta_A_Receber;
}

ClientDataSet *pagamentos()
{
    return DMClient2->cdsLancamento_A_Receber_PG;
}

bool vazio(const ClientDataSet *ds)
{
    return !ds->active() || ds->isEmpty();
}

Field *campo(ClientDataSet *ds, const char *nome)
{
    return ds->fieldByName(QString::fromLatin1(nome));
}

bool senhaMaster()
{
    TfSenhaMaster senha;
    ModalRunner::exec(&senha);
    return senha.bOKConfirmado;
}

} // namespace

TfLancamentosAReceber::TfLancamentosAReceber(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fLancamentosAReceber"));
    setWindowTitle(QStringLiteral("Contas à Receber"));
    setDsPrinc(pagamentos());
    // The list shows the receivables; the main dataset is the current one's payments.
    Grid->setDataSet(consulta());
    GridExportacao = Grid;
    Grid->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("ID_CLIENTE"), QStringLiteral("NUM_NOTA"),
         QStringLiteral("NUM_DOCUMENTO"), QStringLiteral("NOME"), QStringLiteral("PARCELA"),
         QStringLiteral("PARCELA_DE"), QStringLiteral("DT_VENCIMENTO"), QStringLiteral("VALOR"),
         QStringLiteral("xTotalAPagar"), QStringLiteral("xTotal_Pago"),
         QStringLiteral("xSaldoAPagar"), QStringLiteral("DT_ULT_PAGTO"),
         QStringLiteral("TIPODEDOCUMENTOS"), QStringLiteral("NOMEVENDEDOR"),
         QStringLiteral("xTipo_Lancamento")},
        {QStringLiteral("ID"), QStringLiteral("ID Cliente"), QStringLiteral("ID Cupom"),
         QStringLiteral("Nº Documento"), QStringLiteral("Nome"), QStringLiteral("Parcela"),
         QStringLiteral("De"), QStringLiteral("Dt.Vencimento"), QStringLiteral("Valor"),
         QStringLiteral("Total a Pagar"), QStringLiteral("Total Pago"),
         QStringLiteral("Saldo a Pagar"), QStringLiteral("Dt.Últ.Pagto."),
         QStringLiteral("Tipo de Documento"), QStringLiteral("Vendedor(a)"),
         QStringLiteral("Tipo Lançamento")});
    ac_incluir->setText(QStringLiteral("&Receber"));
    ac_imprimir->setText(QStringLiteral("Recibo"));
    tbtnAlterar->setVisible(false);

    // --- search page ------------------------------------------------------------------------
    auto *filtros = new QHBoxLayout;
    rgTipoPesquisa = new RadioGroup(QStringLiteral(" Tipo de Pesquisa : "), pagConsulta);
    rgTipoPesquisa->setObjectName(QStringLiteral("rgTipoPesquisa"));
    rgTipoPesquisa->setItems({QStringLiteral("Período"), QStringLiteral("Campos")});
    rgTipoPesquisa->setItemIndex(0);
    filtros->addWidget(rgTipoPesquisa);
    auto data = [this](const char *nome) {
        auto *d = new QDateEdit(pagConsulta);
        d->setObjectName(QString::fromLatin1(nome));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return d;
    };
    dtpInicio = data("dtpInicio");
    dtpFinal = data("dtpFinal");
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Vencimento de :"), pagConsulta));
    periodo->addWidget(dtpInicio);
    periodo->addWidget(new QLabel(QStringLiteral("à"), pagConsulta));
    periodo->addWidget(dtpFinal);
    filtros->addLayout(periodo);
    auto *combos = new QGridLayout;
    cboxFiltro = new QComboBox(pagConsulta);
    cboxFiltro->setObjectName(QStringLiteral("cboxFiltro"));
    cboxFiltro->setMinimumWidth(170);
    cboxFiltroSaldo = new QComboBox(pagConsulta);
    cboxFiltroSaldo->setObjectName(QStringLiteral("cboxFiltroSaldo"));
    cboxFiltroSaldo->addItems({QStringLiteral("Nenhum"), QStringLiteral("Somente com Saldo"),
                               QStringLiteral("Somente Saldados")});
    combos->addWidget(new QLabel(QStringLiteral("Filtro de Documento :"), pagConsulta), 0, 0);
    combos->addWidget(cboxFiltro, 0, 1);
    combos->addWidget(new QLabel(QStringLiteral("Filtro de Saldo :"), pagConsulta), 1, 0);
    combos->addWidget(cboxFiltroSaldo, 1, 1);
    filtros->addLayout(combos);
    filtros->addStretch(1);
    if (auto *pagina = qobject_cast<QBoxLayout *>(pagConsulta->layout()))
        pagina->insertLayout(0, filtros);
    cboxTipoConsulta->clear();
    cboxTipoConsulta->addItems({QStringLiteral("igual"),
                                QStringLiteral("que contenha a(s) palavra(s)"),
                                QStringLiteral("que inicie com a(s) palavra(s)")});
    cboxTipoConsulta->setCurrentIndex(1);

    auto *rodape = new QGridLayout;
    auto total = [&](int linha, int coluna, const QString &titulo, const char *nome) {
        rodape->addWidget(new QLabel(titulo, pagConsulta), linha, coluna);
        auto *l = new QLabel(pagConsulta);
        l->setObjectName(QString::fromLatin1(nome));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        rodape->addWidget(l, linha, coluna + 1);
        return l;
    };
    LQtdLancamentos = total(0, 0, QStringLiteral("Quantidade de Lançamentos :"), "LQtdLancamentos");
    LTotalAReceber = total(1, 0, QStringLiteral("Total A Receber :"), "LTotalAReceber");
    LTotalRecebido = total(0, 2, QStringLiteral("Total Recebido :"), "LTotalRecebido");
    LTotalSaldo = total(1, 2, QStringLiteral("Total Saldo :"), "LTotalSaldo");
    rodape->setColumnStretch(4, 1);
    auto botao = [this](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, pagConsulta);
        b->setObjectName(QString::fromLatin1(nome));
        return b;
    };
    sbBaixarEmLote = botao("sbBaixarEmLote", QStringLiteral("Baixar Contas em Lote"));
    sbAlterarVariosCR = botao("sbAlterarVariosCR", QStringLiteral("Alterar Contas em Lote"));
    sbRelResumoPeriodo = botao("sbRelResumoPeriodo", QStringLiteral("Relatório do Período"));
    rodape->addWidget(sbBaixarEmLote, 0, 5);
    rodape->addWidget(sbAlterarVariosCR, 1, 5);
    rodape->addWidget(sbRelResumoPeriodo, 0, 6);
    if (auto *pagina = qobject_cast<QBoxLayout *>(pagConsulta->layout()))
        pagina->addLayout(rodape);

    // --- data page: the receivable, its indicators and payments, the payment fields ----------
    QWidget *conteudo = GroupBox1->parentWidget();
    auto *cadastro = qobject_cast<QVBoxLayout *>(conteudo->layout());
    auto *dados = new QGroupBox(QStringLiteral("  Dados do Lançamento  "), conteudo);
    dados->setObjectName(QStringLiteral("gbLancamento"));
    auto *grade = new QGridLayout(dados);
    // Amounts are written by the page's refresh as their fields format them; the rest follow
    // the browse row.
    auto somenteLeitura = [&](const char *nome, const char *field, int largura,
                              bool vincular = true) {
        auto *e = new QLineEdit(dados);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(true);
        e->setMaximumWidth(largura);
        if (consulta()->fieldByName(QString::fromLatin1(field))->isNumeric())
            e->setAlignment(Qt::AlignRight);
        if (vincular)
            FieldBinding::bind(e, consulta(), QString::fromLatin1(field));
        return e;
    };
    auto par = [&](int linha, int coluna, const QString &titulo, QWidget *w) {
        grade->addWidget(new QLabel(titulo, dados), linha, coluna);
        grade->addWidget(w, linha, coluna + 1);
    };
    DBEditID = somenteLeitura("DBEditID", "ID", 100);
    DBEditVencimento = somenteLeitura("DBEditVencimento", "DT_VENCIMENTO", 100);
    DBEditValor = somenteLeitura("DBEditValor", "VALOR", 120, false);
    DBEditNumDocumento = somenteLeitura("DBEditNumDocumento", "NUM_DOCUMENTO", 220);
    DBEditTipoDocumento = somenteLeitura("DBEditTipoDocumento", "TIPODEDOCUMENTOS", 220);
    DBEditParcela = somenteLeitura("DBEditParcela", "PARCELA", 50);
    DBEditParcelaDe = somenteLeitura("DBEditParcelaDe", "PARCELA_DE", 50);
    DBEditNumNota = somenteLeitura("DBEditNumNota", "NUM_NOTA", 100);
    DBEditValorSaldo = somenteLeitura("DBEditValorSaldo", "xSaldoAPagar", 120, false);
    DBEditIDVendedor = somenteLeitura("DBEditIDVendedor", "ID_VENDEDOR", 70);
    DBEditNomeVendedor = somenteLeitura("DBEditNomeVendedor", "NOMEVENDEDOR", 300);
    DBEditIDCliente = somenteLeitura("DBEditIDCliente", "ID_CLIENTE", 70);
    DBEditNomeCliente = somenteLeitura("DBEditNomeCliente", "NOME", 300);
    par(0, 0, QStringLiteral("ID Lançamento"), DBEditID);
    par(0, 2, QStringLiteral("Vencimento "), DBEditVencimento);
    par(0, 4, QStringLiteral("Valor Parcela"), DBEditValor);
    par(1, 0, QStringLiteral("Nº Documento"), DBEditNumDocumento);
    par(1, 2, QStringLiteral("Tipo do Documento"), DBEditTipoDocumento);
    auto *parcelas = new QHBoxLayout;
    parcelas->addWidget(DBEditParcela);
    parcelas->addWidget(new QLabel(QStringLiteral("/"), dados));
    parcelas->addWidget(DBEditParcelaDe);
    parcelas->addStretch(1);
    grade->addWidget(new QLabel(QStringLiteral("Parcela / De"), dados), 1, 4);
    grade->addLayout(parcelas, 1, 5);
    par(2, 0, QStringLiteral("Nº da Nota"), DBEditNumNota);
    par(2, 2, QStringLiteral("Valor Saldo"), DBEditValorSaldo);
    auto *vendedor = new QHBoxLayout;
    vendedor->addWidget(DBEditIDVendedor);
    vendedor->addWidget(DBEditNomeVendedor);
    grade->addWidget(new QLabel(QStringLiteral("Vendedor(a)"), dados), 3, 0);
    grade->addLayout(vendedor, 3, 1, 1, 3);
    auto *cliente = new QHBoxLayout;
    cliente->addWidget(DBEditIDCliente);
    cliente->addWidget(DBEditNomeCliente);
    grade->addWidget(new QLabel(QStringLiteral("Cliente"), dados), 4, 0);
    grade->addLayout(cliente, 4, 1, 1, 3);
    lblCarencia = new QLabel(dados);
    lblCarencia->setObjectName(QStringLiteral("lblCarencia"));
    lblDias = new QLabel(dados);
    lblDias->setObjectName(QStringLiteral("lblDias"));
    imgStatus = new QLabel(dados);
    imgStatus->setObjectName(QStringLiteral("imgStatus"));
    lblStatus = new QLabel(dados);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    QFont negrito = lblStatus->font();
    negrito.setBold(true);
    negrito.setPointSizeF(negrito.pointSizeF() * 1.15);
    for (QLabel *l : {lblCarencia, lblDias, lblStatus})
        l->setFont(negrito);
    grade->addWidget(lblCarencia, 2, 4, 1, 2);
    grade->addWidget(lblDias, 3, 4, 1, 2);
    auto *status = new QHBoxLayout;
    status->addWidget(imgStatus);
    status->addWidget(lblStatus, 1);
    grade->addLayout(status, 4, 4, 1, 2);
    grade->setColumnStretch(6, 1);

    // The payments of the receivable with their totals and operations.
    auto *listaPagamentos = new QGroupBox(QStringLiteral("  Pagamentos  "), conteudo);
    listaPagamentos->setObjectName(QStringLiteral("gbPagamentos"));
    auto *pagLayout = new QVBoxLayout(listaPagamentos);
    GridPagamentos = new DataGrid(listaPagamentos);
    GridPagamentos->setObjectName(QStringLiteral("GridPagamentos"));
    GridPagamentos->setDataSet(pagamentos());
    GridPagamentos->dataModel()->setColumns(
        {QStringLiteral("DT_PAGAMENTO"), QStringLiteral("PARCELA_PG"), QStringLiteral("VALOR"),
         QStringLiteral("TAXA_DESCONTO"), QStringLiteral("VALOR_DESCONTO"),
         QStringLiteral("TAXA_JUROS"), QStringLiteral("VALOR_JUROS"),
         QStringLiteral("TAXA_MULTA"), QStringLiteral("VALOR_MULTA"), QStringLiteral("DIAS_PG"),
         QStringLiteral("lookupTipoPagamento"), QStringLiteral("xValor_Honorarios"),
         QStringLiteral("TAXA_HONORARIOS")},
        {QStringLiteral("Dt.Pagamento"), QStringLiteral("Pagto. Nº"),
         QStringLiteral("Valor Pago"), QStringLiteral("Taxa Desc."),
         QStringLiteral("Valor Desconto"), QStringLiteral("Taxa Juros"),
         QStringLiteral("Valor Juros"), QStringLiteral("Taxa Multa"),
         QStringLiteral("Valor Multa"), QStringLiteral("Dias"),
         QStringLiteral("Tipo de Pagamento"), QStringLiteral("Valor Honorários"),
         QStringLiteral("Taxa Honorários")});
    GridPagamentos->setReadOnly(true);
    GridPagamentos->setMinimumHeight(100);
    pagLayout->addWidget(GridPagamentos, 1);
    auto *totaisPg = new QHBoxLayout;
    auto totalPg = [&](const QString &titulo, const char *nome) {
        totaisPg->addWidget(new QLabel(titulo, listaPagamentos));
        auto *l = new QLabel(listaPagamentos);
        l->setObjectName(QString::fromLatin1(nome));
        l->setFont(negrito);
        l->setMinimumWidth(80);
        totaisPg->addWidget(l);
        return l;
    };
    LTotalJuros = totalPg(QStringLiteral("Total Juros"), "LTotalJuros");
    LTotalMulta = totalPg(QStringLiteral("Total Multa"), "LTotalMulta");
    LTotalPago = totalPg(QStringLiteral("Total Pago"), "LTotalPago");
    LTotalDesconto = totalPg(QStringLiteral("Total Desconto"), "LTotalDesconto");
    totaisPg->addStretch(1);
    sbEstornarPagamento = new QPushButton(QStringLiteral("Estornar Pagto. selecionado"),
                                          listaPagamentos);
    sbEstornarPagamento->setObjectName(QStringLiteral("sbEstornarPagamento"));
    sbImprimirPagtosLancamento = new QPushButton(QStringLiteral("Relatório de Pagto. Vencimento"),
                                                 listaPagamentos);
    sbImprimirPagtosLancamento->setObjectName(QStringLiteral("sbImprimirPagtosLancamento"));
    totaisPg->addWidget(sbEstornarPagamento);
    totaisPg->addWidget(sbImprimirPagtosLancamento);
    pagLayout->addLayout(totaisPg);
    // While a payment is entered its fields stand beside the receivable, so the page fits.
    cadastro->removeWidget(GroupBox1);
    auto *linhaTopo = new QHBoxLayout;
    linhaTopo->addWidget(dados, 1);
    linhaTopo->addWidget(GroupBox1);
    cadastro->insertLayout(0, linhaTopo);
    cadastro->insertWidget(1, listaPagamentos, 1);

    // "Dados para Pagamento": the base enables it while a payment is being entered.
    GroupBox1->setTitle(QStringLiteral("  Dados para Pagamento : "));
    auto *pgLayout = new QVBoxLayout(GroupBox1);
    auto *pgCampos = new QGridLayout;
    JvDBDateEditPagamento = new QDateEdit(GroupBox1);
    JvDBDateEditPagamento->setObjectName(QStringLiteral("JvDBDateEditPagamento"));
    JvDBDateEditPagamento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    JvDBDateEditPagamento->setCalendarPopup(true);
    dblTipoPagamento = new QComboBox(GroupBox1);
    dblTipoPagamento->setObjectName(QStringLiteral("dblTipoPagamento"));
    dblTipoPagamento->setMinimumWidth(200);
    pgCampos->addWidget(new QLabel(QStringLiteral("Data do Pagamento"), GroupBox1), 0, 0);
    pgCampos->addWidget(JvDBDateEditPagamento, 0, 1);
    pgCampos->addWidget(new QLabel(QStringLiteral("Tipo de Pagamento"), GroupBox1), 1, 0);
    pgCampos->addWidget(dblTipoPagamento, 1, 1);
    pgCampos->setColumnStretch(2, 1);
    pgLayout->addLayout(pgCampos);
    Pagamento = new PaymentFields(false, GroupBox1);
    // The screen shows grace and lateness in its own indicators.
    Pagamento->lblCarencia->setVisible(false);
    Pagamento->lblDias->setVisible(false);
    pgLayout->addWidget(Pagamento);
    pgLayout->addStretch(1);
    PaginaExtra->setVisible(false);
    VisualizarEditsPagamentos(false);

    ac_recalculartotais = new QAction(QStringLiteral("Recalcular"), this);
    ac_recalculartotais->setObjectName(QStringLiteral("ac_recalculartotais"));
    ac_recalculartotais->setIcon(AppLook::icon(QStringLiteral("view-refresh")));
    Handlers::onTriggered(ac_recalculartotais, this,
                          &TfLancamentosAReceber::ac_recalculartotaisExecute);
    addAction(ac_recalculartotais);

    Handlers::connect(rgTipoPesquisa, &RadioGroup::itemIndexChanged, this,
                      [this] { rgTipoPesquisaClick(); });
    Handlers::connect(sbBaixarEmLote, &QPushButton::clicked, this, [this] { sbBaixarEmLoteClick(); });
    Handlers::connect(sbAlterarVariosCR, &QPushButton::clicked, this,
                      [this] { sbAlterarVariosCRClick(); });
    Handlers::connect(sbRelResumoPeriodo, &QPushButton::clicked, this,
                      [this] { sbRelResumoPeriodoClick(); });
    Handlers::connect(sbEstornarPagamento, &QPushButton::clicked, this,
                      [this] { sbEstornarPagamentoClick(); });
    Handlers::connect(sbImprimirPagtosLancamento, &QPushButton::clicked, this,
                      [this] { sbImprimirPagtosLancamentoClick(); });
    Handlers::connect(JvDBDateEditPagamento, &QDateEdit::editingFinished, this,
                      [this] { PreencherDados_Edit(); });
    // After the base's own enabling rules, which know nothing of the pages.
    connect(pagamentos(), &ClientDataSet::stateChanged, this, [this] { ajustaImprimir(); });
    connect(pagamentos(), &ClientDataSet::dataReset, this, [this] { ajustaImprimir(); });

    // Creation: the receivables due today.
    const QDate hoje = DMClient2->agora().date();
    dtpInicio->setDate(hoje);
    dtpFinal->setDate(hoje);
    DMClient->SelecionaConfig_Gerais_Empresa(empresa());
    DMClient2->SelecionarLancamento_A_Receber_Periodo(
        QStringLiteral("LAR.DT_VENCIMENTO"), hoje, hoje,
        QStringLiteral(" And LAR.ID_EMPRESA=%1").arg(empresa()),
        QStringLiteral(" Order By LAR.DT_VENCIMENTO,C.NOME,TP.descricao "), campoNome());
    AtualizarTotais();
    tbtnAuxiliar->setDefaultAction(ac_recalculartotais);
    tbtnAuxiliar->setVisible(true);
    rgTipoPesquisaClick();
}

int TfLancamentosAReceber::empresa() const
{
    return DMClient->idEmpresa_DM;
}

QString TfLancamentosAReceber::campoNome() const
{
    const Field *razao =
        DMClient->cdsConfiguracoesGerais->findField(QStringLiteral("CONTA_RECEBER_VER_RAZAO"));
    return razao && DMClient->cdsConfiguracoesGerais->active() && razao->asString() == QLatin1String("S")
               ? QStringLiteral("RAZAO")
               : QStringLiteral("NOME");
}

double TfLancamentosAReceber::saldoAtual() const
{
    ClientDataSet *ds = consulta();
    return vazio(ds) ? 0 : campo(ds, "xSaldoAPagar")->asFloat();
}

int TfLancamentosAReceber::idAtual() const
{
    ClientDataSet *ds = consulta();
    return vazio(ds) ? 0 : campo(ds, "ID")->asInteger();
}

void TfLancamentosAReceber::FormShow()
{
    ClientDataSet *tipos = DMClient2->cdsTipoDocumento;
    if (tipos->active())
        tipos->close();
    tipos->open();
    cboxFiltro->clear();
    ListarCampoTipoDocumento.clear();
    cboxFiltro->addItem(QStringLiteral("Nenhum"));
    ListarCampoTipoDocumento.append(0);
    for (tipos->first(); !tipos->eof(); tipos->next()) {
        cboxFiltro->addItem(campo(tipos, "DESCRICAO")->asString());
        ListarCampoTipoDocumento.append(campo(tipos, "ID")->asInteger());
    }
    cboxFiltro->setCurrentIndex(0);

    TfFormBase::FormShow();
    cbxCampos->clear();
    ListarCampo.clear();
    for (const CampoPesquisa &c : kCampos) {
        cbxCampos->addItem(QString::fromUtf8(c.nome));
        ListarCampo.append(-1);
    }
    cbxCampos->setCurrentIndex(0);

    ClientDataSet *tiposPg = DMClient->cdsTipoPagamento;
    if (tiposPg->active())
        tiposPg->close();
    tiposPg->open();
    dblTipoPagamento->clear();
    for (tiposPg->first(); !tiposPg->eof(); tiposPg->next())
        dblTipoPagamento->addItem(campo(tiposPg, "DESCRICAO")->asString(),
                                  campo(tiposPg, "ID")->asInteger());
    dblTipoPagamento->setCurrentIndex(-1);

    for (QWidget *w : std::initializer_list<QWidget *>{sbAlterarVariosCR, sbBaixarEmLote,
                                                       sbEstornarPagamento})
        w->setVisible(NivelIncluir);
    tbtnAlterar->setVisible(false);
    AtualizarTotais();
    ajustaImprimir();
}

void TfLancamentosAReceber::rgTipoPesquisaClick()
{
    const bool periodo = rgTipoPesquisa->itemIndex() != 1;
    for (QWidget *w : std::initializer_list<QWidget *>{cbxCampos, cboxTipoConsulta, edtPesquisa})
        w->setVisible(!periodo);
    for (QWidget *w : std::initializer_list<QWidget *>{dtpInicio, dtpFinal})
        w->setEnabled(periodo);
}

void TfLancamentosAReceber::bbLocalizarClick()
{
    QString filtros;
    const int tipo = cboxFiltro->currentIndex();
    if (tipo > 0 && tipo < ListarCampoTipoDocumento.size())
        filtros += QStringLiteral(" and LAR.ID_TIPO_DOCUMENTO = %1").arg(ListarCampoTipoDocumento[tipo]);
    if (cboxFiltroSaldo->currentIndex() == 1)
        filtros += QStringLiteral(" and") + kSaldo + QStringLiteral("> 0 ");
    else if (cboxFiltroSaldo->currentIndex() == 2)
        filtros += QStringLiteral(" and") + kSaldo + QStringLiteral("<= 0 ");
    filtros += QStringLiteral(" And LAR.ID_EMPRESA=%1").arg(empresa());

    if (rgTipoPesquisa->itemIndex() != 1) {
        if (dtpFinal->date() < dtpInicio->date()) {
            Messages::warning(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
            dtpInicio->setFocus();
            abortSilently();
        }
        DMClient2->SelecionarLancamento_A_Receber_Periodo(
            QStringLiteral("LAR.DT_VENCIMENTO"), dtpInicio->date(), dtpFinal->date(), filtros,
            QStringLiteral(" Order By LAR.DT_VENCIMENTO,C.NOME"), campoNome());
    } else {
        // The column comes from the fixed list; the typed text is a parameter.
        QString coluna;
        const QString escolha = cbxCampos->currentText().toUpper();
        for (const CampoPesquisa &c : kCampos)
            if (escolha == QString::fromUtf8(c.nome).toUpper())
                coluna = QString::fromLatin1(c.coluna);
        QString condicao;
        QVariantList parametros;
        const QString texto = edtPesquisa->text().toUpper();
        if (!coluna.isEmpty()) {
            switch (cboxTipoConsulta->currentIndex()) {
            case 0:
                condicao = QStringLiteral(" and Upper(%1) = :pa0 ").arg(coluna);
                parametros << texto;
                break;
            case 2:
                condicao = QStringLiteral(" and Upper(%1) like :pa0 ").arg(coluna);
                parametros << texto + QLatin1Char('%');
                break;
            default:
                condicao = QStringLiteral(" and Upper(%1) like :pa0 ").arg(coluna);
                parametros << QLatin1Char('%') + texto + QLatin1Char('%');
                break;
            }
        }
        DMClient2->SelecionarLancamento_A_Receber(condicao + filtros,
                                                  QStringLiteral(" Order By LAR.DT_VENCIMENTO,C.NOME "),
                                                  campoNome(), parametros);
    }
    AtualizarTotais();
}

void TfLancamentosAReceber::AtualizarTotais()
{
    ClientDataSet *ds = consulta();
    int quantidade = 0;
    double aReceber = 0, recebido = 0, saldo = 0;
    if (ds->active()) {
        const Field *fValor = campo(ds, "VALOR");
        const Field *fPago = campo(ds, "TOTAL_PAGO");
        const Field *fSaldo = campo(ds, "xSaldoAPagar");
        quantidade = ds->recordCount();
        for (int r = 0; r < quantidade; ++r) {
            aReceber += ds->valueAt(r, fValor).toDouble();
            recebido += ds->valueAt(r, fPago).toDouble();
            saldo += ds->valueAt(r, fSaldo).toDouble();
        }
    }
    LQtdLancamentos->setText(QString::number(quantidade));
    LTotalAReceber->setText(moeda(aReceber));
    LTotalRecebido->setText(moeda(recebido));
    LTotalSaldo->setText(moeda(saldo));
    mostraQuantidade();
}

void TfLancamentosAReceber::carregarPagamentos()
{
    ClientDataSet *ds = consulta();
    if (vazio(ds)) {
        if (pagamentos()->active())
            pagamentos()->close();
        return;
    }
    DMClient2->SelecionarLancamento_Receber_Cupom_PG(campo(ds, "ID")->asInteger(),
                                                     campo(ds, "ID_EMPRESA")->asInteger());
}

void TfLancamentosAReceber::AtualizarTelaCadastro()
{
    carregarPagamentos();
    ClientDataSet *ds = consulta();
    const double saldo = saldoAtual();
    DBEditValor->setText(vazio(ds) ? QString() : campo(ds, "VALOR")->displayText());
    DBEditValorSaldo->setText(vazio(ds) ? QString() : campo(ds, "xSaldoAPagar")->displayText());
    Pagamento->setSaldo(saldo);
    PaymentFields::escrever(Pagamento->edtSaldoARestar, saldo, 2);

    // What the payments add up to.
    double juros = 0, multa = 0, pago = 0, desconto = 0;
    ClientDataSet *pg = pagamentos();
    if (pg->active()) {
        const Field *fJ = campo(pg, "VALOR_JUROS"), *fM = campo(pg, "VALOR_MULTA"),
                    *fP = campo(pg, "VALOR"), *fD = campo(pg, "VALOR_DESCONTO");
        for (int r = 0; r < pg->recordCount(); ++r) {
            juros += pg->valueAt(r, fJ).toDouble();
            multa += pg->valueAt(r, fM).toDouble();
            pago += pg->valueAt(r, fP).toDouble();
            desconto += pg->valueAt(r, fD).toDouble();
        }
    }
    LTotalJuros->setText(valor(juros));
    LTotalMulta->setText(valor(multa));
    LTotalPago->setText(valor(pago));
    LTotalDesconto->setText(valor(desconto));

    const ReceivableCharges::Settings cfg = configuracoes();
    lblCarencia->setText(QStringLiteral("Dias de Carência : %1").arg(cfg.diasCarencia));
    if (vazio(ds)) {
        lblDias->clear();
        lblStatus->clear();
        imgStatus->clear();
        return;
    }
    const QDate vencimento = campo(ds, "DT_VENCIMENTO")->asDate();
    const QDate hoje = DMClient2->agora().date();
    const int dias = std::abs(DiasEntreDatas(vencimento, hoje));
    if (hoje > vencimento) {
        lblDias->setText(QStringLiteral("Dias de atraso : ( %1 )").arg(dias));
        lblDias->setStyleSheet(QStringLiteral("color: red;"));
    } else {
        lblDias->setText(QStringLiteral("Dias adiantado : ( %1 )").arg(dias));
        lblDias->setStyleSheet(QStringLiteral("color: blue;"));
    }
    // The balance as two decimals show it: 0,004 is paid.
    const bool aberto =
        Format::parseDecimal(Format::formatFloat(QStringLiteral("0.00"), saldo)) > 0;
    lblStatus->setText(aberto ? QStringLiteral("Vencimento em Aberto.")
                              : QStringLiteral("Vencimento Pago."));
    lblStatus->setStyleSheet(aberto ? QStringLiteral("color: red;") : QStringLiteral("color: green;"));
    imgStatus->setPixmap(AppLook::icon(aberto ? QStringLiteral("dialog-warning")
                                              : QStringLiteral("dialog-information"))
                             .pixmap(24, 24));
}

void TfLancamentosAReceber::VisualizarEditsPagamentos(bool mostrar)
{
    Pagamento->setVisible(mostrar);
    GroupBox1->setVisible(mostrar);
}

void TfLancamentosAReceber::ajustaImprimir()
{
    ac_imprimir->setEnabled(Paginas->currentWidget() == pagCadastro && NivelImprimir
                            && !pagamentos()->isEditing());
}

void TfLancamentosAReceber::pagCadastroShow()
{
    ajustaImprimir();
}

void TfLancamentosAReceber::pagConsultaShow()
{
    ajustaImprimir();
}

void TfLancamentosAReceber::reabrirConsulta(int id)
{
    ClientDataSet *ds = consulta();
    if (ds->active())
        ds->refresh();
    ds->locate(QStringLiteral("ID"), id);
    AtualizarTotais();
    if (Paginas->currentWidget() == pagCadastro)
        AtualizarTelaCadastro();
}

// --- viewing and navigating -----------------------------------------------------------------

void TfLancamentosAReceber::ac_visualizarExecute()
{
    if (Paginas->currentWidget() == pagConsulta && vazio(consulta())) {
        Messages::information(QStringLiteral("Nenhum registro a ser visualizado."));
        return;
    }
    VisualizarEditsPagamentos(false);
    TfFormBase::ac_visualizarExecute();
    PaginaExtra->setVisible(false);
    if (Paginas->currentWidget() == pagCadastro)
        AtualizarTelaCadastro();
    ajustaImprimir();
}

void TfLancamentosAReceber::ac_nav_primeiroExecute()
{
    if (consulta()->active())
        consulta()->first();
    if (Paginas->currentWidget() == pagCadastro)
        AtualizarTelaCadastro();
}

void TfLancamentosAReceber::ac_nav_anteriorExecute()
{
    if (consulta()->active())
        consulta()->prior();
    if (Paginas->currentWidget() == pagCadastro)
        AtualizarTelaCadastro();
}

void TfLancamentosAReceber::ac_nav_proximoExecute()
{
    if (consulta()->active())
        consulta()->next();
    if (Paginas->currentWidget() == pagCadastro)
        AtualizarTelaCadastro();
}

void TfLancamentosAReceber::ac_nav_ultimoExecute()
{
    if (consulta()->active())
        consulta()->last();
    if (Paginas->currentWidget() == pagCadastro)
        AtualizarTelaCadastro();
}

void TfLancamentosAReceber::filtroRapido()
{
    bool ok = false;
    const int id = edtFiltroID->text().trimmed().toInt(&ok);
    if (!ok || vazio(consulta()) || !consulta()->locate(QStringLiteral("ID"), id))
        Messages::information(QStringLiteral("Nenhum registro encontrado para o Filtro !"));
}

void TfLancamentosAReceber::sbFiltraIDClick()
{
    filtroRapido();
}

void TfLancamentosAReceber::edtFiltroIDKeyPress()
{
    filtroRapido();
}

// --- settling -------------------------------------------------------------------------------

void TfLancamentosAReceber::ac_incluirExecute()
{
    if (vazio(consulta())) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum Registro para ser Pago / Baixado."));
        abortSilently();
    }
    DMClient->RetornaIDFixoPlanoConta_Conta_Receber();
    carregarPagamentos();
    if (!(Format::parseDecimal(Format::formatFloat(QStringLiteral("0.00"), saldoAtual())) > 0)) {
        Messages::warning(
            QStringLiteral("Atenção...\nLançamento já Saldado, não pode ser mais pago."));
        abortSilently();
    }
    AtualizarTelaCadastro();
    TfFormBase::ac_incluirExecute();
    PaginaExtra->setVisible(false);
    ClientDataSet *pg = pagamentos();
    for (const char *zero : {"TAXA_JUROS", "VALOR_JUROS", "TAXA_MULTA", "VALOR_MULTA",
                             "TAXA_DESCONTO", "VALOR_DESCONTO", "TAXA_OUTROS", "VALOR_OUTROS",
                             "TAXA_HONORARIOS", "VALOR_HONORARIOS"})
        campo(pg, zero)->setAsFloat(0);
    const QDate hoje = DMClient2->agora().date();
    campo(pg, "DT_PAGAMENTO")->setAsDate(hoje);
    JvDBDateEditPagamento->setDate(hoje);
    dblTipoPagamento->setCurrentIndex(-1);
    Pagamento->zerar();
    PreencherDados_Edit();
    VisualizarEditsPagamentos(true);
    dblTipoPagamento->setFocus();
}

void TfLancamentosAReceber::PreencherDados_Edit()
{
    ClientDataSet *ds = consulta();
    if (vazio(ds) || !pagamentos()->isEditing())
        return;
    Pagamento->setSaldo(saldoAtual());
    Pagamento->propor(campo(ds, "DT_VENCIMENTO")->asDate(), JvDBDateEditPagamento->date(),
                      configuracoes());
    lblCarencia->setText(Pagamento->lblCarencia->text());
    lblDias->setText(Pagamento->lblDias->text());
    lblDias->setStyleSheet(Pagamento->lblDias->styleSheet());
}

void TfLancamentosAReceber::ac_salvarExecute()
{
    ClientDataSet *ds = consulta();
    ClientDataSet *pg = pagamentos();
    if (!pg->isEditing() || vazio(ds))
        return;
    Pagamento->conferirValor();
    if (dblTipoPagamento->currentIndex() < 0) {
        Messages::warning(QStringLiteral("Atenção...\nO campo Tipo de Pagamento deve ser informado."));
        dblTipoPagamento->setFocus();
        abortSilently();
    }
    const QDate data = JvDBDateEditPagamento->date();
    if (!confirmarDataSeguranca(data))
        abortSilently();
    const int plano = DMClient->RetornaIDFixoPlanoConta_Conta_Receber();
    Destino destino = Destino::Caixa;
    if (!escolherDestino(destino))
        abortSilently();

    Titulo t;
    t.id = campo(ds, "ID")->asInteger();
    t.idEmpresa = campo(ds, "ID_EMPRESA")->asInteger();
    t.nomeCliente = campo(ds, "NOME")->asString();
    t.vencimento = campo(ds, "DT_VENCIMENTO")->asDate();
    t.parcela = campo(ds, "PARCELA")->asInteger();
    t.parcelaDe = campo(ds, "PARCELA_DE")->asInteger();
    t.numDocumento = campo(ds, "NUM_DOCUMENTO")->asString();
    t.numNota = campo(ds, "NUM_NOTA")->asInteger();
    t.tipoLancamento = campo(ds, "TIPO_LANCAMENTO")->asString();
    ReceivableSettlement::Pagamento p = Pagamento->pagamento();
    p.data = data;
    p.idTipoPagamento = dblTipoPagamento->currentData().toInt();
    const int id = baixar(t, p, destino, plano, [&] {
        return lancarExtratoCredito(p.valor, t.nomeCliente, documentoExtrato(t), data, plano);
    });
    if (id == 0)
        abortSilently(); // the payment stays on screen to be corrected or cancelled
    pg->cancel();
    GroupBox1->setEnabled(false);
    VisualizarEditsPagamentos(false);
    showPage(pagConsulta);
    reabrirConsulta(t.id);
    carregarPagamentos();
    ajustaFoco();
}

void TfLancamentosAReceber::ac_cancelarExecute()
{
    VisualizarEditsPagamentos(false);
    TfFormBase::ac_cancelarExecute();
    carregarPagamentos();
}

// --- reversing ------------------------------------------------------------------------------

void TfLancamentosAReceber::sbEstornarPagamentoClick()
{
    ClientDataSet *pg = pagamentos();
    if (vazio(pg) || pg->isEditing()) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum Registro para ser Excluido."));
        abortSilently();
    }
    const int idReceber = idAtual();
    if (!estornar(campo(pg, "ID")->asInteger()))
        abortSilently();
    reabrirConsulta(idReceber);
    VisualizarEditsPagamentos(false);
}

// --- edit, delete, recalculation ------------------------------------------------------------

void TfLancamentosAReceber::ac_alterarExecute()
{
    ClientDataSet *ds = consulta();
    if (vazio(ds)) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum Registro para ser Alterado."));
        abortSilently();
    }
    const int id = campo(ds, "ID")->asInteger();
    const int cliente = campo(ds, "ID_CLIENTE")->asInteger();
    DMClient2->SelecionarLancamento_Receber_PorID(id, campo(ds, "ID_EMPRESA")->asInteger());
    bool confirmou = false;
    {
        TfLancamentosAReceberCad cad(this);
        cad.bInserir = false;
        cad.iID = id;
        cad.id_cliente = cliente;
        ModalRunner::exec(&cad);
        confirmou = cad.bConfirmar;
    }
    if (confirmou) {
        DMClient2->SelecionarLancamento_Receber_Cupom_IDCliente(
            cliente, QStringLiteral("  and ID_EMPRESA = %1 and (VALOR + TOTAL_MULTA + TOTAL_JUROS + "
                                    "TOTAL_OUTROS + TOTAL_HONORARIOS - TOTAL_DESCONTO - "
                                    "TOTAL_PAGO) > 0  ")
                         .arg(empresa()));
        Messages::information(QStringLiteral("Registro alterado com sucesso."));
    }
    bbLocalizarClick();
    consulta()->locate(QStringLiteral("ID"), id);
    if (Paginas->currentWidget() == pagCadastro)
        AtualizarTelaCadastro();
}

void TfLancamentosAReceber::ac_excluirExecute()
{
    ClientDataSet *ds = consulta();
    if (vazio(ds)) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum Registro para ser Excluido."));
        abortSilently();
    }
    if (!senhaMaster())
        abortSilently();
    DMClient2->ExcluirRegContasAReceber(campo(ds, "ID")->asInteger(),
                                        campo(ds, "ID_EMPRESA")->asInteger(), IDUsuario);
    VisualizarEditsPagamentos(false);
    showPage(pagConsulta);
    bbLocalizarClick();
    Messages::information(QStringLiteral("Atenção...\nRegistro excluido com sucesso."));
}

void TfLancamentosAReceber::ac_recalculartotaisExecute()
{
    ClientDataSet *ds = consulta();
    if (vazio(ds))
        return;
    const int id = campo(ds, "ID")->asInteger();
    DMClient2->SelecionarLancamento_Receber_Cupom_PG(id, campo(ds, "ID_EMPRESA")->asInteger());
    if (!DMClient2->RecalcularTotaisLancamento_A_Receber(id))
        abortSilently();
    reabrirConsulta(id);
    Messages::information(QStringLiteral("Totais recalculados com sucesso."));
}

// --- prints ---------------------------------------------------------------------------------

void TfLancamentosAReceber::ac_imprimirExecute()
{
    ClientDataSet *ds = consulta();
    ClientDataSet *pg = pagamentos();
    if (vazio(ds) || Paginas->currentWidget() != pagCadastro)
        return;
    if (vazio(pg)) {
        Messages::information(QStringLiteral("Nenhum registro de pagamento a ser visualizado."));
        return;
    }
    // A rent receivable prints the rent receipt of the real-estate module; any other one the
    // receipt of the selected payment.
    int contrato = 0, imovel = 0;
    ServicosAluguel &aluguel = ServicosAluguel::instancia();
    if (!tipoProprio(campo(ds, "TIPO_LANCAMENTO")->asString())
        && aluguel.contrato(campo(ds, "ID_EMPRESA")->asInteger(), campo(ds, "NUM_NOTA")->asInteger(),
                            contrato, imovel)) {
        aluguel.imprimirRecibo(campo(ds, "ID_EMPRESA")->asInteger(),
                               campo(ds, "ID_CLIENTE")->asInteger(),
                               campo(pg, "DT_PAGAMENTO")->asDate());
        return;
    }
    TfRelComprovantePagtoAReceber recibo;
    TfRelComprovantePagtoAReceber::Dados d;
    d.id = campo(ds, "ID")->asInteger();
    d.parcela = campo(ds, "PARCELA")->asInteger();
    d.parcelaDe = campo(ds, "PARCELA_DE")->asInteger();
    d.idCliente = campo(ds, "ID_CLIENTE")->asInteger();
    d.nomeCliente = campo(ds, "NOME")->asString();
    d.vencimento = campo(ds, "DT_VENCIMENTO")->asDate();
    d.valorOriginal = campo(ds, "VALOR")->asFloat();
    d.pagamento = campo(pg, "DT_PAGAMENTO")->asDate();
    d.valorPago = campo(pg, "VALOR")->asFloat();
    d.desconto = campo(pg, "VALOR_DESCONTO")->asFloat();
    d.juros = campo(pg, "VALOR_JUROS")->asFloat();
    d.multa = campo(pg, "VALOR_MULTA")->asFloat();
    d.saldo = saldoAtual();
    d.tipoPagamento = campo(pg, "lookupTipoPagamento")->asString();
    recibo.preencher(d);
    recibo.PreviewModal(this);
}

void TfLancamentosAReceber::sbImprimirPagtosLancamentoClick()
{
    ClientDataSet *ds = consulta();
    ClientDataSet *pg = pagamentos();
    if (vazio(ds) || vazio(pg) || pg->isEditing()) {
        Messages::information(QStringLiteral("Nenhum Registro a ser Visualizado."));
        abortSilently();
    }
    TfRelLancamentosAReceberPagamentos rel;
    rel.setDataSet(pg);
    rel.rlID->Caption = campo(ds, "ID")->asString();
    rel.rlIDCliente->Caption = campo(ds, "ID_CLIENTE")->asString();
    rel.rlNomeCliente->Caption = campo(ds, "NOME")->asString();
    rel.rlTipoDocumento->Caption = campo(ds, "TIPODEDOCUMENTOS")->asString();
    rel.rlParcela->Caption = campo(ds, "PARCELA")->asString();
    rel.rlParcelaDe->Caption = campo(ds, "PARCELA_DE")->asString();
    rel.rlVencimento->Caption = dataTexto(campo(ds, "DT_VENCIMENTO")->asDate());
    rel.rlValor->Caption = valor(campo(ds, "VALOR")->asFloat());
    rel.rlTotalAReceber->Caption = valor(campo(ds, "xTotalAPagar")->asFloat());
    rel.rlTotalRecebido->Caption = valor(campo(ds, "xTotal_Pago")->asFloat());
    rel.rlSaldo->Caption = valor(campo(ds, "xSaldoAPagar")->asFloat());
    const Field *ult = campo(ds, "DT_ULT_PAGTO");
    rel.rlUltPagamento->Caption = ult->isNull() ? QString() : dataTexto(ult->asDate());
    const int atual = pg->recNo();
    rel.PreviewModal(this);
    pg->setRecNo(atual);
}

void TfLancamentosAReceber::sbRelResumoPeriodoClick()
{
    ClientDataSet *ds = consulta();
    if (vazio(ds)) {
        Messages::warning(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        abortSilently();
    }
    TfRelLancamentosAReceber rel;
    rel.setDataSet(ds);
    rel.RLLabelPeriodo->Caption = QStringLiteral("Período de : ") + dataTexto(dtpInicio->date())
                                  + QStringLiteral(" à ") + dataTexto(dtpFinal->date())
                                  + QStringLiteral("  - Filtro de Documento : ")
                                  + cboxFiltro->currentText()
                                  + QStringLiteral("  - Filtro de Saldo : ")
                                  + cboxFiltroSaldo->currentText();
    const int id = idAtual();
    rel.PreviewModal(this);
    ds->locate(QStringLiteral("ID"), id);
}

// --- batch settlement and bulk change -------------------------------------------------------

void TfLancamentosAReceber::sbBaixarEmLoteClick()
{
    QFile::remove(TfLancamentosAReceber_BaixaEmLote::arquivoLista());
    bool confirmou = false;
    {
        TfLancamentosAReceber_BaixaEmLote lote(this);
        ModalRunner::exec(&lote);
        confirmou = lote.bConfirmar;
    }
    if (confirmou)
        bbLocalizarClick();
}

void TfLancamentosAReceber::sbAlterarVariosCRClick()
{
    {
        TfAlterarVariosCR alterar(this);
        ModalRunner::exec(&alterar);
    }
    bbLocalizarClick();
}

static const bool registeredScreen = ScreenRegistry::add<TfLancamentosAReceber>();
