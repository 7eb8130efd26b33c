#pragma once

#include <QString>

// The column lists and joins the receivable consultation, collection and bank-title selectors
// of the second module share: an instalment (LAR) with its customer (C), town (M), seller (V)
// and document type (TP).
namespace ReceivableColumns {

// How far the list goes after the seller's columns.
enum class Tail {
    Prazo,             // company, legal name, other charges and the term in days
    WithoutHonorarios, // also the readjustment columns
    Full,              // also the fees
};

// The customer's columns, the name taken from the named column ("NOME" or "RAZAO").
inline QString customer(const QString &nameColumn)
{
    return QStringLiteral("C.%1 as NOME, C.CPF, C.CNPJ, C.FONE1, C.CELULAR1, C.email1,"
                          " C.endereco, C.endereconum, C.complemento, C.bairro,"
                          " M.nomeacentuado, C.uf, C.cep")
        .arg(nameColumn);
}

// The instalment's columns from its key to its anticipation flag, then the seller's.
inline QString instalmentAndSeller()
{
    return QStringLiteral(
        "LAR.ID, LAR.ID_CLIENTE, LAR.ID_TIPO_DOCUMENTO, LAR.ID_CHEQUE_EXT, LAR.ID_VENDEDOR,"
        " LAR.ID_USUARIO, LAR.TIPO_LANCAMENTO, LAR.NUM_NOTA, LAR.PARCELA, LAR.PARCELA_DE,"
        " LAR.DT_EMISSAO, LAR.DT_VENCIMENTO, LAR.VALOR, LAR.NUM_DOCUMENTO, LAR.DT_ULT_PAGTO,"
        " LAR.TOTAL_PAGO, LAR.QTD_PAGTOS, TP.descricao as TipoDeDocumentos, LAR.TOTAL_MULTA,"
        " LAR.TOTAL_JUROS, LAR.TOTAL_DESCONTO, LAR.ANTECIPADO, V.NOME as NomeVendedor,"
        " V.FONE1 as VendedorFone1, V.CELULAR1 as VendedorCelular1");
}

inline QString tail(Tail t)
{
    QString text = QStringLiteral(", LAR.ID_EMPRESA, C.RAZAO, LAR.TOTAL_OUTROS,"
                                  " (LAR.DT_VENCIMENTO-LAR.DT_EMISSAO)as Prazo");
    if (t == Tail::Prazo)
        return text;
    text += QStringLiteral(", LAR.INDICE_REAJUSTE, LAR.MES_ANO_REAJUSTE, LAR.VALOR_ORIGINAL");
    if (t == Tail::WithoutHonorarios)
        return text;
    return text + QStringLiteral(", LAR.TOTAL_HONORARIOS");
}

// The consultation columns, without "select".
inline QString consultation(const QString &nameColumn, Tail t = Tail::Full)
{
    return customer(nameColumn) + QStringLiteral(", ") + instalmentAndSeller() + tail(t);
}

// The consultation's tables and joins: an instalment whose customer, seller, town or document
// type is missing is not listed.
inline QString consultationJoins()
{
    return QStringLiteral(" from CLIENTE C, LANCAMENTO_A_RECEBER LAR, VENDEDOR V, MUNICIPIO M,"
                          " TIPODOCUMENTO TP "
                          " where C.id = LAR.ID_CLIENTE and C.ID_EMPRESA = LAR.ID_EMPRESA"
                          " and LAR.ID_VENDEDOR = V.ID and V.ID_EMPRESA = LAR.ID_EMPRESA"
                          " and LAR.id_tipo_documento = TP.id and C.id_municipio = M.id ");
}

// The same joins for a long period read in runs at once on several logins. Every instalment
// would look its seller and document type up through the same index and table pages (a
// handful of rows each), and the logins would take those pages in turn; with the keys
// compared as values ("+0" leaves their indexes out) the engine reads both tables once per
// run into a table of its own, and the runs read apart. The rows are the same.
inline QString consultationJoinsForRuns()
{
    return QStringLiteral(" from CLIENTE C, LANCAMENTO_A_RECEBER LAR, VENDEDOR V, MUNICIPIO M,"
                          " TIPODOCUMENTO TP "
                          " where C.id = LAR.ID_CLIENTE and C.ID_EMPRESA = LAR.ID_EMPRESA"
                          " and LAR.ID_VENDEDOR = V.ID+0 and V.ID_EMPRESA+0 = LAR.ID_EMPRESA"
                          " and LAR.id_tipo_documento = TP.id+0 and C.id_municipio = M.id ");
}

// The condition the consultation joins put after explicit joins.
inline QString consultationConditions()
{
    return QStringLiteral(" C.id = LAR.ID_CLIENTE and C.ID_EMPRESA = LAR.ID_EMPRESA"
                          " and LAR.ID_VENDEDOR = V.ID and V.ID_EMPRESA = LAR.ID_EMPRESA"
                          " and LAR.id_tipo_documento = TP.id and C.id_municipio = M.id ");
}

// The same tables read first from the one a search's condition names, its index finding the
// rows and the others reached through their keys (the engine would otherwise choose by what it
// knows of the indexes, and read every instalment for a customer's name). The WHERE keeps
// every join required: the rows are those of consultationJoins.
enum class ConsultationFirst { Customer, Instalment, Seller };
inline QString consultationJoinsFrom(ConsultationFirst first)
{
    QString from;
    switch (first) {
    case ConsultationFirst::Customer:
        from = QStringLiteral(" from CLIENTE C left join LANCAMENTO_A_RECEBER LAR on"
                              " LAR.ID_CLIENTE = C.ID and LAR.ID_EMPRESA = C.ID_EMPRESA"
                              " left join VENDEDOR V on V.ID = LAR.ID_VENDEDOR"
                              " and V.ID_EMPRESA = LAR.ID_EMPRESA");
        break;
    case ConsultationFirst::Instalment:
        from = QStringLiteral(" from LANCAMENTO_A_RECEBER LAR left join CLIENTE C on"
                              " C.ID = LAR.ID_CLIENTE and C.ID_EMPRESA = LAR.ID_EMPRESA"
                              " left join VENDEDOR V on V.ID = LAR.ID_VENDEDOR"
                              " and V.ID_EMPRESA = LAR.ID_EMPRESA");
        break;
    case ConsultationFirst::Seller:
        from = QStringLiteral(" from VENDEDOR V left join LANCAMENTO_A_RECEBER LAR on"
                              " LAR.ID_VENDEDOR = V.ID and LAR.ID_EMPRESA = V.ID_EMPRESA"
                              " left join CLIENTE C on C.ID = LAR.ID_CLIENTE"
                              " and C.ID_EMPRESA = LAR.ID_EMPRESA");
        break;
    }
    return from
           + QStringLiteral(" left join MUNICIPIO M on M.ID = C.ID_MUNICIPIO"
                            " left join TIPODOCUMENTO TP on TP.ID = LAR.ID_TIPO_DOCUMENTO where ")
           + consultationConditions();
}

// An instalment's balance still to pay for the bank-title and collection selectors. Other
// charges and fees do not count.
inline QString openBalance(const QString &alias)
{
    return QStringLiteral(" and (%1.VALOR + %1.TOTAL_MULTA + %1.TOTAL_JUROS - %1.TOTAL_DESCONTO"
                          " - %1.TOTAL_PAGO) > 0 ")
        .arg(alias);
}

} // namespace ReceivableColumns
