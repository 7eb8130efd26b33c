// The record page of the purchase-order screen beyond the header's core: supplier lookup,
// billing place, requesting employee, payment terms and notes, the authorisation state, and the
// item panel's product lookup with the line's NCM, CST and IPI.
#include "products/purchasing/PedidoFornecedor.h"

#include "customers/ConsultaFornecedor.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/EntryBehaviour.h"
#include "products/purchasing/PedidoCompraCalculos.h"
#include "products/purchasing/PurchasingData.h"
#include "products/registry/ProductsData.h"
#include "products/registry/TaxData.h"
#include "screens/ConsultaProduto.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "data/FinanceLookups.h"
#include "core/PartyLookups.h"

#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPair>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The parent owns the new field, so nothing deletes it here. The width is only a maximum, which
// lets the layout make the field narrower.
QLineEdit *campoPedido(QWidget *parent, const char *name, int width)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaximumWidth(width);
    return e;
}

// Reads a field as the user typed it, with outer blanks removed; doisDecimais is the way back from
// number to text.
double numeroDe(const QLineEdit *e)
{
    return Format::typedValue(e->text().trimmed());
}

// The locale is fixed to Brazilian Portuguese, so the text does not follow the machine's settings:
// 1234.5 becomes "1.234,50".
QString doisDecimais(double v)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2);
}

// Digits only, as a number padded with zeros to the width (an empty text is 0).
QString codigoFiscal(const QString &texto, int largura)
{
    // When there are too many digits, the last ones are kept. With width 8, "1234567890" gives
    // "34567890" and "12.34" gives "00001234". The cut also keeps the number well inside a
    // qlonglong for the widths used here, 8 and 3.
    const QString digitos = Format::onlyDigits(texto);
    const qlonglong n = digitos.isEmpty() ? 0 : digitos.right(largura).toLongLong();
    return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0'));
}

} // namespace

// Builds the extra header panel and returns it without placing it, and also adds the fiscal row to
// the item panel. The buttons, fields and panels of the header core that it connects to must exist
// before this runs, because it uses them directly.
QWidget *TfPedidoFornecedor::construirCadastroExtra()
{
    ClientDataSet *ds = purchasingData().cdsPEDIDO_COMPRA;
    auto *painel = new QWidget(GroupBox1);
    painel->setObjectName(QStringLiteral("pnlCabecalhoExtra"));
    auto *g = new QGridLayout(painel);
    g->setContentsMargins(0, 0, 0, 0);
    dbPracaFaturamento = new QComboBox(painel);
    dbPracaFaturamento->setObjectName(QStringLiteral("dbPracaFaturamento"));
    // The order stores the ID while the box shows LOCAL_EMPRESA. The rows offered come from a
    // second dataset, which carregarListasCabecalho asks for separately.
    FieldBinding::bindLookup(dbPracaFaturamento, ds, QStringLiteral("ID_PRACA_FATURAMENTO_EMPRESA"),
                             purchasingData().cdspraca_faturamento, QStringLiteral("ID"),
                             QStringLiteral("LOCAL_EMPRESA"));
    DBLCBoxColaborador = new QComboBox(painel);
    DBLCBoxColaborador->setObjectName(QStringLiteral("DBLCBoxColaborador"));
    FieldBinding::bindLookup(DBLCBoxColaborador, ds, QStringLiteral("ID_COLABORADOR"),
                             financeLookups().cdsColaboradores, QStringLiteral("ID"), QStringLiteral("NOME"));
    DBEdit1 = new QLineEdit(painel);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    // The limit applies while typing, so text typed here reaches the dataset with at most 200
    // characters.
    DBEdit1->setMaxLength(200);
    FieldBinding::bind(DBEdit1, ds, QStringLiteral("DESCR_FORMA_PAGTO"));
    lblStatusAutorizacaoCad = new QLabel(QStringLiteral("Status Autorização:"), painel);
    lblStatusAutorizacaoCad->setObjectName(QStringLiteral("lblStatusAutorizacaoCad"));
    DBTextStatusAutorizacao = new QLabel(painel);
    DBTextStatusAutorizacao->setObjectName(QStringLiteral("DBTextStatusAutorizacao"));
    DBTextStatusAutorizacao->setStyleSheet(QStringLiteral("font-weight: bold;"));
    g->addWidget(new QLabel(QStringLiteral("Praça Faturamento:"), painel), 0, 0);
    g->addWidget(dbPracaFaturamento, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Solicitado Por:"), painel), 0, 2);
    g->addWidget(DBLCBoxColaborador, 0, 3);
    g->addWidget(lblStatusAutorizacaoCad, 0, 4);
    g->addWidget(DBTextStatusAutorizacao, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("Condição Pagto.:"), painel), 1, 0);
    g->addWidget(DBEdit1, 1, 1, 1, 3);
    DBMemoInfo_Complementar = new QPlainTextEdit(painel);
    DBMemoInfo_Complementar->setObjectName(QStringLiteral("DBMemoInfo_Complementar"));
    DBMemoInfo_Complementar->setPlaceholderText(QStringLiteral("  Observações  "));
    DBMemoInfo_Complementar->setMaximumHeight(48);
    FieldBinding::bind(DBMemoInfo_Complementar, ds, QStringLiteral("OBSERVACOES"));
    g->addWidget(new QLabel(QStringLiteral("Observações:"), painel), 2, 0);
    g->addWidget(DBMemoInfo_Complementar, 2, 1, 1, 5);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    Handlers::connect(bbLocalizaCliente, &QPushButton::clicked, this, [this] { bbLocalizaClienteClick(); });
    // The supplier code and the barcode run their own Enter.
    DBEditIDFornecedor->setProperty("handlesEnter", true);
    EdtCodigoBarra->setProperty("handlesEnter", true);
    Handlers::connect(DBEditIDFornecedor, &QLineEdit::returnPressed, this,
                      [this] { DBEditIDFornecedorKeyPress(); });
    Handlers::connect(dtEntrega, &QDateEdit::editingFinished, this, [this] { dtEntregaExit(); });

    // the item panel's fiscal data, on a row of its own
    auto *itens = qobject_cast<QGridLayout *>(pnlItem->layout());
    bbLocalizaProduto = new QPushButton(QStringLiteral("Localizar Produto"), pnlItem);
    bbLocalizaProduto->setObjectName(QStringLiteral("bbLocalizaProduto"));
    edtNCM = campoPedido(pnlItem, "edtNCM", 100);
    // The starting texts have the form the exit handlers produce: an empty NCM also becomes eight
    // zeros and an empty CST three.
    edtNCM->setText(QStringLiteral("00000000"));
    edtCST = campoPedido(pnlItem, "edtCST", 60);
    edtCST->setText(QStringLiteral("000"));
    edtTaxaIPI = campoPedido(pnlItem, "edtTaxaIPI", 70);
    edtTaxaIPI->setText(QStringLiteral("0,00"));
    EntryBehaviour::typedNumber(edtTaxaIPI);
    edtValorIPI = campoPedido(pnlItem, "edtValorIPI", 90);
    edtValorIPI->setText(QStringLiteral("0,00"));
    // The amount is derived from the rate and the line's total in edtTaxaIPIExit, so it cannot be
    // typed.
    edtValorIPI->setReadOnly(true);
    const QList<QPair<QString, QWidget *>> fiscais = {{QStringLiteral("NCM"), edtNCM},
                                                      {QStringLiteral("CST"), edtCST},
                                                      {QStringLiteral("IPI %"), edtTaxaIPI},
                                                      {QStringLiteral("Valor IPI"), edtValorIPI}};
    // The index picks the column for both parts of a pair: the label goes in row 3 and its field
    // in row 4. NCM lands in column 0 and "Valor IPI" in column 3. pnlItem must already have a
    // QGridLayout, because the cast above yields null for any other kind.
    for (int i = 0; i < fiscais.size(); ++i) {
        itens->addWidget(new QLabel(fiscais[i].first, pnlItem), 3, i);
        itens->addWidget(fiscais[i].second, 4, i);
    }
    // The column follows the size of the list, so with four pairs the button starts at column 4
    // and spans two. Adding a pair moves it along.
    itens->addWidget(bbLocalizaProduto, 4, int(fiscais.size()), 1, 2);
    Handlers::connect(bbLocalizaProduto, &QPushButton::clicked, this, [this] { bbLocalizaProdutoClick(); });
    Handlers::connect(edtNCM, &QLineEdit::editingFinished, this, [this] { edtNCMExit(); });
    Handlers::connect(edtCST, &QLineEdit::editingFinished, this, [this] { edtCSTExit(); });
    Handlers::connect(edtTaxaIPI, &QLineEdit::editingFinished, this, [this] { edtTaxaIPIExit(); });
    // textChanged also fires when code sets the text, so the IPI amount follows totals rewritten
    // by a unit change or by edtValorTotalExit. There is no loop, because edtTaxaIPIExit writes
    // only the rate and the IPI amount.
    Handlers::connect(edtValorTotal, &QLineEdit::textChanged, this, [this] { edtTaxaIPIExit(); });
    Handlers::connect(edtValorTotal, &QLineEdit::editingFinished, this, [this] { edtValorTotalExit(); });
    // activated fires when the user picks an entry, not when code changes the index, so loading a
    // line into the panel does not recalculate its total through here.
    Handlers::connect(cBoxUnidade, &QComboBox::activated, this, [this] {
        // A new unit changes the line's total before it is checked.
        double m = cBoxUnidade->currentData(Qt::UserRole + 1).toDouble();
        // The unit's multiplier sits in the item data one role above the usual one. A unit without
        // it reads as 0 and counts as 1, so the total does not fall to zero for that reason.
        edtValorTotal->setText(doisDecimais(PedidoCompra::TotalLinha(
            numeroDe(edtQuantidade), m > 0 ? m : 1, numeroDe(edtPrecoUnitario), numeroDe(edtDesconto),
            numeroDe(edtAcrescimo))));
        // Setting the text does not emit editingFinished, so the check and adjustment of the line
        // have to be called here.
        edtValorTotalExit();
    });
    return painel;
}

// Requests the rows behind the header's lookup boxes and rebuilds the CFOP suggestions. It needs
// the two CFOP fields to exist already.
void TfPedidoFornecedor::carregarListasCabecalho()
{
    purchasingData().SelecionaPracaID_Empresa(clientSession().idEmpresa_DM);
    // The text is a piece of a WHERE clause, hence the leading "and"; it limits the list to
    // employees marked as active.
    financeLookups().LocalizaColaboradores(QStringLiteral(" and ativo = 'S'"));
    // The CFOP boxes offer every registered CFOP as it is typed.
    QStringList cfops;
    // If the list cannot be read, cfops stays empty and both fields still get a completer, just
    // one without suggestions.
    if (taxData().SelecionaListaCFOP()) {
        ClientDataSet *lista = taxData().cdsCFOP;
        const Field *id = lista->fieldByName(QStringLiteral("ID"));
        for (int r = 0; r < lista->recordCount(); ++r)
            cfops << lista->valueAt(r, id).toString().trimmed();
    }
    // Each field gets a completer of its own, with the field as parent, so it is destroyed
    // together with the field.
    for (QLineEdit *e : {cBoxItemCFOP, DBLCBoxCFOP}) {
        auto *lista = new QCompleter(cfops, e);
        // The previous completer is removed first, so calling this again does not pile them up.
        // Deleting null does nothing, which covers a field that has none yet.
        delete e->completer();
        e->setCompleter(lista);
    }
}

// Runs on Enter in the supplier code. An empty, non-numeric or unknown code ends in a warning;
// only a registered supplier goes on to fill the header and propose the entry CFOP.
void TfPedidoFornecedor::DBEditIDFornecedorKeyPress()
{
    const QString codigo = DBEditIDFornecedor->text().trimmed();
    if (codigo.isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... \rÉ necessário informar o Código do Fornecedor."));
        return;
    }
    bool ok = false;
    const int id = codigo.toInt(&ok);
    // The conversion is tested first, so text such as "12a" is refused without a query. Both
    // failures give the same message.
    if (!ok || !serverConnections().Conexao->exists(QStringLiteral("SELECT 1 FROM FORNECEDOR WHERE ID = :pa0"), {id})) {
        Messages::warning(QStringLiteral("Atenção... \rCódigo do fornecedor não localizado."));
        // Focus is moved only while the item panel is enabled; the successful path below uses the
        // same condition.
        if (pnlItem->isEnabled())
            DBEditIDFornecedor->setFocus();
        return;
    }
    // The supplier's data is shown before the CFOP is proposed; bbLocalizaClienteClick keeps the
    // same order.
    MostrarFornecedorPedido();
    proporCFOPEntrada();
    if (pnlItem->isEnabled())
        DBLCBoxTransportadora->setFocus();
}

// Picks the supplier in a search dialog. The dialog leaves its result in the shared
// cdsConsFornecedor, and the current row of that dataset is copied into the order. Cancelling
// changes nothing in the order.
void TfPedidoFornecedor::bbLocalizaClienteClick()
{
    ClientDataSet *f = partyLookups().cdsConsFornecedor;
    bool confirmou = false;
    {
        // The block destroys the dialog before the result is handled. Only the confirmation flag
        // is carried out of it; the rows live in the shared dataset.
        TfConsultaFornecedor consulta(this);
        ModalRunner::exec(&consulta);
        confirmou = consulta.Confirmou;
    }
    if (!confirmou) {
        DBEditIDFornecedor->setFocus();
        return;
    }
    if (!f->active() || f->isEmpty()) {
        DBEditIDFornecedor->setFocus();
        Messages::information(QStringLiteral("Nenhum registro encontrado."));
        return;
    }
    ClientDataSet *ds = DsPrinc();
    // The order's own field is written only while the record is being inserted or edited. The
    // visible boxes below are filled in either case.
    if (ds->isEditing())
        ds->fieldByName(QStringLiteral("ID_FORNECEDOR"))
            ->setValue(f->fieldByName(QStringLiteral("ID"))->asInteger());
    DBEditIDFornecedor->setText(f->fieldByName(QStringLiteral("ID"))->asString());
    edtNomeFornecedor->setText(f->fieldByName(QStringLiteral("NOMEFANTASIA"))->asString().trimmed());
    edtCPF_CNPJ->setText(f->fieldByName(QStringLiteral("CNPJ"))->asString().trimmed());
    // Closed only after the ID, name and CNPJ have been read from the current row.
    f->close();
    proporCFOPEntrada();
    DBLCBoxTransportadora->setFocus();
}

// editingFinished fires on Enter and on leaving the field, so either one takes the user to the
// barcode, provided that both the barcode field and the item panel are enabled.
void TfPedidoFornecedor::dtEntregaExit()
{
    if (EdtCodigoBarra->isEnabled() && pnlItem->isEnabled())
        EdtCodigoBarra->setFocus();
}

// Lets the user choose one of the supplier's products and puts its barcode in the barcode field.
// It does not add the item itself, and an order whose STATUS_PEDIDO is "S" is refused before the
// dialog opens.
void TfPedidoFornecedor::bbLocalizaProdutoClick()
{
    if (DsPrinc()->fieldByName(QStringLiteral("STATUS_PEDIDO"))->asString().trimmed() == QLatin1String("S")) {
        Messages::warning(QStringLiteral("Atenção...\rPedido Validado, não pode ser alterado."));
        return;
    }
    ClientDataSet *prod = productsData().cdsConsProduto;
    // Closing discards the rows of an earlier search, so the test for an active, non-empty dataset
    // further down speaks of this search alone.
    prod->close();
    // Closes the product dataset on every way out of the method, exceptions included. Its
    // destructor runs after the last read of the chosen row, so the early returns need no close of
    // their own.
    struct Fecha
    {
        ClientDataSet *ds;
        ~Fecha() { ds->close(); }
    } fecha{prod};
    bool confirmou = false;
    {
        TfConsultaProduto consulta(this);
        consulta.bNotaEntrada = true;
        // The supplier's products: search field "Fornecedor", match "igual".
        if (consulta.cbxCampos->count() > 5)
            consulta.cbxCampos->setCurrentIndex(5);
        consulta.cboxTipoConsulta->setCurrentIndex(0);
        consulta.edtPesquisa->setText(DBEditIDFornecedor->text().trimmed());
        // The search runs before the dialog is shown, so the user finds the products for the typed
        // supplier code already listed.
        Handlers::run([&consulta] { consulta.LocalizarInformacoes(); });
        ModalRunner::exec(&consulta);
        confirmou = consulta.Confirmou;
    }
    if (!confirmou) {
        EdtCodigoBarra->setFocus();
        return;
    }
    if (!prod->active() || prod->isEmpty()) {
        EdtCodigoBarra->clear();
        EdtCodigoBarra->setFocus();
        Messages::information(QStringLiteral("Nenhum registro encontrado."));
        return;
    }
    lblProduto->setStyleSheet(QStringLiteral("color: white; background: #1a5fb4;"));
    // Both fields are optional in the result: without the name the order's supplier is shown, and
    // without the stock the label says 0.
    const Field *fantasia = prod->findField(QStringLiteral("NOMEFANTASIA"));
    const Field *estoque = prod->findField(QStringLiteral("ESTOQUE"));
    // The chosen row may carry no supplier: the products listed are the order's supplier's.
    QString nomeFornecedor = fantasia ? fantasia->asString().trimmed() : QString();
    if (nomeFornecedor.isEmpty())
        nomeFornecedor = edtNomeFornecedor->text();
    lblProduto->setText(QStringLiteral("Fornecedor: ") + nomeFornecedor
                        + QStringLiteral("  Estoque: ") + (estoque ? estoque->asString() : QStringLiteral("0")));
    // Setting the text does not emit returnPressed, so the barcode waits in the focused field
    // until the user presses Enter.
    EdtCodigoBarra->setText(prod->fieldByName(QStringLiteral("CODBAR"))->asString().trimmed());
    EdtCodigoBarra->setFocus();
}

// Normalises the NCM to eight digits when the field is left: "1234.56.78" becomes "12345678" and
// "123" becomes "00000123".
void TfPedidoFornecedor::edtNCMExit()
{
    edtNCM->setText(codigoFiscal(edtNCM->text(), 8));
}

// Normalises the CST to three digits: "60" becomes "060", and of "1102" the last three remain,
// "102".
void TfPedidoFornecedor::edtCSTExit()
{
    edtCST->setText(codigoFiscal(edtCST->text(), 3));
}

// Runs when the rate is left and whenever the total's text changes. A rate of 10 on a total of
// 250,00 gives 10 / 100 * 250 = "25,00"; an empty rate counts as 0.
void TfPedidoFornecedor::edtTaxaIPIExit()
{
    const double taxa = edtTaxaIPI->text().trimmed().isEmpty() ? 0 : numeroDe(edtTaxaIPI);
    edtTaxaIPI->setText(doisDecimais(taxa));
    // The amount is rounded before it is formatted, so ties follow roundHalfAway and not the
    // rounding of the text conversion.
    edtValorIPI->setText(doisDecimais(Format::roundHalfAway(taxa / 100 * numeroDe(edtValorTotal), 2)));
}

// The typed total only decides whether the line is accepted. The discount, addition and total
// written back come from AjustarLinha, worked out from quantity, multiplier, price, discount and
// addition.
void TfPedidoFornecedor::edtValorTotalExit()
{
    double m = cBoxUnidade->currentData(Qt::UserRole + 1).toDouble();
    if (m <= 0)
        m = 1;
    const double q = numeroDe(edtQuantidade), p = numeroDe(edtPrecoUnitario);
    const double d = numeroDe(edtDesconto), a = numeroDe(edtAcrescimo);
    // A total of zero or less is replaced by the calculated one before the warning, so the refused
    // value is not left in the field.
    if (numeroDe(edtValorTotal) <= 0) {
        edtValorTotal->setText(doisDecimais(PedidoCompra::TotalLinha(q, m, p, d, a)));
        Messages::warning(QStringLiteral("Atenção...\rO Valor Total não pode ser menor ou igual a zero"));
        return;
    }
    const PedidoCompra::LinhaAjustada r = PedidoCompra::AjustarLinha(q, m, p, d, a);
    // Per base unit the difference may need more than two places.
    const auto porUnidade = [](double v) {
        QString t = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 6);
        // Drops trailing zeros but keeps at least two decimal places: "0,125000" becomes "0,125"
        // and "2,500000" becomes "2,50".
        while (t.endsWith(QLatin1Char('0')) && t.indexOf(QLatin1Char(',')) < t.size() - 3)
            t.chop(1);
        return t;
    };
    edtDesconto->setText(porUnidade(r.desconto));
    edtAcrescimo->setText(porUnidade(r.acrescimo));
    edtValorTotal->setText(doisDecimais(r.total));
}
