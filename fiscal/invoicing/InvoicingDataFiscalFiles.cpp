// The invoicing module's checks that a document's number and series are free (the NF-e import
// reads them too) and the fiscal file archive.
#include "fiscal/invoicing/InvoicingData.h"

#include "data/ClientSession.h"

#include "data/UserFeedback.h"
#include "platform/Exceptions.h"
#include "data/ServerConnections.h"

#include <QFile>

namespace {

// A document number or series as the number it stands for: leading zeros and blanks go
// ("000000042" and "42" are the same nota number).
QString invoicingComoNumero(const QString &texto)
{
    // Blanks go first, since a leading blank would stop the zero count at once: " 00042 " becomes
    // "00042", i ends at 3 and "42" is returned.
    QString t = texto.trimmed();
    int i = 0;
    // The loop stops one character short of the end, so a text of zeros keeps its last one: "000"
    // gives i = 2 and "0". For an empty text the bound is -1 and the loop is not entered.
    while (i < t.size() - 1 && t.at(i) == QLatin1Char('0'))
        ++i;
    // Only an empty or blank text takes the literal "0"; it therefore compares equal to a stored
    // zero.
    return t.mid(i).isEmpty() ? QStringLiteral("0") : t.mid(i);
}

// The same on a column, in SQL.
QString invoicingColunaComoNumero(const char *coluna)
{
    // This must give the same text as invoicingComoNumero, because the checks compare the two for
    // equality. A column of "000" is trimmed to '', which nullif turns into null and coalesce into
    // '0'; a null column ends as '0' too. The column name is written into the SQL itself, not
    // bound, so it has to be a constant of the code.
    return QStringLiteral("coalesce(nullif(trim(leading '0' from trim(%1)), ''), '0')")
        .arg(QLatin1String(coluna));
}

// A whole number typed or read from a file; an error otherwise.
int invoicingInteiro(const QString &texto)
{
    bool ok = false;
    // ok turns false for an empty text, for letters and for a value beyond int, such as
    // "2147483648"; a sign and leading zeros are accepted.
    const int v = texto.trimmed().toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' não é um número inteiro válido").arg(texto));
    return v;
}

// The whole file as bytes, held in memory. A file that cannot be opened throws, so the insert that
// takes the result as a parameter is not run; an empty file is no error and gives an empty array.
QByteArray invoicingConteudoDoArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                        .arg(caminho, f.errorString()));
    return f.readAll();
}

// A number already in use is told over the caller's wait window, which goes first.
void invoicingFecharJanelaDeEspera()
{
    // A failure to close the window is told and goes no further, so the caller still gives its
    // answer about the number.
    try {
        UserFeedback::closeCurrentWindow();
    } catch (const std::exception &e) {
        UserFeedback::error(QStringLiteral("Erro ao fechar \"Progress NFe-Série\":\n")
                            + QString::fromUtf8(e.what()));
    }
}

} // namespace

// --- number and series checks --------------------------------------------------------------------

bool InvoicingData::VerificaNotaFiscalFornecedorNumeroSerie(int iIDForenecedor,
                                                            const QString &sNumero,
                                                            const QString &sSerie,
                                                            const QString &sTipoOperacao,
                                                            int iIDCompara)
{
    // The arg call fills %1 and %2 with the normalising expressions, while the :pa values are
    // bound later. Both sides are normalised, so number "42" series "1" finds a row stored as
    // "000042" and "001". Only notas of the session's company are compared.
    const QString sql = QStringLiteral(" Select ID,ID_FORNECEDOR,NUMERO,SERIE,DATA_EMISSAO From "
                                       "NOTAFISCAL  Where ID_FORNECEDOR = :pa0 and %1 = :pa1 "
                                       " and %2 = :pa2  and TIPO_OPERACAO = :pa3 "
                                       " and ID_EMPRESA = :pa4")
                            .arg(invoicingColunaComoNumero("NUMERO"),
                                 invoicingColunaComoNumero("SERIE"));
    if (!openSelection(clientSession().sds_Con_2Camadas, sql,
                       {iIDForenecedor, invoicingComoNumero(sNumero), invoicingComoNumero(sSerie),
                        sTipoOperacao.toUpper(), clientSession().idEmpresa_DM},
                       QStringLiteral("Auxiliar Verificar Numero Serie Nota Fiscal"))) {
        // No row is the free answer; a failed statement was told and is no.
        const bool livre = clientSession().sds_Con_2Camadas->active();
        // The dataset is closed after active() was read into livre: closed first, it would be
        // inactive and a free number would be answered as taken.
        clientSession().sds_Con_2Camadas->close();
        return livre;
    }
    // From here at least one row has the number. The dataset stays open, as its rows are still
    // needed to tell whether the nota found is the caller's own.
    invoicingFecharJanelaDeEspera();
    // The nota being edited may keep its number, but only as the single holder. With iIDCompara
    // 15, a lone row 15 is accepted, while rows 15 and 22 mean another nota has the number too,
    // and the answer is no.
    const bool propria = clientSession().sds_Con_2Camadas->recordCount() == 1
                         && clientSession().sds_Con_2Camadas->fieldByName(QStringLiteral("ID"))
                                    ->asInteger()
                                == iIDCompara;
    // The dataset is shared through the session, so it is released before either answer and before
    // the warning waits for the user.
    clientSession().sds_Con_2Camadas->close();
    if (propria)
        return true;
    UserFeedback::warning(
        QStringLiteral("Atenção...\nNota Fiscal Numero : %1 e Série : %2 já cadastrada.")
            .arg(sNumero, sSerie));
    return false;
}

// The check for a nota that has no row yet: no ID is compared, so a stored nota checked here would
// find itself and be refused. The company is not compared either, so a supplier's number used in
// another company counts as taken.
bool InvoicingData::VerificaNotaFiscalFornecedorNumeroSerieSemCompara(int iIDForenecedor,
                                                                      const QString &sNumero,
                                                                      const QString &sSerie,
                                                                      const QString &sTipoOperacao)
{
    const QString sql = QStringLiteral(" Select ID,ID_FORNECEDOR,NUMERO,SERIE,DATA_EMISSAO From "
                                       "NOTAFISCAL  Where ID_FORNECEDOR = :pa0 and %1 = :pa1 "
                                       " and %2 = :pa2  and TIPO_OPERACAO = :pa3 ")
                            .arg(invoicingColunaComoNumero("NUMERO"),
                                 invoicingColunaComoNumero("SERIE"));
    if (!openSelection(clientSession().sds_Con_2Camadas, sql,
                       {iIDForenecedor, invoicingComoNumero(sNumero), invoicingComoNumero(sSerie),
                        sTipoOperacao.toUpper()},
                       QStringLiteral("Auxiliar Verificar Numero Serie Nota Fiscal"))) {
        // As in the check above, no row and a failed statement both arrive here, and only the
        // first leaves the dataset active; it has to be read before the close.
        const bool livre = clientSession().sds_Con_2Camadas->active();
        clientSession().sds_Con_2Camadas->close();
        return livre;
    }
    // Finding a row is enough for the refusal and no field is read, so the dataset can be closed
    // at once.
    clientSession().sds_Con_2Camadas->close();
    invoicingFecharJanelaDeEspera();
    UserFeedback::warning(
        QStringLiteral("Atenção...\nNota Fiscal Numero : %1 e Série : %2 já cadastrada.")
            .arg(sNumero, sSerie));
    return false;
}

// The same rule for a client's coupons, read from cupomfiscal: true means free, false means taken
// or a failed statement. Neither the company nor a coupon's own ID is compared, so it suits a
// coupon not yet stored.
bool InvoicingData::VerificaCupomFiscalClienteNumeroSerieSemCompara(int iIDCliente,
                                                                    const QString &sNumero,
                                                                    const QString &sSerie,
                                                                    const QString &sTipoOperacao)
{
    const QString sql = QStringLiteral(" select cf.idcupom, cf.id_cliente, cf.numero, cf.serie, "
                                       "cf.data  from cupomfiscal cf  where cf.id_cliente = :pa0 "
                                       " and %1 = :pa1  and %2 = :pa2 "
                                       " and cf.tipo_operacao = :pa3 ")
                            .arg(invoicingColunaComoNumero("cf.numero"),
                                 invoicingColunaComoNumero("cf.serie"));
    if (!openSelection(clientSession().sds_Con_2Camadas, sql,
                       {iIDCliente, invoicingComoNumero(sNumero), invoicingComoNumero(sSerie),
                        sTipoOperacao.toUpper()},
                       QStringLiteral("Auxiliar Verificar Numero Serie Cupom Fiscal"))) {
        // Read before the close, which would end the active state that marks a free number.
        const bool livre = clientSession().sds_Con_2Camadas->active();
        clientSession().sds_Con_2Camadas->close();
        return livre;
    }
    clientSession().sds_Con_2Camadas->close();
    // The warning shows number and series as the caller gave them, not in the normalised form that
    // was compared.
    UserFeedback::warning(
        QStringLiteral("Atenção...\nCupom Fiscal Numero : %1 e Série : %2 já cadastrada.")
            .arg(sNumero, sSerie));
    return false;
}

// The answer runs the other way from the checks above: true means the number is already used by an
// authorised document. False also covers a text that is not a number and a failed query, both
// after the error was reported.
bool InvoicingData::VerificaNumeroSerieJaTransmitidos(const QString &sNumero, const QString &sSerie,
                                                      int iModelo)
{
    // Authorised documents of every company count: the tax authority knows no company here.
    // Each model is numbered on its own: the model is the key's (its 21st and 22nd digits).
    auto autorizado = [&](const char *tabela, const char *titulo) {
        UserFeedback::Busy wait;
        try {
            // Going through int and back gives the text form the column expression yields,
            // "000042" becoming "42". The conversion sits inside the try, so a text that is not a
            // number is reported like an SQL error.
            const QString numero = QString::number(invoicingInteiro(sNumero));
            const QString serie = QString::number(invoicingInteiro(sSerie));
            // The table name and column expressions go into the text, the values are bound. The
            // model is bound as text because substring gives text: model 55 matches a key whose
            // 21st and 22nd digits are "55". Rows without a key are left out.
            const QString sql = QStringLiteral(" select count(*) as qtde  from %1 x  where %2 = :pa0 "
                                               "and %3 = :pa1 and x.nfe_situacao = 'A' "
                                               "      and x.chave_acesso <> ''  "
                                               "      and substring(x.chave_acesso from 21 for 2) = :pa2 ")
                                    .arg(QLatin1String(tabela),
                                         invoicingColunaComoNumero("x.numero"),
                                         invoicingColunaComoNumero("x.serie"));
            return serverConnections().Conexao->value(sql, {numero, serie, QString::number(iModelo)}).toInt()
                   > 0;
        } catch (const Error &e) {
            reportSqlError(QString::fromUtf8(titulo), e.message());
            return false;
        }
    };
    // Coupons are looked up first, and notas only when no coupon was found. An error on the
    // coupons counts as not found, so the notas are still searched.
    return autorizado("cupomfiscal", "Verifica se existe Cupom Já Transferido...")
           || autorizado("notafiscal", "Verifica se existe Nota Já Transferida...");
}

// --- the fiscal file archive ---------------------------------------------------------------------

bool InvoicingData::SalvarArquivoBancoDados(int iEmpresa, int idSubEmp, const QString &NumNF,
                                            const QString &Serie, const QDate &DataNf,
                                            const QString &CaminhoArquivo)
{
    UserFeedback::Busy wait;
    try {
        // The parameters are built before execute runs, so a bad number or an unreadable file
        // throws with no row written. Their order must follow the column list, pa0 to pa5.
        serverConnections().ConexaoDBNFe->execute(
            QStringLiteral(" insert into arquivosnfe (id_empresa, id_subempresa,  datanfe, numnfe, "
                           "serie, arquivo) values (:pa0,  :pa1, :pa2, :pa3, :pa4, :pa5)"),
            {iEmpresa, idSubEmp, DataNf, invoicingInteiro(NumNF), invoicingInteiro(Serie),
             invoicingConteudoDoArquivo(CaminhoArquivo)});
        return true;
    } catch (const Error &e) {
        // Bad number, unreadable file and refused insert all end here under one title; the message
        // tells them apart.
        reportSqlError(QStringLiteral("Salvar Arquivo da NF-e no Banco de Dados"), e.message());
        return false;
    }
}

// It adds a row to the same table as SalvarArquivoBancoDados, but the file's bytes go to the XML
// column instead of arquivo, along with the status, protocol and return code. Each call inserts;
// no earlier row is looked for or updated.
bool InvoicingData::SalvarArquivoBancoDados_XML_Validado(int iEmpresa, int idSubEmp,
                                                         const QString &NumNF, const QString &Serie,
                                                         const QString &StatusInterno,
                                                         const QString &TipoNotaInterno,
                                                         const QString &Protocolo, int CodigoRetorno,
                                                         int Id_NF_Cupom, const QDate &DataNf,
                                                         const QString &CaminhoArquivo)
{
    UserFeedback::Busy wait;
    try {
        // Eleven values are matched by position with pa0 to pa10, so a new column needs its place
        // in all three lists: columns, markers and values. Status and note type are trimmed, the
        // protocol is stored as given.
        serverConnections().ConexaoDBNFe->execute(
            QStringLiteral(" insert into arquivosnfe (id_empresa, id_subempresa,  datanfe, numnfe, "
                           "serie, XML, StatusInterno,  TipoNotaInterno, Protocolo, CodigoRetorno, "
                           "ID_NF_Cupom)  values (:pa0,  :pa1, :pa2, :pa3, :pa4, :pa5,  :pa6, :pa7, "
                           ":pa8,  :pa9, :pa10 )"),
            {iEmpresa, idSubEmp, DataNf, invoicingInteiro(NumNF), invoicingInteiro(Serie),
             invoicingConteudoDoArquivo(CaminhoArquivo), StatusInterno.trimmed(),
             TipoNotaInterno.trimmed(),
             Protocolo, CodigoRetorno, Id_NF_Cupom});
        return true;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Salvar Arquivo da NF-e no Banco de Dados"), e.message());
        return false;
    }
}
