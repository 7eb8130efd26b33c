// The invoicing module's NF-e and NFC-e numbers used per company, model and series: the last
// one, using a number and giving one back.
#include "fiscal/invoicing/InvoicingData.h"

#include "data/AuxiliaryQueries.h"
#include "data/ClientSession.h"
#include "data/DMServer2.h"
#include "data/ServerConnections.h"
#include "data/UserFeedback.h"
#include "fiscal/invoicing/VendaFiscal.h"
#include "platform/data/Concorrencia.h"
#include "platform/Exceptions.h"
#include "platform/data/SqlConnection.h"
#include "platform/data/SqlStatement.h"

#include <QSet>

#include <optional>

namespace {

// A number's place among the numbers: the company, the model, the series and the number padded
// to the column's nine characters, so that text order is numeric order whatever zeros a number
// was stored with. An index of the database follows the same expression, so the last number is
// found without reading the series.
const char *const kInvoicingOrdem =
    "(ID_EMPRESA || '/' || MODELO || '/' || SERIE || '/' || LPAD(TRIM(NUM_NOTA), 9, '0'))";

// The numbers drawn before the NF-e and the NFC-e were numbered apart came from one sequence for
// both: they are kept under model 0 and count as used by either model.
constexpr int kAmbosOsModelos = 0;

// The rows of a model's series: its own and those of both models.
const char *const kInvoicingDoModelo = " MODELO in (:pa%1, 0) ";

QString invoicingUltimoDaSerie(const QString &colunas)
{
    // The company, model and series compared again without an index, so that only the
    // expression's index is walked, from the top of the series down.
    return QStringLiteral(" select first 1 %1 from SEQUENCIAL_NFE "
                          " where %2 starting with :pa0 and ID_EMPRESA + 0 = :pa1 "
                          " and MODELO + 0 = :pa2 and SERIE || '' = :pa3  order by %2 desc ")
        .arg(colunas, QLatin1String(kInvoicingOrdem));
}

QVariantList invoicingDaSerie(const QString &serie, int modelo)
{
    const int empresa = clientSession().idEmpresa_DM;
    return {QStringLiteral("%1/%2/%3/").arg(empresa).arg(modelo).arg(serie), empresa, modelo, serie};
}

// The last number used by a model in a series, as stored, and the model of the row that holds
// it (the model's own, or both models'). Not guarded: a last number that is not a number
// reaches the caller as a DatabaseError and stops its action.
struct UltimoNumero
{
    QString texto;
    int modeloDaLinha = 0;
    qint64 valor = 0;
};

std::optional<UltimoNumero> invoicingUltimo(SqlConnection &conexao, const QString &serie, int modelo)
{
    std::optional<UltimoNumero> ultimo;
    for (const int daLinha : {modelo, kAmbosOsModelos}) {
        const QVariant texto = conexao.value(invoicingUltimoDaSerie(QStringLiteral("NUM_NOTA")),
                                             invoicingDaSerie(serie, daLinha));
        if (!texto.isValid() || texto.isNull())
            continue;
        bool numero = false;
        const qint64 valor = texto.toString().trimmed().toLongLong(&numero);
        if (!numero)
            throw DatabaseError(
                QStringLiteral("conversion error from string \"%1\"").arg(texto.toString()));
        if (!ultimo || valor > ultimo->valor)
            ultimo = UltimoNumero{texto.toString(), daLinha, valor};
    }
    return ultimo;
}

// How the audit rows name a number: the number and series, then the model it belongs to.
QString invoicingNumeroNoLog(const QString &numero, const QString &serie, int modelo)
{
    return QStringLiteral("Nota Número: %1 Série: %2 Modelo: %3").arg(numero, serie).arg(modelo);
}

} // namespace

bool InvoicingData::SelecionaSequencialNFe(const QString &sSerie, int iModelo)
{
    UserFeedback::Busy wait;
    auxiliaryQueries().sds_Exec_2Camadas->close();
    const std::optional<UltimoNumero> achado =
        invoicingUltimo(*serverConnections().Conexao, sSerie, iModelo);
    ClientDataSet *ultimo = DMServer2->sdsSequencial_Nfe;
    try {
        invoicingData().cdsSequencial_NFe->close();
        ultimo->close();
        ultimo->clearParams();
        ultimo->setCommandText(invoicingUltimoDaSerie(QStringLiteral("*")));
        const QVariantList params =
            invoicingDaSerie(sSerie, achado ? achado->modeloDaLinha : iModelo);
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

bool InvoicingData::NFe_Inserir_Sequencia(const QString &sNumero, const QString &sSerie,
                                          int iModelo)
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
            QStringLiteral(" INSERT INTO SEQUENCIAL_NFE  (NUM_NOTA, SERIE, ID_EMPRESA, MODELO) "
                           " VALUES (:pa0, :pa1, :pa2, :pa3)"),
            {sNumero, sSerie, clientSession().idEmpresa_DM, iModelo});
        // A number recorded without its audit row is given back (the audit service told why).
        if (!clientSession().ExecutaSQLLog(
                clientSession().IDUsuario, QStringLiteral("I"),
                QStringLiteral("Inseriu Sequencia para NF-e ")
                    + invoicingNumeroNoLog(sNumero, sSerie, iModelo),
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

bool InvoicingData::NFe_Inutilizar_Faixa(const QString &sSerie, int iModelo, qint64 nInicial,
                                         qint64 nFinal)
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
                           "and %1 and LPAD(TRIM(NUM_NOTA), 9, '0') between :pa3 and :pa4")
                .arg(QString::fromLatin1(kInvoicingDoModelo).arg(2)),
            {empresa, serie, iModelo, QStringLiteral("%1").arg(nInicial, 9, 10, QLatin1Char('0')),
             QStringLiteral("%1").arg(nFinal, 9, 10, QLatin1Char('0'))});
        while (q.next())
            gravados.insert(q.value(0).toString().trimmed().toLongLong());
        SqlStatement gravar(conexao, QStringLiteral("INSERT INTO SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA, "
                                                    "MODELO) VALUES (:pa0, :pa1, :pa2, :pa3)"));
        for (qint64 numero = nInicial; numero <= nFinal; ++numero) {
            if (!gravados.contains(numero))
                gravar.execute({QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0')), serie, empresa,
                                iModelo});
        }
        if (!clientSession().ExecutaSQLLog(
                clientSession().IDUsuario, QStringLiteral("I"),
                QStringLiteral("Inutilizou a faixa de NF-e de %1 a %2 Série: %3 Modelo: %4")
                    .arg(nInicial)
                    .arg(nFinal)
                    .arg(serie)
                    .arg(iModelo),
                QDateTime::currentDateTime(), QStringLiteral("SEQUENCIAL_NFE")))
            return false;
        tx.commit();
        return true;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Sequencial NFe"), e.message(), QStringLiteral("Erro SQL INSERIR ->"));
        return false;
    }
}

bool InvoicingData::NFe_Ecluir_Sequencia(const QString &sNumero, const QString &sSerie,
                                         int iModelo)
{
    const QString titulo = QStringLiteral("Sequencial NFe");
    const QString prefixo = QStringLiteral("Erro SQL EXCLUIR ->");
    try {
        SqlTransaction tx(*serverConnections().Conexao);
        if (!runStatement(QStringLiteral(" delete from sequencial_nfe where num_nota = :pa0 "
                                         " and serie = :pa1 and id_empresa = :pa2 and %1 ")
                              .arg(QString::fromLatin1(kInvoicingDoModelo).arg(3)),
                          {sNumero, sSerie, clientSession().idEmpresa_DM, iModelo}, titulo, prefixo))
            return false;
        clientSession().ExecutaSQLLog(
            clientSession().IDUsuario, QStringLiteral("D"),
            QStringLiteral("Apagou a Sequencia para NF-e ")
                + invoicingNumeroNoLog(sNumero, sSerie, iModelo),
            QDateTime::currentDateTime(), QStringLiteral("SEQUENCIAL_NFE"));
        tx.commit();
        return true;
    } catch (const Error &e) {
        reportSqlError(titulo, e.message(), prefixo);
        return false;
    }
}

bool InvoicingData::NFe_Devolver_Sequencia(const QString &sNumero, const QString &sSerie,
                                           int iModelo)
{
    const QString titulo = QStringLiteral("Sequencial NFe");
    const QString prefixo = QStringLiteral("Erro SQL EXCLUIR ->");
    try {
        SqlTransaction tx(*serverConnections().Conexao);
        const std::optional<UltimoNumero> ultimo =
            invoicingUltimo(*serverConnections().Conexao, sSerie, iModelo);
        // A number of both models (drawn before they were numbered apart) is never given back.
        if (!ultimo || ultimo->valor != sNumero.trimmed().toLongLong()
            || ultimo->modeloDaLinha != iModelo)
            return false;
        serverConnections().Conexao->execute(
            QStringLiteral(" delete from sequencial_nfe where num_nota = :pa0 "
                           " and serie = :pa1 and id_empresa = :pa2 and modelo = :pa3 "),
            {ultimo->texto, sSerie, clientSession().idEmpresa_DM, ultimo->modeloDaLinha});
        if (!clientSession().ExecutaSQLLog(
                clientSession().IDUsuario, QStringLiteral("D"),
                QStringLiteral("Devolveu a Sequencia para NF-e não emitida ")
                    + invoicingNumeroNoLog(sNumero, sSerie, iModelo),
                QDateTime::currentDateTime(), QStringLiteral("SEQUENCIAL_NFE")))
            return false;
        tx.commit();
        return true;
    } catch (const Error &e) {
        reportSqlError(titulo, e.message(), prefixo);
        return false;
    }
}

bool InvoicingData::NumeroRegistrado(const QString &sNumero, const QString &sSerie, int iModelo)
{
    bool numero = false;
    const qint64 n = sNumero.trimmed().toLongLong(&numero);
    if (!numero)
        return false;
    return serverConnections()
               .Conexao
               ->value(QStringLiteral(" select count(*) from SEQUENCIAL_NFE where ID_EMPRESA = :pa0 "
                                      " and %1 and SERIE = :pa2 "
                                      " and LPAD(TRIM(NUM_NOTA), 9, '0') = :pa3 ")
                           .arg(QString::fromLatin1(kInvoicingDoModelo).arg(1)),
                       {clientSession().idEmpresa_DM, iModelo, sSerie.trimmed(),
                        QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0'))})
               .toInt()
           > 0;
}

std::pair<QString, QString> InvoicingData::ReservarNumero(SqlConnection &conexao, int iModelo,
                                                          const QString &sSerie)
{
    // A number is looked up and recorded under one series, never under none.
    const QString serie = sSerie.trimmed();
    if (serie.isEmpty())
        throw RecusaDaPostagem(VendaFiscal::MensagemSemSerie());
    const int empresa = clientSession().idEmpresa_DM;
    const std::optional<UltimoNumero> ultimo = invoicingUltimo(conexao, serie, iModelo);
    qint64 proximo = ultimo ? ultimo->valor + 1 : 1;
    // A number recorded (and committed) since the last one was read is passed over.
    constexpr int kTentativas = 20;
    for (int tentativa = 0; tentativa < kTentativas; ++tentativa, ++proximo) {
        const QString numero = QStringLiteral("%1").arg(proximo, 8, 10, QLatin1Char('0'));
        if (conexao
                .value(QStringLiteral("select count(*) from SEQUENCIAL_NFE where NUM_NOTA = :pa0 "
                                      "and SERIE = :pa1 and ID_EMPRESA = :pa2 and %1")
                           .arg(QString::fromLatin1(kInvoicingDoModelo).arg(3)),
                       {numero, serie, empresa, iModelo})
                .toInt()
            > 0)
            continue;
        conexao.execute(QStringLiteral("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA, MODELO) "
                                       "values (:pa0, :pa1, :pa2, :pa3)"),
                        {numero, serie, empresa, iModelo});
        return {numero, serie};
    }
    throw DatabaseError(QStringLiteral("Nenhum número livre na série %1.").arg(serie));
}
