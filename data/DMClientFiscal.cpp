// The fiscal services of the main client module: the approximate tax burden of a sale or a
// nota, their correction letters, the checks that a document's number and series are free,
// the fiscal file archive and the cost breakdown of an entry nota's products.
#include "data/DMClient.h"

#include "data/DMServer.h"
#include "data/UserFeedback.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"

#include <QFile>

namespace {

// A document number or series as the number it stands for: leading zeros and blanks go
// ("000000042" and "42" are the same nota number).
QString comoNumero(const QString &texto)
{
    // The loop stops before the last character, so "000" gives "0" and not an empty text; only
    // blank input reaches the fallback. " 007 " becomes "7", and a series with letters such as
    // "0A1" becomes "A1", since nothing is converted to an integer.
    QString t = texto.trimmed();
    int i = 0;
    while (i < t.size() - 1 && t.at(i) == QLatin1Char('0'))
        ++i;
    return t.mid(i).isEmpty() ? QStringLiteral("0") : t.mid(i);
}

// The same on a column, in SQL.
QString colunaComoNumero(const char *coluna)
{
    // Must give the same form as comoNumero(), as the two are compared as text. '00042' becomes
    // '42'; '000' is trimmed to '', turned into null and ends as '0'. A null column also counts as
    // '0'. The column name goes into the SQL as it stands, so pass literals only.
    return QStringLiteral("coalesce(nullif(trim(leading '0' from trim(%1)), ''), '0')")
        .arg(QLatin1String(coluna));
}

// A whole number typed or read from a file; an error otherwise.
int inteiro(const QString &texto)
{
    // Refuses empty text, "12a" and values beyond the int range, such as 3000000000, while
    // "000042" gives 42. The Error thrown is the type the calling methods catch and report.
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' não é um número inteiro válido").arg(texto));
    return v;
}

QByteArray conteudoDoArquivo(const QString &caminho)
{
    // Reads the whole file into memory; the QFile closes it when it goes out of scope. An empty
    // file is no error and gives empty content.
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                        .arg(caminho, f.errorString()));
    return f.readAll();
}

// A number already in use is told over the caller's wait window, which goes first.
void fecharJanelaDeEspera()
{
    // A failure to close the window is told but goes no further, so the caller still reaches its
    // own answer about the number.
    try {
        UserFeedback::closeCurrentWindow();
    } catch (const std::exception &e) {
        UserFeedback::error(QStringLiteral("Erro ao fechar \"Progress NFe-Série\":\n")
                            + QString::fromUtf8(e.what()));
    }
}

// The tax burden the IBPT query left in ds (temLinha: it gave a row), then ds is closed. No
// row: an empty version and zeros; a failed statement leaves them as they were.
bool lerTributosIBPT(ClientDataSet *ds, bool temLinha, double &dNacional_Federal,
                     double &dImportado_Federal, double &dEstadual, double &dMunicipal,
                     QString &sVersao)
{
    // Without a row there are two cases, told apart by whether the dataset is still open: an open
    // one ran and found nothing, a closed one failed. That is why active() must be asked before
    // the close. Both return false.
    if (!temLinha) {
        if (ds->active()) {
            sVersao.clear();
            dNacional_Federal = dImportado_Federal = dEstadual = dMunicipal = 0;
        }
        ds->close();
        return false;
    }
    // The queries group by version, so a row holds the sums for one table version, and the first
    // row is the one read.
    ds->first();
    // The field names here are the aliases the two CalculaIBPT methods build into their SQL;
    // renaming one there means renaming it here.
    sVersao = ds->fieldByName(QStringLiteral("VERSAO"))->asString().trimmed();
    dNacional_Federal = ds->fieldByName(QStringLiteral("IBPT_NACIONAL_FED"))->asFloat();
    dImportado_Federal = ds->fieldByName(QStringLiteral("IBPT_IMPORTADO_FED"))->asFloat();
    dEstadual = ds->fieldByName(QStringLiteral("IBPT_ESTADUAL"))->asFloat();
    dMunicipal = ds->fieldByName(QStringLiteral("IBPT_MUNICIPAL"))->asFloat();
    // The dataset is shared with the other checks of this module, so it is released as soon as the
    // values are copied out.
    ds->close();
    return true;
}

} // namespace

// Builds one statement that lets the server add up all items, then leaves the reading to
// lerTributosIBPT(). Only a coupon of the current company, idEmpresa_DM, is found. False means no
// row or a failure; the output values tell which, being zeroed only in the first case.
bool TDMClient::CalculaIBPT_Cupom(int iIDCupom, double &dNacional_Federal,
                                  double &dImportado_Federal, double &dEstadual,
                                  double &dMunicipal, QString &sVersao)
{
    // Per item the base is price times quantity plus its surcharge minus its discount; items
    // without an IBPT row for their NCM are left out.
    const QString base = QStringLiteral("((cui.preco * cui.quantidade) + cui.valoracrescimo - cui.valordesconto)");
    // Each piece starts with a comma because it follows the subtotal in the select list. The rates
    // are percentages: price 10, quantity 3, surcharge 2 and discount 1 give a base of 31, and a
    // rate of 4.20 adds 1.302. The cast to two decimals is outside the sum, so items are added
    // first and the total is cast once.
    auto soma = [&](const char *taxa, const char *nome) {
        return QStringLiteral("   , cast(Sum((%1 * ibpt.%2)/100)as decimal(18,2))as %3")
            .arg(base, QLatin1String(taxa), QLatin1String(nome));
    };
    const QString sql = QStringLiteral(" Select ibpt.versao    , cast(Sum( %1)as decimal(18,2))as subtotal")
                            .arg(base)
                        + soma("nacional_federal", "IBPT_Nacional_Fed")
                        + soma("importado_federal", "IBPT_Importado_Fed")
                        + soma("estadual", "IBPT_Estadual") + soma("municipal", "IBPT_Municipal")
                        + QStringLiteral("  From cupomitem cui , produto p, produto_ncm_sh ncm, fisco_ibpt ibpt "
                                         " where cui.id_produto = p.id  and p.id_ncm_sh = ncm.id "
                                         " and ncm.id_fisco_ibpt = ibpt.id  and cui.idcupom = :pa0"
                                         " and cui.ID_EMPRESA = :pa1 group by ibpt.versao ");
    const bool temLinha = openSelection(sds_Con_2Camadas, sql, {iIDCupom, idEmpresa_DM},
                                        QStringLiteral("Cupom Item Tributo IBPT"));
    return lerTributosIBPT(sds_Con_2Camadas, temLinha, dNacional_Federal, dImportado_Federal, dEstadual, dMunicipal, sVersao);
}

bool TDMClient::SelecionaCartaCorrecaoNFe(int nIDCupom, int nIDEmpresa)
{
    return openSelection(cdsCupomFiscalCCE,
                         QStringLiteral(" select * from CUPOMFISCAL_CCE where idcupom = :pa0 and "
                                        " id_empresa = :pa1 "),
                         {nIDCupom, nIDEmpresa}, QStringLiteral("Carta de correção"));
}

// --- number, series and CFOP checks --------------------------------------------------------------

bool TDMClient::VerificaNotaFiscalFornecedorNumeroSerie(int iIDForenecedor, const QString &sNumero,
                                                        const QString &sSerie,
                                                        const QString &sTipoOperacao,
                                                        int iIDCompara)
{
    // The placeholders %1 and %2 take the normalising expressions for NUMERO and SERIE, while the
    // values themselves are bound. So a nota stored as "000042" is found when "42" is typed.
    const QString sql = QStringLiteral(" Select ID,ID_FORNECEDOR,NUMERO,SERIE,DATA_EMISSAO From "
                                       "NOTAFISCAL  Where ID_FORNECEDOR = :pa0 and %1 = :pa1 "
                                       " and %2 = :pa2  and TIPO_OPERACAO = :pa3 "
                                       " and ID_EMPRESA = :pa4")
                            .arg(colunaComoNumero("NUMERO"), colunaComoNumero("SERIE"));
    // The list follows :pa0 to :pa4 by position, so a new condition needs its value in the
    // matching place. The operation type is put in capitals because the column is compared as it
    // is stored.
    if (!openSelection(sds_Con_2Camadas, sql,
                       {iIDForenecedor, comoNumero(sNumero), comoNumero(sSerie),
                        sTipoOperacao.toUpper(), idEmpresa_DM},
                       QStringLiteral("Auxiliar Verificar Numero Serie Nota Fiscal"))) {
        // No row is the free answer; a failed statement was told and is no.
        const bool livre = sds_Con_2Camadas->active();
        sds_Con_2Camadas->close();
        return livre;
    }
    // This happens before it is known whether the row found is the nota itself, so the wait window
    // is gone after any hit, even when the answer is true.
    fecharJanelaDeEspera();
    // A nota being edited finds itself and must not block its own saving. With iIDCompara 57, a
    // single row 57 gives true; a single row 58, or rows 57 and 58 together, count as taken. The
    // ID has to be read before the dataset is closed.
    const bool propria = sds_Con_2Camadas->recordCount() == 1
                         && sds_Con_2Camadas->fieldByName(QStringLiteral("ID"))->asInteger()
                                == iIDCompara;
    sds_Con_2Camadas->close();
    if (propria)
        return true;
    UserFeedback::warning(
        QStringLiteral("Atenção...\nNota Fiscal Numero : %1 e Série : %2 já cadastrada.")
            .arg(sNumero, sSerie));
    return false;
}

// Any row means taken, as there is no ID to leave out; for a nota being edited use the method
// above. The company is not part of the condition either, so a nota entered under another company
// counts as well.
bool TDMClient::VerificaNotaFiscalFornecedorNumeroSerieSemCompara(int iIDForenecedor,
                                                                  const QString &sNumero,
                                                                  const QString &sSerie,
                                                                  const QString &sTipoOperacao)
{
    const QString sql = QStringLiteral(" Select ID,ID_FORNECEDOR,NUMERO,SERIE,DATA_EMISSAO From "
                                       "NOTAFISCAL  Where ID_FORNECEDOR = :pa0 and %1 = :pa1 "
                                       " and %2 = :pa2  and TIPO_OPERACAO = :pa3 ")
                            .arg(colunaComoNumero("NUMERO"), colunaComoNumero("SERIE"));
    // False from openSelection() covers both no row and a failure, and active() separates them: an
    // open empty result means the number is free, a failed statement must not let it through.
    if (!openSelection(sds_Con_2Camadas, sql,
                       {iIDForenecedor, comoNumero(sNumero), comoNumero(sSerie),
                        sTipoOperacao.toUpper()},
                       QStringLiteral("Auxiliar Verificar Numero Serie Nota Fiscal"))) {
        const bool livre = sds_Con_2Camadas->active();
        sds_Con_2Camadas->close();
        return livre;
    }
    sds_Con_2Camadas->close();
    fecharJanelaDeEspera();
    UserFeedback::warning(
        QStringLiteral("Atenção...\nNota Fiscal Numero : %1 e Série : %2 já cadastrada.")
            .arg(sNumero, sSerie));
    return false;
}

// The coupon counterpart, keyed by customer and reading CUPOMFISCAL. It does not filter by
// company, and it does not close the caller's wait window before warning.
bool TDMClient::VerificaCupomFiscalClienteNumeroSerieSemCompara(int iIDCliente,
                                                                const QString &sNumero,
                                                                const QString &sSerie,
                                                                const QString &sTipoOperacao)
{
    const QString sql = QStringLiteral(" select cf.idcupom, cf.id_cliente, cf.numero, cf.serie, "
                                       "cf.data  from cupomfiscal cf  where cf.id_cliente = :pa0 "
                                       " and %1 = :pa1  and %2 = :pa2 "
                                       " and cf.tipo_operacao = :pa3 ")
                            .arg(colunaComoNumero("cf.numero"), colunaComoNumero("cf.serie"));
    if (!openSelection(sds_Con_2Camadas, sql,
                       {iIDCliente, comoNumero(sNumero), comoNumero(sSerie), sTipoOperacao.toUpper()},
                       QStringLiteral("Auxiliar Verificar Numero Serie Cupom Fiscal"))) {
        // Asked before close(), which would make the dataset inactive and turn each free number
        // into a refusal.
        const bool livre = sds_Con_2Camadas->active();
        sds_Con_2Camadas->close();
        return livre;
    }
    sds_Con_2Camadas->close();
    UserFeedback::warning(
        QStringLiteral("Atenção...\nCupom Fiscal Numero : %1 e Série : %2 já cadastrada.")
            .arg(sNumero, sSerie));
    return false;
}

// True when either table holds an authorised document with this number and series. False also
// covers a number that is no integer and a failed query, both reported first, so it does not prove
// the number is free.
bool TDMClient::VerificaNumeroSerieJaTransmitidos(const QString &sNumero, const QString &sSerie)
{
    // Authorised documents of every company count: the tax authority knows no company here.
    auto autorizado = [&](const char *tabela, const char *titulo) {
        UserFeedback::Busy wait;
        try {
            // Going through int and back drops zeros and blanks: "000042" becomes 42 and then
            // "42", the form colunaComoNumero() gives the column. Unlike comoNumero(), it refuses
            // a series with letters.
            const QString numero = QString::number(inteiro(sNumero));
            const QString serie = QString::number(inteiro(sSerie));
            // A document needs both the situation 'A' and an access key. A null key fails the <>
            // '' test as well, since a comparison with null is not true in SQL.
            const QString sql = QStringLiteral(" select count(*) as qtde  from %1 x  where %2 = :pa0 "
                                               "and %3 = :pa1 and x.nfe_situacao = 'A' "
                                               "      and x.chave_acesso <> ''  ")
                                    .arg(QLatin1String(tabela), colunaComoNumero("x.numero"),
                                         colunaComoNumero("x.serie"));
            // count(*) yields one row even when nothing matches, so the value can be converted
            // without testing for an empty result.
            return DMServer->Conexao->value(sql, {numero, serie}).toInt() > 0;
        } catch (const Error &e) {
            reportSqlError(QString::fromUtf8(titulo), e.message());
            return false;
        }
    };
    // The second table is only queried when the first gives false; a coupon already found settles
    // the answer.
    return autorizado("cupomfiscal", "Verifica se existe Cupom Já Transferido...")
           || autorizado("notafiscal", "Verifica se existe Nota Já Transferida...");
}

bool TDMClient::VerificarCFOPExite(const QString &sCFOP)
{
    return selectExists(sds_Con_2Camadas, QStringLiteral(" Select * FROM CFOP  WHERE ID = :pa0"),
                        {sCFOP}, QStringLiteral("Verifica se existe a CFOP..."));
}

// --- the fiscal file archive ---------------------------------------------------------------------

bool TDMClient::SalvarArquivoBancoDados(int iEmpresa, int idSubEmp, const QString &NumNF,
                                        const QString &Serie, const QDate &DataNf,
                                        const QString &CaminhoArquivo)
{
    UserFeedback::Busy wait;
    try {
        // The number, series and file content are worked out before execute() is entered, so a bad
        // number or an unreadable file ends in the handler below with nothing inserted. The row
        // goes through ConexaoDBNFe, not through the main connection.
        DMServer->ConexaoDBNFe->execute(
            QStringLiteral(" insert into arquivosnfe (id_empresa, id_subempresa,  datanfe, numnfe, "
                           "serie, arquivo) values (:pa0,  :pa1, :pa2, :pa3, :pa4, :pa5)"),
            {iEmpresa, idSubEmp, DataNf, inteiro(NumNF), inteiro(Serie),
             conteudoDoArquivo(CaminhoArquivo)});
        return true;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Salvar Arquivo da NF-e no Banco de Dados"), e.message());
        return false;
    }
}

// Stores the file in the XML column instead of ARQUIVO, together with its status, protocol and
// return code. It only inserts and looks for no earlier row of the same document, so it does not
// update what a previous call stored.
bool TDMClient::SalvarArquivoBancoDados_XML_Validado(int iEmpresa, int idSubEmp,
                                                     const QString &NumNF, const QString &Serie,
                                                     const QString &StatusInterno,
                                                     const QString &TipoNotaInterno,
                                                     const QString &Protocolo, int CodigoRetorno,
                                                     int Id_NF_Cupom, const QDate &DataNf,
                                                     const QString &CaminhoArquivo)
{
    UserFeedback::Busy wait;
    try {
        // The eleven values match :pa0 to :pa10 by position. StatusInterno and TipoNotaInterno are
        // trimmed, while Protocolo goes in as it was given.
        DMServer->ConexaoDBNFe->execute(
            QStringLiteral(" insert into arquivosnfe (id_empresa, id_subempresa,  datanfe, numnfe, "
                           "serie, XML, StatusInterno,  TipoNotaInterno, Protocolo, CodigoRetorno, "
                           "ID_NF_Cupom)  values (:pa0,  :pa1, :pa2, :pa3, :pa4, :pa5,  :pa6, :pa7, "
                           ":pa8,  :pa9, :pa10 )"),
            {iEmpresa, idSubEmp, DataNf, inteiro(NumNF), inteiro(Serie),
             conteudoDoArquivo(CaminhoArquivo), StatusInterno.trimmed(), TipoNotaInterno.trimmed(),
             Protocolo, CodigoRetorno, Id_NF_Cupom});
        return true;
    } catch (const Error &e) {
        // Errors from reading the file or converting the number arrive here too, not only those of
        // the database, and appear under the same title.
        reportSqlError(QStringLiteral("Salvar Arquivo da NF-e no Banco de Dados"), e.message());
        return false;
    }
}

// --- correction letters --------------------------------------------------------------------------

bool TDMClient::SelecionaCartaCorrecaoNotaNFe(int nIDNota, int nIDEmpresa)
{
    return openSelection(cdsNotaFiscalCCE,
                         QStringLiteral(" select * from NOTAFISCAL_CCE where ID_NOTA = :pa0 and "
                                        " id_empresa = :pa1 "),
                         {nIDNota, nIDEmpresa}, QStringLiteral("Carta de correção"));
}

int TDMClient::SelecionaMaxCartaCorrecaoNotaNFe(int nIDNota, int nIDEmpresa)
{
    // With letters 1, 2 and 3 the result is 3; a nota without letters gives 0 through the
    // coalesce, so adding one gives the next number in both cases. MAXIMO is the alias in the
    // select and has to change with it.
    return selectValue(sds_Con_2Camadas,
                       QStringLiteral(" select coalesce( max(numero),0) as maximo  from "
                                      "NOTAFISCAL_CCE where ID_NOTA = :pa0 and  id_empresa = :pa1 "),
                       {nIDNota, nIDEmpresa}, QStringLiteral("MAXIMO"),
                       QStringLiteral("Max Carta de correção"))
        .toInt();
}

int TDMClient::SelecionaMaxCartaCorrecaoNFe(int nIDCupom, int nIDEmpresa)
{
    // Coupon letters are counted in their own table, so a coupon and a nota with the same id do
    // not affect each other's numbering.
    return selectValue(sds_Con_2Camadas,
                       QStringLiteral(" select coalesce( max(numero),0) as maximo  from "
                                      "CUPOMFISCAL_CCE where idcupom = :pa0 and  id_empresa = :pa1 "),
                       {nIDCupom, nIDEmpresa}, QStringLiteral("MAXIMO"),
                       QStringLiteral("Max Carta de correção"))
        .toInt();
}

// Writes the text on the nota itself and replaces what the column held; the single letters are
// rows of NOTAFISCAL_CCE. The company is the current one, whereas the selecting methods above take
// it as an argument.
bool TDMClient::CartadeCorrecaoNFESaida(int iID, const QString &sTexto)
{
    return runStatement(QStringLiteral(" update notafiscal set carta_correcao = :pa0 where "
                                       "id_empresa = :pa1 and id = :pa2 "),
                        {sTexto, idEmpresa_DM, iID},
                        QStringLiteral("Auxiliar Carta de Correção Saída"));
}

bool TDMClient::CartadeCorrecaoNFE(int iIDCupom, const QString &sTexto)
{
    // The key column is idcupom here and id for a nota, which is why the two updates are not
    // interchangeable.
    return runStatement(QStringLiteral(" update cupomfiscal set carta_correcao = :pa0 where "
                                       "id_empresa = :pa1 and idcupom = :pa2 "),
                        {sTexto, idEmpresa_DM, iIDCupom},
                        QStringLiteral("Auxiliar Carta de Correção"));
}

// --- tax burden of a nota ------------------------------------------------------------------------

bool TDMClient::CalculaIBPT_NotaFiscal(int iIDNota, double &dNacional_Federal,
                                       double &dImportado_Federal, double &dEstadual,
                                       double &dMunicipal, QString &sVersao)
{
    // The same base as for a coupon, under the column names of NOTAFISCAL_ITEM. The alias cui is
    // kept, but stands for that table here.
    const QString base = QStringLiteral(
        "((cui.valor_unitario * cui.quantidade) + cui.valor_acrescimo - cui.valor_desconto)");
    // Unlike the coupon's, these sums are not cast to two decimals. An item with base 31 and rate
    // 4.20 adds 1.302, and the statement does not round the total, so rounding is left to whoever
    // uses the figures.
    auto soma = [&](const char *taxa, const char *nome) {
        return QStringLiteral("   , Sum((%1 * ibpt.%2)/100)as %3")
            .arg(base, QLatin1String(taxa), QLatin1String(nome));
    };
    const QString sql = QStringLiteral(" Select ibpt.versao    , Sum( %1)as subtotal").arg(base)
                        + soma("nacional_federal", "IBPT_Nacional_Fed")
                        + soma("importado_federal", "IBPT_Importado_Fed")
                        + soma("estadual", "IBPT_Estadual") + soma("municipal", "IBPT_Municipal")
                        + QStringLiteral("  From notafiscal_item cui , produto p, produto_ncm_sh "
                                         "ncm, fisco_ibpt ibpt  where cui.id_produto = p.id  and "
                                         "p.id_ncm_sh = ncm.id  and ncm.id_fisco_ibpt = ibpt.id "
                                         " and cui.id_notafiscal = :pa0 group by ibpt.versao ");
    // The nota is found by its id alone; the current company plays no part, as it does for a
    // coupon.
    const bool temLinha = openSelection(sds_Con_2Camadas, sql, {iIDNota},
                                        QStringLiteral("Nota Fiscal Item Tributo IBPT"));
    return lerTributosIBPT(sds_Con_2Camadas, temLinha, dNacional_Federal, dImportado_Federal, dEstadual, dMunicipal, sVersao);
}

// --- cost breakdown of an entry nota -------------------------------------------------------------

bool TDMClient::InserirRateioProduto(int iIDNotaFiscal, int iIDProduto, const QString &sNumero,
                                     const QString &sSerie, const QDate &DataEmissao,
                                     double fVL_Unit, double fVl_Despesas, double fVL_IPI,
                                     double fVL_ICMS, double fVL_Frete, double fVL_Custo,
                                     double fVL_ICMS_ST, double fVL_DescGlobal, double fVL_DescItem)
{
    // Fourteen columns are matched to fourteen values by position alone. Nine of them are doubles
    // in a row, so two swapped amounts would compile and be stored in the wrong columns; keep the
    // column list, the placeholders and the value list in one order. The amounts are stored as
    // received, with no check that they add up to the cost. VL_FFRETE is the column's spelling in
    // the statement.
    return runStatement(
        QStringLiteral(" insert into PRODUTO_RATEIO_CUSTO (ID_NOTAFISCAL, ID_PRODUTO, NUMERO, SERIE, "
                       "DT_EMISSAO, VL_UNITARIO, VL_DESPESAS, VL_IPI, VL_ICMS, VL_FFRETE, VL_CUSTO, "
                       "VL_ICMS_ST, VL_DESCGLOBAL, VL_DESCITEM) values (:pa0, :pa1, :pa2, :pa3, "
                       ":pa4, :pa5, :pa6, :pa7, :pa8, :pa9, :pa10, :pa11, :pa12, :pa13)"),
        {iIDNotaFiscal, iIDProduto, sNumero, sSerie, DataEmissao, fVL_Unit,
         fVl_Despesas, fVL_IPI, fVL_ICMS, fVL_Frete, fVL_Custo, fVL_ICMS_ST, fVL_DescGlobal,
         fVL_DescItem},
        QStringLiteral("Criar - Produto Rateio"));
}
