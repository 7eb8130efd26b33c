/*
 * Queries the central bank's time-series service over SOAP and turns its XML answers into plain
 * records, numbers or text. GetFachadaWSSGS first settles the endpoint in a SoapCallerSGS, reading
 * it from the service description when asked to. Each operation then lists its parameters for
 * chamar, which writes the envelope, posts it and hands back the raw body. Resposta parses that
 * body into a tree of No, indexes the elements by id so that references can be followed, and
 * converts the result. The caller object is shared state: its address and time limits are read
 * anew at each call.
 */
#include "platform/net/FachadaWSSGS.h"

#include "platform/Exceptions.h"
#include "platform/net/HttpClient.h"

#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <vector>

namespace {

// The parser reports namespaces in full, so these are compared with what the answer declares and
// the prefixes chosen by the server do not matter.
const char *const kNamespaceServico = "http://publico.ws.casosdeuso.sgs.pec.bcb.gov.br";
const char *const kNamespaceEnvelope = "http://schemas.xmlsoap.org/soap/envelope/";
const char *const kNamespaceWsdlSoap = "http://schemas.xmlsoap.org/wsdl/soap/";
const char *const kNamespaceCodificacao = "http://schemas.xmlsoap.org/soap/encoding/";
const char *const kNamespaceXsd = "http://www.w3.org/2001/XMLSchema";
const char *const kNamespaceXsi = "http://www.w3.org/2001/XMLSchema-instance";
// These go out as xsi:type values, so their xsd prefix has to be the one that chamar declares on
// the envelope.
const QString kXsdLong = QStringLiteral("xsd:long");
const QString kXsdString = QStringLiteral("xsd:string");

// Compared exactly, case included, with the name attributes in the description.
const QString kServico = QStringLiteral("FachadaWSSGSService");
const QString kPorta = QStringLiteral("FachadaWSSGS");

// The request is taken by value because both of its time limits are overwritten with the caller
// object's. The description and the operations both go through here, so they obey the same limits.
HttpClient::Response executar(HttpClient::Request pedido, const SoapCallerSGS &caller)
{
    pedido.connectTimeoutMs = caller.connectTimeoutMs;
    pedido.timeoutMs = caller.timeoutMs;
    return HttpClient::perform(pedido);
}

// The endpoint that the description gives for a service and port: the location of the
// port's SOAP 1.1 address.
QString enderecoDaDescricao(const QByteArray &wsdl, const QString &servico, const QString &porta)
{
    QXmlStreamReader r(wsdl);
    // An address counts only inside the wanted port of the wanted service. A description may list
    // several services and ports, and these two flags tell where the reader stands.
    bool noServico = false;
    bool naPorta = false;
    QString endereco;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QStringView nome = r.name();
            // Names are compared without their prefix, so wsdl:port and port are the same here.
            // Only the address also has its namespace checked, since a port may carry an address
            // of another binding. The first match is kept.
            const QString atributoNome = r.attributes().value(QLatin1String("name")).toString();
            if (nome == QLatin1String("service"))
                noServico = atributoNome == servico;
            else if (noServico && nome == QLatin1String("port"))
                naPorta = atributoNome == porta;
            else if (naPorta && nome == QLatin1String("address")
                     && r.namespaceUri() == QLatin1String(kNamespaceWsdlSoap) && endereco.isEmpty())
                endereco = r.attributes().value(QLatin1String("location")).toString().trimmed();
        } else if (r.isEndElement()) {
            // Leaving an element drops its flag; otherwise the address of a later port would be
            // taken for the wanted one.
            if (r.name() == QLatin1String("service"))
                noServico = false;
            else if (r.name() == QLatin1String("port"))
                naPorta = false;
        }
    }
    // Tested before the empty address, so a truncated description is reported as bad XML and not
    // as a missing port. An address found before the break is not used either.
    if (r.hasError()) {
        throw Error(QStringLiteral("A descrição do serviço do Banco Central não é um XML válido: %1")
                        .arg(r.errorString()));
    }
    if (endereco.isEmpty()) {
        throw Error(QStringLiteral("A descrição do serviço do Banco Central não traz o endereço "
                                   "do serviço %1, porta %2.")
                        .arg(servico, porta));
    }
    return endereco;
}

// An element of an answer, read whole: RPC-encoded answers point from one element to another
// (href="#id" to a multiRef beside the operation's answer), so they cannot be read in one pass.
struct No
{
    // The local name, without prefix.
    QString nome;
    QString ns;
    QXmlStreamAttributes atributos;
    // The element's own text only, that of its children excluded. White space between children is
    // kept, so readers of numbers trim it.
    QString texto;
    // Children are held by value, so the root owns the whole tree. Pointers to nodes hold only
    // while no vector on the way grows.
    std::vector<No> filhos;
};

// Expects the reader on a start element and leaves it on the matching end element. Each nested
// call consumes its child's end, so the first end seen here is this element's own. On malformed
// input atEnd becomes true and all levels unwind without raising; the constructor of Resposta
// checks for the error.
void lerNo(QXmlStreamReader &r, No &no)
{
    no.nome = r.name().toString();
    no.ns = r.namespaceUri().toString();
    no.atributos = r.attributes();
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            // The nested call grows only the child's own vector, so the reference taken from
            // back() stays valid while it runs.
            no.filhos.emplace_back();
            lerNo(r, no.filhos.back());
        } else if (r.isCharacters()) {
            // The parser may deliver text in several pieces, as around a comment or a CDATA
            // section: "12" and then "34" must give "1234".
            no.texto += r.text();
        } else if (r.isEndElement()) {
            return;
        }
    }
}

// The first direct child with this local name, whatever its namespace; null when there is none.
const No *filho(const No &no, QLatin1String nome)
{
    for (const No &f : no.filhos) {
        if (f.nome == nome)
            return &f;
    }
    return nullptr;
}

// Walks the subtree depth first. The map holds addresses of nodes, so the tree must be complete
// before this runs and unchanged after it. If an id is repeated, the later element wins.
void indexar(const No &no, QHash<QString, const No *> &porId)
{
    const QString id = no.atributos.value(QLatin1String("id")).toString();
    if (!id.isEmpty())
        porId.insert(id, &no);
    for (const No &f : no.filhos)
        indexar(f, porId);
}

// Both values go in through a single arg call, so a "%2" inside the answer's own text is not taken
// for a placeholder.
QString valorInvalido(const QString &campo, const QString &texto)
{
    return QStringLiteral("A resposta do serviço do Banco Central traz um valor inválido em %1: "
                          "\"%2\".")
        .arg(campo, texto);
}

// An answer's result and the elements it may point to.
class Resposta
{
public:
    // Reads an RPC answer; the service's fault raises Error with its reason.
    explicit Resposta(const QByteArray &corpo)
    {
        // The prolog is skipped up to the root element, which lerNo then reads whole.
        QXmlStreamReader r(corpo);
        while (!r.atEnd() && !r.isStartElement())
            r.readNext();
        if (r.isStartElement())
            lerNo(r, m_envelope);
        // Reading goes on past the root so that stray content after it shows up as an error.
        while (!r.atEnd() && !r.hasError())
            r.readNext();
        // The namespace is tested along with the name, so an envelope of another SOAP version is
        // refused as invalid.
        const No *body = m_envelope.nome == QLatin1String("Envelope")
                                 && m_envelope.ns == QLatin1String(kNamespaceEnvelope)
                             ? filho(m_envelope, QLatin1String("Body"))
                             : nullptr;
        if (r.hasError() || !body) {
            throw Error(QStringLiteral("A resposta do serviço do Banco Central não é um "
                                       "envelope SOAP válido%1")
                            .arg(r.hasError() ? QStringLiteral(": ") + r.errorString()
                                              : QStringLiteral(".")));
        }
        // Must come before the result is looked for: a fault is also the first element of the
        // body, and its first child would be taken for the operation's result.
        if (const No *falha = filho(*body, QLatin1String("Fault"))) {
            const No *motivo = filho(*falha, QLatin1String("faultstring"));
            throw Error(QStringLiteral("O serviço do Banco Central recusou a consulta: %1")
                            .arg(motivo ? motivo->texto.trimmed() : QString()));
        }
        // Has to precede resolver, which looks ids up in this map. The result is then found by
        // position, not by name: the first child of the body's first element, as getValorReturn
        // inside getValorResponse.
        indexar(*body, m_porId);
        // The operation's answer comes first in the body; multiRef elements follow it.
        if (!body->filhos.empty() && !body->filhos.front().filhos.empty())
            m_retorno = resolver(&body->filhos.front().filhos.front());
        // Reached when the body is empty or the operation's element has no child. A result marked
        // nil passes here and becomes null in retorno.
        if (!m_retorno) {
            throw Error(QStringLiteral(
                "A resposta do serviço do Banco Central não traz o valor da série."));
        }
    }

    // The result; null when the service answered nil.
    const No *retorno() const { return nulo(*m_retorno) ? nullptr : m_retorno; }

    // The element a reference points to, or the element itself.
    const No *resolver(const No *no) const
    {
        // A chain of references is followed a few steps at most, so a loop cannot hang.
        for (int passo = 0; no && passo < 8; ++passo) {
            // Eight elements are examined at most, so a chain of up to seven references resolves
            // and an eighth ends in the cycle error below. A null argument would end there too,
            // which is why campo tests for null first.
            const QString href = no->atributos.value(QLatin1String("href")).toString();
            // An element without a local reference is the value itself, which ends the chain.
            if (!href.startsWith(QLatin1Char('#')))
                return no;
            // The ids are indexed without the mark, so "#id0" is looked up as "id0".
            const No *alvo = m_porId.value(href.mid(1));
            if (!alvo) {
                throw Error(QStringLiteral("A resposta do serviço do Banco Central refere-se a "
                                           "um elemento que não traz (%1).")
                                .arg(href));
            }
            no = alvo;
        }
        throw Error(QStringLiteral(
            "A resposta do serviço do Banco Central traz referências em ciclo."));
    }

    // A field of a record, resolved; null when absent or nil.
    const No *campo(const No &registro, QLatin1String nome) const
    {
        // The reference is followed before the nil test, because the nil mark may stand on the
        // element pointed to.
        const No *f = filho(registro, nome);
        f = f ? resolver(f) : nullptr;
        return f && !nulo(*f) ? f : nullptr;
    }

    // The elements of an array, resolved; nil elements are skipped.
    QList<const No *> elementos(const No &lista) const
    {
        // Skipping nil elements can leave the list shorter than the array, so a position here need
        // not match the position of the code asked for.
        QList<const No *> saida;
        for (const No &f : lista.filhos) {
            const No *e = resolver(&f);
            if (!nulo(*e))
                saida.append(e);
        }
        return saida;
    }

    // The text is returned as sent, untrimmed. An absent or nil field gives a null string.
    QString texto(const No &registro, QLatin1String nome) const
    {
        const No *f = campo(registro, nome);
        return f ? f->texto : QString();
    }
    // An absent or nil field gives 0, but one that is present and empty raises Error, as does
    // "4.2". White space around the digits is accepted.
    qint64 inteiro(const No &registro, QLatin1String nome) const
    {
        const No *f = campo(registro, nome);
        if (!f)
            return 0;
        bool ok = false;
        const qint64 v = f->texto.trimmed().toLongLong(&ok);
        if (!ok)
            throw Error(valorInvalido(nome, f->texto));
        return v;
    }
    // Accepts the four spellings of an XML boolean, in lower case only: "TRUE" raises Error.
    // Absent or nil counts as false.
    bool logico(const No &registro, QLatin1String nome) const
    {
        const No *f = campo(registro, nome);
        if (!f)
            return false;
        const QString t = f->texto.trimmed();
        if (t == QLatin1String("true") || t == QLatin1String("1"))
            return true;
        if (t == QLatin1String("false") || t == QLatin1String("0"))
            return false;
        throw Error(valorInvalido(nome, f->texto));
    }
    // xsd:decimal: digits with a point, whatever the workstation's separator.
    static std::optional<double> decimal(const No *no, const QString &campo)
    {
        // Kept apart from zero, so that "no value" is not mistaken for a value of 0.
        if (!no)
            return std::nullopt;
        bool ok = false;
        const double v = no->texto.trimmed().toDouble(&ok);
        if (!ok)
            throw Error(valorInvalido(campo, no->texto));
        return v;
    }

    // Expects an element already resolved, since its fields are looked up directly beneath it. The
    // order of the reads does not matter, as each field is found by name.
    WSValorSerieVO valorSerie(const No &n) const
    {
        WSValorSerieVO v;
        v.ano = int(inteiro(n, QLatin1String("ano")));
        v.anoFim = int(inteiro(n, QLatin1String("anoFim")));
        v.bloqueado = logico(n, QLatin1String("bloqueado"));
        v.bloqueioLiberado = logico(n, QLatin1String("bloqueioLiberado"));
        v.dia = int(inteiro(n, QLatin1String("dia")));
        v.diaFim = int(inteiro(n, QLatin1String("diaFim")));
        v.mes = int(inteiro(n, QLatin1String("mes")));
        v.mesFim = int(inteiro(n, QLatin1String("mesFim")));
        v.oid = inteiro(n, QLatin1String("oid"));
        v.oidSerie = inteiro(n, QLatin1String("oidSerie"));
        // svalor keeps the text the service sent, while valor is the parsed number and stays empty
        // when the field is absent or nil.
        v.svalor = texto(n, QLatin1String("svalor"));
        v.valor = decimal(campo(n, QLatin1String("valor")), QStringLiteral("valor"));
        return v;
    }

    // Like valorSerie, it needs a resolved element. Fields that the answer omits end up with the
    // same values as the struct's defaults.
    WSSerieVO serie(const No &n) const
    {
        WSSerieVO s;
        s.anoFim = int(inteiro(n, QLatin1String("anoFim")));
        s.anoInicio = int(inteiro(n, QLatin1String("anoInicio")));
        s.aviso = texto(n, QLatin1String("aviso"));
        s.diaFim = int(inteiro(n, QLatin1String("diaFim")));
        s.diaInicio = int(inteiro(n, QLatin1String("diaInicio")));
        s.especial = logico(n, QLatin1String("especial"));
        s.fonte = texto(n, QLatin1String("fonte"));
        s.fullName = texto(n, QLatin1String("fullName"));
        s.gestorProprietario = texto(n, QLatin1String("gestorProprietario"));
        s.mesFim = int(inteiro(n, QLatin1String("mesFim")));
        s.mesInicio = int(inteiro(n, QLatin1String("mesInicio")));
        s.nomeAbreviado = texto(n, QLatin1String("nomeAbreviado"));
        s.nomeCompleto = texto(n, QLatin1String("nomeCompleto"));
        s.oid = inteiro(n, QLatin1String("oid"));
        s.periodicidade = texto(n, QLatin1String("periodicidade"));
        s.periodicidadeSigla = texto(n, QLatin1String("periodicidadeSigla"));
        s.possuiBloqueios = logico(n, QLatin1String("possuiBloqueios"));
        s.publica = logico(n, QLatin1String("publica"));
        s.shortName = texto(n, QLatin1String("shortName"));
        // Left unset when absent or nil, which tells a series without a latest value from one
        // whose latest value is all zeros.
        if (const No *ultimo = campo(n, QLatin1String("ultimoValor")))
            s.ultimoValor = valorSerie(*ultimo);
        s.unidadePadrao = texto(n, QLatin1String("unidadePadrao"));
        s.unidadePadraoIngles = texto(n, QLatin1String("unidadePadraoIngles"));
        s.valorDiaNaoUtil = logico(n, QLatin1String("valorDiaNaoUtil"));
        // References may occur at two levels: campo resolves the array itself and elementos
        // resolves each of its items.
        if (const No *valores = campo(n, QLatin1String("valores"))) {
            for (const No *v : elementos(*valores))
                s.valores.append(valorSerie(*v));
        }
        return s;
    }

private:
    // Looks for the attribute by local name, under any prefix. An empty element without it is not
    // nil: as text it reads as empty, as a number it raises Error.
    static bool nulo(const No &no)
    {
        for (const QXmlStreamAttribute &a : no.atributos) {
            if (a.name() == QLatin1String("nil")
                && (a.value() == QLatin1String("true") || a.value() == QLatin1String("1")))
                return true;
        }
        return false;
    }

    // Owns the tree that the two members below point into. A copied Resposta would still point
    // into the original's tree, so each operation keeps its own object until it has copied the
    // results out.
    No m_envelope;
    QHash<QString, const No *> m_porId;
    // Not null once the constructor has finished, though the element may be marked nil.
    const No *m_retorno = nullptr;
};

} // namespace

// Used by GetFachadaWSSGS when the description is wanted and no address is given.
QString enderecoDescricaoSGS()
{
    return QStringLiteral("https://www3.bcb.gov.br/sgspub/JSP/sgsgeral/FachadaWSSGS.wsdl");
}

QString enderecoServicoSGS()
{
    return QStringLiteral("https://www3.bcb.gov.br/wssgs/services/FachadaWSSGS");
}

// The calls use only m_caller; m_owned just keeps the object alive and is empty for a borrowed
// one, which must then outlive this interface. Moving the unique_ptr does not move the object, so
// the raw pointer stays valid.
FachadaWSSGS::FachadaWSSGS(SoapCallerSGS *caller, std::unique_ptr<SoapCallerSGS> owned)
    : m_caller(caller), m_owned(std::move(owned))
{
}

// Returns the body even when it holds a fault, leaving it to Resposta to raise the service's
// reason.
QByteArray FachadaWSSGS::chamar(const QString &operacao, const QList<Parametro> &parametros)
{
    // SOAP 1.1, RPC with the SOAP encoding: every part says its type, an array its length.
    QString corpo;
    QXmlStreamWriter w(&corpo);
    w.writeStartElement(QLatin1String("soapenv:Envelope"));
    // Element and attribute names are written with their prefixes already in them, so the writer
    // declares nothing by itself. Each prefix used below needs its declaration here.
    w.writeAttribute(QLatin1String("xmlns:soapenv"), QLatin1String(kNamespaceEnvelope));
    w.writeAttribute(QLatin1String("xmlns:soapenc"), QLatin1String(kNamespaceCodificacao));
    w.writeAttribute(QLatin1String("xmlns:xsd"), QLatin1String(kNamespaceXsd));
    w.writeAttribute(QLatin1String("xmlns:xsi"), QLatin1String(kNamespaceXsi));
    w.writeAttribute(QLatin1String("xmlns:pub"), QLatin1String(kNamespaceServico));
    w.writeStartElement(QLatin1String("soapenv:Body"));
    w.writeStartElement(QLatin1String("pub:") + operacao);
    w.writeAttribute(QLatin1String("soapenv:encodingStyle"), QLatin1String(kNamespaceCodificacao));
    // The parts are written in the order of the list. An empty tipo is what selects the array
    // form.
    for (const Parametro &p : parametros) {
        w.writeStartElement(p.nome);
        if (p.tipo.isEmpty()) {
            w.writeAttribute(QLatin1String("xsi:type"), QLatin1String("soapenc:Array"));
            // Two codes give "xsd:long[2]" followed by two item elements; an empty list gives
            // "xsd:long[0]" and no items.
            w.writeAttribute(QLatin1String("soapenc:arrayType"),
                             QStringLiteral("xsd:long[%1]").arg(p.inteiros.size()));
            for (qint64 i : p.inteiros)
                w.writeTextElement(QLatin1String("item"), QString::number(i));
        } else {
            w.writeAttribute(QLatin1String("xsi:type"), p.tipo);
            // The writer escapes markup characters, so a "&" in a value cannot break the envelope.
            w.writeCharacters(p.texto);
        }
        w.writeEndElement();
    }
    // Closes the operation, the body and the envelope, in that order.
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();

    HttpClient::Request pedido;
    pedido.method = "POST";
    // Read at each call, so an address changed in the caller object takes effect from the next
    // one.
    pedido.url = m_caller->url;
    // The bytes have to match the charset announced in the header below.
    pedido.body = corpo.toUtf8();
    // The service's default SOAP action is empty.
    pedido.headers = {"Content-Type: text/xml; charset=utf-8", "SOAPAction: \"\""};
    // A failed request goes on to Resposta only if it has a status and its body contains "Fault":
    // a 500 with a soapenv:Fault passes, a 404 with an ordinary error page raises the transport
    // error here. This is a plain search of the bytes; whether there really is a fault is decided
    // by the parser.
    const HttpClient::Response resposta = executar(pedido, *m_caller);
    // A SOAP fault comes with an error status and says why in its body.
    if (!resposta.ok && (resposta.status == 0 || !resposta.body.contains("Fault"))) {
        throw Error(QStringLiteral("Não foi possível consultar o serviço do Banco Central: %1")
                        .arg(resposta.error));
    }
    return resposta.body;
}

QList<WSSerieVO> FachadaWSSGS::getValoresSeriesVO(const QList<qint64> &in0, const QString &in1,
                                                  const QString &in2)
{
    // The values follow the fields of Parametro: name, type, text, integers. The codes leave the
    // type empty and so go as an array. The answer is kept in a local because the nodes used below
    // live inside it.
    const Resposta r(chamar(QStringLiteral("getValoresSeriesVO"),
                            {{QStringLiteral("in0"), {}, {}, in0},
                             {QStringLiteral("in1"), kXsdString, in1, {}},
                             {QStringLiteral("in2"), kXsdString, in2, {}}}));
    // A nil result gives an empty list, not an error.
    QList<WSSerieVO> series;
    if (const No *lista = r.retorno()) {
        for (const No *s : r.elementos(*lista))
            series.append(r.serie(*s));
    }
    return series;
}

WSSerieVO FachadaWSSGS::getUltimosValoresSerieVO(qint64 in0, qint64 in1)
{
    const Resposta r(chamar(QStringLiteral("getUltimosValoresSerieVO"),
                            {{QStringLiteral("in0"), kXsdLong, QString::number(in0), {}},
                             {QStringLiteral("in1"), kXsdLong, QString::number(in1), {}}}));
    // A nil result gives a record of defaults, with oid 0, no latest value and no values.
    return r.retorno() ? r.serie(*r.retorno()) : WSSerieVO();
}

QString FachadaWSSGS::getValoresSeriesXML(const QList<qint64> &in0, const QString &in1,
                                          const QString &in2)
{
    const Resposta r(chamar(QStringLiteral("getValoresSeriesXML"),
                            {{QStringLiteral("in0"), {}, {}, in0},
                             {QStringLiteral("in1"), kXsdString, in1, {}},
                             {QStringLiteral("in2"), kXsdString, in2, {}}}));
    // The document travels as escaped text inside the result element. The parser has already
    // undone the escaping, so the string can be parsed as XML in its turn.
    return r.retorno() ? r.retorno()->texto : QString();
}

WSSerieVO FachadaWSSGS::getUltimoValorVO(qint64 in0)
{
    const Resposta r(chamar(QStringLiteral("getUltimoValorVO"),
                            {{QStringLiteral("in0"), kXsdLong, QString::number(in0), {}}}));
    return r.retorno() ? r.serie(*r.retorno()) : WSSerieVO();
}

QString FachadaWSSGS::getUltimoValorXML(qint64 in0)
{
    const Resposta r(chamar(QStringLiteral("getUltimoValorXML"),
                            {{QStringLiteral("in0"), kXsdLong, QString::number(in0), {}}}));
    // A nil result gives a null string, so test for emptiness before parsing.
    return r.retorno() ? r.retorno()->texto : QString();
}

std::optional<double> FachadaWSSGS::getValor(qint64 in0, const QString &in1)
{
    const Resposta r(chamar(QStringLiteral("getValor"),
                            {{QStringLiteral("in0"), kXsdLong, QString::number(in0), {}},
                             {QStringLiteral("in1"), kXsdString, in1, {}}}));
    // The name given here serves only the error message; the result itself was found by position.
    return Resposta::decimal(r.retorno(), QStringLiteral("getValorReturn"));
}

std::optional<double> FachadaWSSGS::getValorEspecial(qint64 in0, const QString &in1,
                                                     const QString &in2)
{
    const Resposta r(chamar(QStringLiteral("getValorEspecial"),
                            {{QStringLiteral("in0"), kXsdLong, QString::number(in0), {}},
                             {QStringLiteral("in1"), kXsdString, in1, {}},
                             {QStringLiteral("in2"), kXsdString, in2, {}}}));
    return Resposta::decimal(r.retorno(), QStringLiteral("getValorEspecialReturn"));
}

std::unique_ptr<FachadaWSSGS> GetFachadaWSSGS(bool usarDescricao, const QString &endereco,
                                              SoapCallerSGS *caller)
{
    // A caller object made here is freed with the interface, or at once when none comes.
    std::unique_ptr<SoapCallerSGS> proprio;
    // A caller object passed in is written to, not just read: its address is replaced in both
    // branches. Two interfaces sharing one object therefore post to the address set last.
    if (!caller) {
        proprio = std::make_unique<SoapCallerSGS>();
        caller = proprio.get();
    }
    if (usarDescricao) {
        caller->wsdlLocation = endereco.isEmpty() ? enderecoDescricaoSGS() : endereco;
        // These replace any service and port that a borrowed object already had.
        caller->service = kServico;
        caller->port = kPorta;
        HttpClient::Request pedido;
        pedido.url = caller->wsdlLocation;
        const HttpClient::Response resposta = executar(pedido, *caller);
        if (!resposta.ok) {
            throw Error(QStringLiteral("Não foi possível ler a descrição do serviço do Banco "
                                       "Central (%1): %2")
                            .arg(caller->wsdlLocation, resposta.error));
        }
        // Assigned only after the description was read and the port found, so on an error a
        // borrowed object keeps its earlier address.
        caller->url = enderecoDaDescricao(resposta.body, caller->service, caller->port);
    } else {
        // Nothing is contacted in this branch; a wrong address shows only at the first operation.
        caller->url = endereco.isEmpty() ? enderecoServicoSGS() : endereco;
    }
    // Both the pointer and the ownership are passed on. When the object is borrowed, proprio is
    // empty and the interface frees nothing.
    return std::make_unique<FachadaWSSGS>(caller, std::move(proprio));
}
