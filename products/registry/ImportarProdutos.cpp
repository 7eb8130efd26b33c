/*
 * Reads a product text file, checks it whole and writes its products in one transaction, so that a
 * failure leaves no product behind. The button handler checks the path and reports the outcome;
 * ImportarArquivoEmissor does the work: it collects the product lines, has recusasImportacao list
 * what is wrong, settles the shared keys through referenciasImportacao, then writes line by line.
 * The lists of codes and rows registered along the way reach the public members only after the
 * commit, and the handler shows them after its success message.
 */
#include "products/registry/ImportarProdutos.h"

#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/Cp1252.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PathEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/WaitCursor.h"
#include "products/registry/NewProducts.h"
#include "products/registry/ProductsData.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QHash>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QVBoxLayout>

// Importing adds products: it opens with its opener's right to insert.
static const bool direitosTfImportarProdutos =
    ScreenRights::declarar("TfImportarProdutos", {QString(), ScreenRights::Operacao::Incluir});

TfImportarProdutos::TfImportarProdutos(QWidget *owner) : TfFormBaseDialogo(owner)
{
    setObjectName(QStringLiteral("fImportarProdutos"));
    setWindowTitle(QStringLiteral("Importar Produtos"));
    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Importação de Produtos"), this);
    QFont fonte = titulo->font();
    fonte.setPointSize(fonte.pointSize() + 4);
    fonte.setBold(true);
    titulo->setFont(fonte);
    layout->addWidget(titulo);
    layout->addWidget(new QLabel(QStringLiteral("Localize o arquivo"), this));
    EdtDiretorio = new PathEdit(PathEdit::Mode::File, this,
                                QStringLiteral("Arquivo TXT (*.txt);;Todos os arquivos (*)"));
    EdtDiretorio->setObjectName(QStringLiteral("EdtDiretorio"));
    layout->addWidget(EdtDiretorio);
    rbOpcoes = new RadioGroup(QStringLiteral("  Selecione o tipo de importação  "), this);
    rbOpcoes->setObjectName(QStringLiteral("rbOpcoes"));
    rbOpcoes->setItems({QStringLiteral("Arquivo TXT do Emissor NF-e")});
    // Index 0 is the one kind of import bbImportarClick carries out, so it is chosen from the
    // start.
    rbOpcoes->setItemIndex(0);
    layout->addWidget(rbOpcoes);
    layout->addStretch(1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    bbImportar = new QPushButton(QStringLiteral("Importar"), this);
    bbImportar->setObjectName(QStringLiteral("bbImportar"));
    bbCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    botoes->addWidget(bbImportar);
    botoes->addWidget(bbCancelar);
    layout->addLayout(botoes);
    connect(bbImportar, &QPushButton::clicked, this, &TfImportarProdutos::bbImportarClick);
    connect(bbCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 280);
}

// Cuts by position only and checks nothing, so it expects eight digits: "10063021" gives
// "1006.30.21", while "1006" would give "1006..". The import calls it after recusasImportacao has
// refused any other shape.
QString TfImportarProdutos::formataNcm(const QString &ncm)
{
    return ncm.left(4) + QLatin1Char('.') + ncm.mid(4, 2) + QLatin1Char('.') + ncm.mid(6, 2);
}

void TfImportarProdutos::bbImportarClick()
{
    const QString arquivo = EdtDiretorio->text().trimmed();
    if (arquivo.isEmpty()) {
        Messages::warning(QStringLiteral("Por Favor informe o caminho do arquivo!"));
        return;
    }
    if (rbOpcoes->itemIndex() != 0)
        return;
    // False also covers a file without product lines. ImportarArquivoEmissor has by then shown its
    // own message for a file it could not open, refused or failed to write, and this general
    // warning follows it.
    if (!ImportarArquivoEmissor(arquivo)) {
        Messages::warning(QStringLiteral("Ocorreu um erro durante a importação!"));
        return;
    }
    Messages::information(QStringLiteral("Importação concluída com sucesso!"));
    // Both lists are read only after a successful import, when they describe rows that are
    // committed.
    if (!NcmCadastrados.isEmpty())
        Messages::warning(QStringLiteral("Atenção...\nOs códigos NCM abaixo não estavam cadastrados e "
                                         "foram cadastrados pela importação; confira-os no cadastro de "
                                         "NCM:\n")
                          + NcmCadastrados.join(QStringLiteral(", ")));
    if (!Cadastrados.isEmpty())
        Messages::warning(QStringLiteral("Atenção...\nA empresa não tinha cadastros que os produtos "
                                         "importados precisam; a importação cadastrou: ")
                          + Cadastrados.join(QStringLiteral(", "))
                          + QStringLiteral(". Confira-os nos cadastros."));
}

namespace {

// The product lines of the issuer's file: the line number (from 1) and its fields.
struct LinhaProdutoImportado
{
    int numero = 0;
    QStringList campos;
    // Counts from 1, with the line mark itself as field 1. In "I|ARROZ|SEM
    // GTIN|10063021|x|y|z|5.50" field 2 is the description, 3 the barcode, 4 the NCM and 8 the
    // price. A line that is too short yields an empty text instead of reading past the list; n
    // must be at least 1.
    QString campo(int n) const { return n <= campos.size() ? campos[n - 1] : QString(); }
};

// What would make the file's products wrong, line by line: a barcode twice in the file or
// already another product's ("SEM GTIN" and an empty barcode may repeat), a negative price,
// an NCM that is not eight digits.
QStringList recusasImportacao(SqlConnection &conexao, const QList<LinhaProdutoImportado> &linhas)
{
    // The reasons are gathered for the whole file rather than stopping at the first, so the user
    // can correct them all in one go. An empty list means the import may go on.
    QStringList recusas;
    QHash<QString, int> primeiraLinha;
    for (const LinhaProdutoImportado &l : linhas) {
        const QString codbar = l.campo(3).trimmed();
        if (!codbar.isEmpty() && codbar != QLatin1String("SEM GTIN")) {
            if (primeiraLinha.contains(codbar)) {
                recusas << QStringLiteral("Linha %1: código de barra %2 repetido (linha %3).")
                               .arg(l.numero)
                               .arg(codbar)
                               .arg(primeiraLinha.value(codbar));
            } else {
                primeiraLinha.insert(codbar, l.numero);
                // Asked only at a barcode's first appearance in the file; repeats are already
                // refused above, without another query.
                const QVariant outro = conexao.value(
                    QStringLiteral("select first 1 ID from PRODUTO where CODBAR = :pa0"), {codbar});
                if (outro.isValid() && !outro.isNull())
                    recusas << QStringLiteral("Linha %1: código de barra %2 já cadastrado no produto %3.")
                                   .arg(l.numero)
                                   .arg(codbar)
                                   .arg(outro.toInt());
            }
        }
        bool ok = false;
        const double preco = Format::parseDecimal(l.campo(8).trimmed(), &ok);
        // A price that cannot be read passes here, because ok is false. The write loop parses it
        // again and stops the import there.
        if (ok && preco < 0)
            recusas << QStringLiteral("Linha %1: preço negativo (%2).").arg(l.numero).arg(l.campo(8).trimmed());
        const QString ncm = l.campo(4).trimmed();
        static const QRegularExpression oitoDigitos(QStringLiteral("^[0-9]{8}$"));
        if (!oitoDigitos.match(ncm).hasMatch())
            recusas << QStringLiteral("Linha %1: NCM \"%2\" inválido, são oito dígitos.").arg(l.numero).arg(ncm);
    }
    return recusas;
}

// The rows every imported product names. The file says nothing of them: the products take
// ICMS 0, unit 0, brand 1, sector and sub-sector 1 and supplier 1 where the shop has them, and
// otherwise what it has (its zero ICMS rate, its unit "UNIDADE", its first brand and sector).
// What a shop without any has is registered once, and the user is told, as with NCM codes: a
// new database holds none of them, and the import must not stop on a key it cannot keep.
struct ReferenciasImportacao
{
    // The starting values are the keys tried first; referenciasImportacao replaces those the
    // database does not hold.
    int idIcms = 0;
    int idUnidade = 0;
    int idMarca = 1;
    int idSetor = 1;
    int idSubSetor = 1;
    int idFornecedor = 1; // 0: no supplier link
    QStringList cadastrados;
};

// Reads one whole-number key. No row and a null both become -1, which matters for min(ID): over an
// empty table it returns a row holding null. Callers take a negative result as "none found".
int chave(SqlConnection &conexao, const QString &sql, const QVariantList &valores = {})
{
    const QVariant v = conexao.value(sql, valores);
    return v.isValid() && !v.isNull() ? v.toInt() : -1;
}

// A key from the table's generator, moved past keys written without it.
int novaChave(SqlConnection &conexao, const QString &tabela, const QString &coluna)
{
    // The generator's name is built from the table's, so this works only for tables whose
    // generator is called GEN_<table>_ID.
    const QString gerador = QStringLiteral("GEN_%1_ID").arg(tabela);
    int id = chave(conexao, QStringLiteral("select gen_id(%1, 1) from RDB$DATABASE").arg(gerador));
    const int maior = chave(conexao, QStringLiteral("select coalesce(max(%1), 0) from %2")
                                         .arg(coluna, tabela));
    // The step is chosen to land just past the highest key. If the generator gives 5 and the
    // table's highest key is 20, the step is 20 + 1 - 5 = 16 and the new key is 21. Generators
    // stand outside transactions in Firebird, so a rollback does not take the step back.
    if (id <= maior)
        id = chave(conexao, QStringLiteral("select gen_id(%1, cast(:pa0 as bigint)) from "
                                           "RDB$DATABASE").arg(gerador),
                   {maior + 1 - id});
    return id;
}

// For each reference it tries the preferred key, then looks for a suitable row; ICMS, brand and
// sector are inserted when there is none. It must run inside the caller's transaction, so that
// these inserts vanish if a product later fails.
ReferenciasImportacao referenciasImportacao(SqlConnection &conexao)
{
    ReferenciasImportacao r;
    const auto existe = [&](const QString &sql, int id) { return conexao.exists(sql, {id}); };

    // Key 0 is a valid ICMS key here, so the checks below test for negative values, not for zero.
    if (!existe(QStringLiteral("select 1 from ICMS where ID = :pa0"), r.idIcms)) {
        r.idIcms = chave(conexao, QStringLiteral("select first 1 ID from ICMS where "
                                                 "coalesce(PORCICMS, 0) = 0 order by ID"));
        if (r.idIcms < 0) {
            r.idIcms = novaChave(conexao, QStringLiteral("ICMS"), QStringLiteral("ID"));
            conexao.execute(QStringLiteral("insert into ICMS (ID, PORCICMS) values (:pa0, 0)"),
                            {r.idIcms});
            r.cadastrados << QStringLiteral("ICMS 0,00 %");
        }
    }
    // No unit is ever inserted here: when neither key 0 nor a matching row exists, the products
    // get -1.
    if (!existe(QStringLiteral("select 1 from UNIDADEMEDIDA where ID = :pa0"), r.idUnidade)) {
        r.idUnidade = chave(conexao, QStringLiteral("select first 1 ID from UNIDADEMEDIDA where "
                                                    "UN_MED_ABREVIATURA in ('UN', 'UNID') or "
                                                    "DESCRICAO = 'UNIDADE' order by ID"));
        // The unit "none" every database keeps.
        if (r.idUnidade < 0)
            r.idUnidade = -1;
    }
    if (!existe(QStringLiteral("select 1 from PRODUTO_MARCA where ID = :pa0"), r.idMarca)) {
        // The lowest key stands for the shop's first brand. min() gives null on an empty table,
        // which chave turns into -1, and only then is a brand inserted.
        r.idMarca = chave(conexao, QStringLiteral("select min(ID) from PRODUTO_MARCA"));
        if (r.idMarca < 0) {
            r.idMarca = novaChave(conexao, QStringLiteral("PRODUTO_MARCA"), QStringLiteral("ID"));
            conexao.execute(QStringLiteral("insert into PRODUTO_MARCA (ID, DESCRICAO, DATA_ALT) "
                                           "values (:pa0, 'SEM MARCA', current_timestamp)"),
                            {r.idMarca});
            r.cadastrados << QStringLiteral("marca SEM MARCA");
        }
    }
    if (!existe(QStringLiteral("select 1 from PRODUTOSETOR where IDSETOR = :pa0"), r.idSetor)) {
        r.idSetor = chave(conexao, QStringLiteral("select min(IDSETOR) from PRODUTOSETOR"));
        if (r.idSetor < 0) {
            r.idSetor = novaChave(conexao, QStringLiteral("PRODUTOSETOR"), QStringLiteral("IDSETOR"));
            conexao.execute(QStringLiteral("insert into PRODUTOSETOR (IDSETOR, DESCRICAO, "
                                           "DATA_ALT) values (:pa0, 'GERAL', current_timestamp)"),
                            {r.idSetor});
            // A new sector gets its sub-sector at once, with key 1. That equals the preset
            // idSubSetor, so the check of the pair below finds it and keeps it.
            conexao.execute(QStringLiteral("insert into PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, "
                                           "DESCRICAO, DATA_ALT) values (1, :pa0, 'GERAL', "
                                           "current_timestamp)"),
                            {r.idSetor});
            r.cadastrados << QStringLiteral("setor GERAL");
        }
    }
    // Sub-sector and sector are checked as a pair, since a sub-sector belongs to its sector. If
    // the sector chosen above is 4 and has only sub-sectors 2 and 3, the products take 2.
    if (!conexao.exists(QStringLiteral("select 1 from PRODUTOSUBSETOR where IDSUBSETOR = :pa0 "
                                       "and IDSETOR = :pa1"),
                        {r.idSubSetor, r.idSetor})) {
        const int sub = chave(conexao, QStringLiteral("select min(IDSUBSETOR) from PRODUTOSUBSETOR "
                                                      "where IDSETOR = :pa0"),
                              {r.idSetor});
        if (sub >= 0)
            r.idSubSetor = sub;
    }
    // A link to a supplier the shop does not have would name nobody.
    if (!existe(QStringLiteral("select 1 from FORNECEDOR where ID = :pa0"), r.idFornecedor))
        r.idFornecedor = 0;
    return r;
}

} // namespace

// Works in three stages: read and recognise the file, check all its lines, then write. Nothing is
// written to the database before the checks pass.
bool TfImportarProdutos::ImportarArquivoEmissor(const QString &arquivo)
{
    QFile file(arquivo);
    if (!file.open(QIODevice::ReadOnly)) {
        Messages::error(QStringLiteral("Não foi possível abrir o arquivo %1:\n%2")
                            .arg(arquivo, file.errorString()));
        return false;
    }
    QStringList linhas = Cp1252::decode(file.readAll()).split(QLatin1Char('\n'));
    // Splitting at the line feed leaves a carriage return on lines from Windows files; without
    // this it would cling to the last field.
    for (QString &l : linhas)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // The first eight characters must be exactly "PRODUTO|", the header's first word with its
    // separator.
    if (linhas.isEmpty() || linhas.first().trimmed().left(8) != QLatin1String("PRODUTO|")) {
        Messages::warning(QStringLiteral("Arquivo inválido!"));
        return false;
    }

    QList<LinhaProdutoImportado> produtos;
    for (int i = 1; i < linhas.size(); ++i)
        if (linhas[i].startsWith(QLatin1String("I|")))
            produtos.append({i + 1, linhas[i].split(QLatin1Char('|'))});

    SqlConnection &conexao = *serverConnections().Conexao;
    WaitCursor espera(Qt::BusyCursor);
    // Emptied before the checks, so that a refused file does not keep the lists of the import
    // before it.
    NcmCadastrados.clear();
    Cadastrados.clear();
    const QStringList recusas = recusasImportacao(conexao, produtos);
    if (!recusas.isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\nO arquivo não foi importado:\n") +
                          recusas.join(QLatin1Char('\n')));
        return false;
    }
    int gravados = 0;
    // Collected locally and handed to the members only after the commit, because a rollback also
    // removes the NCM rows named here.
    QStringList ncmNovos;
    ReferenciasImportacao referencias;
    try {
        conexao.beginTransaction();
        // With no product lines nothing needs the shared rows, so none are registered.
        if (!produtos.isEmpty())
            referencias = referenciasImportacao(conexao);
        for (const LinhaProdutoImportado &l : produtos) {
            NovoProduto p;
            p.idIcms = referencias.idIcms;
            p.idUnidadeMedida = referencias.idUnidade;
            p.idMarca = referencias.idMarca;
            p.idSetor = referencias.idSetor;
            p.idSubSetor = referencias.idSubSetor;
            p.idFornecedor = referencias.idFornecedor;
            p.descricaoEcf = l.campo(2);
            p.descricaoLonga = l.campo(2);
            p.codbar = l.campo(3);
            // The table holds codes with dots, so the eight digits are brought to that form before
            // the search and the insert.
            p.ncmSh = formataNcm(l.campo(4).trimmed());
            // The price goes to the decimal(15,2) price columns: a text that is no plain
            // number ("NaN", "1e308") or has more whole digits stops the import, naming it.
            bool ok = false;
            const double preco = Format::parseDecimal(l.campo(8).trimmed(), &ok);
            // Throwing leaves the loop for the handler below, which undoes the lines already
            // written. The message starts with the line number so the user can find the text.
            if (!ok || !Format::fitsDecimal(preco, 15, 2))
                throw Error(QStringLiteral("linha %1: ").arg(l.numero)
                            + Format::decimalRefusal(QStringLiteral("Preço"), l.campo(8), 15, 2));
            // The file carries a single price; it becomes purchase, cost and sale price alike.
            p.prCompra = p.prCusto = p.prVenda = preco;
            // Searched anew for each product on the connection that inserts. A code registered for
            // one line is therefore found by later lines, and is inserted and reported once.
            QSqlQuery ncm = conexao.query(
                QStringLiteral("select ID from PRODUTO_NCM_SH where NCM_SH = :pa0"), {p.ncmSh});
            if (ncm.next()) {
                p.idNcmSh = ncm.value(0).toInt();
            } else {
                // A product must name a registered code: an unknown one is registered, and
                // the user is told to check it.
                p.idNcmSh = conexao.value(QStringLiteral("select gen_id(GEN_PRODUTO_NCM_SH_ID, 1) "
                                                         "from RDB$DATABASE")).toInt();
                // Codes brought from the maker's table keep the maker's keys: the generator
                // is moved past them.
                const int maior = conexao.value(QStringLiteral("select coalesce(max(ID), 0) from "
                                                               "PRODUTO_NCM_SH")).toInt();
                // The same step as in novaChave: with 3 from the generator and 10500 as the
                // highest key, the step is 10498 and the new key 10501.
                if (p.idNcmSh <= maior)
                    p.idNcmSh = conexao.value(QStringLiteral("select gen_id(GEN_PRODUTO_NCM_SH_ID, "
                                                             "cast(:pa0 as bigint)) from RDB$DATABASE"),
                                              {maior + 1 - p.idNcmSh}).toInt();
                conexao.execute(QStringLiteral("insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO, "
                                               "DATA_ALT, ID_FISCO_IBPT) values (:pa0, :pa1, :pa2, "
                                               "current_timestamp, 0)"),
                                {p.idNcmSh, p.ncmSh,
                                 QStringLiteral("CADASTRADO NA IMPORTAÇÃO DE PRODUTOS")});
                ncmNovos << p.ncmSh;
            }
            // Uses the same connection and so the same transaction: an Error from here also undoes
            // the products before it.
            gravaNovoProduto(conexao, p, {clientSession().idEmpresa_DM});
            ++gravados;
        }
        conexao.commit();
    } catch (const Error &e) {
        // Undoes the products, the NCM codes and the shared rows together. The member lists stay
        // empty, as they were cleared before the checks.
        conexao.rollback();
        Messages::error(QStringLiteral("Ocorreu um erro ao importar o produto! Erro: ") +
                        e.message());
        return false;
    }
    NcmCadastrados = ncmNovos;
    Cadastrados = referencias.cadastrados;
    // The registry's NCM list shows the new codes too.
    if (ClientDataSet *lista = productsData().cdsProduto_ncm_sh; !ncmNovos.isEmpty() && lista->active()) {
        // Closing and opening makes the dataset fetch its rows again; a list that is not open is
        // left closed.
        lista->close();
        lista->open();
    }
    return gravados > 0;
}
