#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The central bank's time-series service (SGS), SOAP 1.1 RPC: the caller object that knows
// where the service is (its description or its endpoint) and the interface over it.

// Where the calls go: either the service description (WSDL), whose service and port name the
// endpoint, or the endpoint itself.
struct SoapCallerSGS
{
    QString wsdlLocation;
    QString service;
    QString port;
    QString url; // the endpoint, set directly or read from the description
    int connectTimeoutMs = 15000;
    int timeoutMs = 60000;
};

// One value of a series. Fields the answer leaves out or sends as nil keep their defaults.
struct WSValorSerieVO
{
    int ano = 0;
    int anoFim = 0;
    bool bloqueado = false;
    bool bloqueioLiberado = false;
    int dia = 0;
    int diaFim = 0;
    int mes = 0;
    int mesFim = 0;
    qint64 oid = 0;
    qint64 oidSerie = 0;
    QString svalor;
    std::optional<double> valor;
};

// A series, with its latest value and the values asked for.
struct WSSerieVO
{
    int anoFim = 0;
    int anoInicio = 0;
    QString aviso;
    int diaFim = 0;
    int diaInicio = 0;
    bool especial = false;
    QString fonte;
    QString fullName;
    QString gestorProprietario;
    int mesFim = 0;
    int mesInicio = 0;
    QString nomeAbreviado;
    QString nomeCompleto;
    qint64 oid = 0;
    QString periodicidade;
    QString periodicidadeSigla;
    bool possuiBloqueios = false;
    bool publica = false;
    QString shortName;
    std::optional<WSValorSerieVO> ultimoValor;
    QString unidadePadrao;
    QString unidadePadraoIngles;
    bool valorDiaNaoUtil = false;
    QList<WSValorSerieVO> valores;
};

// The service's interface, its seven operations with the service's own parameter names. Dates
// go as the service expects them ("dd/MM/yyyy"). Transport errors, SOAP faults and answers
// that do not carry the operation's result raise Error. This system itself calls only
// getUltimoValorXML.
class FachadaWSSGS
{
public:
    // caller is borrowed when given by the caller of GetFachadaWSSGS, owned otherwise.
    FachadaWSSGS(SoapCallerSGS *caller, std::unique_ptr<SoapCallerSGS> owned);

    // The series of the codes in in0 with their values from in1 to in2.
    QList<WSSerieVO> getValoresSeriesVO(const QList<qint64> &in0, const QString &in1,
                                        const QString &in2);
    // Series in0 with its last in1 values.
    WSSerieVO getUltimosValoresSerieVO(qint64 in0, qint64 in1);
    // The values of the series in0 from in1 to in2 as the service's XML document, as text.
    QString getValoresSeriesXML(const QList<qint64> &in0, const QString &in1, const QString &in2);
    // Series in0 with its latest value.
    WSSerieVO getUltimoValorVO(qint64 in0);
    // The XML document the service keeps as the latest value of a series, as text.
    QString getUltimoValorXML(qint64 in0);
    // The value of series in0 on date in1; empty when the service answers nil.
    std::optional<double> getValor(qint64 in0, const QString &in1);
    // The value of the special series in0 between the dates in1 and in2; empty when nil.
    std::optional<double> getValorEspecial(qint64 in0, const QString &in1, const QString &in2);

    // The endpoint the calls are posted to.
    QString endpoint() const { return m_caller->url; }

private:
    struct Parametro
    {
        QString nome;
        QString tipo;           // the xsi type of a simple value ("xsd:long", "xsd:string")
        QString texto;          // a simple value
        QList<qint64> inteiros; // an array of 64-bit integers, when tipo is empty
    };

    // Posts one RPC call and hands back the answer's body.
    QByteArray chamar(const QString &operacao, const QList<Parametro> &parametros);

    SoapCallerSGS *m_caller;
    std::unique_ptr<SoapCallerSGS> m_owned;
};

// The service's published description and endpoint.
QString enderecoDescricaoSGS();
QString enderecoServicoSGS();

// The service interface. With usarDescricao the description is fetched (from endereco, or
// the published one when endereco is empty) and the endpoint of its service
// "FachadaWSSGSService", port "FachadaWSSGS", is used; otherwise endereco (or the published
// endpoint) is posted to directly. Without a caller object one is made, and freed with the
// interface. A description that cannot be read or names no such port raises Error.
std::unique_ptr<FachadaWSSGS> GetFachadaWSSGS(bool usarDescricao, const QString &endereco,
                                              SoapCallerSGS *caller = nullptr);
