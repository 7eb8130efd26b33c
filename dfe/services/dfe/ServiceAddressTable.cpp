/*
 * Turns three comma-separated lists into one ini text of service addresses, and answers two
 * contingency questions from the same lists. Cells are normalised first (authority, model,
 * environment, service, version), then lines gather in named sections that are sorted when the
 * text is written. The passes of build run in a fixed order: state sections with their redirects,
 * endpoint addresses, consultation addresses, then namespaces and actions. An address already held
 * for a key is kept and later duplicates are skipped, so the row order of the lists matters. The
 * results are kept in function statics, so a list is parsed on first use.
 */
#include "dfe/services/dfe/ServiceAddressTable.h"

#include "dfe/services/NFeNamespace.h"
#include "platform/Exceptions.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>

#include <algorithm>

namespace {

const QString kResourceNFe = QStringLiteral("VODiDIvOravirod");
const QString kQRCode = QStringLiteral("URL-QRCode");
const QString kConsultaNFCe = QStringLiteral("URL-ConsultaNFCe");

// One row of the endpoints list after its cells were normalised. build collects these once and
// reads them in several passes.
struct Endpoint
{
    QString authority;  // as the section names it ("SVC-AN")
    QString prefix;     // "NFe" or "NFCe"
    QChar environment;  // 'P' or 'H'
    QString key;        // the service as the table names it
    QString version;    // two decimals ("4.00"), empty for an unversioned key
    QString operation;
    QString method;
    QString url;
};

// The rows of a comma-separated list without its header line.
QList<QStringList> rows(const QString &text)
{
    // Cells are split at plain commas with no quoting, so a cell cannot hold a comma. Trimming the
    // line also drops the carriage return of a CRLF file. Empty cells are kept: "55,SP,SP," gives
    // four.
    QList<QStringList> out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (!line.isEmpty())
            out << line.split(QLatin1Char(','));
    }
    return out;
}

// Every other name passes unchanged, and so does a name already converted, so applying this twice
// does no harm. Redirects and endpoint rows must both go through it, or a redirect would name a
// section that has no addresses.
QString authorityName(const QString &listed)
{
    if (listed == QLatin1String("SVCAN"))
        return QStringLiteral("SVC-AN");
    if (listed == QLatin1String("SVCRS"))
        return QStringLiteral("SVC-RS");
    return listed;
}

// Whatever is not "65", an empty cell included, counts as NFe.
QString modelPrefix(const QString &model)
{
    return model.trimmed() == QLatin1String("65") ? QStringLiteral("NFCe") : QStringLiteral("NFe");
}

// Only "1" gives production; an empty or unknown value lands in the 'H' section, not among the
// production addresses.
QChar environmentLetter(const QString &tpAmb)
{
    return tpAmb.trimmed() == QLatin1String("1") ? QLatin1Char('P') : QLatin1Char('H');
}

// The published service names that the fiscal components know under another name.
QString keyName(const QString &service)
{
    // The "URL-" at the start of this name has a second effect: addNamespaces leaves such keys out
    // of its sections.
    if (service == QLatin1String("NfeConsultaQR"))
        return kQRCode;
    if (service == QLatin1String("CscNFCe"))
        return QStringLiteral("AdministrarCSCNFCe");
    if (service == QLatin1String("RecepcaoEPEC"))
        return QStringLiteral("EventoEPEC");
    return service;
}

// Layout versions come as "4.00"; the QR-code rows give their version in hundredths
// ("200" is 2.00).
QString versionText(const QString &listed)
{
    // "4" and "4.00" both become "4.00"; "200" has no point and is at least 100, so it becomes
    // "2.00". Text that is no number, zero or a negative value gives an empty version, which makes
    // the key unversioned.
    bool ok = false;
    double v = listed.trimmed().toDouble(&ok);
    if (!ok || v <= 0)
        return QString();
    if (!listed.contains(QLatin1Char('.')) && v >= 100)
        v /= 100;
    return QString::number(v, 'f', 2);
}

// The shape has to match the name TTucaDFe::LerServicoDeParams puts together, and Sections::text
// reads the authority back as the part between the underscores.
QString sectionName(const QString &prefix, const QString &authority, QChar environment)
{
    return prefix + QLatin1Char('_') + authority + QLatin1Char('_') + environment;
}

// Sections in the order they were first named, each with its lines.
class Sections
{
public:
    // Asking for a section creates it, so a call that adds no line still leaves a header in the
    // text. A state without lines of its own depends on this to exist at all.
    QStringList &lines(const QString &name)
    {
        auto it = m_index.constFind(name);
        if (it != m_index.constEnd())
            return m_sections[*it].second;
        m_index.insert(name, m_sections.size());
        m_sections.append({name, QStringList()});
        return m_sections.last().second;
    }
    // Looks without creating the section. The '=' is part of the comparison, so "URL-QRCode" is
    // not taken as present when only "URL-QRCode_2.00" is.
    bool hasKey(const QString &name, const QString &key) const
    {
        auto it = m_index.constFind(name);
        if (it == m_index.constEnd())
            return false;
        const QString start = key.toUpper() + QLatin1Char('=');
        for (const QString &line : m_sections[*it].second) {
            if (line.toUpper().startsWith(start))
                return true;
        }
        return false;
    }
    // Model sections first (NF-e, then NFC-e), by authority and environment (P before H);
    // the namespace and action sections last, in the order given.
    QString text() const
    {
        // A copy is sorted because m_index holds positions in m_sections, which must stay where
        // they are.
        QList<QPair<QString, QStringList>> sorted = m_sections;
        auto rank = [](const QString &name) {
            if (name.startsWith(QLatin1String("NFe_")))
                return 0;
            if (name.startsWith(QLatin1String("NFCe_")))
                return 1;
            return 2;
        };
        // The sort has to be stable: sections of rank 2 compare as equal, and only stability keeps
        // them in the order of their creation.
        std::stable_sort(sorted.begin(), sorted.end(), [&](const auto &a, const auto &b) {
            const int ra = rank(a.first), rb = rank(b.first);
            if (ra != rb)
                return ra < rb;
            if (ra == 2)
                return false;
            // Takes "SP" out of "NFe_SP_H". "SVC-AN" carries a hyphen and no underscore, so it
            // stays whole.
            const QString sa = a.first.section(QLatin1Char('_'), 1, 1);
            const QString sb = b.first.section(QLatin1Char('_'), 1, 1);
            if (sa != sb)
                return sa < sb;
            // "P" before "H": production first.
            return a.first.right(1) > b.first.right(1);
        });
        QString out;
        for (const auto &[name, lines] : sorted) {
            out += QLatin1Char('[') + name + QLatin1String("]\r\n");
            for (const QString &line : lines)
                out += line + QLatin1String("\r\n");
            out += QLatin1String("\r\n");
        }
        return out;
    }

private:
    QList<QPair<QString, QStringList>> m_sections;
    // Section name to its position in m_sections. Positions stay valid because sections are only
    // appended.
    QHash<QString, qsizetype> m_index;
};

// Fills a namespace section and an action section from the operation and method that the
// rows give each service key: the pair most rows give, the first one on a tie.
void addNamespaces(Sections &sections, const QString &wsdlSection, const QString &soapSection,
                   const QList<Endpoint> &endpoints)
{
    // Two parallel lists: counts[i] is the number of rows that gave pairs[i].
    struct Choice
    {
        QList<QPair<QString, QString>> pairs;
        QList<int> counts;
    };
    // QHash has no dependable order, so the keys are also listed as first seen; this makes the
    // text the same on every run.
    QStringList order;
    QHash<QString, Choice> choices;
    for (const Endpoint &e : endpoints) {
        // Consultation and QR-code addresses, like unversioned services, have no namespace to
        // publish here.
        if (e.version.isEmpty() || e.key.startsWith(QLatin1String("URL-")))
            continue;
        const QString key = e.key + QLatin1Char('_') + e.version;
        if (!choices.contains(key))
            order << key;
        Choice &c = choices[key];
        const QPair<QString, QString> pair{e.operation, e.method};
        const qsizetype at = c.pairs.indexOf(pair);
        if (at < 0) {
            c.pairs << pair;
            c.counts << 1;
        } else {
            ++c.counts[at];
        }
    }
    QStringList &wsdl = sections.lines(wsdlSection);
    QStringList &soap = sections.lines(soapSection);
    for (const QString &key : std::as_const(order)) {
        const Choice &c = choices[key];
        // Only a strictly greater count moves the choice: counts 2 and 2 keep the first pair, 1
        // and 3 take the second.
        qsizetype best = 0;
        for (qsizetype i = 1; i < c.counts.size(); ++i) {
            if (c.counts[i] > c.counts[best])
                best = i;
        }
        // The namespace ends in the operation and the action adds the method to it: operation X
        // with method Y gives ".../wsdl/X" and ".../wsdl/X/Y".
        const QString ns = NAME_SPACE_NFE + QLatin1String("/wsdl/") + c.pairs[best].first;
        wsdl << key + QLatin1Char('=') + ns;
        soap << key + QLatin1Char('=') + ns + QLatin1Char('/') + c.pairs[best].second;
    }
}

QString readResource(const QString &name)
{
    // A list that cannot be opened throws instead of passing as empty, which would yield a table
    // without addresses.
    QFile f(QLatin1String(":/dfe/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Lista de endereços não encontrada: %1").arg(name));
    return QString::fromUtf8(f.readAll());
}

} // namespace

namespace ServiceAddressTable {

QString build(const QString &endpointsText, const QString &authorizersText,
              const QString &consultationUrlsText)
{
    Sections sections;

    // Every state has its sections in both environments; a state that another authoriser
    // serves sends every service it does not hold itself there.
    for (const QStringList &r : rows(authorizersText)) {
        if (r.size() < 3)
            continue;
        const QString prefix = modelPrefix(r[0]);
        const QString uf = r[1].trimmed();
        const QString authority = authorityName(r[2].trimmed());
        // The authorisers list has no environment column, so one row fills both sections:
        // "55,XX,YY" gives NFe_XX_P with "Usar=NFe_YY_P" and NFe_XX_H with "Usar=NFe_YY_H".
        for (const QChar env : {QLatin1Char('P'), QLatin1Char('H')}) {
            QStringList &lines = sections.lines(sectionName(prefix, uf, env));
            // Both names are normalised before they are compared, so an authority listed as
            // serving itself gets no redirect to its own section, which a lookup would report as
            // circular.
            if (!authority.isEmpty() && authority != authorityName(uf))
                lines << QLatin1String("Usar=") + sectionName(prefix, authority, env);
        }
    }

    QList<Endpoint> endpoints;
    for (const QStringList &r : rows(endpointsText)) {
        // A row without an address is dropped here, so it neither hides a later row for the same
        // key nor counts in the choice of namespaces.
        if (r.size() < 8 || r[7].trimmed().isEmpty())
            continue;
        Endpoint e;
        e.authority = authorityName(r[0].trimmed());
        e.prefix = modelPrefix(r[1]);
        e.environment = environmentLetter(r[2]);
        e.key = keyName(r[3].trimmed());
        e.version = versionText(r[4]);
        e.operation = r[5].trimmed();
        e.method = r[6].trimmed();
        e.url = r[7].trimmed();
        endpoints << e;
    }
    for (const Endpoint &e : std::as_const(endpoints)) {
        const QString name = sectionName(e.prefix, e.authority, e.environment);
        QStringList &lines = sections.lines(name);
        const QString key = e.version.isEmpty() ? e.key : e.key + QLatin1Char('_') + e.version;
        // The first address listed for a key stays; a second row with the same section, service
        // and version is ignored.
        if (!sections.hasKey(name, key))
            lines << key + QLatin1Char('=') + e.url;
        // The QR-code address also answers without version, whatever version is asked.
        if (e.key == kQRCode && !sections.hasKey(name, kQRCode))
            lines << kQRCode + QLatin1Char('=') + e.url;
    }
    for (const QStringList &r : rows(consultationUrlsText)) {
        if (r.size() < 3 || r[2].trimmed().isEmpty())
            continue;
        // The address goes in the state's own section even when its services are redirected, since
        // a lookup reads that section before it follows "Usar". A row "1,SP,..." goes to
        // NFCe_SP_P.
        const QString name =
            sectionName(QStringLiteral("NFCe"), r[1].trimmed(), environmentLetter(r[0]));
        if (!sections.hasKey(name, kConsultaNFCe))
            sections.lines(name) << kConsultaNFCe + QLatin1Char('=') + r[2].trimmed();
    }

    // Each authority's own namespaces and actions: a few publish another operation or method
    // for a service than most do (an event service of an NFC-e, a registry query, a receipt
    // query in one environment), and a request must carry the authority's own.
    QStringList ordemDasSecoes;
    // Groups the endpoints by section; ordemDasSecoes keeps the order in which the sections came
    // up, which the hash loses.
    QHash<QString, QList<Endpoint>> porSecao;
    for (const Endpoint &e : std::as_const(endpoints)) {
        const QString name = sectionName(e.prefix, e.authority, e.environment);
        if (!porSecao.contains(name))
            ordemDasSecoes << name;
        porSecao[name] << e;
    }
    for (const QString &name : std::as_const(ordemDasSecoes)) {
        const QString wsdl = QStringLiteral("WSDL_") + name;
        const QString soap = QStringLiteral("SOAP_") + name;
        addNamespaces(sections, wsdl, soap, porSecao.value(name));
        // An authority whose rows are all unversioned or "URL-" keys has nothing to point at, so
        // its section gets neither pointer.
        if (sections.lines(wsdl).isEmpty())
            continue;
        QStringList &lines = sections.lines(name);
        lines << QStringLiteral("WSDL=") + wsdl << QStringLiteral("SoapAction=") + soap;
    }

    // Here the rows of all authorities, models and environments count together, so the pair most
    // rows publish wins.
    addNamespaces(sections, QStringLiteral("WSDL_V4"), QStringLiteral("SOAP_V4"), endpoints);
    QList<Endpoint> saoPaulo;
    for (const Endpoint &e : std::as_const(endpoints)) {
        if (e.authority == QLatin1String("SP"))
            saoPaulo << e;
    }
    addNamespaces(sections, QStringLiteral("WSDL_V4_SP"), QStringLiteral("SOAP_V4_SP"),
                  saoPaulo);

    return QStringLiteral("; Endereços dos serviços dos autorizadores (NF-e e NFC-e)\r\n\r\n")
        + sections.text();
}

QString contingencyAuthority(const QString &uf)
{
    static const QList<QStringList> autorizadores =
        rows(readResource(QStringLiteral("sefaz-authorizers.csv")));
    for (const QStringList &r : autorizadores) {
        // Only NF-e rows long enough to have the contingency column are considered, and the first
        // match decides. An empty column gives an empty answer, the same as an unknown state.
        if (r.size() >= 4 && r[0].trimmed() == QLatin1String("55")
            && r[1].trimmed().compare(uf.trimmed(), Qt::CaseInsensitive) == 0)
            return authorityName(r[3].trimmed());
    }
    return QString();
}

bool nfceContingencyByEpec(const QString &uf)
{
    static const QList<QStringList> autorizadores =
        rows(readResource(QStringLiteral("sefaz-authorizers.csv")));
    static const QList<QStringList> enderecos =
        rows(readResource(QStringLiteral("sefaz-endpoints.csv")));
    // Kept exactly as listed, without authorityName, because it is compared below with the equally
    // raw first column of the endpoints. If a state had several rows, the last would count.
    QString autorizador;
    for (const QStringList &r : autorizadores) {
        if (r.size() >= 3 && r[0].trimmed() == QLatin1String("65")
            && r[1].trimmed().compare(uf.trimmed(), Qt::CaseInsensitive) == 0)
            autorizador = r[2].trimmed();
    }
    if (autorizador.isEmpty())
        return false;
    // One row in either environment is enough. The service is compared under its published name,
    // not under the "EventoEPEC" that keyName gives it in the table.
    return std::any_of(enderecos.cbegin(), enderecos.cend(), [&](const QStringList &e) {
        return e.size() >= 4 && e[0].trimmed() == autorizador && e[1].trimmed() == QLatin1String("65")
               && e[3].trimmed() == QLatin1String("RecepcaoEPEC");
    });
}

QString builtInText(const QString &resourceName)
{
    if (resourceName.compare(kResourceNFe, Qt::CaseInsensitive) != 0)
        return QString();
    // Built on the first call and kept for the life of the process. If a list cannot be read, the
    // exception leaves the static unset and the next call tries again.
    static const QString table =
        build(readResource(QStringLiteral("sefaz-endpoints.csv")),
              readResource(QStringLiteral("sefaz-authorizers.csv")),
              readResource(QStringLiteral("nfce-consulta-urls.csv")));
    return table;
}

} // namespace ServiceAddressTable
