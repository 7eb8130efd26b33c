/*
 * Builds a read-only dialog that gathers what a customer bought and owes and ends in one verdict,
 * clear or pending. The constructor lays out the widgets and binds the grids; the first show event
 * starts Analisar, so the company and customer ids have to be set before the dialog is shown.
 * Analisar runs its queries in turn, writes the totals into the labels and lets overdue
 * receivables, overdue cheques and unsettled returned cheques raise bPendente, which decides the
 * status panel at the end. PreencherCabecalho fills the customer's box from a record handed in,
 * and MostrarDetalheCheque details the current cheque.
 */
#include "sales/AnaliseClienteCompleta.h"

#include "core/Mensagem.h"
#include "customers/FormatoDinheiro.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/banking/cheques/ChequesData.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "sales/SalesData.h"
#include "data/ClientSession.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

// The analysis shows the customer registry's data (documents, contacts, income, credit, what
// the customer owes): whoever opens it, only a profile that lets view the customers sees it.
static const bool direitosTfAnaliseClienteCompleta =
    ScreenRights::declarar("TfAnaliseClienteCompleta", {QStringLiteral("TfCadClienteDizimista")});

namespace {

using FormatoDinheiro::dinheiro;

// A money total and its count: "R$ 1.234,56 | 003,0".
QString totalEContagem(double v, double n, const QString &formatoContagem = QStringLiteral("000.0"))
{
    return dinheiro(v) + QStringLiteral(" | ") + Format::formatFloat(formatoContagem, n);
}

// The verdict's pictures, drawn rather than read from the icon theme, which has no mark of
// approval: a white tick on a green disc, and a black "!" on a yellow warning triangle.
QPixmap figuraVeredito(bool aprovado)
{
    // The tick and the exclamation mark use fixed points meant for a side of 40, while the disc
    // and the triangle follow lado. A new size needs new points for the marks.
    const int lado = 40;
    QPixmap figura(lado, lado);
    // A new pixmap holds undefined pixels, so it is cleared before painting; where the shapes
    // leave it free, the panel's colour shows through.
    figura.fill(Qt::transparent);
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    if (aprovado) {
        p.setPen(QPen(QColor(0xff, 0xff, 0xff), 2));
        p.setBrush(QColor(0x1e, 0x8c, 0x28));
        p.drawEllipse(QRectF(2, 2, lado - 4, lado - 4));
        p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(11, 21), QPointF(18, 28), QPointF(30, 13)}));
    } else {
        p.setPen(QPen(QColor(0x40, 0x30, 0x00), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xff, 0xd4, 0x00));
        p.drawPolygon(QPolygonF({QPointF(lado / 2.0, 3), QPointF(lado - 3, lado - 4), QPointF(3, lado - 4)}));
        p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(lado / 2.0, 14), QPointF(lado / 2.0, 25));
        p.drawPoint(QPointF(lado / 2.0, 31));
    }
    return figura;
}

QLabel *figura(QWidget *parent, const char *nome, bool aprovado)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nome));
    l->setPixmap(figuraVeredito(aprovado));
    l->setToolTip(aprovado ? QStringLiteral("Sem restrições") : QStringLiteral("Existem pendências"));
    // Hidden until Analisar knows the verdict.
    l->hide();
    return l;
}

QLabel *valor(QWidget *parent, const char *nome)
{
    // The dash stands until a value is written, so a figure not yet computed does not look like a
    // zero.
    auto *l = new QLabel(QStringLiteral("-"), parent);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

} // namespace

// Creates the widgets and runs no query, so it may come before the ids of company and customer are
// set. The widgets belong to their Qt parents; the members just point to them.
TfAnaliseClienteCompleta::TfAnaliseClienteCompleta(QWidget *owner) : TfFormBaseDialogo(owner)
{
    setObjectName(QStringLiteral("fAnaliseClienteCompleta"));
    setWindowTitle(QStringLiteral("Análise Cliente "));
    resize(1100, 680);
    auto *layout = new QVBoxLayout(this);

    auto *cab = new QGroupBox(QStringLiteral(" Cliente "), this);
    auto *c = new QGridLayout(cab);
    lblNome = valor(cab, "lblNome");
    lblRazao = valor(cab, "lblRazao");
    lblEndereco = valor(cab, "lblEndereco");
    lblCidade = valor(cab, "lblCidade");
    lblCEP = valor(cab, "lblCEP");
    lblTelefone = valor(cab, "lblTelefone");
    lblCelular = valor(cab, "lblCelular");
    lblCPF = valor(cab, "lblCPF");
    lblCNPJ = valor(cab, "lblCNPJ");
    lblRendaFatura = valor(cab, "lblRendaFatura");
    lblLimiteCredito = valor(cab, "lblLimiteCredito");
    const std::pair<const char *, QLabel *> campos[] = {
        {"Cliente :", lblNome},    {"Razão :", lblRazao},     {"Endereço :", lblEndereco},
        {"Cidade :", lblCidade},   {"CEP :", lblCEP},         {"Telefone :", lblTelefone},
        {"Celular :", lblCelular}, {"CPF :", lblCPF},         {"CNPJ :", lblCNPJ},
        {"Renda/Faturamento :", lblRendaFatura}, {"Limite de Crédito :", lblLimiteCredito}};
    int i = 0;
    // Three pairs to a row, each pair taking two grid columns. CPF is i = 7: row 7 / 3 = 2,
    // caption in column (7 % 3) * 2 = 2, value in column 3.
    for (const auto &[texto, l] : campos) {
        c->addWidget(new QLabel(QString::fromUtf8(texto), cab), i / 3, (i % 3) * 2);
        c->addWidget(l, i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    layout->addWidget(cab);

    pnlStatus = new QFrame(this);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    // Without this the panel would not paint its own background, and the red or green that
    // Analisar puts in the palette would not be seen.
    pnlStatus->setAutoFillBackground(true);
    auto *s = new QHBoxLayout(pnlStatus);
    lblStatus = new QLabel(pnlStatus);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    QFont f = lblStatus->font();
    f.setPointSize(14);
    f.setBold(true);
    lblStatus->setFont(f);
    lblStatus->setAlignment(Qt::AlignCenter);
    // A pair of pictures stands on each side of the text. Hidden widgets take no room in a layout,
    // so the one shown gets the place of both.
    imgAprovado1 = figura(pnlStatus, "imgAprovado1", true);
    imgPendente1 = figura(pnlStatus, "imgPendente1", false);
    imgAprovado2 = figura(pnlStatus, "imgAprovado2", true);
    imgPendente2 = figura(pnlStatus, "imgPendente2", false);
    s->addWidget(imgAprovado1);
    s->addWidget(imgPendente1);
    s->addWidget(lblStatus, 1);
    s->addWidget(imgAprovado2);
    s->addWidget(imgPendente2);
    layout->addWidget(pnlStatus);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    layout->addWidget(PageControl, 1);
    auto *resumido = new QWidget;
    resumido->setObjectName(QStringLiteral("tsResumido"));
    PageControl->addTab(resumido, QStringLiteral("Resumido"));
    auto *r = new QGridLayout(resumido);

    auto *compras = new QGroupBox(QStringLiteral("Totais Compras efetuadas pelo Cliente : 3 Anos"), resumido);
    auto *cl = new QFormLayout(compras);
    lblTotalCompras = valor(compras, "lblTotalCompras");
    lblTotalPecas = valor(compras, "lblTotalPecas");
    cl->addRow(QStringLiteral("Total Compras :"), lblTotalCompras);
    cl->addRow(QStringLiteral("Total peças :"), lblTotalPecas);
    // Filled row by row in Analisar, because the payments come from a passing query and not from a
    // data set that a grid could stay bound to.
    GridTipoPagamento = new QTableWidget(0, 2, compras);
    GridTipoPagamento->setObjectName(QStringLiteral("GridTipoPagamento"));
    GridTipoPagamento->setHorizontalHeaderLabels({QStringLiteral("Tipo de Pagamento"), QStringLiteral("Valor")});
    GridTipoPagamento->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    GridTipoPagamento->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    GridTipoPagamento->verticalHeader()->setVisible(false);
    GridTipoPagamento->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cl->addRow(new QLabel(QStringLiteral("3 Anos de Venda - Tipo de Pagamento"), compras));
    cl->addRow(GridTipoPagamento);
    r->addWidget(compras, 0, 0);

    auto *receber = new QGroupBox(QStringLiteral("Totais Contas à Receber - ( Apenas Saldo )"), resumido);
    auto *rl = new QFormLayout(receber);
    lblReceberVencido = valor(receber, "lblReceberVencido");
    lblReceberVencer = valor(receber, "lblReceberVencer");
    lblMediaAtraso = valor(receber, "lblMediaAtraso");
    lblMediaPrazoVencer = valor(receber, "lblMediaPrazoVencer");
    rl->addRow(QStringLiteral("Total Vencido :"), lblReceberVencido);
    rl->addRow(QStringLiteral("Total à Vencer :"), lblReceberVencer);
    rl->addRow(QStringLiteral("Média de atrazo :"), lblMediaAtraso);
    rl->addRow(QStringLiteral("Média de Prazo à Vencer :"), lblMediaPrazoVencer);
    GridReceberMes = new DataGrid(receber);
    GridReceberMes->setObjectName(QStringLiteral("GridReceberMes"));
    GridReceberMes->setReadOnly(true);
    // The data set belongs to the receivables module. The grid is bound once here and shows the
    // rows that Analisar has loaded into it.
    GridReceberMes->setDataSet(receivablesData().cdsConta_a_Receber_ResumoMes);
    // Field names and captions are two lists matched by position, eight of each; a field added or
    // moved in one must be added or moved in the other.
    GridReceberMes->dataModel()->setColumns(
        {QStringLiteral("MES"), QStringLiteral("ANO"), QStringLiteral("SOMAVALORORIGINAL"),
         QStringLiteral("SOMAVALORPAGAR"), QStringLiteral("SOMAVALORPAGO"), QStringLiteral("SALDO"),
         QStringLiteral("CONTAQTD"), QStringLiteral("MEDIAPRAZO")},
        {QStringLiteral("Mês"), QStringLiteral("Ano"), QStringLiteral("Valor Original"),
         QStringLiteral("Valor à Pagar"), QStringLiteral("Pago"), QStringLiteral("Saldo"),
         QStringLiteral("Qtd"), QStringLiteral("Prazo Médio")});
    rl->addRow(new QLabel(QStringLiteral("Vencimentos Agrupado por Mês - ( Apenas Saldo )"), receber));
    rl->addRow(GridReceberMes);
    r->addWidget(receber, 0, 1);

    auto *cheques = new QGroupBox(QStringLiteral("Totais Cheques do Cliente"), resumido);
    auto *chl = new QFormLayout(cheques);
    lblChequeVencer = valor(cheques, "lblChequeVencer");
    lblChequeMediaPrazo = valor(cheques, "lblChequeMediaPrazo");
    lblChequeRepassado = valor(cheques, "lblChequeRepassado");
    lblChequeAntecipado = valor(cheques, "lblChequeAntecipado");
    lblChequeVencido = valor(cheques, "lblChequeVencido");
    lblChequeDevolvido = valor(cheques, "lblChequeDevolvido");
    lblChequeQuitado = valor(cheques, "lblChequeQuitado");
    lblChequeDevolvidoSaldo = valor(cheques, "lblChequeDevolvidoSaldo");
    chl->addRow(QStringLiteral("Total à Vencer :"), lblChequeVencer);
    chl->addRow(QStringLiteral("Média de Prazo à Vencer :"), lblChequeMediaPrazo);
    chl->addRow(QStringLiteral("Total à Vencer Repassado:"), lblChequeRepassado);
    chl->addRow(QStringLiteral("Total à Vencer Antecipado:"), lblChequeAntecipado);
    chl->addRow(QStringLiteral("Total Vencido :"), lblChequeVencido);
    chl->addRow(QStringLiteral("Total Devolvido :"), lblChequeDevolvido);
    chl->addRow(QStringLiteral("Total Quitado :"), lblChequeQuitado);
    chl->addRow(QStringLiteral("Total Devolvido Saldo :"), lblChequeDevolvidoSaldo);
    GridChequeMes = new DataGrid(cheques);
    GridChequeMes->setObjectName(QStringLiteral("GridChequeMes"));
    GridChequeMes->setReadOnly(true);
    GridChequeMes->setDataSet(chequesData().cdsCheque_Externo_ResumoMes);
    GridChequeMes->dataModel()->setColumns(
        {QStringLiteral("MES"), QStringLiteral("ANO"), QStringLiteral("SOMAVALOR"),
         QStringLiteral("SOMACHDEPOSITADO"), QStringLiteral("SOMACHREPASSADO"),
         QStringLiteral("SOMACHANTECIPADO"), QStringLiteral("SOMACHDEVOLVIDO"),
         QStringLiteral("MEDIAPRAZO"), QStringLiteral("QTDCH")},
        {QStringLiteral("Mês"), QStringLiteral("Ano"), QStringLiteral("Valor"), QStringLiteral("Depositado"),
         QStringLiteral("Repassado"), QStringLiteral("Antecipado"), QStringLiteral("Devolvido"),
         QStringLiteral("Prazo Médio"), QStringLiteral("Qtd")});
    chl->addRow(new QLabel(QStringLiteral("Cheques Agrupado Mês - ( Apenas Saldo Vencer )"), cheques));
    chl->addRow(GridChequeMes);
    r->addWidget(cheques, 0, 2);

    auto *detalhado = new QWidget;
    detalhado->setObjectName(QStringLiteral("tsDetalhado"));
    PageControl->addTab(detalhado, QStringLiteral("Detalhado"));
    auto *d = new QVBoxLayout(detalhado);
    d->addWidget(new QLabel(QStringLiteral("Vencimentos - ( Apenas Saldo )"), detalhado));
    GridReceber = new DataGrid(detalhado);
    GridReceber->setObjectName(QStringLiteral("GridReceber"));
    GridReceber->setReadOnly(true);
    GridReceber->setDataSet(receivablesData().cdsConsulta_A_Receber);
    d->addWidget(GridReceber, 1);
    d->addWidget(new QLabel(QStringLiteral("Cheques"), detalhado));
    GridCheques = new DataGrid(detalhado);
    GridCheques->setObjectName(QStringLiteral("GridCheques"));
    GridCheques->setReadOnly(true);
    GridCheques->setDataSet(chequesData().cdsCheque_Externo);
    d->addWidget(GridCheques, 1);
    auto *detalhes = new QHBoxLayout;
    auto *repasse = new QGroupBox(QStringLiteral(" Repasse "), detalhado);
    auto *rp = new QFormLayout(repasse);
    lblMotivoRepasse = valor(repasse, "lblMotivoRepasse");
    lblNomeRepasse = valor(repasse, "lblNomeRepasse");
    lblDataRepasse = valor(repasse, "lblDataRepasse");
    rp->addRow(QStringLiteral("Motivo do Repasse"), lblMotivoRepasse);
    rp->addRow(QStringLiteral("Nome para quem repassou"), lblNomeRepasse);
    rp->addRow(QStringLiteral("Data Repasse"), lblDataRepasse);
    detalhes->addWidget(repasse, 1);
    auto *devolucao = new QGroupBox(QStringLiteral(" Devolução "), detalhado);
    auto *dv = new QGridLayout(devolucao);
    lblDataDevolucao = valor(devolucao, "lblDataDevolucao");
    lblTotalPagoDev = valor(devolucao, "lblTotalPagoDev");
    lblDataQuitacao = valor(devolucao, "lblDataQuitacao");
    lblQuitado = valor(devolucao, "lblQuitado");
    lblUltimoPagto = valor(devolucao, "lblUltimoPagto");
    lblMultaDev = valor(devolucao, "lblMultaDev");
    lblJurosDev = valor(devolucao, "lblJurosDev");
    lblDescontoDev = valor(devolucao, "lblDescontoDev");
    lblQtdPagtos = valor(devolucao, "lblQtdPagtos");
    lblSaldoPagar = valor(devolucao, "lblSaldoPagar");
    const std::pair<const char *, QLabel *> devolvido[] = {
        {"Data Devolução :", lblDataDevolucao}, {"Total Pago :", lblTotalPagoDev},
        {"Data Quitação :", lblDataQuitacao},   {"Cheque Quitado :", lblQuitado},
        {"Último Pagamento :", lblUltimoPagto}, {"Multa :", lblMultaDev},
        {"Juros :", lblJurosDev},               {"Desconto :", lblDescontoDev},
        {"Qtd. Pagamentos :", lblQtdPagtos},    {"Saldo a Pagar :", lblSaldoPagar}};
    int k = 0;
    // Two pairs to a row here: "Multa :" is k = 5, so row 5 / 2 = 2, caption in column 2 and value
    // in column 3.
    for (const auto &[texto, l] : devolvido) {
        dv->addWidget(new QLabel(QString::fromUtf8(texto), devolucao), k / 2, (k % 2) * 2);
        dv->addWidget(l, k / 2, (k % 2) * 2 + 1);
        ++k;
    }
    detalhes->addWidget(devolucao, 2);
    d->addLayout(detalhes);
    // MostrarDetalheCheque takes no row: it reads the current record of cdsCheque_Externo, the
    // data set behind this grid.
    connect(GridCheques, &QAbstractItemView::clicked, this,
            [this] { Handlers::run([this] { MostrarDetalheCheque(); }); });

    auto *sair = new QPushButton(QStringLiteral("&Sair"), this);
    sair->setObjectName(QStringLiteral("bbSair"));
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(sair);
    layout->addLayout(rodape);
    installEnterAsTab(this);
}

// Fills the customer's box from the current record of cliente, which the caller has to have open
// and positioned. The pointer that fieldByName returns is used without a check, so the data set
// must have each field named here.
void TfAnaliseClienteCompleta::PreencherCabecalho(const ClientDataSet &cliente)
{
    auto t = [&cliente](const char *nome) { return cliente.fieldByName(QString::fromLatin1(nome))->asString(); };
    auto n = [&cliente](const char *nome) { return cliente.fieldByName(QString::fromLatin1(nome))->asFloat(); };
    lblNome->setText(t("ID") + QLatin1Char('-') + t("NOME"));
    lblRazao->setText(t("RAZAO"));
    lblEndereco->setText(t("ENDERECO") + QStringLiteral(" Nº ") + t("ENDERECONUM"));
    lblCidade->setText(t("CIDADE") + QStringLiteral(" UF ") + t("UF"));
    lblCEP->setText(t("CEP"));
    lblTelefone->setText(t("FONE1"));
    lblCelular->setText(t("CELULAR1"));
    lblCPF->setText(t("CPF"));
    lblCNPJ->setText(t("CNPJ"));
    lblRendaFatura->setText(dinheiro(n("RENDA_FATURAMENTO")));
    lblLimiteCredito->setText(dinheiro(n("LIMITE_CREDITO")));
}

// Shows how the current cheque was passed on or returned. It loads the records kept for its id and
// then writes all the labels, also when nothing was found, so that nothing of the cheque shown
// before stays on screen.
void TfAnaliseClienteCompleta::MostrarDetalheCheque()
{
    ClientDataSet *cheques = chequesData().cdsCheque_Externo;
    const bool tem = cheques->active() && !cheques->isEmpty();
    // With no cheque listed, -1 goes to the same selections, so they run again instead of leaving
    // the last cheque's records loaded.
    const int id = tem ? cheques->fieldByName(QStringLiteral("ID"))->asInteger() : -1;
    const double valorCheque = tem ? cheques->fieldByName(QStringLiteral("VALOR"))->asFloat() : 0;
    ClientDataSet *repasse = chequesData().cdsCheque_Externo_Repassado;
    ClientDataSet *devolvido = chequesData().cdsCheque_Externo_Devolvido;
    chequesData().SelecionarChequeExternoRepassadoID(id);
    chequesData().SelecionarChequeExternoDevolvidoID(id);
    chequesData().SelecionarChequeExternoDevolvido_PG(id);
    // Both readers answer for a closed or empty data set, with no text or with 0.0, because a
    // cheque that was not passed on or returned may have no record to read.
    auto texto = [](ClientDataSet *ds, const char *nome) {
        return ds->active() && !ds->isEmpty() ? ds->fieldByName(QString::fromLatin1(nome))->asString() : QString();
    };
    auto numero = [](ClientDataSet *ds, const char *nome) {
        return ds->active() && !ds->isEmpty() ? ds->fieldByName(QString::fromLatin1(nome))->asFloat() : 0.0;
    };
    lblMotivoRepasse->setText(texto(repasse, "MOTIVO"));
    lblNomeRepasse->setText(texto(repasse, "NOME_REPASSE"));
    lblDataRepasse->setText(texto(repasse, "DATA_REPASSE"));
    lblDataDevolucao->setText(texto(devolvido, "DATA_DEVOLUCAO"));
    lblTotalPagoDev->setText(dinheiro(numero(devolvido, "TOTAL_PAGO")));
    lblDataQuitacao->setText(texto(devolvido, "DATA_QUITACAO"));
    // Any value but "S" reads "Não", and so does a missing return record.
    lblQuitado->setText(texto(devolvido, "QUITADO") == QStringLiteral("S") ? QStringLiteral("Sim") : QStringLiteral("Não"));
    lblUltimoPagto->setText(texto(devolvido, "DT_ULT_PAGTO"));
    lblMultaDev->setText(dinheiro(numero(devolvido, "TOTAL_MULTA")));
    lblJurosDev->setText(dinheiro(numero(devolvido, "TOTAL_JUROS")));
    lblDescontoDev->setText(dinheiro(numero(devolvido, "TOTAL_DESCONTO")));
    lblQtdPagtos->setText(QString::number(static_cast<int>(numero(devolvido, "QTD_PAGTOS"))));
    // What is left of a returned cheque: its value with the fine and interest, less the discount
    // and what was paid.
    const bool foiDevolvido = devolvido->active() && !devolvido->isEmpty();
    // A cheque of 500 with a fine of 10, interest of 5, a discount of 15 and 200 paid leaves 300.
    // With no return record the balance is 0, since otherwise the cheque's whole value would show
    // as owed.
    lblSaldoPagar->setText(dinheiro(foiDevolvido ? valorCheque + numero(devolvido, "TOTAL_MULTA")
                                                       + numero(devolvido, "TOTAL_JUROS")
                                                       - numero(devolvido, "TOTAL_DESCONTO")
                                                       - numero(devolvido, "TOTAL_PAGO")
                                                 : 0));
}

// Starts the analysis when the dialog first appears and not in the constructor, so that the ids
// can be set in between.
void TfAnaliseClienteCompleta::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_analisado) {
        // Set before the run, because Analisar lets events through and another show event could
        // otherwise start it a second time. Nothing here clears it, so showing the same dialog
        // again keeps the first result.
        m_analisado = true;
        Handlers::run([this] { Analisar(); });
    }
}

// Runs the queries one after another on the calling thread: purchases, receivables, cheques. The
// sums come back through reference arguments, and the conditions are passed as pieces of SQL that
// begin with "and". An exception on the way leaves the status panel as it was, because the verdict
// is painted after the last query.
void TfAnaliseClienteCompleta::Analisar()
{
    // On the stack, so the message goes away also when a query throws.
    TfrmMensagem progresso(this);
    progresso.lblMensagem->setText(QStringLiteral("Aguarde... Somando Compras do Cliente."));
    progresso.sLabel009Mens->setText(QStringLiteral("Executando..."));
    progresso.show();
    // The queries below hold up the event loop; without this call the message might not be painted
    // until they are done. The same goes for each change of its text.
    QApplication::processEvents();

    bPendente = false;
    // Read once, so that the filters below share the same day. They split on it: what is due today
    // counts as still to fall due (>=), and overdue begins with the day before (<).
    const QDate hoje = QDate::currentDate();
    auto dia = [](const QDate &d) { return d.toString(QStringLiteral("dd.MM.yyyy")); };
    const QString E = QString::number(iID_Empresa);
    // Opens with "and", so the filters can append it straight after the company's number: with ids
    // 1 and 7, "ID_EMPRESA =%1%2" becomes "ID_EMPRESA =1 and ID_CLIENTE =7".
    const QString C = QStringLiteral(" and ID_CLIENTE =%1").arg(iID_Cliente);

    // 1. Purchases of the last 36 months.
    const QString compras = QStringLiteral(" and CU.ID_EMPRESA = %1 and CU.ID_CLIENTE =%2 and CU.VALIDADO = 'S'  "
                                           "and CU.DATA >= '%3' ")
                                .arg(E).arg(iID_Cliente).arg(dia(hoje.addMonths(-36)));
    // The filter built above serves the sum and the list of payments alike, so both cover the same
    // validated sales.
    double bruto = 0, liquido = 0, custo = 0, pecas = 0;
    int vendas = 0;
    salesData().PegaSomaCupom(compras, bruto, liquido, custo, pecas, vendas);
    lblTotalCompras->setText(totalEContagem(liquido, vendas));
    lblTotalPecas->setText(Format::formatFloat(QStringLiteral("00"), pecas));
    // Emptied first, so that a repeated analysis does not add its rows to the old ones.
    GridTipoPagamento->setRowCount(0);
    // The dates are left null because the filter already holds the period.
    if (salesData().SelecionaCupomPagamentosPeriodo(QDate(), QDate(), compras, false, false)) {
        // The rows arrive in a data set of the shared session. They are copied out and it is
        // closed at once, before another query may need it; run no query inside the loop.
        ClientDataSet *p = clientSession().sds_Con_2Camadas;
        for (p->first(); !p->eof(); p->next()) {
            const int row = GridTipoPagamento->rowCount();
            GridTipoPagamento->insertRow(row);
            GridTipoPagamento->setItem(row, 0, new QTableWidgetItem(p->fieldByName(QStringLiteral("DESCRICAO"))->asString()));
            GridTipoPagamento->setItem(row, 1, new QTableWidgetItem(dinheiro(p->fieldByName(QStringLiteral("VALORPAGTO"))->asFloat())));
        }
        p->close();
    }

    // 2-5. Receivables.
    progresso.lblMensagem->setText(QStringLiteral("Aguarde... Somando Contas a Receber do Cliente."));
    QApplication::processEvents();
    // The leading space keeps the bracket apart from the "and" that the filters write directly
    // before it. A value of 100 with a fine of 2, interest of 3, a discount of 5 and 40 paid gives
    // 60.
    const QString saldo = QStringLiteral(" (VALOR + TOTAL_MULTA + TOTAL_JUROS - TOTAL_DESCONTO - TOTAL_PAGO)");
    // The receivable list joins the customer: its columns are named by the receivable's alias.
    receivablesData().SelecionarLancamento_A_Receber(
        QStringLiteral(
            "  and LAR.ID_EMPRESA = %1 and LAR.ID_CLIENTE = %2 and (LAR.VALOR + LAR.TOTAL_MULTA + "
            "LAR.TOTAL_JUROS + LAR.TOTAL_OUTROS + LAR.TOTAL_HONORARIOS - LAR.TOTAL_DESCONTO - "
            "LAR.TOTAL_PAGO) > 0 ")
            .arg(E)
            .arg(iID_Cliente),
        QStringLiteral(" Order By LAR.DT_VENCIMENTO "), QStringLiteral("NOME"));
    // The payments of the first of them, the one due first.
    ClientDataSet *emAberto = receivablesData().cdsConsulta_A_Receber;
    if (emAberto->active() && !emAberto->isEmpty()) {
        emAberto->first();
        receivablesData().SelecionarLancamento_Receber_Cupom_PG(
            emAberto->fieldByName(QStringLiteral("ID"))->asInteger(), iID_Empresa);
    }
    // With company 1 and customer 7 this begins "and ID_EMPRESA =1 and ID_CLIENTE =7 and (VALOR",
    // and the test above zero keeps settled entries out of the months.
    receivablesData().SelecionarLancamento_A_ReceberResumoMes(
        QStringLiteral(" and ID_EMPRESA =%1%2 and%3 > 0").arg(E, C, saldo));
    double soma = 0, prazo = 0, atraso = 0, qtd = 0;
    receivablesData().PegaSomaLancamento_A_Receber(
        QStringLiteral(" and DT_VENCIMENTO >= '%1'  and ID_EMPRESA = %2%3 and%4 <= 0 ")
            .arg(dia(hoje), E, C, saldo),
        soma, prazo, atraso, qtd);
    lblMediaAtraso->setText(Format::formatFloat(QStringLiteral("00"), atraso));
    // Cleared before each further sum, so that no figure of the one before can pass for a result
    // of the next.
    soma = prazo = atraso = qtd = 0;
    receivablesData().PegaSomaLancamento_A_Receber(
        QStringLiteral(" and DT_VENCIMENTO >= '%1'  and ID_EMPRESA = %2%3 and%4 > 0 ")
            .arg(dia(hoje), E, C, saldo),
        soma, prazo, atraso, qtd);
    lblReceberVencer->setText(totalEContagem(soma, qtd, QStringLiteral("000")));
    lblMediaPrazoVencer->setText(Format::formatFloat(QStringLiteral("00"), prazo));
    soma = prazo = atraso = qtd = 0;
    // Open entries due before today. A sum above zero is the first of the three reasons for a
    // pending verdict.
    receivablesData().PegaSomaLancamento_A_Receber(
        QStringLiteral(" and DT_VENCIMENTO < '%1'  and ID_EMPRESA = %2%3 and%4 > 0 ")
            .arg(dia(hoje), E, C, saldo),
        soma, prazo, atraso, qtd);
    lblReceberVencido->setText(totalEContagem(soma, qtd));
    if (soma > 0)
        bPendente = true;

    // 6-10. Cheques.
    progresso.lblMensagem->setText(QStringLiteral("Aguarde... Somando Cheques do Cliente."));
    QApplication::processEvents();
    const QString empresaCliente = QStringLiteral(" and ID_EMPRESA =%1%2").arg(E, C);
    // The months take in cheques due from today on, while the list below loads the customer's
    // cheques of any date, so that old and returned ones can be looked up too.
    chequesData().SelecionarCheque_Externo_ResumoMes(empresaCliente + QStringLiteral(" and VENCIMENTO >= '%1' ").arg(dia(hoje)));
    chequesData().SelecionarChequeExterno(empresaCliente, QStringLiteral(" Order By VENCIMENTO, VALOR "));
    // Has to follow the loading of the list, because it reads the list's current record; the
    // details are thus filled before the first click.
    MostrarDetalheCheque();
    // Sums the customer's cheques that meet cond, writes total and count into one label and, where
    // a second is given, the mean term into that. It returns the total so that the caller can test
    // it.
    auto cheques = [&](const QString &cond, QLabel *total, QLabel *media) {
        double v = 0, p = 0;
        int n = 0;
        chequesData().PegaSomaChequeExterno(empresaCliente + cond, v, p, n);
        total->setText(totalEContagem(v, n));
        if (media)
            media->setText(Format::formatFloat(QStringLiteral("00"), p));
        return v;
    };
    const QString vencer = QStringLiteral(" and VENCIMENTO >= '%1' ").arg(dia(hoje));
    const QString vencido = QStringLiteral(" and VENCIMENTO < '%1' ").arg(dia(hoje));
    // Cheques to fall due are split by what was done with them: neither deposited, passed on nor
    // anticipated here, then those passed on, then those anticipated. A cheque with both of the
    // last flags counts in both totals. The flags must be filled, as in SQL a NULL meets neither =
    // 'S' nor <> 'S'.
    cheques(vencer + QStringLiteral(" and CH_DEPOSITADO <> 'S'  and CH_REPASSADO <> 'S'  and CH_ANTECIPADO <> 'S' "),
            lblChequeVencer, lblChequeMediaPrazo);
    cheques(vencer + QStringLiteral(" and CH_REPASSADO = 'S' "), lblChequeRepassado, nullptr);
    cheques(vencer + QStringLiteral(" and CH_ANTECIPADO = 'S' "), lblChequeAntecipado, nullptr);
    // Overdue with none of the four flags set. Returned cheques are kept out because they have
    // totals of their own below; left in, they would keep the verdict pending even after being
    // settled.
    if (cheques(vencido + QStringLiteral(" and CH_DEPOSITADO <> 'S'  and CH_ANTECIPADO <> 'S'  and CH_REPASSADO <> 'S' "
                                         " and CH_DEVOLVIDO  <> 'S' "),
                lblChequeVencido, nullptr)
        > 0)
        bPendente = true;
    // The result is not tested: this total does not tell settled cheques from unsettled ones,
    // which are judged below.
    cheques(vencido + QStringLiteral(" and CH_DEVOLVIDO = 'S' "), lblChequeDevolvido, nullptr);
    // Sums returned cheques by whether they were settled. It writes its own filter instead of
    // using empresaCliente, because this query names its columns by the aliases ch and chdev.
    auto devolvidos = [&](const QString &quitado, QLabel *total) {
        double v = 0, p = 0, pago = 0, multa = 0, juros = 0, desconto = 0;
        int n = 0;
        chequesData().PegaSomaChequeExternoDevolvido(QStringLiteral(" and ch.ID_EMPRESA =%1 and ch.ID_CLIENTE =%2 and "
                                                                    "ch.CH_DEVOLVIDO = 'S' %3")
                                                         .arg(E).arg(iID_Cliente).arg(quitado),
                                                     v, p, pago, multa, juros, desconto, n);
        total->setText(totalEContagem(v, n));
        return v;
    };
    devolvidos(QStringLiteral(" and chdev.QUITADO = 'S' "), lblChequeQuitado);
    // There is no date limit here: a returned cheque not settled makes the customer pending
    // whatever its due date.
    if (devolvidos(QStringLiteral(" and chdev.QUITADO <> 'S' "), lblChequeDevolvidoSaldo) > 0)
        bPendente = true;

    progresso.lblMensagem->setText(QStringLiteral("Processado com sucesso !!!"));
    progresso.sLabel009Mens->setText(QStringLiteral("OK..."));
    progresso.close();

    // The verdict is painted once, after the last test that can raise bPendente. The panel takes
    // its colour from the palette, the text from a style sheet.
    QPalette p = pnlStatus->palette();
    if (bPendente) {
        p.setColor(QPalette::Window, QColor(0xc0, 0, 0));
        lblStatus->setStyleSheet(QStringLiteral("color: yellow"));
        lblStatus->setText(QStringLiteral("Atenção - Existe pendências a serem resolvidas !!!"));
    } else {
        p.setColor(QPalette::Window, QColor(0, 0x90, 0));
        lblStatus->setStyleSheet(QStringLiteral("color: white"));
        lblStatus->setText(QStringLiteral("Sem restrições !!!"));
    }
    pnlStatus->setPalette(p);
    // One picture of each pair shows, so both sides agree with the text.
    for (QLabel *aprovado : {imgAprovado1, imgAprovado2})
        aprovado->setVisible(!bPendente);
    for (QLabel *pendente : {imgPendente1, imgPendente2})
        pendente->setVisible(bPendente);
}
