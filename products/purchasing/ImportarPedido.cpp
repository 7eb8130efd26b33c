/*
 * Turns a supplier quotation sheet into purchase orders. Ler reads the workbook into rows with up
 * to three supplier prices and MaisBarato preselects one; the dialog shows the rows in an
 * in-memory dataset where clicks change the marks. linhasDaLista then rebuilds the rows from that
 * dataset, and Importar writes one order per chosen supplier in a single transaction, creating
 * suppliers and products that are not found. Helpers report database failures as Error, which
 * leaves Importar before its commit and reaches the user through ImportarPedidoClick.
 */
#include "products/purchasing/ImportarPedido.h"

#include "platform/Format.h"
#include "products/registry/ProductsData.h"
#include "products/stock/StockData.h"

#include "platform/Exceptions.h"
#include "platform/XlsxPlanilha.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/UserDataFolder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "products/purchasing/ConexaoCompras.h"
#include "data/MessageWindow.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <memory>

// Importing adds orders: it opens with its opener's right to insert.
static const bool direitosTfImportarPedido =
    ScreenRights::declarar("TfImportarPedido", {QString(), ScreenRights::Operacao::Incluir});

namespace CotacaoFornecedor {

// Returns a supplier number from 1 to 3, not an index. Missing, zero and negative prices are
// passed over, and the strict comparison leaves a tie with the lower number. For 12.50, none and
// 9.90 the choice goes from 1 to 3; with no usable price at all the result is 1.
int MaisBarato(const std::array<std::optional<double>, 3> &valores)
{
    int escolhido = 0;
    double menor = 0;
    for (int k = 0; k < 3; ++k) {
        const double v = valores[size_t(k)].value_or(0);
        if (v > 0 && (escolhido == 0 || v < menor)) {
            escolhido = k + 1;
            menor = v;
        }
    }
    return escolhido == 0 ? 1 : escolhido;
}

// Gives the number in a cell, or nothing when it is blank, unreadable or too large. Callers treat
// the two outcomes differently: Ler stops at a quantity without a number but keeps a row whose
// price has none.
std::optional<double> Numero(const QVariant &celula)
{
    if (!celula.isValid() || celula.isNull())
        return std::nullopt;
    // A value no quantity or price column holds (not finite, or more than 13 whole digits)
    // is no number either.
    auto cabe = [](double v) {
        return Format::fitsDecimal(v, 15, 2) ? std::optional<double>(v) : std::nullopt;
    };
    // Numeric cells skip the text route, so no decimal separator has to be interpreted for them.
    if (celula.typeId() == QMetaType::Double || celula.typeId() == QMetaType::Int)
        return cabe(celula.toDouble());
    const QString t = celula.toString().trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // "1.234,56" and "12,50" are written the Brazilian way; "12.5" the other.
    bool ok = false;
    const double v = Format::parseDecimal(t, &ok);
    return ok ? cabe(v) : std::nullopt;
}

// Row 2 holds the supplier names in columns 4, 6 and 8 with their contacts in 5, 7 and 9; from row
// 4 on, the price of each supplier stands in the same column as its name. On a bad quantity the
// rows already read are returned together with a text in erro, so the caller must check both.
QList<Linha> Ler(const XlsxPlanilha &planilha, QString &erro)
{
    erro.clear();
    std::array<QString, 3> fornecedores, contatos;
    for (int k = 0; k < 3; ++k) {
        fornecedores[size_t(k)] = planilha.valor(2, 4 + 2 * k).toString().trimmed();
        contatos[size_t(k)] = planilha.valor(2, 5 + 2 * k).toString().trimmed();
    }
    QList<Linha> linhas;
    // The last used row holds the sheet's totals and is not read.
    for (int r = 4; r <= planilha.ultimaLinha() - 1; ++r) {
        Linha l;
        l.produto = planilha.valor(r, 1).toString().trimmed();
        const std::optional<double> qtde = Numero(planilha.valor(r, 2));
        // A blank quantity ends the read as well, because Numero gives nothing for it.
        if (!qtde) {
            erro = QStringLiteral("A quantidade da linha %1 da planilha não é um número: \"%2\".")
                       .arg(r)
                       .arg(planilha.valor(r, 2).toString());
            break;
        }
        l.qtde = *qtde;
        l.unidade = planilha.valor(r, 3).toString().trimmed();
        l.fornecedor = fornecedores;
        l.contato = contatos;
        for (int k = 0; k < 3; ++k)
            l.valor[size_t(k)] = Numero(planilha.valor(r, 4 + 2 * k));
        l.escolhido = MaisBarato(l.valor);
        linhas.append(l);
    }
    return linhas;
}

namespace {

using ConexaoCompras::conexao;

// The name is matched in upper case anywhere in the trade name, so "acme" finds "ACME LTDA"; among
// several matches the lowest ID wins. The returned ID is either that one or the key of the
// supplier inserted here.
int fornecedorDaCotacao(const QString &nome)
{
    // The first registered supplier whose trade name holds the name, else a new one.
    const QVariant achado = conexao().value(
        QStringLiteral("SELECT FIRST 1 ID FROM FORNECEDOR WHERE UPPER(NOMEFANTASIA) LIKE :pa0 ORDER BY ID"),
        {QLatin1Char('%') + nome.toUpper() + QLatin1Char('%')});
    if (achado.isValid() && !achado.isNull())
        return achado.toInt();
    ClientDataSet *config = clientSession().cdsConfiguracoesGerais;
    // The default municipality is optional: with the configuration closed or the field absent, the
    // pointer is null and 0 is stored instead.
    const Field *municipio =
        config->active() ? config->findField(QStringLiteral("CLIENTE_ID_MUNICIPIO_PADRAO")) : nullptr;
    const int id = serverConnections().GenID(QStringLiteral("FORNECEDOR"));
    try {
        conexao().execute(
            QStringLiteral("INSERT INTO FORNECEDOR (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_FORNECEDORTIPO, "
                           "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_MUNICIPIO, PF_PJ, ID_PAIS, "
                           "DTCADASTRO, DATA_ALT, ID_PLANO_CONTA) VALUES (:pa0, :pa1, :pa2, 0, 0, 0, :pa3, 'J', 1, "
                           ":pa4, :pa5, 0)"),
            {id, nome.left(50), nome.left(80), municipio ? municipio->asInteger() : 0,
             QDate::currentDate(), QDateTime::currentDateTime()});
    } catch (const DatabaseError &e) {
        // Rethrown as Error so that the screen has a message to show; it also carries the failure
        // past the commit in Importar.
        throw Error(QStringLiteral("Ocorreu um erro ao importar o Fornecedor! Erro: ") + e.message());
    }
    return id;
}

// Inserts the header of an order and returns its key, which novoItem needs for the items. Money
// columns start at zero and the status flags at 'N'.
int novoPedido(int idFornecedor, const QString &contato, int idEmpresa, int idUsuario)
{
    const int id = serverConnections().GenID(QStringLiteral("PEDIDO_COMPRA"));
    const QVariant praca = conexao().value(
        QStringLiteral("SELECT FIRST 1 ID FROM PRACA_FATURAMENTO WHERE ID_EMPRESA = :pa0 ORDER BY ID"),
        {idEmpresa});
    // Read once from the business clock, not the computer's date, and bound to all five date
    // columns, so they agree even around midnight.
    const QDate hoje = businessClock().agora().date();
    try {
        conexao().execute(
            QStringLiteral(
                "INSERT INTO PEDIDO_COMPRA (ID, ID_EMPRESA, ID_USUARIO, ID_FORNECEDOR, ID_CFOP, "
                "ID_TRANSPORTADORA, ID_ECF, ID_COLABORADOR, ID_USUARIO_AUTORIZACAO, QUANTIDADE_FATURA, "
                "ID_PRACA_FATURAMENTO_EMPRESA, STATUS_PEDIDO, CANCELADA, SALDADO, STATUS_AUTORIZACAO, "
                "TIPO_OPERACAO, DATA_EMISSAO, DATA_FATURAMENTO, DATA_PREVISTA_ENTREGA, DATA_ENTREGA, "
                "DATA_ALT, VALOR_TOTAL_PRODUTOS, VALOR_TOTAL_NOTA, VALOR_DESCONTO, TAXA_DESCONTO, "
                "DESCONTO_ITENS, VALOR_ACRESCIMO, TAXA_ACRESCIMO, ACRESCIMO_ITENS, BASE_CALC_ICMS, "
                "VALOR_ICMS, BASE_CALC_ICMS_ST, VALOR_ICMS_ST, VALOR_IPI, VALOR_PIS, VALOR_COFINS, "
                "VALOR_FRETE, VALOR_SEGURO, OUTRAS_DESPESAS_ACESSORIAS, FORMA_PAGAMENTO, "
                "DESCR_FORMA_PAGTO, OBSERVACOES) VALUES (:pa0, :pa1, :pa2, :pa3, '1.102', 0, 0, 0, 0, "
                "0, :pa4, 'N', 'N', 'N', 'N', 'P', :pa5, :pa5, :pa5, :pa5, :pa5, 0, 0, 0, 0, 0, 0, 0, "
                "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '1', '', :pa6)"),
            {id, idEmpresa, idUsuario, idFornecedor, praca, hoje, QStringLiteral("Contato: ") + contato});
    } catch (const DatabaseError &) {
        throw Error(QStringLiteral("Ocorreu um erro ao importar o pedido do fornecedor: %1").arg(idFornecedor));
    }
    return id;
}

// The parts of a product that an order item copies: its key and the two tax codes, either read
// from the register or the defaults given to a new product.
struct Produto
{
    int id = 0;
    QString cst;
    QString ncm;
};

// Needs the exact description; when no unit matches, the empty result converts to 0, and that is
// stored as the unit.
int unidadePelaDescricao(const QString &unidade)
{
    return conexao()
        .value(QStringLiteral("SELECT FIRST 1 ID FROM UNIDADEMEDIDA WHERE DESCRICAO = :pa0 ORDER BY ID"),
               {unidade})
        .toInt();
}

// Finds the product by description or creates it. The join on PRODUTOESTOQUE limits the search to
// products that have a stock row for this company, so one known only to another company counts as
// not found. As with suppliers, the text may match anywhere and the lowest ID wins.
Produto produtoDaCotacao(const Linha &l, double preco, int idFornecedor, int idEmpresa)
{
    Produto p;
    QSqlQuery q = conexao().query(
        QStringLiteral("SELECT FIRST 1 P.ID, P.CST, P.NCM_SH FROM PRODUTO P JOIN PRODUTOESTOQUE PE "
                       "ON PE.ID_PRODUTO = P.ID AND PE.ID_EMPRESA = :pa0 "
                       "WHERE UPPER(P.DESCRICAOLONGA) LIKE :pa1 ORDER BY P.ID"),
        {idEmpresa, QLatin1Char('%') + l.produto.toUpper() + QLatin1Char('%')});
    if (q.next())
        return {q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()};
    // A new product: its key from the generator and that key, seven digits, as its barcode.
    const int id = serverConnections().Conexao->value(QStringLiteral("SELECT GEN_ID(GEN_PRODUTO_ID, 1) FROM RDB$DATABASE")).toInt();
    // Padded on the left with zeros to seven digits: key 1234 gives "0001234". A longer key is not
    // cut.
    const QString barra = QStringLiteral("%1").arg(id, 7, 10, QLatin1Char('0'));
    const int criado = productsData().InserirNovoProduto(
        1, unidadePelaDescricao(l.unidade), 0, barra, QStringLiteral("000"), l.produto, QString(),
        preco, 1, QStringLiteral("00000000"), QStringLiteral("1102"), id);
    // A zero key is how a failed insert shows here, so it has to be tested before the key is used
    // for the supplier link and the stock row.
    if (criado == 0)
        throw Error(QStringLiteral("Ocorreu um erro ao inserir o novo produto. Erro: ") + l.produto);
    try {
        conexao().execute(
            QStringLiteral("INSERT INTO PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) VALUES (:pa0, :pa1)"),
            {criado, idFornecedor});
    } catch (const DatabaseError &e) {
        throw Error(QStringLiteral("Ocorreu um erro ao inserir o novo produto. Erro: ") + e.message());
    }
    // The stock row is what lets the search above find this product for the company the next time.
    if (!stockData().CriarEstoqueProduto(criado, idEmpresa, preco, preco, preco, 0, 1, 1, QStringLiteral("S"),
                                       QStringLiteral("S")))
        throw Error(QStringLiteral("Ocorreu um erro ao inserir o novo produto. Erro: ") + l.produto);
    // These repeat the codes passed to InserirNovoProduto, so the item agrees with the product
    // without reading it back.
    return {criado, QStringLiteral("000"), QStringLiteral("00000000")};
}

// Writes one item under the order. Its ID is the position within the order, counted from 1, so it
// identifies a row only together with the order's key.
void novoItem(int idPedido, int linha, const Linha &l, double preco, const Produto &p)
{
    try {
        // The quantity is bound twice, as ordered and as still to be received, because nothing has
        // been delivered yet. The price likewise serves as unit price and cost: 10 units at 2.50
        // store 2.50 in both and a total of 25.00.
        conexao().execute(
            QStringLiteral(
                "INSERT INTO PEDIDO_COMPRA_ITEM (ID, ID_PEDIDO_COMPRA, ID_PRODUTO, ID_CFOP, QUANTIDADE, "
                "SALDO_RECEBER, QUANTIDADE_ENTREGUE, QTDE_CAIXA, TAXA_DESCONTO, VALOR_DESCONTO, "
                "TAXA_ACRESCIMO, VALOR_ACRESCIMO, BASE_ICMS, TAXA_ICMS, VALOR_ICMS, TAXA_PIS, VALOR_PIS, "
                "TAXA_COFINS, VALOR_COFINS, TAXA_IPI, VALOR_IPI, TAXA_ISSQN, VALOR_ISSQN, TAXA_ICMS_ST, "
                "VALOR_ICMS_ST, VALOR_UNITARIO, PRECO_CUSTO, VALOR_TOTAL, CST, NCM, ID_UNIDADE_MEDIDA, "
                "IND_AUTORIZACAO) VALUES (:pa0, :pa1, :pa2, '1.102', :pa3, :pa3, 0, 0, 0, 0, 0, 0, 0, 0, "
                "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, :pa4, :pa4, :pa5, :pa6, :pa7, :pa8, 'N')"),
            {linha, idPedido, p.id, l.qtde, preco, preco * l.qtde, p.cst.left(3), p.ncm.left(8),
             unidadePelaDescricao(l.unidade)});
    } catch (const DatabaseError &e) {
        throw Error(QStringLiteral("Ocorreu um erro ao importar o item do pedido! Erro: ") + e.message());
    }
}

} // namespace

// Goes through the rows once per supplier number, so the items of one supplier end up together in
// one order. Returns the keys of the created orders in supplier order; the list is empty if no row
// was chosen.
QList<int> Importar(const QList<Linha> &linhas, int idEmpresa, int idUsuario,
                    const std::function<void(int)> &progresso)
{
    QList<int> pedidos;
    // One transaction spans all three suppliers. An exception from a helper skips the commit, so
    // orders already written for an earlier supplier are not committed on their own.
    SqlTransaction tx(conexao());
    for (int k = 1; k <= 3; ++k) {
        if (progresso)
            progresso(k);
        int idPedido = 0, idFornecedor = 0, item = 0;
        for (const Linha &l : linhas) {
            if (!l.importar || l.escolhido != k)
                continue;
            // The order is created at its first matching row, so a supplier without chosen rows
            // gets neither an order nor a new registration. Zero means that none exists yet in
            // this pass.
            if (idPedido == 0) {
                idFornecedor = fornecedorDaCotacao(l.fornecedor[size_t(k - 1)]);
                idPedido = novoPedido(idFornecedor, l.contato[size_t(k - 1)], idEmpresa, idUsuario);
                pedidos << idPedido;
            }
            // A row may be marked for a supplier that quoted no price; it is then ordered at 0.
            const double preco = l.valor[size_t(k - 1)].value_or(0);
            // The product is looked up or created while the arguments are evaluated, so its key
            // exists before the item refers to it.
            novoItem(idPedido, ++item, l, preco, produtoDaCotacao(l, preco, idFornecedor, idEmpresa));
        }
    }
    tx.commit();
    return pedidos;
}

} // namespace CotacaoFornecedor

namespace {

// These field names run parallel to the arrays in Linha: index k here is supplier k + 1, the
// number kept in escolhido. Changing a name means changing the field declaration and the grid
// columns too.
const char *const kForn[] = {"Fornecedor1", "Fornecedor2", "Fornecedor3"};
const char *const kContato[] = {"Contato1", "Contato2", "Contato3"};
const char *const kValor[] = {"Valor1", "Valor2", "Valor3"};
const char *const kTotal[] = {"Total1", "Total2", "Total3"};
const char *const kMarca[] = {"xSelectForn1", "xSelectForn2", "xSelectForn3"};

QString nome(const char *n)
{
    return QString::fromLatin1(n);
}

} // namespace

// Declares the in-memory list, builds the grid over it and connects the buttons. Contato3 is
// shorter than the other two contacts, which LerArquivo allows for when it cuts the text.
TfImportarPedido::TfImportarPedido(QWidget *owner) : TfFormBaseDialogo(owner)
{
    setObjectName(QStringLiteral("fImportarPedido"));
    setWindowTitle(QStringLiteral("Importar Pedido"));
    cdsPedidos = new ClientDataSet(QStringLiteral("cdsPedidos"), this);
    cdsPedidos->declareFields(QStringLiteral(
        "Produto string(100); Qtde float; Unidade string(3); Fornecedor1 string(100); "
        "Fornecedor2 string(100); Fornecedor3 string(100); Contato1 string(50); Contato2 string(50); "
        "Contato3 string(20); Valor1 float fmt(#,##0.00); Valor2 float fmt(#,##0.00); "
        "Valor3 float fmt(#,##0.00); Total1 float fmt(#,##0.00); Total2 float fmt(#,##0.00); "
        "Total3 float fmt(#,##0.00); xImportar string(1); xSelectForn1 string(1); "
        "xSelectForn2 string(1); xSelectForn3 string(1); SolicitadoPor string(50)"));
    cdsPedidos->createDataSet();

    auto *layout = new QVBoxLayout(this);
    auto *acoes = new QHBoxLayout;
    btnAbrirExcel = new QPushButton(QStringLiteral("Abrir Arquivo Excel"), this);
    btnAbrirExcel->setObjectName(QStringLiteral("btnAbrirExcel"));
    btnImportarPedido = new QPushButton(QStringLiteral("Importar Pedido"), this);
    btnImportarPedido->setObjectName(QStringLiteral("btnImportarPedido"));
    // Stays disabled until LerArquivo has put at least one row in the list.
    btnImportarPedido->setEnabled(false);
    btnSair = new QPushButton(QStringLiteral("Sair"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    acoes->addWidget(btnAbrirExcel);
    acoes->addWidget(btnImportarPedido);
    acoes->addStretch(1);
    acoes->addWidget(btnSair);
    layout->addLayout(acoes);

    GridPedidos = new DataGrid(this);
    GridPedidos->setObjectName(QStringLiteral("GridPedidos"));
    GridPedidos->setDataSet(cdsPedidos);
    GridPedidos->dataModel()->setColumns(
        {nome("xImportar"), nome("Produto"), nome("Qtde"), nome("Unidade"), nome("Fornecedor1"),
         nome("Valor1"), nome("Total1"), nome("xSelectForn1"), nome("Fornecedor2"), nome("Valor2"),
         nome("Total2"), nome("xSelectForn2"), nome("Fornecedor3"), nome("Valor3"), nome("Total3"),
         nome("xSelectForn3")},
        {QStringLiteral("Importar"), QStringLiteral("Produto"), QStringLiteral("Qtde"),
         QStringLiteral("Unid."), QStringLiteral("Fornecedor 1"), QStringLiteral("Valor 1"),
         QStringLiteral("Total 1"), QStringLiteral("Marcar 1"), QStringLiteral("Fornecedor 2"),
         QStringLiteral("Valor 2"), QStringLiteral("Total 2"), QStringLiteral("Marcar 2"),
         QStringLiteral("Fornecedor 3"), QStringLiteral("Valor 3"), QStringLiteral("Total 3"),
         QStringLiteral("Marcar 3")});
    for (const char *c : {"xImportar", "xSelectForn1", "xSelectForn2", "xSelectForn3"})
        GridPedidos->setCheckBoxColumn(nome(c));
    // Cells cannot be typed into; the check boxes change only through GridPedidosCellClick.
    GridPedidos->setReadOnly(true);
    layout->addWidget(GridPedidos, 1);
    resize(1260, 600);

    Handlers::connect(btnAbrirExcel, &QPushButton::clicked, this, [this] { AbrirArquivoExcelClick(); });
    Handlers::connect(btnImportarPedido, &QPushButton::clicked, this, [this] { ImportarPedidoClick(); });
    Handlers::connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
    // The clicked column is translated to its field name through the model, so the handler does
    // not depend on the order of the columns.
    connect(GridPedidos, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        Handlers::run([this, i] {
            if (const Field *f = GridPedidos->dataModel()->fieldAt(i.column()))
                GridPedidosCellClick(i.row(), f->fieldName());
        });
    });
}

TfImportarPedido::~TfImportarPedido() = default;

QString TfImportarPedido::arquivoLista()
{
    return UserDataFolder::filePath(QStringLiteral("Pedidos.xml"));
}

void TfImportarPedido::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Handlers::run([this] { FormShow(); });
}

void TfImportarPedido::closeEvent(QCloseEvent *event)
{
    Handlers::run([this] { FormClose(); });
    QDialog::closeEvent(event);
}

// Brings the dialog back to its starting state on each show: the file saved by the last close is
// deleted, the list is emptied and only opening a workbook is possible.
void TfImportarPedido::FormShow()
{
    QFile::remove(arquivoLista());
    cdsPedidos->emptyDataSet();
    btnImportarPedido->setEnabled(false);
    btnAbrirExcel->setEnabled(true);
}

// Closing after a successful import passes here as well, so the saved list has the marks as they
// were at that moment.
void TfImportarPedido::FormClose()
{
    cdsPedidos->saveToFile(arquivoLista());
}

void TfImportarPedido::AbrirArquivoExcelClick()
{
    MessageWindow espera(QStringLiteral("Lendo arquivo excel."), 14);
    // A function set in escolherArquivo takes the place of the file dialog. Either way an empty
    // name means that nothing was chosen, and the current list stays as it is.
    const QString arquivo = escolherArquivo
                                ? escolherArquivo()
                                : QFileDialog::getOpenFileName(this, QStringLiteral("Abrir Arquivo Excel"),
                                                               QString(),
                                                               QStringLiteral("Arquivos Excel (*.xlsx)"));
    if (!arquivo.isEmpty())
        LerArquivo(arquivo);
}

// Replaces the list with the rows of the workbook. The old rows go first, so nothing from an
// earlier file can be imported with the new one.
void TfImportarPedido::LerArquivo(const QString &fileName)
{
    cdsPedidos->emptyDataSet();
    const XlsxPlanilha planilha(fileName);
    // A quantity that is no number ends the read; the rows before it stay in the list.
    QString erro;
    const QList<CotacaoFornecedor::Linha> linhas = CotacaoFornecedor::Ler(planilha, erro);
    for (const CotacaoFornecedor::Linha &l : linhas) {
        cdsPedidos->append();
        cdsPedidos->fieldByName(QStringLiteral("Produto"))->setValue(l.produto.left(100));
        cdsPedidos->fieldByName(QStringLiteral("Qtde"))->setValue(l.qtde);
        cdsPedidos->fieldByName(QStringLiteral("Unidade"))->setValue(l.unidade.left(3));
        for (int k = 0; k < 3; ++k) {
            cdsPedidos->fieldByName(nome(kForn[k]))->setValue(l.fornecedor[size_t(k)]);
            // The contact is cut to the declared field length, 20 characters for the third
            // supplier and 50 for the others.
            cdsPedidos->fieldByName(nome(kContato[k]))
                ->setValue(l.contato[size_t(k)].left(k == 2 ? 20 : 50));
            // Without a price both fields stay empty instead of zero, so linhasDaLista can tell
            // that the supplier gave none.
            if (l.valor[size_t(k)]) {
                cdsPedidos->fieldByName(nome(kValor[k]))->setValue(*l.valor[size_t(k)]);
                cdsPedidos->fieldByName(nome(kTotal[k]))->setValue(*l.valor[size_t(k)] * l.qtde);
            }
            // Just the preselected supplier starts marked; a row without any usable price is
            // marked for supplier 1, following MaisBarato.
            cdsPedidos->fieldByName(nome(kMarca[k]))
                ->setValue(l.escolhido == k + 1 ? QStringLiteral("S") : QStringLiteral("N"));
        }
        cdsPedidos->fieldByName(QStringLiteral("xImportar"))->setValue(QStringLiteral("S"));
        cdsPedidos->post();
    }
    cdsPedidos->first();
    // After a load that gave rows, opening another workbook is blocked until the dialog is shown
    // again.
    if (!cdsPedidos->isEmpty()) {
        btnImportarPedido->setEnabled(true);
        btnAbrirExcel->setEnabled(false);
    }
    // Thrown last, when the rows read before the bad one are posted and the buttons are set, so
    // the user gets the message and can still import those rows.
    if (!erro.isEmpty())
        throw Error(erro);
}

// Flips one check box. Clicks on other columns or outside the rows are ignored. The marks are
// independent: ticking supplier 2 leaves supplier 1 ticked, and the row then goes to both.
void TfImportarPedido::GridPedidosCellClick(int linha, const QString &campo)
{
    static const QStringList marcas = {QStringLiteral("xImportar"), QStringLiteral("xSelectForn1"),
                                       QStringLiteral("xSelectForn2"), QStringLiteral("xSelectForn3")};
    if (!marcas.contains(campo) || linha < 0 || linha >= cdsPedidos->recordCount())
        return;
    // Grid rows count from 0 and record numbers from 1.
    cdsPedidos->setRecNo(linha + 1);
    Field *f = cdsPedidos->fieldByName(campo);
    cdsPedidos->edit();
    // A value other than "S", including an empty one, becomes "S".
    f->setValue(f->asString() == QLatin1String("S") ? QStringLiteral("N") : QStringLiteral("S"));
    cdsPedidos->post();
}

// Rebuilds the rows for Importar from the list, so the user's marks replace the automatic choice.
// A row marked for suppliers 1 and 3 appears twice, with escolhido 1 and then 3; one with no
// supplier marked is left out. Totals are not read back, since novoItem multiplies price and
// quantity again.
QList<CotacaoFornecedor::Linha> TfImportarPedido::linhasDaLista() const
{
    QList<CotacaoFornecedor::Linha> linhas;
    for (int r = 0; r < cdsPedidos->recordCount(); ++r) {
        const auto v = [this, r](const QString &c) { return cdsPedidos->valueAt(r, cdsPedidos->fieldByName(c)); };
        CotacaoFornecedor::Linha l;
        l.produto = v(QStringLiteral("Produto")).toString();
        l.qtde = v(QStringLiteral("Qtde")).toDouble();
        l.unidade = v(QStringLiteral("Unidade")).toString();
        l.importar = v(QStringLiteral("xImportar")).toString() == QLatin1String("S");
        for (int k = 0; k < 3; ++k) {
            l.fornecedor[size_t(k)] = v(nome(kForn[k])).toString();
            l.contato[size_t(k)] = v(nome(kContato[k])).toString();
            const QVariant valor = v(nome(kValor[k]));
            if (valor.isValid() && !valor.isNull())
                l.valor[size_t(k)] = valor.toDouble();
        }
        // A row may be marked for more than one supplier: it goes to each of them.
        for (int k = 0; k < 3; ++k) {
            if (v(nome(kMarca[k])).toString() != QLatin1String("S"))
                continue;
            l.escolhido = k + 1;
            linhas.append(l);
        }
    }
    return linhas;
}

void TfImportarPedido::ImportarPedidoClick()
{
    MessageWindow espera(QStringLiteral("Importando itens do Fornecedor 1."), 14);
    try {
        CotacaoFornecedor::Importar(linhasDaLista(), clientSession().idEmpresa_DM,
                                    clientSession().IDUsuario, [&espera](int k) {
                                        // The window already opened with the text for supplier 1,
                                        // so it changes only from the second on.
                                        if (k > 1)
                                            espera.setText(QStringLiteral("Importando itens do Fornecedor %1").arg(k));
                                    });
    } catch (const Error &e) {
        espera.close();
        Messages::warning(e.message());
        return;
    }
    // The wait window is closed before the message box opens, so the two are not on screen
    // together.
    espera.close();
    Messages::information(QStringLiteral("Pedidos importados com sucesso!"));
    close();
}
