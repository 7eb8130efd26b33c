/*
 * Settles many titles in one go. Rows copied from a list that is already loaded go into
 * cds_Baixar, where the operator marks them and corrects charges in the grid; the marked rows are
 * then passed one at a time to a callback that does the settling. The constructor builds the
 * window from a Modelo, then carregarListas and carregarLinhas fill it. Saving runs validarBaixa,
 * baixarMarcados and concluir in that order, since baixarMarcados checks nothing itself.
 * m_postando is shared by the methods that edit rows: while it is set, the grid's change notice
 * posts nothing.
 */
#include "finance/accounts/BatchSettlementDialog.h"

#include "core/Mensagem.h"
#include "finance/accounts/receivables/ReceivableCharges.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/Concorrencia.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/UserDataFolder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "data/FinanceLookups.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Holds a flag for the length of a scope: rows the code itself edits are posted by the code,
// not by the grid's change notice.
struct Ocupado
{
    // Keeps the flag's earlier value and puts that back, not false, so an inner scope cannot clear
    // the flag while an outer one still needs it. The destructor also runs when an exception
    // leaves the scope.
    explicit Ocupado(bool &flag) : m_flag(flag), m_antes(flag) { m_flag = true; }
    ~Ocupado() { m_flag = m_antes; }
    bool &m_flag;
    bool m_antes;
};

} // namespace

// The Modelo carries what differs between the dialogs built on this class. Its visible texts are
// read as UTF-8 because they may hold accents, its object names and formats as Latin-1.
BatchSettlementDialog::BatchSettlementDialog(const Modelo &modelo, QWidget *owner)
    : TfFormBaseLancamentos(owner),
      m_textoTotais(QString::fromUtf8(modelo.textoTotais)),
      m_recalculoComAtencao(modelo.recalculoComAtencao)
{
    setObjectName(QString::fromLatin1(modelo.objectName));
    setWindowTitle(QStringLiteral("Baixa em Lote"));
    bPagar_Baixar = true;
    bbGravar->setText(QStringLiteral("&Baixar Selecionados"));
    LMensagem->setText(QString::fromUtf8(modelo.mensagem));

    cds_Baixar = new ClientDataSet(QStringLiteral("cds_Baixar"), this);
    const QString taxa = QString::fromLatin1(modelo.formatoTaxa);
    // The rate format fills the four %1 places and the additional field declaration fills %2. Both
    // go in through a single arg() call, so a percent sign inside the rate format is not taken for
    // a place marker.
    cds_Baixar->declareFields(
        QStringLiteral(
            "ID integer req; ID_Empresa integer req; Nome string(60); Vencimento date; "
            "Emissao date; Num_Documento string(30); Parcelas string(20); "
            "Valor_Parcela float fmt(#,##0.00); Saldo float fmt(#,##0.00); "
            "Juros float fmt(#,##0.00); Multa float fmt(#,##0.00); Outros float fmt(#,##0.00); "
            "Desconto float fmt(#,##0.00); TXJuros float fmt(%1); TXMulta float fmt(%1); "
            "TXOutros float fmt(%1); TXDesconto float fmt(%1); "
            "Valor_Pagar float fmt(#,##0.00); Marcar string(10); Atraso integer fmt(000); %2")
            .arg(taxa, QString::fromLatin1(modelo.campoExtra)));
    cds_Baixar->createDataSet();
    // Only the charges (and what the dialog lets be typed) are edited in the grid; the mark is
    // toggled by a click.
    for (Field *f : cds_Baixar->fields())
        f->setReadOnly(!modelo.editaveis.contains(f->fieldName()));
    // Called before a row is posted, whoever posts it: loading, marking and recalculating go
    // through it just as a typed charge does.
    cds_Baixar->beforePost = [this](ClientDataSet &) { cds_BaixarBeforePost(); };

    auto *corpo = new QWidget(this);
    auto *layout = new QVBoxLayout(corpo);
    auto *topo = new QHBoxLayout;
    m_campos = new QGridLayout;
    m_data = new QDateEdit(corpo);
    m_data->setObjectName(QString::fromLatin1(modelo.nomeData));
    m_data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_data->setCalendarPopup(true);
    m_tipo = new QComboBox(corpo);
    m_tipo->setObjectName(QString::fromLatin1(modelo.nomeTipo));
    m_tipo->setMinimumWidth(200);
    m_campos->addWidget(new QLabel(QString::fromUtf8(modelo.rotuloData), corpo), 0, 0);
    m_campos->addWidget(m_data, 0, 1);
    m_campos->addWidget(new QLabel(QString::fromUtf8(modelo.rotuloTipo), corpo), 1, 0);
    m_campos->addWidget(m_tipo, 1, 1);
    topo->addLayout(m_campos);
    rgTipoParam = new RadioGroup(QStringLiteral("  Escolher onde lançar : "), corpo);
    rgTipoParam->setObjectName(QStringLiteral("rgTipoParam"));
    rgTipoParam->setItems({QStringLiteral("Lançar no Caixa Tesouraria"),
                           QStringLiteral("Lançar no Movimento Bancário")});
    // The item order matters: index 0 is the treasury cash book and index 1 the bank, and both
    // rgTipoParamClick and validarBaixa test for 1.
    rgTipoParam->setItemIndex(0);
    topo->addWidget(rgTipoParam);
    topo->addStretch(1);
    layout->addLayout(topo);

    m_painelBanco = new QFrame(corpo);
    m_painelBanco->setObjectName(QString::fromLatin1(modelo.nomePainelBanco));
    m_painelBanco->setFrameShape(QFrame::StyledPanel);
    m_banco = new QGridLayout(m_painelBanco);
    // The combos are children of the bank panel, so hiding the panel hides them too.
    auto combo = [this](const char *nome, int largura) {
        auto *c = new QComboBox(m_painelBanco);
        c->setObjectName(QString::fromLatin1(nome));
        c->setMinimumWidth(largura);
        return c;
    };
    DBLCBOxIDContaBancaria = combo("DBLCBOxIDContaBancaria", 120);
    m_plano = combo(modelo.nomePlano, modelo.larguraPlano);
    m_planoJuros = combo(modelo.nomePlanoJuros, modelo.larguraPlano);
    lblBanco = new QLabel(m_painelBanco);
    lblBanco->setObjectName(QStringLiteral("lblBanco"));
    lblCorrentista = new QLabel(m_painelBanco);
    lblCorrentista->setObjectName(QStringLiteral("lblCorrentista"));
    m_banco->addWidget(new QLabel(QStringLiteral("Nº da Conta Bancária"), m_painelBanco), 0, 0);
    m_banco->addWidget(DBLCBOxIDContaBancaria, 0, 1);
    m_banco->addWidget(lblBanco, 0, 2);
    m_banco->addWidget(lblCorrentista, 0, 3);
    m_banco->addWidget(
        new QLabel(QStringLiteral("Plano de Contas para o Lançamento Bancário"), m_painelBanco),
        1, 0);
    m_banco->addWidget(m_plano, 1, 1, 1, 3);
    m_banco->addWidget(
        new QLabel(QStringLiteral("Plano de Contas para o Lançamento Juros/Receita Financeira "),
                   m_painelBanco),
        2, 0);
    m_banco->addWidget(m_planoJuros, 2, 1, 1, 3);
    m_banco->setColumnStretch(4, 1);
    layout->addWidget(m_painelBanco);

    auto *marcas = new QHBoxLayout;
    // Each button joins the row in the order of the calls below; the stretch added before
    // sbRecalcular is what pushes that button to the right edge.
    auto botao = [&](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, corpo);
        b->setObjectName(QString::fromLatin1(nome));
        marcas->addWidget(b);
        return b;
    };
    sbMTodos = botao("sbMTodos", QStringLiteral("Marcar todos"));
    sbDTodos = botao("sbDTodos", QStringLiteral("Desmarcar todos"));
    sbInverter = botao("sbInverter", QStringLiteral("Inverter"));
    marcas->addStretch(1);
    sbRecalcular = botao("sbRecalcular", QStringLiteral("Recalcular todos"));
    layout->addLayout(marcas);

    GridMarcar = new DataGrid(corpo);
    GridMarcar->setObjectName(QStringLiteral("GridMarcar"));
    GridMarcar->setDataSet(cds_Baixar);
    // Fields and titles are paired by position, twelve of each. A column added to or moved in one
    // list needs the same change in the other.
    GridMarcar->dataModel()->setColumns(
        {QStringLiteral("Nome"), QStringLiteral("Num_Documento"), QStringLiteral("Vencimento"),
         QStringLiteral("Atraso"), QStringLiteral("Parcelas"), QStringLiteral("Valor_Parcela"),
         QStringLiteral("Saldo"), QStringLiteral("Juros"), QStringLiteral("Multa"),
         QStringLiteral("Desconto"), QStringLiteral("Valor_Pagar"), QStringLiteral("Marcar")},
        {QStringLiteral("Nome do Cliente"), QStringLiteral("Documento"),
         QStringLiteral("Vencimento"), QString::fromUtf8(modelo.tituloAtraso),
         QStringLiteral("Parcelas"), QStringLiteral("Valor Parcela"),
         QStringLiteral("Saldo Restante"), QStringLiteral("Juros"), QStringLiteral("Multa"),
         QStringLiteral("Desconto"), QStringLiteral("Valor à Receber"), QStringLiteral("Marcar")});
    GridMarcar->setCheckBoxColumn(QStringLiteral("Marcar"));
    GridMarcar->setReadOnly(false);
    GridMarcar->setMinimumSize(900, 300);
    layout->addWidget(GridMarcar, 1);

    lblTotais = new QLabel(corpo);
    lblTotais->setObjectName(QStringLiteral("lblTotais"));
    QFont negrito = lblTotais->font();
    negrito.setBold(true);
    lblTotais->setFont(negrito);
    layout->addWidget(lblTotais);
    Gauge = new QProgressBar(corpo);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setVisible(false);
    layout->addWidget(Gauge);
    // The body becomes the second item of the base window's vertical layout, and its stretch of 1
    // gives it the spare height.
    if (auto *principal = qobject_cast<QVBoxLayout *>(this->layout()))
        principal->insertWidget(1, corpo, 1);
    resize(1220, 640);

    Handlers::connect(sbMTodos, &QPushButton::clicked, this, [this] { sbMTodosClick(); });
    Handlers::connect(sbDTodos, &QPushButton::clicked, this, [this] { sbDTodosClick(); });
    Handlers::connect(sbInverter, &QPushButton::clicked, this, [this] { sbInverterClick(); });
    Handlers::connect(sbRecalcular, &QPushButton::clicked, this, [this] { sbRecalcularClick(); });
    Handlers::connect(rgTipoParam, &RadioGroup::itemIndexChanged, this,
                      [this] { rgTipoParamClick(); });
    connect(GridMarcar, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        Handlers::run([&] { GridMarcarCellClick(i.row(), i.column()); });
    });
    // A charge typed in the grid is posted at once, which recomputes the amount to pay.
    connect(GridMarcar->dataModel(), &QAbstractItemModel::dataChanged, this,
            [this] { Handlers::run([this] { postarPendente(); }); });
    // Also fires while carregarListas fills the combo, since clearing it or adding its first item
    // changes the current index.
    connect(DBLCBOxIDContaBancaria, &QComboBox::currentIndexChanged, this,
            [this] { atualizarConta(); });
    // The starting index was set before the handler was connected, so the handler is called once
    // by hand to hide the bank panel.
    rgTipoParamClick();
}

BatchSettlementDialog::~BatchSettlementDialog() = default;

QString BatchSettlementDialog::arquivoLista()
{
    // The name is fixed, so a later batch is saved to the same file as the one before it.
    return UserDataFolder::filePath(QStringLiteral("BaixarEmLote.xml"));
}

// Rounds each charge to cents before adding, so the amount to pay equals the sum of the amounts
// shown. With a balance of 100.00 and interest and fine of 0.004 each, both become 0.00 and the
// total is 100.00; rounding only the sum would give 100.01. The rates are derived from the rounded
// amounts. Nothing here stops a large discount from making valorPagar negative; validarBaixa
// refuses such a row.
BatchSettlementDialog::Taxas BatchSettlementDialog::PreencherTaxasLote(double saldo, double juros,
                                                                       double multa,
                                                                       double desconto)
{
    Taxas t;
    t.juros = Format::roundHalfAway(juros, 2);
    t.multa = Format::roundHalfAway(multa, 2);
    t.desconto = Format::roundHalfAway(desconto, 2);
    t.valorPagar = Format::roundHalfAway(saldo + t.juros + t.multa - t.desconto, 2);
    t.taxaJuros = ReceivableCharges::taxaDoValor(t.juros, saldo);
    t.taxaMulta = ReceivableCharges::taxaDoValor(t.multa, saldo);
    t.taxaDesconto = ReceivableCharges::taxaDoValor(t.desconto, saldo);
    return t;
}

Field *BatchSettlementDialog::campo(const char *nome) const
{
    // The field reads and writes the current row of cds_Baixar, so callers place the cursor first.
    return cds_Baixar->fieldByName(QString::fromLatin1(nome));
}

// Date and payment type come from the top of the window and are the same for the whole batch; only
// the amounts belong to the row. With no type chosen the id would be 0, which validarBaixa
// prevents by demanding a type.
Settlement::Pagamento BatchSettlementDialog::pagamentoDaLinha(const Taxas &taxas) const
{
    Settlement::Pagamento p;
    p.data = m_data->date();
    p.idTipoPagamento = m_tipo->currentData().toInt();
    p.valor = taxas.valorPagar;
    p.juros = taxas.juros;
    p.multa = taxas.multa;
    p.desconto = taxas.desconto;
    p.taxaJuros = taxas.taxaJuros;
    p.taxaMulta = taxas.taxaMulta;
    p.taxaDesconto = taxas.taxaDesconto;
    return p;
}

// --- lists and rows -------------------------------------------------------------------------

void BatchSettlementDialog::carregarListas(const QString &condicaoPlanos,
                                           const QString &ordemPlanos)
{
    // The session's company limits the bank accounts and, through the %1 expected in
    // condicaoPlanos, the chart of accounts.
    const int empresa = clientSession().idEmpresa_DM;
    auto texto = [](ClientDataSet *ds, const char *nome) {
        return ds->fieldByName(QString::fromLatin1(nome))->asString();
    };
    auto id = [](ClientDataSet *ds) { return ds->fieldByName(QStringLiteral("ID"))->asInteger(); };

    // A list left open by other code is closed first, so that open() starts afresh instead of
    // keeping the rows it held.
    ClientDataSet *tipos = referenceLookups().cdsTipoPagamento;
    if (tipos->active())
        tipos->close();
    tipos->open();
    m_tipo->clear();
    for (tipos->first(); !tipos->eof(); tipos->next())
        m_tipo->addItem(texto(tipos, "DESCRICAO"), id(tipos));
    // A QComboBox selects its first item by itself when filled. Going back to -1 forces a
    // deliberate choice, which validarBaixa then checks for.
    m_tipo->setCurrentIndex(-1);

    financeLookups().SelecionarContaBancaria(QStringLiteral(" and ID_EMPRESA=%1").arg(empresa));
    ClientDataSet *contas = financeLookups().cdsBanco_Conta;
    DBLCBOxIDContaBancaria->clear();
    for (contas->first(); !contas->eof(); contas->next())
        DBLCBOxIDContaBancaria->addItem(texto(contas, "NUM_CONTA"), id(contas));
    // Besides leaving no account chosen, this change of index runs atualizarConta, which clears
    // the bank and holder labels that the first item had filled.
    DBLCBOxIDContaBancaria->setCurrentIndex(-1);

    financeLookups().SelecionaPlano_de_Contas_Crud(condicaoPlanos.arg(empresa), ordemPlanos);
    ClientDataSet *planos = financeLookups().cdsPlano_Conta;
    m_plano->clear();
    m_planoJuros->clear();
    for (planos->first(); !planos->eof(); planos->next()) {
        m_plano->addItem(texto(planos, "DESCRICAO"), id(planos));
        m_planoJuros->addItem(texto(planos, "DESCRICAO"), id(planos));
    }
    m_plano->setCurrentIndex(-1);
    // Unlike the other combos, the interest account starts on the first entry, or on none when the
    // list is empty.
    m_planoJuros->setCurrentIndex(m_planoJuros->count() > 0 ? 0 : -1);
}

void BatchSettlementDialog::carregarLinhas(ClientDataSet *lista, const char *campoNome,
                                           const std::function<void(int linha)> &extra)
{
    // A row being appended stays in edit while its fields are set one by one. Without the flag, a
    // change notice from the grid could make postarPendente post it half filled.
    Ocupado ocupado(m_postando);
    cds_Baixar->emptyDataSet();
    // With an inactive list the dataset simply stays empty, and the totals below show zero rows.
    if (lista->active()) {
        auto valor = [lista](int r, const char *nome) {
            return lista->valueAt(r, lista->fieldByName(QString::fromLatin1(nome)));
        };
        cds_Baixar->disableControls();
        for (int r = 0; r < lista->recordCount(); ++r) {
            const double saldo = valor(r, "xSaldoAPagar").toDouble();
            // The balance is tested as it reads with two decimals: 0.004 becomes 0.00 and the
            // title is left out, as is a negative balance, while 0.01 is kept.
            if (!(Format::parseDecimal(Format::formatFloat(QStringLiteral("0.00"), saldo)) > 0))
                continue;
            cds_Baixar->append();
            campo("ID")->setValue(valor(r, "ID"));
            campo("ID_Empresa")->setValue(valor(r, "ID_EMPRESA"));
            // Cut to the 60 characters declared for the field; the document number is cut to its
            // 30 in the same way.
            campo("Nome")->setAsString(valor(r, campoNome).toString().left(60));
            campo("Vencimento")->setValue(valor(r, "DT_VENCIMENTO"));
            campo("Emissao")->setValue(valor(r, "DT_EMISSAO"));
            campo("Num_Documento")->setAsString(valor(r, "NUM_DOCUMENTO").toString().left(30));
            campo("Parcelas")->setAsString(QStringLiteral("%1/%2")
                                               .arg(valor(r, "PARCELA").toInt())
                                               .arg(valor(r, "PARCELA_DE").toInt()));
            campo("Valor_Parcela")->setAsFloat(valor(r, "VALOR").toDouble());
            campo("Saldo")->setAsFloat(saldo);
            // Takes no arguments and works on the row in edit, so it has to come after the dates
            // and balance are set and before the post.
            CalcularEncargosLote();
            campo("Marcar")->setAsString(QStringLiteral("N"));
            // Runs before the post, so the callback can still fill fields of the new row. It
            // receives the row number in lista, which differs from the one in cds_Baixar once a
            // title has been skipped.
            extra(r);
            cds_Baixar->post();
        }
        cds_Baixar->first();
        cds_Baixar->enableControls();
    }
    // Needed here because postarPendente, which normally refreshes the totals, does nothing while
    // the flag is set.
    atualizarTotais();
    GridMarcar->fitColumns();
    m_tipo->setFocus();
}

void BatchSettlementDialog::FormClose()
{
    // Posts a charge still being typed, so that the saved list includes it.
    postarPendente();
    // A failed save is reported and goes no further, so it does not keep the window from closing.
    try {
        cds_Baixar->saveToFile(arquivoLista());
    } catch (const Error &e) {
        Messages::error(QStringLiteral("Não foi possível gravar a lista da baixa em lote:\n")
                        + e.message());
    }
    TfFormBaseLancamentos::FormClose();
}

void BatchSettlementDialog::postarPendente()
{
    // Leaves when the code itself is editing rows or when no row is in edit, so it can be called
    // freely before any step that needs posted data.
    if (m_postando || !cds_Baixar->isEditing())
        return;
    // Posting can raise another change notice, which would enter this method again; the flag stops
    // that.
    m_postando = true;
    try {
        cds_Baixar->post();
    } catch (...) {
        // The flag must be cleared before the error goes on, or charges typed afterwards would
        // never be posted.
        m_postando = false;
        throw;
    }
    m_postando = false;
    atualizarTotais();
}

void BatchSettlementDialog::atualizarTotais()
{
    // Adds up the rows whether marked or not, so marking does not change the selection of what is
    // summed. Reading by row number leaves the current row where it is.
    double soma = 0;
    const Field *pagar = campo("Valor_Pagar");
    const int n = cds_Baixar->recordCount();
    for (int r = 0; r < n; ++r)
        soma += cds_Baixar->valueAt(r, pagar).toDouble();
    lblTotais->setText(
        QStringLiteral("Quantidade Registros (%1)  ").arg(Format::formatFloat(QStringLiteral("000"), n))
        + m_textoTotais + Format::formatFloat(QStringLiteral("R$ #,##0.00"), soma));
}

void BatchSettlementDialog::atualizarConta()
{
    ClientDataSet *contas = financeLookups().cdsBanco_Conta;
    // With nothing selected currentData() is empty and gives 0, so the labels are cleared.
    // Otherwise locate moves the cursor of the shared account list to the chosen account, and the
    // labels are read from there.
    const int id = DBLCBOxIDContaBancaria->currentData().toInt();
    if (id <= 0 || !contas->active() || !contas->locate(QStringLiteral("ID"), id)) {
        lblBanco->clear();
        lblCorrentista->clear();
        return;
    }
    lblBanco->setText(QStringLiteral("Agência : ")
                      + contas->fieldByName(QStringLiteral("AGENCIA"))->asString());
    lblCorrentista->setText(contas->fieldByName(QStringLiteral("CORRENTISTA"))->asString());
}

void BatchSettlementDialog::rgTipoParamClick()
{
    m_painelBanco->setVisible(rgTipoParam->itemIndex() == 1);
}

// --- marking --------------------------------------------------------------------------------

void BatchSettlementDialog::GridMarcarCellClick(int row, int column)
{
    // The clicked column is translated to its field, so the test holds wherever the mark column
    // stands.
    const Field *f = GridMarcar->dataModel()->fieldAt(column);
    if (!f || f->fieldName() != QLatin1String("Marcar") || row < 0
        || row >= cds_Baixar->recordCount())
        return;
    // Must come before the flag is set: with m_postando true it would return at once and leave the
    // typed charge unposted while the cursor moves to another row.
    postarPendente();
    Ocupado ocupado(m_postando);
    // Grid rows count from 0 and records from 1, so a click on row 0 goes to record 1.
    cds_Baixar->setRecNo(row + 1);
    Field *marca = campo("Marcar");
    cds_Baixar->edit();
    marca->setAsString(marca->asString() == QLatin1String("S") ? QStringLiteral("N")
                                                                : QStringLiteral("S"));
    cds_Baixar->post();
}

// modo 1 marks, 0 unmarks and 2 inverts. As in the click handler, the pending edit is posted
// before the flag is set.
void BatchSettlementDialog::Acao_Marcacao(int modo)
{
    postarPendente();
    Ocupado ocupado(m_postando);
    cds_Baixar->disableControls();
    for (cds_Baixar->first(); !cds_Baixar->eof(); cds_Baixar->next()) {
        Field *marca = campo("Marcar");
        const bool marcado = marca->asString() == QLatin1String("S");
        // For a row holding "N", modo 2 gives true and writes "S", modo 1 also gives "S", and modo
        // 0 gives "N". Any text other than "S" counts as unmarked.
        const bool marcar = modo == 2 ? !marcado : modo == 1;
        cds_Baixar->edit();
        marca->setAsString(marcar ? QStringLiteral("S") : QStringLiteral("N"));
        cds_Baixar->post();
    }
    // The loop leaves the cursor past the last row, so it returns to the first before the grid is
    // connected again.
    cds_Baixar->first();
    cds_Baixar->enableControls();
}

void BatchSettlementDialog::sbMTodosClick()
{
    Acao_Marcacao(1);
}

void BatchSettlementDialog::sbDTodosClick()
{
    Acao_Marcacao(0);
}

void BatchSettlementDialog::sbInverterClick()
{
    Acao_Marcacao(2);
}

// --- recalculation and saving ---------------------------------------------------------------

void BatchSettlementDialog::janelaLote(const QString &texto, double tamanho, bool atencao)
{
    // Shows a modal message with one of two icons, chosen by atencao. The window is a local
    // object, so exec has to finish before the method returns.
    Messages::bringApplicationToFront();
    TfrmMensagem janela(this);
    QFont f = janela.lblMensagem->font();
    f.setPointSizeF(tamanho);
    janela.lblMensagem->setFont(f);
    janela.lblMensagem->setText(texto);
    janela.sLabelVias->setText(QStringLiteral("Korva - Brenta-Loteamento"));
    janela.sLabel009Mens->setText(QStringLiteral("Modulo - Baixar em Lote"));
    janela.ImageAtencao->setVisible(atencao);
    janela.ImageInformacao->setVisible(!atencao);
    janela.BBOK->setVisible(true);
    ModalRunner::exec(&janela);
}

void BatchSettlementDialog::sbRecalcularClick()
{
    // Posted first, while the flag is still clear; the loop then edits and posts the rows itself.
    postarPendente();
    Ocupado ocupado(m_postando);
    Gauge->setRange(0, cds_Baixar->recordCount());
    Gauge->setValue(0);
    Gauge->setVisible(true);
    for (cds_Baixar->first(); !cds_Baixar->eof(); cds_Baixar->next()) {
        cds_Baixar->edit();
        CalcularEncargosLote();
        cds_Baixar->post();
        // Lets pending events run for a moment on each row, so the gauge is repainted while the
        // loop works.
        EventWait::processEventsFor(pausaRecalcularMs);
        Gauge->setValue(Gauge->value() + 1);
    }
    cds_Baixar->first();
    Gauge->setVisible(false);
    // The posts above were made under the flag and did not refresh the total, so it is summed once
    // at the end.
    atualizarTotais();
    janelaLote(QStringLiteral("Recalculo efetuado com sucesso !!! "), 12, m_recalculoComAtencao);
}

// Checks the whole batch before anything is settled. Each refusal warns, puts the focus where the
// correction is made and relies on abortSilently not returning, so a caller continues only when
// the checks pass.
void BatchSettlementDialog::validarBaixa()
{
    postarPendente();
    if (m_tipo->currentIndex() < 0) {
        Messages::warning(QStringLiteral("Atenção...\nO campo Tipo de Pagamento deve ser informado."));
        m_tipo->setFocus();
        abortSilently();
    }
    // The account and plan combos are hidden when posting to the treasury, so they are required
    // only for the bank.
    const bool banco = rgTipoParam->itemIndex() == 1;
    if (banco && m_plano->currentIndex() < 0) {
        Messages::warning(QStringLiteral("Atenção...\nO campo Plano de Contas deve ser preenchido."));
        m_plano->setFocus();
        abortSilently();
    }
    if (banco && DBLCBOxIDContaBancaria->currentIndex() < 0) {
        Messages::warning(QStringLiteral("Atenção...\nO campo Conta Bancária deve ser informado."));
        DBLCBOxIDContaBancaria->setFocus();
        abortSilently();
    }
    // A discount above the balance would pay a negative amount: refused, as a single
    // settlement is, before any row is written.
    for (int r = 0; r < cds_Baixar->recordCount(); ++r) {
        // Compares in whole cents: 0.01 gives 1 and passes, 0.004 gives 0 and is refused, and
        // -5.00 gives -500 and is refused. Unmarked rows are not tested.
        if (cds_Baixar->valueAt(r, campo("Marcar")).toString() != QLatin1String("S")
            || qRound64(cds_Baixar->valueAt(r, campo("Valor_Pagar")).toDouble() * 100) > 0)
            continue;
        // Makes the refused row current, because descricaoLinha reads the current row.
        cds_Baixar->setRecNo(r + 1);
        Messages::warning(Settlement::mensagemValorNaoPositivo() + QLatin1Char('\n')
                          + descricaoLinha());
        GridMarcar->setFocus();
        abortSilently();
    }
}

QString BatchSettlementDialog::descricaoLinha() const
{
    // Describes the current row, so the cursor must already be on it. The four values go in
    // through one arg() call, so a percent sign in a customer's name cannot be mistaken for a
    // marker.
    return QStringLiteral("%1 - Documento %2, parcela %3, vencimento %4")
        .arg(campo("Nome")->asString().trimmed(), campo("Num_Documento")->asString().trimmed(),
             campo("Parcelas")->asString(),
             Format::formatDate(QStringLiteral("dd/mm/yyyy"), campo("Vencimento")->asDate()));
}

// Walks the rows and calls baixarLinha with the cursor on each marked one. The callback reports a
// refusal by throwing an Error and must leave the cursor in place, since next() continues from it.
// Returns how many were settled, including those done before an error ended the batch.
int BatchSettlementDialog::baixarMarcados(const std::function<void()> &baixarLinha)
{
    Gauge->setRange(0, cds_Baixar->recordCount());
    Gauge->setValue(0);
    Gauge->setVisible(true);
    int baixados = 0;
    QStringList ignorados;
    for (cds_Baixar->first(); !cds_Baixar->eof(); cds_Baixar->next()) {
        if (campo("Marcar")->asString() == QLatin1String("S")) {
            try {
                baixarLinha();
                // Reached only when baixarLinha did not throw, so refused titles are not counted.
                ++baixados;
            } catch (const Error &e) {
                // A title another workstation paid or changed since the list was read is
                // passed over, and the others are settled. Anything else (a closed cash book,
                // a failure) ends the batch; the rows settled before it stay settled.
                if (!recusaOuConflito(e)) {
                    Gauge->setVisible(false);
                    Messages::postingFailed(e, QStringLiteral("Erro ao Gravar : \n"));
                    // Leaves only the loop: the titles passed over so far are still listed below
                    // and the count is still returned.
                    break;
                }
                const QString atencao = QStringLiteral("Atenção...");
                // The final warning has its own "Atenção..." heading, so the one at the start of a
                // reason is removed. Line breaks become spaces to keep each title on one line.
                QString motivo = textoDaRecusa(e);
                if (motivo.startsWith(atencao))
                    motivo = motivo.mid(atencao.size()).trimmed();
                ignorados << descricaoLinha() + QStringLiteral(": ")
                                 + motivo.replace(QLatin1Char('\n'), QLatin1Char(' '));
            }
        }
        // Unmarked rows also pause and advance the gauge, whose range is the full number of rows.
        EventWait::processEventsFor(pausaGravarMs);
        Gauge->setValue(Gauge->value() + 1);
        QApplication::processEvents();
    }
    Gauge->setVisible(false);
    // The refusals are gathered and shown once, so the batch does not stop for a message at each
    // title.
    if (!ignorados.isEmpty())
        Messages::warning(QStringLiteral("Atenção...\nEstes lançamentos não foram baixados:\n")
                          + ignorados.join(QLatin1Char('\n')));
    return baixados;
}

void BatchSettlementDialog::concluir(int baixados)
{
    // With nothing settled there is no success message, but the dialog still closes as confirmed.
    if (baixados > 0)
        janelaLote(QStringLiteral("PROCESSO DE BAIXAR EM LOTE EFETUADO COM SUCESSO !!! \n(%1 "
                                  "Registros baixados.)")
                       .arg(baixados),
                   10, true);
    // Set before accept(), which starts the closing, so the flag already holds its final value by
    // then.
    bConfirmar = true;
    accept();
}
