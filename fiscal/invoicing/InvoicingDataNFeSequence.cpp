// The invoicing module's NF-e and NFC-e numbers used per company and series: the last one, using
// a number and giving one back.
#include "fiscal/invoicing/InvoicingData.h"

#include "data/AuxiliaryQueries.h"
#include "data/ClientSession.h"
#include "data/DMServer2.h"
#include "data/ServerConnections.h"
#include "data/UserFeedback.h"
#include "platform/data/Concorrencia.h"
#include "platform/data/SqlConnection.h"
#include "platform/data/SqlStatement.h"

#include <QSet>

namespace {

// A number's place among the series' numbers: the company, the series and the number padded to
// the column's nine characters, so that text order is numeric order whatever zeros a number was
// stored with. An index of the database follows the same expression, so the last number is
// found without reading the series.
const char *const kInvoicingOrdem =
    "(ID_EMPRESA || '/' || SERIE || '/' || LPAD(TRIM(NUM_NOTA), 9, '0'))";

QString invoicingUltimoDaSerie(const QString &colunas)
{
    // The company and series compared again without an index, so that only the expression's
    // index is walked, from the top of the series down.
    return QStringLiteral(" select first 1 %1 from SEQUENCIAL_NFE "
                          " where %2 starting with :pa0 and ID_EMPRESA + 0 = :pa1 "
                          " and SERIE || '' = :pa2  order by %2 desc ")
        .arg(colunas, QLatin1String(kInvoicingOrdem));
}

QVariantList invoicingDaSerie(const QString &serie)
{
    const int empresa = clientSession().idEmpresa_DM;
    return {QStringLiteral("%1/%2/").arg(empresa).arg(serie), empresa, serie};
}

} // namespace

bool InvoicingData::SelecionaSequencialNFe(const QString &sSerie)
{
    UserFeedback::Busy wait;
    // Not guarded: a last number that is not a number reaches the caller and stops its action.
    auxiliaryQueries().sds_Exec_2Camadas->close();
    const QVariant texto =
        serverConnections().Conexao->value(invoicingUltimoDaSerie(QStringLiteral("NUM_NOTA")),
                                           invoicingDaSerie(sSerie));
    if (texto.isValid() && !texto.isNull()) {
        bool numero = false;
        texto.toString().trimmed().toLongLong(&numero);
        if (!numero)
            throw DatabaseError(
                QStringLiteral("conversion error from string \"%1\"").arg(texto.toString()));
    }
    ClientDataSet *ultimo = DMServer2->sdsSequencial_Nfe;
    try {
        invoicingData().cdsSequencial_NFe->close();
        ultimo->close();
        ultimo->clearParams();
        ultimo->setCommandText(invoicingUltimoDaSerie(QStringLiteral("*")));
        const QVariantList params = invoicingDaSerie(sSerie);
        for (int i = 0; i < params.size(); ++i)
            ultimo->setParam(QStringLiteral("pa%1").arg(i), params[i]);
        ultimo->open();
        return !ultimo->isEmpty();
    } catch (const Error &e) {
        ultimo->close();
        reportSqlError(QStringLiteral("Sequencial NFe"), e.message());
        return false;
    }
}

bool InvoicingData::NFe_Inserir_Sequencia(const QString &sNumero, const QString &sSerie)
{
    // The unique key refuses a number another workstation recorded first: the caller then draws
    // the next one, and nobody needs to hear of it.
    m_numeroTomado = false;
    // A number belongs to its series: one without is never recorded (the callers say where the
    // series is set before they draw).
    if (sSerie.trimmed().isEmpty())
        return false;
    const QString titulo = QStringLiteral("Sequencial NFe");
    const QString prefixo = QStringLiteral("Erro SQL INSERIR ->");
    UserFeedback::Busy wait;
    try {
        SqlTransaction tx(*serverConnections().Conexao);
        serverConnections().Conexao->execute(
            QStringLiteral(" INSERT INTO SEQUENCIAL_NFE  (NUM_NOTA, SERIE, ID_EMPRESA) "
                           " VALUES (:pa0, :pa1, :pa2)"),
            {sNumero, sSerie, clientSession().idEmpresa_DM});
        // A number recorded without its audit row is given back (the audit service told why).
        if (!clientSession().ExecutaSQLLog(
                clientSession().IDUsuario, QStringLiteral("I"),
                QStringLiteral("Inseriu Sequencia para NF-e Nota Número: %1 Série: %2")
                    .arg(sNumero, sSerie),
                QDateTime::currentDateTime(), QStringLiteral("SEQUENCIAL_NFE")))
            abortSilently();
        tx.commit();
        return true;
    } catch (const AbortError &) {
        return false;
    } catch (const DatabaseError &e) {
        if (conflitoDeConcorrencia(e)) {
            m_numeroTomado = true;
            return false;
        }
        reportSqlError(titulo, e.message(), prefixo);
        return false;
    } catch (const Error &e) {
        reportSqlError(titulo, e.message(), prefixo);
        return false;
    }
}

bool InvoicingData::NFe_Inutilizar_Faixa(const QString &sSerie, qint64 nInicial, qint64 nFinal)
{
    const QString serie = sSerie.trimmed();
    if (serie.isEmpty() || nInicial <= 0 || nFinal < nInicial)
        return false;
    const int empresa = clientSession().idEmpresa_DM;
    SqlConnection &conexao = *serverConnections().Conexao;
    UserFeedback::Busy wait;
    try {
        SqlTransaction tx(conexao);
        // The numbers recorded already, with whatever zeros they were stored with.
        QSet<qint64> gravados;
        auto q = conexao.query(
            QStringLiteral("select NUM_NOTA from SEQUENCIAL_NFE where ID_EMPRESA = :pa0 and SERIE = :pa1 "
                           "and LPAD(TRIM(NUM_NOTA), 9, '0') between :pa2 and :pa3"),
            {empresa, serie, QStringLiteral("%1").arg(nInicial, 9, 10, QLatin1Char('0')),
             QStringLiteral("%1").arg(nFinal, 9, 10, QLatin1Char('0'))});
        while (q.next())
            gravados.insert(q.value(0).toString().trimmed().toLongLong());
        SqlStatement gravar(conexao, QStringLiteral("INSERT INTO SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) "
                                                    "VALUES (:pa0, :pa1, :pa2)"));
        for (qint64 numero = nInicial; numero <= nFinal; ++numero) {
            if (!gravados.contains(numero))
                gravar.execute({QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0')), serie, empresa});
        }
        if (!clientSession().ExecutaSQLLog(
                clientSession().IDUsuario, QStringLiteral("I"),
                QStringLiteral("Inutilizou a faixa de NF-e de %1 a %2 Série: %3").arg(nInicial).arg(nFinal).arg(serie),
                QDateTime::currentDateTime(), QStringLiteral("SEQUENCIAL_NFE")))
            return false;
        tx.commit();
        return true;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Sequencial NFe"), e.message(), QStringLiteral("Erro SQL INSERIR ->"));
        return false;
    }
}

bool InvoicingData::NFe_Ecluir_Sequencia(const QString &sNumero, const QString &sSerie)
{
    const QString titulo = QStringLiteral("Sequencial NFe");
    const QString prefixo = QStringLiteral("Erro SQL EXCLUIR ->");
    try {
        SqlTransaction tx(*serverConnections().Conexao);
        if (!runStatement(QStringLiteral(" delete from sequencial_nfe where num_nota = :pa0 "
                                         " and serie = :pa1 and id_empresa = :pa2 "),
                          {sNumero, sSerie, clientSession().idEmpresa_DM}, titulo, prefixo))
            return false;
        clientSession().ExecutaSQLLog(
            clientSession().IDUsuario, QStringLiteral("D"),
            QStringLiteral("Apagou a Sequencia para NF-e Nota Número: %1 Série: %2")
                .arg(sNumero, sSerie),
            QDateTime::currentDateTime(), QStringLiteral("SEQUENCIAL_NFE"));
        tx.commit();
        return true;
    } catch (const Error &e) {
        reportSqlError(titulo, e.message(), prefixo);
        return false;
    }
}

bool InvoicingData::NFe_Devolver_Sequencia(const QString &sNumero, const QString &sSerie)
{
    const QString titulo = QStringLiteral("Sequencial NFe");
    const QString prefixo = QStringLiteral("Erro SQL EXCLUIR ->");
    try {
        SqlTransaction tx(*serverConnections().Conexao);
        const QVariant ultimo = serverConnections().Conexao->value(
            invoicingUltimoDaSerie(QStringLiteral("NUM_NOTA")), invoicingDaSerie(sSerie));
        if (!ultimo.isValid() || ultimo.isNull()
            || ultimo.toString().trimmed().toLongLong() != sNumero.trimmed().toLongLong())
            return false;
        serverConnections().Conexao->execute(
            QStringLiteral(" delete from sequencial_nfe where num_nota = :pa0 "
                           " and serie = :pa1 and id_empresa = :pa2 "),
            {ultimo, sSerie, clientSession().idEmpresa_DM});
        if (!clientSession().ExecutaSQLLog(
                clientSession().IDUsuario, QStringLiteral("D"),
                QStringLiteral("Devolveu a Sequencia para NF-e não emitida Nota Número: %1 Série: %2")
                    .arg(sNumero, sSerie),
                QDateTime::currentDateTime(), QStringLiteral("SEQUENCIAL_NFE")))
            return false;
        tx.commit();
        return true;
    } catch (const Error &e) {
        reportSqlError(titulo, e.message(), prefixo);
        return false;
    }
}
