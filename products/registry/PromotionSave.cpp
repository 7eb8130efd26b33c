/*
 * Writes promotions to the database: saves a whole one, adds a single product, removes items, or
 * marks a promotion deleted. GravaPromocao turns the promotion's filter into a product list before
 * it opens the transaction, then writes the row, the rates, the companies and the items. That
 * order matters, because the later tables need the promotion's id and the conflict removal needs
 * the payment groups that received a rate. IncluiProdutoPromocao applies the same conflict rule to
 * one product, reading groups and companies back from the tables. A failed step throws, and the
 * throw is what triggers the rollback.
 */
#include "products/registry/PromotionSave.h"

#include "platform/Exceptions.h"
#include "platform/data/SqlConnection.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

// The filter of the products a promotion takes, with its values bound.
struct Filtro
{
    // Starts every clause with " and", so it must follow an existing condition such as "where
    // 1=1".
    QString sql;
    QVariantList params;

    // The clause ends in its operator and goes into the SQL as text, while the value is bound. The
    // placeholder takes the size of params before the value is appended, so number and position
    // agree: season 3 and then brand 7 give "prod.id_estacao = :pa0 and prod.id_produto_marca =
    // :pa1" with the values 3, 7.
    void add(const QString &clause, const QVariant &value)
    {
        sql += QStringLiteral(" and %1 :pa%2").arg(clause).arg(params.size());
        params << value;
    }
};

// An id of -1 means "all" and adds no clause. The caller puts its own placeholders after the ones
// used here, numbering them from params.size().
Filtro filtroProdutos(const PromocaoGravacao &p)
{
    Filtro f;
    if (p.idProduto != -1)
        f.add(QStringLiteral("prod.id ="), p.idProduto);
    if (p.idEstacao != -1)
        f.add(QStringLiteral("prod.id_estacao ="), p.idEstacao);
    if (p.idMarca != -1)
        f.add(QStringLiteral("prod.id_produto_marca ="), p.idMarca);
    if (p.idSetor != -1) {
        f.add(QStringLiteral("prod.id_produtosetor ="), p.idSetor);
        // The sub-sector counts only within a chosen sector, and both -1 and 0 stand for all of
        // its sub-sectors.
        if (p.idSubSetor > 0)
            f.add(QStringLiteral("prod.id_produtosubsetor ="), p.idSubSetor);
    }
    // The window is applied whatever the other filters are. A product without a last entry drops
    // out, since a comparison with null is not true in SQL.
    f.add(QStringLiteral("prod.dt_ultima_entrada >="), p.entradaInicio);
    f.add(QStringLiteral("prod.dt_ultima_entrada <="), p.entradaFim);
    f.sql += QStringLiteral(" and prod.ativo = 'S' ");
    return f;
}

// Builds the inside of an SQL "in (...)": 3 and 8 become "3,8". An empty list gives an empty
// string, which would make the SQL invalid, so callers must rule it out first.
QString listaDe(const QList<int> &ids)
{
    QStringList out;
    for (int id : ids)
        out << QString::number(id);
    return out.join(QLatin1Char(','));
}

// Removes the product from one other promotion in force for one of the groups and companies
// whose stock-entry window holds the product's last entry (a fixed-price promotion has no
// window and is never a conflict).
void eliminaConflito(SqlConnection &c, int idPromocao, int produto, const QList<int> &grupos,
                     const QList<int> &empresas)
{
    // With no group or no company nothing can overlap, and "in ()" would be refused as SQL.
    if (grupos.isEmpty() || empresas.isEmpty())
        return;
    // Both lists hold integers only.
    QSqlQuery q = c.query(
        QStringLiteral("select first 1 prom.id from promocao prom "
                       "inner join promocao_item promi on promi.id_promocao = prom.id "
                       "inner join promocao_preco propre on propre.id_promocao = prom.id "
                       "inner join promocao_empresa proemp on proemp.id_promocao = prom.id "
                       "inner join produto prod on prod.id = promi.id_produto "
                       "where prom.id <> :pa0 and promi.id_produto = :pa1 "
                       "and propre.id_formapagamento_grupo in (%1) "
                       "and proemp.id_empresa in (%2) "
                       "and prom.dt_entradaest_inicio <= prod.dt_ultima_entrada "
                       "and prom.dt_entradaest_fim >= prod.dt_ultima_entrada")
            .arg(listaDe(grupos), listaDe(empresas)),
        {idPromocao, produto});
    // The joins can repeat a promotion for each rate and company, but one row is enough to name
    // it. The delete takes the whole item, so the product leaves that promotion for all of its
    // companies, not just for those in the list.
    if (q.next())
        c.execute(QStringLiteral("delete from PROMOCAO_ITEM where id_promocao = :pa0 and "
                                 "id_produto = :pa1"),
                  {q.value(0).toInt(), produto});
}

} // namespace

// Works on the caller's structure: the rules for fixed price and sub-sector are written into p,
// and a new promotion's key is left in p.id. A missing company or a filter without products is
// refused before the transaction opens.
int GravaPromocao(SqlConnection &c, PromocaoGravacao &p, int idEmpresaAtual,
                  const PromocaoProgresso &progresso)
{
    if (p.empresas.isEmpty())
        throw Error(QStringLiteral("Atenção...\nÉ necessário informar ao menos uma Empresa."));
    if (p.precoFixo) {
        p.delConflitos = true;
        p.comoTratar = QStringLiteral("D");
        p.tipoAplicacao = QStringLiteral("V");
        // Null dates are stored as null, and the window comparisons in eliminaConflito are never
        // true for null. That is what keeps a fixed-price promotion from being found as a
        // conflict.
        p.entradaInicio = p.entradaFim = QDate();
    } else if (p.idSetor == -1) {
        // Without a sector the sub-sector has no meaning, so the stored row says -1, in line with
        // filtroProdutos, which ignores it in that case.
        p.idSubSetor = -1;
    }

    QList<int> produtos;
    int quantidade = 0;
    // The barcode list is taken as given, without the filter or the check for an empty result made
    // in the other branch.
    if (p.precoFixo) {
        produtos = p.produtosPrecoFixo;
        quantidade = int(produtos.size());
    } else {
        // One filter serves two queries with different answers. The count takes products with a
        // stock row in the current company, while the list takes all that match: if 10 match and 8
        // have such a row, 10 are linked and 8 is returned.
        const Filtro f = filtroProdutos(p);
        QVariantList comEmpresa = f.params;
        // The company goes last, so its placeholder number is the size of the filter's params:
        // after a brand and the two dates (:pa0 to :pa2) it is :pa3.
        comEmpresa << idEmpresaAtual;
        QSqlQuery conta = c.query(QStringLiteral("select count(prod.id) from produto prod "
                                                 "inner join produtoestoque pe on "
                                                 "pe.id_produto = prod.id where 1=1 ") +
                                      f.sql +
                                      QStringLiteral(" and pe.id_empresa = :pa%1")
                                          .arg(f.params.size()),
                                  comEmpresa);
        quantidade = conta.next() ? conta.value(0).toInt() : 0;
        QSqlQuery lista = c.query(
            QStringLiteral("select prod.id from produto prod where 1=1 ") + f.sql +
                QStringLiteral(" order by prod.id"),
            f.params);
        while (lista.next())
            produtos << lista.value(0).toInt();
        // Checked before any write, so an edited promotion keeps its old items when the new filter
        // finds nothing.
        if (produtos.isEmpty())
            throw Error(
                QStringLiteral("Atenção...\nNão existe produtos para os parâmetros informados."));
    }

    // A single time is taken for the whole save, so the promotion's row and its rates, companies
    // and items carry the same DATA_ALT.
    const QDateTime agora = QDateTime::currentDateTime();
    c.beginTransaction();
    try {
        // The order is that of :pa0 to :pa14 in both the insert and the update below. The id is
        // appended afterwards as :pa15, so a new column means renumbering both statements.
        const QVariantList valores = {p.nome,
                                      p.idProduto,
                                      p.idMarca,
                                      p.idSetor,
                                      p.idSubSetor,
                                      p.idEstacao,
                                      p.entradaInicio.isValid() ? QVariant(p.entradaInicio)
                                                                : QVariant(),
                                      p.entradaFim.isValid() ? QVariant(p.entradaFim) : QVariant(),
                                      p.inicio,
                                      p.fim,
                                      p.tipoAplicacao,
                                      p.comoTratar,
                                      p.delConflitos ? "S" : "N",
                                      p.precoFixo ? "S" : "N",
                                      agora};
        QVariantList comId = valores;
        try {
            if (p.id == 0) {
                // The key is fetched before the insert because the rates, companies and items need
                // it too. Firebird generators work outside transactions, so a rollback leaves a
                // gap in the numbers.
                QSqlQuery gen = c.query(
                    QStringLiteral("select gen_id(GEN_PROMOCAO_ID, 1) from RDB$DATABASE"));
                gen.next();
                comId << gen.value(0).toInt();
                c.execute(QStringLiteral(
                              "insert into PROMOCAO (NOME_PROMOCAO, ID_PRODUTO, ID_PRODUTO_MARCA, "
                              "ID_PRODUTO_SETOR, ID_PRODUTO_SUBSETOR, ID_PRODUTO_ESTACAO, "
                              "DT_ENTRADAEST_INICIO, DT_ENTRADAEST_FIM, DT_INICIO_PROMO, "
                              "DT_FIM_PROMO, TIPO_APLICACAO_VLTX, COMO_TRATAR_PROMO, "
                              "DEL_CONFLITOS, PRECO_FIXO, DATA_ALT, ID, EXCLUIDO, DT_CADASTRO) "
                              "values (:pa0, :pa1, :pa2, :pa3, :pa4, :pa5, :pa6, :pa7, :pa8, "
                              ":pa9, :pa10, :pa11, :pa12, :pa13, :pa14, :pa15, 'N', "
                              "current_date)"),
                          comId);
                p.id = comId.last().toInt();
            } else {
                comId << p.id;
                c.execute(QStringLiteral(
                              "update PROMOCAO set NOME_PROMOCAO = :pa0, ID_PRODUTO = :pa1, "
                              "ID_PRODUTO_MARCA = :pa2, ID_PRODUTO_SETOR = :pa3, "
                              "ID_PRODUTO_SUBSETOR = :pa4, ID_PRODUTO_ESTACAO = :pa5, "
                              "DT_ENTRADAEST_INICIO = :pa6, DT_ENTRADAEST_FIM = :pa7, "
                              "DT_INICIO_PROMO = :pa8, DT_FIM_PROMO = :pa9, "
                              "TIPO_APLICACAO_VLTX = :pa10, COMO_TRATAR_PROMO = :pa11, "
                              "DEL_CONFLITOS = :pa12, PRECO_FIXO = :pa13, DATA_ALT = :pa14 "
                              "where ID = :pa15"),
                          comId);
                // The old items go now and are rebuilt from the product list below. A new
                // promotion has none to remove.
                c.execute(QStringLiteral("delete from PROMOCAO_ITEM where ID_PROMOCAO = :pa0"),
                          {p.id});
            }
        } catch (const Error &e) {
            // The inner handlers only put the name of the failed step before the message; the
            // outer catch does the rollback.
            throw Error(QStringLiteral("Erro ao gravar Promoção:\nerror:") + e.message());
        }

        // Collects just the groups that receive a rate, since these alone decide what counts as a
        // conflict.
        QList<int> grupos;
        try {
            c.execute(QStringLiteral("delete from PROMOCAO_PRECO where ID_PROMOCAO = :pa0"),
                      {p.id});
            for (auto it = p.taxas.cbegin(); it != p.taxas.cend(); ++it) {
                // Null means "no rate", while zero is a rate like any other: group 1 at 10, group
                // 2 null and group 3 at 0 store groups 1 and 3.
                if (it.value().isNull())
                    continue;
                c.execute(QStringLiteral("insert into PROMOCAO_PRECO (ID_PROMOCAO, "
                                         "ID_FORMAPAGAMENTO_GRUPO, VALOR_TAXA_PROMO, DATA_ALT) "
                                         "values (:pa0, :pa1, :pa2, :pa3)"),
                          {p.id, it.key(), it.value(), agora});
                grupos << it.key();
            }
        } catch (const Error &e) {
            throw Error(QStringLiteral("Erro ao cria tabela de preços para a promoção:\n") +
                        e.message());
        }

        try {
            // The company list is replaced as a whole, so a company taken off the list loses its
            // row.
            c.execute(QStringLiteral("delete from PROMOCAO_EMPRESA where ID_PROMOCAO = :pa0"),
                      {p.id});
            for (int empresa : p.empresas)
                c.execute(QStringLiteral("insert into PROMOCAO_EMPRESA (ID_EMPRESA, ID_PROMOCAO, "
                                         "DATA_ALT) values (:pa0, :pa1, :pa2)"),
                          {empresa, p.id, agora});
        } catch (const Error &e) {
            throw Error(QStringLiteral("Erro ao gravar Promoção/Empresas:\nerror:") + e.message());
        }

        // Each callback is optional and tested before use. They run inside the open transaction,
        // so an exception thrown by one undoes the whole save.
        if (progresso.inicio)
            progresso.inicio(quantidade, int(produtos.size()));
        try {
            int vinculados = 0;
            for (int produto : produtos) {
                // The barcode is looked up only when someone listens, which spares a query for
                // each product. A product not found is reported with an empty text.
                if (progresso.vinculando) {
                    QSqlQuery codigo = c.query(
                        QStringLiteral("select CODBAR from PRODUTO where ID = :pa0"), {produto});
                    progresso.vinculando(codigo.next() ? codigo.value(0).toString().trimmed()
                                                       : QString());
                }
                c.execute(QStringLiteral("insert into PROMOCAO_ITEM (ID_PROMOCAO, ID_PRODUTO, "
                                         "DATA_ALT) values (:pa0, :pa1, :pa2)"),
                          {p.id, produto, agora});
                // Runs after the insert without touching the new item, because the search leaves
                // out the promotion's own id.
                if (p.delConflitos)
                    eliminaConflito(c, p.id, produto, grupos, p.empresas);
                if (progresso.vinculado)
                    progresso.vinculado(++vinculados);
            }
        } catch (const Error &e) {
            throw Error(QStringLiteral("Erro ao gravar itens Promoção:\nerror:") + e.message());
        }
        // The commit sits inside the try, so a failure in it also ends in the rollback.
        c.commit();
    } catch (...) {
        c.rollback();
        throw;
    }
    return quantidade;
}

namespace {

// The SQL must have :pa0 as its one placeholder and the wanted id as its first column. A null
// there reads as 0.
QList<int> idsDe(SqlConnection &c, const QString &sql, int id)
{
    QList<int> out;
    QSqlQuery q = c.query(sql, {id});
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

// Runs the work in one transaction of the connection, rolled back on any failure.
template <typename Work>
void emTransacao(SqlConnection &c, Work work)
{
    // The work reports failure by throwing; a plain return, even an early one, commits.
    c.beginTransaction();
    try {
        work();
        c.commit();
    } catch (...) {
        c.rollback();
        throw;
    }
}

} // namespace

// The change time moves and the conflict check runs even when the product is already an item; only
// the insert is skipped.
void IncluiProdutoPromocao(SqlConnection &c, int idPromocao, int idProduto)
{
    emTransacao(c, [&] {
        QSqlQuery existe = c.query(QStringLiteral("select count(*) from PROMOCAO_ITEM where "
                                                  "ID_PROMOCAO = :pa0 and ID_PRODUTO = :pa1"),
                                   {idPromocao, idProduto});
        existe.next();
        // The promotion changed with its items: its change time moves.
        try {
            c.execute(QStringLiteral("update PROMOCAO set DATA_ALT = current_timestamp "
                                     "where ID = :pa0"),
                      {idPromocao});
        } catch (const Error &e) {
            throw Error(QStringLiteral("Erro ao gravar Promoção:\nerror:") + e.message());
        }
        try {
            // The count query answers one row in every case, so zero means "not an item yet", and
            // a repeated call adds no second row.
            if (existe.value(0).toInt() == 0)
                c.execute(QStringLiteral("insert into PROMOCAO_ITEM (ID_PROMOCAO, ID_PRODUTO, "
                                         "DATA_ALT) values (:pa0, :pa1, current_timestamp)"),
                          {idPromocao, idProduto});
            QSqlQuery del = c.query(
                QStringLiteral("select DEL_CONFLITOS from PROMOCAO where ID = :pa0"), {idPromocao});
            // The flag comes from the saved row, not from the caller, and is trimmed in case the
            // column pads it. If the promotion has no row, no conflict is removed.
            if (del.next() && del.value(0).toString().trimmed() == QStringLiteral("S"))
                eliminaConflito(
                    c, idPromocao, idProduto,
                    idsDe(c,
                          QStringLiteral("select ID_FORMAPAGAMENTO_GRUPO from PROMOCAO_PRECO "
                                         "where ID_PROMOCAO = :pa0 and VALOR_TAXA_PROMO is not null"),
                          idPromocao),
                    idsDe(c,
                          QStringLiteral("select ID_EMPRESA from PROMOCAO_EMPRESA where "
                                         "ID_PROMOCAO = :pa0"),
                          idPromocao));
        } catch (const Error &e) {
            throw Error(QStringLiteral("Erro ao gravar itens Promoção:\nerror:") + e.message());
        }
    });
}

// A pair with no matching item deletes nothing and is not an error. The promotions' own rows,
// their DATA_ALT included, are left alone.
void ExcluiItensPromocao(SqlConnection &c, const QList<QPair<int, int>> &itens)
{
    emTransacao(c, [&] {
        for (const auto &[promocao, produto] : itens)
            c.execute(QStringLiteral("delete from PROMOCAO_ITEM where ID_PROMOCAO = :pa0 and "
                                     "ID_PRODUTO = :pa1"),
                      {promocao, produto});
    });
}

// The row stays with EXCLUIDO = 'S', which the search in ObterPromocaoProduto leaves out, while
// its dependent rows are physically deleted.
void ExcluiPromocao(SqlConnection &c, int idPromocao)
{
    emTransacao(c, [&] {
        c.execute(QStringLiteral("update PROMOCAO set EXCLUIDO = 'S', DATA_ALT = current_timestamp "
                                 "where ID = :pa0"),
                  {idPromocao});
        // A table name cannot be a bound parameter, so it is put into the text from this fixed
        // list; the id stays bound.
        for (const char *tabela : {"PROMOCAO_EMPRESA", "PROMOCAO_ITEM", "PROMOCAO_PRECO"})
            c.execute(QStringLiteral("delete from %1 where ID_PROMOCAO = :pa0")
                          .arg(QString::fromLatin1(tabela)),
                      {idPromocao});
    });
}
