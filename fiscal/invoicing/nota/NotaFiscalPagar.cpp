// The closing's buttons, the nota's payables ("Faturas / Contas a Pagar "), its payment form
// and the payments taken when it was closed ("Tipo de Pagamento").
#include "fiscal/invoicing/nota/NotaFiscal.h"
#include "core/ScreenRights.h"

#include "core/ScreenProgress_Informar.h"
#include "finance/accounts/payables/LancamentosAPagarBaixa.h"
#include "finance/accounts/payables/PayablesData.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "data/FinanceLookups.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// The edit form, the save and the payment all reach the instalments through this one data set, so
// its current row is the instalment that each of them acts on. Moving the cursor in one handler
// therefore moves it for the others.
ClientDataSet *pagar()
{
    return payablesData().cdsLancamento_A_Pagar;
}

// Turns a field value into the text ListarCamposAlterados puts in the change log. The field's
// type, not the variant's, chooses the format, so a date column is written day first whatever the
// variant holds.
QString textoCampo(const QVariant &v, FieldType tipo)
{
    // Null gives an empty text, so in the log a null and an empty string read alike.
    if (v.isNull())
        return QString();
    if (tipo == FieldType::Date)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (tipo == FieldType::DateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // Numbers go out as QVariant writes them, with no currency sign and no fixed count of
    // decimals.
    return v.toString();
}

} // namespace

// Wires widgets that must exist already, since each is used here without being created, and then
// builds the payables and romaneio pages. The two tab pages load their data when they come to the
// front, not here.
void TfNotaFiscal::construirFechamento()
{
    for (QWidget *w : {static_cast<QWidget *>(btnFecharNota), static_cast<QWidget *>(btnReabrirNota),
                       static_cast<QWidget *>(btnRefazerCusto)})
        w->setProperty("aguardaModulo", false);
    Handlers::connect(btnFecharNota, &QPushButton::clicked, this, [this] { sbFecharNotaClick(); });
    Handlers::connect(btnReabrirNota, &QPushButton::clicked, this, [this] { sbReabrirNotaClick(); });
    Handlers::connect(btnRefazerCusto, &QPushButton::clicked, this, [this] { sbCorrigirCustoNFClick(); });
    // QComboBox::activated is sent for a choice made by the user and not for setCurrentIndex, so
    // code that presets the combo, as ac_incluirExecute does, does not write to the nota through
    // this handler.
    Handlers::connect(cbTipoFormaPagto, &QComboBox::activated, this, [this] { cBoxTipoFormaPagamentoChange(); });
    // The payments are read again at each visit to the page, so the grid follows the nota open at
    // that moment.
    connect(pgcItens, &QTabWidget::currentChanged, this, [this](int) {
        if (pgcItens->currentWidget() == tbsTipoPagamento)
            Handlers::run([this] { tbsTiposPagamentosShow(); });
    });
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this](int) {
        if (PaginaExtra->currentWidget() == tbsRomaneio)
            Handlers::run([this] { tabRomaneioShow(); });
        // The document types are opened at the first visit to the payables page and then stay
        // open. The combo dblTipoDocumento, bound in construirPagar, takes its list from them.
        if (PaginaExtra->currentWidget() == tshHistorio
            && !financeLookups().cdsTipoDocumento->active())
            Handlers::run([] { financeLookups().cdsTipoDocumento->open(); });
    });
    construirPagar();
    construirRomaneio();
}

// Builds the payments grid, the columns of both payables grids and the form that edits the chosen
// instalment, then binds that form to the payables. GridPagar, GridPagarPG and the two tab pages
// must exist before the call.
void TfNotaFiscal::construirPagar()
{
    // "Tipo de Pagamento".
    auto *pag = qobject_cast<QVBoxLayout *>(tbsTipoPagamento->layout());
    GridTiposPagamentos = new DataGrid(tbsTipoPagamento);
    GridTiposPagamentos->setObjectName(QStringLiteral("GridTiposPagamentos"));
    GridTiposPagamentos->setReadOnly(true);
    GridTiposPagamentos->setDataSet(invoicingData().cdsNOTAFISCALPAGAMENTO);
    GridTiposPagamentos->dataModel()->setColumns(
        {QStringLiteral("ID_TIPOPAGAMENTO"), QStringLiteral("lookupTipoPagamento"), QStringLiteral("VALOR"),
         QStringLiteral("DATA")},
        {QStringLiteral("Código"), QStringLiteral("Tipo de Pagamento"), QStringLiteral("Valor"),
         QStringLiteral("Data")});
    // Position 1 puts the grid after the first item already in the page's layout, and the stretch
    // gives it the spare height. A page without a vertical box layout makes the cast null; the
    // grid is then still a child of the page, but no layout places it.
    if (pag)
        pag->insertWidget(1, GridTiposPagamentos, 1);

    // "Faturas / Contas a Pagar ".
    auto *lista = qobject_cast<QVBoxLayout *>(tshHistorio->layout());
    // Fields and titles are paired by position, eleven of each, so a column added or moved in one
    // list needs the same change in the other.
    GridPagar->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("NUM_NOTA"), QStringLiteral("SERIE_NOTA"), QStringLiteral("PARCELA"),
         QStringLiteral("PARCELA_DE"), QStringLiteral("DT_EMISSAO"), QStringLiteral("DT_VENCIMENTO"),
         QStringLiteral("VALOR"), QStringLiteral("TOTAL_PAGO"), QStringLiteral("xSaldo"),
         QStringLiteral("NUM_DOCUMENTO")},
        {QStringLiteral("ID"), QStringLiteral("Nota"), QStringLiteral("Série"), QStringLiteral("Parcela"),
         QStringLiteral("De"), QStringLiteral("Emissão"), QStringLiteral("Vencimento"), QStringLiteral("Valor"),
         QStringLiteral("Total Pago"), QStringLiteral("Saldo"), QStringLiteral("Nº Documento")});
    // Paired by position as well, eight fields with eight titles.
    GridPagarPG->dataModel()->setColumns(
        {QStringLiteral("PARCELA_PG"), QStringLiteral("DT_PAGAMENTO"), QStringLiteral("VALOR"),
         QStringLiteral("VALOR_DESCONTO"), QStringLiteral("VALOR_JUROS"), QStringLiteral("VALOR_MULTA"),
         QStringLiteral("VALOR_OUTROS"), QStringLiteral("xValorPago")},
        {QStringLiteral("Pagamento"), QStringLiteral("Data"), QStringLiteral("Valor"), QStringLiteral("Desconto"),
         QStringLiteral("Juros"), QStringLiteral("Multa"), QStringLiteral("Outros"), QStringLiteral("Valor Pago")});
    gbAlterarLancamento = new QGroupBox(QStringLiteral("Alterar lançamento a pagar selecionado"), tshHistorio);
    gbAlterarLancamento->setObjectName(QStringLiteral("gbAlterarLancamento"));
    auto *g = new QGridLayout(gbAlterarLancamento);
    DBEditVencimento = new QDateEdit(gbAlterarLancamento);
    DBEditVencimento->setObjectName(QStringLiteral("DBEditVencimento"));
    DBEditVencimento->setCalendarPopup(true);
    DBEditVencimento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DBEditNumDocumento = new QLineEdit(gbAlterarLancamento);
    DBEditNumDocumento->setObjectName(QStringLiteral("DBEditNumDocumento"));
    dblTipoDocumento = new QComboBox(gbAlterarLancamento);
    dblTipoDocumento->setObjectName(QStringLiteral("dblTipoDocumento"));
    DBEditValorParcela = new QLineEdit(gbAlterarLancamento);
    DBEditValorParcela->setObjectName(QStringLiteral("DBEditValorParcela"));
    DBEditValorParcela->setAlignment(Qt::AlignRight);
    sbSalvarAlteacaoVencimentos = new QPushButton(QStringLiteral("Salvar Alterações"), gbAlterarLancamento);
    sbSalvarAlteacaoVencimentos->setObjectName(QStringLiteral("sbSalvarAlteacaoVencimentos"));
    sbPagarContasAPagar = new QPushButton(QStringLiteral("&Pagar / Baixar"), gbAlterarLancamento);
    sbPagarContasAPagar->setObjectName(QStringLiteral("sbPagarContasAPagar"));
    // Captions are kept as narrow strings and decoded with fromUtf8 below, because "Nº" is not
    // plain ASCII.
    const std::pair<const char *, QWidget *> campos[] = {{"Vencimento ", DBEditVencimento},
                                                         {"Nº Documento", DBEditNumDocumento},
                                                         {"Tipo do Documento", dblTipoDocumento},
                                                         {"Valor Parcela", DBEditValorParcela}};
    int coluna = 0;
    // Each caption goes in row 0 and its field under it in row 1; the column advances only after
    // the field is placed, so both share it. Four fields take columns 0 to 3, the buttons 4 and 5,
    // and the empty column 6 takes the remaining width.
    for (const auto &[texto, w] : campos) {
        g->addWidget(new QLabel(QString::fromUtf8(texto), gbAlterarLancamento), 0, coluna);
        g->addWidget(w, 1, coluna++);
    }
    g->addWidget(sbSalvarAlteacaoVencimentos, 1, coluna++);
    g->addWidget(sbPagarContasAPagar, 1, coluna++);
    g->setColumnStretch(coluna, 1);
    if (lista)
        lista->insertWidget(1, gbAlterarLancamento);

    ClientDataSet *ds = pagar();
    // From here on the form follows the current row of the payables; an edit in it belongs to that
    // row until sbSalvarAlteacaoVencimentosClick posts and applies it.
    FieldBinding::bind(DBEditVencimento, ds, QStringLiteral("DT_VENCIMENTO"));
    FieldBinding::bind(DBEditNumDocumento, ds, QStringLiteral("NUM_DOCUMENTO"));
    // The combo shows DESCRICAO while the instalment keeps the matching ID in ID_TIPO_DOCUMENTO.
    FieldBinding::bindLookup(dblTipoDocumento, ds, QStringLiteral("ID_TIPO_DOCUMENTO"), financeLookups().cdsTipoDocumento,
                             QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    FieldBinding::bind(DBEditValorParcela, ds, QStringLiteral("VALOR"));
    Handlers::connect(sbSalvarAlteacaoVencimentos, &QPushButton::clicked, this,
                      [this] { sbSalvarAlteacaoVencimentosClick(); });
    Handlers::connect(sbPagarContasAPagar, &QPushButton::clicked, this, [this] { sbPagarContasAPagarClick(); });
    // The payments of the instalment chosen.
    connect(ds, &ClientDataSet::currentChanged, this, [ds](int) {
        // An open edit is left alone: the payments are reloaded only when the row is at rest and
        // there is a row to read the ID from.
        if (ds->active() && !ds->isEmpty() && !ds->isEditing())
            Handlers::run([ds] {
                payablesData().SelecionarLancamento_Pagar_Notas_PG(ds->fieldByName(QStringLiteral("ID"))->asInteger());
            });
    });
}

// Compares the old and the present value of each field in the current row and returns one piece of
// text per difference, or an empty text when nothing changed, which is how the caller skips
// untouched instalments. It does not move the cursor, so walking the rows is left to the caller.
QString TfNotaFiscal::ListarCamposAlterados(ClientDataSet *ds)
{
    QString texto;
    if (!ds || !ds->active() || ds->isEmpty())
        return texto;
    for (Field *f : ds->fields()) {
        // Fields that are not data of the row are passed over, so a change in them is not
        // reported.
        if (!f->isData())
            continue;
        // Blobs, memos and nested sets have no short text for a log line. The continue inside this
        // switch goes on with the next field of the loop, not with the code after the switch.
        switch (f->dataType()) {
        case FieldType::Blob:
        case FieldType::DataSet:
        case FieldType::Memo:
        case FieldType::Unknown:
            continue;
        default:
            break;
        }
        const QVariant antes = ds->oldValueOf(f);
        const QVariant depois = f->value();
        // A field is unchanged when both values are null, or when neither is and they are equal.
        // Going from null to 0 therefore counts as a change, and so does going from 0 to null.
        if (antes.isNull() == depois.isNull() && (antes.isNull() || antes == depois))
            continue;
        // Money is compared as money: 10 and 10.00 are the same amount.
        const bool numero = f->dataType() == FieldType::BCD || f->dataType() == FieldType::Float
                            || f->dataType() == FieldType::Currency || f->dataType() == FieldType::Single;
        // qFuzzyCompare works on relative difference and is of no use when one side is 0, so both
        // are moved up by 1. For 0 and 0 it compares 1 with 1; for 10 and 10.01 it compares 11
        // with 11.01 and the change is reported.
        if (numero && !antes.isNull() && !depois.isNull() && qFuzzyCompare(1 + antes.toDouble(), 1 + depois.toDouble()))
            continue;
        texto += QStringLiteral("| ") + f->fieldName() + QStringLiteral(" Antes: \"")
                 + textoCampo(antes, f->dataType()) + QStringLiteral(" Para: ")
                 + textoCampo(depois, f->dataType());
    }
    return texto;
}

// Posts the open edit, lists what changed in all the instalments, writes them to the server and
// then logs the list. The list has to be made before applyUpdates, while the old values still
// stand beside the new ones.
void TfNotaFiscal::sbSalvarAlteacaoVencimentosClick()
{
    ScreenRights::exigirEscrita(this, "sbSalvarAlteacaoVencimentos");
    ClientDataSet *ds = pagar();
    // Held by a pointer so that the early return and any exception close the window, and so that
    // the error path can close it before its message appears.
    std::unique_ptr<TfScreenProgress_Informar> espera = std::make_unique<TfScreenProgress_Informar>(this);
    espera->lblInformacao->setText(QStringLiteral("Salvar Contas à Pagar..."));
    espera->show();
    // Runs the event loop briefly so the window can be painted. The wait is capped at 200: a
    // showPauseMs of 500 waits 200, one of 50 waits 50.
    EventWait::processEventsFor(qMin(EventWait::showPauseMs, 200));
    if (!ds->active() || ds->isEmpty())
        return;
    try {
        // Without the post, what the user has just typed would still be pending in the row and not
        // among the changes to be sent.
        if (ds->isEditing())
            ds->post();
        // Every instalment that changed is named, with the fields that changed in it.
        const int atual = ds->fieldByName(QStringLiteral("ID"))->asInteger();
        QString alterados;
        // Keeps the grids and the bound form from following the cursor through every row.
        ds->disableControls();
        for (ds->first(); !ds->eof(); ds->next()) {
            const QString campos = ListarCamposAlterados(ds);
            if (!campos.isEmpty())
                alterados += QStringLiteral(" [Parcela %1 ID: %2] ")
                                 .arg(ds->fieldByName(QStringLiteral("PARCELA"))->asInteger())
                                 .arg(ds->fieldByName(QStringLiteral("ID"))->asInteger())
                             + campos;
        }
        // The chosen row is found again before the controls come back, so the screen reappears on
        // the instalment the user was working on.
        ds->locate(QStringLiteral("ID"), atual);
        ds->enableControls();
        // Zero means that no failed row is tolerated. A failure is thrown as an Error and caught
        // below in this same method, so the log line is not written for it.
        if (ds->applyUpdates(0) > 0)
            throw Error(QStringLiteral("As alterações não foram gravadas."));
        // Reached only after a successful write. The click is logged even when no field differed;
        // the list of changes is then empty.
        clientSession().ExecutaSQLLog(clientSession().IDUsuario, QStringLiteral("U"),
                                      QStringLiteral("Clicou Salvar Alterações ID: %1").arg(atual)
                                          + QStringLiteral("Campos Alterados: ") + alterados,
                                      QDateTime::currentDateTime(),
                                      QStringLiteral("Lancamento_A_Pagar"));
    } catch (const AbortError &) {
        // A silent abort is passed on as it is, so it does not turn into an error message here.
        throw;
    } catch (const Error &e) {
        ds->enableControls();
        // The waiting window goes away first, so that it does not stay on the screen beside the
        // message.
        espera.reset();
        Messages::error(QStringLiteral("Erro Salvar Alterações Vencimentos : ") + e.message());
    }
}

// Hands the chosen instalment to the payment window and, once it reports a payment, reloads the
// instalments and returns to the one paid. An empty list is passed on with its flag set and the
// other values as Chamada starts them.
void TfNotaFiscal::sbPagarContasAPagarClick()
{
    ScreenRights::exigirEscrita(this, "sbPagarContasAPagar");
    ClientDataSet *ds = pagar();
    TfLancamentosAPagarBaixa::Chamada chamada;
    chamada.listaVazia = !ds->active() || ds->isEmpty();
    if (!chamada.listaVazia) {
        // The post comes before the values are read, so the due date handed over is the one kept
        // in the row.
        if (ds->isEditing())
            ds->post();
        chamada.idLancamento = ds->fieldByName(QStringLiteral("ID"))->asInteger();
        chamada.idFornecedor = ds->fieldByName(QStringLiteral("ID_FORNECEDOR"))->asInteger();
        chamada.vencimento = ds->fieldByName(QStringLiteral("DT_VENCIMENTO"))->asDate();
        chamada.saldo = ds->fieldByName(QStringLiteral("xSaldo"))->asFloat();
    }
    // A false result ends the action here, with no reload and no success message.
    if (!TfLancamentosAPagarBaixa::pagar(this, chamada, TfLancamentosAPagarBaixa::Origem::NotaFiscal))
        return;
    ClientDataSet *nf = nota();
    // The payment was made outside this data set, so the rows are read again, by the number,
    // series and supplier of the nota and by the company, to show the new paid total and balance.
    payablesData().SelecionarLancamento_Pagar_Notas(nf->fieldByName(QStringLiteral("NUMERO"))->asString(),
                                                nf->fieldByName(QStringLiteral("SERIE"))->asString(),
                                                nf->fieldByName(QStringLiteral("ID_FORNECEDOR"))->asInteger(),
                                                clientSession().idEmpresa_DM);
    // The reload loses the position. The payments are fetched only if the paid instalment is still
    // in the list.
    if (ds->locate(QStringLiteral("ID"), chamada.idLancamento) && !ds->isEmpty())
        payablesData().SelecionarLancamento_Pagar_Notas_PG(chamada.idLancamento);
    Messages::bringApplicationToFront();
    Messages::information(QStringLiteral("Registro Pago / Baixado com sucesso."));
}

// Stores the chosen form of payment in the nota, but only while it is being edited; at other times
// the choice changes nothing in the record.
void TfNotaFiscal::cBoxTipoFormaPagamentoChange()
{
    ClientDataSet *nf = nota();
    if (!emEdicao())
        return;
    // The field keeps the position in the combo as text, so the order of the entries is part of
    // the stored data. No selection is -1 and becomes "0"; the third entry becomes "2".
    // ac_salvarExecute writes it again by the same rule.
    nf->fieldByName(QStringLiteral("INDICADOR_FORMA_PAGAMENTO"))
        ->setAsString(QString::number(qMax(0, cbTipoFormaPagto->currentIndex())));
}

// Loads the payment types once, before the payments, because the grid has a column that shows the
// type by its name. With no nota open, the payments are not fetched.
void TfNotaFiscal::tbsTiposPagamentosShow()
{
    ClientDataSet *nf = nota();
    if (!referenceLookups().cdsTipoPagamento->active())
        referenceLookups().Fitro_TipoPagamento_Todos();
    if (nf->active() && !nf->isEmpty())
        invoicingData().SelecionaNotaFiscaPagamento(nf->fieldByName(QStringLiteral("ID"))->asInteger());
}
