/*
 * Loads a catalogue of any size with SQL blocks that loop inside the database engine, so the rows
 * don't cross the connection one by one. fill() first writes the sectors, brands, tax rows and
 * suppliers that products refer to, then the products with their stock and supplier links, and
 * ends with the id sequence and the index statistics. Values follow from the product's number by
 * modulo, which makes the content repeatable. barcode() lets a caller work out a product's code
 * without a query.
 */
#include "support/ProductCatalogue.h"

#include "support/BenchDatabase.h"

#include "platform/data/SqlConnection.h"

namespace ProductCatalogue {

// Must build the same text as the '789' || lpad(:i, 10, '0') in fill(), or lookups by barcode find
// nothing. Product 42 gives 7890000000042; a positive int has at most ten digits, so the code is
// always 13 long.
QString barcode(int product)
{
    return QStringLiteral("789") + QString::number(product).rightJustified(10, QLatin1Char('0'));
}

// Expects a database where the ids it inserts are still free. As an example, product 125 is named
// "CADERNO REFORCADO 2 MM 125": mod(125, 20) = 5 picks the item, 125 / 20 = 6 and mod(6, 5) = 1
// the quality, 125 / 100 + 1 = 2 the size. It goes to sector mod(125, 40) + 1 = 6 and supplier
// 126, costs 31, sells at 45 and is inactive, being a multiple of 25. Product 10 has suppliers 11
// and 18; the shift of 7 keeps the second link different from the first.
void fill(BenchDatabase &database, int products)
{
    SqlConnection &c = database.db();
    // The 40 and 20 here are tied to the mod(i, 40) + 1 and mod(:i, 20) + 1 of the product block;
    // with fewer rows, products would name sectors or brands that don't exist. Each sector gets a
    // subsector 1, the one its products use.
    c.execute(QStringLiteral(
        "execute block as declare i integer = 1; begin"
        " while (i <= 40) do begin"
        "  insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (:i, 'SETOR ' || :i);"
        "  insert into PRODUTOSUBSETOR (IDSETOR, IDSUBSETOR, DESCRICAO, SUBSETOR_MARGEM_PARA_VENDA)"
        "   values (:i, 1, 'Sub-Setor Padrão', 0);"
        "  i = i + 1; end"
        " i = 1;"
        " while (i <= 20) do begin"
        "  insert into PRODUTO_MARCA (ID, DESCRICAO) values (:i, 'MARCA ' || :i);"
        "  i = i + 1; end "
        "end"));
    // The id 1 is the one the products carry in ID_NCM_SH.
    c.execute(QStringLiteral("insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) "
                             "values (1, '6109.10.00', 'CAMISETAS')"));
    // "update or insert" matches on the primary key, so a row that the database already holds is
    // updated instead of raising a duplicate key. The same goes for the supplier type and the city
    // below.
    c.execute(QStringLiteral("update or insert into ICMS (ID, PORCICMS) values (1, 18)"));
    c.execute(QStringLiteral("update or insert into FORNECEDORTIPO (ID, DESCRICAO) values (0, 'GERAL')"));
    c.execute(QStringLiteral("update or insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) "
                             "values (3550308, 'SAO PAULO', 'SÃO PAULO', 'SP')"));
    // Suppliers are numbered from 1 without gaps, because the products reach them through mod(:i,
    // kSuppliers) + 1, which gives 1 to kSuppliers. They refer to the type 0 and the city 3550308
    // written just before.
    c.execute(QStringLiteral(
                  "execute block as declare i integer = 1; begin"
                  " while (i <= %1) do begin"
                  "  insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, PF_PJ,"
                  "   ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, ID_MUNICIPIO,"
                  "   DEPOSITANTE, CNPJ) values (:i, 0, 'FORNECEDOR ' || :i,"
                  "   'FORNECEDOR ' || :i || ' LTDA', 'J', 0, 0, 0, 1, 3550308, 'N',"
                  "   '12.345.678/0001-95');"
                  "  i = i + 1; end "
                  "end")
                  .arg(kSuppliers));
    // Product names: an item, a quality and a size, as a shop writes them.
    c.execute(QStringLiteral(
                  "execute block as"
                  " declare i integer = 1; declare nome varchar(200); declare setor integer;"
                  " begin"
                  " while (i <= %1) do begin"
                  "  nome = decode(mod(i, 20), 0, 'CAMISETA', 1, 'PARAFUSO', 2, 'CANECA', 3, 'CABO',"
                  "   4, 'TINTA', 5, 'CADERNO', 6, 'CAIXA D''AGUA', 7, 'TORNEIRA', 8, 'LAMPADA',"
                  "   9, 'MANGUEIRA', 10, 'CHAVE', 11, 'BROCA', 12, 'COLA', 13, 'LIXA', 14, 'PREGO',"
                  "   15, 'FITA', 16, 'TOMADA', 17, 'RALO', 18, 'SERRA', 'PINCEL')"
                  "   || ' ' || decode(mod(i / 20, 5), 0, 'BASICO', 1, 'REFORCADO', 2, 'PREMIUM',"
                  "   3, 'ECONOMICO', 'PROFISSIONAL') || ' ' || (mod(i / 100, 200) + 1) || ' MM ' || i;"
                  "  setor = mod(i, 40) + 1;"
                  "  insert into PRODUTO (ID, CODBAR, DESCRICAOECF, DESCRICAOLONGA, REFFABRICANTE,"
                  "   ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_NCM_SH, NCM_SH, ID_PRODUTO_MARCA, ID_ICMS,"
                  "   ID_ESTACAO, ID_TIPOPRODUTO, ID_CFOP, ATIVO, SERVICO, PRCOMPRA, PRCUSTO, PRVENDA,"
                  "   ID_UNIDADEMEDIDA, CST, DATA_ALT)"
                  "  values (:i, '789' || lpad(:i, 10, '0'), left(:nome, 30), :nome, 'REF-' || :i,"
                  "   :setor, 1, 1, '61091000', mod(:i, 20) + 1, 1, 0, 1, '5.102',"
                  "   iif(mod(:i, 25) = 0, 'N', 'S'), 'N', 5 + mod(:i, 50), 6 + mod(:i, 50),"
                  "   10 + mod(:i, 90), 59, '000', current_timestamp);"
                  "  insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, ESTOQUEMIN, PRCOMPRA,"
                  "   PRCUSTO, PRVENDA, PRVIAGEM, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO, MOSTRAR_APP,"
                  "   DATA_ALT)"
                  "  values (1, :i, mod(:i, 300), 1, 5 + mod(:i, 50), 6 + mod(:i, 50), 10 + mod(:i, 90),"
                  "   0, :setor, 1, iif(mod(:i, 25) = 0, 'N', 'S'), 'S', current_timestamp);"
                  "  insert into PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR, DATA_ALT)"
                  "   values (:i, mod(:i, %2) + 1, current_timestamp);"
                  "  if (mod(:i, 10) = 0) then"
                  "   insert into PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR, DATA_ALT)"
                  "    values (:i, mod(:i + 7, %2) + 1, current_timestamp);"
                  "  i = i + 1; end "
                  "end")
                  .arg(products)
                  .arg(kSuppliers));
    // The products were inserted with explicit ids, which leaves the sequence where it was. Moving
    // it past the last one keeps a product created later from taking an id in use.
    c.execute(QStringLiteral("alter sequence GEN_PRODUTO_ID restart with %1").arg(products + 1));
    // The optimiser's view of the indexes after the bulk load.
    c.execute(QStringLiteral(
        "execute block as declare n varchar(63); begin"
        " for select trim(RDB$INDEX_NAME) from RDB$INDICES"
        "  where RDB$RELATION_NAME in ('PRODUTO', 'PRODUTOESTOQUE', 'PRODUTO_FORNECEDOR') into :n do"
        "  execute statement 'set statistics index ' || :n; "
        "end"));
}

} // namespace ProductCatalogue
