// The purchasing module's frame: its datasets declared as data (table, provider and server
// dataset with options and update mode, persistent fields, design query), its new-record and
// save-error handlers, its calculated fields, and the accessor the program reaches it by.
#include "products/purchasing/PurchasingData.h"

#include "data/CalcFields.h"


namespace {

using namespace DeclShorthands;

// Purchase orders with supplier and user names, and the cost and pieces of their items.
const char *const kPurchasingPedidoRelSelect =
    " select PC.*, F.NOMEFANTASIA, U.NOME as NOMEUSUARIO,"
    " (select sum(I.QUANTIDADE * I.PRECO_CUSTO) from PEDIDO_COMPRA_ITEM I"
    "   where I.ID_PEDIDO_COMPRA = PC.ID) as TOTALCUSTO,"
    " (select sum(I.QUANTIDADE) from PEDIDO_COMPRA_ITEM I"
    "   where I.ID_PEDIDO_COMPRA = PC.ID) as QUANTIDADEPECAS,"
    " PC.DESCR_FORMA_PAGTO as DESCR_FORMA_PAGTO_1"
    " from PEDIDO_COMPRA PC"
    " inner join FORNECEDOR F on F.ID = PC.ID_FORNECEDOR"
    " left join USUARIO U on U.PKIDUSUARIO = PC.ID_USUARIO ";

// Purchase-order items with the product and the unit they are bought in.
const char *const kPurchasingPedidoItemRelSelect =
    " select I.*, P.DESCRICAOECF, P.CODBAR, U.DESCRICAO, U.MULTIPLICADOR"
    " from PEDIDO_COMPRA_ITEM I"
    " inner join PRODUTO P on P.ID = I.ID_PRODUTO"
    " left join UNIDADEMEDIDA U on U.ID = I.ID_UNIDADE_MEDIDA ";

// clang-format off
const DataSetDecl kPurchasingDataSets[] = {
    {"cdsPEDIDO_COMPRA", "PEDIDO_COMPRA", "dspPEDIDO_COMPRA", "sdsPEDIDO_COMPRA", kText, kKeyOnly,
     "ID integer key; ID_EMPRESA integer req; ID_FORNECEDOR integer req; "
     "ID_CFOP string(8) req; ID_TRANSPORTADORA integer req; ID_USUARIO smallint req; "
     "ID_PRACA_FATURAMENTO_EMPRESA integer; ID_ECF smallint; STATUS_PEDIDO char(1); "
     "CANCELADA char(1); TIPO_OPERACAO char(1); DATA_EMISSAO date req; DATA_FATURAMENTO date; "
     "DATA_PREVISTA_ENTREGA date; DATA_ENTREGA date; DATA_ALT date; "
     "VALOR_TOTAL_PRODUTOS decimal(15,6); VALOR_TOTAL_NOTA decimal(15,6); "
     "VALOR_DESCONTO decimal(15,6); TAXA_DESCONTO decimal(15,6); "
     "DESCONTO_ITENS decimal(15,6); VALOR_ACRESCIMO decimal(15,6); "
     "TAXA_ACRESCIMO decimal(15,6); ACRESCIMO_ITENS decimal(15,6); "
     "BASE_CALC_ICMS decimal(15,6); VALOR_ICMS decimal(15,6); "
     "BASE_CALC_ICMS_ST decimal(15,6); VALOR_ICMS_ST decimal(15,6); VALOR_IPI decimal(15,6); "
     "VALOR_PIS decimal(15,6); VALOR_COFINS decimal(15,6); VALOR_FRETE decimal(15,6); "
     "VALOR_SEGURO decimal(15,6); OUTRAS_DESPESAS_ACESSORIAS decimal(15,6); "
     "QUANTIDADE_FATURA smallint; OBSERVACOES memo; SALDADO char(1); "
     "ID_NOTAFISCAL_EXPORTADO integer; FORMA_PAGAMENTO char(1); "
     "DESCR_FORMA_PAGTO string(200); ID_COLABORADOR integer; STATUS_AUTORIZACAO char(1); "
     "ID_USUARIO_AUTORIZACAO integer req; DATA_AUTORIZACAO timestamp; "
     "xStatus_Autorizacao string(50) calc"},
    {"cdsPedido_Compra_Item", "PEDIDO_COMPRA_ITEM",
     "dspPedido_Compra_Item", "sdsPedido_Compra_Item", kText, kAll,
     "ID integer key; ID_PEDIDO_COMPRA integer key; ID_PRODUTO integer req; "
     "ID_CFOP string(8); QUANTIDADE decimal(15,2); QUANTIDADE_ENTREGUE decimal(15,2); "
     "VALOR_UNITARIO decimal(15,6); VALOR_TOTAL decimal(15,6); PRECO_CUSTO decimal(15,6); "
     "TAXA_DESCONTO decimal(15,6); VALOR_DESCONTO decimal(15,6); "
     "TAXA_ACRESCIMO decimal(15,6); VALOR_ACRESCIMO decimal(15,6); BASE_ICMS decimal(15,6); "
     "TAXA_ICMS decimal(15,6); VALOR_ICMS decimal(15,6); TAXA_PIS decimal(15,6); "
     "VALOR_PIS decimal(15,6); TAXA_COFINS decimal(15,6); VALOR_COFINS decimal(15,6); "
     "TAXA_IPI decimal(15,6); VALOR_IPI decimal(15,6); TAXA_ISSQN decimal(15,6); "
     "VALOR_ISSQN decimal(15,6); TAXA_ICMS_ST decimal(15,6); VALOR_ICMS_ST decimal(15,6); "
     "CST char(3); NCM string(8); ID_UNIDADE_MEDIDA integer; QTDE_CAIXA decimal(15,2); "
     "SALDO_RECEBER decimal(15,2); IND_AUTORIZACAO char(1); xCheck string(20) internal; "
     "xSaldoAEntregar float calc; "
     "lookProduto string(100) lookup(cdsProduto, ID_PRODUTO=ID, DESCRICAOECF); "
     "lookDescrUnidade string(100) lookup(cdsUnidadeMedida, ID_UNIDADE_MEDIDA=ID, DESCRICAO); "
     "xMultiplicador float lookup(cdsUnidadeMedida, ID_UNIDADE_MEDIDA=ID, MULTIPLICADOR)"},
    {"cdsPedidoRel", "PEDIDO_COMPRA", "dspPedidoRel", "sdsPedidoRel", kBlobs | kText, kAll,
     "ID integer req; ID_EMPRESA integer req; ID_FORNECEDOR integer req; "
     "ID_CFOP string(8) req; ID_TRANSPORTADORA integer req; ID_USUARIO smallint req; "
     "ID_PRACA_FATURAMENTO_EMPRESA integer; ID_ECF smallint; STATUS_PEDIDO char(1); "
     "CANCELADA char(1); TIPO_OPERACAO char(1); DATA_EMISSAO date req; DATA_FATURAMENTO date; "
     "DATA_PREVISTA_ENTREGA date; DATA_ENTREGA date; DATA_ALT date; "
     "VALOR_TOTAL_PRODUTOS decimal(15,6); VALOR_TOTAL_NOTA decimal(15,6); "
     "VALOR_DESCONTO decimal(15,6); TAXA_DESCONTO decimal(15,6); "
     "DESCONTO_ITENS decimal(15,6); VALOR_ACRESCIMO decimal(15,6); "
     "TAXA_ACRESCIMO decimal(15,6); ACRESCIMO_ITENS decimal(15,6); "
     "BASE_CALC_ICMS decimal(15,6); VALOR_ICMS decimal(15,6); "
     "BASE_CALC_ICMS_ST decimal(15,6); VALOR_ICMS_ST decimal(15,6); VALOR_IPI decimal(15,6); "
     "VALOR_PIS decimal(15,6); VALOR_COFINS decimal(15,6); VALOR_FRETE decimal(15,6); "
     "VALOR_SEGURO decimal(15,6); OUTRAS_DESPESAS_ACESSORIAS decimal(15,6); "
     "QUANTIDADE_FATURA smallint; OBSERVACOES memo; SALDADO char(1); "
     "NOMEFANTASIA string(50) req; NOMEUSUARIO string(50); TOTALCUSTO decimal(17,8); "
     "QUANTIDADEPECAS decimal(15,2); ID_NOTAFISCAL_EXPORTADO integer; "
     "FORMA_PAGAMENTO char(1); DESCR_FORMA_PAGTO char(34) req; "
     "DESCR_FORMA_PAGTO_1 char(34) req; ID_COLABORADOR integer; STATUS_AUTORIZACAO char(1); "
     "xFechado string(5) calc; sSaldado string(30) calc; "
     "xTotalProduto float calc fmt(#,##0.00); xTotalPedido float calc fmt(#,##0.00); "
     "xAcrescimo float calc fmt(#,##0.00); xDesconto float calc fmt(#,##0.00); "
     "xQuantidade float calc; xStatus_Autorizacao string(50) calc",
     kPurchasingPedidoRelSelect},
    {"cdsPedidoItemRel", "PEDIDO_COMPRA_ITEM", "dspPedidoItemRel", "sdsPedidoItemRel", kText, kAll,
     "ID integer req; ID_PEDIDO_COMPRA integer req; ID_PRODUTO integer req; "
     "ID_CFOP string(8); QUANTIDADE decimal(15,2); QUANTIDADE_ENTREGUE decimal(15,2); "
     "VALOR_UNITARIO decimal(15,6) fmt(#,##0.00); VALOR_TOTAL decimal(15,6) fmt(#,##0.00); "
     "PRECO_CUSTO decimal(15,6); "
     "TAXA_DESCONTO decimal(15,6); VALOR_DESCONTO decimal(15,6) fmt(#,##0.00); "
     "TAXA_ACRESCIMO decimal(15,6); VALOR_ACRESCIMO decimal(15,6); BASE_ICMS decimal(15,6); "
     "TAXA_ICMS decimal(15,6); VALOR_ICMS decimal(15,6); TAXA_PIS decimal(15,6); "
     "VALOR_PIS decimal(15,6); TAXA_COFINS decimal(15,6); VALOR_COFINS decimal(15,6); "
     "TAXA_IPI decimal(15,6); VALOR_IPI decimal(15,6); TAXA_ISSQN decimal(15,6); "
     "VALOR_ISSQN decimal(15,6); TAXA_ICMS_ST decimal(15,6); VALOR_ICMS_ST decimal(15,6); "
     "CST char(3); NCM string(8); DESCRICAOECF string(30); CODBAR string(20) req; "
     "ID_UNIDADE_MEDIDA integer; QTDE_CAIXA decimal(15,2); DESCRICAO string(20) req; "
     "MULTIPLICADOR decimal(15,2); SALDO_RECEBER decimal(15,2); IND_AUTORIZACAO char(1); "
     "xSubTotal float calc fmt(#,##0.00); xSaldoAEntregar float calc; "
     "xAutoriazado string(50) calc; "
     "lookUnidadeMedida string(100) lookup(cdsUnidadeMedida, ID_UNIDADE_MEDIDA=ID, DESCRICAO)",
     kPurchasingPedidoItemRelSelect},
    {"cdspraca_faturamento", "PRACA_FATURAMENTO", "dsppraca_faturamento", "sdsPRACA_FATURAMENTO",
     kText, kAll,
     "ID integer key; ID_EMPRESA integer req; LOCAL_EMPRESA string(50) req; "
     "ENDERECO string(50); ENDERECONUM integer; COMPLEMENTO string(30); BAIRRO string(30); "
     "ID_MUNICIPIO integer req; CEP string(10) mask(99.999-999); UF char(2); "
     "TELEFONE string(18); CELULAR string(18); CONTATOS string(50)"},
    {"cdsPEDIDO_COMPRA_PREV_FAT", "PEDIDO_COMPRA_PREV_FAT",
     "dspPEDIDO_COMPRA_PREV_FAT", "sdsPEDIDO_COMPRA_PREV_FAT", kText, kAll,
     "ID integer req; ID_PEDIDO_COMPRA integer req; ID_EMPRESA integer req; "
     "ID_FORNECEDOR integer req; ID_TIPO_DOCUMENTO integer req; ID_USUARIO integer req; "
     "TIPO_LANCAMENTO char(1) req; PARCELA integer req; PARCELA_DE integer req; "
     "DT_EMISSAO date req; DT_VENCIMENTO date req; VALOR decimal(15,2) req; "
     "VALOR_FATURADO decimal(15,2) req; xSaldoAFaturar float calc fmt(#,##0.00); "
     "xTipoDoc string(100) lookup(DMClient2.cdsTipoDocumento, ID_TIPO_DOCUMENTO=ID, DESCRICAO)"},
};
// clang-format on

// Datasets whose name does not lead to a generator (a report's rows): a new row would fail on
// the missing generator, so it gets no generated key.
const char *const kPurchasingWithoutGenerator[] = {"cdsPedidoRel", "cdsPedidoItemRel"};

// Codes of an order's STATUS_AUTORIZACAO with the words shown for them. Items do not use this
// table: their IND_AUTORIZACAO is a separate flag, tested against "S" in
// cdsPedidoItemRelCalcFields.
const CodeWord kPurchasingStatusAutorizacao[] = {
    {"A", u"Autorizado"}, {"P", u"Parcialmente Autorizado"}, {"N", u"NÃO Autorizado"}};

// Sets the authorization's word, and leaves the field empty for a code without one.
void purchasingAuthorization(const CalcRow &r)
{
    // Serves both the order dataset and the order report. The dataset behind the row must declare
    // STATUS_AUTORIZACAO as well as the calculated xStatus_Autorizacao, as these two do.
    const QString status = wordFor(kPurchasingStatusAutorizacao, r.text("STATUS_AUTORIZACAO"));
    if (!status.isEmpty())
        r.set("xStatus_Autorizacao", status);
}

} // namespace

// The steps build on each other: the datasets are declared, then fetched by name into the members,
// then given their calculated-field handlers through those members, and last joined to the client
// modules. Moving the handlers ahead of the members would bind them through null pointers.
PurchasingData::PurchasingData(QObject *parent)
    : DataModule(QStringLiteral("PurchasingData"), parent)
{
    // A new dataset needs an entry in this table, a pointer in the class and a line in the members
    // list below. Calculated fields also need a handler bound further down.
    for (const DataSetDecl &decl : kPurchasingDataSets)
        declare(decl);
// Builds the member pointer and the lookup name from one spelling:
// PURCHASING_DATASET(cdsPedidoRel) becomes {&PurchasingData::cdsPedidoRel, "cdsPedidoRel"}. A
// member must therefore be spelled like the first string of its declaration, as with the
// lower-case cdspraca_faturamento. The macro is dropped right after the list.
#define PURCHASING_DATASET(name) {&PurchasingData::name, #name}
    // Pairs each dataset pointer of the class with its declared name. A pointer left out of this
    // list would keep the nullptr it is initialized with in the class.
    const std::pair<ClientDataSet *PurchasingData::*, const char *> members[] = {
        PURCHASING_DATASET(cdsPEDIDO_COMPRA),     PURCHASING_DATASET(cdsPedido_Compra_Item),
        PURCHASING_DATASET(cdsPedidoRel),         PURCHASING_DATASET(cdsPedidoItemRel),
        PURCHASING_DATASET(cdspraca_faturamento), PURCHASING_DATASET(cdsPEDIDO_COMPRA_PREV_FAT),
    };
#undef PURCHASING_DATASET
    // From here on the members can be used; the binding of the handlers below is the first step
    // that needs them.
    for (const auto &[member, name] : members)
        this->*member = dataSet(QString::fromLatin1(name));

    // Five of the six datasets declare calc fields, and each has its handler here;
    // cdspraca_faturamento declares none and has no entry. A handler receives the dataset as its
    // argument and fills the calc fields named in that dataset's declaration, so a field added
    // there needs a line in the handler too.
    bindCalcFields<PurchasingData>({
        {&PurchasingData::cdsPedidoItemRel, &PurchasingData::cdsPedidoItemRelCalcFields},
        {&PurchasingData::cdsPedidoRel, &PurchasingData::cdsPedidoRelCalcFields},
        {&PurchasingData::cdsPEDIDO_COMPRA, &PurchasingData::cdsPEDIDO_COMPRACalcFields},
        {&PurchasingData::cdsPedido_Compra_Item, &PurchasingData::cdsPedido_Compra_ItemCalcFields},
        {&PurchasingData::cdsPEDIDO_COMPRA_PREV_FAT,
         &PurchasingData::cdsPEDIDO_COMPRA_PREV_FATCalcFields},
    });

    // This is a list of exceptions. A dataset added to the declarations counts as one with
    // generated keys until its name is put into kPurchasingWithoutGenerator.
    QStringList noKey;
    for (const char *name : kPurchasingWithoutGenerator)
        noKey << QString::fromLatin1(name);
    // Lookup fields point into the client modules (products, units of measure and document
    // types), made before this one.
    joinClientModules(noKey);
}

PurchasingData::~PurchasingData() = default;

// --- calculated fields ---------------------------------------------------------------------------

void PurchasingData::cdsPedidoItemRelCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    const double quantidade = r.num("QUANTIDADE");
    // The quantity is counted in the purchase unit, and MULTIPLICADOR, taken from the unit of
    // measure, turns it into the number of priced pieces. Three boxes of 12 at 2.50 a piece give 3
    // * 12 * 2.50 = 90.00.
    const double bruto = quantidade * r.num("MULTIPLICADOR") * r.num("VALOR_UNITARIO");
    const double desconto = r.num("VALOR_DESCONTO");
    // Discount and surcharge exclude each other, and a discount above zero wins. With a gross of
    // 90.00, a discount of 10.00 and a surcharge of 5.00 the result is 80.00; with no discount it
    // is 95.00.
    r.set("xSubTotal", ::money(desconto > 0 ? bruto - desconto : bruto + r.num("VALOR_ACRESCIMO")));
    // Counted in the purchase unit, without the multiplier: 10 ordered and 4 delivered leave 6.
    // Nothing limits it at zero, so a delivery above the order shows a negative balance. The
    // stored SALDO_RECEBER is a different field and plays no part here.
    r.set("xSaldoAEntregar", quantidade - r.num("QUANTIDADE_ENTREGUE"));
    // Only an exact "S" counts as authorized; an empty flag or another letter reads as not
    // authorized. The field name is spelled as in the declaration, and the two must change
    // together.
    r.set("xAutoriazado", word(r.text("IND_AUTORIZACAO") == QLatin1String("S")
                                   ? u"Autorizado"
                                   : u"Não Autorizado"));
}

// Fills the report's display fields from the order row alone. The amounts are the totals stored
// with the order, not sums made over its items here, and the flags become words through simNao.
void PurchasingData::cdsPedidoRelCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xFechado", simNao(r.text("STATUS_PEDIDO")));
    r.set("sSaldado", simNao(r.text("SALDADO")));
    // The four amounts are plain copies. What they add is the two-decimal display format declared
    // for the calc fields, which the stored six-decimal fields of this dataset do not have.
    r.set("xTotalProduto", r.num("VALOR_TOTAL_PRODUTOS"));
    r.set("xTotalPedido", r.num("VALOR_TOTAL_NOTA"));
    r.set("xAcrescimo", r.num("VALOR_ACRESCIMO"));
    r.set("xDesconto", r.num("VALOR_DESCONTO"));
    // QUANTIDADEPECAS is the sum of the items' QUANTIDADE in the report's select, without the
    // unit's multiplier: an item of three boxes of 12 adds 3, not 36.
    r.set("xQuantidade", r.num("QUANTIDADEPECAS"));
    // Uses the same words as the order dataset, so the report and the order itself name an
    // authorization alike.
    purchasingAuthorization(r);
}

// The authorization's word is the single calc field this dataset declares, so nothing else is
// worked out for an order being edited.
void PurchasingData::cdsPEDIDO_COMPRACalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    purchasingAuthorization(r);
}

void PurchasingData::cdsPedido_Compra_ItemCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // The same formula as in cdsPedidoItemRelCalcFields, so that an item shows one balance in the
    // order and in the report; a change to one belongs in the other. Here too 10 ordered and 4
    // delivered give 6, and an excess delivery goes below zero.
    r.set("xSaldoAEntregar", r.num("QUANTIDADE") - r.num("QUANTIDADE_ENTREGUE"));
}

void PurchasingData::cdsPEDIDO_COMPRA_PREV_FATCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // What is still to be billed of one forecast instalment: 500.00 with 350.00 billed leaves
    // 150.00, and billing more than the instalment gives a negative amount. The subtraction runs
    // on doubles, which cannot hold most cents exactly, so the difference goes through money() and
    // not straight into the field.
    r.set("xSaldoAFaturar", ::money(r.num("VALOR") - r.num("VALOR_FATURADO")));
}

// --- the accessor --------------------------------------------------------------------------------

PurchasingData &purchasingData()
{
    // The name must be the one the constructor hands to DataModule, because the module is found by
    // it. The module has to be made before the first call.
    return areaDataModule<PurchasingData>(QStringLiteral("PurchasingData"));
}
