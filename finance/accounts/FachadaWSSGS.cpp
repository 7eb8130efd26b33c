/*
 * Asks the central bank's SGS service for the latest value of a series by posting a SOAP envelope
 * built by hand and reading the reply with a stream reader. GetFachadaWSSGS settles the endpoint
 * first, either by searching a fetched WSDL or by taking an address as given, and leaves it in the
 * SoapCallerSGS object. getUltimoValorXML reads endpoint and timeouts from that same object on
 * each call, so a change made to it between calls takes effect. Failed requests and unusable
 * replies come out as Error.
 */
#include "finance/accounts/FachadaWSSGS.h"

#include "platform/Exceptions.h"
#include "platform/net/HttpClient.h"

#include <QXmlStreamReader>

namespace {

const char *const kNamespaceServico = "http://publico.ws.casosdeuso.sgs.pec.bcb.gov.br";
const char *const kNamespaceEnvelope = "http://schemas.xmlsoap.org/soap/envelope/";
const char *const kNamespaceWsdlSoap = "http://schemas.xmlsoap.org/wsdl/soap/";

const QString kServico = QStringLiteral("FachadaWSSGSService");
const QString kPorta = QStringLiteral("FachadaWSSGS");

// Both the fetch of the description and the SOAP call go through here, so the caller object's two
// timeouts govern each of them.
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
    // The two flags stand for being inside the wanted service and the wanted port. An address
    // counts only while naPorta is set, so the addresses of other ports are passed over.
    bool noServico = false;
    bool naPorta = false;
    QString endereco;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QStringView nome = r.name();
            const QString atributoNome = r.attributes().value(QLatin1String("name")).toString();
            if (nome == QLatin1String("service"))
                noServico = atributoNome == servico;
            else if (noServico && nome == QLatin1String("port"))
                naPorta = atributoNome == porta;
            else if (naPorta && nome == QLatin1String("address")
                     && r.namespaceUri() == QLatin1String(kNamespaceWsdlSoap) && endereco.isEmpty())
                endereco = r.attributes().value(QLatin1String("location")).toString().trimmed();
        } else if (r.isEndElement()) {
            if (r.name() == QLatin1String("service"))
                noServico = false;
            else if (r.name() == QLatin1String("port"))
                naPorta = false;
        }
    }
    // Checked before the address: a document that breaks off after the port was found is still
    // refused, although endereco is already filled.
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

// The text of the first part of an RPC answer, or the service's fault as Error.
QString retornoSoap(const QByteArray &corpo)
{
    QXmlStreamReader r(corpo);
    // Depth decides what an element means: Envelope is 1, Body 2, the operation's answer or Fault
    // 3, and the first part of the answer 4. Hence nivel must stay exact through every start and
    // end element.
    int nivelBody = -1;
    int nivel = 0;
    bool naFalha = false;
    QString motivo;
    QString retorno;
    bool temRetorno = false;
    bool temEnvelope = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++nivel;
            if (nivel == 1)
                temEnvelope = r.name() == QLatin1String("Envelope")
                              && r.namespaceUri() == QLatin1String(kNamespaceEnvelope);
            else if (nivel == 2 && r.name() == QLatin1String("Body"))
                nivelBody = nivel;
            else if (nivelBody > 0 && nivel == nivelBody + 1)
                naFalha = r.name() == QLatin1String("Fault");
            else if (naFalha && r.name() == QLatin1String("faultstring")) {
                motivo = r.readElementText(QXmlStreamReader::IncludeChildElements);
                --nivel; // the reader stands on the element's end already
            } else if (!naFalha && nivelBody > 0 && nivel == nivelBody + 2 && !temRetorno) {
                // readElementText gives the text with its entities resolved, so an XML document
                // sent as escaped text comes back as plain XML. It also consumes the end element,
                // which the branch below then never sees, so the level is lowered by hand.
                retorno = r.readElementText(QXmlStreamReader::IncludeChildElements);
                temRetorno = true;
                --nivel;
            }
        } else if (r.isEndElement()) {
            --nivel;
        }
    }
    // The order of the checks matters: a broken envelope is reported before a fault, and a fault
    // before a missing value, because a fault carries no value either.
    if (r.hasError() || !temEnvelope || nivelBody < 0) {
        throw Error(QStringLiteral("A resposta do serviço do Banco Central não é um envelope SOAP "
                                   "válido%1")
                        .arg(r.hasError() ? QStringLiteral(": ") + r.errorString()
                                          : QStringLiteral(".")));
    }
    if (naFalha) {
        throw Error(QStringLiteral("O serviço do Banco Central recusou a consulta: %1")
                        .arg(motivo.trimmed()));
    }
    // The flag is tested rather than the text, so a part that is present but empty is returned as
    // an empty string and raises no error.
    if (!temRetorno)
        throw Error(
            QStringLiteral("A resposta do serviço do Banco Central não traz o valor da série."));
    return retorno;
}

} // namespace

QString enderecoDescricaoSGS()
{
    return QStringLiteral("https://www3.bcb.gov.br/sgspub/JSP/sgsgeral/FachadaWSSGS.wsdl");
}

QString enderecoServicoSGS()
{
    return QStringLiteral("https://www3.bcb.gov.br/wssgs/services/FachadaWSSGS");
}

FachadaWSSGS::FachadaWSSGS(SoapCallerSGS *caller, std::unique_ptr<SoapCallerSGS> owned)
    : m_caller(caller), m_owned(std::move(owned))
{
}

// The series number goes in as plain decimal digits, so the body needs no XML escaping.
QString FachadaWSSGS::getUltimoValorXML(qint64 in0)
{
    HttpClient::Request pedido;
    pedido.method = "POST";
    pedido.url = m_caller->url;
    pedido.body = QByteArrayLiteral("<soapenv:Envelope xmlns:soapenv=\"") + kNamespaceEnvelope
                  + QByteArrayLiteral("\" xmlns:pub=\"") + kNamespaceServico
                  + QByteArrayLiteral("\"><soapenv:Body><pub:getUltimoValorXML><in0>")
                  + QByteArray::number(in0)
                  + QByteArrayLiteral(
                      "</in0></pub:getUltimoValorXML></soapenv:Body></soapenv:Envelope>");
    // The service's default SOAP action is empty.
    pedido.headers = {"Content-Type: text/xml; charset=utf-8", "SOAPAction: \"\""};
    const HttpClient::Response resposta = executar(pedido, *m_caller);
    // A SOAP fault comes with an error status and says why in its body.
    if (!resposta.ok && (resposta.status == 0 || !resposta.body.contains("Fault"))) {
        throw Error(QStringLiteral("Não foi possível consultar o serviço do Banco Central: %1")
                        .arg(resposta.error));
    }
    // A failed request whose body mentions "Fault" also arrives here, and retornoSoap turns its
    // faultstring into the message of the Error.
    return retornoSoap(resposta.body);
}

// A caller object passed in is written to: its url is replaced, and with usarDescricao its
// wsdlLocation, service and port as well. The interface keeps a plain pointer to it, so it must
// outlive the interface.
std::unique_ptr<FachadaWSSGS> GetFachadaWSSGS(bool usarDescricao, const QString &endereco,
                                              SoapCallerSGS *caller)
{
    // A caller object made here is freed with the interface, or at once when none comes.
    std::unique_ptr<SoapCallerSGS> proprio;
    if (!caller) {
        proprio = std::make_unique<SoapCallerSGS>();
        caller = proprio.get();
    }
    if (usarDescricao) {
        caller->wsdlLocation = endereco.isEmpty() ? enderecoDescricaoSGS() : endereco;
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
        caller->url = enderecoDaDescricao(resposta.body, caller->service, caller->port);
    } else {
        caller->url = endereco.isEmpty() ? enderecoServicoSGS() : endereco;
    }
    // Moving the unique_ptr hands over ownership without moving the object, so the raw pointer
    // passed beside it stays valid. For a borrowed caller proprio is null and the interface frees
    // nothing.
    return std::make_unique<FachadaWSSGS>(caller, std::move(proprio));
}
