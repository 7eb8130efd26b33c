/*
 * Plays the tax authority by giving each service path a handler that answers from that path's
 * queue. The constructor registers the handlers, next picks each answer under the mutex, and
 * verdict builds an authorisation reply from the request itself when the queue is empty and the
 * authority mode is on. serviceTable writes the address table that leads a program to those same
 * paths; services reads the same built-in table, so the two agree on names. On destruction the
 * recorded authorisation requests go through the business rules, and a finding fails the test.
 */
#include "support/FakeTaxAuthority.h"

#include "support/TestPki.h"

#include "dfe/model/FiscalRoutines.h"
#include "dfe/services/dfe/ServiceAddressTable.h"
#include "dfe/services/documents/NotasFiscais.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "platform/os/IniFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

namespace {

const QStringList kAutoridades = {
    QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AP"), QStringLiteral("AM"),
    QStringLiteral("BA"), QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"),
    QStringLiteral("GO"), QStringLiteral("MA"), QStringLiteral("MG"), QStringLiteral("MS"),
    QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PE"),
    QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
    QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"),
    QStringLiteral("SE"), QStringLiteral("SP"), QStringLiteral("TO"), QStringLiteral("SVAN"),
    QStringLiteral("SVRS"), QStringLiteral("SVC-AN"), QStringLiteral("SVC-RS"),
    QStringLiteral("AN")};

const QString kSecao = QStringLiteral("SEFAZTESTE");
const QString kSVCAN = QStringLiteral("SVC-AN");
const QString kSVCRS = QStringLiteral("SVC-RS");

// The keys ("service_version") of a section of the built-in table.
QStringList chavesDaSecao(const QString &tabela, const QString &secao)
{
    const IniFile ini = IniFile::fromText(tabela);
    return ini.keys(secao);
}

} // namespace

FakeTaxAuthority::FakeTaxAuthority()
    : m_lock(std::make_shared<std::mutex>()),
      m_server(TestPki::files().serverCert, TestPki::files().serverKey, TestPki::files().caCert)
{
    for (const QString &service : services()) {
        // Each service gets three paths, such as /NfeAutorizacao, /SVC-AN/NfeAutorizacao and
        // /SVC-RS/NfeAutorizacao. The prefixes must match those serviceTable writes, or the
        // contingency addresses would lead to no handler.
        for (const QString &prefixo : {QString(), kSVCAN + QLatin1Char('/'),
                                       kSVCRS + QLatin1Char('/')}) {
            const QString servico = prefixo + service;
            // servico is captured by value because the handler outlives this loop. It is also the
            // queue's key, so each path has a queue of its own.
            m_server.respond(path(servico), [this, servico](const LoopbackTlsServer::Request &r) {
                return next(servico, r);
            });
        }
    }
}

FakeTaxAuthority::~FakeTaxAuthority()
{
    if (m_refusableExpected)
        return;
    const QStringList achados = documentFindings();
    // ADD_FAILURE records a failure without returning or throwing, which a destructor needs.
    if (!achados.isEmpty())
        ADD_FAILURE() << "a autoridade recusaria documentos recebidos:\n"
                      << achados.join(QLatin1Char('\n')).toStdString();
}

QStringList FakeTaxAuthority::findingsOfDocuments(const QByteArray &body)
{
    QStringList achados;
    const QString texto = QString::fromUtf8(body);
    // The lazy match ends at the first closing tag, so a batch of two documents yields two
    // matches. The [ >] after NFe keeps longer tag names out, and the dot must match line breaks
    // because a document may span lines.
    static const QRegularExpression re(QStringLiteral("<NFe[ >].*?</NFe>"),
                                       QRegularExpression::DotMatchesEverythingOption);
    auto it = re.globalMatch(texto);
    while (it.hasNext()) {
        const QString xml = it.next().captured(0);
        // A fresh component per document keeps the notes and settings of one from reaching the
        // next; nota and ide below refer into it.
        TTucaNFe componente;
        if (!componente.NotasFiscais().LoadFromString(xml) || componente.NotasFiscais().Count() == 0) {
            achados << QStringLiteral("documento ilegível");
            continue;
        }
        NotaFiscal &nota = componente.NotasFiscais().Items(0);
        const TIde &ide = nota.NFe().Ide;
        // The authority of the document's state, its environment and emission type, at the
        // moment it was issued (or, for one issued in contingency, entered it).
        TConfiguracoesNFe &conf = componente.Configuracoes();
        conf.WebServices().SetUF(CodigoUFToUF(ide.cUF));
        conf.WebServices().SetAmbiente(ide.tpAmb);
        conf.Geral().SetFormaEmissao(ide.tpEmis);
        // The contingency time counts only when valid and later than the issue time: issued at
        // 10:00 and entered at 10:30 sets the clock to 10:30, otherwise it is 10:00. These
        // settings must all precede ValidarRegrasdeNegocios.
        componente.setClock(ide.dhCont.isValid() && ide.dhCont > ide.dEmi ? ide.dhCont : ide.dEmi);
        if (!nota.ValidarRegrasdeNegocios())
            achados << nota.ErroRegrasdeNegocios().trimmed();
    }
    return achados;
}

QStringList FakeTaxAuthority::documentFindings() const
{
    QStringList achados;
    for (const LoopbackTlsServer::Request &r : received(QStringLiteral("NfeAutorizacao")))
        achados << findingsOfDocuments(r.body);
    return achados;
}

QStringList FakeTaxAuthority::services()
{
    QStringList nomes;
    const QString tabela = ServiceAddressTable::builtInText(QStringLiteral("VODiDIvOravirod"));
    for (const QString &chave : chavesDaSecao(tabela, QStringLiteral("WSDL_V4"))) {
        // The version after the underscore is dropped, so Servico_3.10 and Servico_4.00 would both
        // give Servico. The check below keeps the name once, and with it one handler per path.
        const QString nome = chave.section(QLatin1Char('_'), 0, 0);
        if (!nomes.contains(nome))
            nomes << nome;
    }
    nomes << QStringLiteral("URL-QRCode") << QStringLiteral("URL-ConsultaNFCe");
    return nomes;
}

QByteArray FakeTaxAuthority::path(const QString &service)
{
    return '/' + service.toLatin1();
}

QString FakeTaxAuthority::url(const QString &service) const
{
    return m_server.url(path(service));
}

QString FakeTaxAuthority::fixturesFolder()
{
    return QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/fiscal/sefaz/");
}

QByteArray FakeTaxAuthority::answerFile(const QString &name)
{
    QFile f(fixturesFolder() + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void FakeTaxAuthority::queue(const QString &service, const QStringList &answerFiles)
{
    // Takes no lock itself, since queueBody locks the non-recursive mutex for each answer. A
    // missing or empty fixture throws with the answers before it already queued.
    for (const QString &arquivo : answerFiles) {
        const QByteArray corpo = answerFile(arquivo);
        if (corpo.isEmpty())
            throw std::runtime_error("fixture not found: " + arquivo.toStdString());
        queueBody(service, corpo);
    }
}

void FakeTaxAuthority::queueBody(const QString &service, const QByteArray &body, int status)
{
    std::lock_guard<std::mutex> lock(*m_lock);
    m_queues[service].append(
        {status, body, {"Content-Type: application/soap+xml; charset=utf-8"}});
}

LoopbackTlsServer::Answer FakeTaxAuthority::next(const QString &service,
                                                 const LoopbackTlsServer::Request &request)
{
    // The lock stays held while verdict runs, so verdict and findingsOfDocuments must not take
    // m_lock; being static, they work from the request alone.
    std::lock_guard<std::mutex> lock(*m_lock);
    QList<LoopbackTlsServer::Answer> &fila = m_queues[service];
    if (!fila.isEmpty())
        return fila.takeFirst();
    const QList<QByteArray> cabecalho{"Content-Type: application/soap+xml; charset=utf-8"};
    // The names are compared without a prefix, so even in authority mode the contingency paths
    // answer only from their queues and give 500 once these are empty.
    if (m_comoAutoridade && service == QLatin1String("NfeStatusServico"))
        return {200, answerFile(QStringLiteral("status-107.xml")), cabecalho};
    if (m_comoAutoridade && service == QLatin1String("NfeAutorizacao"))
        return {200, verdict(request.body), cabecalho};
    return {500, "sem resposta preparada para " + service.toUtf8(), {}};
}

QByteArray FakeTaxAuthority::verdict(const QByteArray &request)
{
    const QString pedido = QString::fromUtf8(request);
    static const QRegularExpression chave(QStringLiteral("Id=\"NFe(\\d{44})\""));
    static const QRegularExpression digest(QStringLiteral("<DigestValue>([^<]*)</DigestValue>"));
    // The fixture is a template: the literals replaced below must stand in it exactly as written,
    // or the reply keeps the fixture's own key and digest. The first key and digest in the request
    // are used, which suits one document per request.
    QString texto = QString::fromUtf8(answerFile(QStringLiteral("autorizacao-104.xml")));
    texto.replace(QStringLiteral("35190811222333000181550010000000571000000095"),
                  chave.match(pedido).captured(1));
    texto.replace(QStringLiteral("q2Y0yyqWJtO9yFfH3l0Z1lWkq8c="), digest.match(pedido).captured(1));
    // Refused: the rule's code and text, and no protocol number.
    const QStringList achados = findingsOfDocuments(request);
    if (!achados.isEmpty()) {
        // The rule is read from the finding's second line, as code and text: 123-Texto gives cStat
        // 123 and xMotivo Texto. A line without a three-digit code is answered as 225 with the
        // whole line as its reason.
        const QString linha = achados.first().section(QStringLiteral("\r\n"), 1, 1).trimmed();
        static const QRegularExpression regra(QStringLiteral("^(\\d{3})-(.*)$"));
        const QRegularExpressionMatch m = regra.match(linha);
        texto.remove(QStringLiteral("<nProt>135190000000002</nProt>"));
        // The two-argument arg fills both places in one pass, so a %1 inside the rule's text is
        // left alone. That text is escaped because it lands inside XML.
        texto.replace(QStringLiteral("<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"),
                      QStringLiteral("<cStat>%1</cStat><xMotivo>%2</xMotivo>")
                          .arg(m.hasMatch() ? m.captured(1) : QStringLiteral("225"),
                               (m.hasMatch() ? m.captured(2) : linha).toHtmlEscaped()));
    }
    return texto.toUtf8();
}

QList<LoopbackTlsServer::Request> FakeTaxAuthority::received(const QString &service) const
{
    QList<LoopbackTlsServer::Request> out;
    for (const LoopbackTlsServer::Request &r : m_server.requests()) {
        // Whole paths are compared: asking for NfeAutorizacao does not bring the requests of
        // SVC-AN/NfeAutorizacao, which must be asked for under that name.
        if (r.path == path(service))
            out << r;
    }
    return out;
}

QList<LoopbackTlsServer::Request> FakeTaxAuthority::received() const
{
    return m_server.requests();
}

QString FakeTaxAuthority::serviceTable() const
{
    const QString tabela = ServiceAddressTable::builtInText(QStringLiteral("VODiDIvOravirod"));
    const IniFile embutida = IniFile::fromText(tabela);
    QString out = QStringLiteral("; Autoridade fiscal de teste em %1\r\n").arg(m_server.url());
    // The services of one destination section, under a path prefix ("SVC-AN/").
    const auto servicos = [&](const QString &secao, const QString &prefixo) {
        QString texto = QLatin1Char('[') + secao + QLatin1String("]\r\nWSDL=WSDL_V4\r\n"
                                                                 "SoapAction=SOAP_V4\r\n");
        // The version stays in the key but leaves the address: with the prefix SVC-AN/, a key
        // Servico_4.00 points at /SVC-AN/Servico, so the versions of one service share a handler
        // and a queue.
        for (const QString &chave : embutida.keys(QStringLiteral("WSDL_V4")))
            texto += chave + QLatin1Char('=')
                + url(prefixo + chave.section(QLatin1Char('_'), 0, 0)) + QLatin1String("\r\n");
        texto += QLatin1String("URL-QRCode=") + url(prefixo + QStringLiteral("URL-QRCode"))
            + QLatin1String("\r\nURL-ConsultaNFCe=")
            + url(prefixo + QStringLiteral("URL-ConsultaNFCe")) + QLatin1String("\r\n");
        return texto;
    };
    for (const QString &modelo : {QStringLiteral("NFe"), QStringLiteral("NFCe")}) {
        for (const QChar ambiente : {QLatin1Char('P'), QLatin1Char('H')}) {
            // For NFe and P this is NFe_SEFAZTESTE_P. The section NFe_SP_P then holds just
            // Usar=NFe_SEFAZTESTE_P, while NFe_SVC-AN_P lists addresses of its own.
            const QString destino = modelo + QLatin1Char('_') + kSecao + QLatin1Char('_') + ambiente;
            for (const QString &autoridade : kAutoridades) {
                const QString secao = QStringLiteral("%1_%2_%3").arg(modelo, autoridade, QString(ambiente));
                // The contingency services answer on their own paths.
                if (autoridade == kSVCAN || autoridade == kSVCRS)
                    out += servicos(secao, autoridade + QLatin1Char('/'));
                else
                    out += QLatin1Char('[') + secao + QLatin1String("]\r\nUsar=") + destino
                        + QLatin1String("\r\n");
            }
            out += servicos(destino, QString());
        }
    }
    // The destination sections name these two in their WSDL and SoapAction lines, so the table
    // must carry them itself; their values are copied unchanged.
    for (const QString &secao : {QStringLiteral("WSDL_V4"), QStringLiteral("SOAP_V4")}) {
        out += QLatin1Char('[') + secao + QLatin1String("]\r\n");
        for (const QString &chave : embutida.keys(secao))
            out += chave + QLatin1Char('=') + embutida.readString(secao, chave)
                + QLatin1String("\r\n");
    }
    return out;
}

void FakeTaxAuthority::writeServiceTable(const QString &file) const
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + file.toStdString());
    f.write(serviceTable().toUtf8());
}
