#include "finance/accounts/payables/LancamentosAPagar.h"

#include "core/Mensagem.h"
#include "core/ParamRelDinamico.h"
#include "core/ScreenRegistry.h"
#include "core/SenhaMaster.h"
#include "core/Utilities.h"
#include "data/DMClient.h"
#include "data/DMClient2.h"
#include "finance/accounts/payables/LancamentosAPagarCad.h"
#include "finance/accounts/payables/LancamentosAPagar_BaixaEmLote.h"
#include "finance/accounts/payables/PayableSettlement.h"
#include "finance/accounts/payables/RelLancamentosAPagar.h"
#include "finance/accounts/receivables/PaymentFields.h"
#include "finance/accounts/receivables/RelComprovantePagtoAReceber.h"
#include "finance/banking/cheques/ConsultaChequesInternos.h"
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
#include "reports/DMRelClient.h"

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

using namespace PayableSettlement;

namespace {

struct CampoPesquisa
{
    const char *nome;
    const char *coluna;
};
const CampoPesquisa kCampos[] = {
    {"Nome Fantasia", "F.NOMEFANTASIA"},
    {"Razão Social", "F.RAZAOSOCIAL"},
    {"ID do Fornecedor", "LAP.ID_FORNECEDOR"},
    {"CPF do Fornecedor", "F.CPF"},
    {"CNPJ do Fornecedor", "F.CNPJ"},
    {"Numero da Nota", "LAP.NUM_NOTA"},
    {"Numero do Documento", "LAP.NUM_DOCUMENTO"},
};

const QString kSaldo = QStringLiteral(
    " (LAP.VALOR + LAP.TOTAL_MULTA + LAP.TOTAL_JUROS - LAP.TOTAL_DESCONTO - LAP.TOTAL_PAGO) ");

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
    return DMClient2->cdsConsulta_A_Pagar;
}

ClientDataSet *pagamentos()
{
    return DMClient2->cdsLancamento_A_Pagar_PG;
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

void janelaPagar(const QString &texto)
{
    Messages::bringApplicationToFront();
    TfrmMensagem j;
    j.lblMensagem->setText(texto);
    j.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
    j.sLabel009Mens->setText(QStringLiteral("Modulo - CONTAS À PAGAR"));
    j.BBOK->setVisible(true);
    ModalRunner::exec(&j);
}

// A balance as two decimals show it: 0,004 is paid.
bool emAberto(double saldo)
{
    return Format::parseDecimal(Format::formatFloat(QStringLiteral("0.00"), saldo)) > 0;
}

} // namespace

TfLancamentosAPagar::TfLancamentosAPagar(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fLancamentosAPagar"));
    setWindowTitle(QStringLiteral("Contas à Pagar"));
    setDsPrinc(pagamentos());
    Grid->setDataSet(consulta());
    GridExportacao = Grid;
    Grid->dataModel()->setColumns(
        {QStringLiteral("xAutorizado"), QStringLiteral("NOMEFANTASIA"), QStringLiteral("PARCELA"),
         QStringLiteral("PARCELA_DE"), QStringLiteral("DT_VENCIMENTO"), QStringLiteral("VALOR"),
         QStringLiteral("xTotalAPagar"), QStringLiteral("xTotal_Pago"),
         QStringLiteral("xSaldoAPagar"), QStringLiteral("NUM_NOTA"),
         QStringLiteral("NUM_DOCUMENTO"), QStringLiteral("DT_ULT_PAGTO"),
         QStringLiteral("TIPODEDOCUMENTOS"), QStringLiteral("DT_EMISSAO")},
        {QStringLiteral("Autorizado"), QStringLiteral("Nome Fantasia"), QStringLiteral("Parcela"),
         QStringLiteral("De"), QStringLiteral("Dt.Vencimento"), QStringLiteral("Valor"),
         QStringLiteral("Total a Pagar"), QStringLiteral("Total Pago"),
         QStringLiteral("Saldo a Pagar"), QStringLiteral("Núm. Nota"),
         QStringLiteral("Documento"), QStringLiteral("Dt.Últ.Pagto."),
         QStringLiteral("Tipo de Documento"), QStringLiteral("Dt.Emissão")});
    ac_incluir->setText(QStringLiteral("&Pagar"));
    ac_imprimir->setText(QStringLiteral("Recibo"));

    // --- search page ------------------------------------------------------------------------
    auto *filtros = new QHBoxLayout;
    rgTipoPesquisa = new RadioGroup(QStringLiteral(" Tipo de Pesquisa : "), pagConsulta);
    rgTipoPesquisa->setObjectName(QStringLiteral("rgTipoPesquisa"));
    rgTipoPesquisa->setItems({QStringLiteral("Período"), QStringLiteral("Campos")});
    rgTipoPesquisa->setItemIndex(0);
    filtros->addWidget(rgTipoPesquisa);
    auto data = [](QWidget *pai, const char *nome) {
        auto *d = new QDateEdit(pai);
        d->setObjectName(QString::fromLatin1(nome));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return d;
    };
    dtpInicio = data(pagConsulta, "dtpInicio");
    dtpFinal = data(pagConsulta, "dtpFinal");
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Período de :"), pagConsulta));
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
    LTotalAPagar = total(1, 0, QStringLiteral("Total A Pagar :"), "LTotalAPagar");
    LTotalPago = total(0, 2, QStringLiteral("Total Pago :"), "LTotalPago");
    LTotalSaldo = total(1, 2, QStringLiteral("Total Saldo :"), "LTotalSaldo");
    rodape->setColumnStretch(4, 1);
    auto botao = [this](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, pagConsulta);
        b->setObjectName(QString::fromLatin1(nome));
        return b;
    };
    sbBaixarEmLote = botao("sbBaixarEmLote", QStringLiteral("Baixar Contas em Lote"));
    sbBaixarEmLote->setToolTip(QStringLiteral("Filtro rápido para registros já selecionados em tela."));
    sbRelResumoPeriodo = botao("sbRelResumoPeriodo", QStringLiteral("Relatório do Período"));
    sbAutorizar = botao("sbAutorizar", QStringLiteral("Autorizar Pagamento"));
    rodape->addWidget(sbBaixarEmLote, 0, 5);
    rodape->addWidget(sbAutorizar, 1, 5);
    rodape->addWidget(sbRelResumoPeriodo, 0, 6);
    if (auto *pagina = qobject_cast<QBoxLayout *>(pagConsulta->layout()))
        pagina->addLayout(rodape);

    // --- data page: the payable, its payments, the payment fields -----------------------------
    QWidget *conteudo = GroupBox1->parentWidget();
    auto *cadastro = qobject_cast<QVBoxLayout *>(conteudo->layout());
    auto *dados = new QGroupBox(QStringLiteral("  Lançamento a Pagar  "), conteudo);
    dados->setObjectName(QStringLiteral("gbLancamento"));
    auto *grade = new QGridLayout(dados);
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
    DBEditIDFornecedor = somenteLeitura("DBEditIDFornecedor", "ID_FORNECEDOR", 70);
    DBEditNomeFornecedor = somenteLeitura("DBEditNomeFornecedor", "NOMEFANTASIA", 300);
    DBEditObs = somenteLeitura("DBEditObs", "OBS", 520);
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
    auto *fornecedor = new QHBoxLayout;
    fornecedor->addWidget(DBEditIDFornecedor);
    fornecedor->addWidget(DBEditNomeFornecedor);
    grade->addWidget(new QLabel(QStringLiteral("Fornecedor"), dados), 3, 0);
    grade->addLayout(fornecedor, 3, 1, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Observações"), dados), 4, 0);
    grade->addWidget(DBEditObs, 4, 1, 1, 3);
    imgStatus = new QLabel(dados);
    imgStatus->setObjectName(QStringLiteral("imgStatus"));
    LStatus = new QLabel(dados);
    LStatus->setObjectName(QStringLiteral("LStatus"));
    QFont negrito = LStatus->font();
    negrito.setBold(true);
    negrito.setPointSizeF(negrito.pointSizeF() * 1.15);
    LStatus->setFont(negrito);
    auto *status = new QHBoxLayout;
    status->addWidget(imgStatus);
    status->addWidget(LStatus, 1);
    grade->addLayout(status, 3, 4, 1, 2);
    grade->setColumnStretch(6, 1);

    // The own cheque of the payment being entered or of the payment clicked.
    auto *cheque = new QGroupBox(QStringLiteral("Dados Cheque :"), conteudo);
    cheque->setObjectName(QStringLiteral("gbCheque"));
    cheque->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto *chequeLayout = new QGridLayout(cheque);
    auto chequeEdit = [cheque](const char *nome, int largura) {
        auto *e = new QLineEdit(cheque);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaximumWidth(largura);
        return e;
    };
    DBEditIDCheque = chequeEdit("DBEditIDCheque", 80);
    sbConsultaCheque = new QPushButton(QStringLiteral("..."), cheque);
    sbConsultaCheque->setObjectName(QStringLiteral("sbConsultaCheque"));
    sbConsultaCheque->setMaximumWidth(30);
    edtContaCheque = chequeEdit("edtContaCheque", 110);
    edtNumCheque = chequeEdit("edtNumCheque", 80);
    edtValorCheque = chequeEdit("edtValorCheque", 90);
    edtEmissaoCheque = chequeEdit("edtEmissaoCheque", 90);
    for (QLineEdit *e : {edtContaCheque, edtNumCheque, edtValorCheque, edtEmissaoCheque})
        e->setReadOnly(true);
    chequeLayout->addWidget(new QLabel(QStringLiteral("ID Cheque  :"), cheque), 0, 0);
    auto *idCheque = new QHBoxLayout;
    idCheque->addWidget(DBEditIDCheque);
    idCheque->addWidget(sbConsultaCheque);
    chequeLayout->addLayout(idCheque, 0, 1);
    chequeLayout->setRowStretch(5, 1);
    chequeLayout->addWidget(new QLabel(QStringLiteral("Nº da Conta"), cheque), 1, 0);
    chequeLayout->addWidget(edtContaCheque, 1, 1);
    chequeLayout->addWidget(new QLabel(QStringLiteral("Nº do Cheque"), cheque), 2, 0);
    chequeLayout->addWidget(edtNumCheque, 2, 1);
    chequeLayout->addWidget(new QLabel(QStringLiteral("Valor"), cheque), 3, 0);
    chequeLayout->addWidget(edtValorCheque, 3, 1);
    chequeLayout->addWidget(new QLabel(QStringLiteral("Emissão"), cheque), 4, 0);
    chequeLayout->addWidget(edtEmissaoCheque, 4, 1);

    auto *listaPagamentos = new QGroupBox(QStringLiteral("  Pagamentos  "), conteudo);
    listaPagamentos->setObjectName(QStringLiteral("gbPagamentos"));
    auto *pagLayout = new QVBoxLayout(listaPagamentos);
    JvDBUltimGrid3 = new DataGrid(listaPagamentos);
    JvDBUltimGrid3->setObjectName(QStringLiteral("JvDBUltimGrid3"));
    JvDBUltimGrid3->setDataSet(pagamentos());
    JvDBUltimGrid3->dataModel()->setColumns(
        {QStringLiteral("DT_PAGAMENTO"), QStringLiteral("PARCELA_PG"), QStringLiteral("VALOR"),
         QStringLiteral("TAXA_DESCONTO"), QStringLiteral("VALOR_DESCONTO"),
         QStringLiteral("TAXA_JUROS"), QStringLiteral("VALOR_JUROS"),
         QStringLiteral("TAXA_MULTA"), QStringLiteral("VALOR_MULTA"), QStringLiteral("DIAS_PG"),
         QStringLiteral("lookupTipoPagamento"), QStringLiteral("lookupPlanoConta")},
        {QStringLiteral("Dt.Pagamento"), QStringLiteral("Pagto. Nº"),
         QStringLiteral("Valor Pago"), QStringLiteral("Taxa Desc."),
         QStringLiteral("Valor Desconto"), QStringLiteral("Taxa Juros"),
         QStringLiteral("Valor Juros"), QStringLiteral("Taxa Multa"),
         QStringLiteral("Valor Multa"), QStringLiteral("Dias"),
         QStringLiteral("Tipo de Pagamento"), QStringLiteral("Plano de Contas")});
    JvDBUltimGrid3->setReadOnly(true);
    JvDBUltimGrid3->setMinimumHeight(100);
    pagLayout->addWidget(JvDBUltimGrid3, 1);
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
    LTotalDesconto = totalPg(QStringLiteral("Total Desconto"), "LTotalDesconto");
    LTotalJuros = totalPg(QStringLiteral("Total Juros"), "LTotalJuros");
    LTotalMulta = totalPg(QStringLiteral("Total Multa"), "LTotalMulta");
    LTotalPagoLanc = totalPg(QStringLiteral("Total Pago"), "LTotalPagoLanc");
    totaisPg->addStretch(1);
    sbEstornarPagamento =
        new QPushButton(QStringLiteral("Estornar Pagto. selecionado"), listaPagamentos);
    sbEstornarPagamento->setObjectName(QStringLiteral("sbEstornarPagamento"));
    sbImprimirPagtosLancamento =
        new QPushButton(QStringLiteral("Relatório de Pagto. Vencimento"), listaPagamentos);
    sbImprimirPagtosLancamento->setObjectName(QStringLiteral("sbImprimirPagtosLancamento"));
    totaisPg->addWidget(sbEstornarPagamento);
    totaisPg->addWidget(sbImprimirPagtosLancamento);
    pagLayout->addLayout(totaisPg);

    // While a payment is entered its fields stand beside the payable, so the page fits.
    cadastro->removeWidget(GroupBox1);
    auto *linhaTopo = new QHBoxLayout;
    linhaTopo->addWidget(dados, 1);
    linhaTopo->addWidget(cheque);
    linhaTopo->addWidget(GroupBox1);
    cadastro->insertLayout(0, linhaTopo);
    cadastro->insertWidget(1, listaPagamentos, 1);

    GroupBox1->setTitle(QStringLiteral("  Dados para Pagamento : "));
    auto *pgLayout = new QVBoxLayout(GroupBox1);
    auto *pgCampos = new QGridLayout;
    JvDBDateEditPagamento = data(GroupBox1, "JvDBDateEditPagamento");
    dblTipoPagamento = new QComboBox(GroupBox1);
    dblTipoPagamento->setObjectName(QStringLiteral("dblTipoPagamento"));
    dblTipoPagamento->setMinimumWidth(200);
    DBLboxPlano_Contas = new QComboBox(GroupBox1);
    DBLboxPlano_Contas->setObjectName(QStringLiteral("DBLboxPlano_Contas"));
    DBLboxPlano_Contas->setMinimumWidth(200);
    pgCampos->addWidget(new QLabel(QStringLiteral("Data do Pagamento"), GroupBox1), 0, 0);
    pgCampos->addWidget(JvDBDateEditPagamento, 0, 1);
    pgCampos->addWidget(new QLabel(QStringLiteral("Tipo de Pagamento"), GroupBox1), 1, 0);
    pgCampos->addWidget(dblTipoPagamento, 1, 1);
    pgCampos->addWidget(new QLabel(QStringLiteral("Plano de Contas"), GroupBox1), 2, 0);
    pgCampos->addWidget(DBLboxPlano_Contas, 2, 1);
    pgCampos->setColumnStretch(2, 1);
    pgLayout->addLayout(pgCampos);
    Pagamento = new PaymentFields(false, GroupBox1);
    Pagamento->ocultarExtras();
    Pagamento->lblCarencia->setVisible(false);
    Pagamento->lblDias->setVisible(false);
    pgLayout->addWidget(Pagamento);
    pgLayout->addStretch(1);
    PaginaExtra->setVisible(false);
    VisualizarEditsPagamentos(false);

    ac_recalculartotais = new QAction(QStringLiteral("Recalcular"), this);
    ac_recalculartotais->setObjectName(QStringLiteral("ac_recalculartotais"));
    ac_recalculartotais->setIcon(AppLook::icon(QStringLiteral("view-refresh")));
    Handlers::onTriggered(ac_recalculartotais, this, &TfLancamentosAPagar::ac_recalculartotaisExecute);
    addAction(ac_recalculartotais);

    Handlers::connect(rgTipoPesquisa, &RadioGroup::itemIndexChanged, this,
                      [this] { rgTipoPesquisaClick(); });
    Handlers::connect(sbBaixarEmLote, &QPushButton::clicked, this, [this] { sbBaixarEmLoteClick(); });
    Handlers::connect(sbRelResumoPeriodo, &QPushButton::clicked, this,
                      [this] { sbRelResumoPeriodoClick(); });
    Handlers::connect(sbAutorizar, &QPushButton::clicked, this, [this] { sbAutorizarClick(); });
    Handlers::connect(sbEstornarPagamento, &QPushButton::clicked, this,
                      [this] { sbEstornarPagamentoClick(); });
    Handlers::connect(sbImprimirPagtosLancamento, &QPushButton::clicked, this,
                      [this] { sbImprimirPagtosLancamentoClick(); });
    Handlers::connect(DBEditIDCheque, &QLineEdit::returnPressed, this,
                      [this] { DBEditIDChequeKeyPress(); });
    Handlers::connect(sbConsultaCheque, &QPushButton::clicked, this, [this] { sbConsultaChequeClick(); });
    Handlers::connect(JvDBUltimGrid3, &QAbstractItemView::clicked, this,
                      [this] { JvDBUltimGrid3CellClick(); });
    connect(pagamentos(), &ClientDataSet::stateChanged, this, [this] { ajustaImprimir(); });
    connect(pagamentos(), &ClientDataSet::dataReset, this, [this] { ajustaImprimir(); });

    // Creation: the payables due today.
    const QDate hoje = DMClient2->agora().date();
    dtpInicio->setDate(hoje);
    dtpFinal->setDate(hoje);
    DMClient2->SelecionarLancamento_A_Pagar_Periodo(
        QStringLiteral("LAP.DT_VENCIMENTO"), hoje, hoje,
        QStringLiteral(" and LAP.ID_EMPRESA = %1 ").arg(empresa()),
        QStringLiteral(" Order By LAP.DT_VENCIMENTO,F.NOMEFANTASIA,TP.descricao "));
    CalcularRegistrosTela();
    tbtnAuxiliar->setDefaultAction(ac_recalculartotais);
    tbtnAuxiliar->setVisible(true);
    DMClient->SelecionaConfig_Gerais_Empresa(empresa());
    Grid->setColumnHidden(0, configuracao("IND_AUTORIZACAO") != QLatin1String("S"));
    rgTipoPesquisaClick();
}

int TfLancamentosAPagar::empresa() const
{
    return DMClient->idEmpresa_DM;
}

double TfLancamentosAPagar::saldoAtual() const
{
    ClientDataSet *ds = consulta();
    return vazio(ds) ? 0 : campo(ds, "xSaldoAPagar")->asFloat();
}

int TfLancamentosAPagar::idAtual() const
{
    ClientDataSet *ds = consulta();
    return vazio(ds) ? 0 : campo(ds, "ID")->asInteger();
}

void TfLancamentosAPagar::FormShow()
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

    // Accounts usable for payments.
    DMClient2->SelecionaPlano_de_Contas_Crud(
        QStringLiteral(" and SINAL <> '+' and SINAL <> 'n' and ID_EMPRESA = %1").arg(empresa()),
        QStringLiteral(" order by DESCRICAO"));
    ClientDataSet *planos = DMClient2->cdsPlano_Conta;
    DBLboxPlano_Contas->clear();
    for (planos->first(); !planos->eof(); planos->next())
        DBLboxPlano_Contas->addItem(campo(planos, "DESCRICAO")->asString(),
                                    campo(planos, "ID")->asInteger());

    for (QWidget *w : std::initializer_list<QWidget *>{sbBaixarEmLote, sbEstornarPagamento})
        w->setVisible(NivelIncluir);
    sbAutorizar->setVisible(Usuario_Autoriza_Pagamentos);
    tbtnAlterar->setVisible(false);
    tbtnexcluir->setVisible(false);
    CalcularRegistrosTela();
    ajustaImprimir();
}

void TfLancamentosAPagar::rgTipoPesquisaClick()
{
    const bool periodo = rgTipoPesquisa->itemIndex() != 1;
    for (QWidget *w : std::initializer_list<QWidget *>{cbxCampos, cboxTipoConsulta, edtPesquisa})
        w->setVisible(!periodo);
    for (QWidget *w : std::initializer_list<QWidget *>{dtpInicio, dtpFinal})
        w->setEnabled(periodo);
}

void TfLancamentosAPagar::bbLocalizarClick()
{
    QString filtros;
    const int tipo = cboxFiltro->currentIndex();
    if (tipo > 0 && tipo < ListarCampoTipoDocumento.size())
        filtros += QStringLiteral(" and LAP.ID_TIPO_DOCUMENTO = %1").arg(ListarCampoTipoDocumento[tipo]);
    else
        filtros += QStringLiteral(" ");
    if (cboxFiltroSaldo->currentIndex() == 1)
        filtros += QStringLiteral(" and") + kSaldo + QStringLiteral("> 0 ");
    else if (cboxFiltroSaldo->currentIndex() == 2)
        filtros += QStringLiteral(" and") + kSaldo + QStringLiteral("<= 0 ");
    filtros += QStringLiteral(" and LAP.ID_EMPRESA = %1").arg(empresa());

    if (rgTipoPesquisa->itemIndex() != 1) {
        if (dtpFinal->date() < dtpInicio->date()) {
            Messages::warning(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
            dtpInicio->setFocus();
            abortSilently();
        }
        DMClient2->SelecionarLancamento_A_Pagar_Periodo(
            QStringLiteral("LAP.DT_VENCIMENTO"), dtpInicio->date(), dtpFinal->date(), filtros,
            QStringLiteral(" Order By LAP.DT_VENCIMENTO,F.NOMEFANTASIA"));
    } else {
        // The column comes from the fixed list; the typed text is a parameter. An exact search
        // compares the text itself and a start search matches the start of the value.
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
        DMClient2->SelecionarLancamento_A_Pagar(
            condicao + filtros, QStringLiteral(" Order By LAP.DT_VENCIMENTO,F.NOMEFANTASIA "),
            parametros);
    }
    CalcularRegistrosTela();
}

void TfLancamentosAPagar::CalcularRegistrosTela()
{
    ClientDataSet *ds = consulta();
    int quantidade = 0;
    double aPagar = 0, pago = 0, saldo = 0;
    if (ds->active()) {
        const Field *fValor = campo(ds, "VALOR");
        const Field *fPago = campo(ds, "TOTAL_PAGO");
        const Field *fSaldo = campo(ds, "xSaldoAPagar");
        quantidade = ds->recordCount();
        for (int r = 0; r < quantidade; ++r) {
            aPagar += ds->valueAt(r, fValor).toDouble();
            pago += ds->valueAt(r, fPago).toDouble();
            saldo += ds->valueAt(r, fSaldo).toDouble();
        }
        // The walk over the list leaves the last row current.
        if (quantidade > 0)
            ds->last();
    }
    LQtdLancamentos->setText(QString::number(quantidade));
    LTotalAPagar->setText(moeda(aPagar));
    LTotalPago->setText(moeda(pago));
    LTotalSaldo->setText(moeda(saldo));
    mostraQuantidade();
}

void TfLancamentosAPagar::carregarPagamentos()
{
    ClientDataSet *ds = consulta();
    if (vazio(ds)) {
        if (pagamentos()->active())
            pagamentos()->close();
        return;
    }
    DMClient2->SelecionarLancamento_Pagar_Notas_PG(campo(ds, "ID")->asInteger());
}

void TfLancamentosAPagar::AlterarStatusPagamento()
{
    if (vazio(consulta())) {
        LStatus->clear();
        imgStatus->clear();
        return;
    }
    const bool aberto = emAberto(saldoAtual());
    LStatus->setText(aberto ? QStringLiteral("Vencimento em Aberto.")
                            : QStringLiteral("Vencimento Pago."));
    LStatus->setStyleSheet(aberto ? QStringLiteral("color: red;") : QStringLiteral("color: green;"));
    imgStatus->setPixmap(AppLook::icon(aberto ? QStringLiteral("dialog-warning")
                                              : QStringLiteral("dialog-information"))
                             .pixmap(24, 24));
}

void TfLancamentosAPagar::atualizarTelaCadastro()
{
    carregarPagamentos();
    ClientDataSet *ds = consulta();
    const double saldo = saldoAtual();
    DBEditValor->setText(vazio(ds) ? QString() : campo(ds, "VALOR")->displayText());
    DBEditValorSaldo->setText(vazio(ds) ? QString() : campo(ds, "xSaldoAPagar")->displayText());
    Pagamento->setSaldo(saldo);
    PaymentFields::escrever(Pagamento->edtSaldoARestar, saldo, 2);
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
    LTotalPagoLanc->setText(valor(pago));
    LTotalDesconto->setText(valor(desconto));
    AlterarStatusPagamento();
}

void TfLancamentosAPagar::VisualizarEditsPagamentos(bool mostrar)
{
    Pagamento->setVisible(mostrar);
    GroupBox1->setVisible(mostrar);
}

void TfLancamentosAPagar::ajustaImprimir()
{
    ac_imprimir->setEnabled(Paginas->currentWidget() == pagCadastro && NivelImprimir
                            && !pagamentos()->isEditing());
}

void TfLancamentosAPagar::pagCadastroShow()
{
    ajustaImprimir();
    PaymentFields::escrever(Pagamento->edtSaldoARestar, saldoAtual(), 2);
    AlterarStatusPagamento();
}

void TfLancamentosAPagar::pagConsultaShow()
{
    ajustaImprimir();
}

void TfLancamentosAPagar::reabrirConsulta(int id)
{
    ClientDataSet *ds = consulta();
    if (ds->active())
        ds->refresh();
    CalcularRegistrosTela();
    ds->locate(QStringLiteral("ID"), id);
    if (Paginas->currentWidget() == pagCadastro)
        atualizarTelaCadastro();
}

// --- own cheque ------------------------------------------------------------------------------

void TfLancamentosAPagar::limparCheque(const QString &id)
{
    DBEditIDCheque->setText(id);
    for (QLineEdit *e : {edtContaCheque, edtNumCheque, edtValorCheque, edtEmissaoCheque})
        e->clear();
}

bool TfLancamentosAPagar::mostrarCheque(int idCheque)
{
    // The typed key is read as a number before it reaches the query.
    DMRelClient->SelectionaRelChequeInternosEmitidos(QStringLiteral(" and CHI.ID=%1").arg(idCheque),
                                                     QStringLiteral(" Order By 13,10"));
    ClientDataSet *ch = DMRelClient->cdsRelChequesEmitidos;
    if (vazio(ch))
        return false;
    DBEditIDCheque->setText(campo(ch, "ID")->asString());
    edtContaCheque->setText(campo(ch, "BCONTA_NUMCONTA")->asString());
    edtNumCheque->setText(campo(ch, "NUM_CHEQUE")->asString());
    edtValorCheque->setText(valor(campo(ch, "VALOR")->asFloat()));
    edtEmissaoCheque->setText(dataTexto(campo(ch, "EMISSAO")->asDate()));
    return true;
}

void TfLancamentosAPagar::DBEditIDChequeKeyPress()
{
    bool ok = false;
    const int id = DBEditIDCheque->text().trimmed().toInt(&ok);
    if (ok && mostrarCheque(id))
        return;
    Messages::warning(QStringLiteral("Atenção...\nID do cheque não encontrado."));
    limparCheque(QStringLiteral("0"));
    edtContaCheque->setText(QStringLiteral("0"));
    edtNumCheque->setText(QStringLiteral("0"));
    edtValorCheque->setText(QStringLiteral("0"));
}

void TfLancamentosAPagar::sbConsultaChequeClick()
{
    bool confirmou = false;
    {
        TfConsultaChequesInternos consultaCheque(this);
        ModalRunner::exec(&consultaCheque);
        confirmou = consultaCheque.Confirmou;
    }
    // A lookup closed unconfirmed changes no cheque.
    if (!confirmou)
        return;
    ClientDataSet *ch = DMRelClient->cdsRelChequesEmitidos;
    if (vazio(ch)) {
        limparCheque(QStringLiteral("0"));
        return;
    }
    mostrarCheque(campo(ch, "ID")->asInteger());
}

void TfLancamentosAPagar::JvDBUltimGrid3CellClick()
{
    ClientDataSet *pg = pagamentos();
    if (vazio(pg) || pg->isEditing())
        return;
    if (!mostrarCheque(campo(pg, "ID_CHEQUE_INTERNO")->asInteger())) {
        Messages::warning(QStringLiteral("Atenção...\nID do cheque não encontrado."));
        limparCheque(QStringLiteral("0"));
    }
}

// --- viewing and navigating -----------------------------------------------------------------

void TfLancamentosAPagar::ac_visualizarExecute()
{
    if (vazio(consulta())) {
        Messages::information(QStringLiteral("Nenhum registro a ser visualizado."));
        return;
    }
    VisualizarEditsPagamentos(false);
    limparCheque();
    TfFormBase::ac_visualizarExecute();
    PaginaExtra->setVisible(false);
    if (Paginas->currentWidget() == pagCadastro)
        atualizarTelaCadastro();
    ajustaImprimir();
}

void TfLancamentosAPagar::ac_nav_primeiroExecute()
{
    if (consulta()->active())
        consulta()->first();
    atualizarTelaCadastro();
}

void TfLancamentosAPagar::ac_nav_anteriorExecute()
{
    if (consulta()->active())
        consulta()->prior();
    atualizarTelaCadastro();
}

void TfLancamentosAPagar::ac_nav_proximoExecute()
{
    if (consulta()->active())
        consulta()->next();
    atualizarTelaCadastro();
}

void TfLancamentosAPagar::ac_nav_ultimoExecute()
{
    if (consulta()->active())
        consulta()->last();
    atualizarTelaCadastro();
}

void TfLancamentosAPagar::filtroRapido()
{
    bool ok = false;
    const int id = edtFiltroID->text().trimmed().toInt(&ok);
    if (!ok || vazio(consulta()) || !consulta()->locate(QStringLiteral("ID"), id))
        Messages::information(QStringLiteral("Nenhum registro encontrado para o Filtro !"));
}

void TfLancamentosAPagar::sbFiltraIDClick()
{
    filtroRapido();
}

void TfLancamentosAPagar::edtFiltroIDKeyPress()
{
    filtroRapido();
}

// --- paying -----------------------------------------------------------------------------------

void TfLancamentosAPagar::ac_incluirExecute()
{
    ClientDataSet *ds = consulta();
    if (vazio(ds)) {
        janelaPagar(QStringLiteral("Atenção...Nenhum Registro para ser Pago / Baixado."));
        abortSilently();
    }
    if (!conferirAutorizacao(campo(ds, "IND_AUTORIZACAO")->asString()))
        abortSilently();
    const int plano = planoContaPagamento(campo(ds, "ID_PLANO_CONTA")->asInteger());
    carregarPagamentos();
    if (!emAberto(saldoAtual())) {
        Messages::warning(QStringLiteral("Atenção...\nLançamento já Saldado, não pode ser mais pago."));
        abortSilently();
    }
    atualizarTelaCadastro();
    TfFormBase::ac_incluirExecute();
    PaginaExtra->setVisible(false);
    DBLboxPlano_Contas->setCurrentIndex(DBLboxPlano_Contas->findData(plano));
    ClientDataSet *pg = pagamentos();
    for (const char *zero : {"TAXA_JUROS", "VALOR_JUROS", "TAXA_MULTA", "VALOR_MULTA",
                             "TAXA_DESCONTO", "VALOR_DESCONTO", "VALOR_OUTROS"})
        campo(pg, zero)->setAsFloat(0);
    campo(pg, "ID_PLANO_CONTA")->setAsInteger(plano);
    campo(pg, "ID_CHEQUE_INTERNO")->setAsInteger(0);
    const QDate hoje = DMClient2->agora().date();
    campo(pg, "DT_PAGAMENTO")->setAsDate(hoje);
    JvDBDateEditPagamento->setDate(hoje);
    dblTipoPagamento->setCurrentIndex(-1);
    limparCheque(QStringLiteral("0"));
    for (QLineEdit *e : {edtContaCheque, edtNumCheque, edtValorCheque})
        e->setText(QStringLiteral("0"));
    Pagamento->setSaldo(saldoAtual());
    Pagamento->zerar();
    Pagamento->CalcularValorAPagar();
    Pagamento->CalcularSaldoARestar();
    VisualizarEditsPagamentos(true);
    dblTipoPagamento->setFocus();
}

void TfLancamentosAPagar::ac_salvarExecute()
{
    ClientDataSet *ds = consulta();
    ClientDataSet *pg = pagamentos();
    if (!pg->isEditing() || vazio(ds))
        return;
    if (Pagamento->excedeLimite()) {
        Messages::warning(QStringLiteral("Atenção...\nPara pagar um valor maior que o Saldo, jogue o "
                                         "acréscimo em Juros ou Multa."));
        abortSilently();
    }
    const QDate data = JvDBDateEditPagamento->date();
    if (!confirmarDataSeguranca(data))
        abortSilently();
    if (!(Pagamento->valorAPagar() > 0)) {
        Messages::warning(
            QStringLiteral("Atenção...\nNão é permitido pagamento menor ou igual a zero (0)."));
        abortSilently();
    }
    if (dblTipoPagamento->currentIndex() < 0) {
        Messages::warning(QStringLiteral("Atenção...\nO campo Tipo de Pagamento deve ser informado."));
        dblTipoPagamento->setFocus();
        abortSilently();
    }
    const int plano = DBLboxPlano_Contas->currentData().toInt();
    Destino destino = Destino::Caixa;
    if (!ReceivableSettlement::escolherDestino(destino))
        abortSilently();

    Titulo t;
    t.id = campo(ds, "ID")->asInteger();
    t.idEmpresa = campo(ds, "ID_EMPRESA")->asInteger();
    t.idFornecedor = campo(ds, "ID_FORNECEDOR")->asInteger();
    t.nomeFornecedor = campo(ds, "NOMEFANTASIA")->asString();
    t.vencimento = campo(ds, "DT_VENCIMENTO")->asDate();
    t.parcela = campo(ds, "PARCELA")->asInteger();
    t.parcelaDe = campo(ds, "PARCELA_DE")->asInteger();
    t.numDocumento = campo(ds, "NUM_DOCUMENTO")->asString();
    PayableSettlement::Pagamento p;
    const ReceivableSettlement::Pagamento campos = Pagamento->pagamento();
    p.data = data;
    p.idTipoPagamento = dblTipoPagamento->currentData().toInt();
    p.valor = campos.valor;
    p.juros = campos.juros;
    p.multa = campos.multa;
    p.desconto = campos.desconto;
    p.taxaJuros = campos.taxaJuros;
    p.taxaMulta = campos.taxaMulta;
    p.taxaDesconto = campos.taxaDesconto;
    p.idChequeInterno = DBEditIDCheque->text().trimmed().toInt();
    p.numCheque = edtNumCheque->text().trimmed().toInt();
    const Textos textos = textosTela(t);
    const int id = baixar(t, textos, p, destino, plano, [&] {
        return lancarExtratoDebito(p.valor, textos.descricaoExtrato, textos.documentoExtrato, data,
                                   plano, p.numCheque);
    });
    if (id == 0)
        abortSilently(); // the payment stays on screen to be corrected or cancelled
    pg->cancel();
    limparCheque();
    VisualizarEditsPagamentos(false);
    showPage(pagConsulta);
    reabrirConsulta(t.id);
    carregarPagamentos();
    ajustaFoco();
}

void TfLancamentosAPagar::ac_cancelarExecute()
{
    VisualizarEditsPagamentos(false);
    TfFormBase::ac_cancelarExecute();
    limparCheque();
    carregarPagamentos();
}

void TfLancamentosAPagar::sbEstornarPagamentoClick()
{
    ClientDataSet *pg = pagamentos();
    if (vazio(pg) || pg->isEditing()) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum Registro para ser Excluido."));
        abortSilently();
    }
    const int idPagar = idAtual();
    if (!estornar(campo(pg, "ID")->asInteger()))
        abortSilently();
    reabrirConsulta(idPagar);
    carregarPagamentos();
    VisualizarEditsPagamentos(false);
}

// --- change, delete, authorise, recalculate ---------------------------------------------------

void TfLancamentosAPagar::AtualizaLancamentosAPagarFornecedorSaldo()
{
    if (DBEditID->text().trimmed().isEmpty())
        return;
    pagamentos()->close();
    DMClient2->SelecionarLancamento_Pagar_Notas_IDFornecedor(
        DBEditIDFornecedor->text().toInt(),
        QStringLiteral(" and ID_EMPRESA = %1 and (VALOR + TOTAL_MULTA + TOTAL_JUROS - "
                       "TOTAL_DESCONTO - TOTAL_PAGO) > 0")
            .arg(empresa()));
    ClientDataSet *lanc = DMClient2->cdsLancamento_A_Pagar;
    if (!vazio(lanc))
        DMClient2->SelecionarLancamento_Pagar_Notas_PG(campo(lanc, "ID")->asInteger());
}

void TfLancamentosAPagar::ac_alterarExecute()
{
    ClientDataSet *ds = consulta();
    if (vazio(ds)) {
        janelaPagar(QStringLiteral("Atenção...Nenhum Registro para ser Alterado!"));
        abortSilently();
    }
    int id = campo(ds, "ID")->asInteger();
    const int fornecedor = campo(ds, "ID_FORNECEDOR")->asInteger();
    DMClient2->SelecionarLancamento_Pagar_ID(id);
    bool confirmou = false;
    {
        TfLancamentosAPagarCad cad(this);
        cad.bInserir = false;
        cad.bPagar_Baixar = false;
        cad.id_fornecedor = fornecedor;
        cad.LNomeFantasia->setText(campo(ds, "NOMEFANTASIA")->asString());
        ModalRunner::exec(&cad);
        confirmou = cad.bConfirmar;
        if (confirmou)
            id = cad.iID;
    }
    if (confirmou) {
        AtualizaLancamentosAPagarFornecedorSaldo();
        Messages::information(QStringLiteral("Registro alterado com sucesso."));
    }
    bbLocalizarClick();
    consulta()->locate(QStringLiteral("ID"), id);
    if (Paginas->currentWidget() == pagCadastro)
        atualizarTelaCadastro();
}

void TfLancamentosAPagar::ac_excluirExecute()
{
    ClientDataSet *ds = consulta();
    if (vazio(ds)) {
        janelaPagar(QStringLiteral("Atenção...Nenhum Registro para ser Excluido."));
        abortSilently();
    }
    // Deleting it would leave its payments' cash and statement entries without their payable.
    if (campo(ds, "QTD_PAGTOS")->asInteger() > 0 || campo(ds, "TOTAL_PAGO")->asFloat() > 0) {
        Messages::warning(QStringLiteral("Lançamento possui pagamentos. Estorne-os antes de excluir."));
        abortSilently();
    }
    if (!senhaMaster())
        abortSilently();
    DMClient2->ExcluirRegContasAPagar(campo(ds, "ID")->asInteger(),
                                      campo(ds, "ID_EMPRESA")->asInteger(), IDUsuario);
    VisualizarEditsPagamentos(false);
    showPage(pagConsulta);
    bbLocalizarClick();
    Messages::information(QStringLiteral("Atenção...\nRegistro excluido com sucesso."));
}

void TfLancamentosAPagar::sbAutorizarClick()
{
    ClientDataSet *ds = consulta();
    if (vazio(ds) || !Usuario_Autoriza_Pagamentos)
        return;
    const int id = campo(ds, "ID")->asInteger();
    const int idEmpresa = campo(ds, "ID_EMPRESA")->asInteger();
    DMClient2->ExecutaSQL_ExceptionDM2(
        QStringLiteral("UPDATE LANCAMENTO_A_PAGAR SET IND_AUTORIZACAO = 'S' WHERE ID = %1 "
                       "AND ID_EMPRESA = %2")
            .arg(id)
            .arg(idEmpresa));
    DMClient->ExecutaSQLLog(IDUsuario, QStringLiteral("U"),
                            QStringLiteral("| ID:%1 | IND_AUTORIZACAO:\"S\"").arg(id),
                            DMClient2->agora(), QStringLiteral("Lancamento_A_Pagar"));
    reabrirConsulta(id);
}

void TfLancamentosAPagar::ac_recalculartotaisExecute()
{
    ClientDataSet *ds = consulta();
    if (vazio(ds))
        return;
    const int id = campo(ds, "ID")->asInteger();
    recalcular(id);
    reabrirConsulta(id);
    Messages::information(QStringLiteral("Totais recalculados com sucesso !!!"));
}

// --- prints ---------------------------------------------------------------------------------

void TfLancamentosAPagar::ac_imprimirExecute()
{
    ClientDataSet *ds = consulta();
    ClientDataSet *pg = pagamentos();
    if (vazio(ds))
        return;
    if (vazio(pg)) {
        Messages::information(QStringLiteral("Nenhum registro de pagamento a ser visualizado."));
        return;
    }
    TfRelComprovantePagtoAReceber recibo;
    TfRelComprovantePagtoAReceber::Dados d;
    d.id = campo(ds, "ID")->asInteger();
    d.parcela = campo(ds, "PARCELA")->asInteger();
    d.parcelaDe = campo(ds, "PARCELA_DE")->asInteger();
    d.idCliente = campo(ds, "ID_FORNECEDOR")->asInteger();
    d.nomeCliente = campo(ds, "NOMEFANTASIA")->asString();
    d.vencimento = campo(ds, "DT_VENCIMENTO")->asDate();
    d.valorOriginal = campo(ds, "VALOR")->asFloat();
    d.pagamento = campo(pg, "DT_PAGAMENTO")->asDate();
    d.valorPago = campo(pg, "VALOR")->asFloat();
    d.desconto = campo(pg, "VALOR_DESCONTO")->asFloat();
    d.juros = campo(pg, "VALOR_JUROS")->asFloat();
    d.multa = campo(pg, "VALOR_MULTA")->asFloat();
    d.saldo = saldoAtual();
    d.tipoConta = QStringLiteral("Contas a Pagar");
    d.tipoPagamento = campo(pg, "lookupTipoPagamento")->asString();
    recibo.preencher(d);
    recibo.rlClientePrimeiraVia->Caption = QStringLiteral("Fornecedor:");
    recibo.rlClienteSegundaVia->Caption = QStringLiteral("Fornecedor:");
    recibo.rlViaCliente->Caption = QStringLiteral("1ª Via - Fornecedor:");
    recibo.PreviewModal(this);
}

void TfLancamentosAPagar::sbImprimirPagtosLancamentoClick()
{
    ClientDataSet *ds = consulta();
    ClientDataSet *pg = pagamentos();
    if (vazio(ds) || vazio(pg) || pg->isEditing()) {
        Messages::information(QStringLiteral("Nenhum Registro a ser Visualizado."));
        abortSilently();
    }
    TfRelLancamentosAPagarPagamentos rel;
    rel.setDataSet(pg);
    rel.rlID->Caption = campo(ds, "ID")->asString();
    rel.rlIDFornecedor->Caption = campo(ds, "ID_FORNECEDOR")->asString();
    rel.rlNomeFornecedor->Caption = campo(ds, "NOMEFANTASIA")->asString();
    rel.rlTipoDocumento->Caption = campo(ds, "TIPODEDOCUMENTOS")->asString();
    rel.rlParcela->Caption = campo(ds, "PARCELA")->asString();
    rel.rlParcelaDe->Caption = campo(ds, "PARCELA_DE")->asString();
    rel.rlVencimento->Caption = dataTexto(campo(ds, "DT_VENCIMENTO")->asDate());
    rel.rlValor->Caption = valor(campo(ds, "VALOR")->asFloat());
    rel.rlTotalAPagar->Caption = valor(campo(ds, "xTotalAPagar")->asFloat());
    rel.rlTotalPago->Caption = valor(campo(ds, "xTotal_Pago")->asFloat());
    rel.rlSaldo->Caption = valor(campo(ds, "xSaldoAPagar")->asFloat());
    const Field *ult = campo(ds, "DT_ULT_PAGTO");
    rel.rlUltPagamento->Caption = ult->isNull() ? QString() : dataTexto(ult->asDate());
    const int atual = pg->recNo();
    rel.PreviewModal(this);
    pg->setRecNo(atual);
}

void TfLancamentosAPagar::sbRelResumoPeriodoClick()
{
    ClientDataSet *ds = consulta();
    if (vazio(ds)) {
        Messages::warning(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        abortSilently();
    }
    TfParamRelDinamico escolha;
    escolha.rgTipoParam->clear();
    escolha.rgTipoParam->addItem(QStringLiteral("Relatorio de Lançamento a Pagar - Nº Documento"));
    escolha.rgTipoParam->addItem(QStringLiteral("Relatorio de Lançamento a Pagar - Nº Nota"));
    escolha.rgTipoParam->setItemIndex(0);
    ModalRunner::exec(&escolha);
    if (!escolha.bConfirmado)
        return;
    TfRelLancamentosAPagar rel;
    rel.setDataSet(ds);
    rel.RLPeriodo->Caption = QStringLiteral("Período de : ") + dataTexto(dtpInicio->date())
                             + QStringLiteral(" à ") + dataTexto(dtpFinal->date())
                             + QStringLiteral("  - Filtro de Documento : ") + cboxFiltro->currentText()
                             + QStringLiteral("  - Filtro de Saldo : ") + cboxFiltroSaldo->currentText();
    if (escolha.rgTipoParam->itemIndex() == 1)
        rel.porNota();
    const int id = idAtual();
    rel.PreviewModal(this);
    ds->locate(QStringLiteral("ID"), id);
}

void TfLancamentosAPagar::sbBaixarEmLoteClick()
{
    QFile::remove(TfLancamentosAPagar_BaixaEmLote::arquivoLista());
    bool confirmou = false;
    {
        TfLancamentosAPagar_BaixaEmLote lote(this);
        ClientDataSet *ds = consulta();
        lote.sQuadraLote = vazio(ds) ? QString() : campo(ds, "NUM_DOCUMENTO")->asString();
        ModalRunner::exec(&lote);
        confirmou = lote.bConfirmar;
    }
    if (confirmou)
        bbLocalizarClick();
}

static const bool registeredScreen = ScreenRegistry::add<TfLancamentosAPagar>();
